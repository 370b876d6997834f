// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pause screen: the pause picture drifts one pixel per step over the frozen frame.

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv {

/// Shows the pause screen until the pause switch is off. The host times the steps; the picture
/// moves one step after each wait and the switch is tested after each step.
void RunPauseScreen(World& world, Host& host);

}  // namespace gv
