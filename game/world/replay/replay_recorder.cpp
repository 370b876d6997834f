// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/replay_recorder.h"

#include <algorithm>
#include <limits>

#include "game/world/replay/replay_file.h"

namespace gv {

// Each call that yields is bracketed: the inputs are copied, the real host runs, and the
// difference is stored through Record with the current tick and yield. A pause stays open across
// WaitPauseStep calls and is written when IsPaused sees it end. Whatever does not fit sets an
// overflow flag that is not cleared again, and Finish then refuses the whole recording.
ReplayRecorder::ReplayRecorder(Host& inner, World& world) : m_inner(inner), m_world(world) {}

void ReplayRecorder::Record(const ReplayInputs& before) {
  for (const ReplayEvent& e : InputChanges(before, InputsOf(m_world), m_moment)) {
    if (m_events.size() >= kMaxReplayEvents) {
      m_overflow = true;
      return;
    }
    m_events.push_back(e);
  }
}

void ReplayRecorder::Yield() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.Yield();
  // Counted before recording: the world sees the change after this yield.
  if (m_moment.yield < std::numeric_limits<std::uint16_t>::max()) {
    ++m_moment.yield;
  } else {
    m_overflow = true;
  }
  Record(before);
}

void ReplayRecorder::WaitForEvents() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.WaitForEvents();
  Record(before);
}

void ReplayRecorder::EndOfTick() {
  const ReplayInputs before = InputsOf(m_world);
  m_inner.EndOfTick();
  if (m_moment.tick < kMaxReplayTicks) {
    ++m_moment.tick;
  } else {
    m_overflow = true;
  }
  // Cleared before recording: with 4 ticks ended, a change made during this call is stored at tick
  // 5, yield 0.
  m_moment.yield = 0;
  Record(before);
}

bool ReplayRecorder::IsPaused() {
  const bool paused = m_inner.IsPaused();
  if (m_inPause && !paused) {
    // The pause screen ends here; nothing of the world moved while it showed, so what changed
    // meanwhile counts from this point on.
    m_inPause = false;
    if (m_events.size() < kMaxReplayEvents) {
      m_events.push_back({m_moment, ReplayInput::Pause, static_cast<std::int16_t>(m_pauseSteps)});
    } else {
      m_overflow = true;
    }
    // Must follow the Pause event: playback stops at a Pause due now and gives these changes,
    // which share its moment, once its own pause screen has ended.
    Record(m_beforePause);
  }
  return paused;
}

void ReplayRecorder::WaitPauseStep() {
  if (!m_inPause) {
    m_inPause = true;
    m_pauseSteps = 0;
    // Taken at the first step only, so the changes of the whole pause come out as one difference.
    m_beforePause = InputsOf(m_world);
  }
  m_inner.WaitPauseStep();
  m_pauseSteps = std::min(m_pauseSteps + 1, static_cast<int>(std::numeric_limits<std::int16_t>::max()));
}

bool ReplayRecorder::Finish(Replay& replay) const {
  if (m_overflow) return false;
  replay.result.score = m_world.session.score;
  replay.result.level = m_world.session.level;
  replay.result.ticks = m_moment.tick;
  replay.events = m_events;
  return true;
}

}  // namespace gv
