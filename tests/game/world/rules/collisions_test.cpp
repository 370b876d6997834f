// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/collisions.h"

#include <gtest/gtest.h>

#include "game/world/flow/tick.h"
#include "game/world/rules/gobbler_moves.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"
#include "game/world/rules/item_schedule.h"

namespace gv {
namespace {

using testing::Maze;

// Checks what the ghost code in the actor layer under the Gobbler leads to: a death, a ghost eaten
// for points, or nothing. A world is built from a drawn maze; then either whole ticks run, or the
// test fills the layer itself and calls CheckCollisions directly. The layer shows ghosts where
// they stood when it was last built, so a ghost that has moved since is still met at its old cell
// until the next rebuild.
class CollisionTest : public ::testing::Test {
protected:
  World Load(const Maze& maze) { return testing::WorldFromMaze(maze); }
};

// In tick 2 the layer still has the ghost at (2, 1), so the Gobbler arriving there dies although
// the ghost is already at (1, 1). Comparing live positions alone would let the two pass through
// each other.
TEST_F(CollisionTest, AGobblerAndAGhostThatSwapCellsMeet) {
  World world = Load({"####", "#G1#", "####"});
  world.gobbler.dirX = 1;  // steps right at tick 2
  world.ghost(1).currentDelay = 2;  // decides at tick 2; its only way is left
  testing::ScriptedHost host(world);
  RunTick(world, host);
  EXPECT_FALSE(world.session.gobblerDied);
  RunTick(world, host);
  EXPECT_EQ(world.gobbler.x, 2);
  EXPECT_EQ(world.ghost(1).x, 1);
  EXPECT_TRUE(world.session.gobblerDied);
}

// Tick 1 puts the ghost on (2, 1) while the layer still has it at (1, 1). Tick 2 starts with it at
// (2, 1), and what counts is whether the Gobbler has left for (3, 1) by the time the collision is
// checked.
TEST_F(CollisionTest, AGhostThatStepsOntoTheGobblerMeetsItOnlyIfItStaysThere) {
  for (const bool gobblerMoves : {true, false}) {
    World world = Load({"######", "#1G  #", "######"});
    if (gobblerMoves) KeyDown(world, ArrowKey::Right);  // steps at tick 2
    world.ghost(1).stepCounter = 5;  // decides at tick 1: right is its only way
    testing::ScriptedHost host(world);
    RunTick(world, host);
    ASSERT_EQ(world.ghost(1).x, 2);
    EXPECT_FALSE(world.session.gobblerDied) << "not in the tick the ghost arrives";
    RunTick(world, host);
    EXPECT_EQ(world.session.gobblerDied, !gobblerMoves) << (gobblerMoves ? "stepped away" : "stood still");
  }
}

TEST_F(CollisionTest, GhostsEatenInOneShieldScoreTwentyFortySixtyEightyAndAFifthAHundred) {
  World world = Load({"#######", "#Go   #", "#######"});
  world.gobbler.dirX = 1;
  world.session.bonusProgress = 0;
  world.gobbler.stepCounter = 32766;
  MoveGobbler(world);  // eats the shield pellet at (2, 1): +5
  ASSERT_TRUE(world.ghost(1).sick);
  std::vector<int> scores;
  for (int g = 1; g <= 4; ++g) {
    // The code alone is enough: the ghost need not stand here, since the check finds its number
    // from the layer.
    world.actorLayer.at(world.gobbler.x, world.gobbler.y) = SickGhostCode(g);
    const int before = world.session.score;
    CheckCollisions(world);
    scores.push_back(world.session.score - before);
    EXPECT_FALSE(world.ghost(g).sick);
  }
  EXPECT_EQ(scores, (std::vector<int>{20, 40, 60, 80}));

  // A second pellet while the shield runs: the count goes on.
  world.board.at(3, 1) = CellShieldPellet;
  // The pellet is put on the board by hand, so the food count must grow with it before it is
  // eaten.
  ++world.session.foodLeft;
  world.gobbler.stepCounter = 32766;
  // The first step left the mouth open, which would turn this pass of the gate into a rest.
  world.gobbler.mouthOpen = false;
  MoveGobbler(world);
  ASSERT_EQ(world.gobbler.x, 3);
  world.actorLayer.at(3, 1) = SickGhostCode(2);
  const int before = world.session.score;
  CheckCollisions(world);
  EXPECT_EQ(world.session.score - before, 100);
  EXPECT_EQ(world.session.bonusProgress, 5 + 200 + 5 + 100);
  EXPECT_EQ(world.session.ghostsEatenInRow, 5);
}

TEST_F(CollisionTest, AnEatenGhostGoesHomeHealthyAndKeepsItsMind) {
  World world = Load({"#######", "#G 1  #", "#######"});
  GhostState& ghost = world.ghost(1);
  ghost.x = 1;
  ghost.sick = true;
  ghost.currentDelay = 10;
  ghost.dirX = -1;
  ghost.stepCounter = 3;
  ghost.memoryX = 5, ghost.memoryY = 1;
  ghost.historyX[0] = 1, ghost.historyY[0] = 1;
  // Copied after the edits, so the final comparison allows only the cell, the sickness and the
  // delay to change. The ghost returns to (3, 1), where the maze drew it, with its healthy delay
  // of 6.
  const GhostState before = ghost;
  RebuildActorLayerAndItems(world);
  CheckCollisions(world);
  GhostState expected = before;
  expected.x = 3;
  expected.y = 1;
  expected.sick = false;
  expected.currentDelay = 6;
  EXPECT_EQ(ghost, expected);
  EXPECT_FALSE(world.session.gobblerDied);
}

// A cell of the layer holds one code, and here ghost 3 covers ghost 2. A sick ghost 2 under a
// healthy ghost 3 therefore does not save the Gobbler.
TEST_F(CollisionTest, OnASharedCellTheHigherNumberedGhostDecides) {
  struct Case {
    bool sick2, sick3;
    bool died;
    int eaten;
  };
  for (const Case c : {Case{true, false, true, 0}, Case{false, true, false, 3}, Case{true, true, false, 3}}) {
    World world = Load({"#####", "#G  #", "#####"});
    // Two already eaten makes the next ghost the third, worth 3 * 20 = 60, and gives the death
    // case a count to clear.
    world.session.ghostsEatenInRow = 2;
    for (int g : {2, 3}) {
      world.ghost(g).x = world.gobbler.x;
      world.ghost(g).y = world.gobbler.y;
    }
    world.ghost(2).sick = c.sick2;
    world.ghost(3).sick = c.sick3;
    RebuildActorLayerAndItems(world);
    CheckCollisions(world);
    EXPECT_EQ(world.session.gobblerDied, c.died);
    if (c.died) {
      EXPECT_EQ(world.session.ghostsEatenInRow, 0) << "a death clears the count";
      EXPECT_EQ(world.session.score, 0);
    } else {
      EXPECT_EQ(world.session.ghostsEatenInRow, 3);
      EXPECT_EQ(world.session.score, 60);
      EXPECT_NE(world.ghost(c.eaten).x, world.gobbler.x) << "only the ghost on top is eaten";
      EXPECT_EQ(world.ghost(2).x, world.gobbler.x);
    }
  }
}

TEST_F(CollisionTest, OtherCodesUnderTheGobblerDoNothing) {
  World world = Load({"#####", "#G  #", "#####"});
  // 50 and 55 lie just outside the sick ghost codes 51..54.
  for (std::int16_t code : {CellEmpty, CellBerry, CellBeer, std::int16_t{10}, std::int16_t{45}, std::int16_t{50},
                            std::int16_t{55}, std::int16_t{101}}) {
    world.actorLayer.at(world.gobbler.x, world.gobbler.y) = code;
    const World before = world;
    CheckCollisions(world);
    EXPECT_EQ(world, before) << code;
  }
}

}  // namespace
}  // namespace gv
