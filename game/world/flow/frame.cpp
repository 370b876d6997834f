// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/frame.h"

#include "game/world/display/display_layer.h"

namespace gv {

// Composes first, because the host presents world.displayLayer as it stands; the sound cues are
// not cleared here.
void DrawFrame(World& world, Host& host) {
  ComposeDisplayLayer(world);
  host.PresentFrame(world.displayLayer);
  host.PlaySounds(world.sounds);
}

}  // namespace gv
