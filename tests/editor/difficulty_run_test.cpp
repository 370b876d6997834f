// SPDX-License-Identifier: GPL-3.0-or-later
// The difficulty estimate off the interface thread: reports arrive on the interface thread, a new
// level cancels the run under way, and nothing of a cancelled run is reported.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "editor/difficulty_run.h"
#include "editor/level_check_panel.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

// Plays "games" until stopped; the result tells the level by its Gobbler delay. A level whose
// delay is kHeldDelay plays until it is stopped, however long that takes, so a test can catch it
// under way on a machine of any speed; the others play `games` games of a millisecond each.
constexpr int kHeldDelay = 10;

struct FakeEstimator {
  std::atomic<int> started{0};
  std::atomic<int> stopped{0};
  std::atomic<int> returned{0};
  std::atomic<bool> offTheInterfaceThread{true};
  QThread* interface = QThread::currentThread();
  int games = 6;

  DifficultyEstimator Function() {
    return [this](const LevelRecord& level, const DifficultyProgress& progress, std::stop_token stop) {
      ++started;
      if (QThread::currentThread() == interface) offTheInterfaceThread = false;
      const bool held = level.gobbler.moveDelay == kHeldDelay;
      for (int g = 1; held || g <= games; ++g) {
        QThread::msleep(1);
        if (stop.stop_requested()) {
          ++stopped;
          ++returned;
          return std::optional<DifficultyFigures>();
        }
        if (!held) progress(g, games);
      }
      ++returned;
      return std::optional<DifficultyFigures>(DifficultyFigures{games, level.gobbler.moveDelay / 100.0, 12.5});
    };
  }
};

// The limit of a wait for what must come; a wait that ends returns at once.
constexpr int kLongMs = 60000;

// Lets every report already on its way to the interface thread arrive: after the estimator has
// returned `runs` times, its last report has been posted.
void DeliverReports(const FakeEstimator& fake, int runs) {
  ASSERT_TRUE(gv::testing::WaitFor([&] { return fake.returned >= runs; }, kLongMs));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

LevelRecord Level(int delay) {
  LevelRecord level = BlankLevel();
  level.gobbler.moveDelay = static_cast<std::int16_t>(delay);
  return level;
}

TEST(DifficultyRunTest, ReportsProgressAndTheResultOnTheInterfaceThread) {
  FakeEstimator fake;
  DifficultyRun run(fake.Function());
  run.setDelay(0);
  QSignalSpy progress(&run, &DifficultyRun::progressed);
  std::vector<DifficultyFigures> results;
  QObject::connect(&run, &DifficultyRun::finished, [&](const DifficultyFigures& f) {
    EXPECT_EQ(QThread::currentThread(), fake.interface);
    results.push_back(f);
  });
  EXPECT_TRUE(run.estimate(Level(40)));
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !results.empty(); }, kLongMs));
  EXPECT_EQ(results[0].clearedInOneLife, 0.4);
  EXPECT_EQ(progress.count(), 6);
  EXPECT_EQ(progress.last().at(0).toInt(), 6);
  EXPECT_TRUE(fake.offTheInterfaceThread);
  EXPECT_FALSE(run.running());

  // The same level again (a new name plays the same) asks for nothing.
  LevelRecord renamed = Level(40);
  renamed.name = MakeTextField("other");
  EXPECT_FALSE(run.estimate(renamed));
  QTest::qWait(30);  // the delay is 0: a run asked for would have started
  EXPECT_FALSE(run.running());
  EXPECT_EQ(fake.started, 1);
}

TEST(DifficultyRunTest, ANewLevelCancelsTheRunUnderWayAndOnlyItsResultIsReported) {
  FakeEstimator fake;
  DifficultyRun run(fake.Function());
  run.setDelay(0);
  std::vector<double> results;
  QObject::connect(&run, &DifficultyRun::finished, [&](const DifficultyFigures& f) { results.push_back(f.clearedInOneLife); });
  run.estimate(Level(kHeldDelay));
  ASSERT_TRUE(gv::testing::WaitFor([&] { return fake.started == 1; }, kLongMs));
  run.estimate(Level(20));
  EXPECT_EQ(fake.stopped, 1) << "the first run was stopped before the second was asked for";
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !results.empty(); }, kLongMs));
  DeliverReports(fake, 2);
  EXPECT_EQ(results, std::vector<double>{0.2});

  // Cancelled under way: nothing comes back.
  run.estimate(Level(kHeldDelay));
  ASSERT_TRUE(gv::testing::WaitFor([&] { return fake.started == 3; }, kLongMs));
  run.cancel();
  EXPECT_FALSE(run.running());
  EXPECT_EQ(fake.stopped, 2);
  DeliverReports(fake, 3);
  EXPECT_EQ(results.size(), 1u);

  // Cancelled before it started: a pending start does not happen either.
  run.setDelay(50);
  run.estimate(Level(30));
  run.cancel();
  QTest::qWait(120);  // past the delay: a start not cancelled would have happened by now
  EXPECT_FALSE(run.running());
  EXPECT_EQ(fake.started, 3);
  EXPECT_EQ(results.size(), 1u);
}

TEST(DifficultyRunTest, EndingDuringARunStopsIt) {
  FakeEstimator fake;
  {
    DifficultyRun run(fake.Function());
    run.setDelay(0);
    run.estimate(Level(kHeldDelay));
    ASSERT_TRUE(gv::testing::WaitFor([&] { return fake.started == 1; }, kLongMs));
  }
  EXPECT_EQ(fake.stopped, 1);
}

}  // namespace
}  // namespace gv
