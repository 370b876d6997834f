// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/screen_scaler.h"

#include <gtest/gtest.h>

#include "game/qt/drawing/frame_compositor.h"
#include "tests/game/qt/support/test_pictures.h"

namespace gv {
namespace {

// The tests hold the faster scaling functions to ScaleNearestPlain, pixel by pixel, and hold that
// mapping itself to a small table worked out by hand. Whole images are compared row by row as raw
// bytes, so both must have 32-bit pixels and agree in the unused byte too. Targets are mostly
// filled with magenta first, which exposes pixels left unwritten or written outside the requested
// rectangle. TargetRectOf is checked against the mapping formula, and the last test takes a
// composed frame through the scaler.
bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y) {
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.width()) * 4) != 0) return false;
  }
  return true;
}

TEST(ScreenScaler, FastPathsGiveThePlainMapping) {
  const QImage source = test::PatternBackground(5);
  // The views at ratios 1, 1.25, 1.5, 2 and 3, full screen's multiples, and sizes that are none.
  for (const QSize size : {QSize(418, 418), QSize(627, 627), QSize(836, 836), QSize(1254, 1254), QSize(2090, 2090),
                           QSize(523, 522), QSize(500, 500), QSize(419, 419), QSize(200, 200), QSize(836, 1254)}) {
    QImage fast(size, QImage::Format_RGB32);
    QImage plain(size, QImage::Format_RGB32);
    // Without this fill, a pixel the fast path skipped could match by chance.
    fast.fill(Qt::magenta);
    ScaleNearest(source, fast);
    ScaleNearestPlain(source, plain);
    EXPECT_TRUE(SamePixels(fast, plain)) << size.width() << " x " << size.height();
  }
}

TEST(ScreenScaler, APictureRectangleGetsTheMappingAndTheRestIsBlack) {
  const QImage source = test::PatternBackground(3);
  const QSize target(1280, 980);
  // The picture is centred: (1280 - 836) / 2 is 222 and (980 - 836) / 2 is 72. It ends at column
  // 1057 and row 907.
  const QRect picture(222, 72, 836, 836);
  QImage whole(picture.size(), QImage::Format_RGB32);
  ScaleNearestPlain(source, whole);
  // The parts are the whole target, one across the picture's top-left corner, one across its
  // bottom-right corner, and one wholly outside it, which must come out black. Pixels outside the
  // part must stay magenta.
  for (const QRect& part : {QRect(QPoint(0, 0), target), QRect(200, 60, 100, 40), QRect(1000, 900, 280, 80), QRect(0, 0, 10, 10)}) {
    QImage shown(target, QImage::Format_RGB32);
    shown.fill(Qt::magenta);
    ScaleNearestRect(source, shown, part, picture);
    for (int y = 0; y < target.height(); y += 3) {
      for (int x = 0; x < target.width(); x += 3) {
        QRgb expected = QColor(Qt::magenta).rgb();
        if (part.contains(x, y)) expected = picture.contains(x, y) ? whole.pixel(x - picture.left(), y - picture.top()) : qRgb(0, 0, 0);
        ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, expected | 0xFF000000u) << x << "," << y;
      }
    }
  }
}

TEST(ScreenScaler, ARectangleIsScaledLikeTheWhole) {
  const QImage source = test::PatternBackground(8);
  for (int edge : {418, 627, 836}) {
    QImage whole(edge, edge, QImage::Format_RGB32);
    ScaleNearestPlain(source, whole);
    QImage part(edge, edge, QImage::Format_RGB32);
    part.fill(Qt::magenta);
    // The rectangle need not start where a source pixel does. At 627, where two source pixels
    // become three, it starts at column 125, the last of such a group of three; at 836 it starts
    // at column 167, the second of a pair.
    const QRect rect(edge / 5, edge / 3, edge / 4, 37);
    ScaleNearestRect(source, part, rect);
    for (int y = 0; y < edge; ++y) {
      for (int x = 0; x < edge; ++x) {
        const QRgb expected = rect.contains(x, y) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb();
        ASSERT_EQ(part.pixel(x, y), expected) << edge << ": " << x << "," << y;
      }
    }
  }
}

