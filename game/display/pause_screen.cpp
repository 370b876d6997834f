/*
 * Waits, moves the picture and presents it, in that order and at least once, until the host is no
 * longer paused.
 */
#include "game/display/pause_screen.h"

namespace gv {

void PausePath::Advance() {
  x += dx;
  y += dy;
  // At x = 218 the sum is 418, so the next step goes back to 217.
  if (x + 200 > 417) dx = -dx;
  if (y + 60 > 417) dy = -dy;
  if (x < 1) dx = -dx;
  if (y < 1) dy = -dy;
}

void RunPauseScreen(World& /*world*/, Host& host) {
  PausePath path;
  do {
    host.WaitPauseStep();
    path.Advance();
    host.PresentPause(path.x, path.y);
  } while (host.IsPaused());
}

}  // namespace gv
