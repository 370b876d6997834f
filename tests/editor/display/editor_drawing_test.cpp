// SPDX-License-Identifier: GPL-3.0-or-later
// Composing the surface from the working level: background, keyed cell pictures, characters.
#include "editor/display/editor_drawing.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <random>

#include "tests/editor/editor_fixture.h"

namespace gv::test {
namespace {

// Loads the pictures once per test and renders whatever the level holds at that moment, so a test
// can change the level between two renders and compare the images.
class EditorDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(LoadEditorSprites(sprites, folder.imageFolder()), "");
    // Each layer is expected from its own scheme: background 2, food 3, wall 1 from 4 and wall 2
    // from 5. With four different numbers, a mixed-up order shows as a wrong colour.
    ASSERT_EQ(LoadSchemes(schemes, folder.imageFolder(), {2, 3, 4, 5}), "");
  }
  QImage Render(bool showChar) const { return RenderEditorSurface(level, sprites, schemes, showChar); }
  // The middle and a corner pixel of cell (x, y).
  static QPoint Mid(int x, int y) { return {22 * x + 11, 22 * y + 11}; }
  // Cells are 22 pixels wide, so cell (x, y) covers 22x to 22x + 21, and this is its top left
  // pixel.
  static QPoint Corner(int x, int y) { return {22 * x, 22 * y}; }

  ProgramFolder folder;
  EditorSprites sprites;
  SchemePictures schemes;
  LevelRecord level = BlankLevel();
};

TEST_F(EditorDrawing, BackgroundAndMazeWithTheKey) {
  level.cell(0, 0) = 1;
  level.cell(1, 0) = 2;
  level.cell(2, 0) = 3;
  level.cell(3, 0) = 4;
  level.cell(4, 0) = 7;  // not a board code: the background shows
  level.cell(18, 18) = 3;
  const QImage image = Render(false);
  // 19 cells of 22 pixels make 418.
  ASSERT_EQ(image.size(), QSize(418, 418));
  EXPECT_TRUE(PixelIs(image, Mid(0, 0).x(), Mid(0, 0).y(), FoodColour(3)));
  EXPECT_TRUE(PixelIs(image, Mid(1, 0).x(), Mid(1, 0).y(), ShieldColour()));
  EXPECT_TRUE(PixelIs(image, Mid(2, 0).x(), Mid(2, 0).y(), Wall1Colour(4)));
  EXPECT_TRUE(PixelIs(image, Mid(3, 0).x(), Mid(3, 0).y(), Wall2Colour(5)));
  EXPECT_TRUE(PixelIs(image, Mid(4, 0).x(), Mid(4, 0).y(), BackgroundColour(2)));
  EXPECT_TRUE(PixelIs(image, Mid(18, 18).x(), Mid(18, 18).y(), Wall1Colour(4)));
  // The white corners of the cell pictures are keyed out: the background shows through.
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelIs(image, Corner(x, 0).x() + 21, 21, BackgroundColour(2))) << x;
  // Pixel 300 falls in cell 13 (286 to 307), which this level leaves empty.
  EXPECT_TRUE(PixelIs(image, 300, 300, BackgroundColour(2)));
}

TEST_F(EditorDrawing, CharactersOnlyWhenCheckedGhostsOverTheGobblerAndWalls) {
  level.cell(5, 5) = 3;
  level.gobbler.startX = 5;
  level.gobbler.startY = 5;
  level.ghosts[0].startX = 1;  // red on cell (1, 1)
  level.ghosts[0].startY = 1;
  level.ghosts[1].startX = 1;  // cyan on the same cell covers red
  level.ghosts[1].startY = 1;
  level.ghosts[2].startX = 5;  // green over the Gobbler and the wall
  level.ghosts[2].startY = 5;
  level.ghosts[3].startX = 9;
  level.ghosts[3].startY = 2;

  const QImage off = Render(false);
  EXPECT_TRUE(PixelIs(off, Mid(5, 5).x(), Mid(5, 5).y(), Wall1Colour(4)));
  EXPECT_TRUE(PixelIs(off, Mid(1, 1).x(), Mid(1, 1).y(), BackgroundColour(2)));

  const QImage on = Render(true);
  // Ghosts are drawn in index order, so the later one wins on a shared cell. The colour numbers
  // count from one: ghosts[1] has colour 2.
  EXPECT_TRUE(PixelIs(on, Mid(1, 1).x(), Mid(1, 1).y(), GhostColour(2)));
  EXPECT_TRUE(PixelIs(on, Mid(5, 5).x(), Mid(5, 5).y(), GhostColour(3)));
  EXPECT_TRUE(PixelIs(on, Mid(9, 2).x(), Mid(9, 2).y(), GhostColour(4)));
  // The middle of cell (5, 5) is (121, 121), so this is (131, 131), the cell's last pixel. Wall,
  // Gobbler and ghost are all white there, and a single layer drawn without the key would hide the
  // background.
  EXPECT_TRUE(PixelIs(on, Mid(5, 5).x() + 10, Mid(5, 5).y() + 10, BackgroundColour(2)))
      << "every keyed layer lets the one beneath show through its white";

  // Moves the green ghost one cell aside, which uncovers the Gobbler beneath it.
  level.ghosts[2].startX = 6;
  const QImage gobblerSeen = Render(true);
  EXPECT_TRUE(PixelIs(gobblerSeen, Mid(5, 5).x(), Mid(5, 5).y(), GobblerColour(4))) << "a new level faces right";
}

