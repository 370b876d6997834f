// SPDX-License-Identifier: GPL-3.0-or-later
// The level check in the editor: the Check Level window follows the surface and marks cells, Save
// As asks about problems, the property boxes show values the game will not take; Test Play.
#include <QDir>
#include <QHelpEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>
#include <atomic>
#include <filesystem>

#include "editor/level_check.h"
#include "editor/level_check_panel.h"
#include "shared/levelfile/level_file.h"
#include "tests/editor/mapsmith_test_support.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;
using levels::BoardCell;

// A corridor the game plays without a finding: walls all round, four pellets, the ghosts at the end.
LevelRecord GoodLevel() {
  // Starts from a blank level, so whatever isn't set below keeps the blank level's value.
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("Corridor");
  // The walls go in first and the corridor is then cut into them; filling afterwards would wipe it
  // out.
  level.board.fill(static_cast<std::uint8_t>(FileCell::Wall1));
  // Row 1 is open from x = 1 to 6: pellets on 2 to 5, with 1 and 6 left empty for the Gobbler and
  // the ghosts. Later tests rely on these cells and on the count of four pellets.
  for (int x = 1; x <= 6; ++x) level.cell(x, 1) = static_cast<std::uint8_t>(x <= 5 && x >= 2 ? FileCell::Food : FileCell::Empty);
  level.gobbler = {30, 40, 1, 1, 1, 0, 40, 20};
  for (GhostSetup& g : level.ghosts) g = {6, 1, 40, 80};
  return level;
}

// Drives the editor through keys, clicks and menu actions, then reads the results from its windows
// and the surface. Each test calls Open() first. Lines() and ClickFinding() use the check window
// without testing for null, so OpenCheck() must have succeeded before them.
class LevelCheckWindow : public MapsmithTest {
public:
  // Opens the window with Ctrl+K and waits until it is on screen, so that its rows can be clicked.
  // A missing window is recorded as a failure and returned as null, which the caller has to test
  // before going on.
  LevelCheckPanel* OpenCheck() {
    QTest::keyClick(window->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    LevelCheckPanel* panel = window->checkPanel();
    EXPECT_NE(panel, nullptr);
    if (panel) {
      EXPECT_TRUE(gv::testing::WaitForExposed(panel));
    }
    return panel;
  }
  QStringList Lines() const {
    QStringList lines;
    auto* list = window->checkPanel()->findChild<QListWidget*>("lstProblems");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  // Clicks the first row that begins with the given text. Matching only the start lets a test
  // leave out the rest of the sentence. If no row matches, the test fails here and not at some
  // later check of the marks.
  void ClickFinding(const QString& startsWith) {
    auto* list = window->checkPanel()->findChild<QListWidget*>("lstProblems");
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->text().startsWith(startsWith)) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        return;
      }
    }
    ADD_FAILURE() << "no finding " << startsWith.toStdString();
  }
  // Replaces the surface's level through the undo history, without reading a level file. Painting
  // done afterwards can be undone back to this level.
  void Put(const LevelRecord& level) { window->history().Load("Select Level 1", level, 0); }
  // Triggers the toolbar action with exactly this label. An unknown label triggers nothing, and
  // the tool chosen before stays in use.
  void ChooseTool(const char* label) {
    for (QAction* a : window->findChild<QToolBar*>("Toolbar")->actions())
      if (a->text() == label) a->trigger();
  }
  // The middle of a cell, with cells 22 pixels wide and high: cell (4, 1) gives 22 * 4 + 11 = 99
  // and 22 * 1 + 11 = 33.
  static QPoint CellPixel(int x, int y) { return {22 * x + 11, 22 * y + 11}; }
  // The menu action has to run before the lookup, as the property window is searched for by name
  // afterwards. The result is null if the window or the box is not found, so callers assert on it.
  QLineEdit* OpenBox(const char* menuItem, const char* windowName, const char* box) {
    action(menuItem)->trigger();
    auto* w = window->findChild<QWidget*>(windowName);
    EXPECT_NE(w, nullptr);
    return w ? w->findChild<QLineEdit*>(box) : nullptr;
  }
};

