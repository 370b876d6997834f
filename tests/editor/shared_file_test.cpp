// SPDX-License-Identifier: GPL-3.0-or-later
// level.dat shared with other programs: a second editor, a file that vanishes, files the game
// refuses, and the questions before anything is lost.
#include "game/world/level/level_loader.h"
#include "shared/levelfile/level_file.h"
#include "tests/editor/mapsmith_test_support.h"

namespace gv::test {
namespace {

using SharedFile = MapsmithTest;

// Puts the encoded level into a vector, the form in which the tests compare it with bytes read
// from the level file.
std::vector<std::uint8_t> Bytes(const LevelRecord& level) {
  const RecordBytes r = EncodeLevel(level);
  return {r.begin(), r.end()};
}

// Reads the first column from top to bottom, trimmed, so that padding round a name does not matter
// in comparisons.
QStringList Names(QTreeWidget* list) {
  QStringList names;
  for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0).trimmed();
  return names;
}

// A second editor, with its own dialogs, on the first one's program folder.
struct SecondEditor {
  // Must stay declared before window: members are destroyed in reverse order, so the window, which
  // was built with dialogs.Seam(), goes while its dialogs still exist.
  ScriptedDialogs dialogs;
  std::unique_ptr<frmMapsmith> window;

  // Builds and starts the window. The checks here are EXPECT and not ASSERT because gtest's fatal
  // assertions return from the function and so cannot stand in a constructor. Start() returns an
  // optional that is empty on success.
  explicit SecondEditor(const ProgramFolder& folder) {
    window = std::make_unique<frmMapsmith>(folder.path(), dialogs.Seam());
    if (SecondFileMode()) window->setLevelFile(QString::fromStdString(folder.levelFile().string()));
    EXPECT_FALSE(window->Start().has_value());
  }
  QTreeWidget* list() const { return window->findChild<QTreeWidget*>("lvlView"); }
  // Selects level n as a click in the list would, with the Level menu enabled.
  void Pick(int n) {
    // Levels are numbered from 1 and list items from 0, so Pick(1) selects item 0.
    list()->setCurrentItem(list()->topLevelItem(n - 1));
    window->findChild<QMenu*>("mnuLevel")->menuAction()->setEnabled(true);
  }
  // Gives null when no action has that object name, and callers trigger the result unchecked, so a
  // renamed action would crash the test instead of failing it.
  QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
};

// Runs each command in a round of its own: two editors list the same four levels, A deletes the
// first, then B acts on a number that now means another level. B has to refuse, relist and keep
// its surface, and after that its next command has to go through.
TEST_F(SharedFile, ASecondEditorRefusesToActOnAFileTheFirstChangedAndListsItAnew) {
  struct Command {
    const char* item;
    const char* said;  // the beginning of what it says
  };
  for (const Command& c : {Command{"lvlSave", "Level 1 was not saved."}, Command{"lvlDelete", "Level 1 was not deleted."},
                           Command{"insAbove", "No level was inserted as level 1."},
                           Command{"lvlSelect", "Level 1 could not be loaded."},
                           Command{"lvlMoveDown", "Level 1 was not moved."}}) {
    SCOPED_TRACE(c.item);
    Open();
    SecondEditor b(*folder);
    ASSERT_EQ(Names(b.list()), (QStringList{"A", "B", "C", "D"}));
    // Unlike any level in the file, so that a surface overwritten by the relisting would show.
    const LevelRecord work = FixtureLevel("B's work", 8);
    b.window->state().WorkLevel = work;

    // Editor A deletes level 1; B still lists A, B, C, D.
    dialogs.answers = {true};
    LevelCommand(1, "lvlDelete");
    ASSERT_EQ(Names(list()), (QStringList{"B", "C", "D"}));
    // Taken after A's deletion, so the comparison below isolates what B does.
    const auto afterA = FileBytes();

    b.Pick(1);
    // A yes lies ready in case the command asks, so that a refusal cannot be mistaken for an
    // unanswered question.
    b.dialogs.answers = {true};
    b.action(c.item)->trigger();
    EXPECT_EQ(FileBytes(), afterA) << "B changed nothing: level 1 is now B, not A";
    ASSERT_EQ(b.dialogs.warnings.size(), 1u);
    const QString said = b.dialogs.warnings[0].text;
    EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
    EXPECT_TRUE(said.contains("Another program changed the file")) << said.toStdString();
    EXPECT_TRUE(said.contains("The list now shows the level file as it is")) << said.toStdString();
    EXPECT_EQ(Names(b.list()), (QStringList{"B", "C", "D"})) << "B rebuilt its list";
    EXPECT_EQ(b.window->state().ListedLevelCount, 3);
    EXPECT_EQ(b.window->state().WorkLevel, work) << "B's work stays on its surface";

    // Now B acts on the file as it is.
    b.Pick(1);
    b.dialogs.answers = {true};
    b.action("lvlSave")->trigger();
    EXPECT_EQ(Record(FileBytes(), 2), Bytes(work));
    // Still the one warning from the refused command: the save after the relisting raised none.
    EXPECT_EQ(b.dialogs.warnings.size(), 1u);
    // The first editor closes before its dialogs are reset, and the reset empties the recorded
    // warnings and questions so that the next round counts from zero.
    window.reset();
    dialogs = {};
  }
}

// Takes the file away behind the editor's back, then puts it back, and checks that a command is
// refused in both directions while the surface keeps its work.
TEST_F(SharedFile, SaveAsIntoAVanishedFileSaysSoAndWritesNothing) {
  Open();
  ClickLevel(2);
  levelMenu()->hide();
  window->state().WorkLevel = FixtureLevel("Work", 6);
  // Renamed and not deleted, so that the very same file can return further down.
  std::filesystem::rename(folder->levelFile(), folder->root() / "moved.dat");
  dialogs.answers = {true};
  action("lvlSave")->trigger();
  EXPECT_FALSE(std::filesystem::exists(folder->levelFile())) << "no file is made from the surface alone";
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  const QString said = dialogs.warnings[0].text;
  EXPECT_TRUE(said.contains("Level 2 was not saved.")) << said.toStdString();
  EXPECT_TRUE(said.contains("no longer exists")) << said.toStdString();
  EXPECT_TRUE(said.contains("Nothing was written")) << said.toStdString();
  EXPECT_EQ(list()->topLevelItemCount(), 0);
  EXPECT_EQ(window->state().WorkLevel, FixtureLevel("Work", 6));

  // Insert and Delete say the same; with the file put back, the next command lists it afresh.
  dialogs.warnings.clear();
  // The list is empty by now while the file holds four levels again, so its return counts as a
  // change by another program. Four items afterwards, and not five, show that the insert was
  // refused and only the relisting took place.
  std::filesystem::rename(folder->root() / "moved.dat", folder->levelFile());
  action("insBelow")->trigger();
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains("Another program changed the file"));
  EXPECT_EQ(list()->topLevelItemCount(), 4);
}

