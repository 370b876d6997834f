// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_thumbnails.h"

#include <algorithm>
#include <cmath>

#include "editor/board_tools.h"
#include "shared/pictures/picture_library.h"

namespace gv {
namespace {

constexpr QRgb kMissingWall1 = 0xFF909090;
constexpr QRgb kMissingWall2 = 0xFF606060;
constexpr QRgb kMissingPellet = 0xFFD0D0D0;

// Source over of one premultiplied pixel onto an opaque one.
inline QRgb Over(QRgb src, QRgb dst) {
  const unsigned alpha = qAlpha(src);
  if (alpha == 255) return src;
  if (alpha == 0) return dst;
  const unsigned keep = 255 - alpha;
  const auto mix = [keep](unsigned s, unsigned d) { return s + (d * keep + 127) / 255; };
  return qRgb(static_cast<int>(mix(qRed(src), qRed(dst))), static_cast<int>(mix(qGreen(src), qGreen(dst))),
              static_cast<int>(mix(qBlue(src), qBlue(dst))));
}

// A square of `side` pixels in one colour, with the rest transparent around a centred dot of
// `dot` pixels when `dot` is smaller.
QImage PlainPicture(int side, QRgb colour, int dot) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const int from = (side - dot) / 2;
  for (int y = from; y < from + dot; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::fill(row + from, row + from + dot, colour);
  }
  return image;
}

}  // namespace

LevelThumbnails::LevelThumbnails(std::filesystem::path imageFolder, QImage shieldPellet)
    : m_imageFolder(std::move(imageFolder)), m_shieldPellet(std::move(shieldPellet)) {}

int LevelThumbnails::CellPixels(qreal devicePixelRatio) {
  // A little slack, so that a ratio of 1.9999 from a fractional scale still counts as 2.
  return std::max(1, static_cast<int>(std::floor(3 * devicePixelRatio + 1e-6)));
}

const QImage& LevelThumbnails::Picture(Kind kind, int scheme, int side) {
  const auto key = std::make_tuple(kind, scheme, side);
  if (const auto found = m_pictures.find(key); found != m_pictures.end()) return found->second;

  QImage full;
  if (kind == Kind::Shield) {
    full = m_shieldPellet;
  } else {
    const SchemeSet set{static_cast<std::uint8_t>(scheme), static_cast<std::uint8_t>(scheme),
                        static_cast<std::uint8_t>(scheme), static_cast<std::uint8_t>(scheme)};
    const SchemeFileNames names = SchemeFileNamesFor(set);
    const bool background = kind == Kind::Background;
    const std::string& name = background ? names.background : kind == Kind::Food ? names.food
                                        : kind == Kind::Wall1                   ? names.wall1
                                                                                : names.wall2;
    const int stated = background ? kSurfacePixels : kCellPixels;
    // A picture that cannot be loaded is remembered as such: it is not looked for again per level.
    if (PictureResult loaded = LoadPicture(m_imageFolder, name, QSize(stated, stated), /*keyed=*/!background)) {
      full = std::move(loaded.image);
    }
  }
  QImage shrunk;
  if (!full.isNull()) {
    // Averaged down, so that a cell's few pixels carry its picture's colours.
    shrunk = full.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                 .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  } else if (kind != Kind::Background) {
    const bool wall = kind == Kind::Wall1 || kind == Kind::Wall2;
    shrunk = PlainPicture(side, kind == Kind::Wall1 ? kMissingWall1 : wall ? kMissingWall2 : kMissingPellet,
                          wall ? side : std::max(1, side / 3));
  }
  return m_pictures.emplace(key, std::move(shrunk)).first->second;
}

QImage LevelThumbnails::Draw(const LevelRecord& level, int cellPixels, qreal devicePixelRatio) {
  const int k = std::max(1, cellPixels);
  const int side = kGridSize * k;
  QImage image(side, side, QImage::Format_RGB32);
  const QImage& background = Picture(Kind::Background, level.schemes.background, side);
  if (background.isNull()) {
    image.fill(Qt::black);
  } else {
    for (int y = 0; y < side; ++y) {
      const auto* from = reinterpret_cast<const QRgb*>(background.constScanLine(y));
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < side; ++x) to[x] = Over(from[x], 0xFF000000);
    }
  }

  const QImage* cells[5] = {nullptr, &Picture(Kind::Food, level.schemes.food, k), &Picture(Kind::Shield, 0, k),
                            &Picture(Kind::Wall1, level.schemes.wall1, k), &Picture(Kind::Wall2, level.schemes.wall2, k)};
  for (int cy = 0; cy < kGridSize; ++cy) {
    for (int cx = 0; cx < kGridSize; ++cx) {
      const std::uint8_t code = level.cell(cx, cy);
      // Other codes read as empty, as in the game.
      if (code < 1 || code > 4) continue;
      const QImage& picture = *cells[code];
      for (int y = 0; y < k; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(cy * k + y)) + cx * k;
        for (int x = 0; x < k; ++x) to[x] = Over(from[x], to[x]);
      }
    }
  }
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

}  // namespace gv
