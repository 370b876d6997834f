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

private:
  QLineEdit* txtLevelName;
};

}  // namespace gv
