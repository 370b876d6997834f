// SPDX-License-Identifier: GPL-3.0-or-later
// Recording and playing back whole games through the main flow: every game leaves a replay that
// plays back to the same world after every tick, whatever the player did and whenever; the edge
// cases of a restart, Game Configuration while paused or inside a tick, a level file changed on
// disk, a full disk; and watching a replay from the hall of fame.

#include <gtest/gtest.h>

#include <random>

#include "game/world/flow/main_loop.h"
#include "game/world/flow/replay_flow.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/replay/level_hash.h"
#include "game/world/replay/replay_store.h"
#include "game/world/rules/rules_version.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/world/replay/player_host.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using testing::PlayerHost;
using testing::StateOf;
using testing::TickState;
using testing::WorldsHost;

// A maze with corridors, shield pellets, items and four ghosts that each step in their own rhythm.
LevelRecord Maze() {
  LevelRecord maze = testing::LevelFromMaze({
      "#########.#########",
      "#o.......#.......o#",
      "#.##.###.#.###.##.#",
      "#.................#",
      "#.##.#.#####.#.##.#",
      "#....#...#...#....#",
      "####.### # ###.####",
      "   #.#   1   #.#   ",
      "####.# ##2## #.####",
      "    .  #3 4#  .    ",
      "####.# ##### #.####",
      "   #.#       #.#   ",
      "####.# ##### #.####",
      "#........#........#",
      "#.##.###.#.###.##.#",
      "#o.#.....G.....#.o#",
      "##.#.#.#####.#.#.##",
      "#....#...#...#....#",
      "#########.#########",
  });
  maze.gobbler.startDirX = -1;
  maze.gobbler.moveDelay = 3;
  maze.gobbler.drunkMoveDelay = 9;
  maze.gobbler.shieldTime = 40;
  maze.gobbler.drunkTime = 15;
  // No two ghosts share a value in either column, the first being the ordinary delay and the
  // second the sick one, so their steps fall in different ticks most of the time. Playback has to
  // get every one of those rhythms right to reach the same world.
  const std::int16_t delays[4][2] = {{4, 9}, {5, 10}, {6, 12}, {3, 8}};
  for (std::size_t g = 0; g < 4; ++g) {
    maze.ghosts[g].moveDelay = delays[g][0];
    maze.ghosts[g].sickMoveDelay = delays[g][1];
  }
  // The appear times and delays all differ, so the four items do not come and go in step. The
  // longest, 400 and 350 for the third, need a game that lasts a while before they matter.
  maze.items = {ItemSetup{.appearTime = 300, .delay = 200, .amount = 3}, ItemSetup{.appearTime = 150, .delay = 100, .amount = 5},
                ItemSetup{.appearTime = 400, .delay = 350, .amount = 2}, ItemSetup{.appearTime = 60, .delay = 90, .amount = 2}};
  return maze;
}

// A crowded box: the ghosts, all of one rhythm, meet the Gobbler soon.
LevelRecord Box() {
  LevelRecord box = testing::LevelFromMaze({
      "#######",
      "#1...2#",
      "#.o.o.#",
      "#..G..#",
      "#.o.o.#",
      "#3...4#",
      "#######",
  });
  box.gobbler.moveDelay = 2;
  box.gobbler.shieldTime = 12;
  // The comma operator keeps both assignments in the loop body. With one moveDelay of 4 for all,
  // the ghosts fall due in the same tick, which the test of a setting changed inside a tick
  // depends on.
  for (std::size_t g = 0; g < 4; ++g) box.ghosts[g].moveDelay = 4, box.ghosts[g].sickMoveDelay = 8;
  box.items = {ItemSetup{.appearTime = 3, .delay = 2, .amount = 30}, ItemSetup{.appearTime = 3, .delay = 4, .amount = 30},
               ItemSetup{.appearTime = 3, .delay = 6, .amount = 30}, ItemSetup{.appearTime = 3, .delay = 8, .amount = 30}};
  return box;
}

// Runs the real main loop against a scripted host, then compares two records of the same games:
// the worlds the host noted while they were played and the replay files left on disk. A test
// writes a level file, sets the host's callbacks, calls Run and then looks at both.
class ReplayGameTest : public ::testing::Test {
protected:
  // The fixed seed makes the games of a test the same on each run, so ticks named in the tests
  // stay meaningful.
  ReplayGameTest() : host(world) { world.random.seed(7); }

