// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/grid_helpers.h"

#include <gtest/gtest.h>

#include "tests/game/support/maze_fixture.h"

namespace gv {
namespace {

// Checks the small helpers behind movement and ghost decisions: wall tests that wrap at the
// border, each ghost's history of cells, and the maximum and count over four scores. Wall tests
// wrap their coordinates while history counts compare them as given, and a caller has to keep the
// two apart. The history helpers also take a Yielder and hand over control once per call; this one
// counts those calls.
class CountingYielder : public Yielder {
public:
  void Yield() override { ++count; }
  int count = 0;
};

World WorldWithBoard(const testing::Maze& maze) { return testing::WorldFromMaze(maze); }

// With 19 cells a side, -1 stands for 18 and 19 for 0, on each axis separately.
struct WallCase {
  int x, y;      // as asked
  int cx, cy;    // the cell that decides
};
void PrintTo(const WallCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ")"; }


class IsWallWraps : public ::testing::TestWithParam<WallCase> {};

TEST_P(IsWallWraps, TestsTheWrappedCellOnly) {
  const WallCase c = GetParam();
  World world = WorldWithBoard({});
  // With the whole board empty, the one wall set below is the only thing that can change the
  // answer, which shows that exactly this cell is looked at.
  world.board.Fill(CellEmpty);
  EXPECT_FALSE(IsWall(world, c.x, c.y));
  world.board.at(c.cx, c.cy) = CellWall1;
  EXPECT_TRUE(IsWall(world, c.x, c.y));
  world.board.at(c.cx, c.cy) = CellWall2;
  EXPECT_TRUE(IsWall(world, c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(Border, IsWallWraps,
                         ::testing::Values(WallCase{-1, 5, 18, 5}, WallCase{19, 5, 0, 5}, WallCase{5, -1, 5, 18},
                                           WallCase{5, 19, 5, 0}, WallCase{-1, -1, 18, 18}, WallCase{19, 19, 0, 0},
                                           WallCase{0, 0, 0, 0}, WallCase{18, 18, 18, 18}, WallCase{7, 3, 7, 3}));

TEST(IsWall, OnlyTheTwoWallCodesAreWalls) {
  World world = WorldWithBoard({});
  // Food, pellets and items do not block the way, and neither does 11, so a test for any non-empty
  // code would be wrong.
  for (std::int16_t code : {CellEmpty, CellFood, CellShieldPellet, CellBerry, CellBeer, std::int16_t{11}}) {
    world.board.at(4, 4) = code;
    EXPECT_FALSE(IsWall(world, 4, 4)) << code;
  }
}

TEST(GhostHistory, PushShiftsTowardTheOldEndAndDropsTheOldest) {
  World world = WorldWithBoard({});
  NoYield none;
  const GhostState other = world.ghost(1);
  PushGhostHistory(world, none, 2, 7, 3);
  const GhostState& ghost = world.ghost(2);
  EXPECT_EQ(ghost.historyX[0], 7);
  EXPECT_EQ(ghost.historyY[0], 3);
  // A fresh history holds zeros, so after one push the other ten entries are still (0, 0).
  for (std::size_t i = 1; i < kGhostHistory; ++i) {
    EXPECT_EQ(ghost.historyX[i], 0);
    EXPECT_EQ(ghost.historyY[i], 0);
  }
  EXPECT_EQ(world.ghost(1), other) << "other ghosts keep their history";

  // Twelve pushes: the last eleven remain, newest first.
  for (int i = 1; i <= 12; ++i) PushGhostHistory(world, none, 3, static_cast<std::int16_t>(i), static_cast<std::int16_t>(100 + i));
  // Entry 0 holds the last push, (12, 112), and entry 10 the second, (2, 102); the first push has
  // dropped off the end.
  for (std::size_t i = 0; i < kGhostHistory; ++i) {
    EXPECT_EQ(world.ghost(3).historyX[i], static_cast<std::int16_t>(12 - i));
    EXPECT_EQ(world.ghost(3).historyY[i], static_cast<std::int16_t>(112 - i));
  }
}

TEST(GhostHistory, CountComparesUnwrapped) {
  World world = WorldWithBoard({});
  NoYield none;
  EXPECT_EQ(CountGhostHistory(world, none, 1, 0, 0), 11) << "a fresh history is eleven copies of (0, 0)";
  EXPECT_EQ(CountGhostHistory(world, none, 1, -1, 0), 0);
  EXPECT_EQ(CountGhostHistory(world, none, 1, 19, 0), 0);
  // Three pushes drive out three of the eleven zeros, which leaves the 8 counted at the end.
  PushGhostHistory(world, none, 1, 18, 4);
  PushGhostHistory(world, none, 1, 5, 5);
  PushGhostHistory(world, none, 1, 18, 4);
  EXPECT_EQ(CountGhostHistory(world, none, 1, 18, 4), 2);
  EXPECT_EQ(CountGhostHistory(world, none, 1, -1, 4), 0) << "the wrapped twin of (18, 4) does not match";
  EXPECT_EQ(CountGhostHistory(world, none, 1, 0, 0), 8);
}

// The count rises by one for each call, whatever the history holds, so callers must expect the
// world to change during either helper.
TEST(GhostHistory, BothHelpersYieldOnceAndTheOthersNever) {
  World world = WorldWithBoard({});
  CountingYielder yielder;
  PushGhostHistory(world, yielder, 1, 1, 1);
  EXPECT_EQ(yielder.count, 1);
  (void)CountGhostHistory(world, yielder, 1, 1, 1);
  EXPECT_EQ(yielder.count, 2);
}

// The value v is the one to count among a to d, and equal is how often it occurs; it need not be
// the maximum.
struct FourCase {
  std::int16_t a, b, c, d, v;
  std::int16_t max, equal;
};
void PrintTo(const FourCase& c, std::ostream* os) {
  *os << c.a << " " << c.b << " " << c.c << " " << c.d << " v " << c.v;
}


class FourValues : public ::testing::TestWithParam<FourCase> {};

// The same four values are passed in other orders, so an answer that depends on position would
// show up.
TEST_P(FourValues, MaxAndCountDoNotDependOnTheOrder) {
  const FourCase c = GetParam();
  EXPECT_EQ(MaxOfFour(c.a, c.b, c.c, c.d), c.max);
  EXPECT_EQ(MaxOfFour(c.d, c.c, c.b, c.a), c.max);
  EXPECT_EQ(MaxOfFour(c.c, c.a, c.d, c.b), c.max);
  EXPECT_EQ(CountEqualOfFour(c.a, c.b, c.c, c.d, c.v), c.equal);
  EXPECT_EQ(CountEqualOfFour(c.d, c.b, c.a, c.c, c.v), c.equal);
}

// In the first row -999 is the score of a closed direction, so -3 wins as the only open one. Other
// rows count a value below the maximum (three zeros beside 57), one that does not occur (9), and
// both ends of the 16-bit range.
INSTANTIATE_TEST_SUITE_P(Table, FourValues,
                         ::testing::Values(FourCase{-999, -999, -3, -999, -3, -3, 1}, FourCase{0, 0, 57, 0, 0, 57, 3},
                                           FourCase{5, 5, 5, 5, 5, 5, 4}, FourCase{1, 2, 3, 4, 9, 4, 0},
                                           FourCase{-32768, 32767, 0, -1, 32767, 32767, 1},
                                           FourCase{-1000, -999, -1000, -999, -1000, -999, 2}));

}  // namespace
}  // namespace gv
