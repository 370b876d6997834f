// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GobProp: the Gobbler's start cell, start direction, step delays and shield and drunk times.

#include "editor/property_window.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace gv {

class GobProp : public PropertyWindow {
  Q_OBJECT
public:
  GobProp(MapsmithState& state, LevelHistory& history, QWidget* parent);

  void showLevel() override;

private:
  // Turns a direction option on and stores its pair.
  void chooseDirection(QRadioButton* option, int dirX, int dirY);
  void load();

  QLineEdit* txtGobPosX;
  QLineEdit* txtGobPosY;
  QLineEdit* txtGobDelay;
  QLineEdit* txtGobDDelay;
  QLineEdit* txtShieldTime;
  QLineEdit* txtDrunkTime;
  QRadioButton* oGobUp;
  QRadioButton* oGobDn;
  QRadioButton* oGobLf;
  QRadioButton* oGobRg;
  QButtonGroup* m_directions;
};

}  // namespace gv
