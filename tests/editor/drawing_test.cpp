// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing with the mouse on lvlSurface: drags that paint every cell they cross, Ctrl+click fills an
// area, Shift+drag fills a rectangle with a preview; each is one undo step.
#include <QToolBar>

#include "editor/board_tools.h"
#include "tests/editor/mapsmith_test_support.h"

namespace gv::test {
namespace {

class Drawing : public MapsmithTest {
public:
  void ChooseTool(const char* label) {
    for (QAction* a : window->findChild<QToolBar*>("Toolbar")->actions()) {
      if (a->text() == label) a->trigger();
    }
  }
  static QPoint CellPixel(int x, int y) { return {22 * x + 11, 22 * y + 11}; }
  void PressWith(Qt::KeyboardModifiers modifiers, QPoint pixel) {
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, modifiers, InWindow(pixel));
  }
  void ReleaseWith(Qt::KeyboardModifiers modifiers, QPoint pixel) {
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, modifiers, InWindow(pixel));
  }
  int Cell(int x, int y) const { return window->state().WorkLevel.cell(x, y); }
  int Steps() { return window->history().stack()->count(); }
  QString UndoText() const { return action("editUndo")->text(); }
  // Blank surface, a tool chosen, nothing to undo.
  void Start(const char* tool) {
    Open();
    ChooseTool(tool);
    ASSERT_EQ(Steps(), 0);
  }
};

TEST_F(Drawing, AFastDragPaintsEveryCellItCrossesAsOneStep) {
  Start("Food");
  // Each move reports a position far from the last one, as a quick hand does.
  Press(CellPixel(1, 5));
  Move(CellPixel(17, 5));
  Move(CellPixel(3, 16));
  Release(CellPixel(3, 16));
  for (int x = 1; x <= 17; ++x) EXPECT_EQ(Cell(x, 5), 1) << x;
  EXPECT_EQ(Cell(0, 5), 0);
  EXPECT_EQ(Cell(18, 5), 0);
  EXPECT_EQ(Cell(3, 16), 1);

  // The diagonal leg is one unbroken path of side-neighbours: a fill over food from its start
  // reaches every painted cell.
  LevelRecord painted = window->state().WorkLevel;
  FloodFill(painted, 1, 5, 2);
  for (std::uint8_t b : painted.board) ASSERT_NE(b, 1) << "a gap in the drag";

  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(UndoText(), "&Undo Paint Food");
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->state().WorkLevel, BlankLevel()) << "one Undo takes back the whole drag";

  // A second drag is a second step.
  Press(CellPixel(0, 0));
  Move(CellPixel(0, 18));
  Release(CellPixel(0, 18));
  Press(CellPixel(18, 0));
  Release(CellPixel(18, 0));
  EXPECT_EQ(window->history().stack()->index(), 2);
}

