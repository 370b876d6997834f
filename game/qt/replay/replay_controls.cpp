// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/replay/replay_controls.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "game/qt/host/qt_host.h"
#include "game/qt/window/arena.h"
#include "game/qt/window/main_window.h"
#include "game/world/replay/replay_store.h"
#include "game/world/state/geometry.h"

namespace gv {
namespace {

// The hall of fame draws place i's line with its top at kFirstLineTop + kLineStep * i.
constexpr int kFirstLineTop = 40;
constexpr int kLineStep = 32;
// A place's band begins a little above its line's top: the text's descenders reach almost down to
// the next line.
constexpr int kBandAbove = 2;

}  // namespace

std::optional<int> HallOfFamePlaceAt(QPoint at) {
  if (at.x() < 0 || at.x() >= kArenaPixels) return std::nullopt;
  // The band of place 1 starts at 40 + 32 - 2 = 70, so rows 70 to 101 give place 1 and rows 358 to
  // 389 give place 10; row 390 gives 11 and is refused below.
  const int y = at.y() - (kFirstLineTop + kLineStep - kBandAbove);
  // Integer division rounds towards zero, so without this test a row just above the first band,
  // such as 69, would count as place 1.
  if (y < 0) return std::nullopt;
  const int place = 1 + y / kLineStep;
  if (place > 10) return std::nullopt;
  return place;
}

ReplayControls::ReplayControls(frmMain& window, QtHost& host, World& world)
    : QObject(&window), m_window(window), m_host(host), m_world(world) {
  // Both objects need the filter: clicks count only when the arena receives them, while keys are
  // taken from either.
  window.installEventFilter(this);
  window.arena()->installEventFilter(this);
}

bool ReplayControls::Watching() const { return m_host.menuState() == MenuState::Watching; }

bool ReplayControls::ClickHallOfFame(QPoint at) {
  const Arena* arena = m_window.arena();
  // Guards the divisions below, which turn a click at 300 in an arena 836 pixels wide into 150 of
  // 418.
  if (arena->width() <= 0 || arena->height() <= 0) return false;
  // The screen fills the arena, which is square at every view.
  const QPoint onScreen(at.x() * kArenaPixels / arena->width(), at.y() * kArenaPixels / arena->height());
  const std::optional<int> place = HallOfFamePlaceAt(onScreen);
  if (!place) return false;
  const std::size_t index = static_cast<std::size_t>(*place - 1);
  if (m_world.highScores[index].score <= 0) return false;  // an empty place
  const std::vector<ReplayListing> listings = ListReplays(ReplayFolder(m_world.session));
  // Holds for each place an index into this very list, so the list must not be read again or
  // reordered before the file is taken from it.
  const std::optional<std::size_t> replay = ReplaysOfPlaces(listings, m_world.highScores)[index];
  if (!replay) {
    m_window.ShowNotice(QStringLiteral("No replay is kept of the game in place %1 of the hall of fame.").arg(*place));
    // The click is used up even though no replay starts, because the notice has answered it.
    return true;
  }
  m_world.session.replayRequested = listings[*replay].file;
  return true;
}

bool ReplayControls::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && Watching()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Combinations pass on unhandled, so Ctrl+1 leaves the pace alone; Shift is not in the mask.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (key->key()) {
      case Qt::Key_1: m_host.SetPace(1); return true;
      case Qt::Key_2: m_host.SetPace(2); return true;
      case Qt::Key_4: m_host.SetPace(4); return true;
      case Qt::Key_Escape: m_world.session.leaveReplayRequested = true; return true;
      default: return false;
    }
  }
  if (event->type() == QEvent::MouseButtonPress && watched == m_window.arena() &&
      m_host.presenter().screen() == ScreenKind::HallOfFame && m_host.menuState() == MenuState::GameOver) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) return ClickHallOfFame(mouse->position().toPoint());
  }
  return false;
}

}  // namespace gv
