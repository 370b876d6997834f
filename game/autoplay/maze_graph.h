// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maze as a graph for planning: which cells a character can step to, and the length of the
// shortest walk between any two cells. Walls never change during a level, so it is built once per
// level and shared, read-only, by every game played on it.

#include <array>
#include <cstdint>
#include <vector>

#include "game/world/state/world.h"

namespace gv::autoplay {

/// A cell as its index in the grid: x + 19 * y.
using CellIndex = int;

/// The distance of a cell that cannot be reached.
inline constexpr int kUnreachable = 32767;

constexpr CellIndex IndexOf(int x, int y) { return x + kGridSize * y; }
constexpr int XOf(CellIndex c) { return c % kGridSize; }
constexpr int YOf(CellIndex c) { return c / kGridSize; }

/// One step out of a cell: the direction to queue and the cell it leads to.
struct Exit {
  Direction direction = Direction::None;
  CellIndex to = 0;
};

class MazeGraph {
public:
  /// Reads the walls of `board`; movement wraps at the borders as the rules do.
  explicit MazeGraph(const Grid& board);

  /// True when the cell holds no wall.
  bool IsOpen(CellIndex c) const { return m_open[static_cast<std::size_t>(c)]; }
  /// The open neighbours of a cell (a wall cell has exits too: a character may start on one).
  const std::vector<Exit>& Exits(CellIndex c) const { return m_exits[static_cast<std::size_t>(c)]; }
  /// Steps on the shortest walk from `from` to `to`; kUnreachable when there is none.
  int Distance(CellIndex from, CellIndex to) const {
    return m_distance[static_cast<std::size_t>(from) * kCellCount + static_cast<std::size_t>(to)];
  }
  /// Distance(from, c) for every cell c, as one row of kCellCount.
  const std::int16_t* DistancesFrom(CellIndex from) const {
    return m_distance.data() + static_cast<std::size_t>(from) * kCellCount;
  }

private:
  std::array<bool, kCellCount> m_open{};
  std::array<std::vector<Exit>, kCellCount> m_exits;
  std::vector<std::int16_t> m_distance;  // kCellCount rows of kCellCount
};

}  // namespace gv::autoplay