TEST_F(Drawing, CtrlClickFillsTheClickedAreaAsOneStep) {
  Open();
  // A walled box of empty cells in a board of food.
  LevelRecord level = BlankLevel();
  SpreadBoard(level, 1);
  FillRectangle(level, {2, 2}, {8, 6}, 3);
  FillRectangle(level, {3, 3}, {7, 5}, 0);
  window->history().Change("fixture", [&](LevelRecord& l) { l = level; });
  ChooseTool("Shield");
  const int before = Steps();

  PressWith(Qt::ControlModifier, CellPixel(4, 4));
  Move(CellPixel(12, 12));  // the drag after a fill paints nothing
  ReleaseWith(Qt::ControlModifier, CellPixel(12, 12));
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const bool inside = x >= 3 && x <= 7 && y >= 3 && y <= 5;
      ASSERT_EQ(Cell(x, y), inside ? 2 : level.cell(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(UndoText(), "&Undo Fill Shield");

  // The food outside is one area too, around the box.
  ChooseTool("Erase");
  PressWith(Qt::ControlModifier, CellPixel(0, 0));
  ReleaseWith(Qt::ControlModifier, CellPixel(0, 0));
  EXPECT_EQ(Cell(18, 18), 0);
  EXPECT_EQ(Cell(2, 2), 3);
  EXPECT_EQ(Cell(4, 4), 2);
  EXPECT_EQ(UndoText(), "&Undo Erase Area");
  action("editUndo")->trigger();
  action("editUndo")->trigger();
  EXPECT_EQ(window->state().WorkLevel, level);
}

TEST_F(Drawing, ShiftDragPreviewsARectangleAndTheReleaseFillsIt) {
  Start("Wall 2");
  const QImage blank = surface()->grab().toImage();
  PressWith(Qt::ShiftModifier, CellPixel(2, 3));
  Move(CellPixel(9, 5));
  Move(CellPixel(6, 8));
  EXPECT_EQ(surface()->rectanglePreview(), QRect(QPoint(2, 3), QPoint(6, 8)));
  EXPECT_EQ(window->state().WorkLevel, BlankLevel()) << "the preview changes nothing yet";
  const QImage preview = surface()->grab().toImage();
  EXPECT_NE(preview.pixel(CellPixel(4, 5)), blank.pixel(CellPixel(4, 5))) << "the covered cells are marked";
  EXPECT_NE(preview.pixel(CellPixel(6, 8)), blank.pixel(CellPixel(6, 8)));
  EXPECT_EQ(preview.pixel(CellPixel(7, 8)), blank.pixel(CellPixel(7, 8))) << "and no others";
  EXPECT_EQ(preview.pixel(CellPixel(9, 5)), blank.pixel(CellPixel(9, 5))) << "where the drag went before";

  ReleaseWith(Qt::ShiftModifier, CellPixel(6, 8));
  EXPECT_TRUE(surface()->rectanglePreview().isEmpty());
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      ASSERT_EQ(Cell(x, y), x >= 2 && x <= 6 && y >= 3 && y <= 8 ? 4 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(UndoText(), "&Undo Rectangle Wall 2");

  // Dragged off the board, the rectangle stops at its edge; dragged up and left it still fills.
  PressWith(Qt::ShiftModifier, CellPixel(16, 17));
  Move({417, 441});  // below the surface: row 20
  ReleaseWith(Qt::ShiftModifier, {417, 441});
  EXPECT_EQ(Cell(16, 17), 4);
  EXPECT_EQ(Cell(18, 18), 4);
  EXPECT_EQ(Cell(15, 17), 0);
  EXPECT_EQ(Cell(16, 16), 0);
  ChooseTool("Erase");
  PressWith(Qt::ShiftModifier, CellPixel(6, 8));
  Move(CellPixel(5, 7));
  ReleaseWith(Qt::ShiftModifier, CellPixel(5, 7));
  EXPECT_EQ(Cell(5, 7), 0);
  EXPECT_EQ(Cell(6, 8), 0);
  EXPECT_EQ(Cell(4, 7), 4);
  EXPECT_EQ(Steps(), 3);
  action("editUndo")->trigger();
  EXPECT_EQ(Cell(5, 7), 4);

  // Escape during the drag drops the rectangle: the release fills nothing. Escape is free again after.
  const LevelRecord before = window->state().WorkLevel;
  PressWith(Qt::ShiftModifier, CellPixel(10, 10));
  Move(CellPixel(14, 12));
  ASSERT_FALSE(surface()->rectanglePreview().isEmpty());
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_TRUE(surface()->rectanglePreview().isEmpty());
  Move(CellPixel(15, 13));
  EXPECT_TRUE(surface()->rectanglePreview().isEmpty());
  ReleaseWith(Qt::ShiftModifier, CellPixel(15, 13));
  EXPECT_EQ(window->state().WorkLevel, before);
  EXPECT_FALSE(action("cancelRectangle")->isEnabled());
}

TEST_F(Drawing, EscapeDropsTheRectangleWhateverKeysAreStillHeld) {
  Start("Wall 1");
  for (Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::NoModifier),
                                     Qt::ShiftModifier | Qt::ControlModifier, Qt::ShiftModifier | Qt::AltModifier}) {
    SCOPED_TRACE(held.toInt());
    PressWith(Qt::ShiftModifier, CellPixel(2, 2));
    Move(CellPixel(6, 5));
    ASSERT_FALSE(surface()->rectanglePreview().isEmpty());
    QTest::keyClick(window.get(), Qt::Key_Escape, held);
    EXPECT_TRUE(surface()->rectanglePreview().isEmpty());
    Move(CellPixel(7, 6));
    ReleaseWith(held, CellPixel(7, 6));
    EXPECT_EQ(window->state().WorkLevel, BlankLevel()) << "the release fills nothing";
    EXPECT_FALSE(action("cancelRectangle")->isEnabled()) << "Escape is free again";
  }
  EXPECT_EQ(Steps(), 0);
}

TEST(RectangleCancelKeys, AreEscapeWithEveryMixOfModifiers) {
  const QList<QKeySequence> keys = RectangleCancelKeys();
  ASSERT_EQ(keys.size(), 16);
  for (const QKeySequence& key : keys) {
    ASSERT_EQ(key.count(), 1);
    EXPECT_EQ(key[0].key(), Qt::Key_Escape);
    EXPECT_EQ(keys.count(key), 1) << key.toString().toStdString();
  }
  EXPECT_TRUE(keys.contains(QKeySequence(Qt::Key_Escape)));
  EXPECT_TRUE(keys.contains(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::META | Qt::Key_Escape)));
}

TEST_F(Drawing, TheToolButtonsSayHowTheyPaint) {
  Open();
  for (QAction* a : window->findChild<QToolBar*>("Toolbar")->actions()) {
    const QString tip = a->toolTip();
    EXPECT_TRUE(tip.contains("drag") && tip.contains("Ctrl+click") && tip.contains("Shift+drag")) << tip.toStdString();
  }
}

}  // namespace
}  // namespace gv::test
