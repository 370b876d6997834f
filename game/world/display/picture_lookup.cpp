#include "game/world/display/picture_lookup.h"

#include "game/world/state/world.h"

namespace gv {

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
  if (code >= 11 && code <= 44) {
    const int g = code / 10;
    const int d = code % 10;
    if (d >= 1 && d <= 4) return {PictureKind::Ghost, g, d};
    return {};
  }
  if (code >= 51 && code <= 54) return {PictureKind::SickGhost, 5, 1};
  if (code >= 101 && code <= 114) {
    const int mouth = code > 110 ? 2 : 1;
    const int d = code > 110 ? code - 110 : code - 100;
    if (d >= 1 && d <= 4) return {PictureKind::Gobbler, mouth, d};
  }
  return {};
}

}  // namespace gv
