// SPDX-License-Identifier: GPL-3.0-or-later
// Painting with real mouse events on lvlSurface: cells, buttons, tools, No-Click Aid, spreads.
#include <QPaintEvent>
#include <QRegion>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "editor/board_tools.h"
#include "editor/display/editor_drawing.h"
#include "shared/pictures/picture_library.h"
#include "tests/editor/mapsmith_test_support.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

using Tools = MapsmithTest;

// Finds the button by its exact text and clicks it with the mouse, so the toolbar's own handling
// runs, not just the action. FAIL() needs a void function and leaves only this helper: after an
// unknown label the calling test still goes on.
void ChooseTool(MapsmithTest& t, const char* label) {
  auto* toolbar = t.window->findChild<QToolBar*>("Toolbar");
  for (QAction* a : toolbar->actions()) {
    if (a->text() == label) {
      QTest::mouseClick(toolbar->widgetForAction(a), Qt::LeftButton);
      return;
    }
  }
  FAIL() << "no tool " << label;
}

// Reads the working level itself, not the picture on the screen, so it holds as soon as the mouse
// event is handled, before any repaint.
int Cell(const MapsmithTest& t, int x, int y) { return t.window->state().WorkLevel.cell(x, y); }

// Cells are 22 pixels wide and high and the board has 19 columns, so pixel 417 is the last one
// inside (417 / 22 = 18) and 418 would be column 19. The pairs 21/22 and 44 sit on cell borders:
// 21 belongs to cell 0, 22 to cell 1 and 44 to cell 2.
TEST_F(Tools, PressPaintsTheCellUnderThePixelWithAnyButton) {
  Open();
  ChooseTool(*this, "Wall 1");
  ASSERT_EQ(window->state().CurrentTool, 3);
  struct Case {
    QPoint pixel;
    int x;
    int y;
    Qt::MouseButton button;
  };
  for (const Case& c : {Case{{0, 0}, 0, 0, Qt::LeftButton}, Case{{417, 417}, 18, 18, Qt::LeftButton},
                        Case{{21, 44}, 0, 2, Qt::RightButton}, Case{{22, 22}, 1, 1, Qt::MiddleButton},
                        Case{{200, 100}, 9, 4, Qt::RightButton}}) {
    // The cell must be blank beforehand, or finding a 3 after the press would prove nothing.
    ASSERT_EQ(Cell(*this, c.x, c.y), 0);
    Press(c.pixel, c.button);
    Release(c.pixel, c.button);
    EXPECT_EQ(Cell(*this, c.x, c.y), 3) << c.pixel.x() << "," << c.pixel.y();
  }
  int painted = 0;
  // The five cases use five different cells, so any other total means that a press also painted a
  // neighbour or missed its own cell.
  for (std::uint8_t b : window->state().WorkLevel.board) painted += b != 0;
  EXPECT_EQ(painted, 5);
}

// "First" means the tool in use at start, not the button's place: in the toolbar the eraser is the
// last of the five.
TEST_F(Tools, EachToolButtonSetsItsCodeAndTheEraserIsFirst) {
  Open();
  // A board full of food makes the eraser's work visible; on a blank board erasing would change
  // nothing.
  SpreadBoard(window->state().WorkLevel, 1);
  Press({30, 30});
  Release({30, 30});
  EXPECT_EQ(Cell(*this, 1, 1), 0) << "before any tool is chosen the mouse erases";
  for (QAction* a : window->findChild<QToolBar*>("Toolbar")->actions()) EXPECT_EQ(a->isChecked(), a->text() == "Erase");

  struct Case {
    const char* label;
    int code;
  };
  int x = 0;
  // Wall 2 comes again after Erase, to show that a tool can be chosen a second time. With x moving
  // on, each case paints a cell of its own in row 10.
  for (const Case& c : {Case{"Food", 1}, Case{"Shield", 2}, Case{"Wall 1", 3}, Case{"Wall 2", 4}, Case{"Erase", 0},
                        Case{"Wall 2", 4}}) {
    ChooseTool(*this, c.label);
    EXPECT_EQ(window->state().CurrentTool, c.code) << c.label;
    // Exactly the chosen tool's button shows pressed.
    for (QAction* a : window->findChild<QToolBar*>("Toolbar")->actions()) {
      EXPECT_EQ(a->isChecked(), a->text() == c.label) << c.label << " / " << a->text().toStdString();
    }
    const QPoint p(22 * x + 5, 22 * 10 + 5);
    // 9 is the code of no tool in the table, so even Erase with its 0 has to change the cell to
    // pass. Case 2 presses pixel 49,225, which is cell 2,10.
    window->state().WorkLevel.cell(x, 10) = 9;
    Press(p);
    Release(p);
    EXPECT_EQ(Cell(*this, x, 10), c.code) << c.label;
    ++x;
  }
}

