// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Host of the game flow on Qt: yields and waits run the event loop (never spinning), ticks are
// paced to kTicksPerSecond, and screens go to the arena of frmMain.

#include <QTimer>
#include <chrono>
#include <cstdint>
#include <string>

#include "game/qt/drawing/screen_presenter.h"
#include "game/world/flow/host.h"
#include "shared/pictures/picture_library.h"

namespace gv {

class frmMain;

class QtHost final : public Host {
public:
  using Clock = std::chrono::steady_clock;

  /// Steps of the pause picture per second (one pixel each), at most. Fifty: the drift reads as
  /// smooth, and the pause screen, which may stay up for hours, costs a sixth less than at sixty.
  static constexpr int kPauseStepsPerSecond = 50;
  /// The interval of the pause steps' timer: whole milliseconds, never faster than the rate above.
  static constexpr int kPauseStepMs = (1000 + kPauseStepsPerSecond - 1) / kPauseStepsPerSecond;
  /// Ticks run in bursts of at least this many, one wake-up per burst: at most the display's rate.
  static constexpr int kTicksPerBurst = 4;
  /// The most ticks a burst runs: the longest the game sleeps while playing, even when nothing on
  /// screen changes.
  static constexpr int kMaxTicksPerBurst = kTicksPerBurst * 60;
  /// A game that falls further behind than this (a stall, a pause) picks up from now instead of
  /// rushing the missed ticks.
  static constexpr std::chrono::milliseconds kMaxLag{100};
  /// A yield this soon after the last handling of events only checks for the end of the program:
  /// the ticks of a burst (and the yields inside them) run within microseconds, in which no event
  /// worth a trip through the event loop can have arrived; the wake-up after the burst handles it.
  static constexpr std::chrono::microseconds kYieldInterval{1000};

  QtHost(frmMain& window, World& world);

  void Yield() override;
  void WaitForEvents() override;
  void EndOfTick() override;
  void StartDrawing() override;
  void SetViewSize(int mode) override;
  bool IsPaused() override;
  void SetPaused(bool paused) override;
  void SetMenuState(MenuState state) override;
  void ShowStatus(const std::string& lifeText, const std::string& scoreText) override;
  Problem LoadSchemes(const SchemeSet& schemes) override;
  void PresentTitle() override;
  void PresentFrame(const Grid& displayLayer) override;
  void PlaySounds(const SoundCues& cues) override;
  void WaitPauseStep() override;
  void PresentPause(int x, int y) override;
  void PresentHallOfFame(const HighScoreTable& table) override;
  void OpenNameEntry() override;
  void ReportLevelNotLoaded(const Problem& why) override;
  void ReportHighScoresProblem(const Problem& why) override;
  void ReportReplayProblem(const Problem& why) override;

  /// The menu state last set: Watching while a replay plays.
  MenuState menuState() const { return m_menuState; }
  /// Runs the ticks and the pause steps `multiplier` times as fast (1, 2 or 4: a replay watched
  /// faster); back to 1 whenever the menu state changes from Watching.
  void SetPace(int multiplier);
  int pace() const { return m_pace; }

  /// What main() returns once ProgramEnd has unwound the game: 0, or 1 after a fatal start-up error.
  int exitCode() const { return m_exitCode; }
  /// Ticks paced since the host was made (for tests and measurements).
  std::int64_t ticksRun() const { return m_ticksRun; }
  /// Times play slept in the event loop between bursts of ticks (for tests and measurements).
  std::int64_t playSleeps() const { return m_playSleeps; }
  /// What the arena shows.
  const ScreenPresenter& presenter() const { return m_presenter; }

private:
  void ThrowIfClosed() const;
  /// Handles pending events; with `wait`, first sleeps in the event loop until one arrives.
  void ProcessEvents(bool wait);
  /// The yield of a tick: handles pending events unless that was done within kYieldInterval.
  void YieldInTick();
  /// The time tick number `n` (counted from m_tickBase) is due.
  Clock::time_point TickDue(std::int64_t n) const;
  /// Sleeps until a burst of ticks is due that ends with one showing something new.
  void SleepUntilShown();
  /// Hands what a presentation changed to the window.
  void Show(const QRegion& changed);

  frmMain& m_window;
  World& m_world;
  ScreenPresenter m_presenter;
  SchemePictures m_schemes;
  QTimer m_wakeTimer;
  QTimer m_pauseTimer;  // repeats while the pause screen runs
  bool m_pauseStepDue = false;
  Clock::time_point m_tickBase;
  std::int64_t m_ticksSinceBase = 0;
  std::int64_t m_burstEnd = 0;  // the tick (counted like m_ticksSinceBase) that ends the planned burst
  std::int64_t m_ticksRun = 0;
  std::int64_t m_playSleeps = 0;
  Clock::time_point m_lastProcessed;
  // The status texts shown; the tick writes them every time, they change seldom.
  std::string m_lifeText = "\n";  // never a text of the game, so the first one is shown
  std::string m_scoreText = "\n";
  int m_exitCode = 0;
  MenuState m_menuState = MenuState::Title;
  int m_pace = 1;
};

}  // namespace gv
