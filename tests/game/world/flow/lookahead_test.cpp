// SPDX-License-Identifier: GPL-3.0-or-later
// The look-ahead that lets the host sleep through ticks that change nothing on screen: what it
// predicts must be what the real ticks then show.

#include "game/world/flow/lookahead.h"

#include <gtest/gtest.h>

#include "game/world/display/status_text.h"
#include "game/world/flow/frame.h"
#include "game/world/flow/tick.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"

namespace gv {
namespace {

using testing::Maze;

// What a tick leaves on screen, and whether it ended the life or the level.
struct Shown {
  Grid frame;
  std::pair<std::string, std::string> status;
  bool ended = false;
};

// Plays the world tick by tick on a scripted host; at every tick compares TicksUntilShown with the
// first later tick that really showed something new (or ended the life or the level).
void ExpectPredictionsHold(World world, int ticks, int limit, const char* what) {
  testing::ScriptedHost host(world);
  DrawFrame(world, host);
  std::vector<World> before;
  std::vector<Shown> shown{{host.lastFrame, {LifeText(world.session.lives), ScoreText(world.session.score)}, false}};
  for (int t = 0; t < ticks && !shown.back().ended; ++t) {
    before.push_back(world);
    RunTick(world, host);
    const GameSession& s = world.session;
    shown.push_back({host.lastFrame, host.statuses.back(), s.foodLeft <= 0 || s.gobblerDied});
  }
  int changes = 0;
  for (std::size_t t = 0; t < before.size(); ++t) {
    int actual = limit;
    for (int n = 1; n < limit && t + static_cast<std::size_t>(n) < shown.size(); ++n) {
      const Shown& next = shown[t + static_cast<std::size_t>(n)];
      if (next.ended || next.frame != shown[t].frame || next.status != shown[t].status) {
        actual = n;
        break;
      }
    }
    if (t + static_cast<std::size_t>(limit) >= shown.size() && actual == limit) continue;  // past the recording
    const World copy = before[t];
    ASSERT_EQ(TicksUntilShown(before[t], limit), actual) << what << ", tick " << t;
    ASSERT_EQ(before[t], copy) << "the world itself is left alone";
    changes += actual < limit;
  }
  EXPECT_GT(changes, 0) << what << ": the case shows nothing";
}

LevelRecord Running(const Maze& maze, int dirX) {
  LevelRecord level = testing::LevelFromMaze(maze);
  level.gobbler.startDirX = static_cast<std::int16_t>(dirX);
  level.gobbler.moveDelay = 12;
  for (GhostSetup& ghost : level.ghosts) ghost.moveDelay = std::min<std::int16_t>(ghost.moveDelay, 9);
  return level;
}

TEST(TicksUntilShown, PredictsTheNextTickThatShowsSomethingNew) {
  const Maze open = {
      "###################",
      "#G....... ........#",
      "#.###.#######.###.#",
      "#.......1 2.......#",
      "#.###.#######.###.#",
      "#o......3 4......o#",
      "###################",
  };
  LevelRecord roaming = Running(open, 1);
  roaming.items[1] = {.appearTime = 30, .delay = 20, .amount = 3};  // a berry comes and goes
  ExpectPredictionsHold(testing::WorldFromLevel(roaming, 3), 900, 60, "ghosts roaming, an item coming and going");

  // A shield: the sick ghosts blink at every tick towards its end.
  LevelRecord shield = Running({"#######", "#Go. 1#", "#######"}, 1);
  shield.gobbler.shieldTime = 40;
  ExpectPredictionsHold(testing::WorldFromLevel(shield), 200, 60, "a shield running out");

  // The last pellet ends the level.
  ExpectPredictionsHold(testing::WorldFromLevel(Running({"#####", "#G..#", "#####"}, 1)), 200, 60, "the last pellet");
}

TEST(TicksUntilShown, ABoardWhereNothingMovesShowsNothingUpToTheLimit) {
  // The ghosts parked; the Gobbler's step gate (whose every pass turns its mouth) shut for good.
  LevelRecord level = testing::LevelFromMaze({"#####", "#G#.#", "#####"});
  level.gobbler.moveDelay = 32767;
  World world = testing::WorldFromLevel(level);
  testing::ScriptedHost host(world);
  DrawFrame(world, host);
  for (int t = 0; t < 100; ++t) {
    ASSERT_EQ(TicksUntilShown(world, 50), 50);
    RunTick(world, host);
  }
}

// A restart asked for (from the menu, while the host sleeps) and a level whose pellets are all
// eaten end what the look-ahead plans at the next tick, even where nothing on the board moves: the
// host must not sleep through them.
TEST(TicksUntilShown, AnEndAlreadyAskedForComesAtTheNextTick) {
  LevelRecord level = testing::LevelFromMaze({"#####", "#G#.#", "#####"});
  level.gobbler.moveDelay = 32767;
  World still = testing::WorldFromLevel(level);
  testing::ScriptedHost host(still);
  DrawFrame(still, host);
  ASSERT_EQ(TicksUntilShown(still, 50), 50) << "the case must show nothing of itself";
  World restart = still;
  restart.session.restartRequested = true;
  EXPECT_EQ(TicksUntilShown(restart, 50), 1);
  World eaten = still;
  eaten.session.foodLeft = 0;
  EXPECT_EQ(TicksUntilShown(eaten, 50), 1);
}

}  // namespace
}  // namespace gv
