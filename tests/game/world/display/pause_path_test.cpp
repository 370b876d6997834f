// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/pause_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace gv {
namespace {

// Checks the pause picture's path by calling Advance repeatedly on a PausePath and reading its
// position and direction back. Each step moves one pixel on both axes, and each axis reverses on
// its own at its limits.
TEST(PausePath, TheFirstStepShowsThePictureAt110And180) {
  PausePath path;
  path.Advance();
  EXPECT_EQ(path.x, 110);
  EXPECT_EQ(path.y, 180);
}

TEST(PausePath, BouncesOffEveryEdgeTouchingIt) {
  PausePath path;
  // Seeds outside the path's range, so the first step replaces them all.
  int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
  std::set<std::pair<int, int>> turnsX, turnsY;
  for (int step = 0; step < 20000; ++step) {
    const PausePath before = path;
    path.Advance();
    ASSERT_EQ(std::abs(path.x - before.x), 1);
    ASSERT_EQ(std::abs(path.y - before.y), 1);
    minX = std::min(minX, path.x), maxX = std::max(maxX, path.x);
    minY = std::min(minY, path.y), maxY = std::max(maxY, path.y);
    // Pairs the position with the new direction. The set merges repeated bounces, so a turn
    // anywhere else would show up as an extra pair.
    if (path.dx != before.dx) turnsX.insert({path.x, path.dx});
    if (path.dy != before.dy) turnsY.insert({path.y, path.dy});
  }
  EXPECT_EQ(minX, 0);
  EXPECT_EQ(maxX, 218);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 358);
  // It turns exactly at the edges: at X = 218 it heads left, at Y = 0 it heads down.
  EXPECT_EQ(turnsX, (std::set<std::pair<int, int>>{{0, 1}, {218, -1}}));
  EXPECT_EQ(turnsY, (std::set<std::pair<int, int>>{{0, 1}, {358, -1}}));
}

TEST(PausePath, AfterReachingTheRightEdgeItMovesLeft) {
  PausePath path;
  path.x = 217;
  path.Advance();
  EXPECT_EQ(path.x, 218);
  // The direction flips in the step that reaches the edge, not the one after.
  EXPECT_EQ(path.dx, -1);
  path.Advance();
  EXPECT_EQ(path.x, 217);
}

}  // namespace
}  // namespace gv
