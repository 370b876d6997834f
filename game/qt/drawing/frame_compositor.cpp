// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/frame_compositor.h"

#include <QPainter>
#include <algorithm>
#include <cstring>


namespace gv {

// Turns a grid of display codes into a square RGB32 frame. SetPictures does the slow work once: it
// brings the background to exact size, prepares one sprite per distinct picture and fills a table
// from code to sprite. Compose then needs only table lookups and row copies, choosing per sprite
// row between background, sprite and a blend of both. SetPictures has to run before the first
// Compose, because the table starts out as all zeros, which would point at a sprite that does not
// exist yet. ComposeFrameWithPainter reaches its frame from the same picture lookup, without the
// prepared sprites.
const QImage* FramePictures::For(PictureRef ref) const {
  const QImage* picture = nullptr;
  switch (ref.kind) {
    case PictureKind::None: return nullptr;
    case PictureKind::Food: picture = &food; break;
    case PictureKind::ShieldPellet: picture = &shieldPellet; break;
    case PictureKind::Berry: picture = &berry; break;
    case PictureKind::Cherry: picture = &cherry; break;
    case PictureKind::Life: picture = &life; break;
    case PictureKind::Beer: picture = &beer; break;
    case PictureKind::Wall1: picture = &wall1; break;
    case PictureKind::Wall2: picture = &wall2; break;
    case PictureKind::Ghost:
    case PictureKind::SickGhost:
      // Rows and columns count from 1, so they are checked before 1 is subtracted for the array
      // index. Row 5 with column 2 to 4 passes here and is settled by the null test at the end.
      if (ref.row < 1 || ref.row > 5 || ref.column < 1 || ref.column > 4) return nullptr;
      picture = &ghosts[static_cast<std::size_t>(ref.row - 1)][static_cast<std::size_t>(ref.column - 1)];
      break;
    case PictureKind::Gobbler:
      if (ref.row < 1 || ref.row > 2 || ref.column < 1 || ref.column > 4) return nullptr;
      picture = &gobbler[static_cast<std::size_t>(ref.row - 1)][static_cast<std::size_t>(ref.column - 1)];
      break;
  }
  // An image that was never loaded counts as no picture, so the cell shows plain background.
  return picture->isNull() ? nullptr : picture;
}

KeyedSprite::KeyedSprite(const QImage& keyed) {
  // Rows below the end of a picture shorter than a cell keep this value and show the background.
  m_rows.fill(RowKind::Empty);
  if (keyed.isNull()) return;
  // One known 32-bit layout lets the loop read pixels directly, with alpha in the top byte.
  const QImage image = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int width = std::min(image.width(), kCellPixels);
  const int height = std::min(image.height(), kCellPixels);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::uint32_t* row = m_pixels.data() + y * kCellPixels;
    int drawn = 0;
    for (int x = 0; x < width; ++x) {
      if (qAlpha(line[x]) == 0) continue;
      // BlendEight takes its mask from the top bit, so a drawn pixel must have it set. A
      // half-transparent white, 0x80808080 once premultiplied, becomes the solid grey 0xFF808080.
      row[x] = line[x] | 0xFF000000u;
      ++drawn;
    }
    // The count is compared with the cell width, not the picture width: a picture 20 pixels wide
    // has at most 20 drawn pixels in a row, so the row is Masked and its last two pixels show the
    // background.
    m_rows[static_cast<std::size_t>(y)] = drawn == kCellPixels ? RowKind::Full : drawn == 0 ? RowKind::Empty : RowKind::Masked;
  }
}

