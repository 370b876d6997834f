// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse on the surface without a window: what each press, drag, move, release and cancel asks
// of the working level, and which of those changes make one undo step together.
#include "editor/paint_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gv {
namespace {

// The gesture with a history of its own: steps are applied at once, and consecutive steps of one
// stroke count as one undo step, as the editor's history merges them.
class Gesture : public ::testing::Test {
protected:
  MapsmithState state;
  std::uint64_t lastStroke = 100;
  PaintGesture gesture{state, [this] { return ++lastStroke; }};
  std::vector<std::string> steps;  // the name of each undo step
  std::uint64_t openStroke = 0;    // the stroke of the last step, which a next step may continue
  int changes = 0;                 // every change asked for

  void Take(const std::optional<PaintStep>& step) {
    if (!step) return;
    ++changes;
    const LevelRecord before = state.WorkLevel;
    step->change(state.WorkLevel);
    EXPECT_NE(state.WorkLevel, before) << step->name << ": a step that changes nothing is not asked for";
    if (step->stroke == 0 || step->stroke != openStroke) steps.push_back(step->name);
    openStroke = step->stroke;
  }
  void Press(int x, int y, PressKeys keys = {}) { Take(gesture.press({x, y}, keys)); }
  void Drag(int x, int y) {
    Take(gesture.drag({x, y}));
    Take(gesture.move({x, y}));  // the surface reports the move after the cells it crossed
  }
  void Move(int x, int y) { Take(gesture.move({x, y})); }
  void Release() { Take(gesture.release()); }
  void Click(int x, int y, PressKeys keys = {}) {
    Press(x, y, keys);
    Release();
  }
  int Cell(int x, int y) const { return state.WorkLevel.cell(x, y); }
  int Count(int code) const {
    int n = 0;
    for (std::uint8_t b : state.WorkLevel.board) n += b == code;
    return n;
  }
};

TEST_F(Gesture, AClickOrADragPaintsEachCellOnceAsOneStep) {
  state.CurrentTool = 3;
  Click(2, 3);
  EXPECT_EQ(Cell(2, 3), 3);
  EXPECT_EQ(steps, std::vector<std::string>{"Paint Wall 1"});

  // A drag paints every cell it goes into; over cells already painted it asks for nothing.
  Press(0, 0);
  for (int x = 1; x <= 5; ++x) Drag(x, 0);
  for (int x = 4; x >= 0; --x) Drag(x, 0);
  Release();
  for (int x = 0; x <= 5; ++x) EXPECT_EQ(Cell(x, 0), 3) << x;
  EXPECT_EQ(changes, 1 + 6);
  EXPECT_EQ(steps.size(), 2u) << "the drag is one step";

  // Without No-Click Aid a move after the release paints nothing; the next drag is a step of its own.
  Move(9, 9);
  EXPECT_EQ(Cell(9, 9), 0);
  state.CurrentTool = 1;
  Press(9, 9);
  Drag(9, 10);
  state.CurrentTool = 4;  // a tool chosen mid-drag paints from the next cell on
  Drag(9, 11);
  Release();
  EXPECT_EQ(Cell(9, 9), 1);
  EXPECT_EQ(Cell(9, 10), 1);
  EXPECT_EQ(Cell(9, 11), 4);
  EXPECT_EQ(steps.size(), 3u);
}

TEST_F(Gesture, CellsOffTheBoardAreIgnoredAtEveryEdge) {
  state.CurrentTool = 2;
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{19, 0}, std::pair{0, 19}, std::pair{-1000000, 5}}) {
    Click(x, y);
    Press(0, 0);
    Drag(x, y);
    Release();
  }
  EXPECT_EQ(Count(2), 1) << "only (0, 0), pressed on the board";
  Click(18, 18);
  Click(0, 18);
  Click(18, 0);
  EXPECT_EQ(Count(2), 4);
}

TEST_F(Gesture, CtrlClickFillsTheAreaAsOneStepAndItsDragPaintsNothing) {
  // A wall across row 5 splits the board: the fill stays on its side.
  SpreadBoard(state.WorkLevel, 1);
  for (int x = 0; x < kGridSize; ++x) state.WorkLevel.cell(x, 5) = 3;
  state.CurrentTool = 0;
  Press(4, 2, {.ctrl = true});
  Drag(4, 8);
  Drag(4, 9);
  Release();
  EXPECT_EQ(steps, std::vector<std::string>{"Erase Area"});
  for (int y = 0; y < kGridSize; ++y) EXPECT_EQ(Cell(4, y), y < 5 ? 0 : y == 5 ? 3 : 1) << y;
  EXPECT_EQ(Count(0), 5 * kGridSize);

  // Ctrl comes before Shift; a fill of the cell's own code asks for nothing.
  state.CurrentTool = 4;
  Click(0, 18, {.ctrl = true, .shift = true});
  EXPECT_EQ(Cell(18, 6), 4);
  EXPECT_EQ(steps.back(), "Fill Wall 2");
  Click(0, 18, {.ctrl = true});
  Click(-1, 3, {.ctrl = true});
  EXPECT_EQ(steps.size(), 2u);
}

