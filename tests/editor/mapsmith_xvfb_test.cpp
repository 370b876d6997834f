// SPDX-License-Identifier: GPL-3.0-or-later
// The real Mapsmith in a real X server: a designer clicks a level and deletes it from the pop-up menu,
// paints, tries the level in the game, and carries a level into a second file that the game then plays.
#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include "shared/datadir/pack_files.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/x_session.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

using gv::testing::MissingXTool;
using gv::testing::RunInXServer;

// Runs the designer's session `mode` of the script on a copy of Mapsmith in `folder`; the
// program's output lands in `log`.
int RunSession(const char* mode, const ProgramFolder& folder, std::string& log) {
  // A copy, since the folder of a symbolic link's target would be the build's.
  const fs::path program = folder.root() / "Mapsmith";
  fs::copy_file(fs::path(GV_PROGRAM_DIR) / "Mapsmith", program, fs::copy_options::overwrite_existing);
  const fs::path script = fs::path(GV_SOURCE_DIR) / "tests/editor/mapsmith_xvfb_script.sh";
  const fs::path logFile = folder.root() / "mapsmith.log";
  const int status = RunInXServer({"bash", script.string(), mode, program.string(), logFile.string()},
                                  {.output = folder.root() / "driver.log", .screen = "1024x768x24"});
  const std::vector<std::uint8_t> driver = ReadBytes(folder.root() / "driver.log");
  const std::vector<std::uint8_t> bytes = ReadBytes(logFile);
  log.assign(bytes.begin(), bytes.end());
  if (status != 0) std::cout << "the session said:\n" << std::string(driver.begin(), driver.end()) << "\n";
  return status;
}

TEST(MapsmithUnderXvfb, DeleteALevelThroughThePopUpMenu) {
  if (const std::string tool = MissingXTool(); !tool.empty()) GTEST_SKIP() << "needs " << tool;

  // A program folder of its own: the program finds its data beside its executable.
  std::vector<LevelRecord> levels;
  for (int i = 1; i <= 40; ++i) levels.push_back(FixtureLevel("Level " + std::to_string(i), static_cast<std::uint8_t>(i)));
  ProgramFolder folder(levels);
  const std::vector<std::uint8_t> before = ReadBytes(folder.levelFile());
  std::string log;
  ASSERT_EQ(RunSession("delete", folder, log), 0) << "the session failed; the program said: " << log;

  // Exactly one level k is gone: the count is one less, the later levels moved up one record, the
  // former last record stayed behind the new end and the file kept its length.
  const std::vector<std::uint8_t> after = ReadBytes(folder.levelFile());
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[0] | (after[1] << 8), 39);
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 2, after.begin() + 461),
            std::vector<std::uint8_t>(before.begin() + 2, before.begin() + 461));
  int k = 1;
  while (k <= 39 && Record(after, k + 1) == Record(before, k + 1)) ++k;
  ASSERT_LE(k, 39) << "no level was deleted";
  for (int j = k; j <= 39; ++j) EXPECT_EQ(Record(after, j + 1), Record(before, j + 2)) << "record " << j + 1;
  EXPECT_EQ(Record(after, 41), Record(before, 41));
  std::cout << "deleted level " << k << "\n";
}

