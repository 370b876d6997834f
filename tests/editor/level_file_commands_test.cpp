// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on whole level files without a window: which file is listed after each, what is
// remembered for Open Recent, what the designer is told, the caption, the file dialogs, Export and
// Import All Levels, and which commands a selection allows.
#include "editor/level_file_commands.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using testing::DistinctLevel;
using testing::LevelFileBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// DistinctLevel is seeded with the first character of the name, so levels with different initials
// get different seeds and two names with the same initial get the same one. The name is set
// afterwards and replaces whatever the seeded level carried.
LevelRecord Named(const char* name) {
  LevelRecord level = DistinctLevel(static_cast<std::uint8_t>(name[0]));
  level.name = MakeTextField(name);
  return level;
}

// A name as the recent files keep it: absolute.
QString Q(const fs::path& file) { return QFileInfo(QString::fromStdString(file.string())).absoluteFilePath(); }

// Joins the texts of one kind only, so a test can look for words in the warnings without a notice
// answering for them. It gives an empty string when there is no message of that kind.
std::string Said(const ListOutcome& outcome, ListMessage::Kind kind) {
  std::string all;
  for (const ListMessage& m : outcome.messages) {
    if (m.kind == kind) all += m.text + "\n--\n";
  }
  return all;
}

std::size_t Count(const ListOutcome& outcome, ListMessage::Kind kind) {
  std::size_t n = 0;
  for (const ListMessage& m : outcome.messages) n += m.kind == kind ? 1 : 0;
  return n;
}

// The editor's parts without a window, over the data folder's level.dat (A, B) and another pack
// (X, Y) in a folder of its own.
struct Editor {
  // The members are already built when this body runs, so the folder has to be set before
  // dataFile() is asked for a path. Both files are only written here. Nothing is listed until a
  // test calls Start or another command.
  Editor() {
    state.GameDataFolder = folder / "data";
    fs::create_directories(state.GameDataFolder);
    fs::create_directories(folder / "other");
    WriteBytes(dataFile(), LevelFileBytes({A, B}));
    WriteBytes(pack(), LevelFileBytes({X, Y}));
  }
  fs::path dataFile() const { return state.LevelFile(); }
  fs::path pack() const { return folder / "other" / "b.gvpack"; }
  // The constructor does not write this one, so New can create it, whereas New on pack() meets an
  // existing file.
  fs::path made() const { return folder / "other" / "made.gvpack"; }
  // Started on level.dat, as with no file named.
  ListOutcome Started() { return files.Start({}); }

  // Members are built in this order and destroyed in reverse. The state has to precede the
  // history, list and commands made from it, and the temporary folder outlives them all.
  TempFolder folder;
  LevelRecord A = Named("A"), B = Named("B"), X = Named("X"), Y = Named("Y");
  MapsmithState state;
  LevelHistory history{state};
  LevelListController list{state, history};
  LevelFileCommands files{state, list};
};

// Deriving from Editor lets the tests name files, list and state directly. GoogleTest builds a new
// fixture for each test, so each gets its own folder and its own recent files.
class LevelFileCommandsTest : public ::testing::Test, public Editor {};