TEST_F(Gesture, ShiftDragMarksARectangleClippedToTheBoardWhichTheReleaseFills) {
  state.CurrentTool = 4;
  Press(2, 3, {.shift = true});
  EXPECT_EQ(gesture.rectangle(), (CellRectangle{2, 3, 2, 3}));
  EXPECT_TRUE(gesture.draggingRectangle());
  Drag(9, 5);
  Drag(6, 8);
  EXPECT_EQ(gesture.rectangle(), (CellRectangle{2, 3, 6, 8})) << "the corner follows the pointer";
  EXPECT_EQ(changes, 0) << "the mark changes nothing yet";
  Release();
  EXPECT_FALSE(gesture.rectangle());
  EXPECT_EQ(Count(4), 5 * 6);
  EXPECT_EQ(Cell(6, 8), 4);
  EXPECT_EQ(Cell(7, 8), 0);
  EXPECT_EQ(steps, std::vector<std::string>{"Rectangle Wall 2"});

  struct Case {
    BoardCell from;
    BoardCell to;
    std::optional<CellRectangle> marked;
  };
  const Case cases[] = {
      {{16, 17}, {20, 25}, CellRectangle{16, 17, 18, 18}},   // past the bottom right
      {{3, 2}, {-4, -1}, CellRectangle{0, 0, 3, 2}},         // up and left, past the top left
      {{-3, -3}, {-1, -5}, std::nullopt},                    // wholly off the board
      {{19, 4}, {25, 9}, std::nullopt},
  };
  for (const Case& c : cases) {
    Press(c.from.x, c.from.y, {.shift = true});
    Drag(c.to.x, c.to.y);
    EXPECT_EQ(gesture.rectangle(), c.marked) << c.to.x << "," << c.to.y;
    Release();
  }
  EXPECT_EQ(Cell(18, 18), 4);
  EXPECT_EQ(Cell(0, 0), 4);
  EXPECT_EQ(steps.size(), 3u) << "a rectangle off the board fills nothing";
}

TEST_F(Gesture, EscapeDropsTheRectangleAndTheRestOfItsDragPaintsNothing) {
  state.CurrentTool = 3;
  gesture.cancel();  // nothing under way: nothing happens
  Press(10, 10, {.shift = true});
  Drag(14, 12);
  gesture.cancel();
  EXPECT_FALSE(gesture.rectangle());
  EXPECT_FALSE(gesture.draggingRectangle());
  Drag(15, 13);
  Release();
  EXPECT_EQ(changes, 0);

  // The next press paints again, and a rectangle after a dropped one fills.
  Click(1, 1);
  Press(4, 4, {.shift = true});
  Drag(5, 5);
  Release();
  EXPECT_EQ(Count(3), 1 + 4);

  // Escape during a plain drag leaves it painting.
  Press(0, 10);
  gesture.cancel();
  Drag(1, 10);
  Release();
  EXPECT_EQ(Cell(1, 10), 3);
}

TEST_F(Gesture, NoClickAidPaintsEveryMoveAsOneRunUntilTheAidOrThePointerLeaves) {
  state.CurrentTool = 1;
  gesture.setNoClickAid(true);
  for (int x = 0; x < kGridSize; ++x) Move(x, 7);
  EXPECT_EQ(Count(1), kGridSize);
  // A press and release within the run go on with it.
  Press(3, 8);
  Drag(4, 8);
  Release();
  Move(5, 8);
  EXPECT_EQ(steps.size(), 1u) << "one run";

  // Leaving the surface with a button held keeps the run; without one it ends there.
  gesture.pointerLeft(true);
  Move(6, 8);
  EXPECT_EQ(steps.size(), 1u);
  gesture.pointerLeft(false);
  Move(7, 8);
  EXPECT_EQ(steps.size(), 2u);
  // Turning the aid off ends the run and the painting; turning it on again starts a new run.
  gesture.setNoClickAid(false);
  Move(8, 8);
  EXPECT_EQ(Cell(8, 8), 0);
  gesture.setNoClickAid(true);
  Move(8, 8);
  EXPECT_EQ(steps.size(), 3u);

  // A fill under the aid (of the food painted so far) is a step of its own, its drag paints nothing,
  // and the moves after its release start a new run.
  state.CurrentTool = 2;
  Press(0, 7, {.ctrl = true});
  Move(0, 1);
  Release();
  EXPECT_EQ(Cell(0, 1), 0);
  EXPECT_EQ(steps.size(), 4u);
  Move(0, 1);
  EXPECT_EQ(Cell(0, 1), 2);
  EXPECT_EQ(steps.size(), 5u);
  // A rectangle under the aid paints no cell along its way.
  Press(10, 10, {.shift = true});
  Move(12, 12);
  EXPECT_EQ(Cell(12, 12), 0);
  Release();
  EXPECT_EQ(Cell(12, 12), 2);
  EXPECT_EQ(steps.back(), "Rectangle Shield");
}

}  // namespace
}  // namespace gv