  fs::path DataFolder() const { return m_dir.path() / "gobbler" / "game"; }
  fs::path LevelFile() const { return DataFolder() / "level.dat"; }
  fs::path Replays() const { return ReplayFolder(DataFolder()); }
  void WriteLevels(const std::vector<LevelRecord>& levels) { testing::WriteLevelFile(testing::MakeDataFolder(m_dir.path()) / "level.dat", levels); }

  // The main loop is expected to leave by throwing ProgramEnd. Catching it here lets the test go
  // on and examine what the run left behind; a return without the exception fails the test.
  void Run(const RunOptions& options = {}) { EXPECT_THROW(MainLoop(world, host, m_dir.path(), options), ProgramEnd); }

  // New Game at the title; every life's pause ends at its second step; the window closes at the
  // hall of fame after `games` games.
  void PlayGames(int games) {
    // The count is captured by value because the callback runs long after this function has
    // returned. One life is asked for besides the one in play, so a game has a second life and a
    // second pause. A test that needs another choice at the title replaces atWait after calling
    // PlayGames.
    host.atWait = [games](PlayerHost& h) {
      if (h.gamesOver >= games) {
        h.Close();
        return;
      }
      h.world().settings.lives = 1;
      h.world().session.newGameRequested = true;
    };
    unpauseAtSecondStep();
  }
  void unpauseAtSecondStep() {
    // The step counter lives in the callback and runs on from pause to pause: steps 1 and 2 belong
    // to the first pause, 3 and 4 to the second. Since each pause ends on an even step, the next
    // one begins on an odd one. The extra callback is looked up at each step, so a test may set it
    // after PlayGames, and it runs after the unpausing.
    host.atPauseStep = [this, steps = 0](PlayerHost& h) mutable {
      if (++steps % 2 == 0) h.SetPausedByPlayer(false);
      if (pauseStepExtra) pauseStepExtra(h);
    };
  }

  // The kept replays, oldest first.
  std::vector<ReplayListing> Kept() const {
    // The store lists newer games first, while the host keeps its games in the order played.
    // Reversing makes index i mean the same game in both.
    std::vector<ReplayListing> listings = ListReplays(Replays());
    std::reverse(listings.begin(), listings.end());
    return listings;
  }

  // Plays `replay` into a fresh world and answers with the world after each tick.
  std::vector<TickState> PlayBack(const Replay& replay, ReplayOutcome* outcome = nullptr) {
    // Nothing is carried over from the recording world, not even its random state: whatever the
    // game depended on must come from the replay and the level file, or the ticks will differ.
    World w;
    InitGameData(w, m_dir.path());
    WorldsHost back(w);
    const ReplayOutcome out = WatchReplay(w, back, replay);
    if (outcome != nullptr) *outcome = out;
    EXPECT_EQ(out.kind, ReplayOutcome::Kind::Reproduced) << out.problem.message;
    return back.games.front();
  }

  // Each kept replay plays back to the worlds of its game, tick by tick.
  void ExpectEveryGameReproduced() {
    // Relies on the replay folder having been empty when the host was made, since files and games
    // are matched by index alone. A game without a file, or a file without a game, stops the check
    // at the size comparison.
    const std::vector<ReplayListing> kept = Kept();
    ASSERT_EQ(kept.size(), host.games.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE("game " + std::to_string(i + 1));
      ASSERT_TRUE(kept[i].reading.ok()) << kept[i].reading.detail;
      const std::vector<TickState>& original = host.games[i];
      const std::vector<TickState> played = PlayBack(kept[i].reading.replay);
      ASSERT_EQ(played.size(), original.size());
      for (std::size_t t = 0; t < played.size(); ++t) {
        // Stops at the first differing tick. The ticks after it start from a world that is already
        // wrong, so reporting them would only bury the place where the two parted.
        if (!(played[t] == original[t])) {
          ADD_FAILURE() << "the worlds differ after tick " << t + 1 << ": " << testing::StateDifference(played[t], original[t]);
          break;
        }
      }
      std::string line;
      // The same replay again, this time through the file and the level file by path, as a check
      // from outside a running game would do it.
      EXPECT_TRUE(VerifyReplayFile(kept[i].file, LevelFile(), line)) << line;
    }
  }

  testing::TempFolder m_dir;
  // Must be declared before the host, which is constructed on it: members are built in this order
  // and destroyed in reverse.
  World world;
  PlayerHost host;
  // Empty unless a test sets it; called at each pause step after the counter in
  // unpauseAtSecondStep has acted.
  std::function<void(PlayerHost&)> pauseStepExtra;
};

