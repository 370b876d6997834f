// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/maze_graph.h"

#include "game/world/rules/grid_helpers.h"

namespace gv::autoplay {

MazeGraph::MazeGraph(const Grid& board) : m_distance(static_cast<std::size_t>(kCellCount) * kCellCount, kUnreachable) {
  // Every cell's openness must be known before the next loop, which asks IsOpen about neighbours
  // with higher indices too.
  for (CellIndex c = 0; c < kCellCount; ++c) m_open[static_cast<std::size_t>(c)] = !IsWallCode(board.cells[static_cast<std::size_t>(c)]);
  for (CellIndex c = 0; c < kCellCount; ++c) {
    for (int d = 1; d <= 4; ++d) {
      const Step s = StepOf(static_cast<Direction>(d));
      // Stepping left from (0, 5), index 95, wraps to (18, 5), index 113.
      const CellIndex to = IndexOf(WrapCoordinate(XOf(c) + s.dx), WrapCoordinate(YOf(c) + s.dy));
      if (IsOpen(to)) m_exits[static_cast<std::size_t>(c)].push_back({static_cast<Direction>(d), to});
    }
  }
  // One breadth-first search from every cell.
  std::vector<CellIndex> queue(kCellCount);
  for (CellIndex from = 0; from < kCellCount; ++from) {
    std::int16_t* row = &m_distance[static_cast<std::size_t>(from) * kCellCount];
    row[from] = 0;
    std::size_t head = 0, tail = 0;
    queue[tail++] = from;
    // A cell gets its distance when it is queued and is skipped from then on, so it enters the
    // queue at most once and kCellCount slots are enough.
    while (head < tail) {
      const CellIndex c = queue[head++];
      for (const Exit& e : Exits(c)) {
        if (row[e.to] != kUnreachable) continue;
        row[e.to] = static_cast<std::int16_t>(row[c] + 1);
        queue[tail++] = e.to;
      }
    }
  }
}

}  // namespace gv::autoplay
