// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/tick.h"

#include "game/world/display/status_text.h"
#include "game/world/flow/frame.h"
#include "game/world/flow/pause_screen.h"
#include "game/world/rules/collisions.h"
#include "game/world/rules/ghost_moves.h"
#include "game/world/rules/gobbler_moves.h"
#include "game/world/rules/item_schedule.h"

namespace gv {

// Runs one tick in a fixed order: a pause blocks before anything moves, the Gobbler moves before
// the ghosts, and collisions are judged after both, so the frame and the status bar show the
// tick's outcome.
void RunTick(World& world, Host& host) {
  world.sounds.Clear();  // the last frame has handed them on
  if (host.IsPaused()) RunPauseScreen(world, host);
  RebuildActorLayerAndItems(world);
  MoveGobbler(world);
  MoveGhosts(world, host);
  CheckCollisions(world);
  DrawFrame(world, host);
  host.ShowStatus(LifeText(world.session.lives), ScoreText(world.session.score));
}

}  // namespace gv
