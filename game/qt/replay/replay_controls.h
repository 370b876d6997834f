// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys and clicks of replays in the game's window: while a replay plays, 1, 2 and 4 choose its
// pace and Esc leaves it (F3, the Pause command, pauses it); on the hall of fame a click on a place
// watches the replay of that place's game. Like every handler they only ask: the pace goes to the
// host, the rest into the session for the game flow.

#include <QObject>
#include <QPoint>
#include <optional>

#include "game/world/state/world.h"

class QWidget;

namespace gv {

class frmMain;
class QtHost;

/// The place (1..10) of the hall of fame drawn at `at`, in the 418 x 418 pixels of the screen; none
/// above the first place's line or below the last's.
std::optional<int> HallOfFamePlaceAt(QPoint at);

class ReplayControls final : public QObject {
  Q_OBJECT
public:
  /// Watches the keys and clicks of `window` and its arena for as long as both live.
  ReplayControls(frmMain& window, QtHost& host, World& world);

  /// What a click at `at` (in the arena's own pixels) on the hall of fame does: asks for that
  /// place's replay, or tells that none is kept. False when it is no place's.
  bool ClickHallOfFame(QPoint at);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool Watching() const;

  frmMain& m_window;
  QtHost& m_host;
  World& m_world;
};

}  // namespace gv