// Keeps the kinds in recorded order and drops moments and values, so an index here is the same
// event's index in the replay.
std::vector<ReplayInput> InputsOf(const Replay& r) {
  std::vector<ReplayInput> inputs;
  for (const ReplayEvent& e : r.events) inputs.push_back(e.input);
  return inputs;
}

TEST_F(ReplayGameTest, RandomPlayersGamesPlayBackToTheSameWorldAfterEveryTick) {
  WriteLevels({Maze(), Box(), Maze()});
  // Indexed by the numeric value of the input. Values 1 to 8 are checked at the end; slot 0 is
  // not.
  std::array<int, 9> seen{};
  int insideTicks = 0;
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("player " + std::to_string(seed));
    // Old files must go before each player, because ExpectEveryGameReproduced expects as many
    // files as this host has games.
    fs::remove_all(Replays());
    world = World{};
    world.random.seed(seed);
    // The host is destroyed and built anew in the same storage, so its counters, recorded games
    // and callbacks start afresh while the name `host` goes on meaning the live object. The world
    // was assigned in place above, so it is still the same object for the new host.
    host.~PlayerHost();
    new (&host) PlayerHost(world);
    std::mt19937 pick(seed);
    // Gives 0 to n - 1. The player's choices come from an engine of their own, so they do not
    // disturb the world's random numbers. The distribution's results may differ between standard
    // libraries, so a seed names the same player only within one of them.
    const auto roll = [&pick](int n) { return std::uniform_int_distribution<int>(0, n - 1)(pick); };
    const auto anySetting = [&](PlayerHost& h) {
      GameSettings& s = h.world().settings;
      // One setting is changed at a time: lives 0 to 2, bonus points 100 to 3000 in hundreds,
      // starting level 1 to 3 to match the three levels written, speed -20 to 20, aggressiveness
      // -50 to 50. The draw may hit the present value, which leaves the setting as it was.
      switch (roll(5)) {
        case 0: s.lives = static_cast<std::int16_t>(roll(3)); break;
        case 1: s.bonusLifePoints = static_cast<std::int16_t>(100 * (1 + roll(30))); break;
        case 2: s.startingLevel = static_cast<std::int16_t>(1 + roll(3)); break;
        case 3: s.speed = static_cast<std::int16_t>(roll(41) - 20); break;
        default: s.ghostAggressiveness = static_cast<std::int16_t>(roll(101) - 50); break;
      }
    };
    host.atEndOfTick = [&](PlayerHost& h, long) {
      // One roll picks at most one action for the tick: in 1000 ticks about 50 key presses, 3
      // pauses, 3 changed settings and 2 restarts. Restarts have to stay rare, or games would
      // seldom get far.
      const int r = roll(1000);
      if (r < 50) h.Press(static_cast<Direction>(1 + roll(4)));
      else if (r < 53) h.SetPausedByPlayer(true);
      else if (r < 56) anySetting(h);
      else if (r >= 998) h.world().session.restartRequested = true;
    };
    host.inTick = [&](PlayerHost& h, long, int) {
      // The odds are lower than at a tick's end because a tick can have several yields. A restart
      // here needs two rolls, 1 in 1000 and then 1 in 5, so about one yield in 5000 asks for it.
      // Unlike the key above, roll(5) can also give direction 0.
      const int r = roll(1000);
      if (r < 10) h.Press(static_cast<Direction>(roll(5)));
      else if (r < 14) anySetting(h);
      else if (r == 999 && roll(5) == 0) h.world().session.restartRequested = true;
    };
    host.atPauseStep = [&](PlayerHost& h) {
      // The three rolls are independent, so one step may press a key, change a setting and end the
      // pause together. With a chance of 1 in 3 to end it, a pause lasts three steps on average.
      if (roll(4) == 0) h.Press(static_cast<Direction>(1 + roll(4)));
      if (roll(6) == 0) anySetting(h);
      if (roll(3) == 0) h.SetPausedByPlayer(false);
    };
    host.atWait = [&](PlayerHost& h) {
      if (h.gamesOver >= 4) return h.Close();
      h.world().settings.lives = static_cast<std::int16_t>(roll(3));
      h.world().settings.startingLevel = static_cast<std::int16_t>(1 + roll(3));
      h.world().session.newGameRequested = true;
    };
    Run();
    ASSERT_EQ(host.gamesOver, 4);
    ExpectEveryGameReproduced();
    // Counts what was recorded, not what was asked for, so an input the recorder missed leaves its
    // slot at zero. The tallies add up over all three players; no single one has to cover
    // everything.
    for (const ReplayListing& l : Kept()) {
      for (const ReplayEvent& e : l.reading.replay.events) {
        ++seen[static_cast<std::size_t>(e.input)];
        // Yield 0 is a point between ticks; a higher one lies inside the tick that follows the
        // ticks already done.
        if (e.at.yield > 0) ++insideTicks;
      }
    }
  }
  // The players did everything a player can, at every kind of point.
  for (int input = 1; input <= 8; ++input) EXPECT_GT(seen[static_cast<std::size_t>(input)], 0) << "input " << input;
  EXPECT_GT(insideTicks, 0);
}

