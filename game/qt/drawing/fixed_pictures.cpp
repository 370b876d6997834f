// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/fixed_pictures.h"

#include <string_view>

#include "game/qt/drawing/screen_presenter.h"
#include "shared/pictures/picture_library.h"

namespace gv {
namespace {

// Loads the game's fixed bitmaps from an image folder into one FixedPictures, all or nothing. File
// names come from these tables, whose order sets the array indexes: mouth closed then open, and
// up, down, left, right for directions. A shared lambda does each load and stops working after the
// first failure.
constexpr std::string_view kGobblerFiles[2][4] = {
    {"gob\\close_up.bmp", "gob\\close_dn.bmp", "gob\\close_lf.bmp", "gob\\close_rg.bmp"},
    {"gob\\open_up.bmp", "gob\\open_dn.bmp", "gob\\open_lf.bmp", "gob\\open_rg.bmp"},
};
constexpr std::string_view kGhostColours[4] = {"gred", "gcyan", "ggreen", "gyellow"};
constexpr std::string_view kDirectionSuffixes[4] = {"_up.bmp", "_dn.bmp", "_lf.bmp", "_rg.bmp"};

}  // namespace

FixedPicturesResult LoadFixedPictures(const std::filesystem::path& imageFolder) {
  FixedPicturesResult result;
  FixedPictures& p = result.pictures;
  const QSize cell(kCellPixels, kCellPixels);

  const auto load = [&](std::string_view name, QSize size, bool keyed, QImage& into) {
    // Skipping the rest keeps the first error from being overwritten by a later one.
    if (!result.ok()) return;
    PictureResult picture = LoadPicture(imageFolder, name, size, keyed);
    if (picture.ok()) {
      into = picture.image;
    } else {
      result.error = picture.error;
    }
  };

  for (int mouth = 0; mouth < 2; ++mouth) {
    for (int d = 0; d < 4; ++d) load(kGobblerFiles[mouth][d], cell, true, p.cells.gobbler[mouth][d]);
  }
  for (int g = 0; g < 4; ++g) {
    for (int d = 0; d < 4; ++d) {
      // With g = 2 and d = 1 this gives ggreen_dn.bmp in the ghost folder, stored in ghosts[2][1].
      const std::string name = "ghost\\" + std::string(kGhostColours[g]) + std::string(kDirectionSuffixes[d]);
      load(name, cell, true, p.cells.ghosts[g][d]);
    }
  }
  // The fifth ghost row has one picture for every direction, so only its index 0 is filled.
  load("ghost\\gsick.bmp", cell, true, p.cells.ghosts[4][0]);
  load("item\\protect.bmp", cell, true, p.cells.shieldPellet);
  load("item\\1up.bmp", cell, true, p.cells.life);
  load("item\\berry.bmp", cell, true, p.cells.berry);
  load("item\\cherry.bmp", cell, true, p.cells.cherry);
  load("item\\beer.bmp", cell, true, p.cells.beer);
  load("title.bmp", QSize(kArenaPixels, kArenaPixels), false, p.title);
  load("pause.bmp", QSize(kPauseWidth, kPauseHeight), false, p.pause);
  // Drops the pictures loaded before the failure, so a caller never gets a partial set.
  if (!result.ok()) result.pictures = {};
  return result;
}

}  // namespace gv
