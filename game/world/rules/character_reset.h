// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of every life: the Gobbler and the ghosts back on their start cells.

#include "game/world/state/world.h"

namespace gv {

/// Puts the Gobbler and the ghosts on their start cells for a new life.
void ResetCharacters(World& world);

}  // namespace gv