TEST_F(ReplayGameTest, AGameRestartedMidLifeIsOneReplayThatPlaysThroughTheRestart) {
  WriteLevels({Maze()});
  PlayGames(1);
  // Set after PlayGames, which leaves this callback alone. The restart at 120 and the changed
  // lives at 121 lie on either side of the new start, so the replay must carry both in the right
  // order.
  host.atEndOfTick = [](PlayerHost& h, long tick) {
    if (tick == 30) h.Press(Direction::Up);
    if (tick == 120) h.world().session.restartRequested = true;  // confirmed in the middle of a life
    if (tick == 121) h.world().settings.lives = 0;               // the next game's last life
  };
  host.inTick = [](PlayerHost& h, long tick, int yield) {
    // Recorded below as {59, 2}: inside a tick the moment counts the ticks finished before it, so
    // the second yield of tick 60 is 59 ticks and 2 yields.
    if (tick == 60 && yield == 2) h.Press(Direction::Right);
  };
  Run();
  ASSERT_EQ(host.gamesOver, 1);
  const std::vector<ReplayListing> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  const Replay& r = kept[0].reading.replay;
  // Asked for at the end of tick 120, when 120 ticks are done and no yield of the next has passed,
  // hence {120, 0}. It must appear exactly once.
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), ReplayEvent{{120, 0}, ReplayInput::Restart, 0}), 1);
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), ReplayEvent{{59, 2}, ReplayInput::Direction, 4}), 1)
      << "a key pressed inside tick 60 counts from that yield";
  // The lives were set to 0 during play, but that belongs among the events. The header keeps the 1
  // the game began with, or playback would start from the wrong settings.
  EXPECT_EQ(r.settings.lives, 1) << "the settings at New Game";
  // More ticks than the restart's own moment shows that the recording ran on after it.
  EXPECT_GT(r.result.ticks, 121u);
  ExpectEveryGameReproduced();
}

TEST_F(ReplayGameTest, GameConfigurationChangedWhilePausedIsGivenAtTheEndOfThatPause) {
  WriteLevels({Box()});
  PlayGames(1);
  int pauses = 0;
  pauseStepExtra = [&pauses](PlayerHost& h) {
    // Counts pause steps, not pauses: the first pause takes steps 1 and 2, so step 3 opens the
    // second. The counter helper ends a pause on even steps, so the game is still paused when the
    // settings change here.
    if (++pauses != 3) return;  // the second life's first step
    GameSettings& s = h.world().settings;
    s.speed = 12;
    s.ghostAggressiveness = 30;
    s.lives = 0;
    s.bonusLifePoints = 200;
    s.startingLevel = 1;
  };
  Run();
  const std::vector<ReplayListing> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  const Replay& r = kept[0].reading.replay;
  // The search begins past the first event, so that the pause it finds is the second life's and
  // not the one the game opens with.
  const auto pause = std::find_if(r.events.begin() + 1, r.events.end(), [](const ReplayEvent& e) { return e.input == ReplayInput::Pause; });
  ASSERT_NE(pause, r.events.end()) << "the second life's pause";
  const std::vector<ReplayInput> inputs = InputsOf(r);
  // The distance from the start of the events serves as an index into the inputs, as both lists
  // have the same order and length.
  const std::vector<ReplayInput> after(inputs.begin() + (pause - r.events.begin()), inputs.end());
  ASSERT_GE(after.size(), 4u);
  // The recorded order is not the order of assignment: speed was set first above, yet it comes
  // after the lives and the bonus points.
  EXPECT_EQ(std::vector<ReplayInput>(after.begin(), after.begin() + 4),
            (std::vector<ReplayInput>{ReplayInput::Pause, ReplayInput::Lives, ReplayInput::BonusLifePoints, ReplayInput::Speed}));
  // The pause and the four events after it share one moment, since no tick passes while the game
  // is paused.
  for (auto e = pause; e != pause + 5; ++e) EXPECT_EQ(e->at, pause->at);
  ExpectEveryGameReproduced();
}

