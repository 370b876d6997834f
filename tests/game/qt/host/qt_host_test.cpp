// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host under a small made-up flow: start-up, the title on repaint, the pause steps,
// presenting, and the end of the program from every wait (its pace against the clock:
// qt_host_pacing_test.cpp).
#include <QLabel>
#include <QScreen>

#include "game/world/level/level_loader.h"
#include "game/world/flow/tick.h"
#include "game/world/display/pause_path.h"
#include "game/world/flow/frame.h"
#include "game/qt/drawing/screen_presenter.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/qt/support/window_fixture.h"
#include "game/world/rules/character_reset.h"

namespace gv {
namespace {

using test::WindowFixture;

QRgb ArenaPixel(frmMain& window, int x, int y) {
  const QImage shot = window.arena()->grab().toImage();
  return shot.pixel(x, y) | 0xFF000000u;
}

// Counts the arena's paints.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// The arena as it reached the window, right now.
QImage ArenaGrabbed(frmMain& window) {
  const QPoint origin = window.arena()->mapTo(&window, QPoint(0, 0));
  return window.screen()->grabWindow(window.winId()).toImage().copy(QRect(origin, window.arena()->size()));
}

// Whether `shown` is the 418 x 418 `picture` scaled to its size, crisply.
bool ShowsScaled(const QImage& shown, const QImage& picture) {
  const int edge = shown.width();
  if (shown.height() != edge) return false;
  for (int y = 0; y < edge; ++y) {
    for (int x = 0; x < edge; ++x) {
      if ((shown.pixel(x, y) | 0xFF000000u) != (picture.pixel(x * kArenaPixels / edge, y * kArenaPixels / edge) | 0xFF000000u)) {
        return false;
      }
    }
  }
  return true;
}

// The arena as it reached the window once it shows what the host presented last: the paint may
// come late on a busy machine. After a long wait, what it shows then (for the test to judge).
QImage ArenaOnScreen(frmMain& window, const QtHost& host) {
  QImage shown;
  test::PumpUntil([&] { return ShowsScaled(shown = ArenaGrabbed(window), host.presenter().picture()); }, 30000);
  return shown;
}


TEST_F(WindowFixture, TitleIsPresentedAfterTheWindowHasBeenPaintedUntilNewGame) {
  Start();
  // The title loop of the flow: present on repaint, wait for events, until New Game.
  QTimer::singleShot(30, window.get(), [this] { QTest::keyClick(window->arena(), Qt::Key_F2); });
  int titles = 0;
  while (!world.session.newGameRequested) {
    if (world.session.repaintRequested) {
      host->PresentTitle();
      world.session.repaintRequested = false;
      ++titles;
    }
    host->WaitForEvents();
  }
  EXPECT_GE(titles, 1) << "showing the window is a repaint";
  ASSERT_TRUE(test::PumpUntil([this] { return ArenaPixel(*window, 200, 200) == qRgb(200, 30, 30); }));
  // The game's own paints (of another screen, then of the title again) are no new repaint request.
  PaintCounter counter;
  window->arena()->installEventFilter(&counter);
  host->PresentHallOfFame(HighScoreTable{});
  window->FlushScreen();
  ASSERT_TRUE(test::PumpUntil([&] { return counter.paints > 0; }));
  world.session.repaintRequested = false;  // grabbing the arena paints it too
  counter.paints = 0;
  host->PresentTitle();
  window->FlushScreen();
  ASSERT_TRUE(test::PumpUntil([&] { return counter.paints > 0; }));
  window->arena()->removeEventFilter(&counter);
  EXPECT_FALSE(world.session.repaintRequested);
  // A repaint by the window system is.
  window->arena()->repaint();
  EXPECT_TRUE(world.session.repaintRequested);
}

TEST_F(WindowFixture, StartDrawingShowsTheWindowAndAMissingPictureEndsTheProgramNamingIt) {
  std::filesystem::remove(folder.path() / "gobbler" / "image" / "ghost" / "gsick.bmp");
  QString text;
  test::AnswerNextModal([&text](QMessageBox& box) {
    text = box.text();
    box.accept();
  });
  EXPECT_THROW(host->StartDrawing(), ProgramEnd);
  EXPECT_TRUE(text.contains(QStringLiteral("gsick.bmp"))) << text.toStdString();
  EXPECT_EQ(host->exitCode(), 1);
}

TEST_F(WindowFixture, ScreensReachTheArenaScaledCrisply) {
  Start();
  ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
  host->SetViewSize(2);
  Grid layer;
  layer.at(0, 0) = CellWall1;
  host->PresentFrame(layer);
  ASSERT_TRUE(test::PumpUntil([this] { return host->presenter().screen() == ScreenKind::Frame && ArenaPixel(*window, 400, 400) != qRgb(0, 0, 0); }));
  const QImage frame = host->presenter().picture().copy();
  const QImage shot = window->arena()->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(836, 836));
  for (int y = 0; y < 836; y += 7) {
    for (int x = 0; x < 836; x += 5) {
      ASSERT_EQ(shot.pixel(x, y) | 0xFF000000u, frame.pixel(x / 2, y / 2) | 0xFF000000u) << x << "," << y;
    }
  }

