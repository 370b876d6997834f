// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/picture_lookup.h"

#include "game/world/state/world.h"

namespace gv {

// Turns a display-layer code into a kind of picture with its row and column, trying the single
// cells first and then the ranges of ghosts, sick ghosts and Gobbler. A code that fits nowhere
// gives the default PictureRef.
PictureRef PictureFor(std::int16_t code) {
  switch (code) {
    case CellFood: return {PictureKind::Food};
    case CellShieldPellet: return {PictureKind::ShieldPellet};
    case CellBerry: return {PictureKind::Berry};
    case CellCherry: return {PictureKind::Cherry};
    case CellLife: return {PictureKind::Life};
    case CellBeer: return {PictureKind::Beer};
    case CellWall1: return {PictureKind::Wall1};
    case CellWall2: return {PictureKind::Wall2};
    default: break;
  }
  if (code >= GhostCode(1, 1) && code <= GhostCode(4, 4)) {
    const int g = code / 10;
    const int d = code % 10;
    // The range has gaps: 23 is ghost 2 facing left, but 17 lies between two ghosts and has no
    // picture.
    if (d >= 1 && d <= 4) return {PictureKind::Ghost, g, d};
    return {};
  }
  // Every sick ghost shows the one sick picture (ghost picture 5, direction 1).
  if (code >= SickGhostCode(1) && code <= SickGhostCode(4)) return {PictureKind::SickGhost, 5, 1};
  if (code >= GobblerCode(0, 1) && code <= GobblerCode(1, 4)) {
    const bool open = code >= GobblerCode(1, 1);
    // Taking away the code for direction 0 of the same mouth leaves the direction.
    const int d = code - (open ? GobblerCode(1, 0) : GobblerCode(0, 0));
    if (d >= 1 && d <= 4) return {PictureKind::Gobbler, open ? 2 : 1, d};
  }
  return {};
}

}  // namespace gv