// Ghosts that all step in the same tick: a speed changed inside the tick, at the red ghost's first
// yield, holds back the other three in that very tick.
TEST_F(ReplayGameTest, ASettingChangedInsideATickCountsFromThatYieldNotFromTheTicksEnd) {
  WriteLevels({Box()});
  PlayGames(1);
  host.inTick = [](PlayerHost& h, long tick, int yield) {
    // With a moveDelay of 4 all the ghosts are due in tick 4. At the first yield one has moved and
    // the others have not, so the new speed splits the tick.
    if (tick == 4 && yield == 1) h.world().settings.speed = 20;
  };
  Run();
  const std::vector<ReplayListing> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  // A copy that can be changed, because the event found below is moved to another moment later in
  // the test.
  Replay r = kept[0].reading.replay;
  const auto speed = std::find_if(r.events.begin(), r.events.end(), [](const ReplayEvent& e) { return e.input == ReplayInput::Speed; });
  ASSERT_NE(speed, r.events.end());
  // Three ticks were done and the fourth had reached its first yield, hence {3, 1}.
  EXPECT_EQ(speed->at, (ReplayMoment{3, 1}));
  ExpectEveryGameReproduced();

  // Given at the end of that tick instead, the game goes otherwise.
  speed->at = {4, 0};
  // Calls WatchReplay directly, since PlayBack would expect the altered replay to be reproduced.
  // The event now stands at {4, 0}, after the whole of tick 4, and the outcome is left unused: the
  // worlds are what counts.
  const std::vector<TickState> late = [&] {
    World w;
    InitGameData(w, m_dir.path());
    WorldsHost back(w);
    WatchReplay(w, back, r);
    return back.games.front();
  }();
  ASSERT_GE(late.size(), 4u);
  // Index 3 is the world after tick 4. The ghosts held back in the recording step on here, as the
  // old speed still applies.
  EXPECT_FALSE(late[3] == host.games[0][3]) << "the tick of the change plays differently";
}

TEST_F(ReplayGameTest, ALevelFileChangedOnDiskIsRefusedAndSaysWhich) {
  WriteLevels({Maze()});
  PlayGames(1);
  Run();
  const std::vector<ReplayListing> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  std::string line;
  // Passes before the edit, so the refusal further down can be put down to the changed level file
  // and not to a bad recording.
  ASSERT_TRUE(VerifyReplayFile(kept[0].file, LevelFile(), line)) << line;

  LevelRecord edited = Maze();
  // One delay goes from 3 to 4 and nothing else changes; even so small an edit must be noticed.
  edited.gobbler.moveDelay = 4;
  WriteLevels({edited});
  const ReplayToPlay toPlay = ReadReplayToPlay(kept[0].file, LevelFile());
  EXPECT_EQ(toPlay.problem.kind, ProblemKind::ReplayOtherLevels);
  EXPECT_NE(toPlay.problem.message.find("other levels than those of " + LevelFile().string()), std::string::npos)
      << toPlay.problem.message;
  EXPECT_NE(toPlay.problem.message.find("level.dat has been changed since"), std::string::npos);
  EXPECT_FALSE(VerifyReplayFile(kept[0].file, LevelFile(), line));
  EXPECT_EQ(line, toPlay.problem.message);

  // Asked for from the hall of fame: told, and the hall of fame again.
  World w;
  w.random.seed(3);
  PlayerHost watcher(w);
  // The first wait asks for the replay. Its refusal must lead back to a second wait, which closes
  // the window; if the loop did not come back, the run would not end as expected.
  watcher.atWait = [&kept, waits = 0](PlayerHost& h) mutable {
    if (++waits == 1) h.world().session.replayRequested = kept[0].file;
    else h.Close();
  };
  EXPECT_THROW(MainLoop(w, watcher, m_dir.path()), ProgramEnd);
  ASSERT_EQ(watcher.replayReports.size(), 1u);
  EXPECT_EQ(watcher.replayReports[0].kind, ProblemKind::ReplayOtherLevels);
  // The refusal comes before the watching state is entered, so the player is never shown a replay
  // that cannot play.
  EXPECT_TRUE(std::find(watcher.menuStates.begin(), watcher.menuStates.end(), MenuState::Watching) == watcher.menuStates.end());
}

TEST_F(ReplayGameTest, ALevelFileChangedDuringTheGameLeavesNoReplay) {
  WriteLevels({Maze()});
  PlayGames(1);
  host.atEndOfTick = [this](PlayerHost&, long tick) {
    if (tick == 10) {
      LevelRecord edited = Maze();
      // Only the level's name is changed, which has no part in how the game plays. The replay is
      // dropped all the same, and without a report to the player.
      edited.name = MakeTextField("edited in Mapsmith");
      testing::WriteLevelFile(LevelFile(), {edited});
    }
  };
  Run();
  EXPECT_EQ(host.gamesOver, 1);
  EXPECT_TRUE(ListReplays(Replays()).empty());
  EXPECT_TRUE(host.replayReports.empty());
}

