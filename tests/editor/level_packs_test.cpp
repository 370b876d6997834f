// SPDX-License-Identifier: GPL-3.0-or-later
// Mapsmith on more than one level file: the File menu's New, Open and Open Recent, Copy Level and
// Paste Level Below between two files, Import and Export All Levels, and the caption — each
// checked against both files' bytes and what the designer is told.
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <fstream>
#include <functional>

#include "editor/level_text_files.h"
#include "editor/level_thumbnails.h"
#include "editor/recent_files.h"
#include "shared/leveltext/level_text.h"
#include "tests/editor/mapsmith_test_support.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

QString Q(const fs::path& file) { return QString::fromStdString(file.string()); }

std::string Said(const std::vector<ScriptedDialogs::Asked>& told) {
  std::string all;
  for (const ScriptedDialogs::Asked& m : told) all += m.text.toStdString() + "\n--\n";
  return all;
}

// A level file as Mapsmith makes one: the game's header with nothing else in it, then the levels.
Bytes MadeFile(const std::vector<LevelRecord>& levels) {
  const RecordBytes header = EncodeHeader(MakeGameHeader(static_cast<std::int16_t>(levels.size())));
  Bytes bytes(header.begin(), header.end());
  for (const LevelRecord& level : levels) {
    const RecordBytes record = EncodeLevel(level);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

QStringList Names(QTreeWidget* list) {
  QStringList names;
  for (int i = 0; i < list->topLevelItemCount(); ++i) names << list->topLevelItem(i)->text(0).trimmed();
  return names;
}

class LevelPacks : public MapsmithTest {
public:
  // File A is the level file under test (ABCD), file B another pack (X, Y) in a folder of its own.
  void SetUp() override {
    Open(LevelsABCD());
    WriteBytes(B(), LevelFileBytes({X, Y}));
    before = FileBytes();
  }
  fs::path A() const { return folder->levelFile(); }
  fs::path B() const { return folder->root() / "other" / "b.gvpack"; }
  // Chooses `file` in the next file dialog and runs the command.
  void Choose(const fs::path& file, void (frmMapsmith::*command)()) {
    dialogs.chosenFiles.push_back(Q(file));
    (window.get()->*command)();
  }
  void OpenB() { Choose(B(), &frmMapsmith::OpenLevelFile); }
  // Clicks level n and leaves the pop-up Level menu, as a designer on the way to the Edit menu.
  void Pick(int n) {
    ClickLevel(n);
    levelMenu()->hide();
  }
  // Runs Edit > item as from the menu bar: the item must be enabled.
  void Edit(const char* item) {
    ASSERT_TRUE(action(item)->isEnabled()) << item << " is disabled";
    action(item)->trigger();
  }

  const LevelRecord X = FixtureLevel("X", 11), Y = FixtureLevel("Y", 12);
  Bytes before;
};

TEST_F(LevelPacks, TheNewCommandsOnTwoFiles) {
  const std::vector<LevelRecord> abcd = LevelsABCD();
  struct Case {
    const char* what;
    std::function<void(LevelPacks&)> run;
    std::vector<LevelRecord> a;  // file A afterwards (empty: as before)
    std::vector<LevelRecord> b;  // file B afterwards
    std::function<fs::path(const LevelPacks&)> listed;
    QStringList names;           // the list afterwards
    const char* warned;          // part of the one warning, or null for none
    const char* notice;          // part of the one notice, or null for none
  };
  const auto listA = [](const LevelPacks& t) { return t.A(); };
  const auto listB = [](const LevelPacks& t) { return t.B(); };
  const Case cases[] = {
      {"open", [](LevelPacks& t) { t.OpenB(); }, {}, {X, Y}, listB, {"X", "Y"}, nullptr, nullptr},
      {"copy from A, paste into B",
       [](LevelPacks& t) {
         t.Pick(2);
         t.Edit("editCopy");
         t.OpenB();
         t.Pick(1);
         t.Edit("editPaste");
       },
       {}, {X, abcd[1], Y}, listB, {"X", "B", "Y"}, nullptr, nullptr},
      {"copy and paste in the same file",
       [](LevelPacks& t) {
         t.Pick(1);
         t.Edit("editCopy");
         t.Pick(4);
         t.Edit("editPaste");
       },
       {abcd[0], abcd[1], abcd[2], abcd[3], abcd[0]}, {X, Y}, listA, {"A", "B", "C", "D", "A"}, nullptr, nullptr},
      {"recent", [](LevelPacks& t) {
         t.OpenB();
         ASSERT_EQ(t.window->recentFiles().mid(0, 2), (QStringList{Q(t.B()), Q(t.A())}));
         t.action("fileRecent2")->trigger();
       },
       {}, {X, Y}, listA, {"A", "B", "C", "D"}, nullptr, nullptr},
      {"a vanished recent file",
       [](LevelPacks& t) {
         t.OpenB();
         t.action("fileRecent2")->trigger();
         fs::remove(t.B());
         t.action("fileRecent2")->trigger();
         EXPECT_FALSE(t.window->recentFiles().contains(Q(t.B()))) << "taken off the menu";
         EXPECT_EQ(t.window->recentFiles().front(), Q(t.A()));
         EXPECT_EQ(t.menu("mnuRecent")->actions().size(), t.window->recentFiles().size());
       },
       {}, {}, listA, {"A", "B", "C", "D"}, "does not exist", nullptr},
      {"a file the game refuses",
       [](LevelPacks& t) {
         Bytes refused = LevelFileBytes({t.X, t.Y});
         refused[2] = 'g';  // "gVLVL"
         WriteBytes(t.B(), refused);
         t.OpenB();
       },
       {}, {}, listB, {"X", "Y"}, nullptr, "does not hold the game's magic text"},
      {"a file that is no level file",
       [](LevelPacks& t) {
         WriteBytes(t.B(), Bytes(100, 'x'));
         t.OpenB();
       },
       {}, {}, listA, {"A", "B", "C", "D"}, "the header is incomplete", nullptr},
      {"paste into a file another program changed",
       [](LevelPacks& t) {
         t.Pick(3);
         t.Edit("editCopy");
         t.OpenB();
         t.Pick(2);
         WriteBytes(t.B(), LevelFileBytes({t.Y}));
         t.Edit("editPaste");
       },
       {}, {Y}, listB, {"Y"}, "The copied level was not pasted as level 3.", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    dialogs = ScriptedDialogs();
    SetUp();
    c.run(*this);

    EXPECT_EQ(ReadBytes(A()), c.a.empty() ? before : LevelFileBytes(c.a));
    if (c.b.empty()) {
      // Left as the case made it.
    } else {
      EXPECT_EQ(ReadBytes(B()), LevelFileBytes(c.b));
    }
    EXPECT_EQ(window->levelList().file(), c.listed(*this));
    EXPECT_EQ(Names(list()), c.names);
    const std::string warnings = Said(dialogs.warnings);
    if (c.warned == nullptr) {
      EXPECT_TRUE(dialogs.warnings.empty()) << warnings;
    } else {
      EXPECT_EQ(dialogs.warnings.size(), 1u) << warnings;
      EXPECT_NE(warnings.find(c.warned), std::string::npos) << warnings;
    }
    const std::string notices = Said(dialogs.notices);
    if (c.notice == nullptr) {
      EXPECT_TRUE(dialogs.notices.empty()) << notices;
    } else {
      EXPECT_EQ(dialogs.notices.size(), 1u) << notices;
      EXPECT_NE(notices.find(c.notice), std::string::npos) << notices;
      EXPECT_NE(notices.find(B().string()), std::string::npos) << "names the file: " << notices;
    }
    // The caption names any file but the data folder's level.dat.
    EXPECT_EQ(window->windowTitle(), window->levelList().file() == A() ? MainTitle()
                                                                       : QStringLiteral("Gobbler Vortex Mapsmith - b.gvpack"));
  }
}

TEST_F(LevelPacks, ACopiedLevelGoesInWholeAndSelectedAndThePasteCanBeRepeated) {
  LevelRecord odd = FixtureLevel("Odd Name  \xe9", 42);
  odd.reserved = 0x1234;  // carried as it is, like every other field
  WriteBytes(A(), LevelFileBytes({odd}));
  StartWindow();
  Pick(1);
  Edit("editCopy");
  OpenB();
  EXPECT_FALSE(action("editCopy")->isEnabled()) << "no level clicked in the new list";
  EXPECT_FALSE(action("editPaste")->isEnabled()) << "a list with levels needs a level to paste below";
  Pick(2);
  Edit("editPaste");
  EXPECT_EQ(window->SelectedLevelNumber(), 3) << "the pasted level is selected";
  Edit("editPaste");
  EXPECT_EQ(ReadBytes(B()), LevelFileBytes({X, Y, odd, odd}));
  // Into an empty file, with nothing to select, it becomes level 1.
  const fs::path empty = folder->root() / "other" / "empty.gvpack";
  Choose(empty, &frmMapsmith::NewLevelFile);
  ASSERT_EQ(window->levelList().file(), empty);
  Edit("editPaste");
  EXPECT_EQ(ReadBytes(empty), MadeFile({odd}));
  EXPECT_TRUE(dialogs.warnings.empty()) << Said(dialogs.warnings);
}

TEST_F(LevelPacks, ANewLevelFileHoldsTheGamesHeaderAndNoLevelAndNeverReplacesOne) {
  const fs::path made = folder->root() / "made" / "spring.gvpack";
  fs::create_directories(made.parent_path());
  Choose(made, &frmMapsmith::NewLevelFile);
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].title, "New Level File");
  EXPECT_TRUE(dialogs.fileDialogs[0].filter.contains("*.gvpack"));
  EXPECT_EQ(ReadBytes(made), MadeFile({})) << "the game's header and no level";
  EXPECT_EQ(window->levelList().file(), made);
  EXPECT_EQ(list()->topLevelItemCount(), 0);
  EXPECT_EQ(window->windowTitle(), "Gobbler Vortex Mapsmith - spring.gvpack");
  EXPECT_EQ(window->recentFiles().front(), Q(made));
  EXPECT_TRUE(dialogs.warnings.empty() && dialogs.notices.empty()) << Said(dialogs.warnings) << Said(dialogs.notices);

  // An existing file is refused, whatever the dialog asked: B and the list stay.
  Choose(B(), &frmMapsmith::NewLevelFile);
  EXPECT_EQ(ReadBytes(B()), LevelFileBytes({X, Y}));
  EXPECT_EQ(window->levelList().file(), made);
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains("exists already")) << dialogs.warnings[0].text.toStdString();
  EXPECT_EQ(ReadBytes(A()), before);
}

