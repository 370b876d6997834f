#include "editor/board_tools.h"

#include <gtest/gtest.h>

namespace gv {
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

TEST(CellPositionText, NoBlanksAndSignsKept) {
  EXPECT_EQ(CellPositionText(5, 12), "5,12");
  EXPECT_EQ(CellPositionText(-1, 4), "-1,4");
  EXPECT_EQ(CellPositionText(19, 0), "19,0");
}

}  // namespace
}  // namespace gv
