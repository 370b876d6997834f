// The real Gobbler in an X server: a player's whole game, from the title to the hall of fame, on a
// level where the ghost soon catches the Gobbler after it has eaten one pellet; and the pause
// screen at the three view sizes.
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "tests/support/level_fixtures.h"
#include "tests/support/x_session.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using gv::testing::TempFolder;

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

// Runs a player's session `script` (of this folder) on `program` in an X server of its own; the
// script's screenshots land in `shots`, its output in shots/driver.log. The script's exit status.
int RunSession(const char* script, const fs::path& program, const fs::path& shots, const std::vector<std::string>& more = {}) {
  fs::remove_all(shots);
  fs::create_directories(shots);
  std::vector<std::string> command = {"bash", std::string(GV_SOURCE_DIR) + "/tests/game/qt/" + script, program.string(),
                                      shots.string()};
  command.insert(command.end(), more.begin(), more.end());
  return gv::testing::RunInXServer(command, {.output = shots / "driver.log", .screen = "1280x1024x24"});
}

QString Path(const fs::path& file) { return QString::fromStdString(file.string()); }

// The skip message when a tool of the sessions is missing.
std::string Missing() { return gv::testing::MissingXTool({"xdotool", "import"}); }

TEST(GobblerUnderXvfb, PlaysAGameToTheHallOfFameAndStoresTheName) {
  if (const std::string tool = Missing(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, gv::testing::CaughtInACorridorLevel());
  const fs::path shots = fs::path(GV_XVFB_SHOTS) / "hall-of-fame";
  ASSERT_EQ(RunSession("play_to_game_over.sh", program, shots, {"Xvfb Ace"}), 0)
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
  if (const std::string tool = Missing(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, StopAtTheWallLevel());
  const fs::path shots = fs::path(GV_XVFB_SHOTS) / "pause";
  ASSERT_EQ(RunSession("pause_at_three_views.sh", program, shots), 0) << "see " << shots << "/driver.log";

  const QImage title(Path(folder.path() / "gobbler" / "image" / "title.bmp"));
  const QImage titleShot(Path(shots / "title.png"));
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
    const QImage playing = QImage(Path(shots / ("playing-" + std::string(view) + ".png"))).convertToFormat(QImage::Format_RGB32);
    const QImage paused = QImage(Path(shots / ("paused-" + std::string(view) + ".png"))).convertToFormat(QImage::Format_RGB32);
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

// Full screen on a 1280 x 1024 screen: the arena twice as large (836 is the largest multiple of 418
// that fits below the menu bar), crisp, in the middle on black between the menu bar and the status
// bar; Escape brings back the normal window.
TEST(GobblerUnderXvfb, FullScreenMagnifiesTheArenaInTheMiddleAndEscapeReturns) {
  if (const std::string tool = Missing(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, StopAtTheWallLevel());
  const fs::path shots = fs::path(GV_XVFB_SHOTS) / "full-screen";
  ASSERT_EQ(RunSession("full_screen.sh", program, shots), 0) << "see " << shots << "/driver.log";

  const QImage title = QImage(Path(folder.path() / "gobbler" / "image" / "title.bmp"))
                           .convertToFormat(QImage::Format_RGB32);
  const QImage full = QImage(Path(shots / "full-screen.png")).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(full.size(), QSize(1280, 1024)) << shots;
  constexpr int kEdge = 836;
  constexpr int kLeft = (1280 - kEdge) / 2;
  // Every sampled title pixel shows as a 2 x 2 block at the centred column.
  std::optional<int> top;
  for (int y = 0; y + kEdge <= full.height() && !top; ++y) {
    bool same = true;
    for (int j = 0; j < 418 && same; j += 13) {
      for (int i = 0; i < 418 && same; i += 11) {
        const QRgb want = title.pixel(i, j);
        same = full.pixel(kLeft + 2 * i, y + 2 * j) == want && full.pixel(kLeft + 2 * i + 1, y + 2 * j + 1) == want;
      }
    }
    if (same) top = y;
  }
  ASSERT_TRUE(top.has_value()) << "no title at twice its size in the middle of " << shots << "/full-screen.png";

  const QRgb black = qRgb(0, 0, 0);
  const int middle = *top + kEdge / 2;
  EXPECT_EQ(full.pixel(kLeft / 2, middle), black) << "left of the arena";
  EXPECT_EQ(full.pixel(kLeft + kEdge + kLeft / 2, middle), black) << "right of the arena";
  // The black above and below the arena is the same height (give or take the odd pixel): the
  // menu bar ends where it starts, the status bar begins where it ends.
  int above = 0;
  while (*top - above - 1 >= 0 && full.pixel(kLeft / 2, *top - above - 1) == black) ++above;
  int below = 0;
  while (*top + kEdge + below < full.height() && full.pixel(kLeft / 2, *top + kEdge + below) == black) ++below;
  EXPECT_GT(*top - above, 0) << "no menu bar above the black";
  EXPECT_LT(*top + kEdge + below, full.height()) << "no status bar below the black";
  EXPECT_LE(std::abs(above - below), 1) << "above " << above << ", below " << below;

  const QImage window = QImage(Path(shots / "window.png")).convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(ArenaOrigin(window, title).has_value()) << "Escape did not bring back the normal view; see " << shots;
}

}  // namespace
}  // namespace gv