TEST_F(SharedFile, InsertBelowWithoutAFileMakesOneTheGamePlays) {
  Open({});
  action("insBelow")->trigger();
  ASSERT_TRUE(std::filesystem::exists(folder->levelFile()));
  EXPECT_TRUE(dialogs.notices.empty()) << "nothing the game refuses";
  // The new file is read back by the game's own loader, so the check does not rest on the editor's
  // view of what a good level file is.
  World world;
  InitGameData(world, folder->root());
  const Problem loaded = LoadLevel(world, 1, {});
  EXPECT_TRUE(loaded.ok()) << loaded.message;
}

TEST_F(SharedFile, FilesTheGameRefusesAreToldOnceWhenTheListIsRead) {
  struct Case {
    const char* what;
    // Changes the bytes of a sound four-level file in place before they are written to disk.
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    const char* said;
  };
  // Byte 0 gives the level count and bytes 2 to 6 lie in the magic text, so each case spoils one
  // field and leaves the records alone. The list is then expected to show 4, 0 and 6 items: it
  // follows the count, even when that is above the 4 records present.
  const Case cases[] = {
      {"another magic", [](std::vector<std::uint8_t>& b) { std::copy_n("XXXXX", 5, b.begin() + 2); }, "magic text"},
      {"count 0 with records", [](std::vector<std::uint8_t>& b) { b[0] = 0; }, "counts 0 levels while 4 levels follow"},
      {"count above the records", [](std::vector<std::uint8_t>& b) { b[0] = 6; },
       "counts 6 levels but the file holds only 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case. The spoiled file has to be in it before StartWindow(), since the
    // notice comes from the first reading of the list.
    folder = std::make_unique<ProgramFolder>();
    auto bytes = LevelFileBytes(LevelsABCD());
    c.spoil(bytes);
    WriteBytes(folder->levelFile(), bytes);
    StartWindow();
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_TRUE(dialogs.notices[0].text.contains(c.said)) << dialogs.notices[0].text.toStdString();
    EXPECT_TRUE(dialogs.notices[0].text.contains(QString::fromStdString(folder->levelFile().string())));
    EXPECT_TRUE(dialogs.warnings.empty()) << "told without waiting for an answer";
    EXPECT_EQ(list()->topLevelItemCount(), bytes[0]) << "the list is as the count says";
    // Rebuilding the list after a command does not tell it again.
    if (bytes[0] > 0) {
      LevelCommand(1, "insAbove");
      EXPECT_EQ(dialogs.notices.size(), 1u);
    }
    // The window goes before the next round replaces the folder it works in.
    window.reset();
    dialogs = {};
  }
}

// A refused question must leave file, list, selection and menu alone. The menu and the selection
// are checked besides the item count because a rebuilt list could hold four items as well.
TEST_F(SharedFile, NoToTheDeleteQuestionChangesNothing) {
  Open();
  const auto before = FileBytes();
  dialogs.answers = {false};
  LevelCommand(3, "lvlDelete");
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].title, "Delete Confirmation");
  EXPECT_EQ(dialogs.questions[0].text, "Do you want to delete level 3?");
  EXPECT_TRUE(dialogs.noIsDefault[0]);
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(list()->topLevelItemCount(), 4);
  EXPECT_TRUE(levelMenuEnabled()) << "the list was not rebuilt";
  EXPECT_EQ(window->SelectedLevelNumber(), 3);
}

