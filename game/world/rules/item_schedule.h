// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The actor layer rebuilt at the start of every tick, and the bonus items' schedule: appearing on
// a random free cell, vanishing, counting towards the next appearance.

#include <optional>

#include "game/world/state/world.h"

namespace gv {

struct Cell {
  int x = 0;
  int y = 0;
  bool operator==(const Cell&) const = default;
};

/// A cell for an appearing item: uniform among the cells of columns 0..17 and rows 0..17 that hold
/// neither a wall nor a shield pellet; none when there is no such cell.
std::optional<Cell> ChooseItemCell(World& world);

/// Clears the actor layer and writes the visible items, then the ghosts; then advances the item schedule.
void RebuildActorLayerAndItems(World& world);

}  // namespace gv
