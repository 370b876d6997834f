// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four ghosts: each scores the four directions by what it sees and steps into the best one.

#include <array>
#include <cstdint>

#include "game/world/rules/yielder.h"
#include "game/world/state/world.h"

namespace gv {

/// One direction of one decision.
struct DirectionCandidate {
  bool open = true;
  std::int16_t score = 0;
  std::int16_t draw = 0;
  Step step;
};

/// The weights a ghost standing where it stands gives the four directions (index 0 = up .. 3 = right).
/// Changes the ghost's memory as the scoring does; yields once per open direction.
std::array<DirectionCandidate, 4> ScoreGhostDirections(World& world, Yielder& yielder, int g);

/// One tick of the ghosts 1 to 4: each whose step gate passes decides and steps.
void MoveGhosts(World& world, Yielder& yielder);

}  // namespace gv