TEST_F(ReplayGameTest, AFullDiskLeavesNoFileTellsThePlayerAndTheGameGoesOn) {
  WriteLevels({Maze()});
  // Each stage of the atomic write fails in turn, because each can leave something different
  // behind: nothing yet, a partial temporary, or a complete one that never got its final name.
  for (const AtomicWriteStep step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::Write, AtomicWriteStep::Flush, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    fs::remove_all(Replays());
    // Without this a score left by the previous round would satisfy the check of the hall of fame
    // at the end of this one.
    fs::remove(DataFolder() / "High.dat");
    world = World{};
    world.random.seed(5);
    host.~PlayerHost();
    new (&host) PlayerHost(world);
    // Must be repeated each round, as the callbacks went away with the old host.
    PlayGames(2);
    host.typedName = "Disk Full";
    RunOptions options;
    // Fails the chosen step each time it is reached, so both games lose their replay and two
    // reports are expected.
    options.replayWriteFaults.failAt = [step](AtomicWriteStep s) { return s == step; };
    Run(options);
    EXPECT_EQ(host.gamesOver, 2) << "the second game was played";
    ASSERT_EQ(host.replayReports.size(), 2u);
    EXPECT_EQ(host.replayReports[0].kind, ProblemKind::ReplayNotSaved);
    EXPECT_NE(host.replayReports[0].message.find("The replay of this game could not be saved."), std::string::npos);
    std::vector<fs::path> left;
    // The iterator throws if the folder does not exist, so this also needs the folder to have been
    // made even when creating the temporary failed.
    for (const fs::directory_entry& e : fs::directory_iterator(Replays())) left.push_back(e.path());
    EXPECT_TRUE(left.empty()) << "not even a temporary: " << (left.empty() ? "" : left[0].string());
    // Clears the table in memory, so that the score checked below can come only from the file.
    world.highScores = {};
    ASSERT_TRUE(ReadHighScores(world));
    EXPECT_GT(world.highScores[0].score, 0) << "the result is in the hall of fame all the same";
  }
}

TEST_F(ReplayGameTest, AResultThatTakesAPlaceNamesItsReplayAndThePlaceFindsIt) {
  WriteLevels({Box()});
  PlayGames(3);
  host.typedName = "Ace Player";
  host.atEndOfTick = [](PlayerHost& h, long tick) {
    // Turns to the next direction every nine ticks: tick 9 gives 1 + 1 = 2, tick 18 gives 3, tick
    // 27 gives 4 and tick 36 is back at 1.
    if (tick % 9 == 0) h.Press(static_cast<Direction>(1 + tick / 9 % 4));
  };
  int game = 0;
  // Replaces the callback set by PlayGames but keeps its pause handling. The name is changed for
  // the second game, so that places must be matched by name as well as by score.
  host.atWait = [&game](PlayerHost& h) {
    if (h.gamesOver >= 3) return h.Close();
    ++game;
    h.typedName = game == 2 ? "Second" : "Ace Player";
    h.world().session.newGameRequested = true;
  };
  Run();
  const std::vector<ReplayListing> kept = ListReplays(Replays());
  ASSERT_EQ(kept.size(), 3u);
  ASSERT_TRUE(ReadHighScores(world));
  // Each entry is an index into the listing passed in, so it has to be used with this same list
  // and not with the reversed one from Kept.
  const std::vector<std::optional<std::size_t>> places = ReplaysOfPlaces(kept, world.highScores);
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE("place " + std::to_string(p + 1));
    ASSERT_TRUE(places[p].has_value());
    const Replay& r = kept[*places[p]].reading.replay;
    EXPECT_TRUE(r.inHallOfFame);
    EXPECT_EQ(r.hallOfFameName, world.highScores[p].name);
    EXPECT_EQ(r.result.score, world.highScores[p].score);
    EXPECT_EQ(r.result.level, world.highScores[p].level);
  }
  // Three games were played into an empty table, so the fourth place has no result and must find
  // no replay.
  EXPECT_FALSE(places[3].has_value());
}

