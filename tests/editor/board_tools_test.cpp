// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/board_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace gv {

void PrintTo(const BoardCell& c, std::ostream* out) { *out << "(" << c.x << "," << c.y << ")"; }

namespace {

TEST(CellIndexOf, RoundsTowardMinusInfinity) {
  struct Case {
    double pixel;
    int cell;
  };
  for (const Case c : {Case{0, 0}, Case{21, 0}, Case{21.9, 0}, Case{22, 1}, Case{44, 2}, Case{417, 18}, Case{418, 19},
                       Case{-0.5, -1}, Case{-1, -1}, Case{-22, -1}, Case{-23, -2}}) {
    EXPECT_EQ(CellIndexOf(c.pixel), c.cell) << "pixel " << c.pixel;
  }
}

TEST(SetBoardCell, WritesInsideTheBoardOnly) {
  LevelRecord level = BlankLevel();
  const LevelRecord before = level;
  for (auto [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{19, 0}, std::pair{0, 19}, std::pair{-1, 4}}) {
    EXPECT_FALSE(SetBoardCell(level, x, y, 3));
  }
  EXPECT_EQ(level, before);

  EXPECT_TRUE(SetBoardCell(level, 18, 18, 4));
  EXPECT_EQ(level.board[18 + 19 * 18], 4);
  EXPECT_TRUE(SetBoardCell(level, 5, 12, 1));
  EXPECT_EQ(level.board[5 + 19 * 12], 1);
  EXPECT_FALSE(SetBoardCell(level, 5, 12, 1)) << "no change the second time";
}

TEST(SpreadBoard, FillsEveryCellAndNothingElse) {
  LevelRecord level = BlankLevel();
  level.gobbler.startX = 7;
  level.ghosts[2].startY = 9;
  for (std::int16_t code = 0; code <= 4; ++code) {
    SpreadBoard(level, code);
    for (std::uint8_t b : level.board) ASSERT_EQ(b, code);
    LevelRecord rest = level;
    rest.board = BlankLevel().board;
    LevelRecord expected = BlankLevel();
    expected.gobbler.startX = 7;
    expected.ghosts[2].startY = 9;
    EXPECT_EQ(rest, expected);
  }
}

TEST(CellsCrossed, EveryCellTheLinePassesInOrderEachASideNeighbour) {
  struct Case {
    double x0, y0, x1, y1;
    std::vector<BoardCell> cells;
  };
  const Case cases[] = {
      {2.5, 3.5, 2.9, 3.1, {{2, 3}}},                                       // within one cell
      {0.5, 0.5, 5.5, 0.5, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},  // along a row
      {3.5, 4.5, 3.5, 1.5, {{3, 4}, {3, 3}, {3, 2}, {3, 1}}},               // up a column
      {4.5, 0.5, 1.5, 0.5, {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},               // leftwards
      {0.5, 0.2, 3.5, 1.2, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}}},       // a shallow slope
      {0.2, 0.5, 1.2, 3.5, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 3}}},       // a steep slope
      {-1.5, 2.5, 0.5, 2.5, {{-2, 2}, {-1, 2}, {0, 2}}},                    // in from off the board
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellsCrossed(c.x0, c.y0, c.x1, c.y1), c.cells) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
  }

  // Any line, exact diagonals through cell corners included: the ends are right and no cell is
  // skipped, so a fast drag leaves no gap.
  const double points[][4] = {{0.5, 0.5, 18.5, 18.5}, {0, 0, 7, 7}, {18.99, 0.01, 0.01, 18.99}, {3.3, 17.7, 12.1, 2.2},
                              {9.5, 9.5, -3.2, 20.4}, {1, 1, 1, 1.0000001}, {0.1, 5.9, 18.9, 6.1}};
  for (const auto& p : points) {
    const std::vector<BoardCell> cells = CellsCrossed(p[0], p[1], p[2], p[3]);
    SCOPED_TRACE(::testing::Message() << p[0] << "," << p[1] << " to " << p[2] << "," << p[3]);
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells.front(), (BoardCell{static_cast<int>(std::floor(p[0])), static_cast<int>(std::floor(p[1]))}));
    EXPECT_EQ(cells.back(), (BoardCell{static_cast<int>(std::floor(p[2])), static_cast<int>(std::floor(p[3]))}));
    for (std::size_t i = 1; i < cells.size(); ++i) {
      EXPECT_EQ(std::abs(cells[i].x - cells[i - 1].x) + std::abs(cells[i].y - cells[i - 1].y), 1) << "step " << i;
    }
  }
  // A jump from far away is only its two ends, never millions of cells.
  EXPECT_EQ(CellsCrossed(-1e9, 0.5, 3.5, 0.5).size(), 2u);
}

// A small board drawn as text: '#' wall 1, '.' food, ' ' empty; what the text leaves out is empty.
LevelRecord Board(const std::vector<std::string>& rows) {
  LevelRecord level = BlankLevel();
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const char c = rows[y][x];
      level.cell(static_cast<int>(x), static_cast<int>(y)) = c == '#' ? 3 : c == '.' ? 1 : c == '%' ? 4 : 0;
    }
  }
  return level;
}