void FrameCompositor::SetPictures(const FramePictures& pictures) {
  if (pictures.background.isNull()) {
    m_background = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
    m_background.fill(Qt::black);
  } else {
    m_background = pictures.background.convertToFormat(QImage::Format_RGB32);
    // Composing reads a full line of background for each frame line, so a picture of another size
    // is cropped or padded with black from the top-left corner, not scaled.
    if (m_background.size() != QSize(kArenaPixels, kArenaPixels)) {
      QImage sized(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
      sized.fill(Qt::black);
      QPainter painter(&sized);
      painter.drawImage(0, 0, m_background);
      m_background = sized;
    }
  }

  // One prepared sprite per distinct picture, shared by every code that shows it.
  m_sprites.clear();
  // Grows in step with m_sprites, so a position here is also the sprite's index. The pointers lead
  // into `pictures` and serve only to recognise a repeated picture during this call.
  std::vector<const QImage*> prepared;
  m_spriteOfCode.fill(-1);
  for (int code = 0; code < static_cast<int>(m_spriteOfCode.size()); ++code) {
    const QImage* picture = pictures.For(PictureFor(static_cast<std::int16_t>(code)));
    if (picture == nullptr) continue;
    auto found = std::find(prepared.begin(), prepared.end(), picture);
    if (found == prepared.end()) {
      prepared.push_back(picture);
      m_sprites.emplace_back(*picture);
      // push_back may have moved the elements, which makes the old iterator invalid.
      found = prepared.end() - 1;
    }
    m_spriteOfCode[static_cast<std::size_t>(code)] = static_cast<std::int16_t>(found - prepared.begin());
  }
}

namespace {

// Eight pixels as one vector: the compiler turns the operations into AVX2 where the processor has
// it and into pairs of SSE2 operations elsewhere.
using Pixels8 = std::uint32_t __attribute__((vector_size(32)));
using Signed8 = std::int32_t __attribute__((vector_size(32)));

inline void CopyCellRow(std::uint32_t* to, const std::uint32_t* from) {
  std::memcpy(to, from, kCellPixels * sizeof(std::uint32_t));
}

// A drawn pixel is opaque, so its top bit makes the mask; a key pixel is 0 and shows `under`.
inline void BlendEight(std::uint32_t* to, const std::uint32_t* from, const std::uint32_t* under) {
  Pixels8 pixels;
  Pixels8 below;
  // Copied through memcpy because cells start at multiples of 22 pixels, which need not be aligned
  // for a 32-byte vector.
  std::memcpy(&pixels, from, sizeof pixels);
  std::memcpy(&below, under, sizeof below);
  // The shift must be signed to spread the top bit: 0xFF808080 gives all ones and 0 gives 0. An
  // unsigned shift would give just 1.
  const Pixels8 mask = reinterpret_cast<Pixels8>(reinterpret_cast<Signed8>(pixels) >> 31);
  const Pixels8 out = pixels | (below & ~mask);
  std::memcpy(to, &out, sizeof out);
}

// 22 pixels as three groups of eight, the last overlapping the second.
inline void BlendCellRow(std::uint32_t* to, const std::uint32_t* from, const std::uint32_t* under) {
  BlendEight(to, from, under);
  BlendEight(to + 8, from + 8, under + 8);
  // Starts at 22 - 8 = 14, since a group at 16 would write two pixels into the next cell. Pixels
  // 14 and 15 are written twice with the same result, as `under` is not the buffer being written.
  BlendEight(to + 14, from + 14, under + 14);
}

using CellSprites = std::array<const KeyedSprite*, kGridSize>;
using CellMask = std::array<bool, kGridSize>;

// Line by line, cell by cell: each pixel of the frame is written once, from the sprite or from the
// background beneath it. Cells whose mask entry is false are left alone.
__attribute__((target_clones("avx2", "default"))) void ComposeCellRow(const CellSprites& sprites, const CellMask& draw,
                                                                     int cy, const QImage& background, QImage& frame) {
  for (int py = 0; py < kCellPixels; ++py) {
    const int y = cy * kCellPixels + py;
    auto* line = reinterpret_cast<std::uint32_t*>(frame.scanLine(y));
    const auto* under = reinterpret_cast<const std::uint32_t*>(background.constScanLine(y));
    for (int cx = 0; cx < kGridSize; ++cx) {
      if (!draw[static_cast<std::size_t>(cx)]) continue;
      const int left = cx * kCellPixels;
      const KeyedSprite* sprite = sprites[static_cast<std::size_t>(cx)];
      // A cell without a sprite counts as Empty, so the branches below that read the sprite never
      // meet a null pointer.
      const KeyedSprite::RowKind kind = sprite != nullptr ? sprite->kind(py) : KeyedSprite::RowKind::Empty;
      if (kind == KeyedSprite::RowKind::Empty) {
        // The background is copied even where nothing is drawn, which wipes out what the cell
        // showed in the previous frame.
        CopyCellRow(line + left, under + left);
      } else if (kind == KeyedSprite::RowKind::Full) {
        CopyCellRow(line + left, sprite->row(py));
      } else {
        BlendCellRow(line + left, sprite->row(py), under + left);
      }
    }
  }
}

}  // namespace

void FrameCompositor::Compose(const Grid& displayLayer, QImage& frame) const { Compose(displayLayer, nullptr, frame); }

void FrameCompositor::ComposeCells(const Grid& displayLayer, const std::array<bool, kCellCount>& cells,
                                   QImage& frame) const {
  Compose(displayLayer, &cells, frame);
}

void FrameCompositor::Compose(const Grid& displayLayer, const std::array<bool, kCellCount>* cells, QImage& frame) const {
  if (frame.size() != QSize(kArenaPixels, kArenaPixels) || frame.format() != QImage::Format_RGB32) {
    frame = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
    cells = nullptr;  // a new image has no earlier picture to keep
  }
  frame.bits();  // detach once, not per line
  CellSprites sprites{};
  CellMask draw{};
  for (int cy = 0; cy < kGridSize; ++cy) {
    bool any = false;
    for (int cx = 0; cx < kGridSize; ++cx) {
      const std::size_t index = static_cast<std::size_t>(cx + kGridSize * cy);
      // Every entry of `draw` and `sprites` is set anew for each row of cells, so nothing carries
      // over from the row above.
      draw[static_cast<std::size_t>(cx)] = cells == nullptr || (*cells)[index];
      any = any || draw[static_cast<std::size_t>(cx)];
      const std::int16_t code = displayLayer.at(cx, cy);
      // A negative code or one past the table draws no sprite, but its cell still gets the
      // background.
      const int sprite = code >= 0 && code < static_cast<int>(m_spriteOfCode.size())
                             ? m_spriteOfCode[static_cast<std::size_t>(code)]
                             : -1;
      sprites[static_cast<std::size_t>(cx)] = sprite >= 0 ? &m_sprites[static_cast<std::size_t>(sprite)] : nullptr;
    }
    if (any) ComposeCellRow(sprites, draw, cy, m_background, frame);
  }
}

void ComposeFrameWithPainter(const FramePictures& pictures, const Grid& displayLayer, QImage& frame) {
  frame = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  frame.fill(Qt::black);
  QPainter painter(&frame);
  // Blends by alpha, whereas KeyedSprite makes partly transparent pixels solid; the two ways agree
  // on pixels whose alpha is 0 or 255.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!pictures.background.isNull()) painter.drawImage(0, 0, pictures.background);
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const QImage* picture = pictures.For(PictureFor(displayLayer.at(x, y)));
      if (picture != nullptr) {
        // The source rectangle keeps a larger picture from spilling into neighbouring cells,
        // matching the top-left crop in KeyedSprite.
        painter.drawImage(QPoint(x * kCellPixels, y * kCellPixels), *picture, QRect(0, 0, kCellPixels, kCellPixels));
      }
    }
  }
}

}  // namespace gv