// The surface is the designer's work, not the file's: it stays across files, and what it held
// unsaved is still unsaved; Save As then writes it into the new file.
TEST_F(LevelPacks, TheSurfaceKeepsItsWorkAcrossFilesAndSavesIntoTheNewOne) {
  window->LoadLevelToSurface(2);
  EXPECT_FALSE(window->history().isModified());
  OpenB();
  EXPECT_EQ(window->history().originLevel(), 0) << "the surface comes from no level of B";
  EXPECT_FALSE(window->levelList().SurfaceHasUnsavedWork()) << "level 2 of A still holds it";
  window->history().Change("paint", [](LevelRecord& l) { l.cell(3, 3) = 4; });
  Choose(A(), &frmMapsmith::OpenLevelFile);
  EXPECT_TRUE(window->levelList().SurfaceHasUnsavedWork()) << "the painted cell is in no file";
  OpenB();
  dialogs.answers = {true};
  LevelCommand(1, "lvlSave");
  LevelRecord saved = LevelsABCD()[1];
  saved.cell(3, 3) = 4;
  EXPECT_EQ(ReadBytes(B()), LevelFileBytes({saved, Y}));
  EXPECT_EQ(ReadBytes(A()), before);
  EXPECT_EQ(window->history().originLevel(), 1);
}

