// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays a replay at the Host seam: the flow plays the recorded game through the playback, which
// hands every call on to the real host and gives the world each recorded input at the point where
// the recording saw it. What the window's handlers change meanwhile is taken back, so that only
// the recording steers the game; a change of the settings is kept aside for the player's own games.
//
// Leaving: a New Game, another replay asked for, or the player's request to leave ends the
// playback with WatchingEnds from the call that saw it. A game that goes on past the recorded
// ticks ends it with ReplayDiverged, so a replay that does not match its game can never run on.

#include <cstddef>

#include "game/world/flow/host.h"
#include "game/world/replay/replay.h"
#include "game/world/replay/replay_inputs.h"

namespace gv {

/// Thrown by the playback's yields when the player leaves the replay.
struct WatchingEnds {};
/// Thrown by the playback's end of tick when the game runs past the replay's last tick.
struct ReplayDiverged {};

class ReplayPlayback final : public Host {
public:
  /// Recorded pauses show for at most this many steps (two seconds at the normal pace): the game
  /// stands still meanwhile, so a long pause is only a wait for the one who watches.
  static constexpr int kMaxShownPauseSteps = 100;

  /// Plays `replay` (which must outlive the playback) on `world`. `maxPauseSteps` caps the steps a
  /// recorded pause shows (0 for a run without a window).
  ReplayPlayback(Host& inner, World& world, const Replay& replay, int maxPauseSteps = kMaxShownPauseSteps);

  /// The settings the player chose while watching (or those before, when none were chosen).
  const GameSettings& playerSettings() const { return m_playerSettings; }
  /// Ticks ended so far.
  std::uint32_t ticks() const { return m_moment.tick; }

  void Yield() override;
  void WaitForEvents() override;
  void EndOfTick() override;
  bool IsPaused() override;
  void WaitPauseStep() override;
  /// The flow's own pause at every life start is in the recording; the switch follows the recording.
  void SetPaused(bool) override {}
  /// The menus stay as they are while a replay plays.
  void SetMenuState(MenuState) override {}

  void StartDrawing() override { m_inner.StartDrawing(); }
  void SetViewSize(int mode) override { m_inner.SetViewSize(mode); }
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
  /// Takes back what the handlers changed during a call that began with `before`, keeping a change
  /// of the settings for the player; throws WatchingEnds when the player leaves.
  void TakeBack(const ReplayInputs& before);
  /// Gives the world the recorded inputs due by now, up to a Pause due now.
  void GiveDue();

  Host& m_inner;
  World& m_world;
  const Replay& m_replay;
  int m_maxPauseSteps;
  std::size_t m_next = 0;  // the next event to give
  ReplayMoment m_moment;
  GameSettings m_playerSettings;
  // The pause screen, while it shows: the recording's (ended by the playback) or the player's own.
  bool m_inPause = false;
  bool m_recordedPause = false;
  int m_pauseStepsLeft = 0;
};

}  // namespace gv
