// The delivered levels get steadily harder, as the automated player measures them with the default
// settings: a gentle first level, no level much easier than the one before, a hard last level. The
// seeds and the number of games are those of the table in assets/levels/README.md, so a failure here
// shows the same figures as `autoplay level.dat --seeds 50`.

#include <gtest/gtest.h>

#include <cstdio>

#include "game/autoplay/difficulty_estimate.h"
#include "tools/autoplay/autoplay_options.h"

namespace gv::autoplay {
namespace {

constexpr int kGames = 50;
// Shares are whole games out of kGames; a little slack keeps 0.05 from failing on rounding.
constexpr double kSlack = 1e-9;

TEST(DeliveredLevelCurveTest, GentleStartSteadyClimbHardEnd) {
  const LevelFileLevels file = ReadLevelsToPlay(GV_LEVEL_DAT, 1, 1);
  ASSERT_TRUE(file.problem.empty()) << file.problem;
  const LevelFileLevels all = ReadLevelsToPlay(GV_LEVEL_DAT, 1, file.levelCount);
  ASSERT_TRUE(all.problem.empty()) << all.problem;
  ASSERT_GE(all.levels.size(), 2u);

  CommandLine line;
  line.levelFile = GV_LEVEL_DAT;
  line.lastLevel = file.levelCount;
  line.estimate.games = kGames;  // seeds 1..kGames, lives 5, speed 0, aggressiveness 5
  const auto figures = EstimateLevels(all.levels, line.estimate);
  ASSERT_TRUE(figures);
  ASSERT_EQ(figures->size(), all.levels.size());
  // The whole table on any failure: the designer needs the neighbours to see what moved.
  SCOPED_TRACE("\n" + FiguresTable(line, all.levels, *figures));

  const std::vector<LevelEstimate>& f = *figures;
  for (const LevelEstimate& e : f) {
    ASSERT_TRUE(e.playable);
    EXPECT_EQ(e.unfinished, 0) << "a game ran into the time limit";
  }

  // The first level lets a newcomer learn the keys.
  EXPECT_GE(f.front().clearedInOneLife, 0.80 - kSlack);
  ASSERT_TRUE(f.front().firstContactSeconds);
  EXPECT_GE(*f.front().firstContactSeconds, 5.0);

  // No level is much easier than the one before, and the curve falls overall.
  for (std::size_t i = 1; i < f.size(); ++i) {
    EXPECT_LE(f[i].clearedInOneLife, f[i - 1].clearedInOneLife + 0.05 + kSlack)
        << "level " << i + 1 << " is easier than level " << i;
  }
  EXPECT_LT(f.back().clearedInOneLife, f.front().clearedInOneLife);

  // The last level is hard in one life, yet most games clear it with all five.
  EXPECT_LE(f.back().clearedInOneLife, 0.10 + kSlack);
  EXPECT_GE(f.back().cleared, 0.60 - kSlack);
}

}  // namespace
}  // namespace gv::autoplay
