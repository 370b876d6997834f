// The difficulty line's figures from the automated player, and how the check window words them.
#include <gtest/gtest.h>

#include <atomic>

#include "editor/difficulty.h"

namespace gv {
namespace {

// A ring corridor round a walled block: four pellets a side, the ghosts across from the Gobbler.
LevelRecord Ring() {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("Ring");
  level.board.fill(static_cast<std::uint8_t>(FileCell::Wall1));
  for (int i = 1; i <= 7; ++i) {
    for (const auto& [x, y] : {std::pair{i, 1}, std::pair{i, 7}, std::pair{1, i}, std::pair{7, i}})
      level.cell(x, y) = static_cast<std::uint8_t>(FileCell::Food);
  }
  level.cell(1, 1) = static_cast<std::uint8_t>(FileCell::Empty);
  level.gobbler = {30, 40, 1, 1, 1, 0, 40, 20};
  for (GhostSetup& g : level.ghosts) g = {7, 7, 60, 120};
  return level;
}

TEST(DifficultyTest, TheAutomatedPlayerGivesTheSameFiguresForTheSameLevelAndReportsEachGame) {
  const DifficultyEstimator estimate = AutoPlayerEstimator(8);
  std::atomic<int> last{0};
  const auto figures = estimate(Ring(), [&](int done, int total) {
    EXPECT_EQ(total, 8);
    last = done;
  }, {});
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->games, 8);
  EXPECT_EQ(last, 8);
  EXPECT_GE(figures->clearedInOneLife, 0.0);
  EXPECT_LE(figures->clearedInOneLife, 1.0);
  EXPECT_GT(figures->meanSecondsFirstLife, 0.0);
  const auto again = estimate(Ring(), {}, {});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->clearedInOneLife, figures->clearedInOneLife);
  EXPECT_EQ(again->meanSecondsFirstLife, figures->meanSecondsFirstLife);
}

TEST(DifficultyTest, AStoppedEstimateGivesNothingAndAnUnplayableLevelNoGames) {
  std::stop_source stop;
  stop.request_stop();
  EXPECT_FALSE(AutoPlayerEstimator(8)(Ring(), {}, stop.get_token()));

  LevelRecord outside = Ring();
  outside.gobbler.startX = 40;
  const auto figures = AutoPlayerEstimator(8)(outside, {}, {});
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->games, 0);
  EXPECT_EQ(DifficultyText(*figures), "Difficulty: the automated player could not play the level.");
}

TEST(DifficultyTest, TheLineGivesTheShareInPercentAndTheSecondsToATenth) {
  EXPECT_EQ(DifficultyText({50, 0.346, 41.26}),
            "Difficulty (the automated player, 50 games): cleared in one life 35 %, first life lasts 41.3 s on "
            "average.");
  LevelRecord renamed = Ring();
  renamed.name = MakeTextField("Other");
  EXPECT_TRUE(PlaysTheSame(Ring(), renamed));
  renamed.cell(3, 1) = 0;
  EXPECT_FALSE(PlaysTheSame(Ring(), renamed));
}

}  // namespace
}  // namespace gv
