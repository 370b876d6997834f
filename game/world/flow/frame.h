// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game frame: the display layer composed, then presented by the host.

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv {

/// Composes the display layer, has the host present it and hands it the sound cues.
void DrawFrame(World& world, Host& host);

}  // namespace gv
