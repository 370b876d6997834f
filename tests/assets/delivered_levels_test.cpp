// SPDX-License-Identifier: GPL-3.0-or-later
// The level.dat the build delivers: the game accepts it, and every level in it can be played.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "shared/levelfile/level_file.h"
#include "shared/leveltext/level_rules.h"

namespace gv {
namespace {

std::vector<LevelRecord> DeliveredLevels() {
  std::vector<LevelRecord> levels;
  const auto header = ReadLevelHeader(GV_LEVEL_DAT);
  if (!header.ok()) return levels;
  for (int n = 1; n <= header.value.levelCount; ++n) {
    const auto level = ReadLevel(GV_LEVEL_DAT, n);
    EXPECT_TRUE(level.ok()) << "level " << n << ": " << level.status.Message();
    if (level.ok()) levels.push_back(level.value);
  }
  return levels;
}

// Ticks between two of the Gobbler's steps at speed 0: its gate passes every ceil(D/2) ticks and
// every other pass is a rest.
int GobblerStepTicks(const LevelRecord& l) { return 2 * ((l.gobbler.moveDelay + 1) / 2); }

int FastestGhostDelay(const LevelRecord& l) {
  int fastest = l.ghosts[0].moveDelay;
  for (const GhostSetup& g : l.ghosts) fastest = std::min<int>(fastest, g.moveDelay);
  return fastest;
}

bool HasBorderTunnel(const LevelRecord& l) {
  for (int i = 0; i < kGridSize; ++i) {
    if (!levels::IsWallCell(l, 0, i) && !levels::IsWallCell(l, kGridSize - 1, i)) return true;
    if (!levels::IsWallCell(l, i, 0) && !levels::IsWallCell(l, i, kGridSize - 1)) return true;
  }
  return false;
}

TEST(DeliveredLevelsTest, TheGameAcceptsTheFile) {
  const auto header = ReadLevelHeader(GV_LEVEL_DAT);
  ASSERT_TRUE(header.ok()) << header.status.Message();
  EXPECT_TRUE(IsGameMagic(header.value));
  EXPECT_EQ(FieldText(header.value.magic), "GVLVL" + std::string(27, ' '));
  EXPECT_GE(header.value.levelCount, 12);
  EXPECT_EQ(DeliveredLevels().size(), static_cast<std::size_t>(header.value.levelCount));
}

TEST(DeliveredLevelsTest, EveryLevelIsPlayable) {
  const auto levels = DeliveredLevels();
  ASSERT_GE(levels.size(), 12u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const LevelRecord& l = levels[i];
    const std::string name = TrimmedFieldText(l.name);
    SCOPED_TRACE("level " + std::to_string(i + 1) + " \"" + name + "\"");
    for (const std::string& problem : levels::LevelProblems(l)) ADD_FAILURE() << problem;
    EXPECT_LE(name.size(), kTextFieldSize);
    EXPECT_TRUE(names.insert(name).second) << "two levels share a name";

    // Every pellet on the Gobbler's side of the maze, every ghost free to leave its cell.
    const int reach = levels::ReachableOpenCells(l, l.gobbler.startX, l.gobbler.startY);
    for (const GhostSetup& g : l.ghosts)
      EXPECT_EQ(levels::ReachableOpenCells(l, g.startX, g.startY), reach) << "a ghost cannot reach the Gobbler";

    // The speed setting adds -20..+20 to every delay: the pace must stay playable at both ends.
    EXPECT_GE(l.gobbler.moveDelay - 20, 8);
    EXPECT_LE(l.gobbler.moveDelay + 20, 64);
    // A ghost steps every D ticks, the Gobbler every 2*ceil(D/2): at most one ghost may be faster,
    // and by no more than two ticks a step, so that a chase is hard but never hopeless.
    int faster = 0;
    for (const GhostSetup& g : l.ghosts) {
      EXPECT_GE(g.moveDelay - 20, 8);
      EXPECT_GE(g.moveDelay, GobblerStepTicks(l) - 2) << "a ghost far outruns the Gobbler";
      faster += g.moveDelay < GobblerStepTicks(l) ? 1 : 0;
    }
    EXPECT_LE(faster, 1) << "more than one ghost outruns the Gobbler";
  }
}

TEST(DeliveredLevelsTest, TheLevelsUseEverySchemeAndGetHarder) {
  const auto levels = DeliveredLevels();
  ASSERT_GE(levels.size(), 12u);
  std::set<int> schemes;
  int tunnels = 0, lives = 0;
  for (const LevelRecord& l : levels) {
    for (int s : {l.schemes.background, l.schemes.food, l.schemes.wall1, l.schemes.wall2}) schemes.insert(s);
    tunnels += HasBorderTunnel(l) ? 1 : 0;
    lives += l.items[3].amount > 0 ? 1 : 0;
  }
  EXPECT_EQ(schemes.size(), 10u);
  EXPECT_GE(tunnels, 6);
  EXPECT_GE(lives, 1);
  EXPECT_EQ(levels.front().items[3].amount, 0) << "no free life on the first level";

  // Shields never grow from one level to the next, and the last level's ghosts press far harder than
  // the first's. How hard each level plays is measured by delivered_level_curve_test.
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_LE(levels[i].gobbler.shieldTime, levels[i - 1].gobbler.shieldTime);
  }
  EXPECT_LT(levels.back().gobbler.shieldTime, levels.front().gobbler.shieldTime);
  EXPECT_LT(FastestGhostDelay(levels.back()) * GobblerStepTicks(levels.front()),
            FastestGhostDelay(levels.front()) * GobblerStepTicks(levels.back()));
}

}  // namespace
}  // namespace gv
