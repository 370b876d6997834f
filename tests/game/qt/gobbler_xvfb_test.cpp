// The real Gobbler in an X server: a player's whole game, from the title to the hall of fame, on a
// level where the ghost soon catches the Gobbler after it has eaten one pellet; and the pause
// screen at the three view sizes.
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using gv::testing::TempFolder;

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A corridor: the Gobbler eats the pellet beside it and runs into the red ghost. The other ghosts
// are walled in; the walled-in pellet keeps the level from being cleared.
LevelRecord CorridorLevel() {
  const std::string_view wall = "###################";
  LevelRecord level = gv::testing::LevelFromAscii({wall, wall, wall, wall, wall, wall, wall, wall, wall,
                                                   "#G.              R#",
                                                   wall, wall,
                                                   "#C#N#Y#.###########",
                                                   wall, wall, wall, wall, wall, wall},
                                                  "corridor");
  level.gobbler.moveDelay = 6;
  level.gobbler.drunkMoveDelay = 6;
  for (GhostSetup& ghost : level.ghosts) {
    ghost.moveDelay = 12;
    ghost.sickMoveDelay = 12;
  }
  return level;
}

// A program folder of its own in `folder`, with the built pictures and font and `level` as the
// only level; returns the program. A copy, not a link: the program finds its data beside the file
// it was started from.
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

// Runs a player's session `script` (of this folder) on `program` in an X server; the script's
// screenshots land in `shots`. The script's exit status.
int RunSession(const char* script, const fs::path& program, const std::string& shots, const std::string& more = {}) {
  fs::create_directories(shots);
  const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + std::string(GV_SOURCE_DIR) +
                              "/tests/game/qt/" + script + "' '" + program.string() + "' '" + shots + "' " + more +
                              " > '" + shots + "/driver.log' 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HaveTheTools() {
  for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
    if (!Have(tool)) return false;
  }
  return true;
}

TEST(GobblerUnderXvfb, PlaysAGameToTheHallOfFameAndStoresTheName) {
  if (!HaveTheTools()) GTEST_SKIP() << "needs xvfb-run, xdotool and import";
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, CorridorLevel());
  const std::string shots = GV_XVFB_SHOTS;
  ASSERT_EQ(RunSession("play_to_game_over.sh", program, shots, "'Xvfb Ace'"), 0)
      << "see " << shots << "/driver.log and program.log";

  const std::vector<std::uint8_t> high = gv::testing::ReadBytes(folder.path() / "gobbler" / "game" / "High.dat");
  ASSERT_EQ(high.size(), 160u);
  // Place 1: the name padded to ten characters, level 1, one pellet (shown as 10).
  const std::vector<std::uint8_t> first = {'X', 'v', 'f', 'b', ' ', 'A', 'c', 'e', ' ', ' ', 1, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(high.begin(), high.begin() + 16), first);
  for (std::size_t place = 1; place < 10; ++place) {
    const auto record = high.begin() + static_cast<std::ptrdiff_t>(16 * place);
    EXPECT_EQ(std::vector<std::uint8_t>(record + 10, record + 16), std::vector<std::uint8_t>(6, 0)) << "place " << place + 1;
  }
}

// A corridor along row 2, which the pause picture never covers in its first seconds: the Gobbler
// eats it and stops at the wall. The ghosts and one pellet are walled in, so the level goes on.
LevelRecord StopAtTheWallLevel() {
  const std::string_view wall = "###################";
  LevelRecord level = gv::testing::LevelFromAscii({wall, wall, "#G..............  #", wall, wall, wall, wall,
                                                   wall, wall, wall, wall, wall, "#R#C#N#Y#.#########",
                                                   wall, wall, wall, wall, wall, wall},
                                                  "stop at the wall");
  level.gobbler.moveDelay = 6;
  level.gobbler.drunkMoveDelay = 6;
  for (GhostSetup& ghost : level.ghosts) ghost.moveDelay = ghost.sickMoveDelay = 12;
  return level;
}

// Where the arena's top-left corner lies in a screenshot of the window at the title.
std::optional<QPoint> ArenaOrigin(const QImage& shot, const QImage& title) {
  for (int y = 0; y + 418 <= shot.height(); ++y) {
    for (int x = 0; x <= std::min(8, shot.width() - 418); ++x) {
      bool same = true;
      for (int j = 0; j < 418 && same; j += 19) {
        for (int i = 0; i < 418 && same; i += 17) same = shot.pixel(x + i, y + j) == title.pixel(i, j);
      }
      if (same) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The window pixels that show the buffer pixels of `rect` at an arena edge of `edge`.
QRect OnScreen(const QRect& rect, int edge, QPoint origin) {
  const int left = rect.left() * edge / 418;
  const int top = rect.top() * edge / 418;
  const int right = ((rect.right() + 1) * edge + 417) / 418;
  const int bottom = ((rect.bottom() + 1) * edge + 417) / 418;
  return QRect(origin + QPoint(left, top), origin + QPoint(right - 1, bottom - 1));
}

TEST(GobblerUnderXvfb, APauseShowsTheBoardOfTheLastTickAtEveryView) {
  if (!HaveTheTools()) GTEST_SKIP() << "needs xvfb-run, xdotool and import";
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, StopAtTheWallLevel());
  const std::string shots = std::string(GV_XVFB_SHOTS) + "/pause";
  ASSERT_EQ(RunSession("pause_at_three_views.sh", program, shots), 0) << "see " << shots << "/driver.log";

  const QImage title(QString::fromStdString((folder.path() / "gobbler" / "image" / "title.bmp").string()));
  const QImage titleShot(QString::fromStdString(shots + "/title.png"));
  ASSERT_FALSE(title.isNull());
  const std::optional<QPoint> origin = ArenaOrigin(titleShot.convertToFormat(QImage::Format_RGB32),
                                                   title.convertToFormat(QImage::Format_RGB32));
  ASSERT_TRUE(origin.has_value()) << "the title is not in " << shots << "/title.png";

  // The pause picture starts at (110, 180) and drifts one pixel down and right per step; in the
  // first two seconds it stays inside this box. The Gobbler's mouth goes on opening and closing at
  // the wall until the pause, so its cell (17, 2) may differ too. Everything else is the last tick.
  const QRect pausePath(110, 180, 200 + 120, 60 + 120);
  const QRect gobblerCell(17 * 22, 2 * 22, 22, 22);
  for (const auto& [view, edge] : {std::pair{"100", 418}, std::pair{"150", 627}, std::pair{"200", 836}}) {
    const QImage playing = QImage(QString::fromStdString(shots + "/playing-" + view + ".png")).convertToFormat(QImage::Format_RGB32);
    const QImage paused = QImage(QString::fromStdString(shots + "/paused-" + view + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(playing.size(), paused.size()) << view;
    ASSERT_GE(playing.width(), origin->x() + edge) << view;
    const QRect arena(*origin, QSize(edge, edge));
    const QRect pauseBox = OnScreen(pausePath, edge, *origin);
    const QRect mouth = OnScreen(gobblerCell, edge, *origin);
    int differing = 0;
    int insidePause = 0;
    for (int y = arena.top(); y <= arena.bottom(); ++y) {
      for (int x = arena.left(); x <= arena.right(); ++x) {
        if (playing.pixel(x, y) == paused.pixel(x, y)) continue;
        if (pauseBox.contains(x, y)) {
          ++insidePause;
        } else if (!mouth.contains(x, y)) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0) << "view " << view << ": the paused board differs from the last frame; see " << shots;
    EXPECT_GT(insidePause, 0) << "view " << view << ": no pause picture";
  }
}

}  // namespace
}  // namespace gv
