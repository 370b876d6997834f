// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/screen_presenter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "tests/game/qt/support/test_pictures.h"

namespace gv {
namespace {

// The tests drive a ScreenPresenter through its Show calls and check two results: the region each
// call returns as needing new paint, and the pixels it leaves in picture(). The expected frame
// comes from ComposeFrameWithPainter, run on the same layer and pictures, and pixels are compared
// with their alpha forced to 255 so that only colour counts. Every fixture test starts with a
// fresh presenter that already has its pictures, schemes and font but has shown no screen. Order
// matters within a test, because a Show call's region depends on what was shown before it.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

// The title is red and the pause picture white, so one sampled pixel tells which of them is on
// view. The title fills the 418 x 418 picture, which is 19 cells of 22 pixels each way.
struct PresenterFixture : ::testing::Test {
  PresenterFixture() {
    pictures = test::TestFramePictures();
    title = QImage(418, 418, QImage::Format_RGB32);
    title.fill(qRgb(200, 10, 10));
    pause = QImage(200, 60, QImage::Format_RGB32);
    pause.fill(qRgb(255, 255, 255));  // white, drawn opaque: no key on the pause picture
    presenter.SetFixedPictures(pictures, title, pause);
    // The schemes hold the same pictures that the tests hand to ComposeFrameWithPainter. If the
    // two differed, the composed frames would no longer describe what the presenter should show.
    schemes.background = pictures.background;
    schemes.food = pictures.food;
    schemes.wall1 = pictures.wall1;
    schemes.wall2 = pictures.wall2;
    presenter.SetSchemes(schemes);
    QFont font(QStringLiteral("Lato"));
    // The size is set in pixels, not points, so the text height does not follow the screen's
    // resolution; the hall of fame test looks for text in fixed pixel rectangles.
    font.setPixelSize(24);
    font.setWeight(QFont::Black);
    presenter.SetHallOfFameFont(font);
  }
  FramePictures pictures;
  QImage title;
  QImage pause;
  SchemePictures schemes;
  ScreenPresenter presenter;
};

TEST_F(PresenterFixture, ShowsNothingUntilAScreenIsPresentedThenTheTitle) {
  EXPECT_EQ(presenter.screen(), ScreenKind::Nothing);
  EXPECT_EQ(At(presenter.picture(), 200, 200), qRgb(0, 0, 0));
  EXPECT_FALSE(presenter.ShowTitle().isEmpty());
  // The call inside the check is itself the second presentation, so this depends on the line above
  // having run first.
  EXPECT_TRUE(presenter.ShowTitle().isEmpty()) << "a title already shown needs no new paint";
  EXPECT_EQ(At(presenter.picture(), 200, 200), qRgb(200, 10, 10));
}

TEST_F(PresenterFixture, AFrameIsRepaintedOnlyWhenItsLayerChanges) {
  Grid layer;
  layer.at(1, 1) = CellWall1;
  EXPECT_FALSE(presenter.ShowFrame(layer).isEmpty());
  EXPECT_TRUE(presenter.ShowFrame(layer).isEmpty());
  layer.at(2, 1) = CellFood;
  EXPECT_FALSE(presenter.ShowFrame(layer).isEmpty());
  QImage expected;
  ComposeFrameWithPainter(pictures, layer, expected);
  const QImage& shown = presenter.picture();
  for (int y = 0; y < 418; y += 3) {
    for (int x = 0; x < 418; x += 3) ASSERT_EQ(At(shown, x, y), At(expected, x, y)) << x << "," << y;
  }
  // The layer has not changed since the last ShowFrame, so only the change of screen can explain
  // the repaint two lines down.
  EXPECT_FALSE(presenter.ShowTitle().isEmpty());
  EXPECT_FALSE(presenter.ShowFrame(layer).isEmpty()) << "back from another screen the frame is shown again";
}

TEST_F(PresenterFixture, OnlyTheChangedCellsAndThePauseTrailAreRepainted) {
  Grid layer;
  layer.Fill(CellFood);
  EXPECT_EQ(presenter.ShowFrame(layer), QRegion(0, 0, 418, 418)) << "a new screen is repainted whole";
  layer.at(3, 4) = GobblerCode(1, 4);
  layer.at(18, 0) = CellEmpty;
  // A cell's rectangle starts at its column and row times 22: cell (3, 4) lies at 66, 88 and cell
  // (18, 0) at 396, 0. The regions must match exactly, so repainting a neighbour as well would
  // fail.
  EXPECT_EQ(presenter.ShowFrame(layer), QRegion(66, 88, 22, 22) + QRegion(396, 0, 22, 22));
  EXPECT_TRUE(presenter.ShowFrame(layer).isEmpty());

  EXPECT_EQ(presenter.ShowPause(110, 180), QRegion(0, 0, 418, 418));
  // The old place must get the frame back and the new one the picture. The region is the union of
  // the two, not their bounding box: pixel (310, 180) lies in that box but in neither rectangle.
  EXPECT_EQ(presenter.ShowPause(111, 181), QRegion(110, 180, 200, 60) + QRegion(111, 181, 200, 60));

  // New schemes repaint the next frame whole, even with the same layer.
  presenter.ShowFrame(layer);
  // The frame is back on view before the schemes are set, so the whole repaint cannot be put down
  // to leaving the pause screen.
  presenter.SetSchemes(schemes);
  EXPECT_EQ(presenter.ShowFrame(layer), QRegion(0, 0, 418, 418));
}

TEST_F(PresenterFixture, FramesComposedCellByCellMatchTheWholeFrame) {
  // A fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(5);
  const std::int16_t codes[] = {0, CellFood, CellWall1, CellWall2, CellBerry, GhostCode(2, 3), SickGhostCode(1), GobblerCode(1, 2)};
  // The layer lives outside the loop, so changes pile up: a round alters at most 15 cells, fewer
  // when a cell is drawn twice or gets the code it already had.
  Grid layer;
  for (int round = 0; round < 8; ++round) {
    for (int n = 0; n < 15; ++n) layer.cells[random() % layer.cells.size()] = codes[random() % std::size(codes)];
    presenter.ShowFrame(layer);
    // In round 4 the picture covers columns 54 to 253 and rows 60 to 119, which the comparison
    // leaves out. Round 5 compares them again, so the next frame must have wiped the pause picture
    // away.
    if (round == 4) presenter.ShowPause(50 + round, 60);  // the pause screen in between
    QImage expected;
    ComposeFrameWithPainter(pictures, layer, expected);
    const QImage shown = presenter.picture().copy();
    for (int y = 0; y < 418; ++y) {
      for (int x = 0; x < 418; ++x) {
        const bool inPause = round == 4 && x >= 54 && x < 254 && y >= 60 && y < 120;
        if (!inPause) {
          ASSERT_EQ(At(shown, x, y), At(expected, x, y)) << "round " << round << " " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(PresenterFixture, PausePictureStandsOpaqueOverTheFrozenFrame) {
  Grid layer;
  layer.Fill(CellWall2);
  presenter.ShowFrame(layer);
  QImage frozen;
  ComposeFrameWithPainter(pictures, layer, frozen);
  struct Case {
    int x, y;
  };
  // The places are the middle, the top-left corner and the farthest one that fits, since 418 - 200
  // is 218 and 418 - 60 is 358. No frame is shown in between, so each case must also clear the
  // picture of the case before.
  for (const Case c : {Case{109, 179}, Case{0, 0}, Case{218, 358}}) {
    EXPECT_FALSE(presenter.ShowPause(c.x, c.y).isEmpty());
    EXPECT_TRUE(presenter.ShowPause(c.x, c.y).isEmpty());
    const QImage& shown = presenter.picture();
    for (int y = 0; y < 418; ++y) {
      for (int x = 0; x < 418; ++x) {
        const bool inPause = x >= c.x && x < c.x + 200 && y >= c.y && y < c.y + 60;
        const QRgb expected = inPause ? qRgb(255, 255, 255) : At(frozen, x, y);
        ASSERT_EQ(At(shown, x, y), expected) << "pause at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(PresenterFixture, APauseStepLeavesTheFrameWhereThePictureWasAndThePictureWhereItIs) {
  // A frame with a different pixel in every cell, so that a pixel of the picture left behind, or
  // of the frame copied from the wrong place, shows.
  Grid layer;
  // With 19 cells to a row, and 19 leaving 1 when divided by 3, each row starts one code further
  // on: row 0 with a wall, row 1 with food. Neighbours across and down therefore differ.
  for (int i = 0; i < kGridSize * kGridSize; ++i) {
    layer.at(i % kGridSize, i / kGridSize) = static_cast<std::int16_t>(i % 3 == 0 ? CellWall1 : i % 3 == 1 ? CellFood : CellEmpty);
  }
  presenter.ShowFrame(layer);
  QImage frame;
  ComposeFrameWithPainter(pictures, layer, frame);
  struct Move {
    QPoint from, to;
  };
  // The four diagonal steps, the edges where the picture turns, a step along one axis, a jump.
  const Move moves[] = {{{110, 180}, {111, 181}}, {{111, 181}, {110, 180}}, {{110, 181}, {111, 180}},
                        {{111, 180}, {110, 181}}, {{218, 0}, {217, 1}},     {{0, 358}, {1, 357}},
                        {{50, 50}, {53, 50}},     {{50, 50}, {50, 46}},     {{0, 0}, {218, 358}}};
  for (const Move& move : moves) {
    // ShowFrame is not called again in this loop, so the frame under the pause picture also has to
    // outlast the title screen.
    presenter.ShowTitle();  // each move from a fresh pause screen
    presenter.ShowPause(move.from.x(), move.from.y());
    presenter.ShowPause(move.to.x(), move.to.y());
    const QImage& shown = presenter.picture();
    // From (50, 50) to (53, 50), columns 50 to 52 must return to the frame while 250 to 252 turn
    // white. In the last jump the two rectangles share no pixel.
    const QRect picture(move.to, QSize(200, 60));
    for (int y = 0; y < 418; ++y) {
      for (int x = 0; x < 418; ++x) {
        const QRgb expected = picture.contains(x, y) ? qRgb(255, 255, 255) : At(frame, x, y);
        ASSERT_EQ(At(shown, x, y), expected) << "move " << move.from.x() << "," << move.from.y() << " to "
                                             << move.to.x() << "," << move.to.y() << ", pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(PresenterFixture, EveryPauseFreezesTheLastFramePresented) {
  // A life begins paused; then it is played (the pause ended at another place) and paused again.
  Grid layer;
  layer.Fill(CellFood);
  presenter.ShowFrame(layer);
  for (int step = 1; step <= 40; ++step) {
    presenter.ShowPause(109 + step, 179 + step);
  }
  for (int tick = 0; tick < 19; ++tick) {
    layer.at(tick, 2) = CellEmpty;  // pellets eaten along row 2
    presenter.ShowFrame(layer);
  }
  // The earlier pause ended at (149, 219), reaching column 348 and row 278. Any remnant beyond the
  // rectangle skipped below would show, as would pellets in row 2 if an older frame were frozen.
  presenter.ShowPause(110, 180);
  QImage last;
  ComposeFrameWithPainter(pictures, layer, last);
  const QImage& shown = presenter.picture();
  for (int y = 0; y < 418; ++y) {
    for (int x = 0; x < 418; ++x) {
      if (x >= 110 && x < 310 && y >= 180 && y < 240) continue;
      ASSERT_EQ(At(shown, x, y), At(last, x, y)) << "pixel " << x << "," << y;
    }
  }
}

TEST_F(PresenterFixture, NewSchemesDoNotChangeAFrameAlreadyPresented) {
  Grid layer;
  layer.at(0, 0) = CellFood;
  presenter.ShowFrame(layer);
  SchemePictures other;
  other.background = test::PatternBackground(99);
  other.food = test::KeyedSprite(qRgb(1, 2, 3), 9);
  other.wall1 = other.wall2 = other.food;
  presenter.SetSchemes(other);
  // Pixel (300, 300) lies in cell (13, 13), which stays empty, so it shows the background alone.
  // The cell changed next is far from it, so only a whole repaint can bring the new background
  // there.
  EXPECT_EQ(At(presenter.picture(), 300, 300), At(pictures.background, 300, 300));
  layer.at(1, 0) = CellFood;
  presenter.ShowFrame(layer);
  EXPECT_EQ(At(presenter.picture(), 300, 300), At(other.background, 300, 300));
}

// Whether any pixel of the rectangle is lit (the rest of the hall of fame is black).
bool Lit(const QImage& image, const QRect& rect) {
  // QRect's right() and bottom() are the last column and row inside the rectangle, hence the
  // inclusive bounds.
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0) return true;
    }
  }
  return false;
}

HighScoreEntry Entry(const char* name, std::int16_t level, std::int32_t score) {
  HighScoreEntry entry;
  // At most ten bytes are copied and never the terminating zero, so a ten-character name is stored
  // without one.
  std::memcpy(entry.name.data(), name, std::min<std::size_t>(std::strlen(name), 10));
  entry.level = level;
  entry.score = score;
  return entry;
}

TEST_F(PresenterFixture, HallOfFameWritesNamesLevelsAndScoresInTheirColumns) {
  HighScoreTable table{};
  table[0] = Entry("ALICE     ", 12, 999);
  table[1] = Entry("BOB       ", 3, 0);
  EXPECT_FALSE(presenter.ShowHallOfFame(table).isEmpty());
  EXPECT_TRUE(presenter.ShowHallOfFame(table).isEmpty());
  const QImage shown = presenter.picture().copy();

  EXPECT_TRUE(Lit(shown, QRect(130, 10, 200, 28))) << "Hall-of-Fame";
  EXPECT_FALSE(Lit(shown, QRect(0, 0, 125, 70)));
  // Place n is written from y = 40 + 32 * n, which gives 72 for the first and 104 for the second.
  const int line1 = 72;
  const int line2 = 104;
  EXPECT_TRUE(Lit(shown, QRect(30, line1, 200, 28)));   // ALICE
  EXPECT_TRUE(Lit(shown, QRect(270, line1, 45, 28)));   // 12
  EXPECT_TRUE(Lit(shown, QRect(320, line1, 98, 28)));   // 9,990
  EXPECT_FALSE(Lit(shown, QRect(0, line1, 29, 28)));
  EXPECT_TRUE(Lit(shown, QRect(270, line2, 45, 28)));   // 3
  EXPECT_FALSE(Lit(shown, QRect(320, line2 + 2, 98, 26))) << "a score of 0 shows nothing";
  // An empty place still shows its level 0 and no score.
  const int line10 = 40 + 32 * 10;
  EXPECT_TRUE(Lit(shown, QRect(270, line10, 45, 28)));
  EXPECT_FALSE(Lit(shown, QRect(30, line10 + 2, 200, 26)));
  EXPECT_FALSE(Lit(shown, QRect(320, line10 + 2, 98, 26)));

  // Only the score changes, so the presenter has to notice a difference in that field alone.
  table[1].score = 5;
  EXPECT_FALSE(presenter.ShowHallOfFame(table).isEmpty());
  EXPECT_TRUE(Lit(presenter.picture(), QRect(320, line2 + 2, 98, 26)));
}

TEST(StoredName, StopsAtTheFirstZeroByteAndReadsLatin1) {
  HighScoreEntry entry;
  EXPECT_EQ(StoredName(entry), QString());
  // These ten bytes contain no zero, so the whole field is read and the trailing spaces stay. The
  // byte F6 is ö in Latin-1 but would not be valid here as UTF-8.
  std::memcpy(entry.name.data(), "J\xF6rg      ", 10);
  EXPECT_EQ(StoredName(entry), QStringLiteral("J\u00F6rg      "));
}

}  // namespace
}  // namespace gv
