// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small picture of each level in the level list: its maze drawn with its own schemes, a few
// device pixels a cell, so that a list of a thousand levels is drawn in a few milliseconds. The
// scheme pictures are loaded and shrunk once per scheme and size, and kept.

#include <QImage>
#include <filesystem>
#include <map>
#include <tuple>

#include "shared/levelfile/level_record.h"

namespace gv {

/// The largest thumbnail, in the list's own (device-independent) pixels: 3 a cell.
inline constexpr int kThumbnailPixels = 57;

class LevelThumbnails {
public:
  /// Scheme pictures come from `imageFolder`; shield pellets show as `shieldPellet` (the editor's
  /// own 22 x 22 keyed picture).
  LevelThumbnails(std::filesystem::path imageFolder, QImage shieldPellet);

  /// Device pixels a cell on a screen of `devicePixelRatio`: the most that keeps the picture within
  /// 57 x 57 of the list's pixels and never between two device pixels, so that it stays sharp
  /// (1 -> 3, 1.25 -> 3, 1.5 -> 4, 2 -> 6, 3 -> 9).
  static int CellPixels(qreal devicePixelRatio);

  /// The level's maze at `cellPixels` device pixels a cell: an opaque square of 19 x cellPixels
  /// pixels whose devicePixelRatio is `devicePixelRatio`. Pictures that cannot be loaded are drawn
  /// in plain colours: a black background, grey walls, light grey pellets.
  QImage Draw(const LevelRecord& level, int cellPixels, qreal devicePixelRatio);

private:
  enum class Kind { Background, Food, Wall1, Wall2, Shield };
  // The picture of `kind` (scheme `scheme`) shrunk to `side` pixels, premultiplied; null when its
  // file cannot be loaded.
  const QImage& Picture(Kind kind, int scheme, int side);

  std::filesystem::path m_imageFolder;
  QImage m_shieldPellet;
  std::map<std::tuple<Kind, int, int>, QImage> m_pictures;
};

}  // namespace gv
