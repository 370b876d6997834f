// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small routines the ghosts' choice of direction is built from.

#include <cstdint>

#include "game/world/rules/yielder.h"
#include "game/world/state/world.h"

namespace gv {

/// A coordinate wrapped onto the board: below 0 becomes 18, above 18 becomes 0.
constexpr int WrapCoordinate(int v) {
  if (v < 0) return kGridSize - 1;
  if (v > kGridSize - 1) return 0;
  return v;
}

/// True when the board code is one of the two walls.
constexpr bool IsWallCode(std::int16_t code) { return code == CellWall1 || code == CellWall2; }

/// True when the cell, each coordinate wrapped first, holds a wall on the Board.
bool IsWall(const World& world, int x, int y);

/// Makes (x, y) ghost g's newest history entry; the oldest of the eleven drops out. Yields first.
void PushGhostHistory(World& world, Yielder& yielder, int g, std::int16_t x, std::int16_t y);

/// How many of ghost g's eleven history entries equal (x, y), compared unwrapped. Yields first.
std::int16_t CountGhostHistory(const World& world, Yielder& yielder, int g, std::int16_t x, std::int16_t y);

/// The largest of four values.
constexpr std::int16_t MaxOfFour(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
  std::int16_t m = a;
  if (b > m) m = b;
  if (c > m) m = c;
  if (d > m) m = d;
  return m;
}

/// How many of the four values equal v.
constexpr std::int16_t CountEqualOfFour(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d,
                                        std::int16_t v) {
  // Counted with branches: GCC 12 at -O2 vectorises a sum of the four comparisons of struct fields
  // into all-ones masks and returns the count negated (seen in the tie-break's draws).
  int n = 0;
  if (a == v) ++n;
  if (b == v) ++n;
  if (c == v) ++n;
  if (d == v) ++n;
  return static_cast<std::int16_t>(n);
}

}  // namespace gv
