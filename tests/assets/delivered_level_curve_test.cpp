// SPDX-License-Identifier: GPL-3.0-or-later
// The delivered levels get steadily harder for every kind of player the automated players stand for
// (beginner, casual, expert), with the default settings: a gentle first level, no level much easier
// than the one before, a hard last level, and no ghost at the Gobbler's start early in a life. The
// seeds and the number of games are those of the tables in assets/levels/README.md, so a failure
// here shows the same figures as `autoplay level.dat --seeds 200`.
//
// Why 200 games: a share measured on n games has a standard error of sqrt(p(1-p)/n), 3.5 points at
// p = 50 % for n = 200, so the difference of two levels' shares has one of about 5 points: a
// 5-point rise is one standard error, not lost in the noise as it is with 50 games (10 points). The
// games are the same on every run (seeds 1-200), so the test gives the same answer every time; a
// change of the levels or the player moves the figures by that noise, which is why the delivered
// curve falls by more than 5 points a level where it can. 200 games of 14 levels cost a few seconds
// a player here and well under a minute under the sanitizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>

#include "game/autoplay/difficulty_estimate.h"
#include "game/autoplay/player_profiles.h"
#include "game/world/flow/host.h"
#include "tools/autoplay/autoplay_options.h"

namespace gv::autoplay {
namespace {

constexpr int kGames = 200;
// Shares are whole games out of kGames; a little slack keeps 0.05 from failing on rounding.
constexpr double kSlack = 1e-9;

// The rules of the curve.
constexpr double kMostRise = 0.05;
constexpr double kExpertLastOneLifeAtMost = 0.25;
constexpr double kExpertLastAllLivesAtLeast = 0.50;

// The share of the first level cleared in one life a player must reach (0: no floor).
double FirstLevelFloor(std::string_view profile) {
  if (profile == "beginner") return 0.60;
  if (profile == "expert") return 0.95;
  return 0.0;
}

std::vector<std::string> ProfileNames() {
  std::vector<std::string> names;
  for (const PlayerProfile& p : PlayerProfiles()) names.emplace_back(p.name);
  return names;
}

std::vector<LevelRecord> DeliveredLevels() {
  const LevelFileLevels file = ReadLevelsToPlay(GV_LEVEL_DAT, 1, 1);
  EXPECT_TRUE(file.problem.empty()) << file.problem;
  if (!file.problem.empty()) return {};
  const LevelFileLevels all = ReadLevelsToPlay(GV_LEVEL_DAT, 1, file.levelCount);
  EXPECT_TRUE(all.problem.empty()) << all.problem;
  return all.levels;
}

// One test per profile, so that ctest runs them side by side.
class DeliveredLevelCurve : public ::testing::TestWithParam<std::string> {};

TEST_P(DeliveredLevelCurve, GentleStartSteadyClimbHardEnd) {
  const PlayerProfile* profile = FindPlayerProfile(GetParam());
  ASSERT_NE(profile, nullptr);
  const std::vector<LevelRecord> levels = DeliveredLevels();
  ASSERT_GE(levels.size(), 2u);

  CommandLine line;
  line.levelFile = GV_LEVEL_DAT;
  line.lastLevel = static_cast<int>(levels.size());
  line.estimate.games = kGames;  // seeds 1..kGames, lives 5, speed 0, aggressiveness 5
  line.estimate.style = StyleOf(*profile);
  // The three players run side by side as three tests: a third of the machine each.
  line.estimate.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 3));
  const auto figures = EstimateLevels(levels, line.estimate);
  ASSERT_TRUE(figures);
  ASSERT_EQ(figures->size(), levels.size());
  // The whole table on any failure: the designer needs the neighbours to see what moved.
  SCOPED_TRACE("\n" + FiguresTable(line, *profile, levels, *figures));

  const std::vector<LevelEstimate>& f = *figures;
  for (const LevelEstimate& e : f) {
    ASSERT_TRUE(e.playable);
    EXPECT_EQ(e.unfinished, 0) << "a game ran into the time limit";
  }

  // The first level lets a newcomer learn the keys.
  EXPECT_GE(f.front().clearedInOneLife, FirstLevelFloor(profile->name) - kSlack);

  // No level is much easier than the one before, and the curve falls overall.
  for (std::size_t i = 1; i < f.size(); ++i) {
    EXPECT_LE(f[i].clearedInOneLife, f[i - 1].clearedInOneLife + kMostRise + kSlack)
        << "level " << i + 1 << " is easier than level " << i;
  }
  EXPECT_LT(f.back().clearedInOneLife, f.front().clearedInOneLife);

  // For the expert, the last level is hard in one life, yet most games clear it with all five.
  if (profile->name == "expert") {
    EXPECT_LE(f.back().clearedInOneLife, kExpertLastOneLifeAtMost + kSlack);
    EXPECT_GE(f.back().cleared, kExpertLastAllLivesAtLeast - kSlack);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPlayer, DeliveredLevelCurve, ::testing::ValuesIn(ProfileNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(DeliveredLevelCurveTest, NoGhostReachesTheStartEarlyInALife) {
  const std::vector<LevelRecord> levels = DeliveredLevels();
  ASSERT_GE(levels.size(), 3u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const std::optional<long> ticks = FirstPossibleContactTicks(levels[i], 0);
    ASSERT_TRUE(ticks) << "no ghost can reach the Gobbler's start";
    // Four seconds on the first three levels, to find the keys; two on every other.
    const double atLeast = i < 3 ? 4.0 : 2.0;
    EXPECT_GE(static_cast<double>(*ticks) / Host::kTicksPerSecond, atLeast);
  }
}

}  // namespace
}  // namespace gv::autoplay
