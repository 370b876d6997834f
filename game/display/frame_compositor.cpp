/*
 * Turns a grid of cell codes into the arena picture. SetPictures does the slow work once: it
 * brings the background to arena size, cuts each distinct picture into runs of visible pixels and
 * maps every code to its sprite. Compose then needs only memory copies per frame, the background
 * first and the sprites over it, and so relies on SetPictures having run. ComposeFrameWithPainter
 * draws a layer straight from the pictures with QPainter and uses none of the prepared state.
 */
#include "game/display/frame_compositor.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace gv {

// Returns a pointer into this object, so it is valid only as long as the pictures are. Null means
// that there is nothing to draw, whether for an empty cell, a row or column out of range or a
// picture that was not loaded.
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
      // Rows and columns count from 1, the arrays from 0: row 5, column 4 is ghosts[4][3].
      if (ref.row < 1 || ref.row > 5 || ref.column < 1 || ref.column > 4) return nullptr;
      picture = &ghosts[static_cast<std::size_t>(ref.row - 1)][static_cast<std::size_t>(ref.column - 1)];
      break;
    case PictureKind::Gobbler:
      if (ref.row < 1 || ref.row > 2 || ref.column < 1 || ref.column > 4) return nullptr;
      picture = &gobbler[static_cast<std::size_t>(ref.row - 1)][static_cast<std::size_t>(ref.column - 1)];
      break;
  }
  return picture->isNull() ? nullptr : picture;
}

// Cuts each line into runs of pixels that are not fully transparent. A line with alphas 0, 0, 255,
// 255, 255, 0 gives one run with start 2 and length 3. Anything beyond kCellPixels is cropped,
// which keeps DrawAt inside its cell; a null image leaves a sprite without runs.
KeyedSprite::KeyedSprite(const QImage& keyed) {
  if (keyed.isNull()) return;
  const QImage image = keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int width = std::min(image.width(), kCellPixels);
  const int height = std::min(image.height(), kCellPixels);
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    int x = 0;
    while (x < width) {
      while (x < width && qAlpha(line[x]) == 0) ++x;
      const int start = x;
      while (x < width && qAlpha(line[x]) != 0) ++x;
      // Transparent pixels at the end of a line leave an empty run, which is not stored.
      if (x == start) continue;
      m_runs.push_back(Run{static_cast<std::uint16_t>(m_pixels.size()), static_cast<std::uint8_t>(y),
                           static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(x - start)});
      // Runs are copied without blending into an RGB32 frame, whose top byte is 0xFF, so a partly
      // transparent pixel becomes solid.
      for (int i = start; i < x; ++i) m_pixels.push_back(line[i] | 0xFF000000u);
    }
  }
}

// Does no clipping: the caller must leave room for a whole cell at (left, top). The line length is
// in pixels, not bytes.
void KeyedSprite::DrawAt(std::uint32_t* target, qsizetype pixelsPerLine, int left, int top) const {
  std::uint32_t* origin = target + static_cast<qsizetype>(top) * pixelsPerLine + left;
  const std::uint32_t* pixels = m_pixels.data();
  for (const Run& run : m_runs) {
    std::memcpy(origin + run.row * pixelsPerLine + run.start, pixels + run.offset,
                static_cast<std::size_t>(run.length) * sizeof(std::uint32_t));
  }
}

void FrameCompositor::SetPictures(const FramePictures& pictures) {
  if (pictures.background.isNull()) {
    m_background = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
    m_background.fill(Qt::black);
  } else {
    m_background = pictures.background.convertToFormat(QImage::Format_RGB32);
    if (m_background.size() != QSize(kArenaPixels, kArenaPixels)) {
      QImage sized(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
      sized.fill(Qt::black);
      QPainter painter(&sized);
      // Drawn unscaled from the top-left corner: a smaller background leaves black at the right
      // and bottom, a larger one is cut off.
      painter.drawImage(0, 0, m_background);
      m_background = sized;
    }
  }

  // One prepared sprite per distinct picture, shared by every code that shows it.
  m_sprites.clear();
  std::vector<const QImage*> prepared;
  m_spriteOfCode.fill(-1);
  for (int code = 0; code < static_cast<int>(m_spriteOfCode.size()); ++code) {
    const QImage* picture = pictures.For(PictureFor(static_cast<std::int16_t>(code)));
    if (picture == nullptr) continue;
    // Compares addresses, not pixels. Entry i of prepared belongs to m_sprites[i], so the two must
    // grow together for the position found here to serve as the sprite index.
    auto found = std::find(prepared.begin(), prepared.end(), picture);
    if (found == prepared.end()) {
      prepared.push_back(picture);
      m_sprites.emplace_back(*picture);
      // The push_back may have moved the vector's storage, so the iterator is taken anew.
      found = prepared.end() - 1;
    }
    m_spriteOfCode[static_cast<std::size_t>(code)] = static_cast<std::int16_t>(found - prepared.begin());
  }
}

void FrameCompositor::Compose(const Grid& displayLayer, QImage& frame) const {
  // A frame that already fits keeps its memory from one call to the next.
  if (frame.size() != QSize(kArenaPixels, kArenaPixels) || frame.format() != QImage::Format_RGB32) {
    frame = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  }
  // bits() detaches a shared image, so other copies of the frame keep their pixels.
  auto* target = reinterpret_cast<std::uint32_t*>(frame.bits());
  const qsizetype pixelsPerLine = frame.bytesPerLine() / 4;
  // Equal line lengths allow one copy of the whole image; otherwise any padding differs and each
  // line is copied by itself.
  if (frame.bytesPerLine() == m_background.bytesPerLine()) {
    std::memcpy(target, m_background.constBits(), static_cast<std::size_t>(frame.sizeInBytes()));
  } else {
    for (int y = 0; y < kArenaPixels; ++y) {
      std::memcpy(frame.scanLine(y), m_background.constScanLine(y), kArenaPixels * sizeof(std::uint32_t));
    }
  }
  if (m_sprites.empty()) return;

  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const std::int16_t code = displayLayer.at(x, y);
      // Codes outside the table, like those mapped to -1, leave the background showing.
      if (code < 0 || code >= static_cast<int>(m_spriteOfCode.size())) continue;
      const int sprite = m_spriteOfCode[static_cast<std::size_t>(code)];
      if (sprite < 0) continue;
      m_sprites[static_cast<std::size_t>(sprite)].DrawAt(target, pixelsPerLine, x * kCellPixels, y * kCellPixels);
    }
  }
}

void ComposeFrameWithPainter(const FramePictures& pictures, const Grid& displayLayer, QImage& frame) {
  frame = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  frame.fill(Qt::black);
  QPainter painter(&frame);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!pictures.background.isNull()) painter.drawImage(0, 0, pictures.background);
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const QImage* picture = pictures.For(PictureFor(displayLayer.at(x, y)));
      if (picture != nullptr) {
        // The source rectangle crops an oversized picture to its cell, as KeyedSprite does.
        painter.drawImage(QPoint(x * kCellPixels, y * kCellPixels), *picture, QRect(0, 0, kCellPixels, kCellPixels));
      }
    }
  }
}

}  // namespace gv
