// SPDX-License-Identifier: GPL-3.0-or-later
// The real Gobbler in an X server: a player's whole game, from the title to the hall of fame, on a
// level where the ghost soon catches the Gobbler after it has eaten one pellet; the pause screen at
// the three view sizes; full screen; the arena at twice the density; and both programs' window
// icons.
#include <QImage>
#include <QMargins>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <map>
#include <sstream>
#include <optional>
#include <string_view>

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

// Where the arena's top-left corner lies in a screenshot that shows the title magnified `k` times.
std::optional<QPoint> MagnifiedArenaOrigin(const QImage& shot, const QImage& title, int k) {
  for (int y = 0; y + 418 * k <= shot.height(); ++y) {
    for (int x = 0; x <= std::min(8 * k, shot.width() - 418 * k); ++x) {
      bool same = true;
      for (int j = 0; j < 418 && same; j += 19) {
        for (int i = 0; i < 418 && same; i += 17) {
          same = shot.pixel(x + k * i, y + k * j) == title.pixel(i, j) &&
                 shot.pixel(x + k * i + k - 1, y + k * j + k - 1) == title.pixel(i, j);
        }
      }
      if (same) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// The real game at QT_SCALE_FACTOR=2 shows what it shows at 1, every pixel a square of 2 x 2
// device pixels: the title, and the board of a life's start (the pause picture drifting over it
// aside), every cell there, no band left black.
TEST(GobblerUnderXvfb, AtTwiceTheDensityTheArenaShowsTheSamePictureMagnified) {
  if (const std::string tool = Missing(); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  TempFolder folder;
  const fs::path program = LayOutProgram(folder, StopAtTheWallLevel());
  const std::string shots = std::string(GV_XVFB_SHOTS) + "/density";
  ASSERT_EQ(RunSession("density_views.sh", program, shots + "/1", {"1"}), 0) << "see " << shots << "/1/driver.log";
  ASSERT_EQ(RunSession("density_views.sh", program, shots + "/2", {"2"}), 0) << "see " << shots << "/2/driver.log";

  const QImage title = QImage(QString::fromStdString((folder.path() / "gobbler" / "image" / "title.bmp").string()))
                           .convertToFormat(QImage::Format_RGB32);
  const auto load = [&shots](const char* name) {
    return QImage(QString::fromStdString(shots + "/" + name + ".png")).convertToFormat(QImage::Format_RGB32);
  };
  const std::optional<QPoint> at1 = ArenaOrigin(load("1/title"), title);
  ASSERT_TRUE(at1.has_value()) << "no title in " << shots << "/1/title.png";
  const std::optional<QPoint> at2 = MagnifiedArenaOrigin(load("2/title"), title, 2);
  ASSERT_TRUE(at2.has_value()) << "no title at twice its size in " << shots << "/2/title.png";

  // The pause picture starts at (110, 180) and drifts 50 pixels a second down and right; it stays
  // inside this box for the first two seconds.
  const QRect pausePath(110, 180, 200 + 100, 60 + 100);
  for (const char* screen : {"title", "paused"}) {
    const QImage one = load((std::string("1/") + screen).c_str());
    const QImage two = load((std::string("2/") + screen).c_str());
    ASSERT_GE(one.width(), at1->x() + 418) << screen;
    ASSERT_GE(two.width(), at2->x() + 836) << screen;
    ASSERT_GE(two.height(), at2->y() + 836) << screen;
    int differing = 0;
    std::optional<QPoint> first;
    for (int j = 0; j < 418; ++j) {
      for (int i = 0; i < 418; ++i) {
        if (std::string_view(screen) == "paused" && pausePath.contains(i, j)) continue;
        const QRgb want = one.pixel(*at1 + QPoint(i, j));
        for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
          if (two.pixel(*at2 + QPoint(2 * i, 2 * j) + d) == want) continue;
          if (differing++ == 0) first = QPoint(i, j);
        }
      }
    }
    EXPECT_EQ(differing, 0) << screen << ": device pixels unlike the picture at 1, first at picture pixel "
                            << (first ? first->x() : -1) << "," << (first ? first->y() : -1) << "; see " << shots;
  }
}

// One line of small_screen.sh's record: the window's inner rectangle and its frame.
struct WindowPlace {
  QRect inner;
  QMargins frame;  // left, top, right, bottom
  QRect Framed() const { return inner.marginsAdded(frame); }
};

std::map<std::string, WindowPlace> ReadPlaces(const fs::path& file) {
  std::map<std::string, WindowPlace> places;
  std::istringstream lines(std::string([&] {
    const std::vector<std::uint8_t> bytes = gv::testing::ReadBytes(file);
    return std::string(bytes.begin(), bytes.end());
  }()));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string step;
    int x = 0, y = 0, w = 0, h = 0, left = 0, right = 0, top = 0, bottom = 0;
    if (fields >> step >> x >> y >> w >> h >> left >> right >> top >> bottom) {
      places[step] = WindowPlace{QRect(x, y, w, h), QMargins(left, top, right, bottom)};
    }
  }
  return places;
}

// On a 1024 x 768 screen, with a window manager and without: F7 (836 pixels of arena and more) is
// ignored, F6 keeps the window and its frame on the screen, full screen gives the window back
// where the player had put it, and a window moved low and right comes back onto the screen when
// it grows.
TEST(GobblerUnderXvfb, OnA1024By768ScreenTheWindowStaysOnTheScreen) {
  if (const std::string tool = gv::testing::MissingXTool({"xdotool", "import", "xwininfo", "xprop"}); !tool.empty())
    GTEST_SKIP() << "needs " << tool;
  const QRect screen(0, 0, 1024, 768);
  for (const char* manager : {"none", "wm"}) {
    SCOPED_TRACE(manager);
    if (std::string_view(manager) == "wm" && !gv::testing::HaveTool("openbox")) {
      std::cout << "openbox is not installed: only without a window manager\n";
      continue;
    }
    TempFolder folder;
    const fs::path program = LayOutProgram(folder, StopAtTheWallLevel());
    const std::string shots = std::string(GV_XVFB_SHOTS) + "/small-screen-" + manager;
    fs::create_directories(shots);
    const int status = gv::testing::RunInXServer(
        {"bash", std::string(GV_SOURCE_DIR) + "/tests/game/qt/small_screen.sh", program.string(), shots, manager},
        {.output = fs::path(shots) / "driver.log", .screen = "1024x768x24"});
    ASSERT_EQ(status, 0) << "see " << shots << "/driver.log";
    std::map<std::string, WindowPlace> at = ReadPlaces(fs::path(shots) / "geometry.txt");
    for (const char* step : {"start", "F7", "F6", "moved", "full-screen", "back", "low-right", "F6-low-right"}) {
      ASSERT_EQ(at.count(step), 1u) << step << "; see " << shots << "/geometry.txt";
    }
    const auto onScreen = [&](const char* step) {
      EXPECT_TRUE(screen.contains(at[step].Framed())) << step << ": " << at[step].Framed().x() << "," << at[step].Framed().y()
                                                      << " " << at[step].Framed().width() << "x" << at[step].Framed().height();
    };
    EXPECT_EQ(at["start"].inner.width(), 419);
    EXPECT_EQ(at["F7"].inner, at["start"].inner) << "F7 must change nothing on this screen";
    EXPECT_EQ(at["F6"].inner.width(), 628);
    onScreen("start");
    onScreen("F6");
    EXPECT_EQ(at["full-screen"].inner, screen);
    EXPECT_EQ(at["back"].inner, at["moved"].inner) << "full screen must give the window back where it was";
    EXPECT_EQ(at["back"].frame, at["moved"].frame);
    EXPECT_EQ(at["low-right"].inner.width(), 419);
    onScreen("F6-low-right");
    if (std::string_view(manager) == "wm") {
      EXPECT_GT(at["F6"].frame.top(), 0) << "openbox gave the window no title bar";
    }
  }
}

// The icons a window gives the window manager (_NET_WM_ICON, as xprop prints it): size by size.
std::map<int, QImage> WindowIcons(const std::string& xprop) {
  std::map<int, QImage> icons;
  const std::size_t equals = xprop.find('=');
  if (equals == std::string::npos) return icons;
  std::vector<std::uint32_t> values;
  std::istringstream numbers(xprop.substr(equals + 1));
  for (std::string number; std::getline(numbers, number, ',');) values.push_back(static_cast<std::uint32_t>(std::stoul(number)));
  for (std::size_t i = 0; i + 2 <= values.size();) {
    const int width = static_cast<int>(values[i]);
    const int height = static_cast<int>(values[i + 1]);
    i += 2;
    if (width <= 0 || height <= 0 || i + static_cast<std::size_t>(width) * height > values.size()) break;
    QImage icon(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) icon.setPixel(x, y, values[i++]);
    }
    icons[width] = icon;
  }
  return icons;
}

// Both programs' windows carry the icon of their menu entries, at the entries' sizes; pixels as
// drawn there, give or take the rounding of premultiplied alpha.
TEST(ProgramsUnderXvfb, EachWindowCarriesTheIconOfItsMenuEntry) {
  if (const std::string tool = gv::testing::MissingXTool({"xdotool", "xprop"}); !tool.empty()) GTEST_SKIP() << "needs " << tool;
  const struct {
    const char* program;
    const char* binary;
    const char* title;
    const char* id;
  } programs[] = {{"Gobbler", GV_GOBBLER_BINARY, "^Gobbler Vortex$", "org.gobblervortex.gobbler"},
                  {"Mapsmith", GV_MAPSMITH_BINARY, "Mapsmith", "org.gobblervortex.mapsmith"}};
  for (const auto& p : programs) {
    SCOPED_TRACE(p.program);
    TempFolder folder;
    LayOutProgram(folder, StopAtTheWallLevel());
    const fs::path program = folder.path() / p.program;
    fs::copy_file(p.binary, program, fs::copy_options::overwrite_existing);
    const std::string shots = std::string(GV_XVFB_SHOTS) + "/icon-" + p.program;
    ASSERT_EQ(RunSession("window_icon.sh", program, shots, {p.title}), 0) << "see " << shots;
    const std::vector<std::uint8_t> text = gv::testing::ReadBytes(fs::path(shots) / "icon.txt");
    const std::map<int, QImage> icons = WindowIcons(std::string(text.begin(), text.end()));
    std::vector<int> sizes;
    for (const auto& [size, icon] : icons) sizes.push_back(size);
    // Qt hands X the sizes up to 128 and leaves 256 out.
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64, 128})) << "see " << shots << "/icon.txt";
    // A dock groups the window under its menu entry by the window's class.
    const std::vector<std::uint8_t> classBytes = gv::testing::ReadBytes(fs::path(shots) / "class.txt");
    const std::string windowClass(classBytes.begin(), classBytes.end());
    const std::vector<std::uint8_t> entryBytes =
        gv::testing::ReadBytes(fs::path(GV_SOURCE_DIR) / "assets/desktop" / (std::string(p.id) + ".desktop.in"));
    const std::string entry(entryBytes.begin(), entryBytes.end());
    const std::size_t key = entry.find("\nStartupWMClass=");
    ASSERT_NE(key, std::string::npos) << p.id << ".desktop.in names no StartupWMClass";
    const std::size_t start = key + std::string_view("\nStartupWMClass=").size();
    const std::string wanted = entry.substr(start, entry.find('\n', start) - start);
    EXPECT_NE(windowClass.find(", \"" + wanted + "\""), std::string::npos)
        << "WM_CLASS " << windowClass << " is not the entry's StartupWMClass " << wanted;
    for (const auto& [size, icon] : icons) {
      const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(QStringLiteral(GV_ICON_DIR)).arg(size).arg(QString::fromLatin1(p.id));
      const QImage entry = QImage(file).convertToFormat(QImage::Format_ARGB32_Premultiplied);
      ASSERT_EQ(entry.size(), QSize(size, size)) << file.toStdString();
      const QImage shown = icon.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      int unlike = 0;
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
          const QRgb a = shown.pixel(x, y);
          const QRgb b = entry.pixel(x, y);
          const auto near = [](int u, int v) { return std::abs(u - v) <= 2; };
          unlike += !(near(qAlpha(a), qAlpha(b)) && near(qRed(a), qRed(b)) && near(qGreen(a), qGreen(b)) && near(qBlue(a), qBlue(b)));
        }
      }
      EXPECT_EQ(unlike, 0) << "pixels unlike " << file.toStdString();
    }
  }
}

}  // namespace
}  // namespace gv
