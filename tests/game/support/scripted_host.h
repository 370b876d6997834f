// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Host without a window, driven by a script: "at yield 3 press F2, at the third pause step
// unpause, at tick 40 press Left". It counts what the game asks of the window and records the
// menu states, the status texts and the screens, and it throws ProgramEnd when the script closes
// the window (or when a safety limit of yields is reached, so that a faulty loop cannot hang a test).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv::testing {

class ScriptedHost : public Host {
public:
  explicit ScriptedHost(World& world) : m_world(world) {}

  using Action = std::function<void()>;

  /// Runs `action` during yield number n (1-based, counting every kind of yield).
  void AtYield(long n, Action action) { m_atYield.emplace(n, std::move(action)); }
  /// Runs `action` during the end-of-tick yield of tick n (1-based, counted over the whole run).
  void AtTick(long n, Action action) { m_atTick.emplace(n, std::move(action)); }
  /// Runs `action` during every yield; for rules that depend on what the game shows.
  std::function<void(ScriptedHost&)> onYield;
  /// Runs when the name entry opens; by default the name `typedName` is entered at the next yield.
  std::string typedName;
  /// What LoadSchemes answers: no problem by default.
  Problem schemeFailure;
  /// Yields after which the window closes by itself.
  long yieldLimit = 50'000'000;

  // What the script can do, as the window's handlers would.
  void PressNewGame() { m_world.session.newGameRequested = true; }
  void ConfirmRestart() { m_world.session.restartRequested = true; }
  void TogglePause() { m_paused = !m_paused; }
  void Repaint() { m_world.session.repaintRequested = true; }
  void Close() { m_closed = true; }

  // What happened.
  long yields = 0;
  long waits = 0;          // WaitForEvents
  long ticks = 0;          // EndOfTick
  long pauseSteps = 0;     // WaitPauseStep
  long frames = 0;         // PresentFrame
  long titles = 0;         // PresentTitle
  long hallOfFames = 0;    // PresentHallOfFame
  long nameEntries = 0;    // OpenNameEntry
  std::vector<MenuState> menuStates;
  std::vector<std::pair<std::string, std::string>> statuses;  // after every tick
  std::vector<std::pair<int, int>> pausePositions;
  std::vector<SchemeSet> schemesLoaded;
  std::vector<Problem> levelReports;
  std::vector<Problem> highScoreReports;
  std::vector<std::string> log;  // one line per call, in order ("frame", "pause 110 180", ...)
  std::vector<std::vector<CueEvent>> soundsPerFrame;  // PlaySounds, once per frame
  Grid lastFrame;
  HighScoreTable lastHallOfFame{};
  bool startedDrawing = false;
  int viewSize = -1;

  bool paused() const { return m_paused; }

  // Host
  void Yield() override { Pass("yield"); }
  void WaitForEvents() override {
    ++waits;
    Pass("wait");
  }
  void EndOfTick() override {
    ++ticks;
    Pass("tick");
  }
  void StartDrawing() override {
    startedDrawing = true;
    log.emplace_back("start drawing");
  }
  void SetViewSize(int mode) override {
    viewSize = mode;
    log.push_back("view " + std::to_string(mode));
  }
  bool IsPaused() override { return m_paused; }
  void SetPaused(bool paused) override {
    m_paused = paused;
    log.emplace_back(paused ? "pause on" : "pause off");
  }
  void SetMenuState(MenuState state) override {
    menuStates.push_back(state);
    log.emplace_back(state == MenuState::Playing ? "menu playing" : state == MenuState::Title ? "menu title" : "menu game over");
  }
  void ShowStatus(const std::string& lifeText, const std::string& scoreText) override {
    statuses.emplace_back(lifeText, scoreText);
  }
  Problem LoadSchemes(const SchemeSet& schemes) override {
    schemesLoaded.push_back(schemes);
    return schemeFailure;
  }
  void PresentTitle() override {
    ++titles;
    log.emplace_back("title");
  }
  void PresentFrame(const Grid& displayLayer) override {
    ++frames;
    lastFrame = displayLayer;
    log.emplace_back("frame");
  }
  void PlaySounds(const SoundCues& cues) override { soundsPerFrame.emplace_back(cues.begin(), cues.end()); }
  void WaitPauseStep() override {
    ++pauseSteps;
    Pass("pause wait");
  }
  void PresentPause(int x, int y) override {
    pausePositions.emplace_back(x, y);
    log.push_back("pause " + std::to_string(x) + " " + std::to_string(y));
  }
  void PresentHallOfFame(const HighScoreTable& table) override {
    ++hallOfFames;
    lastHallOfFame = table;
    log.emplace_back("hall of fame");
  }
  void OpenNameEntry() override {
    ++nameEntries;
    log.emplace_back("name entry");
    m_nameEntryOpen = true;
  }
  void ReportLevelNotLoaded(const Problem& why) override {
    levelReports.push_back(why);
    log.emplace_back("level not loaded");
  }
  void ReportHighScoresProblem(const Problem& why) override {
    highScoreReports.push_back(why);
    log.emplace_back("high scores problem");
  }

private:
  void Pass(const char* what) {
    if (m_closed) throw ProgramEnd{};
    ++yields;
    if (yields > yieldLimit) throw ProgramEnd{};
    (void)what;
    if (m_nameEntryOpen) {
      // The player types the name and presses Enter.
      m_nameEntryOpen = false;
      m_world.session.highScoreName = typedName;
      m_world.session.nameEntryDone = true;
    }
    if (auto it = m_atYield.find(yields); it != m_atYield.end()) it->second();
    if (std::string_view(what) == "tick") {
      if (auto it = m_atTick.find(ticks); it != m_atTick.end()) it->second();
    }
    if (onYield) onYield(*this);
    if (m_closed) throw ProgramEnd{};
  }

  World& m_world;
  std::map<long, Action> m_atYield;
  std::map<long, Action> m_atTick;
  bool m_paused = false;
  bool m_closed = false;
  bool m_nameEntryOpen = false;
};

}  // namespace gv::testing