TEST_F(LevelCheckWindow, TheWindowFollowsTheSurfaceAndMarksTheChosenFindingsCells) {
  Open();
  LevelCheckPanel* panel = OpenCheck();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle(), "Check Level");
  EXPECT_EQ(panel->windowType(), Qt::Tool);
  EXPECT_FALSE(panel->isModal());
  EXPECT_TRUE(Lines().contains("Problem: The level has no pellet to eat.")) << Lines().join('\n').toStdString();

  Put(GoodLevel());
  EXPECT_EQ(Lines(), QStringList{"No problems found."});

  // Wall in a pellet by painting: the finding appears, and clicking it marks the cell.
  window->activateWindow();
  ChooseTool("Wall 1");
  Press(CellPixel(4, 1));
  Release(CellPixel(4, 1));
  // An ASSERT, because the next line reads the first entry. The five lines are one for the
  // unreachable cells and one for each of the four ghosts at (6, 1).
  ASSERT_EQ(Lines().size(), 5) << "and the four ghosts are cut off: " << Lines().join('\n').toStdString();
  EXPECT_EQ(Lines()[0], "Problem: 2 open cells cannot be reached from the Gobbler's start.");
  ClickFinding("Problem: 2 open cells");
  EXPECT_EQ(surface()->markedCells(), (std::vector<BoardCell>{{5, 1}, {6, 1}}));

  // The marks follow the finding as the surface changes, and go with it.
  window->activateWindow();
  // The Gobbler starts on (1, 1), so a wall on (2, 1) shuts it in at once. Of the corridor, 3, 5
  // and 6 are then open but out of reach, while 2 and 4 are walls and don't count.
  Press(CellPixel(2, 1));
  Release(CellPixel(2, 1));
  EXPECT_EQ(surface()->markedCells(), (std::vector<BoardCell>{{3, 1}, {5, 1}, {6, 1}}))
      << "the finding is now of 3 cells, one of them between the two walls";
  // One undo for each painted wall, the newer first, which brings back GoodLevel().
  action("editUndo")->trigger();
  action("editUndo")->trigger();
  EXPECT_EQ(Lines(), QStringList{"No problems found."});
  EXPECT_TRUE(surface()->markedCells().empty());

  // Closing the window takes its marks away.
  Press(CellPixel(4, 1));
  Release(CellPixel(4, 1));
  ClickFinding("Problem: 2 open cells");
  EXPECT_FALSE(surface()->markedCells().empty());
  panel->close();
  // A deferred deletion normally waits for the event loop, which the test doesn't return to.
  // Delivering it here destroys the window now, and `panel` must not be used after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->checkPanel(), nullptr);
  EXPECT_TRUE(surface()->markedCells().empty());
}

TEST_F(LevelCheckWindow, SaveAsAsksBeforeWritingALevelWithProblems) {
  Open();
  // Sends the question about problems through the script as well. Otherwise it would be answered
  // Yes by itself and would not appear in `questions`.
  dialogs.saveAnyway = false;
  const auto before = FileBytes();
  LevelRecord broken = GoodLevel();
  broken.gobbler.startX = 0;  // on the wall
  Put(broken);

  dialogs.answers = {true, false};  // save on level 2? yes; save anyway? no
  LevelCommand(2, "lvlSave");
  ASSERT_EQ(dialogs.questions.size(), 2u);
  EXPECT_EQ(dialogs.questions[1].title, "Save Confirmation");
  EXPECT_EQ(dialogs.questions[1].text, "Level 2 has problems: the Gobbler starts on a wall. Save anyway?");
  EXPECT_EQ(FileBytes(), before) << "No writes nothing";

  // The list of questions keeps growing: two from the refused save and two from this one make
  // four.
  dialogs.answers = {true, true};
  LevelCommand(2, "lvlSave");
  ASSERT_EQ(dialogs.questions.size(), 4u);
  EXPECT_EQ(ReadLevel(folder->levelFile(), 2).value, broken);

  // Advice alone asks nothing more.
  LevelRecord unnamed = GoodLevel();
  unnamed.name = MakeTextField("<untitled>");
  Put(unnamed);
  // One answer is enough for one question. If a second were asked, the empty script would answer
  // No and level 3 would not be written.
  dialogs.answers = {true};
  LevelCommand(3, "lvlSave");
  EXPECT_EQ(dialogs.questions.size(), 5u);
  EXPECT_EQ(ReadLevel(folder->levelFile(), 3).value, unnamed);
}

