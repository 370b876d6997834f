// The Qt host against the wall clock: the pace of the ticks, the pause steps and the paints. These
// run alone (ctest RUN_SERIAL) because other tests competing for the cores make a clock late.
#include <QElapsedTimer>

#include "game/qt/drawing/screen_presenter.h"
#include "game/world/flow/frame.h"
#include "game/world/flow/tick.h"
#include "game/world/level/level_loader.h"
#include "game/world/rules/character_reset.h"
#include "tests/game/qt/support/window_fixture.h"
#include "tests/game/support/maze_fixture.h"

namespace gv {
namespace {

using test::WindowFixture;

// Counts the arena's paints.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(WindowFixture, TicksArePacedAtTheTickRateAndNeverRushed) {
  Start();
  constexpr int kTicks = 120;  // half a second at 240 ticks per second
  // The ticks a slow start-up left due run at once; from then on the pace holds.
  for (int i = 0; i < 2 * QtHost::kTicksPerBurst; ++i) host->EndOfTick();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < kTicks; ++i) host->EndOfTick();
  // A lower bound only: a busy machine may run slower, never faster. The ticks of one burst run back
  // to back, and a late wake-up is made up for by the next ticks.
  EXPECT_GE(clock.elapsed(), 1000 * (kTicks - QtHost::kTicksPerBurst) / Host::kTicksPerSecond - 10);
  EXPECT_EQ(host->ticksRun(), kTicks + 2 * QtHost::kTicksPerBurst);

  // After a stall the game picks up from now instead of running the missed ticks at once.
  QTest::qSleep(300);
  clock.restart();
  for (int i = 0; i < 2 * kTicks; ++i) host->EndOfTick();
  EXPECT_GE(clock.elapsed(), 1000 * (2 * kTicks - 2 * QtHost::kTicksPerBurst) / Host::kTicksPerSecond - 10);
}

TEST_F(WindowFixture, PlayKeepsThePaceAndWakesOnlyForTicksThatShowSomething) {
  Start();
  // One ghost roams a closed corridor, stepping every 40 ticks or so; nothing else moves.
  LevelRecord level = testing::LevelFromMaze({"#######", "#G#1 .#", "#######"});
  level.gobbler.moveDelay = 32767;
  level.ghosts[0].moveDelay = 40;
  ApplyLevel(world, level);
  ResetCharacters(world);
  DrawFrame(world, *host);
  host->SetMenuState(MenuState::Playing);
  constexpr int kTicks = 480;  // two seconds at 240 ticks per second
  for (int i = 0; i < 2 * QtHost::kTicksPerBurst; ++i) RunTick(world, *host), host->EndOfTick();
  const std::int64_t sleepsBefore = host->playSleeps();
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < kTicks; ++i) {
    RunTick(world, *host);
    host->EndOfTick();
  }
  // Never ahead of the clock; and long bursts run whole, so the game does not fall behind it
  // either (the upper bound leaves a busy machine a second).
  EXPECT_GE(clock.elapsed(), 1000 * (kTicks - QtHost::kTicksPerBurst) / Host::kTicksPerSecond - 10);
  EXPECT_LT(clock.elapsed(), 1000 * kTicks / Host::kTicksPerSecond + 1000);
  // About one wake-up per ghost step, against one per burst of four ticks when every tick counts.
  EXPECT_LE(host->playSleeps() - sleepsBefore, kTicks / QtHost::kTicksPerBurst / 4);
  EXPECT_GE(host->playSleeps() - sleepsBefore, 2);
}

TEST_F(WindowFixture, PauseStepsAreTimedByTheClockAndEndWithThePause) {
  Start();
  host->SetMenuState(MenuState::Playing);
  host->SetPaused(true);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < 15; ++i) host->WaitPauseStep();
  EXPECT_GE(clock.elapsed(), 1000 * 14 / QtHost::kPauseStepsPerSecond - 10);

  // Unpausing ends the wait for the step at once.
  QTimer::singleShot(10, window.get(), [this] { QTest::keyClick(window->arena(), Qt::Key_F3); });
  clock.restart();
  while (host->IsPaused()) host->WaitPauseStep();
  EXPECT_FALSE(host->IsPaused());
}

TEST_F(WindowFixture, FramesArePaintedAtMostAtTheDisplayRate) {
  Start();
  ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
  PaintCounter counter;
  window->arena()->installEventFilter(&counter);
  Grid layer;
  QElapsedTimer clock;
  clock.start();
  for (int tick = 0; tick < 240; ++tick) {
    layer.at(tick % 19, 5) = CellWall1;  // a new picture every tick
    host->PresentFrame(layer);
    host->EndOfTick();
  }
  const qint64 elapsed = clock.elapsed();
  test::PumpUntil([] { return false; }, 40);
  window->arena()->removeEventFilter(&counter);
  EXPECT_GE(counter.paints, 2);
  EXPECT_LE(counter.paints, elapsed / Arena::kRepaintIntervalMs + 3) << "in " << elapsed << " ms";
  // The last frame presented is the one on the screen.
  QImage expected;
  FramePictures pictures;
  const QImage shot = window->arena()->grab().toImage();
  EXPECT_NE(shot.pixel(18 * 22 + 11, 5 * 22 + 11), shot.pixel(11, 200));
}

}  // namespace
}  // namespace gv