TEST_F(Tools, MovesShowTheCellAndPaintOnlyWithNoClickAid) {
  Open();
  ChooseTool(*this, "Food");
  // Pixel 113,285 lies near the lower edge of its cell: 285 / 22 is 12.95, which must be cut to
  // row 12, not rounded to 13.
  Move({5 * 22 + 3, 12 * 22 + 21});
  EXPECT_EQ(PositionText(), "5,12");
  EXPECT_EQ(Cell(*this, 5, 12), 0) << "without No-Click Aid a move paints nothing";

  // Dragging with a button held paints the cells it goes through (more in the Drawing tests).
  Press({3, 3});
  Move({30, 3});
  Move({60, 3});
  EXPECT_EQ(PositionText(), "2,0");
  Release({60, 3});
  EXPECT_EQ(Cell(*this, 0, 0), 1);
  EXPECT_EQ(Cell(*this, 1, 0), 1);
  EXPECT_EQ(Cell(*this, 2, 0), 1);
  EXPECT_EQ(Cell(*this, 3, 0), 0);
  // Held beyond the surface's edge the indices go on, negative ones with their sign, and the
  // cells off the board are ignored.
  Press({3, 4 * 22 + 3});
  // Pixel -1 must give column -1, so the index is rounded down; plain integer division would cut
  // it to 0 and paint column 0. In the same way -30 gives -2.
  Move({-1, 4 * 22 + 3});
  EXPECT_EQ(PositionText(), "-1,4");
  Move({-30, 3});
  EXPECT_EQ(PositionText(), "-2,0");
  Release({-30, 3});
  Press({417, 3});
  Move({418, 3});
  EXPECT_EQ(PositionText(), "19,0");
  Release({418, 3});
  // The drag left the board in row 4 and came to row 0 while outside. Rows 1 to 3 of column 0 stay
  // blank, which they would not if outside positions were pulled back to the nearest cell.
  for (int y = 0; y < 19; ++y) EXPECT_EQ(Cell(*this, 0, y), y == 0 || y == 4 ? 1 : 0) << y;
  EXPECT_EQ(Cell(*this, 18, 0), 1);

  // F8 turns No-Click Aid on: every reported move paints, no button needed.
  QTest::keyClick(window.get(), Qt::Key_F8);
  ASSERT_TRUE(action("NoClickAid")->isChecked());
  ChooseTool(*this, "Wall 1");
  // Visits the middle of each cell in row 7 without a press, so the whole row must turn to 3
  // through the moves alone.
  for (int x = 0; x < 19; ++x) Move({22 * x + 11, 22 * 7 + 11});
  for (int x = 0; x < 19; ++x) EXPECT_EQ(Cell(*this, x, 7), 3) << x;
  // Held outside the surface, the mouse goes on reporting cells off the board, which are ignored.
  const LevelRecord beforeOutside = window->state().WorkLevel;
  // Row 7 is Wall 1 already, so this press and any stretch of the drag along the row change
  // nothing. That lets the check below compare the whole level with the copy.
  Press({11, 22 * 7 + 11});
  Move({-30, 22 * 7});
  EXPECT_EQ(PositionText(), "-2,7");
  Move({500, 22 * 7});
  EXPECT_EQ(PositionText(), "22,7");
  Release({500, 22 * 7});
  EXPECT_EQ(window->state().WorkLevel, beforeOutside) << "cells off the board are ignored";

  // A second F8 turns it off again.
  QTest::keyClick(window.get(), Qt::Key_F8);
  ASSERT_FALSE(action("NoClickAid")->isChecked());
  Move({22 * 3 + 11, 22 * 9 + 11});
  EXPECT_EQ(Cell(*this, 3, 9), 0);
}

// Counts the layout requests and paint events a widget receives.
class LayoutAndPaintSpy : public QObject {
public:
  int layouts = 0;
  // The regions are in the watched widget's own coordinates, in the order of painting, so back()
  // is the latest repaint.
  std::vector<QRegion> paints;
  // Returning false passes the event on to the widget; returning true would swallow it and stop
  // the layout or painting that is being measured.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++layouts;
    if (event->type() == QEvent::Paint) paints.push_back(static_cast<QPaintEvent*>(event)->region());
    return false;
  }
};

