// SPDX-License-Identifier: GPL-3.0-or-later
// File > Import Level and Export Level: a level as a text file, read onto the surface as one undo
// step and written from it, with a message naming what is wrong.
#include <QLineEdit>
#include <QToolBar>
#include <fstream>

#include "editor/level_text_files.h"
#include "shared/leveltext/level_text.h"
#include "tests/editor/mapsmith_test_support.h"

namespace gv::test {
namespace {

using LevelTextFiles = MapsmithTest;
namespace fs = std::filesystem;

// Each byte becomes one char with no decoding, so comparisons made through this are exact down to
// the line ends.
std::string ReadText(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}
// The length comes from the string's iterators, not from a terminator, so zero bytes inside the
// text reach the file. The binary cases below depend on that.
void WriteText(const fs::path& file, const std::string& text) {
  WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}
QString Q(const fs::path& file) { return QString::fromStdString(file.string()); }

const fs::path kDelivered = fs::path(GV_SOURCE_DIR) / "assets/levels/03-neon-alley.txt";

// A level that a text holds whole: a delivered one, renamed and changed a little.
LevelRecord Writable(const std::string& name) {
  // Starting from a parsed text keeps every field within what the text format can express, so
  // exporting the result has to succeed. The edits below set it apart from the delivered level.
  LevelRecord level = levels::ParseLevelText(ReadText(kDelivered)).record;
  level.name = MakeTextField(name);
  level.cell(0, 0) = 2;
  level.ghosts[1].startX = 200;
  return level;
}

TEST_F(LevelTextFiles, ExportWritesTheSurfacesLevelAndImportBringsItBackAsOneStep) {
  Open();
  const LevelRecord work = Writable("Neon Work 2");
  window->history().Change("fixture", [&](LevelRecord& l) { l = work; });
  const fs::path file = folder->root() / "work.txt";
  // The answer is queued before trigger(), because the dialog is opened and answered inside that
  // call.
  dialogs.chosenFiles = {Q(file)};
  action("fileExport")->trigger();
  ASSERT_TRUE(dialogs.warnings.empty()) << dialogs.warnings[0].text.toStdString();
  ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
  EXPECT_EQ(dialogs.fileDialogs[0].title, "Export Level");
  // For an export the dialog is given a whole path with a proposed file name made from the level's
  // name: "Neon Work 2" gives neon-work-2.txt. The import further down is given just the folder.
  EXPECT_TRUE(dialogs.fileDialogs[0].folder.endsWith("/neon-work-2.txt")) << dialogs.fileDialogs[0].folder.toStdString();
  EXPECT_EQ(ReadText(file), levels::WriteLevelText(work).text);

  // A blank surface, then the text imported: the level is back, and Save As writes its bytes.
  window->LoadLevelToSurface(0);
  // Read after the blank level is loaded, so that whatever the load does to the stack is not
  // counted as part of the import.
  const int steps = window->history().stack()->index();
  dialogs.chosenFiles = {Q(file)};
  action("fileImport")->trigger();
  ASSERT_TRUE(dialogs.warnings.empty()) << dialogs.warnings[0].text.toStdString();
  EXPECT_EQ(dialogs.fileDialogs[1].title, "Import Level");
  EXPECT_EQ(dialogs.fileDialogs[1].folder, Q(folder->root())) << "the folder of the last export";
  EXPECT_EQ(window->state().WorkLevel, work);
  EXPECT_EQ(window->history().stack()->index(), steps + 1);
  EXPECT_EQ(action("editUndo")->text(), "&Undo Import Level");
  EXPECT_TRUE(window->history().isModified());
  dialogs.answers = {true};
  LevelCommand(2, "lvlSave");
  // Record 1 comes before the levels, so level n sits in record n + 1: level 2 is record 3 here,
  // and the sole level of the comparison file is record 2.
  EXPECT_EQ(Record(FileBytes(), 3), Record(LevelFileBytes({work}), 2));

  // Saving leaves the import on the undo stack, and a single undo takes back the whole level, not
  // one field of it.
  action("editUndo")->trigger();
  EXPECT_EQ(window->state().WorkLevel, BlankLevel());
}

TEST_F(LevelTextFiles, AnImportShowsAtOnceInTheToolsAndTheOpenPropertyWindows) {
  Open();
  // The window is opened before the import, so the checks below see it refreshed while open rather
  // than filled when first shown.
  action("mnuLevelProp")->trigger();
  auto* name = window->findChild<QWidget*>("LevelProp")->findChild<QLineEdit*>();
  ASSERT_NE(name, nullptr);
  const QImage toolBefore = window->ToolPicture(1);
  dialogs.chosenFiles = {Q(kDelivered)};
  action("fileImport")->trigger();
  ASSERT_TRUE(dialogs.warnings.empty()) << dialogs.warnings[0].text.toStdString();
  EXPECT_EQ(name->text().trimmed(), "Neon Alley");
  EXPECT_EQ(window->state().WorkLevel.schemes, levels::ParseLevelText(ReadText(kDelivered)).record.schemes);
  EXPECT_NE(window->ToolPicture(1), toolBefore) << "the food tool shows the level's food scheme";
  action("editUndo")->trigger();
  EXPECT_EQ(name->text().trimmed(), "<untitled>");
}

TEST_F(LevelTextFiles, ABadTextIsRefusedWithAMessageNamingItsLinesAndTheSurfaceStays) {
  std::string delivered = ReadText(kDelivered);
  std::string badRow = delivered;
  // The 4 skips "map" and its line end. A row is 19 cells and a line end, 20 characters, so 3 * 20
  // more lands on the first cell of row 4.
  badRow.insert(badRow.find("map\n") + 4 + 3 * 20, "x");  // row 4 gets a 20th character first
  struct Case {
    const char* what;
    std::string text;  // empty: no file at all
    const char* said;
  };
  // The binary texts are given explicit lengths, since a string built from a bare char pointer
  // would end at the first zero byte. The PNG start is 10 bytes with its two zeros.
  const Case cases[] = {
      {"an unknown keyword", "colour 3\n" + delivered, "line 1: unknown keyword \"colour\""},
      {"a long map row", badRow, "a map row has 20 characters"},
      {"a binary file", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "bad.txt is not a level text: it holds binary data"},
      {"a level file", std::string(reinterpret_cast<const char*>(LevelFileBytes(LevelsABCD()).data()), 5 * kRecordSize),
       "bad.txt is not a level text: it holds binary data"},
      {"an empty file", "\n", "missing: name"},
      {"no file", "", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder and window for each case: the "no file" case needs a folder in which no earlier
    // case has left a bad.txt.
    Open();
    const LevelRecord work = FixtureLevel("Work", 5);
    window->history().Change("fixture", [&](LevelRecord& l) { l = work; });
    const fs::path file = folder->root() / "bad.txt";
    // Empty text stands for a missing file, so the empty file case holds a single line end
    // instead.
    if (!c.text.empty()) WriteText(file, c.text);
    dialogs.chosenFiles = {Q(file)};
    const int steps = window->history().stack()->count();
    action("fileImport")->trigger();
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    const std::string said = dialogs.warnings[0].text.toStdString();
    EXPECT_NE(said.find("The level was not imported."), std::string::npos) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("The surface is unchanged."), std::string::npos) << said;
    if (std::string_view(c.said).find("binary") != std::string_view::npos) {
      // Four line ends leave room for the opening sentence, a blank line, one reason, a blank line
      // and the closing sentence. Listing every unreadable line of binary data would exceed that.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << "one line between the two sentences: " << said;
    }
    EXPECT_EQ(window->state().WorkLevel, work);
    EXPECT_EQ(window->history().stack()->count(), steps);
    // Clears both the recorded messages and the queued answers; otherwise the next case would
    // count this one's warning too.
    dialogs = {};
  }
}

TEST_F(LevelTextFiles, ExportRefusesALevelTheTextCannotHoldAndSaysWhyAFileFails) {
  Open();
  LevelRecord odd = Writable("Odd");
  // The rest of the level can be exported, so this one cell is the sole ground for refusal. The
  // message names it in the order of the arguments, 4,7.
  odd.cell(4, 7) = 9;
  window->history().Change("fixture", [&](LevelRecord& l) { l = odd; });
  const fs::path file = folder->root() / "odd.txt";
  dialogs.chosenFiles = {Q(file)};
  action("fileExport")->trigger();
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains("cell 4,7 holds the code 9")) << dialogs.warnings[0].text.toStdString();
  EXPECT_TRUE(dialogs.warnings[0].text.contains("Nothing was written."));
  EXPECT_FALSE(fs::exists(file));

