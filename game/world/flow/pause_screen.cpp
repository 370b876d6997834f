// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/pause_screen.h"

#include "game/world/display/pause_path.h"

namespace gv {

// Moves the picture before testing the switch, so a call made with the switch off still shows one
// step.
void RunPauseScreen(World& /*world*/, Host& host) {
  PausePath path;
  do {
    host.WaitPauseStep();
    path.Advance();
    host.PresentPause(path.x, path.y);
  } while (host.IsPaused());
}

}  // namespace gv
