// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it starts: caption, toolbar, list, surface, status bar and the whole menu bar.
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "editor/board_tools.h"
#include "tests/editor/mapsmith_test_support.h"

namespace gv::test {
namespace {

using MapsmithWindow = MapsmithTest;

// The name is the Qt object name that action() searches for. The caption keeps its & mark, so
// comparing it checks the access key as well as the words.
struct MenuEntry {
  const char* name;
  const char* caption;
};

// The captions of a menu's items, separators as "-", submenus by their caption.
std::vector<std::string> Captions(const QMenu* m) {
  std::vector<std::string> out;
  for (const QAction* a : m->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return out;
}

TEST_F(MapsmithWindow, CaptionSizeAndParts) {
  Open();
  // The expected title depends on which level file the run is using, so it is taken from the
  // fixture instead of being written out here.
  EXPECT_EQ(window->windowTitle(), MainTitle());
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

  // 19 cells of 22 pixels make 418, with the same 22 pixels as the toolbar's icons below.
  EXPECT_EQ(surface()->size(), QSize(418, 418));
  // Without tracking, Qt reports mouse moves just while a button is held, and the position panel
  // could not follow a free pointer.
  EXPECT_TRUE(surface()->hasMouseTracking());
  EXPECT_EQ(list()->width(), 121);
  EXPECT_EQ(list()->height(), 418);
  // Both corners are mapped into the window's coordinates, so the comparison holds whatever
  // widgets lie between. The 128 is the list's width of 121 and a gap of 7.
  const QPoint listAt = list()->mapTo(window.get(), QPoint(0, 0));
  const QPoint surfaceAt = surface()->mapTo(window.get(), QPoint(0, 0));
  EXPECT_EQ(surfaceAt.x() - listAt.x(), 128);
  EXPECT_EQ(surfaceAt.y(), listAt.y());

  auto* toolbar = window->findChild<QToolBar*>("Toolbar");
  ASSERT_NE(toolbar, nullptr);
  std::vector<std::string> labels;
  for (QAction* a : toolbar->actions()) labels.push_back(a->text().toStdString());
  EXPECT_EQ(labels, (std::vector<std::string>{"Food", "Shield", "Wall 1", "Wall 2", "Erase"}));
  EXPECT_EQ(toolbar->iconSize(), QSize(22, 22));

  auto* panel = window->findChild<QLabel*>("Panel1");
  ASSERT_NE(panel, nullptr);
  // Cells count from 0, so 18, 18 is the last of the 19 columns and rows. The panel shows it
  // before the test has moved the mouse.
  EXPECT_EQ(panel->text(), "18, 18");
  EXPECT_EQ(panel->toolTip(), "Mouse Position on Level Surfaces");
  EXPECT_EQ(panel->parentWidget(), window->statusBar());
  EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(MapsmithWindow, MenuBarWithAccessKeysShortcutAndChecks) {
  Open();
  std::vector<std::string> bar;
  for (QAction* a : window->menuBar()->actions()) bar.push_back(a->text().toStdString());
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&Level", "&View", "&Properties", "&Aid"}));

  // Whole lists are compared, so an item added, dropped or moved fails here, as does a changed
  // separator.
  EXPECT_EQ(Captions(menu("file")),
            (std::vector<std::string>{"&New Level File\u2026", "&Open Level File\u2026", "Open &Recent", "-", "&Test Play",
                                      "-", "&Import Level\u2026", "E&xport Level\u2026", "Import All &Levels\u2026",
                                      "Export &All Levels\u2026", "-", "&Exit"}));
  // The bare "&Undo" is the text of an empty history. Once there is a step its name is appended,
  // as in "&Undo Import Level".
  EXPECT_EQ(Captions(menu("edit")), (std::vector<std::string>{"&Undo", "&Redo", "-", "&Copy Level", "&Paste Level Below"}))
      << "nothing to undo yet";
  EXPECT_FALSE(action("editCopy")->isEnabled()) << "no level clicked yet";
  EXPECT_FALSE(action("editPaste")->isEnabled()) << "no level copied yet";
  EXPECT_FALSE(action("editUndo")->isEnabled());
  EXPECT_FALSE(action("editRedo")->isEnabled());
  EXPECT_EQ(action("editUndo")->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
  // Order matters in this list: Qt treats the first shortcut as the primary one, which menus
  // display.
  EXPECT_EQ(action("editRedo")->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
  EXPECT_EQ(Captions(menu("mnuLevel")), (std::vector<std::string>{"&Select", "&Save As...", "-", "&Insert", "&Delete", "-", "Move &Up",
                                                               "Move Do&wn"}));
  EXPECT_EQ(Captions(menu("lvlInsert")), (std::vector<std::string>{"&Above", "&Below"}));
  EXPECT_EQ(Captions(menu("view")), (std::vector<std::string>{"&Characters"}));
  EXPECT_EQ(Captions(menu("properties")),
            (std::vector<std::string>{"Set &Schemes", "&Gobbler Properties", "&Ghost Properties", "&Item Properties",
                                      "&Level Properties"}));
  EXPECT_EQ(Captions(menu("aid")), (std::vector<std::string>{"&No-Click Aid", "&Spreads", "&Check Level"}));
  EXPECT_EQ(Captions(menu("spread")),
            (std::vector<std::string>{"&Clear/Empty", "&Food", "&Shield", "&Wall 1", "&Wall 2"}));

  // The lists above check captions but not object names. The fixture's helpers find actions by
  // these names, so renaming one would leave action() returning null.
  for (const MenuEntry& e : {MenuEntry{"exit", "&Exit"}, MenuEntry{"lvlSelect", "&Select"},
                             MenuEntry{"lvlSave", "&Save As..."}, MenuEntry{"insAbove", "&Above"},
                             MenuEntry{"insBelow", "&Below"}, MenuEntry{"lvlDelete", "&Delete"},
                             MenuEntry{"lvlMoveUp", "Move &Up"}, MenuEntry{"lvlMoveDown", "Move Do&wn"},
                             MenuEntry{"showChar", "&Characters"}, MenuEntry{"lvlSchemes", "Set &Schemes"},
                             MenuEntry{"mnuGobProp", "&Gobbler Properties"}, MenuEntry{"mnuGhostProp", "&Ghost Properties"},
                             MenuEntry{"mnuItemProp", "&Item Properties"}, MenuEntry{"mnuLevelProp", "&Level Properties"},
                             MenuEntry{"NoClickAid", "&No-Click Aid"}, MenuEntry{"spreadempty", "&Clear/Empty"},
                             MenuEntry{"spreadfood", "&Food"}, MenuEntry{"spreadshiel", "&Shield"},
                             MenuEntry{"spreadwall1", "&Wall 1"}, MenuEntry{"spreadwall2", "&Wall 2"}}) {
    QAction* a = action(e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->text().toStdString(), e.caption) << e.name;
  }
  EXPECT_EQ(action("NoClickAid")->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_EQ(action("mnuCheckLevel")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  EXPECT_EQ(action("fileTestPlay")->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_TRUE(action("NoClickAid")->isCheckable());
  EXPECT_TRUE(action("showChar")->isCheckable());
  EXPECT_FALSE(action("NoClickAid")->isChecked());
  EXPECT_FALSE(action("showChar")->isChecked());
  EXPECT_FALSE(levelMenuEnabled()) << "the list rebuild at start-up disables the Level menu";
}

TEST_F(MapsmithWindow, ListShowsTheCountsLevelsWithNamesAsStored) {
  std::vector<LevelRecord> levels = LevelsABCD();
  levels[0].name = MakeTextField("Maze");
  // Two single bytes above ASCII, which are not valid UTF-8. The list has to read them as Latin-1
  // to show é and ÿ.
  levels[1].name = MakeTextField("Caf\xe9 \xff");  // Latin-1 bytes
  levels.push_back(FixtureLevel("E beyond the count", 5));
  // Open() is not used, because the file needs a stored count of 3 with five levels behind it. It
  // has to be written before StartWindow, which reads it.
  folder = std::make_unique<ProgramFolder>();
  WriteBytes(folder->levelFile(), LevelFileBytes(3, levels));
  StartWindow();

  ASSERT_EQ(list()->topLevelItemCount(), 3) << "count 3: records 2, 3 and 4 only";
  // Names fill a field of 32 characters and the list keeps the padding: 4 + 28 here, then 6 + 26
  // and 1 + 31.
  EXPECT_EQ(list()->topLevelItem(0)->text(0), "Maze" + QString(28, ' '));
  EXPECT_EQ(list()->topLevelItem(1)->text(0), QString::fromUtf8("Café ÿ") + QString(26, ' '));
  EXPECT_EQ(list()->topLevelItem(2)->text(0), "C" + QString(31, ' '));
  EXPECT_EQ(window->state().ListedLevelCount, 3);
  // Levels are numbered from 1, so 0 means that none is selected.
  EXPECT_EQ(window->SelectedLevelNumber(), 0);
}

TEST_F(MapsmithWindow, ClickingALevelEnablesAndPopsUpTheLevelMenu) {
  Open();
  EXPECT_FALSE(levelMenuEnabled());
  ClickLevel(3);
  EXPECT_TRUE(levelMenuEnabled());
  EXPECT_TRUE(levelMenu()->isVisible()) << "shown as a pop-up";
  EXPECT_EQ(window->SelectedLevelNumber(), 3);
  // A pop-up takes over mouse and keyboard while it is open, so it is closed before TearDown
  // destroys the window.
  levelMenu()->hide();
}

TEST_F(MapsmithWindow, CountOfZeroOrLessGivesAnEmptyListAndADisabledMenu) {
  // The count is a signed 16-bit number: -5 must be taken as less than zero and not as 65531. The
  // four levels are still in the file, so the count alone empties the list.
  for (std::int16_t count : {0, -5}) {
    folder = std::make_unique<ProgramFolder>();
    WriteBytes(folder->levelFile(), LevelFileBytes(count, LevelsABCD()));
    StartWindow();
    EXPECT_EQ(list()->topLevelItemCount(), 0) << count;
    EXPECT_FALSE(levelMenuEnabled()) << count;
    // A count of zero or less is accepted in silence, unlike the missing file of the next test,
    // which brings a warning.
    EXPECT_TRUE(dialogs.warnings.empty());
    // The window goes before the next round replaces the folder it was started on.
    window.reset();
  }
}

TEST_F(MapsmithWindow, MissingLevelFileLeavesTheMenuEnabledAndSaysWhy) {
  // An empty vector leaves the folder without a level file. StartWindow asserts that Start()
  // reports no error, so this also shows that a missing level file does not stop the editor.
  Open({});
  EXPECT_EQ(list()->topLevelItemCount(), 0);
  EXPECT_EQ(window->state().ListedLevelCount, 0);
  EXPECT_TRUE(levelMenuEnabled()) << "the failed rebuild does not disable the menu";
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains(QString::fromStdString(folder->levelFile().string())))
      << dialogs.warnings[0].text.toStdString();
  EXPECT_TRUE(dialogs.warnings[0].text.contains("does not exist")) << dialogs.warnings[0].text.toStdString();
}

TEST_F(MapsmithWindow, StartsWithABlankLevelTheEraserAndNoChecks) {
  Open();
  EXPECT_EQ(window->state().WorkLevel, BlankLevel());
  // Tools are numbered like the cell codes they draw, with food as 1, so 0 draws the empty cell.
  EXPECT_EQ(window->state().CurrentTool, 0);
  EXPECT_EQ(window->state().SelectedGhost, 0);
  EXPECT_EQ(window->state().SelectedItem, 0);
}

TEST_F(MapsmithWindow, MissingFixedPictureEndsStartUpNamingTheFile) {
  // One picture from each of three image folders, each removed from a fresh program folder so that
  // it is the only one absent.
  for (const char* name : {"item/Protect.bmp", "gob/close_lf.bmp", "ghost/gyellow_up.bmp"}) {
    folder = std::make_unique<ProgramFolder>(LevelsABCD());
    std::filesystem::remove(folder->imageFolder() / name);
    // A local window, because the fixture's StartWindow asserts that Start() succeeds. It is
    // destroyed at the end of each round, before the folder changes.
    frmMapsmith w(folder->path(), dialogs.Seam());
    const auto error = w.Start();
    ASSERT_TRUE(error.has_value()) << name;
    // Just the file name is looked for, in either case, so the message may write the path in its
    // own way.
    const std::string file = std::filesystem::path(name).filename().string();
    EXPECT_TRUE(error->contains(QString::fromStdString(file), Qt::CaseInsensitive)) << error->toStdString();
    EXPECT_FALSE(w.isVisible());
  }
}

TEST_F(MapsmithWindow, ExitWithNothingUnsavedClosesWithoutAQuestion) {
  Open();
  // A property window is opened first, so that there is one for the exit to close.
  action("mnuGobProp")->trigger();
  action("exit")->trigger();  // the blank level of the start, untouched
  // Closing hides the window, but the fixture still owns the object, so it can be asked about its
  // state and its children.
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(dialogs.questions.empty());
  const QWidget* gob = window->findChild<QWidget*>("GobProp");
  // Both outcomes count as closed: the property window may have been destroyed or merely hidden.
  EXPECT_TRUE(gob == nullptr || !gob->isVisible()) << "the property windows close with the main window";
}

}  // namespace
}  // namespace gv::test
