// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host against the clock it paces by (QtHost::Clock): the pace of the ticks, the pause steps
// and the paints. A busy machine can only make a wake-up late, never early, so what is asserted is
// that nothing happens before it is due: each tick against its own due time, counted from a point
// the host's rules fix (a stall makes it pick up from now). The wake-ups are counted, not timed.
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

// Stalls a game that has not ticked yet for longer than kMaxLag, after which the host picks up from
// now instead of rushing the missed ticks, then runs `ticks` ticks (RunTick on `world` when given,
// then EndOfTick). (Not twice: a stall in the middle of a burst lets the rest of it run at once.)
// The tick that notices the stall counts as tick 0; tick n is due n / kTicksPerSecond later, and no
// tick may end before it is due, however long the machine takes. Returns the ticks that did.
int TicksAheadOfTheClock(QtHost& host, World* world, int ticks) {
  QTest::qSleep(3 * static_cast<int>(QtHost::kMaxLag.count()));
  const auto before = QtHost::Clock::now();  // tick 0 finds the stall no sooner than this
  int ahead = 0;
  for (int n = 0; n <= ticks; ++n) {
    if (world) RunTick(*world, host);
    host.EndOfTick();
    const auto due = before + std::chrono::nanoseconds(std::int64_t{n} * 1'000'000'000 / Host::kTicksPerSecond);
    if (QtHost::Clock::now() < due) ++ahead;
  }
  return ahead;
}

TEST_F(WindowFixture, TicksArePacedAtTheTickRateAndNeverRushed) {
  Start();
  constexpr int kTicks = 240;  // a second at 240 ticks per second
  // The ticks missed in the stall are not rushed; then bursts of kTicksPerBurst ticks run back to
  // back once the last of them is due, none sooner.
  EXPECT_EQ(TicksAheadOfTheClock(*host, nullptr, kTicks), 0);
  EXPECT_EQ(host->ticksRun(), kTicks + 1);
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
  const std::int64_t sleepsBefore = host->playSleeps();
  const auto start = QtHost::Clock::now();
  // A burst sleeps until its last tick, the one with the ghost's step, is due; no tick runs sooner.
  EXPECT_EQ(TicksAheadOfTheClock(*host, &world, kTicks), 0);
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
