// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ItemProp: one bonus item's schedule (appear time, delay, amount), the item chosen by its option.

#include <array>
#include <cstdint>

#include "editor/property_window.h"

class QLineEdit;
class QPushButton;

namespace gv {

class ItemProp : public PropertyWindow {
  Q_OBJECT
public:
  ItemProp(MapsmithState& state, LevelHistory& history, QWidget* parent);

  void showLevel() override;

  /// Takes the item from the item options and fills the boxes from its setup.
  void RefreshItemProp();
  /// Stores `Value` into field `PropNo` (1 appearTime, 2 delay, 3 amount) of the selected item.
  void SetItemProp(std::int16_t PropNo, std::int16_t Value);

private:
  std::array<QPushButton*, 4> m_items{};  // in item order: oItemBeer, oItemBerry, oItemCherry, oItemLife
  QLineEdit* txtItemAppearTime;
  QLineEdit* txtItemDelay;
  QLineEdit* txtItemAmount;
};

}  // namespace gv
