// The Qt host against the clock it paces by (QtHost::Clock): the pace of the ticks, the pause steps
// and the paints. A busy machine can only make a wake-up late, never early, so the bounds that
// matter are lower ones: never faster than the clock. The margins below them come from the host's
// own rules (a burst runs back to back; a game up to kMaxLag behind catches up at once), not from
// what a machine happens to manage; the wake-ups are counted, not timed.
#include <chrono>

#include "game/qt/drawing/screen_presenter.h"
#include "game/world/flow/frame.h"
#include "game/world/flow/lookahead.h"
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

// Milliseconds on the host's clock since `start`.
double MsSince(QtHost::Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(QtHost::Clock::now() - start).count();
}

// The least time `ticks` paced ticks can take when bursts are at most `burst` ticks long: the
// rest of a burst that began before the clock started and the whole of the last run back to back,
// and those of a game that was behind by up to kMaxLag when it started run at once.
double LeastMs(int ticks, int burst = QtHost::kTicksPerBurst) {
  const double lag = std::chrono::duration<double, std::milli>(QtHost::kMaxLag).count();
  return 1000.0 * (ticks - 2 * burst) / Host::kTicksPerSecond - lag;
}

TEST_F(WindowFixture, TicksArePacedAtTheTickRateAndNeverRushed) {
  Start();
  constexpr int kTicks = 240;  // a second at 240 ticks per second
  static_assert(kTicks * 1000 / Host::kTicksPerSecond > 4 * QtHost::kMaxLag.count(), "long enough to tell a pace from a rush");
  // The ticks a slow start-up left due run at once; from then on the pace holds.
  for (int i = 0; i < 2 * QtHost::kTicksPerBurst; ++i) host->EndOfTick();
  auto start = QtHost::Clock::now();
  for (int i = 0; i < kTicks; ++i) host->EndOfTick();
  // A lower bound only: a busy machine may run slower, never faster.
  EXPECT_GE(MsSince(start), LeastMs(kTicks));
  EXPECT_EQ(host->ticksRun(), kTicks + 2 * QtHost::kTicksPerBurst);

  // After a stall (longer than kMaxLag) the game picks up from now instead of running the missed
  // ticks at once.
  QTest::qSleep(3 * static_cast<int>(QtHost::kMaxLag.count()));
  start = QtHost::Clock::now();
  for (int i = 0; i < kTicks; ++i) host->EndOfTick();
  EXPECT_GE(MsSince(start), LeastMs(kTicks));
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
  const auto start = QtHost::Clock::now();
  for (int i = 0; i < kTicks; ++i) {
    RunTick(world, *host);
    host->EndOfTick();
  }
  // Never ahead of the clock: a burst sleeps until its last tick is due before it runs. A burst
  // here lasts about a ghost step; twice that bounds it.
  EXPECT_GE(MsSince(start), LeastMs(kTicks, 2 * level.ghosts[0].moveDelay));
  // Long bursts run whole, so the game does not fall behind the clock either: the bound catches a
  // game that runs below a third of its pace, and leaves a busy machine seconds.
  EXPECT_LT(MsSince(start), 3 * 1000.0 * kTicks / Host::kTicksPerSecond + 1000);
  // About one wake-up per ghost step, against one per burst of four ticks when every tick counts.
  EXPECT_LE(host->playSleeps() - sleepsBefore, kTicks / QtHost::kTicksPerBurst / 4);
  EXPECT_GE(host->playSleeps() - sleepsBefore, 2);
}

TEST_F(WindowFixture, ABoardThatChangesAtEveryTickWakesTheGameOncePerBurst) {
  Start();
  // The Gobbler's step gate passes at every tick: it runs to the wall, where its mouth goes on
  // opening and closing, so every tick shows something new.
  LevelRecord level = testing::LevelFromMaze({"#######", "#G  . #", "#######"});
  level.gobbler.startDirX = 1;
  level.gobbler.moveDelay = 0;
  ApplyLevel(world, level);
  ResetCharacters(world);
  DrawFrame(world, *host);
  host->SetMenuState(MenuState::Playing);
  constexpr int kTicks = 240;
  for (int i = 0; i < 2 * QtHost::kTicksPerBurst; ++i) RunTick(world, *host), host->EndOfTick();
  const std::int64_t sleepsBefore = host->playSleeps();
  int changing = 0;
  for (int i = 0; i < kTicks; ++i) {
    changing += TicksUntilShown(world, QtHost::kMaxTicksPerBurst) == 1;
    RunTick(world, *host);
    host->EndOfTick();
  }
  ASSERT_EQ(changing, kTicks) << "the case must change at every tick";
  // Bursts of kTicksPerBurst ticks, each a sleep that the paint of the last burst ends at once and
  // the sleep until the burst is due: two a burst. A wake-up per tick would be four times as many,
  // one per two ticks twice as many. A late wake-up only makes fewer.
  const std::int64_t sleeps = host->playSleeps() - sleepsBefore;
  EXPECT_LE(sleeps, 3 * kTicks / QtHost::kTicksPerBurst);
  EXPECT_GE(sleeps, 2);
}

TEST_F(WindowFixture, PauseStepsAreTimedByTheClockAndEndWithThePause) {
  Start();
  host->SetMenuState(MenuState::Playing);
  host->SetPaused(true);
  const auto start = QtHost::Clock::now();
  // Each step waits for a fire of the pause timer, which fires at most once an interval; a late
  // fire is not made up.
  for (int i = 0; i < 15; ++i) host->WaitPauseStep();
  EXPECT_GE(MsSince(start), 15.0 * QtHost::kPauseStepMs - 1);

  // Unpausing ends the wait for the step at once.
  QTimer::singleShot(10, window.get(), [this] { QTest::keyClick(window->arena(), Qt::Key_F3); });
  while (host->IsPaused()) host->WaitPauseStep();
  EXPECT_FALSE(host->IsPaused());
}

TEST_F(WindowFixture, FramesArePaintedAtMostAtTheDisplayRate) {
  Start();
  ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
  PaintCounter counter;
  window->arena()->installEventFilter(&counter);
  Grid layer;
  const auto start = QtHost::Clock::now();
  for (int tick = 0; tick < 240; ++tick) {
    // A new picture every tick: row 5 fills with walls and empties again, one cell a tick. (Walls
    // alone would stop changing after 19 ticks, which a busy machine may run at once, unpainted.)
    layer.at(tick % 19, 5) = (tick / 19) % 2 == 0 ? CellWall1 : CellEmpty;
    host->PresentFrame(layer);
    host->EndOfTick();
  }
  window->FlushScreen();
  QCoreApplication::processEvents();
  const double elapsed = MsSince(start);
  window->arena()->removeEventFilter(&counter);
  // A wake-up at most every burst, and at most a paint a wake-up; a late wake-up means fewer.
  EXPECT_GE(counter.paints, 2);
  EXPECT_LE(counter.paints, elapsed / Arena::kRepaintIntervalMs + 3) << "in " << elapsed << " ms";
  // The last frame presented is the one on the screen: tick 239 put a wall into column 11.
  const QImage shot = window->arena()->grab().toImage();
  EXPECT_NE(shot.pixel(11 * 22 + 11, 5 * 22 + 11), shot.pixel(11, 200));
}

}  // namespace
}  // namespace gv