  // The pause picture keeps its 200 x 60 buffer pixels: 400 x 120 at 200 %.
  host->PresentPause(0, 0);
  ASSERT_TRUE(test::PumpUntil([this] { return ArenaPixel(*window, 399, 119) == qRgb(255, 255, 255); }));
  EXPECT_NE(ArenaPixel(*window, 401, 121), qRgb(255, 255, 255));

  HighScoreTable table{};
  host->PresentHallOfFame(table);
  ASSERT_TRUE(test::PumpUntil([this] { return ArenaPixel(*window, 2, 2) == qRgb(0, 0, 0); }));
}

TEST_F(WindowFixture, PartialRepaintsAddUpToTheWholeScaledFrameAtEveryView) {
  Start();
  ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
  for (int mode : {0, 1, 2}) {
    host->SetViewSize(mode);
    Grid layer;
    layer.Fill(CellFood);
    for (int step = 0; step < 30; ++step) {
      layer.at(step % 19, (step * 7) % 19) = static_cast<std::int16_t>(step % 3 == 0 ? CellWall1 : GhostCode(1 + step % 4, 1 + step % 4));
      layer.at((step * 5) % 19, 3) = CellEmpty;
      host->PresentFrame(layer);
      host->EndOfTick();
    }
    const QImage frame = host->presenter().picture().copy();
    // What reached the window, not a fresh paint of the arena.
    const QImage shot = ArenaOnScreen(*window, *host);
    const int edge = kViewSizes[mode];
    ASSERT_EQ(shot.size(), QSize(edge, edge));
    for (int y = 0; y < edge; ++y) {
      for (int x = 0; x < edge; ++x) {
        ASSERT_EQ(shot.pixel(x, y) | 0xFF000000u, frame.pixel(x * 418 / edge, y * 418 / edge) | 0xFF000000u)
            << "view " << mode << " pixel " << x << "," << y;
      }
    }
  }
}

// The smallest rectangle holding every pixel in which the two pictures differ.
QRect Differences(const QImage& a, const QImage& b) {
  QRect bounds;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u)) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

