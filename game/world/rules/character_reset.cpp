// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/character_reset.h"

namespace gv {

// Restores start cells, start direction and base delays and clears temporary states; ghosts start
// with direction 0, 0, while their step counters and memory cells are not touched here.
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

}  // namespace gv