TEST_F(LevelPacks, ExportAllAndImportAllCarryAWholePackAsOneText) {
  // Levels a text holds whole: delivered ones.
  std::vector<LevelRecord> pack;
  for (const char* name : {"01-midnight-stroll.txt", "03-neon-alley.txt", "12-frozen-rink.txt"}) {
    std::ifstream in(fs::path(GV_SOURCE_DIR) / "assets/levels" / name);
    ASSERT_TRUE(in) << name;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const levels::ParsedLevel parsed = levels::ParseLevelText(text);
    ASSERT_TRUE(parsed.ok()) << name;
    pack.push_back(parsed.record);
  }
  WriteBytes(B(), LevelFileBytes(pack));
  OpenB();
  const fs::path text = folder->root() / "texts" / "b.txt";
  fs::create_directories(text.parent_path());
  Choose(text, &frmMapsmith::ExportAllLevels);
  ASSERT_TRUE(dialogs.warnings.empty()) << Said(dialogs.warnings);
  ASSERT_EQ(dialogs.fileDialogs.back().title, "Export All Levels");
  EXPECT_TRUE(dialogs.fileDialogs.back().folder.endsWith("b.txt")) << "suggested after the pack";
  ASSERT_TRUE(fs::exists(text));

  // Into another file, after its last level; the first of them is selected.
  Choose(A(), &frmMapsmith::OpenLevelFile);
  Choose(text, &frmMapsmith::ImportAllLevels);
  ASSERT_TRUE(dialogs.warnings.empty()) << Said(dialogs.warnings);
  std::vector<LevelRecord> expected = LevelsABCD();
  expected.insert(expected.end(), pack.begin(), pack.end());
  EXPECT_EQ(ReadBytes(A()), LevelFileBytes(expected));
  EXPECT_EQ(window->SelectedLevelNumber(), 5);
  EXPECT_EQ(ReadBytes(B()), LevelFileBytes(pack)) << "exporting changes nothing";

  // A text with a mistake imports nothing and says where it is.
  std::ofstream(text, std::ios::app) << "level\nname Broken\n";
  const Bytes now = ReadBytes(A());
  Choose(text, &frmMapsmith::ImportAllLevels);
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains("level 4: missing: schemes")) << dialogs.warnings[0].text.toStdString();
  EXPECT_EQ(ReadBytes(A()), now);

  // A level the text cannot hold: nothing is written.
  LevelRecord unwritable = pack[0];
  unwritable.cell(0, 0) = 9;
  WriteBytes(B(), LevelFileBytes({unwritable}));
  OpenB();
  fs::remove(text);
  Choose(text, &frmMapsmith::ExportAllLevels);
  ASSERT_EQ(dialogs.warnings.size(), 2u);
  EXPECT_TRUE(dialogs.warnings[1].text.contains("level 1: ")) << dialogs.warnings[1].text.toStdString();
  EXPECT_FALSE(fs::exists(text));
}