TEST_F(Tools, PaintingRepaintsOnlyTheCellAndNeverLaysOutTheWindowAgain) {
  Open();
  ChooseTool(*this, "Wall 1");
  QTest::keyClick(window.get(), Qt::Key_F8);
  // A first painted cell and a round of the event loop clear away pending layouts and repaints, so
  // the spies installed below count only what the later moves cause.
  Move({5, 5});
  QCoreApplication::processEvents();
  const QRect before = window->geometry();
  LayoutAndPaintSpy bar, main, board;
  window->statusBar()->installEventFilter(&bar);
  window->installEventFilter(&main);
  surface()->installEventFilter(&board);
  // Texts of every width the panels show: cells, cells off the board, the surface's new state.
  for (QPoint p : {QPoint{22 * 9 + 3, 22 * 9 + 3}, QPoint{22 * 10 + 3, 22 * 10 + 3}, QPoint{22 * 18 + 3, 3},
                   QPoint{-30, 3}, QPoint{3, -50}, QPoint{22 * 4 + 3, 22 * 17 + 3}}) {
    Move(p);
    // Qt joins the update regions of one widget that are still waiting. Handling events after each
    // move keeps the repaints apart; otherwise two distant cells would share one large bounding
    // rectangle and fail the size check.
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(PositionText(), "4,17");
  EXPECT_EQ(bar.layouts, 0) << "new texts in fixed panels";
  EXPECT_EQ(main.layouts, 0);
  EXPECT_EQ(window->geometry(), before);
  const QRect cell(22 * 4, 22 * 17, 22, 22);
  ASSERT_FALSE(board.paints.empty());
  // The limit is the area of two cells, 968 pixels. The moves jump much further than that, so a
  // repaint of everything between two positions would exceed it.
  for (const QRegion& r : board.paints) EXPECT_LE(r.boundingRect().width() * r.boundingRect().height(), 22 * 22 * 2);
  EXPECT_EQ(board.paints.back(), QRegion(cell)) << "the last cell painted, and nothing else";
  window->statusBar()->removeEventFilter(&bar);
  window->removeEventFilter(&main);
  surface()->removeEventFilter(&board);
}

TEST_F(Tools, SpreadsFillTheWholeBoardAndNothingElse) {
  Open();
  window->state().WorkLevel = FixtureLevel("Spread", 3);
  struct Case {
    const char* item;
    std::uint8_t code;
  };
  for (const Case& c : {Case{"spreadfood", 1}, Case{"spreadshiel", 2}, Case{"spreadwall1", 3}, Case{"spreadwall2", 4},
                        Case{"spreadempty", 0}}) {
    // The expected level is a copy of the whole record with just the board replaced, so a spread
    // that touched the name, the schemes or another field fails too. Each case starts from the
    // result of the one before.
    LevelRecord expected = window->state().WorkLevel;
    expected.board.fill(c.code);
    action(c.item)->trigger();
    EXPECT_EQ(window->state().WorkLevel, expected) << c.item;
  }
  EXPECT_TRUE(dialogs.questions.empty()) << "no question first";
}

TEST_F(Tools, SpreadsThroughTheAidMenuWithAccessKeys) {
  Open();
  QTest::keyClick(window.get(), Qt::Key_A, Qt::AltModifier);
  // Menus open through the event loop, so each one must be visible before the next key is sent to
  // it.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return menu("aid")->isVisible(); }));
  QTest::keyClick(menu("aid"), Qt::Key_S);
  ASSERT_TRUE(gv::testing::WaitFor([&] { return menu("spread")->isVisible(); }));
  QTest::keyClick(menu("spread"), Qt::Key_W);  // "&Wall 1" and "&Wall 2" share W: the first is highlighted
  QTest::keyClick(menu("spread"), Qt::Key_Return);
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !menu("aid")->isVisible(); }));
  // ASSERT stops at the first wrong cell, which keeps a failed spread from printing a message for
  // the rest of the board.
  for (std::uint8_t b : window->state().WorkLevel.board) ASSERT_EQ(b, 3);
}

TEST_F(Tools, CharactersCheckMarkTurnsOver) {
  Open();
  EXPECT_FALSE(surface()->showCharacters());
  action("showChar")->trigger();
  EXPECT_TRUE(action("showChar")->isChecked());
  EXPECT_TRUE(surface()->showCharacters());
  action("showChar")->trigger();
  EXPECT_FALSE(surface()->showCharacters());
}

QImage IconPicture(QAction* a) { return a->icon().pixmap(QSize(22, 22)).toImage(); }

