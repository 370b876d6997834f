// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/replay_playback.h"

#include <algorithm>

namespace gv {

ReplayPlayback::ReplayPlayback(Host& inner, World& world, const Replay& replay, int maxPauseSteps)
    : m_inner(inner), m_world(world), m_replay(replay), m_maxPauseSteps(std::max(0, maxPauseSteps)),
      m_playerSettings(world.settings) {}

void ReplayPlayback::TakeBack(const ReplayInputs& before) {
  const ReplayInputs now = InputsOf(m_world);
  // Game Configuration's OK: what the player changed counts for the player's own games.
  const auto keep = [](std::int16_t& player, std::int16_t was, std::int16_t is) {
    if (is != was) player = is;
  };
  const GameSettings& a = before.settings;
  const GameSettings& b = now.settings;
  keep(m_playerSettings.lives, a.lives, b.lives);
  keep(m_playerSettings.bonusLifePoints, a.bonusLifePoints, b.bonusLifePoints);
  keep(m_playerSettings.startingLevel, a.startingLevel, b.startingLevel);
  keep(m_playerSettings.speed, a.speed, b.speed);
  keep(m_playerSettings.ghostAggressiveness, a.ghostAggressiveness, b.ghostAggressiveness);
  if (now != before) SetInputs(m_world, before);
  const GameSession& s = m_world.session;
  if (s.newGameRequested || !s.replayRequested.empty() || s.leaveReplayRequested) throw WatchingEnds{};
}

void ReplayPlayback::GiveDue() {
  const std::vector<ReplayEvent>& events = m_replay.events;
  while (m_next < events.size() && events[m_next].at <= m_moment) {
    const ReplayEvent& e = events[m_next];
    if (e.input == ReplayInput::Pause) {
      if (e.at == m_moment) return;  // for the pause screen's test at this point
      // A pause of a point already passed: the game showed no pause screen there.
    } else {
      ApplyInput(m_world, e);
    }
    ++m_next;
  }
}

void ReplayPlayback::Yield() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.Yield();
  TakeBack(before);
  if (m_moment.yield < 0xFFFF) ++m_moment.yield;
  GiveDue();
}

void ReplayPlayback::WaitForEvents() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.WaitForEvents();
  TakeBack(before);
}

void ReplayPlayback::EndOfTick() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.EndOfTick();
  TakeBack(before);
  ++m_moment.tick;
  m_moment.yield = 0;
  if (m_moment.tick > m_replay.result.ticks) throw ReplayDiverged{};
  GiveDue();
}

bool ReplayPlayback::IsPaused() {
  if (!m_inPause) {
    const std::vector<ReplayEvent>& events = m_replay.events;
    if (m_next < events.size() && events[m_next].input == ReplayInput::Pause && events[m_next].at == m_moment) {
      // The recorded game showed the pause screen here: so does the playback, for its steps (or
      // until the player ends it), unless the player has paused already and ends it alone.
      m_recordedPause = !m_inner.IsPaused();
      m_pauseStepsLeft = std::min<int>(events[m_next].value, m_maxPauseSteps);
      ++m_next;
      if (m_recordedPause) m_inner.SetPaused(true);
      m_inPause = true;
      return true;
    }
    if (!m_inner.IsPaused()) return false;
    m_recordedPause = false;  // the player's own pause, for as long as the player likes
    m_inPause = true;
    return true;
  }
  if (m_inner.IsPaused()) return true;
  m_inPause = false;
  GiveDue();  // what the recording changed while its pause showed
  return false;
}

void ReplayPlayback::WaitPauseStep() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.WaitPauseStep();
  TakeBack(before);
  if (m_recordedPause && --m_pauseStepsLeft <= 0) {
    m_recordedPause = false;
    m_inner.SetPaused(false);
  }
}

}  // namespace gv
