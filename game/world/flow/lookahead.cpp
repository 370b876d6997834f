// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/lookahead.h"

#include "game/world/flow/quiet_host.h"
#include "game/world/flow/tick.h"

namespace gv {

int TicksUntilShown(const World& world, int limit) {
  World ahead = world;
  QuietHost host;
  for (int n = 1; n < limit; ++n) {
    RunTick(ahead, host);
    const GameSession& s = ahead.session;
    if (s.foodLeft <= 0 || s.gobblerDied || s.restartRequested) return n;
    // The status bar shows the lives and the score, the arena the display layer.
    if (s.lives != world.session.lives || s.score != world.session.score) return n;
    if (ahead.displayLayer != world.displayLayer) return n;
  }
  return limit;
}

}  // namespace gv
