// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which picture each cell of a frame shows: the maze, the Gobbler, the visible items, the ghosts.

#include <cstdint>

#include "game/world/state/world.h"

namespace gv {

/// The direction number (1 up, 2 down, 3 left, 4 right) of a unit step vector; 0 for any other.
constexpr int DirectionNumber(int dx, int dy) {
  if (dx == 0 && dy == -1) return 1;
  if (dx == 0 && dy == 1) return 2;
  if (dx == -1 && dy == 0) return 3;
  if (dx == 1 && dy == 0) return 4;
  return 0;
}

/// The code a ghost is drawn with: its own picture, or the sick one (blinking over the last 20
/// steps of the shield).
std::int16_t GhostDisplayCode(const World& world, int g);

/// Rebuilds the display layer from the Board, the Gobbler, the visible items and the ghosts.
void ComposeDisplayLayer(World& world);

}  // namespace gv
