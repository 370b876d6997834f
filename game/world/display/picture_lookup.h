// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which picture a display-layer code stands for, as data the drawing can use.

#include <cstdint>

namespace gv {

enum class PictureKind { None, Food, ShieldPellet, Berry, Cherry, Life, Beer, Wall1, Wall2, Ghost, SickGhost, Gobbler };

struct PictureRef {
  PictureKind kind = PictureKind::None;
  /// Ghost: colour 1..4 (5 for the sick picture); Gobbler: mouth 1 closed, 2 open. 0 otherwise.
  int row = 0;
  /// Ghost and Gobbler: direction 1..4 (1 for the sick picture). 0 otherwise.
  int column = 0;
  bool operator==(const PictureRef&) const = default;
};

/// The picture for a code; PictureKind::None draws nothing.
PictureRef PictureFor(std::int16_t code);

}  // namespace gv
