#pragma once
// One step of the game world, the bonus items' schedule and the character reset of every life.

#include <optional>

#include "game/core/host.h"
#include "game/core/world.h"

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

/// Puts the Gobbler and the ghosts on their start cells for a new life.
void ResetCharacters(World& world);

/// One tick: the pause screen while paused, the actor layer and items, the Gobbler, the ghosts,
/// the collisions, the frame and the status bar.
void RunTick(World& world, Host& host);

}  // namespace gv
