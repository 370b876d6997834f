// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// LevelProp: the level's name.

#include "editor/property_window.h"

class QLineEdit;

namespace gv {

class LevelProp : public PropertyWindow {
  Q_OBJECT
public:
  LevelProp(MapsmithState& state, LevelHistory& history, QWidget* parent);

  void showLevel() override;
  /// The name as typed, which may be longer than the stored one.
  QString typedName() const;

signals:
  /// The name box's text changed (even where the stored name stays the same).
  void nameTyped();

private:
  QLineEdit* txtLevelName;
};

}  // namespace gv
