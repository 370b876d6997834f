// SPDX-License-Identifier: GPL-3.0-or-later
// The working level's undo history, driven without a window.
#include "editor/undo_commands.h"

#include <gtest/gtest.h>

#include "editor/board_tools.h"

namespace gv {
namespace {

// Name and move delay both depend on n, so levels made with different numbers never compare equal
// and loading one after another is a real change.
LevelRecord FixtureLikeLevel(int n) {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("Level " + std::to_string(n));
  level.gobbler.moveDelay = static_cast<std::int16_t>(n);
  return level;
}

// The history works on the state it is given, so state must stay declared before it: members are
// built in this order and destroyed in reverse. Each test gets a fresh pair and an empty list of
// kinds.
class History : public ::testing::Test {
protected:
  MapsmithState state;
  LevelHistory history{state};
  std::vector<LevelChangeKind> kinds;  // one per change of the working level

  void SetUp() override {
    QObject::connect(&history, &LevelHistory::levelChanged,
                     [this](const LevelRecord&, LevelChangeKind kind) { kinds.push_back(kind); });
  }
  QUndoStack& stack() { return *history.stack(); }
  // Gesture 0 stands for no gesture, so such a call is a step of its own. Calls that pass the same
  // id from NewGesture can merge into one step.
  void Paint(int x, int y, std::uint8_t code, GestureId gesture = 0) {
    history.Change("Paint", [=](LevelRecord& l) { SetBoardCell(l, x, y, code); }, gesture);
  }
};

TEST_F(History, AChangeIsOneStepThatUndoAndRedoCopyBack) {
  const LevelRecord blank = state.WorkLevel;
  // Change runs the function on the working level and returns whether the level differs
  // afterwards.
  EXPECT_TRUE(history.Change("Spread Food", [](LevelRecord& l) { SpreadBoard(l, 1); }));
  const LevelRecord food = state.WorkLevel;
  EXPECT_EQ(food.cell(18, 18), 1);
  EXPECT_EQ(stack().count(), 1);
  EXPECT_EQ(stack().undoText(), "Spread Food");
  EXPECT_TRUE(history.isModified());

  stack().undo();
  EXPECT_EQ(state.WorkLevel, blank);
  EXPECT_EQ(stack().redoText(), "Spread Food");
  EXPECT_FALSE(history.isModified());
  stack().redo();
  EXPECT_EQ(state.WorkLevel, food);
  // The first edit is reported as Edit, the undo and the redo both as History, so a listener can
  // tell new work from old work coming back.
  EXPECT_EQ(kinds, (std::vector{LevelChangeKind::Edit, LevelChangeKind::History, LevelChangeKind::History}));

  // A change that changes nothing is no step.
  EXPECT_FALSE(history.Change("Spread Food", [](LevelRecord& l) { SpreadBoard(l, 1); }));
  EXPECT_EQ(stack().count(), 1);
}

TEST_F(History, TheChangesOfOneGestureAreOneStep) {
  const GestureId stroke = history.NewGesture();
  for (int x = 0; x < 5; ++x) Paint(x, 0, 3, stroke);
  EXPECT_EQ(stack().count(), 1) << "one press-and-drag";
  const GestureId next = history.NewGesture();
  Paint(0, 1, 3, next);
  Paint(1, 1, 3, next);
  EXPECT_EQ(stack().count(), 2) << "a new gesture is a new step";
  Paint(2, 2, 3);
  Paint(3, 3, 3);
  EXPECT_EQ(stack().count(), 4) << "changes without a gesture are steps of their own";

  stack().undo();
  stack().undo();
  // Three undos take back the two single paints and the second gesture as a whole, which leaves
  // the first stroke: cell 4,0 is still 3 and cell 0,1 is blank.
  stack().undo();
  EXPECT_EQ(state.WorkLevel.cell(4, 0), 3);
  EXPECT_EQ(state.WorkLevel.cell(0, 1), 0);
  stack().undo();
  EXPECT_EQ(state.WorkLevel, BlankLevel()) << "the whole stroke at once";

  // An interrupted gesture does not continue an older step: only the last step merges.
  stack().redo();
  const GestureId typing = history.NewGesture();
  history.Change("Delay", [](LevelRecord& l) { l.gobbler.moveDelay = 1; }, typing);
  Paint(9, 9, 4);
  history.Change("Delay", [](LevelRecord& l) { l.gobbler.moveDelay = 12; }, typing);
  // The redone stroke, the first delay, the paint and the second delay make 4. Merging the second
  // delay into the first would give 3 and move it to before the paint.
  EXPECT_EQ(stack().count(), 4);
}

TEST_F(History, AGestureThatEndsWhereItBeganLeavesNoStep) {
  Paint(0, 0, 1);
  const GestureId typing = history.NewGesture();
  history.Change("Delay", [](LevelRecord& l) { l.gobbler.moveDelay = 4; }, typing);
  // The first call makes a step from 0 to 4; merging this one turns it into 0 to 0, so the step is
  // dropped from the stack and Paint is on top again.
  history.Change("Delay", [](LevelRecord& l) { l.gobbler.moveDelay = 0; }, typing);
  EXPECT_EQ(stack().count(), 1);
  EXPECT_EQ(stack().undoText(), "Paint");
}

TEST_F(History, SelectIsAStepThatMovesTheOriginAndLeavesTheSurfaceSaved) {
  LevelRecord two = BlankLevel();
  two.name = MakeTextField("Two");
  Paint(1, 1, 2);
  EXPECT_TRUE(history.isModified());
  // Load replaces the whole level and takes the number it came from, with 0 for no level. The step
  // keeps the origin on both sides, so undo and redo restore it together with the content.
  history.Load("Select Level 2", two, 2);
  EXPECT_EQ(state.WorkLevel, two);
  EXPECT_EQ(history.originLevel(), 2);
  EXPECT_FALSE(history.isModified());
  EXPECT_EQ(kinds.back(), LevelChangeKind::Load);

  stack().undo();  // the painted work comes back, from no level, unsaved
  EXPECT_EQ(state.WorkLevel.cell(1, 1), 2);
  EXPECT_EQ(history.originLevel(), 0);
  EXPECT_TRUE(history.isModified());
  stack().redo();
  EXPECT_EQ(history.originLevel(), 2);
  EXPECT_FALSE(history.isModified());

  // At start-up the blank level is on the surface already: nothing to undo.
  MapsmithState fresh;
  LevelHistory start(fresh);
  // Both content and origin are what the history starts with, so Load adds no step that an undo
  // could take back.
  start.Load("Select Blank Level", BlankLevel(), 0);
  EXPECT_EQ(start.stack()->count(), 0);
  EXPECT_FALSE(start.isModified());
}

TEST_F(History, SavedMarksTheSurfaceAndAFreshEditAfterItIsANewStep) {
  const GestureId stroke = history.NewGesture();
  Paint(0, 0, 1, stroke);
  history.Saved(5);
  EXPECT_EQ(history.originLevel(), 5);
  EXPECT_FALSE(history.isModified());
  // The stroke's id is still the same, but a merge here would overwrite the step that ends at the
  // saved state, and no undo could reach that state any more.
  Paint(1, 0, 1, stroke);
  EXPECT_EQ(stack().count(), 2) << "the saved state stays reachable";
  EXPECT_TRUE(history.isModified());
  stack().undo();
  EXPECT_FALSE(history.isModified());
  stack().undo();
  EXPECT_TRUE(history.isModified()) << "before the save, the surface differs from level 5";
}

TEST_F(History, OriginsFollowInsertAndDelete) {
  history.Load("Select Level 3", FixtureLikeLevel(3), 3);
  history.Load("Select Level 5", FixtureLikeLevel(5), 5);
  // Insert above level 4: 5 becomes 6, 3 stays.
  history.Renumber([](int n) { return n >= 4 ? n + 1 : n; });
  EXPECT_EQ(history.originLevel(), 6);
  EXPECT_FALSE(history.isModified());
  stack().undo();
  EXPECT_EQ(history.originLevel(), 3) << "the origin kept in the Select step";
  stack().redo();
  // Insert above level 1: every level moves, the one the step before came from as well.
  history.Renumber([](int n) { return n + 1; });
  EXPECT_EQ(history.originLevel(), 7);
  stack().undo();
  EXPECT_EQ(history.originLevel(), 4) << "level 3 is level 4 now";
  stack().redo();
  EXPECT_EQ(history.originLevel(), 7);
  // Delete level 7, the surface's own: it is in the file no more.
  history.Renumber([](int n) { return n == 7 ? 0 : n > 7 ? n - 1 : n; });
  EXPECT_EQ(history.originLevel(), 0);
  EXPECT_TRUE(history.isModified());
}

TEST_F(History, ForgetSavedMakesTheSurfaceUnsaved) {
  history.Load("Select Level 1", FixtureLikeLevel(1), 1);
  int told = 0;
  QObject::connect(&history, &LevelHistory::surfaceStateChanged, [&] { ++told; });
  history.ForgetSaved();
  EXPECT_TRUE(history.isModified());
  // How many signals are sent is left open; what counts is that listeners hear of the new state
  // although the level itself did not change.
  EXPECT_GE(told, 1);
}

}  // namespace
}  // namespace gv
