// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/display_layer.h"

namespace gv {

std::int16_t GhostDisplayCode(const World& world, int g) {
  const GhostState& ghost = world.ghost(g);
  int d = DirectionNumber(ghost.dirX, ghost.dirY);
  if (d == 0) d = 3;  // standing still, as after every reset: facing left
  const std::int16_t normal = GhostCode(g, d);
  if (!ghost.sick) return normal;
  const int t = world.gobbler.shieldTimeLeft;
  if (t > kSickBlinkSteps) return SickGhostCode(g);
  return t % 2 != 0 ? SickGhostCode(g) : normal;
}

void ComposeDisplayLayer(World& world) {
  Grid& layer = world.displayLayer;
  layer = world.board;

  const GobblerState& gob = world.gobbler;
  int d = DirectionNumber(gob.dirX, gob.dirY);
  // A level may start the Gobbler with no direction (0, 0); there is no picture for that, so it is
  // drawn facing right until its first step gives it a direction.
  if (d == 0) d = 4;
  layer.at(gob.x, gob.y) = GobblerCode(gob.mouthOpen ? 1 : 0, d);

  for (int k = 1; k <= 4; ++k) {
    const ItemState& item = world.item(k);
    if (!item.visible) continue;
    layer.at(item.x, item.y) = ItemCode(k);
  }

  for (int g = 1; g <= 4; ++g) layer.at(world.ghost(g).x, world.ghost(g).y) = GhostDisplayCode(world, g);
}

}  // namespace gv