TEST(LevelFileCommands, EachCommandListsRemembersTellsAndNamesTheFile) {
  using T = Editor;
  struct Case {
    const char* what;
    // Runs the steps leading up to the command as well, but returns only the outcome of the last
    // one. Messages from the earlier steps are not checked.
    std::function<ListOutcome(T&)> run;  // the last command's outcome
    bool done;
    // The expected paths are functions because they lie in a temporary folder that is known only
    // once the case's Editor exists.
    std::function<fs::path(const T&)> listed;
    // Newest first, as Open Recent lists them.
    std::function<QStringList(const T&)> recent;
    const char* warned;  // part of the one warning, or null for none
    const char* notice;  // part of the one notice, or null for none
    const char* title;
  };
  const auto onData = [](const T& t) { return t.dataFile(); };
  const auto onPack = [](const T& t) { return t.pack(); };
  const char* const plain = "Gobbler Vortex Mapsmith";
  const char* const named = "Gobbler Vortex Mapsmith - b.gvpack";
  const Case cases[] = {
      {"start on level.dat", [](T& t) { return t.Started(); }, true, onData,
       [](const T& t) { return QStringList{Q(t.dataFile())}; }, nullptr, nullptr, plain},
      {"start on another file", [](T& t) { return t.files.Start(Q(t.pack())); }, true, onPack,
       [](const T& t) { return QStringList{Q(t.pack())}; }, nullptr, nullptr, named},
      {"start on a file that is no level file",
       [](T& t) {
         // The file exists but is too short for a header. Start lists it all the same, so the
         // caption names it, but does not remember it. Open would have stayed on the file listed
         // before.
         WriteBytes(t.pack(), Bytes(100, 'x'));
         return t.files.Start(Q(t.pack()));
       },
       false, onPack, [](const T&) { return QStringList{}; }, "the header is incomplete", nullptr, named},
      {"open",
       [](T& t) {
         t.Started();
         return t.files.Open(Q(t.pack()));
       },
       true, onPack, [](const T& t) { return QStringList{Q(t.pack()), Q(t.dataFile())}; }, nullptr, nullptr, named},
      {"new",
       [](T& t) {
         t.Started();
         return t.files.New(Q(t.made()));
       },
       true, [](const T& t) { return t.made(); },
       [](const T& t) { return QStringList{Q(t.made()), Q(t.dataFile())}; }, nullptr, nullptr,
       "Gobbler Vortex Mapsmith - made.gvpack"},
      {"new over an existing file",
       [](T& t) {
         // The pack was written by the constructor, so New has to refuse. The list stays on
         // level.dat and the refused path does not enter the recent files.
         t.Started();
         return t.files.New(Q(t.pack()));
       },
       false, onData, [](const T& t) { return QStringList{Q(t.dataFile())}; }, "exists already", nullptr, plain},
      {"recent",
       [](T& t) {
         t.Started();
         t.files.Open(Q(t.pack()));
         // Opening a remembered file again moves its entry to the front and adds no second one:
         // data, then pack, then data gives data, pack.
         return t.files.OpenRecent(Q(t.dataFile()));
       },
       true, onData, [](const T& t) { return QStringList{Q(t.dataFile()), Q(t.pack())}; }, nullptr, nullptr, plain},
      {"a vanished recent file",
       [](T& t) {
         t.Started();
         t.files.Open(Q(t.pack()));
         t.files.OpenRecent(Q(t.dataFile()));
         // Removed only after it was remembered, so the entry points to nothing. The failed
         // command drops that entry and leaves the listed file alone.
         fs::remove(t.pack());
         return t.files.OpenRecent(Q(t.pack()));
       },
       false, onData, [](const T& t) { return QStringList{Q(t.dataFile())}; },
       "does not exist", nullptr, plain},
      {"a recent file that cannot be read stays on the list",
       [](T& t) {
         t.Started();
         t.files.Open(Q(t.pack()));
         t.files.OpenRecent(Q(t.dataFile()));
         // Here the file still exists and only its content is bad, so its entry keeps its place
         // behind level.dat. Only a file that does not exist loses its entry.
         WriteBytes(t.pack(), Bytes(100, 'x'));
         return t.files.OpenRecent(Q(t.pack()));
       },
       false, onData, [](const T& t) { return QStringList{Q(t.dataFile()), Q(t.pack())}; },
       "the header is incomplete", nullptr, plain},
      {"a vanished file opened from the dialog",
       [](T& t) {
         t.Started();
         // The pack was not opened before, so there is no entry to drop and the warning must not
         // speak of one, although the reason is the same as for the vanished recent file.
         fs::remove(t.pack());
         return t.files.Open(Q(t.pack()));
       },
       false, onData, [](const T& t) { return QStringList{Q(t.dataFile())}; }, "does not exist", nullptr, plain},
      {"a file the game refuses",
       [](T& t) {
         Bytes refused = LevelFileBytes({t.X, t.Y});
         // Byte 2 is the first character of the magic text, and changing its case is enough for
         // the game to refuse the file. The editor can still list it, so the command succeeds with
         // a notice instead of a warning.
         refused[2] = 'g';  // "gVLVL"
         WriteBytes(t.pack(), refused);
         t.Started();
         return t.files.Open(Q(t.pack()));
       },
       true, onPack, [](const T& t) { return QStringList{Q(t.pack()), Q(t.dataFile())}; }, nullptr,
       "does not hold the game's magic text", named},
      {"level.dat by another name",
       [](T& t) {
         // The link leads to the data folder's own level.dat, so the caption stays plain even
         // though the path differs. The list and the recent files keep the name that was given,
         // not the target.
         fs::create_symlink(t.dataFile(), t.folder / "other" / "link.dat");
         return t.files.Start(Q(t.folder / "other" / "link.dat"));
       },
       true, [](const T& t) { return t.folder / "other" / "link.dat"; },
       [](const T& t) { return QStringList{Q(t.folder / "other" / "link.dat")}; }, nullptr, nullptr, plain},
      {"another folder's level.dat",
       [](T& t) {
         // The reverse of the link: the same file name but a different file, so the caption has to
         // show it. A check of the name alone would fail here.
         WriteBytes(t.folder / "other" / "level.dat", LevelFileBytes({t.X}));
         t.Started();
         return t.files.Open(Q(t.folder / "other" / "level.dat"));
       },
       true, [](const T& t) { return t.folder / "other" / "level.dat"; },
       [](const T& t) { return QStringList{Q(t.folder / "other" / "level.dat"), Q(t.dataFile())}; }, nullptr, nullptr,
       "Gobbler Vortex Mapsmith - level.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Editor for each case, so no recent file, listed file or damaged pack carries over to
    // the next.
    Editor t;
    // Read before the case runs, so that the comparison at the end covers the steps leading up to
    // the command too.
    const Bytes dataBefore = ReadBytes(t.dataFile());

    const ListOutcome outcome = c.run(t);
    EXPECT_EQ(outcome.done, c.done);
    EXPECT_EQ(t.list.file(), c.listed(t));
    EXPECT_EQ(t.files.recentFiles(), c.recent(t));
    const std::string warnings = Said(outcome, ListMessage::Kind::Warning);
    if (c.warned == nullptr) {
      EXPECT_EQ(Count(outcome, ListMessage::Kind::Warning), 0u) << warnings;
    } else {
      EXPECT_EQ(Count(outcome, ListMessage::Kind::Warning), 1u) << warnings;
      EXPECT_NE(warnings.find(c.warned), std::string::npos) << warnings;
    }
    const bool takenOff = warnings.find("It is taken off File > Open Recent.") != std::string::npos;
    // Ties the sentence to one case by its text in the table. Renaming that case means changing
    // the string here as well.
    EXPECT_EQ(takenOff, std::string(c.what) == "a vanished recent file") << warnings;
    const std::string notices = Said(outcome, ListMessage::Kind::Notice);
    if (c.notice == nullptr) {
      EXPECT_EQ(Count(outcome, ListMessage::Kind::Notice), 0u) << notices;
    } else {
      EXPECT_EQ(Count(outcome, ListMessage::Kind::Notice), 1u) << notices;
      EXPECT_NE(notices.find(c.notice), std::string::npos) << notices;
      // Expects the pack's path, which suits the one case with a notice. A new case with a notice
      // about another file would need its own path here.
      EXPECT_NE(notices.find(t.pack().string()), std::string::npos) << "names the file: " << notices;
    }
    EXPECT_EQ(t.files.Title(), QString::fromLatin1(c.title));
    EXPECT_EQ(ReadBytes(t.dataFile()), dataBefore) << "no command here writes level.dat";
  }
}

TEST_F(LevelFileCommandsTest, ANewFileHoldsTheGamesHeaderAndNoLevel) {
  Started();
  ASSERT_TRUE(files.New(Q(made())).done);
  // A header counting zero levels is the whole file: one record, with no level record after it.
  const RecordBytes header = EncodeHeader(MakeGameHeader(0));
  EXPECT_EQ(ReadBytes(made()), Bytes(header.begin(), header.end()));
  EXPECT_EQ(state.ListedLevelCount, 0);
}

TEST_F(LevelFileCommandsTest, TheFileDialogsStartInTheFolderOfTheFileListed) {
  Started();
  const QString data = QString::fromStdString(state.GameDataFolder.string());
  FileDialogText open = files.OpenDialog();
  EXPECT_EQ(open.title, "Open Level File");
  // The listed file is level.dat, so the dialog starts in the data folder. After Open it starts in
  // the folder of the pack.
  EXPECT_EQ(open.start, data);
  EXPECT_EQ(open.filter, "Level packs (*.gvpack *.dat);;All files (*)");
  files.Open(Q(pack()));
  const QString other = QString::fromStdString((folder / "other").string());
  EXPECT_EQ(files.OpenDialog().start, other);
  const FileDialogText made = files.NewDialog();
  EXPECT_EQ(made.title, "New Level File");
  // The start holds a suggested file name as well as the folder, unlike the Open dialog, which
  // gives the folder alone.
  EXPECT_EQ(made.start, other + "/new-levels.gvpack");
  // Offers no *.dat, which the Open dialog does.
  EXPECT_EQ(made.filter, "Level packs (*.gvpack);;All files (*)");
}

TEST_F(LevelFileCommandsTest, ExportAllHandsOverEveryLevelOrSaysThereIsNone) {
  files.Start(Q(pack()));
  PackExport all = files.ExportAll();
  EXPECT_TRUE(all.outcome.done);
  EXPECT_TRUE(all.outcome.messages.empty()) << Said(all.outcome, ListMessage::Kind::Warning);
  EXPECT_EQ(all.levels, (std::vector<LevelRecord>{X, Y}));
  // The pack name is the file name without its folder and extension: b.gvpack gives b.
  EXPECT_EQ(all.packName, "b");

  ASSERT_TRUE(files.New(Q(made())).done);
  const PackExport none = files.ExportAll();
  EXPECT_TRUE(none.levels.empty());
  // A pack without levels can be read, so the warning concerns its emptiness and names the file.
  // The exact text is compared, so rewording the message means changing it here.
  ASSERT_EQ(none.outcome.messages.size(), 1u);
  EXPECT_EQ(none.outcome.messages[0],
            (ListMessage{ListMessage::Kind::Warning, made().string() + " holds no level, so there is nothing to export."}));

  // A file gone since it was listed: nothing to write, and the reason is said.
  fs::remove(made());
  // The list was filled before the file was removed, so this shows that the export goes back to
  // the file instead of relying on what is listed.
  const PackExport gone = files.ExportAll();
  EXPECT_FALSE(gone.outcome.done);
  EXPECT_TRUE(gone.levels.empty());
  EXPECT_FALSE(gone.outcome.messages.empty());
}

TEST_F(LevelFileCommandsTest, ImportAllPutsTheLevelsAfterTheLastAndSelectsTheFirstOfThem) {
  Started();
  // An empty import is silent: it is not done, gives no message and leaves the file's bytes as
  // they were.
  const ListOutcome nothing = files.ImportAll({});
  EXPECT_FALSE(nothing.done);
  EXPECT_FALSE(nothing.listChanged);
  EXPECT_TRUE(nothing.messages.empty());
  EXPECT_EQ(ReadBytes(dataFile()), LevelFileBytes({A, B}));

  files.Open(Q(pack()));
  const ListOutcome added = files.ImportAll({A, B});
  EXPECT_TRUE(added.done);
  // The pack holds two levels, so the first one added becomes level 3. The levels already there
  // keep their numbers.
  EXPECT_EQ(added.select, 3);
  EXPECT_EQ(ReadBytes(pack()), LevelFileBytes({X, Y, A, B}));
}

TEST_F(LevelFileCommandsTest, TheSelectionAllowsMovesCopyAndPaste) {
  // Three levels are needed for one that can move both ways. The file is rewritten before Started
  // lists it.
  WriteBytes(dataFile(), LevelFileBytes({A, B, X}));
  Started();
  struct Case {
    const char* what;
    int s;
    SelectionCommands allowed;  // move up, move down, copy, paste
  };
  const auto check = [&](const Case& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(files.ForSelection(c.s), c.allowed);
  };
  // Nothing has been copied yet, so paste is off throughout. Level 1 cannot move up and level 3 of
  // 3 cannot move down. Selection 0 stands for no level and allows nothing.
  for (const Case& c : {Case{"nothing selected", 0, {false, false, false, false}},
                        Case{"the first level", 1, {false, true, true, false}},
                        Case{"a middle level", 2, {true, true, true, false}},
                        Case{"the last level", 3, {true, false, true, false}}}) {
    check(c);
  }
  // The copy is made through the list controller, which the file commands share, so their answer
  // about pasting changes with it.
  ASSERT_TRUE(list.CopyLevel(2).done);
  for (const Case& c : {Case{"copied, nothing selected", 0, {false, false, false, false}},
                        Case{"copied, the last level", 3, {true, false, true, true}}}) {
    check(c);
  }
  ASSERT_TRUE(files.New(Q(made())).done);
  // The copied level outlasts the change of file. An empty list has no level to select, so paste
  // is allowed at selection 0, which a list with levels refuses.
  check({"copied, an empty file", 0, {false, false, false, true}});
}

TEST_F(LevelFileCommandsTest, TheRecentFilesAreKeptBetweenRuns) {
  const QString ini = QString::fromStdString((folder / "mapsmith.conf").string());
  // Set before the first file is listed, so that both openings are recorded in these settings.
  files.setRecentSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
  Started();
  files.Open(Q(pack()));
  // A second set of commands stands in for the next run. Its QSettings names the same file, and Qt
  // shows changes made through one such object to the others in the same process.
  LevelFileCommands next(state, list);
  next.setRecentSettings(std::make_unique<QSettings>(ini, QSettings::IniFormat));
  EXPECT_EQ(next.recentFiles(), (QStringList{Q(pack()), Q(dataFile())}));
}

// The index counts from 0 and the shown number from 1, so index 7 gives 8. The single ampersand
// before the number marks the menu shortcut. Those in the path are doubled, since Qt would
// otherwise take them for shortcuts too.
TEST(RecentMenuCaption, NumbersTheItemAndShowsAnAmpersandOfThePath) {
  EXPECT_EQ(RecentMenuCaption(0, "/home/ann/spring.gvpack"), "&1 /home/ann/spring.gvpack");
  EXPECT_EQ(RecentMenuCaption(7, "/home/ann/R&D/a&b.gvpack"), "&8 /home/ann/R&&D/a&&b.gvpack");
}

}  // namespace
}  // namespace gv
