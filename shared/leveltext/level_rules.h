#pragma once
// What makes a level playable: the checks the level compiler runs on every level it writes and the
// tests run on the delivered level.dat. Standard library only.

#include <string>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv::levels {

/// Why `level` cannot be delivered; empty when it is fine. Checks: start cells on the board and not
/// on walls; a unit start direction; at least one pellet; every open cell (so every pellet and every
/// cell an item may appear on) reachable from the Gobbler's start, with movement wrapping at the
/// borders; every ghost with an open neighbour; a name; step delays of 1..1000 and sane item times.
std::vector<std::string> LevelProblems(const LevelRecord& level);

/// The number of open (non-wall) cells reachable from (x, y), with wrapping at the borders.
int ReachableOpenCells(const LevelRecord& level, int x, int y);

/// True when the cell holds a wall of either kind.
bool IsWallCell(const LevelRecord& level, int x, int y);

}  // namespace gv::levels
