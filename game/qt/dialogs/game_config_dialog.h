// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmGameConfig: five sliders for the game settings, modeless beside the paused game. The settings
// change only on OK.

#include <QDialog>

#include "game/world/state/world.h"

class QLabel;
class QSlider;

namespace gv {

class frmGameConfig final : public QDialog {
  Q_OBJECT
public:
  explicit frmGameConfig(World& world, QWidget* parent = nullptr);

  /// Opens the dialog with the sliders set from the settings, or brings it to the front when it is
  /// already open (keeping its slider positions).
  void Open();

private:
  void Load();
  void RefreshValueBoxes();
  void btnOK_Click();

  World& m_world;
  QSlider* m_sLife;
  QSlider* m_sPoint;
  QSlider* m_sLevel;
  QSlider* m_sAggressive;
  QSlider* m_sSpeed;
  QLabel* m_txtLife;
  QLabel* m_txtPoint;
  QLabel* m_txtLevel;
  QLabel* m_txtAggressive;
  QLabel* m_txtSpeed;
};

}  // namespace gv