TEST(FloodFill, FillsTheClickedCellsAreaThroughSideNeighboursOnly) {
  const LevelRecord maze = Board({"#####",
                                  "#  .#",
                                  "# ###",
                                  "#   #",
                                  "#####",
                                  "    #"});
  struct Case {
    int x, y;
    std::int16_t code;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The empty corridor takes food; the food cell beside it and the open board outside the walls
      // are other areas.
      {1, 1, 1, {"#####", "#...#", "#.###", "#...#", "#####", "    #"}},
      // The walls are one area, down to the one below the maze that touches it by a side.
      {0, 0, 4, {"%%%%%", "%  .%", "% %%%", "%   %", "%%%%%", "    %"}},
      {3, 1, 0, {"#####", "#   #", "# ###", "#   #", "#####", "    #"}},  // one cell of its own
      {2, 2, 3, {"#####", "#  .#", "# ###", "#   #", "#####", "    #"}},  // already that code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " with " << c.code);
    LevelRecord level = maze;
    FloodFill(level, c.x, c.y, c.code);
    EXPECT_EQ(level.board, Board(c.expected).board);
  }

  // The board's edges are walls to a fill: areas that meet only across an edge stay apart.
  struct Edge {
    const char* what;
    std::vector<std::string> board;
    BoardCell from;
    int filled;  // cells of the new code afterwards
  };
  const std::string walls(19, '#'), sides = "." + std::string(17, '#') + ".";
  const Edge edges[] = {
      {"left and right columns", std::vector<std::string>(19, sides), {0, 5}, 19},
      {"top and bottom rows", [&] {
         std::vector<std::string> b(19, walls);
         b.front() = b.back() = std::string(19, '.');
         return b;
       }(), {3, 0}, 19},
      {"opposite corners", [&] {
         std::vector<std::string> b(19, walls);
         b[0][0] = b[18][18] = b[0][18] = b[18][0] = '.';
         return b;
       }(), {0, 0}, 1},
  };
  for (const Edge& e : edges) {
    LevelRecord level = Board(e.board);
    FloodFill(level, e.from.x, e.from.y, 2);
    int filled = 0;
    for (std::uint8_t b : level.board) filled += b == 2;
    EXPECT_EQ(filled, e.filled) << e.what;
  }

  // The whole empty board is one area; cells off the board change nothing.
  LevelRecord empty = BlankLevel();
  FloodFill(empty, 18, 18, 2);
  for (std::uint8_t b : empty.board) ASSERT_EQ(b, 2);
  const LevelRecord before = empty;
  FloodFill(empty, -1, 3, 1);
  FloodFill(empty, 3, 19, 1);
  EXPECT_EQ(empty, before);
}

TEST(FillRectangle, FillsBetweenTheCornersInEitherOrderClippedToTheBoard) {
  struct Case {
    BoardCell a, b;
    int left, top, right, bottom;  // the filled cells, inclusive
  };
  for (const Case& c : {Case{{2, 3}, {5, 4}, 2, 3, 5, 4}, Case{{5, 4}, {2, 3}, 2, 3, 5, 4}, Case{{7, 7}, {7, 7}, 7, 7, 7, 7},
                        Case{{-3, 16}, {2, 25}, 0, 16, 2, 18}, Case{{18, 0}, {30, -4}, 18, 0, 18, 0}}) {
    LevelRecord level = BlankLevel();
    level.gobbler.startX = 4;
    FillRectangle(level, c.a, c.b, 3);
    for (int y = 0; y < kGridSize; ++y) {
      for (int x = 0; x < kGridSize; ++x) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        ASSERT_EQ(level.cell(x, y), inside ? 3 : 0) << x << "," << y;
      }
    }
    EXPECT_EQ(level.gobbler.startX, 4) << "only the board changes";
  }
  LevelRecord level = BlankLevel();
  FillRectangle(level, {20, 20}, {25, 30}, 3);
  EXPECT_EQ(level, BlankLevel()) << "a rectangle wholly off the board fills nothing";
}

TEST(StepNames, NameTheToolAndTheWayItPaints) {
  EXPECT_EQ(PaintStepName(1), "Paint Food");
  EXPECT_EQ(FillStepName(3), "Fill Wall 1");
  EXPECT_EQ(FillStepName(0), "Erase Area");
  EXPECT_EQ(RectangleStepName(2), "Rectangle Shield");
  EXPECT_EQ(RectangleStepName(0), "Erase Rectangle");
  const std::string tip = ToolTipText("Wall 2", 4);
  for (const char* part : {"Wall 2", "drag", "Ctrl+click", "Shift+drag"}) EXPECT_NE(tip.find(part), std::string::npos) << part;
}

TEST(CellPositionText, NoBlanksAndSignsKept) {
  EXPECT_EQ(CellPositionText(5, 12), "5,12");
  EXPECT_EQ(CellPositionText(-1, 4), "-1,4");
  EXPECT_EQ(CellPositionText(19, 0), "19,0");
}

}  // namespace
}  // namespace gv