TEST_F(Tools, ToolbarPicturesFollowTheLevelsSchemes) {
  LevelRecord level = FixtureLevel("Schemes", 0);
  // The order is background, food, wall 1, wall 2. Four different numbers make a mix-up visible:
  // food taken from the wall 1 entry would show colour 1 instead of 0.
  level.schemes = {5, 0, 1, 2};
  Open({level});
  ClickLevel(1);
  // The answer has to be in place before the menu item is clicked, because the question comes up
  // while the command runs.
  dialogs.answers = {true};
  ClickMenuItem(levelMenu(), action("lvlSelect"));
  ASSERT_TRUE(dialogs.warnings.empty());

  auto* toolbar = window->findChild<QToolBar*>("Toolbar");
  const QList<QAction*> buttons = toolbar->actions();
  // The checks below index the list up to 4, so the test must stop here if a button is missing.
  ASSERT_EQ(buttons.size(), 5);
  EXPECT_TRUE(PixelIs(IconPicture(buttons[0]), 11, 11, FoodColour(0)));
  EXPECT_TRUE(PixelIs(IconPicture(buttons[1]), 11, 11, ShieldColour()));
  EXPECT_TRUE(PixelIs(IconPicture(buttons[2]), 11, 11, Wall1Colour(1)));
  EXPECT_TRUE(PixelIs(IconPicture(buttons[3]), 11, 11, Wall2Colour(2)));
  EXPECT_TRUE(PixelIs(IconPicture(buttons[4]), 11, 11, EraserColour()));
  EXPECT_EQ(qAlpha(IconPicture(buttons[4]).pixel(1, 1)), 0) << "the icon keeps its transparency";
  EXPECT_EQ(qAlpha(IconPicture(buttons[4]).pixel(11, 20)), 0) << "and its white is keyed out";
  EXPECT_EQ(qAlpha(IconPicture(buttons[0]).pixel(0, 0)), 0) << "white is keyed out";
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(window->ToolPicture(k).size(), QSize(22, 22));
  EXPECT_TRUE(PixelIs(window->schemePictures().background, 200, 200, BackgroundColour(5)));
}

TEST_F(Tools, MissingSchemePictureOnSelectKeepsThePreviousPicturesAndSaysWhich) {
  struct Case {
    const char* missing;
    SchemeSet schemes;
  };
  // Each case takes away a different picture. In the last one all four scheme pictures of set 3
  // are left and only the eraser's icon is gone, yet the previous set must stay in use as a whole.
  for (const Case& c : {Case{"schemes/4_Back.bmp", {4, 0, 0, 0}}, Case{"schemes/6_food.bmp", {0, 6, 0, 0}},
                        Case{"schemes/7_wall2.bmp", {0, 0, 0, 7}}, Case{"schemes/erase.ico", {3, 3, 3, 3}}}) {
    SCOPED_TRACE(c.missing);
    LevelRecord level = FixtureLevel("Missing", 0);
    level.schemes = c.schemes;
    Open({level});
    // Removed after Open, so that the window starts with a full set of pictures, and before the
    // select that needs the file.
    std::filesystem::remove(folder->imageFolder() / c.missing);
    const QImage foodBefore = window->ToolPicture(1);
    ClickLevel(1);
    dialogs.answers = {true};
    ClickMenuItem(levelMenu(), action("lvlSelect"));

    EXPECT_EQ(window->state().WorkLevel.schemes, c.schemes) << "the level itself is loaded";
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    // Only the file name is looked for, "4_Back.bmp" without its folder, and in any case of
    // letters.
    const std::string file = std::filesystem::path(c.missing).filename().string();
    EXPECT_TRUE(dialogs.warnings[0].text.contains(QString::fromStdString(file), Qt::CaseInsensitive))
        << dialogs.warnings[0].text.toStdString();
    // The scheme pictures (blank level: all 0) stay in use, for the surface and the tools alike.
    EXPECT_TRUE(PixelIs(window->schemePictures().background, 200, 200, BackgroundColour(0)));
    EXPECT_EQ(window->ToolPicture(1), foodBefore);
    // One food cell on a blank board shows both pictures on the surface: pixel 11,11 is the middle
    // of cell 0,0 and pixel 200,200 lies in the empty cell 9,9.
    window->state().WorkLevel.board.fill(0);
    window->state().WorkLevel.cell(0, 0) = 1;
    surface()->repaint();
    EXPECT_TRUE(PixelIs(surface()->grab().toImage(), 11, 11, FoodColour(0)));
    EXPECT_TRUE(PixelIs(surface()->grab().toImage(), 200, 200, BackgroundColour(0)));
    // The old window goes before the next Open, and clearing the dialogs lets the next case count
    // its one warning from zero.
    window.reset();
    dialogs = {};
  }
}

}  // namespace
}  // namespace gv::test