TEST_F(LevelCheckWindow, BoxesShowValuesTheGameWillNotTakeInTheErrorColour) {
  Open();
  QLineEdit* x = OpenBox("mnuGobProp", "GobProp", "txtGobPosX");
  ASSERT_NE(x, nullptr);
  // Taken before anything is typed, as the colour that the box must return to for a good value.
  const QColor normal = x->palette().color(QPalette::Base);
  struct Case {
    const char* text;
    bool wrong;
    const char* tip;
    int stored;
  };
  // The cases share one box and one level, so their order matters. 19 is off the board but still
  // stored; 300 is not stored, so the level keeps the 5 of the case before it.
  for (const Case& c : {Case{"19", true, "Off the board", 19}, Case{"5", false, "", 5},
                        Case{"300", true, "Not stored", 5}, Case{"18", false, "", 18}}) {
    x->setText(c.text);
    // Compares two truth values, so a good value shown in the error colour fails just like a bad
    // one without it.
    EXPECT_EQ(x->palette().color(QPalette::Base) == QColor::fromRgb(kValueProblemRgb), c.wrong) << c.text;
    if (!c.wrong) {
      EXPECT_EQ(x->palette().color(QPalette::Base), normal) << c.text;
    }
    EXPECT_TRUE(x->toolTip().startsWith(c.tip)) << c.text << ": " << x->toolTip().toStdString();
    EXPECT_EQ(window->state().WorkLevel.gobbler.startX, c.stored) << "the value rule of the boxes stays";
  }

  // A ghost's start read from the level is judged as well.
  LevelRecord far = GoodLevel();
  far.ghosts[0].startY = 40;
  // The level is loaded before the ghost window opens, so the box gets its 40 from the level and
  // nobody types it.
  Put(far);
  QLineEdit* ghostY = OpenBox("mnuGhostProp", "GhostProp", "txtGhostPosY");
  ASSERT_NE(ghostY, nullptr);
  EXPECT_EQ(ghostY->text(), "40");
  EXPECT_TRUE(ghostY->toolTip().startsWith("Off the board"));

  // A name too long for its field: the box says so, and so does the check.
  QLineEdit* name = OpenBox("mnuLevelProp", "LevelProp", "txtLevelName");
  ASSERT_NE(name, nullptr);
  OpenCheck();
  // 40 letters against a limit of 32 bytes: the check's line must quote just the first 32, the
  // part that is stored.
  name->setText(QString(40, 'n'));
  EXPECT_TRUE(name->toolTip().contains("32"));
  EXPECT_TRUE(Lines().contains("Problem: The name is longer than 32 bytes: only \"" + QString(32, 'n') + "\" is stored."))
      << Lines().join('\n').toStdString();
  name->setText("Short");
  EXPECT_TRUE(name->toolTip().isEmpty());
  EXPECT_FALSE(Lines().join('\n').contains("longer than 32"));
}

// For a value in the error colour the tip begins with the reason and ends with the value in the
// level. The two can differ, because a value that can't be stored stays in the box while the level
// keeps its last good one.
TEST_F(LevelCheckWindow, ABoxInTheErrorColourSaysWhichValueTheLevelHolds) {
  Open();
  QLineEdit* delay = OpenBox("mnuGobProp", "GobProp", "txtGobDelay");
  ASSERT_NE(delay, nullptr);
  delay->setText("9999");
  EXPECT_TRUE(delay->toolTip().isEmpty());
  delay->setText("99999");
  EXPECT_EQ(delay->text(), "99999");
  EXPECT_EQ(window->state().WorkLevel.gobbler.moveDelay, 9999) << "the last value that fitted";
  EXPECT_TRUE(delay->toolTip().startsWith("Not stored")) << delay->toolTip().toStdString();
  EXPECT_TRUE(delay->toolTip().endsWith("The level holds 9999.")) << delay->toolTip().toStdString();

  // The level changes under the window (Select leaves its boxes as they are): the tip says so when shown.
  LevelRecord other = GoodLevel();
  other.gobbler.moveDelay = 77;
  Put(other);
  QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), delay->mapToGlobal(QPoint(2, 2)));
  // sendEvent() delivers the tooltip event before it returns, so the refreshed tip can be read on
  // the next line. The box itself still shows 99999.
  QCoreApplication::sendEvent(delay, &hover);
  EXPECT_TRUE(delay->toolTip().endsWith("The level holds 77.")) << delay->toolTip().toStdString();

  // A ghost box names the ghost's value; an off-board start, the value stored.
  QLineEdit* ghostX = OpenBox("mnuGhostProp", "GhostProp", "txtGhostPosX");
  ASSERT_NE(ghostX, nullptr);
  // Off the board, but it can be stored, so the level really holds 25. The -1 below can't be
  // stored and leaves that 25 in place.
  ghostX->setText("25");
  EXPECT_TRUE(ghostX->toolTip().startsWith("Off the board")) << ghostX->toolTip().toStdString();
  EXPECT_TRUE(ghostX->toolTip().endsWith("The level holds 25.")) << ghostX->toolTip().toStdString();
  ghostX->setText("-1");
  EXPECT_TRUE(ghostX->toolTip().endsWith("The level holds 25.")) << ghostX->toolTip().toStdString();
}

