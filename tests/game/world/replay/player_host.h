// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Host without a window for the replay tests: a player scripted by the kind of yield ("at the
// end of tick 40", "at the third yield inside tick 12", "at every pause step"), which also keeps
// a copy of the world after every tick, before the player acts, so that two runs of a game can be
// compared tick by tick. It throws ProgramEnd when the script closes the window, or after a
// safety limit of ticks.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv::testing {

/// What a replay reproduces of the world after a tick: everything but the folders, the hall of
/// fame and the requests of the screens between games. The generator is kept as its next draws
/// (its whole state is 5 kB a tick), the sound cues as those of the tick (the list holds older
/// ones beyond its count, never heard again).
struct TickState {
  GameSettings settings;
  GameSession session;
  GobblerState gobbler;
  std::array<GhostState, 4> ghosts{};
  std::array<ItemState, 4> items{};
  Grid board;
  Grid actorLayer;
  Grid displayLayer;
  std::vector<CueEvent> cues;
  std::int16_t pelletsEaten = 0;
  std::array<std::uint32_t, 4> nextDraws{};
  bool operator==(const TickState&) const = default;
};

inline TickState StateOf(const World& w) {
  TickState t{w.settings, w.session, w.gobbler, w.ghosts, w.items, w.board, w.actorLayer, w.displayLayer,
              std::vector<CueEvent>(w.sounds.begin(), w.sounds.end()), w.sounds.pelletsEaten, {}};
  std::mt19937 ahead = w.random;
  for (std::uint32_t& draw : t.nextDraws) draw = static_cast<std::uint32_t>(ahead());
  GameSession& s = t.session;
  s.imageFolder.clear();
  s.dataFolder.clear();
  s.levelFile.clear();
  s.highScoreName.clear();
  s.nameEntryDone = false;
  s.newGameRequested = false;
  s.repaintRequested = false;
  s.replayRequested.clear();
  s.leaveReplayRequested = false;
  return t;
}

/// Which records of two states differ, for a test's message.
inline std::string StateDifference(const TickState& a, const TickState& b) {
  std::string parts;
  const auto note = [&parts](bool same, const char* name) {
    if (!same) parts += parts.empty() ? name : std::string(", ") + name;
  };
  note(a.settings == b.settings, "settings");
  note(a.session == b.session, "session");
  note(a.gobbler == b.gobbler, "gobbler");
  note(a.ghosts == b.ghosts, "ghosts");
  note(a.items == b.items, "items");
  note(a.board == b.board, "board");
  note(a.actorLayer == b.actorLayer, "actor layer");
  note(a.displayLayer == b.displayLayer, "display layer");
  note(a.cues == b.cues && a.pelletsEaten == b.pelletsEaten, "sounds");
  note(a.nextDraws == b.nextDraws, "random");
  return parts;
}

class PlayerHost : public Host {
public:
  explicit PlayerHost(World& world) : m_world(world) {}

  // The script. Each gets the host; ticks count from 1 over the whole run, `yield` from 1 inside
  // the tick under way.
  std::function<void(PlayerHost&, long tick)> atEndOfTick;
  std::function<void(PlayerHost&, long tick, int yield)> inTick;
  std::function<void(PlayerHost&)> atPauseStep;
  /// At the title and the hall of fame (the name entry answers by itself with `typedName`).
  std::function<void(PlayerHost&)> atWait;
  std::string typedName = "Player";
  /// A game that goes on longer is a fault of the test's level: the run ends there.
  long tickLimit = 100'000;

  // What the script can do, as the window's handlers would.
  void Press(Direction d) { m_world.gobbler.queuedDirection = d; }
  void SetPausedByPlayer(bool paused) { m_paused = paused; }
  void Close() { m_closed = true; }

  // What happened.
  long ticks = 0;
  long gamesOver = 0;
  std::vector<MenuState> menuStates;
  std::vector<Problem> replayReports;
  std::vector<Problem> levelReports;
  /// The world after each tick of the game under way and of each game ended, games in order.
  std::vector<std::vector<TickState>> games;
  bool keepWorlds = true;
  bool paused() const { return m_paused; }
  World& world() { return m_world; }

  void Yield() override {
    Pass();
    ++m_yield;
    if (inTick) inTick(*this, ticks + 1, m_yield);
    Pass();
  }
  void WaitForEvents() override {
    Pass();
    if (m_nameEntryOpen) {
      m_nameEntryOpen = false;
      m_world.session.highScoreName = typedName;
      m_world.session.nameEntryDone = true;
      return;
    }
    if (atWait) atWait(*this);
    Pass();
  }
  void EndOfTick() override {
    Pass();
    ++ticks;
    m_yield = 0;
    if (keepWorlds && !games.empty()) games.back().push_back(StateOf(m_world));
    if (ticks > tickLimit) throw ProgramEnd{};
    if (atEndOfTick) atEndOfTick(*this, ticks);
    Pass();
  }
  bool IsPaused() override { return m_paused; }
  void SetPaused(bool paused) override { m_paused = paused; }
  void WaitPauseStep() override {
    Pass();
    if (atPauseStep) atPauseStep(*this);
    Pass();
  }
  void SetMenuState(MenuState state) override {
    const bool starts = state == MenuState::Playing && (menuStates.empty() || menuStates.back() != MenuState::Playing);
    if (starts) games.emplace_back();
    if (state == MenuState::GameOver && !menuStates.empty() && menuStates.back() == MenuState::Playing) ++gamesOver;
    menuStates.push_back(state);
  }
  void OpenNameEntry() override { m_nameEntryOpen = true; }
  void ReportLevelNotLoaded(const Problem& why) override { levelReports.push_back(why); }
  void ReportReplayProblem(const Problem& why) override { replayReports.push_back(why); }

  void StartDrawing() override {}
  void SetViewSize(int) override {}
  void ShowStatus(const std::string&, const std::string&) override {}
  Problem LoadSchemes(const SchemeSet&) override { return {}; }
  void PresentTitle() override {}
  void PresentFrame(const Grid&) override {}
  void PresentPause(int, int) override {}
  void PresentHallOfFame(const HighScoreTable&) override {}
  void ReportHighScoresProblem(const Problem&) override {}

private:
  void Pass() {
    if (m_closed) throw ProgramEnd{};
  }

  World& m_world;
  bool m_paused = false;
  bool m_closed = false;
  bool m_nameEntryOpen = false;
  int m_yield = 0;
};

/// A host that shows nothing and keeps the world after each tick: for playing a replay back.
class WorldsHost : public PlayerHost {
public:
  explicit WorldsHost(World& world) : PlayerHost(world) { games.emplace_back(); }
  void SetMenuState(MenuState) override {}
};

}  // namespace gv::testing
