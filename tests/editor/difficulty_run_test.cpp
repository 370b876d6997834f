// The difficulty estimate off the interface thread: reports arrive on the interface thread, a new
// level cancels the run under way, and nothing of a cancelled run is reported.
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "editor/difficulty_run.h"
#include "editor/level_check_panel.h"

namespace gv {
namespace {

// Plays "games" of 5 ms each until stopped; the result tells the level by its Gobbler delay.
struct FakeEstimator {
  std::atomic<int> started{0};
  std::atomic<int> stopped{0};
  std::atomic<bool> offTheInterfaceThread{true};
  QThread* interface = QThread::currentThread();
  int games = 6;

  DifficultyEstimator Function() {
    return [this](const LevelRecord& level, const DifficultyProgress& progress, std::stop_token stop) {
      ++started;
      if (QThread::currentThread() == interface) offTheInterfaceThread = false;
      for (int g = 1; g <= games; ++g) {
        QThread::msleep(5);
        if (stop.stop_requested()) {
          ++stopped;
          return std::optional<DifficultyFigures>();
        }
        progress(g, games);
      }
      return std::optional<DifficultyFigures>(DifficultyFigures{games, level.gobbler.moveDelay / 100.0, 12.5});
    };
  }
};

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
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 5000));
  EXPECT_EQ(results[0].clearedInOneLife, 0.4);
  EXPECT_EQ(progress.count(), 6);
  EXPECT_EQ(progress.last().at(0).toInt(), 6);
  EXPECT_TRUE(fake.offTheInterfaceThread);
  EXPECT_FALSE(run.running());

  // The same level again (a new name plays the same) asks for nothing.
  LevelRecord renamed = Level(40);
  renamed.name = MakeTextField("other");
  EXPECT_FALSE(run.estimate(renamed));
  QTest::qWait(30);
  EXPECT_EQ(fake.started, 1);
}

TEST(DifficultyRunTest, ANewLevelCancelsTheRunUnderWayAndOnlyItsResultIsReported) {
  FakeEstimator fake;
  fake.games = 400;  // long enough to be caught under way on a busy machine
  DifficultyRun run(fake.Function());
  run.setDelay(0);
  std::vector<double> results;
  QObject::connect(&run, &DifficultyRun::finished, [&](const DifficultyFigures& f) { results.push_back(f.clearedInOneLife); });
  run.estimate(Level(10));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fake.started == 1; }, 5000));
  run.estimate(Level(20));
  EXPECT_EQ(fake.stopped, 1) << "the first run was stopped before the second was asked for";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 5000));
  QTest::qWait(30);
  EXPECT_EQ(results, std::vector<double>{0.2});

  // Cancelled: nothing comes back; a pending start does not happen either.
  run.setDelay(50);
  run.estimate(Level(30));
  run.cancel();
  QTest::qWait(120);
  EXPECT_EQ(fake.started, 2);
  EXPECT_EQ(results.size(), 1u);
}

TEST(DifficultyRunTest, EndingDuringARunStopsIt) {
  FakeEstimator fake;
  fake.games = 1000;
  {
    DifficultyRun run(fake.Function());
    run.setDelay(0);
    run.estimate(Level(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.started == 1; }, 5000));
  }
  EXPECT_EQ(fake.stopped, 1);
}

}  // namespace
}  // namespace gv
