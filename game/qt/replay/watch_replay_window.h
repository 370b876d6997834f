// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmWatchReplay: the replays kept in the data folder, newest first, with their date, score,
// level reached and pack; the one chosen plays in the game's window. Modeless, like every window
// of the game; choosing only asks the game flow, which plays it at the title or the hall of fame.

#include <QWidget>
#include <filesystem>

#include "game/world/state/world.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace gv {

class frmWatchReplay final : public QWidget {
  Q_OBJECT
public:
  explicit frmWatchReplay(World& world, QWidget* parent = nullptr);

  /// Lists the replays afresh and shows the window, or brings it to the front.
  void Open();
  /// Whether a replay can be chosen now (not while a game is played).
  void SetChoosingAllowed(bool allowed);

  /// The folder listed: the replays of the level file played (ReplayFolder of the session).
  std::filesystem::path folder() const;

private:
  void Fill();
  void btnWatch_Click();
  void UpdateButtons();

  World& m_world;
  QTreeWidget* m_lstReplays;
  QLabel* m_lblEmpty;
  QPushButton* m_btnWatch;
  bool m_allowed = true;
};

}  // namespace gv
