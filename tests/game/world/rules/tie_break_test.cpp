// SPDX-License-Identifier: GPL-3.0-or-later
// Tied directions are chosen uniformly: a seeded chi-square test of the ghosts' tie-break.

#include <gtest/gtest.h>

#include "game/world/flow/tick.h"
#include "game/world/rules/ghost_moves.h"
#include "tests/game/support/maze_fixture.h"
#include "game/world/rules/item_schedule.h"

namespace gv {
namespace {

const testing::Maze kCrossing = {
    "###################",
    "##### #############",
    "##### #############",
    "#    1    #########",
    "##### #############",
    "##### #############",
};

// How often ghost 1, deciding afresh at the crossing each time, takes each direction.
std::array<int, 4> Choices(World& world, int trials, int penalisedUp) {
  std::array<int, 4> counts{};
  NoYield none;
  GhostState& ghost = world.ghost(1);
  for (int i = 0; i < trials; ++i) {
    ghost.x = 5, ghost.y = 3, ghost.dirX = 0, ghost.dirY = 0;
    ghost.historyX.fill(17);
    ghost.historyY.fill(17);
    for (int k = 0; k < penalisedUp; ++k) ghost.historyX[static_cast<std::size_t>(k)] = 5, ghost.historyY[static_cast<std::size_t>(k)] = 2;
    ghost.stepCounter = static_cast<std::int16_t>(ghost.currentDelay - 1);
    RebuildActorLayerAndItems(world);
    MoveGhosts(world, none);
    const int d = ghost.dirY == -1 ? 0 : ghost.dirY == 1 ? 1 : ghost.dirX == -1 ? 2 : 3;
    ++counts[static_cast<std::size_t>(d)];
  }
  return counts;
}

double ChiSquare(const std::array<int, 4>& counts, const std::vector<int>& among) {
  int total = 0;
  for (int d : among) total += counts[static_cast<std::size_t>(d)];
  const double expected = static_cast<double>(total) / static_cast<double>(among.size());
  double chi = 0;
  for (int d : among) {
    const double diff = counts[static_cast<std::size_t>(d)] - expected;
    chi += diff * diff / expected;
  }
  return chi;
}

TEST(TieBreak, FourEqualDirectionsAreEquallyLikely) {
  World world = testing::WorldFromMaze(kCrossing, 20240611);
  const std::array<int, 4> counts = Choices(world, 40000, 0);
  // Three degrees of freedom: 25 lies far beyond the 0.9999 quantile (21.1); a biased choice
  // (such as always the first of the tied) gives tens of thousands.
  EXPECT_LT(ChiSquare(counts, {0, 1, 2, 3}), 25.0) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3];
}

TEST(TieBreak, ALowerScoreIsNeverChosenAndTheTiedRestShareEvenly) {
  World world = testing::WorldFromMaze(kCrossing, 7);
  const std::array<int, 4> counts = Choices(world, 30000, 1);  // up scores -2
  EXPECT_EQ(counts[0], 0);
  EXPECT_LT(ChiSquare(counts, {1, 2, 3}), 22.0) << counts[1] << " " << counts[2] << " " << counts[3];
}

TEST(TieBreak, TheSameSeedGivesTheSameChoices) {
  World a = testing::WorldFromMaze(kCrossing, 99);
  World b = a;
  EXPECT_EQ(Choices(a, 500, 0), Choices(b, 500, 0));
  EXPECT_EQ(a.random, b.random);
}

}  // namespace
}  // namespace gv