// The list's pictures: the level's own maze in its schemes, drawn again after every storage command.
TEST_F(LevelPacks, EachLevelShowsItsMazeAndThePictureFollowsTheFile) {
  LevelRecord walls = FixtureLevel("Walls", 1);
  walls.board.fill(3);
  walls.schemes = {2, 3, 4, 5};
  WriteBytes(A(), LevelFileBytes({walls, LevelsABCD()[1]}));
  StartWindow();
  const QImage picture = window->LevelPicture(1);
  ASSERT_FALSE(picture.isNull());
  // 3 pixels a cell on a screen of ratio 1, 6 at 2: a whole number of the screen's pixels.
  const qreal ratio = list()->devicePixelRatioF();
  const int k = LevelThumbnails::CellPixels(ratio);
  EXPECT_EQ(picture.size(), QSize(19 * k, 19 * k)) << ratio;
  EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio);
  EXPECT_LE(picture.width() / ratio, 57.0 + 1e-3) << "never more than 57 pixels of the list";
  // The middle of every cell shows the level's first wall picture.
  for (int cell : {0, 9, 18}) {
    const QColor got = picture.pixelColor(k * cell + k / 2, k * cell + k / 2);
    const QColor want(Wall1Colour(4));
    EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) + std::abs(got.blue() - want.blue()), 30)
        << cell << ": " << got.name().toStdString() << " for " << want.name().toStdString();
  }
  // Save As over level 2 draws level 2 anew; level 1 stays.
  window->history().Change("fixture", [&](LevelRecord& l) { l = walls; });
  dialogs.answers = {true};
  LevelCommand(2, "lvlSave");
  EXPECT_EQ(window->LevelPicture(2), picture);
  EXPECT_EQ(window->LevelPicture(1), picture);
  // Missing scheme pictures draw in plain colours, without a word.
  LevelRecord missing = walls;
  missing.schemes = {200, 201, 202, 203};
  window->history().Change("fixture", [&](LevelRecord& l) { l = missing; });
  dialogs.answers = {true};
  LevelCommand(1, "lvlSave");
  ASSERT_FALSE(window->LevelPicture(1).isNull());
  EXPECT_NE(window->LevelPicture(1), picture);
  EXPECT_EQ(window->LevelPicture(1).pixel(1, 1), window->LevelPicture(1).pixel(30, 30)) << "one plain colour";
}

TEST(RecentLevelFiles, KeepsTheLastEightNewestFirstOnceEachAndBetweenRuns) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("mapsmith.conf");
  const auto settings = [&] { return std::make_unique<QSettings>(ini, QSettings::IniFormat); };
  const auto file = [&](int i) { return dir.filePath(QStringLiteral("pack%1.gvpack").arg(i)); };
  for (int i = 1; i <= 10; ++i) WriteBytes(fs::path(file(i).toStdString()), {1});
  {
    RecentLevelFiles recent(settings());
    for (int i = 1; i <= 10; ++i) recent.Add(file(i));
    recent.Add(file(5));  // again: to the top, once
    // Another name of the same file counts as that file.
    fs::create_symlink(file(9).toStdString(), dir.filePath("link.gvpack").toStdString());
    recent.Add(dir.filePath("link.gvpack"));
    EXPECT_EQ(recent.files(), (QStringList{dir.filePath("link.gvpack"), file(5), file(10), file(8), file(7), file(6),
                                           file(4), file(3)}));
    recent.Remove(file(10));
    EXPECT_EQ(recent.files().size(), 7);
  }
  // The next run finds them; what a hand or an older version stored that is no absolute name, or
  // comes twice, is dropped.
  {
    auto stored = settings();
    QStringList files = stored->value("recentLevelFiles").toStringList();
    EXPECT_EQ(files.size(), 7);
    files.prepend("relative.gvpack");
    files.append(file(5));
    stored->setValue("recentLevelFiles", files);
  }
  RecentLevelFiles again(settings());
  EXPECT_EQ(again.files(), (QStringList{dir.filePath("link.gvpack"), file(5), file(8), file(7), file(6), file(4), file(3)}));
  // Without settings: for this run only.
  RecentLevelFiles memory;
  memory.Add(file(1));
  EXPECT_EQ(memory.files(), QStringList{file(1)});
}

}  // namespace
}  // namespace gv::test
