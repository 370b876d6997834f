// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Composes a game frame: the level's background, then the keyed 22 x 22 picture of every cell of
// the display layer. The fast path copies precomputed opaque runs of 32-bit pixels, so a full
// frame costs about three plain copies of the frame buffer.

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "game/world/state/geometry.h"
#include "game/world/state/world.h"
#include "game/world/display/picture_lookup.h"

namespace gv {


/// The pictures a game frame is drawn from, as loaded: cell pictures keyed (pure white transparent),
/// the background opaque. Null images draw nothing.
struct FramePictures {
  QImage background;  // 418 x 418
  QImage food;
  QImage wall1;
  QImage wall2;
  QImage shieldPellet;
  QImage berry;
  QImage cherry;
  QImage life;
  QImage beer;
  /// Ghosts by (colour 1..5, direction 1..4) at [colour - 1][direction - 1]; of row 5 only [4][0].
  std::array<std::array<QImage, 4>, 5> ghosts;
  /// The Gobbler by (mouth 1 closed / 2 open, direction 1..4) at [mouth - 1][direction - 1].
  std::array<std::array<QImage, 4>, 2> gobbler;

  /// The picture a display code stands for, or nullptr when the code draws nothing.
  const QImage* For(PictureRef ref) const;
};

/// A keyed cell picture prepared for fast drawing: its 22 x 22 pixels with the colour key as 0 and
/// every drawn pixel opaque, and per row whether it draws nothing, every pixel or some. A pixel with
/// alpha 0 is the colour key and is left out; every other pixel is drawn opaque.
class KeyedSprite {
public:
  enum class RowKind : std::uint8_t { Empty, Full, Masked };

  KeyedSprite() = default;
  /// Prepares the top-left 22 x 22 pixels of `keyed` (any format); a null image draws nothing.
  explicit KeyedSprite(const QImage& keyed);

  RowKind kind(int y) const { return m_rows[static_cast<std::size_t>(y)]; }
  /// The 22 pixels of row y: drawn pixels opaque, key pixels 0.
  const std::uint32_t* row(int y) const { return m_pixels.data() + y * kCellPixels; }

private:
  std::array<std::uint32_t, kCellPixels * kCellPixels> m_pixels{};
  std::array<RowKind, kCellPixels> m_rows{};
};

/// Composes frames from one set of pictures. Set the pictures once; compose as often as needed.
class FrameCompositor {
public:
  /// Takes the fixed pictures and the level's scheme pictures (all of FramePictures).
  void SetPictures(const FramePictures& pictures);

  /// Draws the background and then, row by row, each cell's keyed picture into `frame`, which is
  /// made a 418 x 418 RGB32 image when it is not one.
  void Compose(const Grid& displayLayer, QImage& frame) const;
  /// The same for the cells marked in `cells` only (index x + 19 * y); the rest of `frame`, which
  /// must be a 418 x 418 RGB32 image, stays as it is.
  void ComposeCells(const Grid& displayLayer, const std::array<bool, kCellCount>& cells, QImage& frame) const;

private:
  void Compose(const Grid& displayLayer, const std::array<bool, kCellCount>* cells, QImage& frame) const;

  QImage m_background;  // RGB32, 418 x 418 (black when the picture is missing)
  std::vector<KeyedSprite> m_sprites;
  /// Index into m_sprites (or -1) for codes 0..255; other codes draw nothing.
  std::array<std::int16_t, 256> m_spriteOfCode{};
};

/// The same frame drawn the plain way with QPainter: the reference the fast compositor must equal.
void ComposeFrameWithPainter(const FramePictures& pictures, const Grid& displayLayer, QImage& frame);

}  // namespace gv
