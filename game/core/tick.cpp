/*
 * Advances the world by one tick and puts the characters back between lives. RunTick first
 * rebuilds the actor layer from the items and ghosts, then moves the Gobbler and the ghosts,
 * settles collisions and draws, so the moves start from a layer that matches the current state.
 * Item appearances draw from world.random, so the number and order of draws affect whatever else
 * uses that generator.
 */
#include "game/core/tick.h"

#include <random>

#include "game/core/saturating.h"
#include "game/display/frame.h"
#include "game/display/pause_screen.h"
#include "game/display/status_text.h"
#include "game/rules/collisions.h"
#include "game/rules/ghost_moves.h"
#include "game/rules/gobbler_moves.h"

namespace gv {
namespace {

// Indexed by item number minus 1, so the order must match the numbering of world.item.
constexpr std::int16_t kItemCodes[] = {CellBeer, CellBerry, CellCherry, CellLife};

// Items never appear in column 18 or row 18.
constexpr int kItemArea = kGridSize - 1;

bool FreeForItem(std::int16_t code) { return code != CellWall1 && code != CellWall2 && code != CellShieldPellet; }

void AdvanceSchedule(World& world, int k) {
  ItemState& item = world.item(k);
  const int speed = world.settings.speed;
  CountUp(item.ticks);
  if (item.visible) {
    if (item.ticks > item.vanishAfter + speed) {
      item.ticks = 0;
      item.visible = false;
    }
  } else if (item.ticks > item.appearAfter + speed && item.amountLeft > 0) {
    // A board with no free cell skips the appearance and keeps it for later.
    const std::optional<Cell> cell = ChooseItemCell(world);
    // The count stays above its threshold and amountLeft is untouched, so the next tick tries
    // again; no random number has been drawn.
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
  // Picks the n-th free cell, counting from 0: a pick of 2 passes two free cells and returns the
  // third. Both passes must use the same area and the same test, or the pick could run past the
  // last free cell.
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
    if (item.visible) world.actorLayer.at(item.x, item.y) = kItemCodes[k - 1];
  }
  // Written after the items, so a ghost standing on an item's cell hides it; of two ghosts on one
  // cell the higher number shows.
  for (int g = 1; g <= 4; ++g) {
    const GhostState& ghost = world.ghost(g);
    world.actorLayer.at(ghost.x, ghost.y) = ghost.sick ? SickGhostCode(g) : GhostCode(g, 1);
  }
  // Runs after the layer is written, so an item that appears now enters the layer in the next
  // tick.
  for (int k = 1; k <= 4; ++k) AdvanceSchedule(world, k);
}

void ResetCharacters(World& world) {
  GobblerState& gob = world.gobbler;
  gob.x = gob.startX;
  gob.y = gob.startY;
  gob.dirX = gob.startDirX;
  gob.dirY = gob.startDirY;
  gob.currentDelay = gob.moveDelay;
  gob.drunkTimeLeft = 0;
  gob.shieldTimeLeft = 0;
  gob.mouthOpen = false;
  // Drops a turn queued before the reset, so that it does not steer the new life.
  gob.queuedDirection = Direction::None;
  for (GhostState& ghost : world.ghosts) {
    ghost.x = ghost.startX;
    ghost.y = ghost.startY;
    ghost.dirX = 0;
    ghost.dirY = 0;
    ghost.currentDelay = ghost.moveDelay;
    ghost.sick = false;
  }
}

void RunTick(World& world, Host& host) {
  // Returns only once the pause is off; the rest of the tick then runs as usual.
  if (host.IsPaused()) RunPauseScreen(world, host);
  RebuildActorLayerAndItems(world);
  MoveGobbler(world);
  MoveGhosts(world, host);
  CheckCollisions(world);
  DrawFrame(world, host);
  host.ShowStatus(LifeText(world.session.lives), ScoreText(world.session.score));
}

}  // namespace gv
