// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/player_profiles.h"

#include <algorithm>
#include <cmath>

#include "game/world/flow/host.h"

namespace gv::autoplay {
namespace {

// Limits x to 0..1; a NaN fails the comparison and becomes 0.
double Share(double x) { return x > 0 ? std::min(x, 1.0) : 0.0; }

}  // namespace

const std::array<PlayerProfile, 3>& PlayerProfiles() {
  // Static storage keeps the pointers that FindPlayerProfile hands out valid for the whole run.
  static constexpr std::array<PlayerProfile, 3> kProfiles{{
      {"beginner",
       "someone new to the game: slow to react (400 ms), watches the ghosts only a few steps ahead, "
       "turns late or wrong now and then, and runs after pellets and fruit without thinking of the way out",
       400, 8, 0.10, 0.5},
      {"casual",
       "someone who plays now and then: reacts in 250 ms, looks a dozen steps ahead, misses a turn "
       "once in a while, and takes a risk for the fruit",
       250, 12, 0.05, 0.6},
      {"expert",
       "a practised player: reacts in 150 ms, reads the maze far ahead, hardly ever misses a turn, "
       "and goes for a pellet only with a way out",
       150, 24, 0.01, 0.3},
  }};
  return kProfiles;
}

const PlayerProfile* FindPlayerProfile(std::string_view name) {
  for (const PlayerProfile& p : PlayerProfiles()) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

int TicksOfMilliseconds(int ms) {
  // Adding 500 before dividing by 1000 rounds to the nearest tick: at 50 ticks per second, 250 ms
  // would give (12500 + 500) / 1000 = 13.
  const long ticks = (static_cast<long>(ms) * Host::kTicksPerSecond + 500) / 1000;
  return static_cast<int>(ticks);
}

PlayerStyle StyleOf(const PlayerProfile& profile) {
  PlayerStyle style;
  style.reactionTicks = TicksOfMilliseconds(profile.reactionMs);
  style.foresightSteps = profile.foresightSteps;
  // A profile without foresight keeps the default horizon of PlayerStyle, though its
  // foresightSteps is still copied as it is.
  style.horizon = profile.foresightSteps > 0 ? profile.foresightSteps : style.horizon;
  style.mistakes = profile.mistakes;
  style.greed = profile.greed;
  // It sees the ghosts late, so it keeps a lead of its reaction time over them, and the less
  // greedy it is, up to as much again.
  style.safetyTicks = static_cast<int>(std::lround(style.reactionTicks * (2 - Share(profile.greed))));
  return style;
}

}  // namespace gv::autoplay
