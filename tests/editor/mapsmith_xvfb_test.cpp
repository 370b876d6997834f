// The real Mapsmith in a real X server: a designer clicks a level and deletes it from the pop-up menu.
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace gv::test {
namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// Runs the designer's session `mode` of the script on a copy of Mapsmith in `folder`; the
// program's output lands in `log`.
int RunSession(const char* mode, const ProgramFolder& folder, std::string& log) {
  // A copy, since the folder of a symbolic link's target would be the build's.
  const fs::path program = folder.root() / "Mapsmith";
  fs::copy_file(fs::path(GV_PROGRAM_DIR) / "Mapsmith", program, fs::copy_options::overwrite_existing);
  const fs::path script = fs::path(GV_SOURCE_DIR) / "tests/editor/mapsmith_xvfb_script.sh";
  const fs::path logFile = folder.root() / "mapsmith.log";
  const std::string command = "timeout 120 xvfb-run -a -s '-screen 0 1024x768x24' bash '" + script.string() + "' " +
                              mode + " '" + program.string() + "' '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::vector<std::uint8_t> bytes = ReadBytes(logFile);
  log.assign(bytes.begin(), bytes.end());
  return status;
}

TEST(MapsmithUnderXvfb, DeleteALevelThroughThePopUpMenu) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";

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
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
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

TEST(MapsmithUnderXvfb, MissingFixedPictureEndsTheProgramWithAMessage) {
  if (!Have("xvfb-run") || !Have("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  ProgramFolder folder(LevelsABCD());
  fs::remove(folder.imageFolder() / "gob" / "close_up.bmp");
  const std::vector<std::uint8_t> before = ReadBytes(folder.levelFile());
  std::string log;
  ASSERT_EQ(RunSession("missing", folder, log), 0) << "the session failed; the program said: " << log;
  EXPECT_NE(log.find("close_up.bmp"), std::string::npos) << log;
  EXPECT_EQ(ReadBytes(folder.levelFile()), before);
}

}  // namespace
}  // namespace gv::test
