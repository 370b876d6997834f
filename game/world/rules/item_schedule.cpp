// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/item_schedule.h"

#include <random>

#include "game/world/state/saturating.h"

namespace gv {
namespace {

// Items never appear in column 18 or row 18.
constexpr int kItemArea = kGridSize - 1;

// Food does not block an item: both can share a cell, since items are drawn on the actor layer and
// food stays on the board.
bool FreeForItem(std::int16_t code) { return code != CellWall1 && code != CellWall2 && code != CellShieldPellet; }

void AdvanceSchedule(World& world, int k) {
  ItemState& item = world.item(k);
  const int speed = world.settings.speed;
  CountUp(item.ticks);
  if (item.visible) {
    // The ticks are not reset on appearing, so both limits count from the same zero. With
    // appearAfter 100, vanishAfter 150 and speed 0, the item appears at tick 101 and vanishes at
    // 151.
    if (item.ticks > item.vanishAfter + speed) {
      item.ticks = 0;
      item.visible = false;
    }
  } else if (item.ticks > item.appearAfter + speed && item.amountLeft > 0) {
    // A board with no free cell skips the appearance and keeps it for later.
    const std::optional<Cell> cell = ChooseItemCell(world);
    if (!cell) return;
    --item.amountLeft;
    item.x = static_cast<std::int16_t>(cell->x);
    item.y = static_cast<std::int16_t>(cell->y);
    item.visible = true;
  }
}

}  // namespace

std::optional<Cell> ChooseItemCell(World& world) {
  int free = 0;
  for (int y = 0; y < kItemArea; ++y) {
    for (int x = 0; x < kItemArea; ++x) free += FreeForItem(world.board.at(x, y)) ? 1 : 0;
  }
  if (free == 0) return std::nullopt;
  // Both bounds are inclusive. A pick of 2 passes over two free cells and takes the third.
  int pick = std::uniform_int_distribution<int>(0, free - 1)(world.random);
  // Row by row, as the cells were counted.
  for (int y = 0; y < kItemArea; ++y) {
    for (int x = 0; x < kItemArea; ++x) {
      if (!FreeForItem(world.board.at(x, y))) continue;
      if (pick-- == 0) return Cell{x, y};
    }
  }
  return std::nullopt;  // not reached
}

void RebuildActorLayerAndItems(World& world) {
  world.actorLayer.Fill(CellEmpty);
  for (int k = 1; k <= 4; ++k) {
    const ItemState& item = world.item(k);
    if (item.visible) world.actorLayer.at(item.x, item.y) = ItemCode(k);
  }
  // Ghosts are written after the items, so a ghost hides an item on the same cell.
  for (int g = 1; g <= 4; ++g) {
    const GhostState& ghost = world.ghost(g);
    world.actorLayer.at(ghost.x, ghost.y) = ghost.sick ? SickGhostCode(g) : GhostCode(g, 1);
  }
  // Runs after the layer is written, so an item that appears now enters the layer at the next
  // rebuild.
  for (int k = 1; k <= 4; ++k) AdvanceSchedule(world, k);
}

}  // namespace gv
