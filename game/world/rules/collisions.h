// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the Gobbler and the ghosts meet: a healthy ghost catches it, a sick one is eaten.

#include "game/world/state/world.h"

namespace gv {

/// Compares the Gobbler's cell with the actor layer of this tick: a healthy ghost there sets
/// gobblerDied, a sick one is sent home and scores 20 times the ghosts eaten in a row.
void CheckCollisions(World& world);

}  // namespace gv