TEST_F(SharedFile, ClosingWithWorkNotInTheFileAsksFirst) {
  Open();
  // Fills the surface with food, which is cell value 1; the check of cell (0, 0) below relies on
  // that.
  action("spreadfood")->trigger();
  dialogs.answers = {false};
  EXPECT_FALSE(window->close());
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].title, "Exit Confirmation");
  EXPECT_EQ(dialogs.questions[0].text,
            "Do you want to exit Mapsmith?\r\nYour work on the new level is not saved and will be lost");
  EXPECT_TRUE(dialogs.noIsDefault[0]);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->state().WorkLevel.cell(0, 0), 1) << "No keeps the work";

  // Saved, the surface closes without a question; changed again, it asks about its level.
  dialogs.answers = {true};
  // Saving as level 2 ties the surface to that level, which is why the later question names level
  // 2 and no longer the new level.
  LevelCommand(2, "lvlSave");
  // Both records are cleared together because they run in parallel: noIsDefault[i] belongs to
  // questions[i].
  dialogs.questions.clear();
  dialogs.noIsDefault.clear();
  action("spreadwall1")->trigger();
  dialogs.answers = {true};
  action("exit")->trigger();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].text,
            "Do you want to exit Mapsmith?\r\nYour work on level 2 is not saved and will be lost");
  EXPECT_FALSE(window->isVisible()) << "Yes closes";
}

// The surface is never edited here; only the file changes. The question on closing therefore has
// to come from comparing the surface with what the file holds at that moment, and not from a flag
// set by editing.
TEST_F(SharedFile, ClosingAsksWhenAnotherProgramChangedTheLevelTheSurfaceCameFrom) {
  Open();
  dialogs.answers = {true};
  LevelCommand(2, "lvlSelect");
  dialogs.questions.clear();
  // Writes straight to the file without passing through the window, which is how the other program
  // is played.
  ASSERT_TRUE(SaveLevel(folder->levelFile(), 2, FixtureLevel("Theirs", 5)).ok());
  dialogs.answers = {false};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(dialogs.questions.size(), 1u) << "the surface is no longer what the file holds";

  // Undone to what the file holds, nothing is lost.
  ASSERT_TRUE(SaveLevel(folder->levelFile(), 2, LevelsABCD()[1]).ok());
  dialogs.questions.clear();
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(dialogs.questions.empty());
}

}  // namespace
}  // namespace gv::test
