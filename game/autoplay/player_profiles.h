// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The named players of the difficulty estimates: each stands for a kind of person at the keys, made
// from the four ways people differ (reaction time, foresight, mistakes, greed).

#include <array>
#include <string_view>

#include "game/autoplay/auto_player.h"

namespace gv::autoplay {

struct PlayerProfile {
  std::string_view name;
  std::string_view standsFor;  // one sentence, for the tool's help and the level README
  int reactionMs = 0;          // between seeing and pressing
  int foresightSteps = 0;      // how far ahead it reckons with the ghosts, in Gobbler steps
  double mistakes = 0;         // share of turns taken late or wrong
  double greed = 0;            // how much it risks for a pellet or a fruit, 0..1
};

/// The profiles, from the least practised player to the most: beginner, casual, expert.
const std::array<PlayerProfile, 3>& PlayerProfiles();

/// The profile of that name, or null.
const PlayerProfile* FindPlayerProfile(std::string_view name);

/// Milliseconds as the game's ticks, to the nearest tick (the rules count ticks).
int TicksOfMilliseconds(int ms);

/// The automated player's style for a profile.
PlayerStyle StyleOf(const PlayerProfile& profile);

}  // namespace gv::autoplay
