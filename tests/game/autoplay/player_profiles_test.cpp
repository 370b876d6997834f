// SPDX-License-Identifier: GPL-3.0-or-later
// The named players: what they are made of, and that they play in the order of their skill.

#include "game/autoplay/player_profiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace gv::autoplay {
namespace {

TEST(PlayerProfilesTest, BeginnerCasualExpertFromTheLeastPractised) {
  const auto& profiles = PlayerProfiles();
  ASSERT_EQ(profiles.size(), 3u);
  EXPECT_EQ(profiles[0].name, "beginner");
  EXPECT_EQ(profiles[1].name, "casual");
  EXPECT_EQ(profiles[2].name, "expert");
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const PlayerProfile& p = profiles[i];
    SCOPED_TRACE(std::string(p.name));
    EXPECT_EQ(FindPlayerProfile(p.name), &p);
    EXPECT_FALSE(p.standsFor.empty());
    if (i == 0) continue;
    // Each is quicker, sees further and errs less than the one before.
    EXPECT_LT(p.reactionMs, profiles[i - 1].reactionMs);
    EXPECT_GT(p.foresightSteps, profiles[i - 1].foresightSteps);
    EXPECT_LT(p.mistakes, profiles[i - 1].mistakes);
  }
  for (const char* unknown : {"", "Expert", "experts", "perfect"}) EXPECT_EQ(FindPlayerProfile(unknown), nullptr) << unknown;
}

TEST(PlayerProfilesTest, MillisecondsBecomeTheNearestWholeTick) {
  // 240 ticks a second.
  struct Case {
    int ms, ticks;
  };
  for (const Case c : {Case{150, 36}, Case{250, 60}, Case{400, 96}, Case{0, 0}, Case{2, 0}, Case{3, 1}, Case{6, 1},
                       Case{1000, 240}, Case{104, 25}, Case{106, 25}}) {
    EXPECT_EQ(TicksOfMilliseconds(c.ms), c.ticks) << c.ms << " ms";
  }
}

TEST(PlayerProfilesTest, AStyleKeepsALeadOfAtLeastItsReactionTime) {
  struct Case {
    const char* profile;
    int reactionTicks, foresight;
  };
  for (const Case c : {Case{"beginner", 96, 8}, Case{"casual", 60, 12}, Case{"expert", 36, 24}}) {
    SCOPED_TRACE(c.profile);
    const PlayerProfile& p = *FindPlayerProfile(c.profile);
    const PlayerStyle s = StyleOf(p);
    EXPECT_EQ(s.reactionTicks, c.reactionTicks);
    EXPECT_EQ(s.foresightSteps, c.foresight);
    EXPECT_EQ(s.horizon, c.foresight) << "it searches as far as it looks";
    EXPECT_EQ(s.mistakes, p.mistakes);
    EXPECT_EQ(s.greed, p.greed);
    // It sees the ghosts late: anything less and a ghost it saw far away is upon it already.
    EXPECT_GE(s.safetyTicks, s.reactionTicks);
    EXPECT_LE(s.safetyTicks, 2 * s.reactionTicks);
  }
  // The greedier of two players alike keeps the smaller lead.
  PlayerProfile cautious{"a", "", 250, 12, 0.05, 0.1};
  PlayerProfile greedy = cautious;
  greedy.greed = 0.9;
  EXPECT_GT(StyleOf(cautious).safetyTicks, StyleOf(greedy).safetyTicks);
}

}  // namespace
}  // namespace gv::autoplay
