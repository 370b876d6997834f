// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and Redo through the Edit menu: every kind of change, what the windows show, what Save As
// then writes, and the surface's state in the status bar.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>

#include "editor/display/scheme_window.h"
#include "editor/property_values.h"
#include "tests/editor/mapsmith_test_support.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

// Adds shortcuts for what a user does around Undo: level commands with their question answered,
// tools, property windows and typing. They go through the same menu actions and widgets as in use,
// so the steps on the stack are those the windows themselves make.
class UndoWindow : public MapsmithTest {
public:
  void SelectLevel(int n) {
    // Set anew for each command, before it runs, since the question is asked while the command is
    // at work.
    dialogs.answers = {true};
    LevelCommand(n, "lvlSelect");
  }
  void SaveAs(int n) {
    dialogs.answers = {true};
    LevelCommand(n, "lvlSave");
  }
  // Triggers the action without a mouse click. An unknown label leaves the current tool as it is
  // and reports nothing.
  void ChooseTool(const char* label) {
    auto* toolbar = window->findChild<QToolBar*>("Toolbar");
    for (QAction* a : toolbar->actions()) {
      if (a->text() == label) a->trigger();
    }
  }
  // The middle of the cell, 11 pixels from its left and top edges: cell 3,4 gives pixel 77,99.
  static QPoint CellPixel(int x, int y) { return {22 * x + 11, 22 * y + 11}; }
  // A missing window is reported but still returned as null, so a test that uses the result
  // directly has to check it.
  QWidget* OpenWindow(const char* menuItem, const char* name) {
    action(menuItem)->trigger();
    QWidget* w = window->findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name;
    if (w) {
      EXPECT_TRUE(gv::testing::WaitForExposed(w));
    }
    return w;
  }
  // The window must have been opened through OpenWindow before, because the result of the first
  // search is used without a check for null.
  QLineEdit* Box(const char* windowName, const char* box) const {
    return window->findChild<QWidget*>(windowName)->findChild<QLineEdit*>(box);
  }
  // Types into a box as a user would: select all, then the keys one by one, then Return.
  static void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  // Counts the undone steps too, so the number stays the same after an undo and falls only when a
  // new change cuts off what could be redone.
  int Steps() { return window->history().stack()->count(); }
  QString SurfaceText() const { return window->findChild<QLabel*>("Panel2")->text(); }
};

// A vector of bytes can be compared directly with a record read from the file.
std::vector<std::uint8_t> Bytes(const LevelRecord& level) {
  const RecordBytes r = EncodeLevel(level);
  return {r.begin(), r.end()};
}

struct UndoCase {
  // Serves both as the trace of the case and as the text expected after "Undo" and "Redo" in the
  // menu, so it must match the step's name exactly.
  const char* step;
  std::function<void(UndoWindow&)> change;
  // Checks that the windows show `level`'s values (after Undo and Redo).
  std::function<void(UndoWindow&, const LevelRecord& level)> shows;
};