TEST_F(EditorDrawing, GobblerDirections) {
  struct Case {
    std::int16_t dx;
    std::int16_t dy;
    int picture;
  };
  // Only the exact unit steps up, down and left choose pictures 1 to 3; y grows downwards, so (0,
  // -1) is up. Everything else, standing still, diagonals and out-of-range values included, falls
  // back to picture 4, facing right.
  for (const Case& c : {Case{0, -1, 1}, Case{0, 1, 2}, Case{-1, 0, 3}, Case{1, 0, 4}, Case{0, 0, 4}, Case{1, 1, 4},
                        Case{-1, -1, 4}, Case{2, 0, 4}, Case{-32768, 5, 4}}) {
    level.gobbler.startX = 3;
    level.gobbler.startY = 3;
    level.gobbler.startDirX = c.dx;
    level.gobbler.startDirY = c.dy;
    // Ghosts are drawn over the Gobbler, so they are parked in the far corner, away from (3, 3).
    for (auto& ghost : level.ghosts) ghost.startX = ghost.startY = 18;
    EXPECT_EQ(EditorGobblerDirection(c.dx, c.dy), c.picture);
    EXPECT_TRUE(PixelIs(Render(true), Mid(3, 3).x(), Mid(3, 3).y(), GobblerColour(c.picture)))
        << "(" << c.dx << ", " << c.dy << ")";
  }
}

TEST_F(EditorDrawing, StartCellsOffTheBoardAreNotDrawn) {
  level.gobbler.startX = 19;
  level.gobbler.startY = 0;
  // Ghost 0 gets column 255, the others rows 20, 21 and 22, so both axes are tried. The Gobbler
  // stands on column 19, the first one past the edge.
  for (std::size_t g = 0; g < 4; ++g) {
    level.ghosts[g].startX = static_cast<std::uint8_t>(g == 0 ? 255 : 0);
    level.ghosts[g].startY = static_cast<std::uint8_t>(g == 0 ? 0 : 19 + g);
  }
  const QImage with = Render(true);
  // Comparing whole images also catches a character that is drawn partly or at a wrapped position.
  EXPECT_EQ(with, Render(false));
}

TEST_F(EditorDrawing, NoBackgroundShowsBlack) {
  SchemePictures none;
  level.cell(0, 0) = 1;
  const QImage image = RenderEditorSurface(level, sprites, none, true);
  EXPECT_TRUE(PixelIs(image, 300, 300, qRgb(0, 0, 0)));
  // 22 pixels below the middle of cell (0, 0) is the middle of the empty cell (0, 1).
  EXPECT_TRUE(PixelIs(image, Mid(0, 0).x(), Mid(0, 0).y() + 22, qRgb(0, 0, 0)));
}

TEST_F(EditorDrawing, MarksFrameTheCheckedCellsAndLeaveTheRest) {
  level.cell(3, 3) = 3;
  const QImage plain = Render(false);
  // The copy shares its pixels with the plain image until the painter writes to it, and then gets
  // its own, so the plain image stays as the reference.
  QImage marked = plain;
  {
    // The inner block ends the painter before the image is read and copied below.
    QPainter painter(&marked);
    DrawCellMarks(painter, {{3, 3}, {0, 0}, {19, 2}, {-1, 0}});  // the last two lie off the board
  }
  for (const QPoint cell : {QPoint(3, 3), QPoint(0, 0)}) {
    // Across a marked cell, the outermost pixel is black, the frame colour lies at offset 2, and
    // the middle keeps a tinted picture.
    EXPECT_TRUE(PixelIs(marked, 22 * cell.x() + 2, 22 * cell.y() + 11, kCellMarkRgb)) << cell.x();
    EXPECT_TRUE(PixelIs(marked, 22 * cell.x(), 22 * cell.y() + 11, qRgb(0, 0, 0))) << cell.x();
    EXPECT_NE(marked.pixel(Mid(cell.x(), cell.y())), plain.pixel(Mid(cell.x(), cell.y()))) << "tinted";
  }
  // Only the marked cells changed.
  QImage outside = marked;
  QImage before = plain;
  // Blacks out the two marked cells in both copies, (3, 3) starting at pixel 66, so that any
  // difference left lies outside the marks.
  for (QImage* image : {&outside, &before}) {
    QPainter p(image);
    p.fillRect(QRect(0, 0, 22, 22), Qt::black);
    p.fillRect(QRect(66, 66, 22, 22), Qt::black);
  }
  EXPECT_EQ(outside, before);
}