// Paint, Ctrl+Z, Save As: the file stays as it was. The same session without Ctrl+Z shows that
// the click did paint.
TEST(MapsmithUnderXvfb, PaintUndoAndSaveAsLeaveTheFileUnchanged) {
  if (const std::string tool = MissingXTool(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  for (const char* mode : {"undo", "paint"}) {
    SCOPED_TRACE(mode);
    std::vector<LevelRecord> levels = LevelsABCD();
    levels[0].board.fill(1);  // all food: wherever the eraser lands, it changes a cell
    ProgramFolder folder(levels);
    const std::vector<std::uint8_t> before = ReadBytes(folder.levelFile());
    std::string log;
    ASSERT_EQ(RunSession(mode, folder, log), 0) << "the session failed; the program said: " << log;
    const std::vector<std::uint8_t> after = ReadBytes(folder.levelFile());
    if (std::string(mode) == "undo") {
      EXPECT_EQ(after, before);
    } else {
      ASSERT_EQ(after.size(), before.size());
      int changed = 0;
      for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
      EXPECT_EQ(changed, 1) << "one cell of level 1 was erased";
      const LevelRecord saved =
          DecodeLevel(std::span<const std::uint8_t, kRecordSize>(after.data() + kRecordSize, kRecordSize));
      EXPECT_EQ(std::count(saved.board.begin(), saved.board.end(), 0), 1);
    }
  }
}

// One quick drag across the surface erases the whole row it crosses, and nothing else.
TEST(MapsmithUnderXvfb, ADragPaintsEveryCellItCrosses) {
  if (const std::string tool = MissingXTool(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  std::vector<LevelRecord> levels = LevelsABCD();
  levels[0].board.fill(1);
  ProgramFolder folder(levels);
  std::string log;
  ASSERT_EQ(RunSession("drag", folder, log), 0) << "the session failed; the program said: " << log;
  const std::vector<std::uint8_t> after = ReadBytes(folder.levelFile());
  const LevelRecord saved = DecodeLevel(std::span<const std::uint8_t, kRecordSize>(after.data() + kRecordSize, kRecordSize));
  for (int x = 0; x < kGridSize; ++x) EXPECT_EQ(saved.cell(x, 9), 0) << "column " << x << " of row 9";
  EXPECT_EQ(std::count(saved.board.begin(), saved.board.end(), 0), kGridSize) << "only that row";
}

TEST(MapsmithUnderXvfb, MissingFixedPictureEndsTheProgramWithAMessage) {
  if (const std::string tool = MissingXTool(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  ProgramFolder folder(LevelsABCD());
  fs::remove(folder.imageFolder() / "gob" / "close_up.bmp");
  const std::vector<std::uint8_t> before = ReadBytes(folder.levelFile());
  std::string log;
  ASSERT_EQ(RunSession("missing", folder, log), 0) << "the session failed; the program said: " << log;
  EXPECT_NE(log.find("close_up.bmp"), std::string::npos) << log;
  EXPECT_EQ(ReadBytes(folder.levelFile()), before);
}

// Test Play from the real editor: the real game opens beside it on the level of the surface, and
// keeps running when the editor ends.
TEST(MapsmithUnderXvfb, TestPlayShowsTheSurfacesLevelInTheGame) {
  if (const std::string tool = MissingXTool({"xdotool", "import"}); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  // Level 1: walls in every other cell of the top and bottom rows, a pattern no other level has.
  std::vector<LevelRecord> levels = LevelsABCD();
  LevelRecord& level = levels[0];
  level.board.fill(0);
  for (int x = 0; x < kGridSize; x += 2) level.cell(x, 0) = level.cell(x, kGridSize - 1) = 3;
  level.cell(9, 9) = 1;
  level.schemes = {0, 0, 0, 0};
  level.gobbler = {30, 40, 5, 9, 1, 0, 40, 20};
  for (GhostSetup& g : level.ghosts) g = {14, 9, 40, 80};
  level.items = {};
  ProgramFolder folder(levels);
  for (const char* program : {"Mapsmith", "Gobbler"})
    fs::copy_file(fs::path(GV_PROGRAM_DIR) / program, folder.root() / program, fs::copy_options::overwrite_existing);
  fs::remove_all(folder.imageFolder());
  for (const char* data : {"image", "fonts"})
    fs::copy(fs::path(GV_PROGRAM_DIR) / "gobbler" / data, folder.root() / "gobbler" / data, fs::copy_options::recursive);
  const std::vector<std::uint8_t> before = ReadBytes(folder.levelFile());

  const fs::path shots = folder.root() / "shots";
  const fs::path script = fs::path(GV_SOURCE_DIR) / "tests/editor/test_play_xvfb_script.sh";
  const int status = RunInXServer({"bash", script.string(), (folder.root() / "Mapsmith").string(), shots.string()},
                                  {.output = folder.root() / "driver.log", .screen = "1024x768x24"});
  const std::vector<std::uint8_t> driver = ReadBytes(folder.root() / "driver.log");
  ASSERT_EQ(status, 0) << std::string(driver.begin(), driver.end());

  // The game's window shows the pattern: wall, background, wall ... across both rows, 22 pixels a cell.
  const QImage shot = QImage(QString::fromStdString((shots / "game.png").string())).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());
  const QImage wall = QImage(QString::fromStdString((folder.imageFolder() / "schemes" / "0_wall.bmp").string()))
                          .scaled(22, 22)
                          .convertToFormat(QImage::Format_RGB32);
  const QRgb wallColour = wall.pixel(11, 11);
  bool found = false;
  for (int top = 0; top + 418 <= shot.height() && !found; ++top) {
    for (int left = 0; left + 418 <= shot.width() && left < 16 && !found; ++left) {
      bool matches = true;
      for (int row : {0, kGridSize - 1})
        for (int x = 0; x < kGridSize && matches; ++x)
          matches = (shot.pixel(left + 22 * x + 11, top + 22 * row + 11) == wallColour) == (x % 2 == 0);
      found = matches;
    }
  }
  EXPECT_TRUE(found) << "the game's window does not show level 1 of the surface; see " << shots;
  EXPECT_EQ(ReadBytes(folder.levelFile()), before) << "Test Play leaves level.dat alone";
  EXPECT_FALSE(fs::exists(folder.root() / "gobbler" / "game" / "High.dat")) << "nor writes the hall of fame";
}

}  // namespace
}  // namespace gv::test

namespace gv::test {
namespace {

// A designer copies level 1 of level.dat into a second level file with the real Mapsmith, puts it
// first there by Save As, and a player plays that file with `Gobbler FILE` to its own hall of fame.
TEST(PacksUnderXvfb, CopyALevelIntoASecondFileAndPlayThatFileToItsHallOfFame) {
  if (const std::string tool = MissingXTool({"xdotool", "import", "compare"}); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  // Level 1 of level.dat: a corridor where the red ghost catches the Gobbler after one pellet.
  LevelRecord caught = gv::testing::CaughtInACorridorLevel();
  caught.name = MakeTextField("Caught");
  std::vector<LevelRecord> levels{caught, FixtureLevel("Other", 2)};
  ProgramFolder folder(levels);
  for (const char* program : {"Mapsmith", "Gobbler"})
    fs::copy_file(fs::path(GV_PROGRAM_DIR) / program, folder.root() / program, fs::copy_options::overwrite_existing);
  fs::remove_all(folder.imageFolder());
  for (const char* data : {"image", "fonts"})
    fs::copy(fs::path(GV_PROGRAM_DIR) / "gobbler" / data, folder.root() / "gobbler" / data, fs::copy_options::recursive);
  const fs::path second = folder.root() / "packs" / "second.gvpack";
  const LevelRecord x = FixtureLevel("X", 5);
  WriteBytes(second, LevelFileBytes({x}));
  const fs::path data = folder.root() / "gobbler" / "game";
  const std::vector<std::uint8_t> levelDat = ReadBytes(folder.dataLevelFile());

  // The programs' own settings and data homes, so that no user's are read or written.
  const fs::path home = folder.root() / "home";
  const fs::path shots = folder.root() / "shots";
  const fs::path script = fs::path(GV_SOURCE_DIR) / "tests/editor/packs_xvfb_script.sh";
  const int status = RunInXServer({"env", "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
                                   "XDG_DATA_HOME=" + (home / "data").string(), "bash", script.string(),
                                   (folder.root() / "Mapsmith").string(), (folder.root() / "Gobbler").string(),
                                   second.string(), shots.string(), "Designer"},
                                  {.output = folder.root() / "driver.log", .screen = "1024x768x24"});
  const std::vector<std::uint8_t> driver = ReadBytes(folder.root() / "driver.log");
  const std::vector<std::uint8_t> editorLog = ReadBytes(shots / "mapsmith.log");
  ASSERT_EQ(status, 0) << std::string(driver.begin(), driver.end()) << std::string(editorLog.begin(), editorLog.end())
                       << "\nsee " << shots;

  // The second file: the pasted level and, by Save As, the same level over level 1.
  const std::vector<std::uint8_t> pack = ReadBytes(second);
  ASSERT_EQ(pack.size(), 3 * kRecordSize);
  EXPECT_EQ(pack[0] | (pack[1] << 8), 2);
  const RecordBytes copied = EncodeLevel(caught);
  EXPECT_EQ(Record(pack, 2), std::vector<std::uint8_t>(copied.begin(), copied.end())) << "Save As over level 1";
  EXPECT_EQ(Record(pack, 3), std::vector<std::uint8_t>(copied.begin(), copied.end())) << "the pasted level, whole";
  EXPECT_EQ(ReadBytes(folder.dataLevelFile()), levelDat) << "level.dat is only read";
  // Mapsmith remembers both files for File > Open Recent.
  const std::vector<std::uint8_t> settings = ReadBytes(home / "config" / "gobbler-vortex" / "mapsmith.conf");
  EXPECT_NE(std::string(settings.begin(), settings.end()).find("second.gvpack"), std::string::npos);

  // The game kept the result in the pack's own hall of fame, beside High.dat, which it never made.
  const fs::path hall = PackHighScoreFile(data, second);
  ASSERT_NE(hall.filename(), "High.dat");
  const std::vector<std::uint8_t> table = ReadBytes(hall);
  ASSERT_EQ(table.size(), 160u) << hall;
  EXPECT_EQ(std::string(table.begin(), table.begin() + 10), "Designer  ");
  EXPECT_GT(table[12] | (table[13] << 8), 0) << "a score above the empty places";
  EXPECT_FALSE(fs::exists(data / "High.dat"));
}

}  // namespace
}  // namespace gv::test
