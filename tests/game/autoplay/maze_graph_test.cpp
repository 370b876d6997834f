// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/maze_graph.h"

#include <gtest/gtest.h>

#include "tests/game/support/maze_fixture.h"

namespace gv::autoplay {
namespace {

// Row 1 is open at both borders (a tunnel) and cut by a wall at column 7; row 3 is a closed box.
const testing::Maze kMaze = {
    "###################",
    "   G   #           ",
    "###################",
    "#### #####",
};

TEST(MazeGraphTest, DistancesFollowTheRulesOfMovement) {
  const MazeGraph graph(testing::BoardFromMaze(kMaze));
  struct Case {
    int fromX, fromY, toX, toY, distance;
  };
  const Case cases[] = {
      {3, 1, 3, 1, 0},
      {3, 1, 6, 1, 3},
      {0, 1, 18, 1, 1},              // through the border
      {3, 1, 8, 1, 3 + 1 + 10},      // the wall at column 7 makes it go round through the tunnel
      {8, 1, 3, 1, 14},              // the same walk back
      {7, 1, 6, 1, 1},               // from a wall cell (a character may start on one) to its open neighbour
      {6, 1, 7, 1, kUnreachable},    // never into a wall
      {3, 1, 4, 3, kUnreachable},    // a closed box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.fromX << ", " << c.fromY << ") to (" << c.toX << ", " << c.toY << ")");
    EXPECT_EQ(graph.Distance(IndexOf(c.fromX, c.fromY), IndexOf(c.toX, c.toY)), c.distance);
  }
}

TEST(MazeGraphTest, ExitsNameTheDirectionToQueue) {
  const MazeGraph graph(testing::BoardFromMaze(kMaze));
  const auto& exits = graph.Exits(IndexOf(0, 1));
  ASSERT_EQ(exits.size(), 2u);
  EXPECT_EQ(exits[0].direction, Direction::Left);
  EXPECT_EQ(exits[0].to, IndexOf(18, 1));
  EXPECT_EQ(exits[1].direction, Direction::Right);
  EXPECT_EQ(exits[1].to, IndexOf(1, 1));
  EXPECT_TRUE(graph.Exits(IndexOf(4, 3)).empty());
  EXPECT_FALSE(graph.IsOpen(IndexOf(7, 1)));
  EXPECT_TRUE(graph.IsOpen(IndexOf(4, 3)));
}

}  // namespace
}  // namespace gv::autoplay