TEST_F(ReplayGameTest, WatchingFromTheHallOfFameLeavesThePlayersWorldAsItWas) {
  WriteLevels({Maze(), Box()});
  PlayGames(1);
  Run();
  const std::vector<ReplayListing> kept = Kept();
  ASSERT_EQ(kept.size(), 1u);
  const Replay& recorded = kept[0].reading.replay;

  // A second run: the player watches it from the title, presses keys and a Restart while it plays
  // (both ignored), chooses other settings meanwhile (kept for the player's own games).
  World w;
  w.random.seed(11);
  // An arbitrary mark in the player's session, checked at the end to show that the replay did not
  // overwrite it.
  w.session.bonusProgress = 77;
  PlayerHost watcher(w);
  World before;
  bool watched = false;
  watcher.atWait = [&](PlayerHost& h) {
    if (watched) return h.Close();
    watched = true;
    // Taken before the request is written, so the copy is the player's world as it stood when the
    // replay was chosen.
    before = h.world();
    h.world().session.replayRequested = kept[0].file;
  };
  watcher.atEndOfTick = [](PlayerHost& h, long tick) {
    if (tick % 7 == 0) h.Press(Direction::Down);
    if (tick == 50) h.world().session.restartRequested = true;
    if (tick == 60) h.world().settings.speed = -7;
  };
  watcher.atPauseStep = [](PlayerHost& h) { h.SetPausedByPlayer(false); };
  EXPECT_THROW(MainLoop(w, watcher, m_dir.path()), ProgramEnd);
  // The streamed text is evaluated only when the expectation fails, which is when there is a
  // report to index.
  EXPECT_TRUE(watcher.replayReports.empty()) << watcher.replayReports[0].message;
  EXPECT_EQ(static_cast<std::uint32_t>(watcher.ticks), recorded.result.ticks) << "the whole replay, nothing more";
  EXPECT_EQ(watcher.games.size(), 0u) << "no game of the player's was played";
  EXPECT_NE(std::find(watcher.menuStates.begin(), watcher.menuStates.end(), MenuState::Watching), watcher.menuStates.end());
  EXPECT_EQ(watcher.menuStates.back(), MenuState::Title) << "back at the title";

  // Two differences are allowed: the speed chosen at tick 60, and the level count of 2 from the
  // file written above.
  World expected = before;
  expected.settings.speed = -7;
  expected.session.levelCount = 2;  // as the level file has it, read by the replay
  EXPECT_TRUE(StateOf(w) == StateOf(expected)) << "the player's world, with the speed chosen: "
                                                << testing::StateDifference(StateOf(w), StateOf(expected));
  EXPECT_EQ(w.session.bonusProgress, 77);
  // Equal engines mean that playing the replay has not moved the player's random sequence on, so
  // the next game is not affected by having watched.
  EXPECT_TRUE(w.random == before.random);
  // The restart asked for at tick 50 must not linger, or it would strike the player's own next
  // game.
  EXPECT_FALSE(w.session.restartRequested);
  EXPECT_TRUE(ListReplays(Replays()).size() == 1) << "watching records nothing";
}

TEST_F(ReplayGameTest, LeavingAReplayStopsItAtOnceAndANewGameFollows) {
  WriteLevels({Maze()});
  PlayGames(1);
  Run();
  const fs::path file = Kept().at(0).file;

  World w;
  w.random.seed(2);
  PlayerHost watcher(w);
  int waits = 0;
  watcher.atWait = [&](PlayerHost& h) {
    ++waits;
    // The same file is asked for twice: the first showing is left early and the second is cut
    // short by a new game. The third wait comes after that game and closes the window.
    if (waits == 1) h.world().session.replayRequested = file;
    else if (waits == 2) h.world().session.replayRequested = file;
    else h.Close();
  };
  watcher.atEndOfTick = [](PlayerHost& h, long tick) {
    // The host counts ticks across both showings, so 40 ends the first and 90 falls on the
    // second's fiftieth tick.
    if (tick == 40) h.world().session.leaveReplayRequested = true;  // Esc
    if (tick == 90) h.world().session.newGameRequested = true;      // F2 during the second
  };
  watcher.atPauseStep = [](PlayerHost& h) { h.SetPausedByPlayer(false); };
  watcher.tickLimit = 100'000;
  EXPECT_THROW(MainLoop(w, watcher, m_dir.path()), ProgramEnd);
  ASSERT_FALSE(watcher.games.empty()) << "F2 while watching starts the player's game";
  // All ticks less those of the player's own game leaves the watched ones: 40 + 50 = 90. One more
  // would mean that a replay ran on after it was left.
  EXPECT_EQ(watcher.ticks - static_cast<long>(watcher.games[0].size()), 90) << "40 of the first replay, 50 of the second";
}

