// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long the screen will stay as it is: the host sleeps until the next tick that shows something
// new instead of waking for ticks that change nothing on screen.

#include "game/world/state/world.h"

namespace gv {

/// The number (counting from 1) of the first of the next `limit` ticks that shows something new —
/// a frame or status text unlike the last tick's — or that ends the life or the level; `limit` when
/// none does. The ticks run on a copy of the world, with the pause switch off and no key pressed,
/// so a caller plans again after handling events. The world itself is left alone.
int TicksUntilShown(const World& world, int limit);

}  // namespace gv