TEST_F(WindowFixture, APauseShowsTheBoardAsTheLastTickLeftItAtEveryView) {
  // A corridor of pellets that the Gobbler eats up to the wall; the ghosts are walled in.
  LevelRecord level = gv::testing::LevelFromMaze({"###################", "#G..........  ... #"});
  level.gobbler.startDirX = 1;
  gv::testing::WriteLevelFile(gv::testing::MakeDataFolder(folder.path()) / "level.dat", {level});
  Start();
  host->SetMenuState(MenuState::Playing);
  for (int mode : {0, 1, 2}) {
    host->SetViewSize(mode);
    ASSERT_TRUE(LoadLevel(world, 1, [this](const SchemeSet& s) { return host->LoadSchemes(s); }).ok());
    // A life: it begins paused, is played until the Gobbler stands at the wall, and is paused again.
    ResetCharacters(world);
    DrawFrame(world, *host);
    host->SetPaused(true);
    QTimer::singleShot(100, window.get(), [this] { host->SetPaused(false); });
    for (int tick = 0; tick < 120; ++tick) {
      RunTick(world, *host);
      host->EndOfTick();
    }
    ASSERT_EQ(world.gobbler.x, 17) << "view " << mode;
    const QImage lastTick = ArenaOnScreen(*window, *host);
    QImage paused;
    host->SetPaused(true);
    // Once the pause screen has presented its first step (however late a busy machine gets there),
    // a look at the window, and the end of the pause.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
      if (host->presenter().screen() != ScreenKind::Pause) return;
      poll.stop();
      paused = ArenaOnScreen(*window, *host);
      host->SetPaused(false);
    });
    poll.start();
    RunTick(world, *host);
    ASSERT_FALSE(paused.isNull());
    // Only the pause picture (200 x 60, white) differs from the last tick's frame.
    const int edge = kViewSizes[mode];
    const QRect changed = Differences(lastTick, paused);
    EXPECT_FALSE(changed.isEmpty()) << "view " << mode;
    EXPECT_LE(changed.width(), (200 * edge + 417) / 418) << "view " << mode;
    EXPECT_LE(changed.height(), (60 * edge + 417) / 418) << "view " << mode;
    EXPECT_EQ(paused.pixel(changed.center()) | 0xFF000000u, qRgb(255, 255, 255));
  }
}

TEST_F(WindowFixture, PauseStepsOnTheScreenShowThePresentedPictureAtEveryView) {
  Start();
  ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
  Grid layer;
  layer.Fill(CellFood);
  for (int i = 0; i < kGridSize; ++i) layer.at(i, (i * 7) % kGridSize) = CellWall1;
  for (int mode : {0, 1, 2}) {
    host->SetViewSize(mode);
    host->PresentFrame(layer);
    // Steps one by one, each painted before the next, past bounces off the right and the bottom edge.
    PausePath path;
    for (int step = 0; step < 200; ++step) {
      path.Advance();
      host->PresentPause(path.x, path.y);
      window->FlushScreen();
      QCoreApplication::processEvents();
    }
    const QImage& picture = host->presenter().picture();
    const int edge = kViewSizes[mode];
    const auto expectShows = [&](const QImage& shown, const char* how) {
      ASSERT_EQ(shown.size(), QSize(edge, edge)) << how;
      for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
          ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, picture.pixel(x * kArenaPixels / edge, y * kArenaPixels / edge) | 0xFF000000u)
              << how << ", view " << mode << " at " << x << "," << y;
        }
      }
    };
    expectShows(ArenaOnScreen(*window, *host), "stepped");
    // Painted again whole, as after an expose, and drawn into a picture of its own (a grab): the
    // frame with the pause picture over it where the steps left it.
    window->arena()->repaint();
    expectShows(ArenaOnScreen(*window, *host), "repainted");
    expectShows(window->arena()->grab().toImage(), "grabbed");
  }
}

TEST_F(WindowFixture, LoadSchemesKeepsThePreviousPicturesWhenAFileIsMissing) {
  Start();
  ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
  const Problem failure = host->LoadSchemes(SchemeSet{7, 0, 0, 0});
  EXPECT_EQ(failure.kind, ProblemKind::PictureFailed);
  EXPECT_EQ(failure.picture, "schemes\\7_Back.bmp");
  EXPECT_NE(failure.message.find("7_Back.bmp"), std::string::npos) << failure.message;
  Grid layer;
  host->PresentFrame(layer);
  const QImage background = test::PatternBackground(0);
  EXPECT_EQ(host->presenter().picture().pixel(100, 100) | 0xFF000000u, background.pixel(100, 100) | 0xFF000000u);
}

TEST_F(WindowFixture, WaitsEndWithTheWindowEvenInsideASleep) {
  Start();
  QTimer::singleShot(15, window.get(), [this] { window->close(); });
  EXPECT_THROW(for (;;) host->EndOfTick(), ProgramEnd);
}

TEST_F(WindowFixture, ClosingWhileTheConfigurationIsOpenEndsThePauseScreen) {
  Start();
  host->SetMenuState(MenuState::Playing);
  Action("Game_Configuration")->trigger();
  QTimer::singleShot(15, window.get(), [this] { window->close(); });
  EXPECT_THROW(for (;;) host->WaitPauseStep(), ProgramEnd);
}

}  // namespace
}  // namespace gv