TEST_F(UndoWindow, EveryKindOfChangeIsOneStepThatUndoAndRedoTakeBackAndSaveAsWrites) {
  const UndoCase cases[] = {
      {"Paint Wall 1",
       [](UndoWindow& t) {
         t.ChooseTool("Wall 1");
         t.Press(CellPixel(3, 4));
         t.Move(CellPixel(5, 4));  // a drag without No-Click Aid paints only the first cell
         t.Release(CellPixel(5, 4));
       },
       nullptr},
      {"Paint Food",
       [](UndoWindow& t) {
         t.action("NoClickAid")->trigger();
         t.ChooseTool("Food");
         t.Press(CellPixel(1, 1));
         // The press, three moves and the release belong to one gesture, so four cells of food
         // still make one step.
         for (int x = 2; x <= 4; ++x) t.Move(CellPixel(x, 1));
         t.Release(CellPixel(4, 1));
       },
       nullptr},
      {"Paint Shield",
       [](UndoWindow& t) {
         t.ChooseTool("Shield");
         t.action("NoClickAid")->trigger();
         // No button is pressed here, so the run has no release to end it. The seven cells from
         // 6,2 to 6,8 must still come out as one step.
         for (int y = 2; y <= 8; ++y) t.Move(CellPixel(6, y));  // one No-Click Aid run
         t.action("NoClickAid")->trigger();
       },
       nullptr},
      {"Spread Wall 2", [](UndoWindow& t) { t.action("spreadwall2")->trigger(); }, nullptr},
      {"Gobbler Start Delay",
       [](UndoWindow& t) {
         t.OpenWindow("mnuGobProp", "GobProp");
         // Four typed digits and the emptying of the box before them must add up to one step.
         Type(t.Box("GobProp", "txtGobDelay"), "1234");
       },
       [](UndoWindow& t, const LevelRecord& level) {
         EXPECT_EQ(t.Box("GobProp", "txtGobDelay")->text().toStdString(), BoxText(level.gobbler.moveDelay));
       }},
      {"Gobbler Direction",
       [](UndoWindow& t) {
         QWidget* gob = t.OpenWindow("mnuGobProp", "GobProp");
         QTest::mouseClick(gob->findChild<QRadioButton*>("oGobUp"), Qt::LeftButton);
       },
       [](UndoWindow& t, const LevelRecord& level) {
         auto* gob = t.window->findChild<QWidget*>("GobProp");
         // Up is -1 in y, as rows count downwards, and right is 1 in x. Checking both buttons
         // shows that the undo moves the mark and not just the value.
         EXPECT_EQ(gob->findChild<QRadioButton*>("oGobUp")->isChecked(), level.gobbler.startDirY == -1);
         EXPECT_EQ(gob->findChild<QRadioButton*>("oGobRg")->isChecked(), level.gobbler.startDirX == 1);
       }},
      {"Cyan Ghost Sick Delay",
       [](UndoWindow& t) {
         QWidget* ghost = t.OpenWindow("mnuGhostProp", "GhostProp");
         // The window edits the chosen ghost, and cyan is ghosts[1]. The check after Undo reads
         // the same box, so it relies on cyan still being chosen then.
         QTest::mouseClick(ghost->findChild<QPushButton*>("oGhostCyan"), Qt::LeftButton);
         Type(t.Box("GhostProp", "txtGhostSDelay"), "77");
       },
       [](UndoWindow& t, const LevelRecord& level) {
         EXPECT_EQ(t.Box("GhostProp", "txtGhostSDelay")->text().toStdString(), BoxText(level.ghosts[1].sickMoveDelay));
       }},
      {"Life Amount",
       [](UndoWindow& t) {
         QWidget* item = t.OpenWindow("mnuItemProp", "ItemProp");
         // Life is items[3]; as with the ghosts, it has to be chosen before its amount is typed.
         QTest::mouseClick(item->findChild<QPushButton*>("oItemLife"), Qt::LeftButton);
         Type(t.Box("ItemProp", "txtItemAmount"), "9");
       },
       [](UndoWindow& t, const LevelRecord& level) {
         EXPECT_EQ(t.Box("ItemProp", "txtItemAmount")->text().toStdString(), BoxText(level.items[3].amount));
       }},
      {"Level Name",
       [](UndoWindow& t) {
         t.OpenWindow("mnuLevelProp", "LevelProp");
         Type(t.Box("LevelProp", "txtLevelName"), "Renamed");
       },
       [](UndoWindow& t, const LevelRecord& level) {
         EXPECT_EQ(t.Box("LevelProp", "txtLevelName")->text().toStdString(), TrimmedFieldText(level.name));
       }},
      {"Food Scheme",
       [](UndoWindow& t) {
         t.action("lvlSchemes")->trigger();
         // The file must be lined up before PickScheme, which takes it as the user's choice.
         t.dialogs.chosenFiles = {QString::fromStdString((t.folder->imageFolder() / "schemes" / "7_food.bmp").string())};
         t.window->findChild<frmMapsmithSchemes*>()->PickScheme(SchemeSlot::Food);
       },
       [](UndoWindow& t, const LevelRecord& level) {
         // A scheme shows in two places, the toolbar picture and the preview in the scheme window,
         // and an undo has to bring both up to date.
         EXPECT_TRUE(PixelIs(t.window->ToolPicture(1), 11, 11, FoodColour(level.schemes.food))) << "the Food button";
         auto* food = t.window->findChild<frmMapsmithSchemes*>()->findChild<SchemePreview*>("schFood");
         EXPECT_TRUE(PixelIs(food->picture(), 11, 11, FoodColour(level.schemes.food))) << "the scheme window";
       }},
      {"Select Level 3", [](UndoWindow& t) { t.SelectLevel(3); }, nullptr},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.step);
    Open();
    // Every case starts from a level of the file. The select is a step itself, so the steps are
    // counted after it and the case may add exactly one.
    SelectLevel(2);
    const LevelRecord before = window->state().WorkLevel;
    const int steps = Steps();
    c.change(*this);
    const LevelRecord after = window->state().WorkLevel;
    // Read after the change, because a case may move the selection, as selecting level 3 does.
    // Both saves below then go to the same level.
    const int target = window->SelectedLevelNumber();
    ASSERT_NE(after, before) << "the change changed nothing";
    EXPECT_EQ(Steps(), steps + 1) << "one step";
    EXPECT_EQ(action("editUndo")->text().toStdString(), std::string("&Undo ") + c.step);
    EXPECT_TRUE(action("editUndo")->isEnabled());

    action("editUndo")->trigger();
    EXPECT_EQ(window->state().WorkLevel, before);
    EXPECT_EQ(action("editRedo")->text().toStdString(), std::string("&Redo ") + c.step);
    if (c.shows) c.shows(*this, before);
    // Saving between undo and redo also shows that Save As adds no step: a new step would throw
    // away the undone one, and the redo below would have nothing to do.
    SaveAs(target);
    // Level n is found in record n + 1, so level 2 is compared with record 3.
    EXPECT_EQ(Record(FileBytes(), target + 1), Bytes(before)) << "Save As writes the undone level";

    action("editRedo")->trigger();
    EXPECT_EQ(window->state().WorkLevel, after);
    if (c.shows) c.shows(*this, after);
    SaveAs(target);
    EXPECT_EQ(Record(FileBytes(), target + 1), Bytes(after)) << "Save As writes the redone level";
    EXPECT_TRUE(dialogs.warnings.empty());
    // A new window for each case keeps steps, tool, No-Click Aid and open property windows from
    // reaching the next one.
    window.reset();
    dialogs = {};
  }
}

