// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty line's figures from the automated player, and how the check window words them.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "editor/difficulty.h"

namespace gv {
namespace {

// A ring corridor round a walled block: four pellets a side, the ghosts across from the Gobbler.
LevelRecord Ring() {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("Ring");
  level.board.fill(static_cast<std::uint8_t>(FileCell::Wall1));
  // Each pass writes one cell on all four sides at once. The corners are written twice with the
  // same value, so the ring is 24 different cells.
  for (int i = 1; i <= 7; ++i) {
    for (const auto& [x, y] : {std::pair{i, 1}, std::pair{i, 7}, std::pair{1, i}, std::pair{7, i}})
      level.cell(x, y) = static_cast<std::uint8_t>(FileCell::Food);
  }
  // This has to follow the loop, which has just put food on (1, 1), where the Gobbler starts.
  level.cell(1, 1) = static_cast<std::uint8_t>(FileCell::Empty);
  level.gobbler = {30, 40, 1, 1, 1, 0, 40, 20};
  for (GhostSetup& g : level.ghosts) g = {7, 7, 60, 120};
  return level;
}

TEST(DifficultyTest, EveryPlayerPlaysTheLevelTheSameWayEachTimeAndEachGameIsReported) {
  const DifficultyEstimator estimate = AutoPlayerEstimator(8);
  // Atomic, so the callback may count from whatever thread calls it.
  std::atomic<int> last{0};
  std::atomic<int> reports{0};
  const auto figures = estimate(Ring(), [&](int done, int total) {
    EXPECT_EQ(total, 3 * 8) << "eight games for each of the three players";
    last = done;
    ++reports;
  }, {});
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->games, 8);
  EXPECT_EQ(last, 24);
  // One call may cover several finished games, so fewer than 24 calls are right; only the last one
  // has to reach 24.
  EXPECT_LE(reports, 24) << "games that end together are reported together";
  ASSERT_EQ(figures->players.size(), 3u);
  EXPECT_EQ(figures->players[0].player, "beginner");
  EXPECT_EQ(figures->players[1].player, "casual");
  EXPECT_EQ(figures->players[2].player, "expert");
  double sum = 0;
  for (const PlayerShare& p : figures->players) {
    EXPECT_GE(p.clearedInOneLife, 0.0);
    EXPECT_LE(p.clearedInOneLife, 1.0);
    sum += p.clearedInOneLife;
  }
  // The plain mean of the shares equals the share of all games only because each player plays the
  // same number. With 4, 6 and 8 of 8 cleared, (0.5 + 0.75 + 1.0) / 3 is 0.75, and so is 18 / 24.
  EXPECT_DOUBLE_EQ(figures->clearedInOneLife, sum / 3) << "the share of all the games";
  EXPECT_GT(figures->meanSecondsFirstLife, 0.0);
  const auto again = estimate(Ring(), {}, {});
  ASSERT_TRUE(again);
  // The comparison of the shares and seconds is exact, so the figures must not depend on the order
  // in which games happen to finish. The second run also shows that an empty progress function is
  // accepted.
  EXPECT_EQ(again->players, figures->players);
  EXPECT_EQ(again->meanSecondsFirstLife, figures->meanSecondsFirstLife);
}

TEST(DifficultyTest, AStoppedEstimateGivesNothingAndAnUnplayableLevelNoGames) {
  std::stop_source stop;
  stop.request_stop();
  // A stopped estimate is an empty optional, while the unplayable level below gives a value with
  // zero games. Callers can so tell "cancelled" from "tried in vain".
  EXPECT_FALSE(AutoPlayerEstimator(8)(Ring(), {}, stop.get_token()));

  LevelRecord outside = Ring();
  // Column 40 lies outside the 19 columns of the board.
  outside.gobbler.startX = 40;
  const auto figures = AutoPlayerEstimator(8)(outside, {}, {});
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->games, 0);
  EXPECT_EQ(DifficultyText(*figures), "Difficulty: the automated player could not play the level.");
}

TEST(DifficultyTest, TheLineGivesEachPlayersShareInWholePercentAndTheSecondsInWholeSeconds) {
  const std::vector<PlayerShare> three{{"beginner", 0.40}, {"casual", 0.65}, {"expert", 0.92}};
  struct Case {
    DifficultyFigures figures;
    const char* line;
  };
  // The 32.5 s row tells the rounding rules apart: halves to even would print 32, not 33. The last
  // row carries shares and seconds although its game count is 0, so the count alone must choose
  // the message.
  const Case cases[] = {
      {{50, 0.0, 34.4, three},
       "Difficulty (the automated players, 50 games each), cleared in one life: beginner 40 % \u00b7 casual 65 % \u00b7 "
       "expert 92 %, first life 34 s on average."},
      // To the nearest, halves away from zero (as the autoplay tool's table rounds), never cut off.
      {{1, 0.0, 32.5, {{"beginner", 0.006}, {"casual", 0.996}, {"expert", 1.0}}},
       "Difficulty (the automated players, 1 game each), cleared in one life: beginner 1 % \u00b7 casual 100 % \u00b7 "
       "expert 100 %, first life 33 s on average."},
      {{2, 0.0, 0.4, {{"beginner", 0.0}}}, "Difficulty (the automated players, 2 games each), cleared in one life: beginner 0 %, "
                                            "first life 0 s on average."},
      // An estimate that does not tell the players apart gives the share of all its games.
      {{50, 0.346, 41.26, {}}, "Difficulty (the automated player, 50 games): cleared in one life 35 %, first life 41 s on average."},
      {{0, 0.5, 12.0, three}, "Difficulty: the automated player could not play the level."},
  };
  for (const Case& c : cases) EXPECT_EQ(DifficultyText(c.figures), c.line);
}

TEST(DifficultyTest, ALevelPlaysTheSameUnderAnotherName) {
  LevelRecord renamed = Ring();
  renamed.name = MakeTextField("Other");
  // The reserved field is changed along with the name: neither may count as a different level.
  renamed.reserved = 7;
  EXPECT_TRUE(PlaysTheSame(Ring(), renamed));
  // Cell (3, 1) is a pellet on the ring's top side, so emptying it changes the play.
  renamed.cell(3, 1) = 0;
  EXPECT_FALSE(PlaysTheSame(Ring(), renamed));
}

}  // namespace
}  // namespace gv