TEST(ScreenScaler, TargetRectCoversExactlyThePixelsShowingTheSourceRect) {
  const QSize source(418, 418);
  for (int edge : {418, 627, 836, 500}) {
    const QSize target(edge, edge);
    for (const QRect& r : {QRect(0, 0, 22, 22), QRect(22 * 5, 22 * 7, 22, 22), QRect(396, 396, 22, 22),
                           QRect(109, 179, 200, 60), QRect(1, 3, 1, 1), QRect(0, 0, 418, 418)}) {
      const QRect t = TargetRectOf(r, source, target);
      for (int i = 0; i < edge; ++i) {
        // Target pixel i shows source pixel i * 418 / edge, rounded down. At 627 the source
        // columns 110 to 131 are shown by target columns 165 to 197, so the returned rectangle
        // must be 33 wide, neither a pixel more nor less.
        const int shown = static_cast<int>(std::int64_t{i} * 418 / edge);
        const bool inSource = shown >= r.left() && shown <= r.right();
        EXPECT_EQ(i >= t.left() && i <= t.right(), inSource) << edge << " column " << i;
        const bool inSourceRows = shown >= r.top() && shown <= r.bottom();
        EXPECT_EQ(i >= t.top() && i <= t.bottom(), inSourceRows) << edge << " row " << i;
      }
    }
  }
}

TEST(ScreenScaler, PlainMappingIsNearestNeighbour) {
  QImage source(4, 2, QImage::Format_RGB32);
  for (int x = 0; x < 4; ++x) {
    // Red holds the source column and green the source row, so each target pixel tells where it
    // was taken from.
    source.setPixel(x, 0, qRgb(x, 0, 0));
    source.setPixel(x, 1, qRgb(x, 1, 0));
  }
  QImage target(6, 3, QImage::Format_RGB32);
  ScaleNearestPlain(source, target);
  // 150 %: a, a, b across; the first line twice, the second once.
  const int columns[] = {0, 0, 1, 2, 2, 3};
  const int rows[] = {0, 0, 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(target.pixel(i, j), qRgb(columns[i], rows[j], 0)) << i << "," << j;
  }
}

TEST(ScreenScaler, CellsAreFortyFourPixelsAtTwoHundredPercent) {
  FramePictures pictures;
  QImage black(418, 418, QImage::Format_RGB32);
  black.fill(Qt::black);
  pictures.background = black;
  QImage solid(22, 22, QImage::Format_ARGB32_Premultiplied);
  solid.fill(qRgb(0, 255, 0));
  pictures.wall1 = solid;
  FrameCompositor compositor;
  compositor.SetPictures(pictures);
  Grid layer;
  layer.at(5, 7) = CellWall1;
  QImage frame;
  compositor.Compose(layer, frame);
  QImage shown(836, 836, QImage::Format_RGB32);
  ScaleNearest(frame, shown);
  int green = 0;
  for (int y = 0; y < 836; ++y) {
    for (int x = 0; x < 836; ++x) {
      // Cell (5, 7) starts at 110, 154 in the frame, which doubles to 220, 308, and its 22 pixels
      // become 44.
      const bool inCell = x >= 220 && x < 264 && y >= 308 && y < 352;
      const bool isGreen = (shown.pixel(x, y) & 0xFFFFFFu) == 0x00FF00u;
      EXPECT_EQ(isGreen, inCell) << x << "," << y;
      // Stopping at the first wrong pixel keeps a misplaced cell from printing a failure for each
      // of many pixels.
      if (isGreen != inCell) return;
      green += isGreen;
    }
  }
  EXPECT_EQ(green, 44 * 44);
}

}  // namespace
}  // namespace gv
