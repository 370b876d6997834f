// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One step of the game world.

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv {

/// One tick: the pause screen while paused, the actor layer and items, the Gobbler, the ghosts,
/// the collisions, the frame and the status bar.
void RunTick(World& world, Host& host);

}  // namespace gv
