// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/collisions.h"

#include "game/world/state/saturating.h"
#include "game/world/state/scoring.h"

namespace gv {

// The code in the actor layer at the Gobbler's cell decides the outcome: a healthy ghost ends the
// row and the life, a sick one goes home cured and pays, and other codes do nothing.
void CheckCollisions(World& world) {
  const std::int16_t code = world.actorLayer.at(world.gobbler.x, world.gobbler.y);
  GameSession& session = world.session;
  if (code >= GhostCode(1, 1) && code <= GhostCode(4, 4)) {
    session.ghostsEatenInRow = 0;
    session.gobblerDied = true;
    world.sounds.Add(SoundCue::Caught);
    return;
  }
  if (code >= SickGhostCode(1) && code <= SickGhostCode(4)) {
    GhostState& ghost = world.ghost(GhostOfSickCode(code));
    ghost.x = ghost.startX;
    ghost.y = ghost.startY;
    ghost.sick = false;
    ghost.currentDelay = ghost.moveDelay;
    // Raised before it is used, so the first ghost pays 20 and the second 40.
    CountUp(session.ghostsEatenInRow);
    world.sounds.Add(SoundCue::GhostEaten, session.ghostsEatenInRow);
    const int points = kSickGhostUnitsPerRow * session.ghostsEatenInRow;
    AddSaturated(session.score, points);
    AddSaturated(session.bonusProgress, points);
  }
}

}  // namespace gv