TEST_F(EditorDrawing, DrawingAPartGivesThePixelsOfTheWholeThereAndTouchesNothingElse) {
  // The fixed seed gives the same levels and areas on each run, so a failing round can be
  // repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // The values run from 0 to 5, so a code beyond wall 2 (4) turns up as well.
    for (std::uint8_t& cell : level.board) cell = static_cast<std::uint8_t>(random() % 6);
    level.gobbler.startX = static_cast<std::uint8_t>(random() % 19);
    level.gobbler.startY = static_cast<std::uint8_t>(random() % 19);
    for (GhostSetup& g : level.ghosts) {
      g.startX = static_cast<std::uint8_t>(random() % 19);
      g.startY = static_cast<std::uint8_t>(random() % 19);
    }
    const bool showChar = round % 2 == 0;
    const QImage whole = Render(showChar);
    // One cell, cell-aligned blocks, and parts that cut cells anywhere, the board's edges included.
    const int x = static_cast<int>(random() % 430) - 6, y = static_cast<int>(random() % 430) - 6;
    const int cx = static_cast<int>(random() % 19), cy = static_cast<int>(random() % 19);
    // With cx at 18 the second block starts at pixel 396 and runs 22 pixels past the right edge.
    // The last area keeps only an 18-pixel square on the board.
    for (const QRect& area : {QRect(22 * cx, 22 * cy, 22, 22), QRect(22 * cx, 22 * cy, 44, 66),
                              QRect(x, y, static_cast<int>(random() % 60) + 1, static_cast<int>(random() % 60) + 1),
                              QRect(400, 400, 40, 40)}) {
      QImage part(418, 418, QImage::Format_RGB32);
      // A marker colour: a pixel still holding it was not painted, which shows any drawing outside
      // the area.
      part.fill(qRgb(1, 2, 3));
      {
        QPainter painter(&part);
        // No clip is set on the painter here, so the function itself has to keep characters and
        // cells that straddle the border inside the area.
        DrawEditorSurface(painter, level, sprites, schemes, showChar, area);
      }
      // Only the part of the area that lies on the image can hold drawn pixels; the rest of the
      // image must keep the marker.
      const QRect inside = area & part.rect();
      for (int py = 0; py < 418; ++py) {
        for (int px = 0; px < 418; ++px) {
          const QRgb expected = inside.contains(px, py) ? whole.pixel(px, py) : qRgb(1, 2, 3);
          ASSERT_EQ(part.pixel(px, py), expected) << "round " << round << ", area " << area.x() << "," << area.y() << " "
                                                  << area.width() << "x" << area.height() << ", pixel " << px << "," << py;
        }
      }
    }
  }
}

TEST_F(EditorDrawing, SpriteLoadingNamesTheMissingFile) {
  // The green ghost is the eighth of nine names and the shield the first. Loading in that order
  // would have read the shield before failing, so the null check below shows that the target is
  // filled only once everything is read.
  std::filesystem::remove(folder.imageFolder() / "ghost" / "ggreen_up.bmp");
  // A new object is needed, because the fixture's sprites were already filled in SetUp.
  EditorSprites fresh;
  const std::string error = LoadEditorSprites(fresh, folder.imageFolder());
  EXPECT_NE(error.find("ggreen_up.bmp"), std::string::npos) << error;
  EXPECT_TRUE(fresh.ShieldPelletSprite.isNull()) << "nothing is half loaded";
}

TEST_F(EditorDrawing, SpriteFileNamesAndOrder) {
  const auto names = EditorSpriteNames();
  // The order carries meaning: the Gobbler files follow directions 1 to 4 (up, down, left, right),
  // and the ghosts follow their index in the level.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
            (std::vector<std::string>{"item\\Protect.bmp", "gob\\close_up.bmp", "gob\\close_dn.bmp", "gob\\close_lf.bmp",
                                      "gob\\close_rg.bmp", "ghost\\gred_up.bmp", "ghost\\gcyan_up.bmp",
                                      "ghost\\ggreen_up.bmp", "ghost\\gyellow_up.bmp"}));
}

}  // namespace
}  // namespace gv::test
