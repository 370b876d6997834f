#pragma once
// The full-screen view: the arena magnified by the largest whole factor that fits the space the
// menu bar and the status bar leave, so every picture pixel stays a crisp square of screen pixels.

#include <algorithm>

#include "game/world/state/geometry.h"

namespace gv {

/// The arena's edge in full screen for a space of `width` x `height` pixels: 418 times the largest
/// whole factor that fits both, never less than 418 (a smaller screen shows it cut, as a window
/// larger than the screen would).
constexpr int FullScreenArenaEdge(int width, int height) {
  return kArenaPixels * std::max(1, std::min(width, height) / kArenaPixels);
}

}  // namespace gv
