// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/pause_path.h"

namespace gv {

// Moves first and turns afterwards, so the picture may stand one pixel past an edge for one step.
void PausePath::Advance() {
  x += dx;
  y += dy;
  if (x + kPauseWidth > kPauseLastPixel) dx = -dx;
  if (y + kPauseHeight > kPauseLastPixel) dy = -dy;
  if (x < 1) dx = -dx;
  if (y < 1) dy = -dy;
}

}  // namespace gv
