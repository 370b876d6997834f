#pragma once
// LevelProp: the level's name.

#include "editor/property_window.h"

class QLineEdit;

namespace gv {

class LevelProp : public PropertyWindow {
  Q_OBJECT
public:
  LevelProp(MapsmithState& state, QWidget* parent);

private:
  QLineEdit* txtLevelName;
};

}  // namespace gv
