#pragma once
// The pause screen: the pause picture drifts one pixel per step over the frozen frame.

#include "game/core/host.h"
#include "game/core/world.h"

namespace gv {

/// The drifting pause picture (200 x 60 in a 418 x 418 arena): where its top-left corner is.
struct PausePath {
  int x = 109;
  int y = 179;
  int dx = 1;
  int dy = 1;

  /// One step: move one pixel diagonally, then bounce off the arena's edges.
  void Advance();
  bool operator==(const PausePath&) const = default;
};

/// Shows the pause screen until the pause switch is off. The host times the steps; the picture
/// moves one step after each wait and the switch is tested after each step.
void RunPauseScreen(World& world, Host& host);

}  // namespace gv
