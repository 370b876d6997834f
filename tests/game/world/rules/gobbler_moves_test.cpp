// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/gobbler_moves.h"

#include <gtest/gtest.h>

#include "tests/game/support/maze_fixture.h"

namespace gv {
namespace {

using testing::Maze;

// A world on a maze, the Gobbler on its start cell facing (dirX, dirY), with short shield and drunk
// times; every ghost, parked or not, with step delay 6 and sick delay 10.
World MazeWorld(const Maze& maze, int dirX = 0, int dirY = 0) {
  // The values go into the level record before the world is built, so the world starts with them
  // in force; a moveDelay changed later does not reach the running currentDelay by itself.
  LevelRecord level = testing::LevelFromMaze(maze);
  level.gobbler.startDirX = static_cast<std::int16_t>(dirX);
  level.gobbler.startDirY = static_cast<std::int16_t>(dirY);
  level.gobbler.moveDelay = 4;
  level.gobbler.drunkMoveDelay = 12;
  level.gobbler.shieldTime = 3;
  level.gobbler.drunkTime = 2;
  for (GhostSetup& ghost : level.ghosts) {
    ghost.moveDelay = 6;
    ghost.sickMoveDelay = 10;
  }
  return testing::WorldFromLevel(level);
}

// Makes the next MoveGobbler call a moving pass of the gate.
void MoveOnce(World& world) {
  // The gate counts up before it tests, so the counter becomes 32767, enough for any delay these
  // tests use. A pass with the mouth shut is a step and one with it open is a rest, hence the
  // second assignment.
  world.gobbler.stepCounter = 32766;
  world.gobbler.mouthOpen = false;
  MoveGobbler(world);
}

// Comparison and printing let whole paths be checked with one EXPECT_EQ and shown readably on
// failure.
struct Cell2 {
  int x, y;
  bool operator==(const Cell2&) const = default;
};
Cell2 At(const World& world) { return {world.gobbler.x, world.gobbler.y}; }

std::ostream& operator<<(std::ostream& out, const Cell2& c) { return out << "(" << c.x << ", " << c.y << ")"; }

// Row 1 is open over its full width of 19 cells, so a Gobbler running right meets no wall and
// wraps from x = 18 to x = 0.
const Maze kRing = {
    "###################",
    "G                  ",
    "###################",
};

struct GateCase {
  int moveDelay;
  int speed;
  int period;  // ticks between two passes of the gate: max(1, ceil(D / 2))
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << "delay " << c.moveDelay << " speed " << c.speed; }


class StepGate : public ::testing::TestWithParam<GateCase> {};

// Every second pass is a rest, so steps lie two periods apart, the first after one. With delay 4
// and speed 5, D = 9 and the period is 5: steps at ticks 5, 15, 25 and 35.
TEST_P(StepGate, MovesAtEverySecondPassOfTheGate) {
  const GateCase c = GetParam();
  World world = MazeWorld(kRing, 1, 0);
  world.gobbler.moveDelay = static_cast<std::int16_t>(c.moveDelay);
  // The gate reads currentDelay, so it has to be set along with moveDelay.
  world.gobbler.currentDelay = world.gobbler.moveDelay;
  world.settings.speed = static_cast<std::int16_t>(c.speed);
  std::vector<int> moves;
  for (int tick = 1; tick <= 40; ++tick) {
    // Comparing x is enough to spot a step, because on the ring even the wrap from 18 to 0 changes
    // it.
    const int before = world.gobbler.x;
    MoveGobbler(world);
    if (world.gobbler.x != before) moves.push_back(tick);
  }
  std::vector<int> expected;
  for (int tick = c.period; tick <= 40; tick += 2 * c.period) expected.push_back(tick);
  EXPECT_EQ(moves, expected);
}

// Odd sums round up (3 gives 2, 7 gives 4), and zero or negative sums, such as 4 - 5 = -1, still
// leave one tick between passes.
INSTANTIATE_TEST_SUITE_P(Delays, StepGate,
                         ::testing::Values(GateCase{4, 0, 2}, GateCase{3, 0, 2}, GateCase{2, 0, 1}, GateCase{1, 0, 1},
                                           GateCase{0, 0, 1}, GateCase{-3, 0, 1}, GateCase{4, -5, 1},
                                           GateCase{4, 5, 5}, GateCase{8, 0, 4}, GateCase{7, 0, 4}));

TEST(StepGate, MouthOpensOnTheStepAndClosesOnTheRest) {
  World world = MazeWorld(kRing, 1, 0);  // D = 4: passes at ticks 2, 4, 6, ...
  std::vector<bool> mouth;
  for (int tick = 1; tick <= 6; ++tick) {
    MoveGobbler(world);
    mouth.push_back(world.gobbler.mouthOpen);
  }
  // The passes at ticks 2 and 6 are steps and the one at 4 is a rest; between passes the mouth
  // keeps its state.
  EXPECT_EQ(mouth, (std::vector<bool>{false, true, true, false, false, true}));
  EXPECT_EQ(world.gobbler.x, 2);
}

TEST(StepGate, ADelayAndTheSpeedAreAddedWithoutOverflow) {
  World world = MazeWorld(kRing, 1, 0);
  world.gobbler.currentDelay = 32767;
  // The sum does not fit 16 bits, where it would wrap to -32749 and open the gate at tick 1. Its
  // half, rounded up, is well within the range of the counter.
  world.settings.speed = 20;  // D = 32787: the gate passes after 16394 ticks
  int firstMove = 0;
  for (int tick = 1; tick <= 16394 && firstMove == 0; ++tick) {
    MoveGobbler(world);
    if (world.gobbler.x != 0) firstMove = tick;
  }
  EXPECT_EQ(firstMove, 16394);
}

// Passes three and four find a wall at (4, 1) and leave the Gobbler on (3, 1).
TEST(GobblerSteps, FollowsTheStartDirectionAndWaitsAtTheFirstWall) {
  World world = MazeWorld({"#####", "#G  #", "#####"}, 1, 0);
  std::vector<Cell2> path;
  for (int i = 0; i < 4; ++i) {
    MoveOnce(world);
    path.push_back(At(world));
  }
  EXPECT_EQ(path, (std::vector<Cell2>{{2, 1}, {3, 1}, {3, 1}, {3, 1}}));
}

TEST(GobblerSteps, StandsStillWithNoStartDirectionUntilAKeyIsPressed) {
  World world = MazeWorld({"#####", "# G #", "#####"});
  for (int i = 0; i < 3; ++i) MoveOnce(world);
  EXPECT_EQ(At(world), (Cell2{2, 1}));
  KeyDown(world, ArrowKey::Left);
  MoveOnce(world);
  EXPECT_EQ(At(world), (Cell2{1, 1}));
  EXPECT_EQ(world.gobbler.dirX, -1);
}

TEST(GobblerSteps, AQueuedTurnWaitsUntilItsSideOpens) {
  const Maze maze = {
      "#######",
      "#G    #",
      "### ###",
      "### ###",
  };
  World world = MazeWorld(maze, 1, 0);
  // The turn is tried first at each step, and the old course is used while the side is a wall.
  // Cells (1, 2) and (2, 2) are walls, so the Gobbler goes right twice and turns at (3, 1), where
  // (3, 2) is open.
  KeyDown(world, ArrowKey::Down);
  std::vector<Cell2> path;
  for (int i = 0; i < 4; ++i) {
    MoveOnce(world);
    path.push_back(At(world));
  }
  EXPECT_EQ(path, (std::vector<Cell2>{{2, 1}, {3, 1}, {3, 2}, {3, 3}}));
  EXPECT_EQ(world.gobbler.queuedDirection, Direction::Down) << "moving never clears the queued direction";
  EXPECT_EQ(world.gobbler.dirY, 1);
}

// Turning round costs no extra step: the first step after the key already leads from (4, 1) back
// to (3, 1).
TEST(GobblerSteps, TheOppositeArrowReversesAtTheNextStep) {
  World world = MazeWorld({"#######", "#  G  #", "#######"}, 1, 0);
  MoveOnce(world);
  EXPECT_EQ(At(world), (Cell2{4, 1}));
  KeyDown(world, ArrowKey::Left);
  MoveOnce(world);
  EXPECT_EQ(At(world), (Cell2{3, 1}));
  MoveOnce(world);
  EXPECT_EQ(At(world), (Cell2{2, 1}));
}

// Only a turn that can be taken changes the direction. If the blocked one were stored, the Gobbler
// would stop at (1, 1) instead of running on.
TEST(GobblerSteps, ATurnIntoAWallKeepsTheCourseAndTheTurnIsTriedAgain) {
  World world = MazeWorld({"#######", "#G    #", "#######"}, 1, 0);
  KeyDown(world, ArrowKey::Up);
  MoveOnce(world);
  EXPECT_EQ(At(world), (Cell2{2, 1}));
  EXPECT_EQ(world.gobbler.dirX, 1);
  EXPECT_EQ(world.gobbler.dirY, 0);
}

struct WrapCase {
  const char* name;
  Maze maze;
  ArrowKey key;
  Cell2 expected;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }


class BorderWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(BorderWrap, AStepOverTheBorderLandsOnTheOppositeEdge) {
  const WrapCase& c = GetParam();
  // There is no start direction, so the key alone causes the step.
  World world = MazeWorld(c.maze);
  KeyDown(world, c.key);
  MoveOnce(world);
  EXPECT_EQ(At(world), c.expected);
}

// Open borders: a row or column of empty cells through the whole board.
const Maze kOpenRow = {"###################", "G                  ", "###################"};
const Maze kOpenRowRight = {"###################", "                  G", "###################"};
// Draws a full 19 by 19 board of walls with column 1 open from top to bottom, then sets the
// Gobbler on the given row of it.
Maze OpenColumn(int gobblerRow) {
  Maze maze(19, std::string(19, '#'));
  for (int y = 0; y < 19; ++y) maze[static_cast<std::size_t>(y)][1] = ' ';
  maze[static_cast<std::size_t>(gobblerRow)][1] = 'G';
  return maze;
}

INSTANTIATE_TEST_SUITE_P(
    FourBorders, BorderWrap,
    ::testing::Values(WrapCase{"left", kOpenRow, ArrowKey::Left, {18, 1}},
                      WrapCase{"right", kOpenRowRight, ArrowKey::Right, {0, 1}},
                      WrapCase{"up", OpenColumn(0), ArrowKey::Up, {1, 18}},
                      WrapCase{"down", OpenColumn(18), ArrowKey::Down, {1, 0}},
                      // The wrapped cell is a wall: the Gobbler stays.
                      WrapCase{"left into a wall", {"###", "G  ", "###"}, ArrowKey::Left, {0, 1}}),
    [](const auto& info) {
      std::string name = info.param.name;
      // Test names may hold only letters, digits and underscores, so the spaces of "left into a
      // wall" are replaced.
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

TEST(KeyDown, EachArrowQueuesItsDirection) {
  World world = MazeWorld(kRing);
  const std::pair<ArrowKey, Direction> table[] = {{ArrowKey::Left, Direction::Left},
                                                  {ArrowKey::Up, Direction::Up},
                                                  {ArrowKey::Right, Direction::Right},
                                                  {ArrowKey::Down, Direction::Down}};
  for (const auto& [key, direction] : table) {
    // Copied anew for each key, since the direction queued by the previous one is still there.
    const World before = world;
    KeyDown(world, key);
    EXPECT_EQ(world.gobbler.queuedDirection, direction);
    World expected = before;
    expected.gobbler.queuedDirection = direction;
    EXPECT_EQ(world, expected) << "the key changes nothing else";
  }
}

// Food gives 1 point and a shield pellet 5, to the score and the bonus progress alike; both kinds
// count in foodLeft. Starting the progress at 7 shows that points are added: 7 + 1 = 8, then 8 + 5
// = 13.
TEST(Eating, FoodAndShieldPelletsLeaveTheBoard) {
  World world = MazeWorld({"#####", "#G.o#", "#####"}, 1, 0);
  world.session.bonusProgress = 7;
  MoveOnce(world);
  EXPECT_EQ(world.board.at(2, 1), CellEmpty);
  EXPECT_EQ(world.session.foodLeft, 1);
  EXPECT_EQ(world.session.score, 1);
  EXPECT_EQ(world.session.bonusProgress, 8);
  world.ghost(2).sick = true;  // already sick: made sick again all the same
  MoveOnce(world);
  EXPECT_EQ(world.board.at(3, 1), CellEmpty);
  EXPECT_EQ(world.session.foodLeft, 0);
  EXPECT_EQ(world.session.score, 6);
  EXPECT_EQ(world.session.bonusProgress, 13);
  EXPECT_EQ(world.gobbler.shieldTimeLeft, 3);
  // Ghosts that the maze does not show are changed as well, so the loop covers numbers 1 to 4.
  for (int g = 1; g <= 4; ++g) {
    EXPECT_TRUE(world.ghost(g).sick);
    EXPECT_EQ(world.ghost(g).currentDelay, 10);
  }
}

// The step that eats the pellet sets the time to 3 and does not use any of it. Two more steps
// leave 1, and the third ends the shield, restoring the healthy delay of 6.
TEST(Shield, EndsAfterShieldTimeStepsAndClearsTheGhostsEaten) {
  World world = MazeWorld({"#####", "#Go #", "#####"}, 1, 0);
  MoveOnce(world);  // eats the pellet: 3 steps of shield
  world.session.ghostsEatenInRow = 2;
  MoveOnce(world);
  MoveOnce(world);
  EXPECT_EQ(world.gobbler.shieldTimeLeft, 1);
  EXPECT_TRUE(world.ghost(1).sick);
  // A rest does not count.
  world.gobbler.stepCounter = 32766;
  // With the mouth open this pass is a rest, so the time must stay at 1.
  world.gobbler.mouthOpen = true;
  MoveGobbler(world);
  EXPECT_EQ(world.gobbler.shieldTimeLeft, 1);
  MoveOnce(world);
  EXPECT_EQ(world.gobbler.shieldTimeLeft, 0);
  EXPECT_EQ(world.session.ghostsEatenInRow, 0);
  for (int g = 1; g <= 4; ++g) {
    EXPECT_FALSE(world.ghost(g).sick);
    EXPECT_EQ(world.ghost(g).currentDelay, 6);
  }
}

TEST(Shield, RestartsFromTheFullTimeAndAZeroTimeNeverEnds) {
  World world = MazeWorld({"######", "#Goo #", "######"}, 1, 0);
  MoveOnce(world);
  // Counting down comes before eating: 3 falls to 2 and the pellet sets it back to 3. The other
  // order would leave 2.
  MoveOnce(world);  // the second pellet: counted down once for this step, then full again
  EXPECT_EQ(world.gobbler.shieldTimeLeft, 3);

  World endless = MazeWorld({"######", "#Go  #", "######"}, 1, 0);
  // A time that starts at zero is not counted down, so the ghosts are still sick after ten steps.
  endless.gobbler.shieldTime = 0;
  for (int i = 0; i < 10; ++i) MoveOnce(endless);
  EXPECT_TRUE(endless.ghost(3).sick);
}

// The step that drinks sets the time to 2. The next step leaves 1 and the slow delay of 12; the
// one after reaches 0 and brings back the delay of 4.
TEST(Drunk, BeerSlowsTheGobblerForDrunkTimeSteps) {
  World world = MazeWorld(kRing, 1, 0);
  world.actorLayer.at(1, 1) = CellBeer;
  world.item(1).visible = true;
  world.item(1).ticks = 9;
  MoveOnce(world);
  EXPECT_EQ(world.gobbler.currentDelay, 12);
  EXPECT_EQ(world.gobbler.drunkTimeLeft, 2);
  EXPECT_FALSE(world.item(1).visible);
  EXPECT_EQ(world.item(1).ticks, 0);
  EXPECT_EQ(world.session.score, 0);
  // The beer was written into the layer by hand, so it is removed by hand too, and later steps
  // cannot drink it again.
  world.actorLayer.Fill(CellEmpty);
  MoveOnce(world);
  EXPECT_EQ(world.gobbler.currentDelay, 12);
  MoveOnce(world);
  EXPECT_EQ(world.gobbler.currentDelay, 4);

  World endless = MazeWorld(kRing, 1, 0);
  // As with the shield, a time of zero is not counted down, and the slow delay stays.
  endless.gobbler.drunkTime = 0;
  endless.actorLayer.at(1, 1) = CellBeer;
  MoveOnce(endless);
  endless.actorLayer.Fill(CellEmpty);
  for (int i = 0; i < 5; ++i) MoveOnce(endless);
  EXPECT_EQ(endless.gobbler.currentDelay, 12);
}

// The score is what the item adds, while lives is the expected total, starting from 2.
struct ItemCase {
  std::int16_t code;
  int item;
  int score;
  int lives;
};
void PrintTo(const ItemCase& c, std::ostream* os) { *os << "code " << c.code; }


class ItemPickup : public ::testing::TestWithParam<ItemCase> {};

// The code in the layer decides which item is taken; the item is then hidden and its ticks go back
// to 0. Visible and 17 are set first so that both changes can be seen.
TEST_P(ItemPickup, TakesTheItemOfTheActorLayerWhereTheGobblerLands) {
  const ItemCase c = GetParam();
  World world = MazeWorld(kRing, 1, 0);
  world.session.lives = 2;
  world.session.bonusProgress = 10;
  world.actorLayer.at(1, 1) = c.code;
  world.item(c.item).visible = true;
  world.item(c.item).ticks = 17;
  MoveOnce(world);
  EXPECT_EQ(world.session.score, c.score);
  EXPECT_EQ(world.session.bonusProgress, 10 + c.score);
  EXPECT_EQ(world.session.lives, c.lives);
  EXPECT_FALSE(world.item(c.item).visible);
  EXPECT_EQ(world.item(c.item).ticks, 0);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemPickup,
                         ::testing::Values(ItemCase{CellBerry, 2, 20, 2}, ItemCase{CellCherry, 3, 40, 2},
                                           ItemCase{CellLife, 4, 0, 3}, ItemCase{CellBeer, 1, 0, 2}));

// The ghost's code has taken the item's place in the cell, and the pickup goes by that code, not
// by the item's visible flag.
TEST(ItemPickup, AGhostOverTheItemHidesIt) {
  World world = MazeWorld(kRing, 1, 0);
  world.actorLayer.at(1, 1) = GhostCode(2, 1);
  world.item(2).visible = true;
  MoveOnce(world);
  EXPECT_TRUE(world.item(2).visible);
  EXPECT_EQ(world.session.score, 0);
}

// A step pass handles the cell the Gobbler is on even when walls keep it from leaving, so the
// cherry at (1, 1) is taken without any movement.
TEST(ItemPickup, AnItemUnderAGobblerThatCannotMoveIsTakenAtItsNextStep) {
  World world = MazeWorld({"###", "#G#", "###"});
  world.actorLayer.at(1, 1) = CellCherry;
  world.item(3).visible = true;
  // A rest first: nothing is taken.
  world.gobbler.stepCounter = 32766;
  world.gobbler.mouthOpen = true;
  MoveGobbler(world);
  EXPECT_TRUE(world.item(3).visible);
  MoveOnce(world);
  EXPECT_FALSE(world.item(3).visible);
  EXPECT_EQ(world.session.score, 40);
}

// The test is strictly greater and is made only on step passes. At 1001 one life is added and the
// progress becomes 0, not 1.
TEST(BonusLife, ComesAtTheFirstStepAfterTheProgressPassesTheThreshold) {
  World world = MazeWorld(kRing, 1, 0);
  world.settings.bonusLifePoints = 1000;
  world.session.lives = 1;
  world.session.bonusProgress = 1000;
  MoveOnce(world);
  EXPECT_EQ(world.session.lives, 1) << "1000 is not above 1000";
  world.session.bonusProgress = 1001;
  world.gobbler.stepCounter = 32766;
  world.gobbler.mouthOpen = true;  // a rest does not test it
  MoveGobbler(world);
  EXPECT_EQ(world.session.lives, 1);
  MoveOnce(world);
  EXPECT_EQ(world.session.lives, 2);
  EXPECT_EQ(world.session.bonusProgress, 0) << "the points beyond the threshold are not carried over";
}

TEST(Saturation, ScoreAndProgressStopAtTheEndsOfTheirRange) {
  World world = MazeWorld({"#####", "#G..#", "#####"}, 1, 0);
  world.session.score = 2147483647;
  world.session.bonusProgress = 32767;
  // With the threshold at the top of the range the progress cannot exceed it, so no bonus life
  // resets the progress and hides the saturation.
  world.settings.bonusLifePoints = 32767;
  MoveOnce(world);
  EXPECT_EQ(world.session.score, 2147483647);
  EXPECT_EQ(world.session.bonusProgress, 32767);
}

}  // namespace
}  // namespace gv
