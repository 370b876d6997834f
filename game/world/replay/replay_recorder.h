// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records a game's replay at the Host seam. The flow plays the game through the recorder, which
// hands every call on to the real host and watches the inputs the window's handlers give the world
// during each call that yields: what a handler changed is recorded at the point where the world
// next looks, counted in ticks ended and yields since, so that a playback can give it at that same
// point. The pause screen is recorded as one input of its tick, with the inputs changed while it
// showed right after it.

#include <cstdint>
#include <vector>

#include "game/world/flow/host.h"
#include "game/world/replay/replay.h"
#include "game/world/replay/replay_inputs.h"

namespace gv {

class ReplayRecorder final : public Host {
public:
  /// Records into `replay` from now on: the caller fills its header as the game starts.
  ReplayRecorder(Host& inner, World& world);

  /// The game's result and its inputs; false when the game outgrew what a replay holds.
  bool Finish(Replay& replay) const;

  /// Ticks ended since the recording started.
  std::uint32_t ticks() const { return m_moment.tick; }

  void Yield() override;
  void WaitForEvents() override;
  void EndOfTick() override;
  bool IsPaused() override;
  void WaitPauseStep() override;

  void StartDrawing() override { m_inner.StartDrawing(); }
  void SetViewSize(int mode) override { m_inner.SetViewSize(mode); }
  void SetPaused(bool paused) override { m_inner.SetPaused(paused); }
  void SetMenuState(MenuState state) override { m_inner.SetMenuState(state); }
  void ShowStatus(const std::string& lifeText, const std::string& scoreText) override {
    m_inner.ShowStatus(lifeText, scoreText);
  }
  Problem LoadSchemes(const SchemeSet& schemes) override { return m_inner.LoadSchemes(schemes); }
  void PresentTitle() override { m_inner.PresentTitle(); }
  void PresentFrame(const Grid& displayLayer) override { m_inner.PresentFrame(displayLayer); }
  void PlaySounds(const SoundCues& cues) override { m_inner.PlaySounds(cues); }
  void PresentPause(int x, int y) override { m_inner.PresentPause(x, y); }
  void PresentHallOfFame(const HighScoreTable& table) override { m_inner.PresentHallOfFame(table); }
  void OpenNameEntry() override { m_inner.OpenNameEntry(); }
  void ReportLevelNotLoaded(const Problem& why) override { m_inner.ReportLevelNotLoaded(why); }
  void ReportHighScoresProblem(const Problem& why) override { m_inner.ReportHighScoresProblem(why); }
  void ReportReplayProblem(const Problem& why) override { m_inner.ReportReplayProblem(why); }

private:
  /// Records what the handlers changed since `before`, at the current moment.
  void Record(const ReplayInputs& before);

  Host& m_inner;
  World& m_world;
  ReplayMoment m_moment;
  std::vector<ReplayEvent> m_events;
  bool m_overflow = false;
  // The pause screen of the current tick, while it shows.
  bool m_inPause = false;
  int m_pauseSteps = 0;
  ReplayInputs m_beforePause;
};

}  // namespace gv