// The level on the surface goes into a file of its own, and the game is started with that file's
// path. The starter is replaced by a function that records its arguments, so no process runs.
TEST_F(LevelCheckWindow, TestPlayWritesAPrivateLevelFileAndStartsTheGameOnIt) {
  Open();
  // A stand-in for the game: any executable file will do, since the starter is replaced.
  const QString game = QString::fromStdString((folder->root() / "Gobbler").string());
  WriteBytes(folder->root() / "Gobbler", {'#', '!'});
  fs::permissions(folder->root() / "Gobbler", fs::perms::owner_all);
  std::vector<QStringList> started;
  // The function refers to `game` and `started` in this test, so both must live as long as it can
  // be called. Returning true reports that the start succeeded.
  window->testPlay() = TestPlay(game, [&](const QString& program, const QStringList& args) {
    EXPECT_EQ(program, game);
    started.push_back(args);
    return true;
  });
  Put(GoodLevel());
  QTest::keyClick(window->windowHandle(), Qt::Key_F5);
  ASSERT_EQ(started.size(), 1u);
  const QString file = window->testPlay().lastFile();
  EXPECT_EQ(started[0], (QStringList{"--level-file", file, "--level", "1"}));
  const fs::path path = file.toStdString();
  // Only the owner may read or write the file, and only the owner may enter its folder.
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(path.parent_path()).permissions(), fs::perms::owner_all);
  const auto header = ReadLevelHeader(path);
  ASSERT_TRUE(header.ok());
  EXPECT_TRUE(IsGameMagic(header.value));
  // The private file holds this one level, which is why the game is told to play level 1.
  EXPECT_EQ(header.value.levelCount, 1);
  EXPECT_EQ(ReadLevel(path, 1).value, GoodLevel());
  EXPECT_TRUE(dialogs.warnings.empty());

  // Each play gets its own file, so a game still running keeps its level.
  action("fileTestPlay")->trigger();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_NE(window->testPlay().lastFile(), file);
  EXPECT_TRUE(QFileInfo::exists(file));

  // The files go when the editor ends.
  const QString privateFolder = window->testPlay().folder();
  window.reset();
  EXPECT_FALSE(QFileInfo::exists(privateFolder));
}

// No game file is written into the program folder here. The search for the game must come before
// the level is written: the starter isn't called, one warning appears and there is no last file.
TEST_F(LevelCheckWindow, TestPlayWithoutTheGameSaysSo) {
  Open();
  bool started = false;
  window->testPlay() = TestPlay(QString::fromStdString((folder->root() / "Gobbler").string()),
                                [&](const QString&, const QStringList&) { return started = true; });
  action("fileTestPlay")->trigger();
  EXPECT_FALSE(started);
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.startsWith("The game was not found:")) << dialogs.warnings[0].text.toStdString();
  EXPECT_TRUE(window->testPlay().lastFile().isEmpty()) << "nothing written";
}

// The estimator is replaced by one that turns the number of pellets into a figure, so the text
// shows which level was tried: four pellets give 0.4 and five give 0.5.
TEST_F(LevelCheckWindow, TheDifficultyLineFollowsTheSurface) {
  Open();
  // Atomic, so the count stays correct even if the estimator runs outside the test's thread.
  std::atomic<int> runs{0};
  window->setDifficultyEstimator(
      [&](const LevelRecord& level, const DifficultyProgress& progress, std::stop_token) {
        ++runs;
        progress(1, 2);
        progress(2, 2);
        int pellets = 0;
        for (std::uint8_t c : level.board) pellets += c == 1 ? 1 : 0;
        return std::optional<DifficultyFigures>(DifficultyFigures{2, pellets / 10.0, 3.0});
      },
      // Long enough that the line is seen busy before the estimate starts.
      500);
  Put(GoodLevel());
  LevelCheckPanel* panel = OpenCheck();
  ASSERT_NE(panel, nullptr);
  auto* line = panel->findChild<QLabel*>("lblDifficulty");
  // The opening bracket tells the result from the busy text, which has a colon after "Difficulty".
  ASSERT_TRUE(gv::testing::WaitFor([&] { return line->text().startsWith("Difficulty (the automated player"); }, 60000));
  EXPECT_EQ(line->text().toStdString(), DifficultyText({2, 0.4, 3.0}));

  // A painted pellet: a new estimate of the new level.
  window->activateWindow();
  ChooseTool("Food");
  // Cell (1, 1) is the empty one the Gobbler starts on, so this adds a fifth pellet without
  // replacing one of the four.
  Press(CellPixel(1, 1));
  Release(CellPixel(1, 1));
  EXPECT_EQ(line->text().toStdString(), "Difficulty: the automated player is trying the level\u2026") << "busy at once";
  ASSERT_TRUE(gv::testing::WaitFor([&] { return line->text().toStdString() == DifficultyText({2, 0.5, 3.0}); }, 60000));

  // A level with problems is not tried.
  LevelRecord walledIn = GoodLevel();
  // Changing the Gobbler's start cell to this value gives the level a problem.
  walledIn.cell(1, 1) = 3;
  Put(walledIn);
  EXPECT_EQ(line->text().toStdString(), DifficultyNotMeasuredText());
  // One run for GoodLevel() and one for the level with the added pellet; the level with a problem
  // adds none.
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace gv::test
