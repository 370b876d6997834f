// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/frame_compositor.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/game/qt/support/test_pictures.h"

namespace gv {
namespace {

// Every code the display layer can hold, and a few it never should.
std::vector<std::int16_t> AllCodes() {
  // The loops below add 16 ghost codes and 8 gobbler codes to these 19. A repeated code would only
  // be drawn more often by the random tests.
  std::vector<std::int16_t> codes = {0, 240, 241, 242, 243, 244, 245, 250, 251, 51, 52, 53, 54, -1, 7, 15, 99, 115, 300};
  for (int g = 1; g <= 4; ++g) {
    for (int d = 1; d <= 4; ++d) codes.push_back(GhostCode(g, d));
  }
  for (int p = 0; p <= 1; ++p) {
    for (int d = 1; d <= 4; ++d) codes.push_back(GobblerCode(p, d));
  }
  return codes;
}

// Forces the alpha byte to full, so images of different formats compare by colour alone.
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// Counts pixels that differ and reports the first one.
::testing::AssertionResult SameImage(const QImage& a, const QImage& b) {
  // The sizes have to agree first, because the loop reads both images at the coordinates of the
  // first.
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
  int differing = 0;
  QString first;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (Pixel(a, x, y) != Pixel(b, x, y)) {
        // The increment after the comparison lets only the first difference fill in the text,
        // while the count goes on.
        if (differing++ == 0) first = QStringLiteral("(%1, %2): %3 vs %4").arg(x).arg(y).arg(Pixel(a, x, y), 8, 16).arg(Pixel(b, x, y), 8, 16);
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " pixels differ, first " << first.toStdString();
}

TEST(FrameCompositor, EqualsThePlainPainterOnRandomLayers) {
  const FramePictures pictures = test::TestFramePictures();
  FrameCompositor compositor;
  compositor.SetPictures(pictures);
  const std::vector<std::int16_t> codes = AllCodes();
  // A fixed seed with a generator whose output the standard defines gives the same layers in each
  // run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    Grid layer;
    for (auto& cell : layer.cells) cell = codes[random() % codes.size()];
    // Both images start out null, so each way of composing has to create its own frame.
    QImage fast;
    QImage reference;
    compositor.Compose(layer, fast);
    ComposeFrameWithPainter(pictures, layer, reference);
    ASSERT_TRUE(SameImage(fast, reference)) << "round " << round;
  }
}

TEST(FrameCompositor, ComposingTheChangedCellsGivesTheWholeFrame) {
  const FramePictures pictures = test::TestFramePictures();
  FrameCompositor compositor;
  compositor.SetPictures(pictures);
  const std::vector<std::int16_t> codes = AllCodes();
  std::mt19937 random(11);
  Grid layer;
  for (auto& cell : layer.cells) cell = codes[random() % codes.size()];
  QImage frame;
  // Composed in full only once. Later rounds patch this same image, so a cell left stale in one
  // round still shows in the next comparison.
  compositor.Compose(layer, frame);
  for (int round = 0; round < 10; ++round) {
    Grid next = layer;
    std::array<bool, kCellCount> changed{};
    for (int n = 0; n < 12; ++n) {
      const std::size_t i = random() % next.cells.size();
      next.cells[i] = codes[random() % codes.size()];
      // Compared with the layer already drawn, not with the last pick: a cell picked twice that
      // ends on its old code counts as unchanged.
      changed[i] = next.cells[i] != layer.cells[i];
    }
    compositor.ComposeCells(next, changed, frame);
    QImage reference;
    ComposeFrameWithPainter(pictures, next, reference);
    ASSERT_TRUE(SameImage(frame, reference)) << "round " << round;
    layer = next;
  }
}

TEST(FrameCompositor, KeyedSpriteShowsTheBackgroundThroughPureWhiteOnly) {
  FramePictures pictures;
  pictures.background = test::PatternBackground(11);
  // Same colour and seed as the keyed sprite below, but with its white pixels kept, so it tells
  // pixel by pixel which ones should let the background through.
  const QImage unkeyed = test::UnkeyedSprite(qRgb(10, 20, 200), 5);
  pictures.wall1 = test::KeyedSprite(qRgb(10, 20, 200), 5);
  FrameCompositor compositor;
  compositor.SetPictures(pictures);
  Grid layer;
  // Column 3, row 2: with cells of 22 pixels its top-left corner is at (66, 44), the offset used
  // in the loop.
  layer.at(3, 2) = CellWall1;
  QImage frame;
  compositor.Compose(layer, frame);

  ASSERT_EQ(frame.size(), QSize(418, 418));
  int key = 0;
  int drawn = 0;
  for (int y = 0; y < 22; ++y) {
    for (int x = 0; x < 22; ++x) {
      const QRgb source = unkeyed.pixel(x, y) | 0xFF000000u;
      const QRgb shown = Pixel(frame, 66 + x, 44 + y);
      if (source == 0xFFFFFFFFu) {
        EXPECT_EQ(shown, Pixel(pictures.background, 66 + x, 44 + y)) << x << "," << y;
        ++key;
      } else {
        EXPECT_EQ(shown, source) << x << "," << y;
        ++drawn;
      }
    }
  }
  // Of the 484 pixels in the cell, enough must be of each kind, or the checks in the loop would
  // prove little.
  EXPECT_GT(key, 100);
  EXPECT_GT(drawn, 50);
  // Near-white is a colour like any other.
  EXPECT_EQ(Pixel(frame, 67, 45), qRgb(254, 255, 255));
  // Cells outside the sprite show the background unchanged.
  EXPECT_EQ(Pixel(frame, 0, 0), Pixel(pictures.background, 0, 0));
  EXPECT_EQ(Pixel(frame, 417, 417), Pixel(pictures.background, 417, 417));
}

TEST(FrameCompositor, EveryCodeDrawsThePictureTheLookupNames) {
  const FramePictures pictures = test::TestFramePictures();
  FrameCompositor compositor;
  compositor.SetPictures(pictures);
  struct Case {
    std::int16_t code;
    const QImage* picture;  // nullptr: the background only
  };
  // Ghost codes count both numbers from 1 and the array from 0, so GhostCode(2, 3) is
  // ghosts[1][2]. The first number of a gobbler code counts from 0: GobblerCode(1, 4) is
  // gobbler[1][3].
  const Case cases[] = {
      {CellFood, &pictures.food},           {CellShieldPellet, &pictures.shieldPellet},
      {CellBerry, &pictures.berry},         {CellCherry, &pictures.cherry},
      {CellLife, &pictures.life},           {CellBeer, &pictures.beer},
      {CellWall1, &pictures.wall1},         {CellWall2, &pictures.wall2},
      {GhostCode(1, 1), &pictures.ghosts[0][0]}, {GhostCode(2, 3), &pictures.ghosts[1][2]},
      {GhostCode(4, 4), &pictures.ghosts[3][3]}, {SickGhostCode(1), &pictures.ghosts[4][0]},
      {SickGhostCode(4), &pictures.ghosts[4][0]}, {GobblerCode(0, 1), &pictures.gobbler[0][0]},
      {GobblerCode(1, 4), &pictures.gobbler[1][3]}, {0, nullptr},
      {45, nullptr},                        {110, nullptr},
  };
  for (const Case& c : cases) {
    Grid layer;
    // The last cell of the grid, covering pixels 396 to 417 both ways.
    layer.at(18, 18) = c.code;
    QImage frame;
    compositor.Compose(layer, frame);
    FramePictures expectedPictures;
    expectedPictures.background = pictures.background;
    QImage expected = pictures.background.convertToFormat(QImage::Format_RGB32);
    if (c.picture != nullptr) {
      // The expected picture is put in the food slot and drawn by the plain painter, so the
      // expectation does not depend on the lookup of the code under test.
      expectedPictures.food = *c.picture;
      Grid one;
      one.at(18, 18) = CellFood;
      ComposeFrameWithPainter(expectedPictures, one, expected);
    }
    EXPECT_TRUE(SameImage(frame, expected)) << "code " << c.code;
  }
}

TEST(FrameCompositor, MissingPicturesDrawNothingAndMissingBackgroundIsBlack) {
  FramePictures pictures;
  pictures.food = test::KeyedSprite(qRgb(0, 200, 0), 3);
  FrameCompositor compositor;
  compositor.SetPictures(pictures);
  Grid layer;
  // No wall picture was given, so these cells must draw nothing; only the food in the corner has
  // one.
  layer.Fill(CellWall1);
  layer.at(0, 0) = CellFood;
  QImage frame;
  compositor.Compose(layer, frame);
  // Pixel 200 falls in cell 9 both ways (200 / 22), a wall without a picture over no background.
  EXPECT_EQ(Pixel(frame, 200, 200), qRgb(0, 0, 0));
  EXPECT_EQ(Pixel(frame, 11, 11), qRgb(0, 200, 0));
}

}  // namespace
}  // namespace gv
