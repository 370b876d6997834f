// SPDX-License-Identifier: GPL-3.0-or-later
// The real Gobbler in an X server: a player's game leaves its replay, which plays in the window
// from its place on the hall of fame and from Game > Watch Replay..., and from --replay.
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/world/flow/replay_flow.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/replay/replay_store.h"
#include "tests/support/level_fixtures.h"
#include "tests/support/x_session.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using gv::testing::TempFolder;

// A program folder of its own in `folder`, with the built pictures and font and `level` as the
// only level; returns the program (a copy: the program finds its data beside the file started).
fs::path LayOutProgram(const TempFolder& folder, const LevelRecord& level) {
  const fs::path program = folder.path() / "Gobbler";
  fs::copy_file(GV_GOBBLER_BINARY, program);
  fs::create_directories(folder.path() / "gobbler" / "game");
  for (const char* data : {"image", "fonts"}) {
    fs::copy(fs::path(GV_PROGRAM_DIR) / "gobbler" / data, folder.path() / "gobbler" / data, fs::copy_options::recursive);
  }
  gv::testing::WriteBytes(folder.path() / "gobbler" / "game" / "level.dat", gv::testing::LevelFileBytes({level}));
  return program;
}

QImage Shot(const std::string& shots, const char* name) {
  return QImage(QString::fromStdString(shots + "/" + name + ".png")).convertToFormat(QImage::Format_RGB32);
}

// The share of the pixels of the window's top 418 x 418 (the menu bar and the arena) that differ.
double Differing(const QImage& a, const QImage& b) {
  if (a.isNull() || b.isNull()) return -1;
  int differ = 0;
  int all = 0;
  for (int y = 0; y < std::min({418, a.height(), b.height()}); ++y) {
    for (int x = 0; x < std::min({418, a.width(), b.width()}); ++x) {
      ++all;
      differ += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
  }
  return all == 0 ? -1 : static_cast<double>(differ) / all;
}

TEST(GobblerUnderXvfb, AGamesReplayPlaysFromItsPlaceFromTheListAndFromTheCommandLine) {
  if (const std::string tool = gv::testing::MissingXTool({"xdotool", "import", "convert"}); !tool.empty())
    GTEST_SKIP() << "needs " << tool;
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, gv::testing::CaughtInACorridorLevel());
  const std::string shots = std::string(GV_XVFB_SHOTS) + "/replay";
  fs::remove_all(shots);
  fs::create_directories(shots);
  const int status = gv::testing::RunInXServer(
      {"bash", std::string(GV_SOURCE_DIR) + "/tests/game/qt/watch_replay.sh", program.string(), shots, "Replayer"},
      {.output = fs::path(shots) / "driver.log", .screen = "1280x1024x24"});
  ASSERT_EQ(status, 0) << "see " << shots << "/driver.log and program.log";

  // The game's replay, named for its place.
  const fs::path data = folder.path() / "gobbler" / "game";
  const std::vector<ReplayListing> kept = ListReplays(ReplayFolder(data));
  ASSERT_EQ(kept.size(), 1u) << "watching records nothing";
  ASSERT_TRUE(kept[0].reading.ok()) << kept[0].reading.detail;
  const Replay& replay = kept[0].reading.replay;
  EXPECT_TRUE(replay.inHallOfFame);
  EXPECT_EQ(replay.hallOfFameName, StoredHighScoreName("Replayer"));
  EXPECT_EQ(replay.result.score, 1);
  std::string line;
  EXPECT_TRUE(VerifyReplayFile(kept[0].file, data / "level.dat", line)) << line;
  EXPECT_EQ(line, "score 10 level 1 ticks " + std::to_string(replay.result.ticks));

  const QImage hallOfFame = Shot(shots, "1-hall-of-fame");
  EXPECT_GT(Differing(Shot(shots, "2-replay-from-its-place"), hallOfFame), 0.3) << "no replay after the click; see " << shots;
  EXPECT_EQ(Differing(Shot(shots, "3-after-the-replay"), hallOfFame), 0.0) << "not back at the hall of fame; see " << shots;
  EXPECT_GT(Differing(Shot(shots, "4-replay-from-the-list"), hallOfFame), 0.3) << "no replay from the list; see " << shots;
  EXPECT_EQ(Differing(Shot(shots, "5-left-with-esc"), hallOfFame), 0.0) << "Esc did not leave the replay; see " << shots;
  const QImage title = Shot(shots, "7-title-after-the-replay");
  EXPECT_GT(Differing(Shot(shots, "6-replay-from-the-command-line"), title), 0.3) << "--replay showed no replay; see " << shots;
  EXPECT_GT(Differing(title, hallOfFame), 0.3) << "--replay ends at the title; see " << shots;
}

}  // namespace
}  // namespace gv
