// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/grid_helpers.h"

namespace gv {

// Answers wall questions on the wrapped board and keeps each ghost's recent cells, newest first.
// Both history routines yield before they touch the ghost, so a yield that throws leaves the
// history whole.
bool IsWall(const World& world, int x, int y) { return IsWallCode(world.board.at(WrapCoordinate(x), WrapCoordinate(y))); }

void PushGhostHistory(World& world, Yielder& yielder, int g, std::int16_t x, std::int16_t y) {
  yielder.Yield();
  GhostState& ghost = world.ghost(g);
  // Runs from the oldest slot down, because copying upwards from slot 0 would spread one entry
  // over all the others.
  for (int i = kGhostHistory - 1; i >= 1; --i) {
    ghost.historyX[static_cast<std::size_t>(i)] = ghost.historyX[static_cast<std::size_t>(i - 1)];
    ghost.historyY[static_cast<std::size_t>(i)] = ghost.historyY[static_cast<std::size_t>(i - 1)];
  }
  ghost.historyX[0] = x;
  ghost.historyY[0] = y;
}

std::int16_t CountGhostHistory(const World& world, Yielder& yielder, int g, std::int16_t x, std::int16_t y) {
  yielder.Yield();
  const GhostState& ghost = world.ghost(g);
  std::int16_t count = 0;
  for (std::size_t i = 0; i < kGhostHistory; ++i) {
    if (ghost.historyX[i] == x && ghost.historyY[i] == y) ++count;
  }
  return count;
}

}  // namespace gv
