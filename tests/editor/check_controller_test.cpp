// SPDX-License-Identifier: GPL-3.0-or-later
// The level check without a window: what a check view is shown while it is attached, how a change
// of the level cancels the difficulty run under way, and that a closed view is told nothing more.
#include "editor/check_controller.h"

#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

#include "editor/board_tools.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

// Records what it is shown.
struct FakeView : CheckView {
  std::vector<std::vector<levels::LevelIssue>> issues;
  std::vector<std::pair<int, int>> progress;
  std::vector<QString> lines;
  void showIssues(const std::vector<levels::LevelIssue>& i) override { issues.push_back(i); }
  void showDifficultyProgress(int done, int total) override { progress.emplace_back(done, total); }
  void showDifficulty(const QString& text) override { lines.push_back(text); }
  bool lastHas(const std::string& message) const {
    if (issues.empty()) return false;
    for (const levels::LevelIssue& i : issues.back()) {
      if (i.message.find(message) != std::string::npos) return true;
    }
    return false;
  }
};

// A corridor the game plays without a finding: walls all round, four pellets, the ghosts at the end.
LevelRecord GoodLevel() {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("Corridor");
  level.board.fill(static_cast<std::uint8_t>(FileCell::Wall1));
  for (int x = 1; x <= 6; ++x) level.cell(x, 1) = static_cast<std::uint8_t>(x <= 5 && x >= 2 ? FileCell::Food : FileCell::Empty);
  level.gobbler = {30, 40, 1, 1, 1, 0, 40, 20};
  for (GhostSetup& g : level.ghosts) g = {6, 1, 40, 80};
  return level;
}

class Check : public ::testing::Test {
protected:
  MapsmithState state;
  LevelHistory history{state};
  std::string typed;
  LevelCheckController check{state, history, [this] { return typed; }};
  FakeView view;
  std::atomic<int> started{0};
  std::atomic<int> stopped{0};
  std::atomic<bool> release{false};  // lets the estimate under way finish

  // Plays "games" until released or stopped; the result tells the level by its Gobbler delay.
  void UseFakeEstimator(int delayMs = 0) {
    check.setEstimator(
        [this](const LevelRecord& level, const DifficultyProgress& progress, std::stop_token stop) {
          ++started;
          progress(1, 2);
          while (!release) {
            if (stop.stop_requested()) {
              ++stopped;
              return std::optional<DifficultyFigures>();
            }
            QThread::msleep(1);
          }
          progress(2, 2);
          return std::optional<DifficultyFigures>(DifficultyFigures{2, level.gobbler.moveDelay / 100.0, 3.0});
        },
        delayMs);
  }
  void Put(const LevelRecord& level) { history.Load("Select", level, 0); }
  void Paint(int x, int y, std::uint8_t code) {
    history.Change("Paint", [=](LevelRecord& l) { SetBoardCell(l, x, y, code); });
  }
};

TEST_F(Check, NothingIsCheckedOrEstimatedWhileNoViewIsAttached) {
  UseFakeEstimator();
  Put(GoodLevel());
  Paint(1, 1, 1);
  QTest::qWait(30);
  EXPECT_EQ(started, 0);

  check.attach(&view);
  ASSERT_EQ(view.issues.size(), 1u) << "the findings at once";
  EXPECT_TRUE(view.issues[0].empty());
  ASSERT_EQ(view.progress.size(), 1u);
  EXPECT_EQ(view.progress[0], std::make_pair(0, 0)) << "busy before the first game";
  ASSERT_TRUE(gv::testing::WaitFor([&] { return started == 1; }));
  release = true;
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !view.lines.empty(); }));
  EXPECT_EQ(view.lines.back().toStdString(), DifficultyText({2, 0.3, 3.0}));
  EXPECT_EQ(view.progress.back(), std::make_pair(2, 2));
}

TEST_F(Check, AChangeCancelsTheRunUnderWayAndOnlyTheNewLevelsResultIsShown) {
  UseFakeEstimator();
  Put(GoodLevel());
  check.attach(&view);
  ASSERT_TRUE(gv::testing::WaitFor([&] { return started == 1; }));

  LevelRecord slower = GoodLevel();
  slower.gobbler.moveDelay = 50;
  Put(slower);
  EXPECT_EQ(stopped, 1) << "the run of the old level stopped at the change";
  ASSERT_TRUE(gv::testing::WaitFor([&] { return started == 2; }));
  release = true;
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !view.lines.empty(); }));
  QTest::qWait(20);
  EXPECT_EQ(view.lines, std::vector<QString>{QString::fromStdString(DifficultyText({2, 0.5, 3.0}))});

  // A new name plays the same: no new run. A level with problems is not tried.
  history.Change("Name", [](LevelRecord& l) { l.name = MakeTextField("Renamed"); });
  QTest::qWait(20);
  EXPECT_EQ(started, 2);
  Paint(1, 1, 3);  // walls in the Gobbler
  EXPECT_TRUE(view.lastHas("the Gobbler starts on a wall"));
  EXPECT_EQ(view.lines.back().toStdString(), DifficultyNotMeasuredText());
  QTest::qWait(20);
  EXPECT_EQ(started, 2);
}

TEST_F(Check, AClosedViewIsToldNothingMoreAndItsRunStops) {
  UseFakeEstimator(0);
  Put(GoodLevel());
  check.attach(&view);
  ASSERT_TRUE(gv::testing::WaitFor([&] { return started == 1; }));
  check.detach();
  EXPECT_EQ(stopped, 1);
  const std::size_t shown = view.issues.size() + view.progress.size() + view.lines.size();
  Paint(2, 1, 0);
  release = true;
  QTest::qWait(30);
  EXPECT_EQ(view.issues.size() + view.progress.size() + view.lines.size(), shown);
  EXPECT_EQ(started, 1);

  // Opened again, the same level is estimated afresh.
  FakeView again;
  check.attach(&again);
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !again.lines.empty(); }));
  EXPECT_EQ(started, 2);
}

TEST_F(Check, TheNameAsTypedIsChecked) {
  check.attach(&view);
  typed = std::string(40, 'x');
  check.refresh();
  EXPECT_TRUE(view.lastHas("longer than 32")) << "a name longer than the field is a finding";
  typed = "short";
  check.refresh();
  EXPECT_FALSE(view.lastHas("longer than 32"));
}

}  // namespace
}  // namespace gv