TEST_F(UndoWindow, EachEditedBoxIsOneStep) {
  Open();
  QWidget* gob = OpenWindow("mnuGobProp", "GobProp");
  ASSERT_NE(gob, nullptr);
  Type(Box("GobProp", "txtGobDelay"), "150");
  Type(Box("GobProp", "txtGobDDelay"), "300");
  Type(Box("GobProp", "txtGobDelay"), "12");  // the same box again, after leaving it
  EXPECT_EQ(Steps(), 3);
  // The undos go back through the boxes in reverse: 12 to 150, then the second box from 300 to 0,
  // then 150 to 0.
  action("editUndo")->trigger();
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 150);
  EXPECT_EQ(Box("GobProp", "txtGobDelay")->text(), "150");
  action("editUndo")->trigger();
  EXPECT_EQ(window->state().WorkLevel.gobbler.drunkMoveDelay, 0);
  EXPECT_EQ(Box("GobProp", "txtGobDDelay")->text(), "0");
  action("editUndo")->trigger();
  EXPECT_EQ(window->state().WorkLevel, BlankLevel());
  EXPECT_FALSE(action("editUndo")->isEnabled());
  // With nothing left to undo the menu text loses the step's name.
  EXPECT_EQ(action("editUndo")->text(), "&Undo");

  // Showing the undone values stores nothing: Redo stays possible.
  EXPECT_EQ(Steps(), 3);
  action("editRedo")->trigger();
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 150);
}

