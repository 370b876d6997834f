// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the pause picture stands as it drifts one pixel per step over the frozen frame.

#include "game/world/state/geometry.h"

namespace gv {

/// The drifting pause picture (kPauseWidth x kPauseHeight in the arena): its top-left corner and
/// its step.
struct PausePath {
  int x = kPauseStartX;
  int y = kPauseStartY;
  int dx = 1;
  int dy = 1;

  /// One step: move one pixel diagonally, then bounce off the arena's edges.
  void Advance();
  bool operator==(const PausePath&) const = default;
};

}  // namespace gv