TEST_F(ReplayGameTest, RefusalsSayWhichAndNothingPlays) {
  WriteLevels({Maze()});
  PlayGames(1);
  Run();
  // Copies, since Kept returns a temporary list. If nothing was recorded, at() throws and the test
  // ends here.
  const fs::path file = Kept().at(0).file;
  const Replay recorded = Kept().at(0).reading.replay;

  Replay otherRules = recorded;
  otherRules.rulesVersion = kRulesVersion + 1;
  otherRules.programVersion = "0.9.1";
  // Saved to a folder of its own, away from the replay the game left.
  const FileResult<fs::path> rules = SaveReplay(m_dir.path() / "other", otherRules);
  ASSERT_TRUE(rules.ok());
  std::vector<std::uint8_t> bytes = EncodeReplay(recorded);
  // Half of a valid encoding: the beginning is right, so the damage has to be found by reading on.
  bytes.resize(bytes.size() / 2);
  const fs::path cut = m_dir.path() / "cut.gvr";
  testing::WriteBytes(cut, bytes);

  struct Case {
    fs::path file;
    ProblemKind kind;
    std::string says;
  };
  // Each case fails for a different reason: foreign rules, a cut file, a missing file, and a file
  // of another format. The last shares its kind with the cut file, so the message has to tell them
  // apart.
  for (const Case& c : {Case{rules.value, ProblemKind::ReplayRulesDiffer, "recorded by Gobbler Vortex 0.9.1, whose rules differ"},
                        Case{cut, ProblemKind::ReplayDamaged, "is damaged"},
                        Case{m_dir.path() / "none.gvr", ProblemKind::ReplayUnreadable, "does not exist"},
                        Case{LevelFile(), ProblemKind::ReplayDamaged, "not a Gobbler Vortex replay"}}) {
    SCOPED_TRACE(c.file.string());
    const ReplayToPlay toPlay = ReadReplayToPlay(c.file, LevelFile());
    EXPECT_EQ(toPlay.problem.kind, c.kind);
    EXPECT_NE(toPlay.problem.message.find(c.says), std::string::npos) << toPlay.problem.message;
    std::string line;
    EXPECT_FALSE(VerifyReplayFile(c.file, LevelFile(), line));
    // Both ways of opening a replay must refuse with the same words.
    EXPECT_EQ(line, toPlay.problem.message);
  }
}

TEST_F(ReplayGameTest, AReplayThatDoesNotMatchItsGameEndsAndSaysSoNeverRunningOn) {
  WriteLevels({Maze()});
  PlayGames(1);
  host.atEndOfTick = [](PlayerHost& h, long tick) {
    // A new direction every 40 ticks, tick 40 giving 2 and tick 160 giving 1, so that the
    // recording holds enough keys for their removal to matter.
    if (tick % 40 == 0) h.Press(static_cast<Direction>(1 + tick / 40 % 4));
  };
  Run();
  const Replay recorded = Kept().at(0).reading.replay;
  ASSERT_GT(recorded.events.size(), 3u);

  struct Case {
    const char* what;
    std::function<void(Replay&)> edit;
    const char* says;
  };
  // The first case is found at the end of the game, the second when the game ends 100 ticks before
  // the recorded end, the third when the recorded ticks run out and the game has not ended.
  const Case cases[] = {
      {"another score", [](Replay& r) { r.result.score += 1; }, "and played to"},
      {"a longer game recorded", [](Replay& r) { r.result.ticks += 100; }, "and played to"},
      {"a shorter game recorded", [](Replay& r) { r.result.ticks -= 1; }, "still going after"},
      {"no keys at all",
       [](Replay& r) {
         // Drops the keys but keeps the other events, so the game still starts and goes on.
         std::erase_if(r.events, [](const ReplayEvent& e) { return e.input == ReplayInput::Direction; });
         // Raises the recorded length to the maximum, so that the game ends before the ticks run
         // out and the difference shows in the result rather than as a game still going.
         r.result.ticks = kMaxReplayTicks;
       },
       "and played to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case edits its own copy, so one edit does not carry over into the next.
    Replay r = recorded;
    c.edit(r);
    const ReplayOutcome out = VerifyReplay(r, LevelFile());
    EXPECT_EQ(out.kind, ReplayOutcome::Kind::Differs);
    EXPECT_EQ(out.problem.kind, ProblemKind::ReplayDiffers);
    EXPECT_NE(out.problem.message.find(c.says), std::string::npos) << out.problem.message;
  }
}

}  // namespace
}  // namespace gv