TEST_F(UndoWindow, CtrlZInAPropertyBoxUndoesTheLevelNotTheTyping) {
  Open();
  QWidget* gob = OpenWindow("mnuGobProp", "GobProp");
  ASSERT_NE(gob, nullptr);
  // Shortcuts go to the active window, so the key presses below need the property window to be
  // active and not just visible.
  gob->activateWindow();
  ASSERT_TRUE(gv::testing::WaitForActive(gob));
  QLineEdit* delay = Box("GobProp", "txtGobDelay");
  delay->setFocus();
  delay->selectAll();
  QTest::keyClicks(delay, "55");
  // The value is in the level before Return is pressed, since the box stores while typing. Both
  // digits are one step, so the undo below goes straight to 0 and not to 5.
  ASSERT_EQ(window->state().WorkLevel.gobbler.moveDelay, 55);
  QTest::keyClick(delay, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 0);
  EXPECT_EQ(delay->text(), "0");
  EXPECT_EQ(Steps(), 1) << "the box's own undo would have stored a new step";
  QTest::keyClick(delay, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 55);
  // Tried first with nothing to redo: if these keys were taken for a plain Ctrl+Z, the value would
  // fall back to 0.
  QTest::keyClick(delay, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 55) << "nothing left to redo";
  QTest::keyClick(delay, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(delay, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 55);
}

// Redo answers to two key combinations, Ctrl+Shift+Z and Ctrl+Y. Each is tried after an undo of
// its own, so each has a step to bring back.
TEST_F(UndoWindow, TheMainWindowsKeysUndoAndRedo) {
  Open();
  action("spreadfood")->trigger();
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->state().WorkLevel, BlankLevel());
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window->state().WorkLevel.cell(0, 0), 1);
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(window->state().WorkLevel.cell(0, 0), 1);
}

TEST_F(UndoWindow, UndoShowsOnTheSurfaceAtOnce) {
  Open();
  action("spreadwall1")->trigger();
  // The wall has to be seen first; otherwise the background found after the undo could be left
  // from before the spread.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return PixelIs(surface()->grab().toImage(), 11, 11, Wall1Colour(0)); }));
  action("editUndo")->trigger();
  EXPECT_TRUE(gv::testing::WaitFor([&] { return PixelIs(surface()->grab().toImage(), 11, 11, BackgroundColour(0)); }));
}

TEST_F(UndoWindow, TheStatusBarShowsWhereTheSurfaceCameFromAndUnsavedChanges) {
  Open();
  EXPECT_EQ(SurfaceText(), "New level");
  action("spreadfood")->trigger();
  EXPECT_EQ(SurfaceText(), "New level, unsaved changes");
  // The select is a step on top of the food spread, so the unsaved work stays within reach of
  // Undo, which the end of the test uses.
  SelectLevel(2);
  EXPECT_EQ(SurfaceText(), "Level 2");
  action("spreadshiel")->trigger();
  EXPECT_EQ(SurfaceText(), "Level 2, unsaved changes");
  action("editUndo")->trigger();
  EXPECT_EQ(SurfaceText(), "Level 2") << "back to what the file holds";
  action("editRedo")->trigger();
  // Saving the work under another number moves its origin: it came from level 2 and belongs to
  // level 4 from here on.
  SaveAs(4);
  EXPECT_EQ(SurfaceText(), "Level 4");
  LevelCommand(1, "insAbove");  // level 4 moves to 5
  EXPECT_EQ(SurfaceText(), "Level 5");
  dialogs.answers = {true};
  // Level 2 lies below the surface's level 5, so its removal moves that one down to 4 while the
  // content stays saved.
  LevelCommand(2, "lvlDelete");
  EXPECT_EQ(SurfaceText(), "Level 4");
  dialogs.answers = {true};
  LevelCommand(4, "lvlDelete");  // the surface's own level
  EXPECT_EQ(SurfaceText(), "New level, unsaved changes");
  // Undo through the Select goes back to the first work, from no level.
  action("editUndo")->trigger();
  // The first undo takes back the shields, the second the select. What returns is the food spread
  // made before any level was loaded, hence no number and unsaved.
  action("editUndo")->trigger();
  EXPECT_EQ(SurfaceText(), "New level, unsaved changes");
  EXPECT_EQ(window->state().WorkLevel.cell(0, 0), 1);
  auto* panel = window->findChild<QLabel*>("Panel2");
  EXPECT_EQ(panel->parentWidget(), static_cast<QWidget*>(window->statusBar()));
  EXPECT_FALSE(panel->toolTip().isEmpty());
}

}  // namespace
}  // namespace gv::test