  // A folder in the chosen file's place: the message names the file, nothing is lost.
  window->history().Change("fixture", [&](LevelRecord& l) { l = Writable("Fine"); });
  // A directory at the chosen path makes writing a file there fail without touching permissions.
  // The path is free because the refused export above created nothing.
  fs::create_directory(file);
  dialogs = {};
  dialogs.chosenFiles = {Q(file)};
  action("fileExport")->trigger();
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains(Q(file))) << dialogs.warnings[0].text.toStdString();
  EXPECT_TRUE(fs::is_directory(file));

  // Cancelled dialogs do nothing.
  dialogs = {};
  // With the dialogs reset no chosen file is queued, which counts as a cancel. The two recorded
  // dialogs below prove that both actions ran and stopped there.
  action("fileExport")->trigger();
  action("fileImport")->trigger();
  EXPECT_EQ(dialogs.fileDialogs.size(), 2u);
  EXPECT_TRUE(dialogs.warnings.empty());
}

TEST(LevelTextFileName, TheLevelsNameInLowerCaseJoinedByDashes) {
  struct Case {
    const char* name;
    const char* file;
  };
  // Letters and digits are kept in lower case, each run of other characters between them becomes
  // one dash, and runs at the ends vanish. In "  Level #3: Star-Forge! " the runs " #", ": " and
  // "-" give level-3-star-forge. A name with nothing left, such as two bytes outside ASCII, falls
  // back to "level". Dots and slashes count as separators too, so a name cannot add folders to the
  // path.
  for (const Case& c : {Case{"Neon Alley", "neon-alley.txt"}, Case{"  Level #3: Star-Forge! ", "level-3-star-forge.txt"},
                        Case{"<untitled>", "untitled.txt"}, Case{"", "level.txt"}, Case{"\xe9\xe9", "level.txt"},
                        Case{"../../etc/passwd", "etc-passwd.txt"}}) {
    LevelRecord level = BlankLevel();
    level.name = MakeTextField(c.name);
    EXPECT_EQ(LevelTextFileName(level), c.file) << c.name;
  }
}

}  // namespace
}  // namespace gv::test
