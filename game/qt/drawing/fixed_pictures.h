// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's fixed pictures, loaded once at start-up from the image folder.

#include <QImage>
#include <filesystem>
#include <string>

#include "game/qt/drawing/frame_compositor.h"

namespace gv {

struct FixedPictures {
  FramePictures cells;  // the sprites; the scheme fields stay empty
  QImage title;         // 418 x 418
  QImage pause;         // 200 x 60
};

/// The pictures, or the reason (naming the file) the first missing or unreadable one failed.
struct FixedPicturesResult {
  FixedPictures pictures;
  std::string error;
  bool ok() const { return error.empty(); }
};

/// Loads the eight Gobbler pictures, the sixteen ghost pictures, the sick ghost, the shield pellet,
/// the extra life, berry, cherry and beer (22 x 22, keyed), then the title and the pause picture
/// (unkeyed), in that order.
FixedPicturesResult LoadFixedPictures(const std::filesystem::path& imageFolder);

}  // namespace gv
