// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GhostProp: one ghost's start cell and step delays, the ghost chosen by its colour.

#include <array>

#include "editor/property_window.h"

class QLineEdit;
class QPushButton;

namespace gv {

class GhostProp : public PropertyWindow {
  Q_OBJECT
public:
  GhostProp(MapsmithState& state, LevelHistory& history, QWidget* parent);

  void showLevel() override;

  /// Takes the ghost from the colour options and fills the boxes from its setup.
  void RefreshGhostProp();

private:
  // The index in `ghosts` of SelectedGhost, or -1 when it names no ghost.
  int selectedIndex() const;
  void storeInSelected(const char* step, const std::function<void(GhostSetup&)>& change);

  std::array<QPushButton*, 4> m_colours{};  // oGhostRed, oGhostCyan, oGhostGreen, oGhostYellow
  QLineEdit* txtGhostPosX;
  QLineEdit* txtGhostPosY;
  QLineEdit* txtGhostDelay;
  QLineEdit* txtGhostSDelay;
};

}  // namespace gv
