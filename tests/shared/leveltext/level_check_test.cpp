// SPDX-License-Identifier: GPL-3.0-or-later
// The structured level check: each finding with its weight and the cells it marks, on small mazes.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "shared/leveltext/level_rules.h"
#include "tests/support/level_fixtures.h"

namespace gv::levels {
namespace {

using Cells = std::vector<BoardCell>;

// A maze drawn in the top-left corner; every cell outside the drawing is a wall. The timings meet
// the delivered levels' standard, so only what the maze gets wrong is reported.
LevelRecord Maze(const std::vector<std::string_view>& rows) {
  // Rows may be at most 19 characters: the padding length is an unsigned subtraction, which would
  // wrap to a huge number for a longer row. Missing rows are filled with walls, so a three-row
  // drawing gets 16 more.
  std::vector<std::string> padded;
  for (std::string_view row : rows) padded.push_back(std::string(row) + std::string(kGridSize - row.size(), '#'));
  while (padded.size() < static_cast<std::size_t>(kGridSize)) padded.emplace_back(kGridSize, '#');
  // The views point into the strings of padded, so they are made only after the last row is added
  // and padded must live until the call returns.
  LevelRecord level = testing::LevelFromAscii(std::vector<std::string_view>(padded.begin(), padded.end()));
  // Positional values in the record's field order: step delay 30, drunk step delay 40, the start
  // cell taken from the drawing, direction (1, 0), shield time 40 and drunk time 20. Only the
  // start cell survives from what the drawing gave.
  level.gobbler = {30, 40, level.gobbler.startX, level.gobbler.startY, 1, 0, 40, 20};
  for (GhostSetup& g : level.ghosts) {
    g.moveDelay = 40;
    // The sick delay has to be larger than the normal one, or each ghost would add advice that it
    // must be slower while sick.
    g.sickMoveDelay = 80;
  }
  return level;
}

// All four ghosts share one start unless a case moves them.
const std::vector<std::string_view> kCorridor{
    "#######",
    "#G...R#",
    "#######",
};

// One row of the table: an empty expected list means that the check must find nothing at all. The
// typed name is handed to the check beside the record, because a stored name of 32 bytes cannot
// show whether it was cut from a longer one.
struct Case {
  const char* what;
  LevelRecord level;
  std::vector<LevelIssue> expected;
  std::string typedName = {};
};

// Works on its own copy of the level, so a case can alter one field inside its initializer without
// affecting the level it started from.
LevelRecord Changed(LevelRecord level, const std::function<void(LevelRecord&)>& change) {
  change(level);
  return level;
}

// The drawing places only the red ghost, at (5, 1), and the others would stay at (0, 0), inside a
// wall. Copying ghost 0 over them gives a level with no findings, so whatever a case reports comes
// from the one thing it changes. The Gobbler stands at (1, 1), which is the cell most of its
// findings mark.
LevelRecord Corridor() {
  return Changed(Maze(kCorridor), [](LevelRecord& l) {
    for (std::size_t g = 1; g < 4; ++g) l.ghosts[g] = l.ghosts[0];
  });
}

// The cell list stays empty for findings that have no place on the board, such as a start outside
// it or a bad item time. Where cells are given, their order counts, since they are held in a
// vector.
LevelIssue Problem(std::string message, Cells cells = {}) { return {IssueWeight::Problem, std::move(message), std::move(cells)}; }
LevelIssue Advice(std::string message, Cells cells = {}) { return {IssueWeight::Advice, std::move(message), std::move(cells)}; }

// Each case is a level that differs from a faultless one in a known way, together with the full
// list of findings it must give. A change to a message, a weight or the marked cells in the
// checker therefore has to be made in this table too.
TEST(LevelCheckTest, ReportsEachFindingWithItsWeightAndCells) {
  const Case cases[] = {
      {"a playable corridor", Corridor(), {}},
      {"Gobbler off the board", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.startX = 200; }),
       {Problem("the Gobbler starts outside the board")}},
      {"Gobbler on a wall", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.startY = 0; }),
       {Problem("the Gobbler starts on a wall", {{1, 0}})}},
      {"ghost off the board", Changed(Corridor(), [](LevelRecord& l) { l.ghosts[2].startY = 19; }),
       {Problem("the green ghost starts outside the board")}},
      {"ghost on a wall with open neighbours",
       Changed(Corridor(), [](LevelRecord& l) { l.ghosts[1].startY = 0; }),
       {Problem("the cyan ghost starts on a wall", {{5, 0}})}},
      {"a pellet behind a wall",
       Maze({"#######",
             "#G..#.#",
             "#...#R#",
             "#######"}),
       {Problem("2 open cells cannot be reached from the Gobbler's start", {{5, 1}, {5, 2}}),
        Problem("the red ghost cannot reach the Gobbler", {{5, 1}, {5, 2}}),
        Problem("the cyan ghost starts on a wall", {{0, 0}}), Problem("the cyan ghost is walled in", {{0, 0}}),
        Problem("the green ghost starts on a wall", {{0, 0}}), Problem("the green ghost is walled in", {{0, 0}}),
        Problem("the yellow ghost starts on a wall", {{0, 0}}), Problem("the yellow ghost is walled in", {{0, 0}})}},
      {"an empty pocket is only advice",
       Changed(Maze({"#######",
                     "#G..#-#",
                     "#..C#-#",
                     "#######"}),
               [](LevelRecord& l) { l.ghosts[0] = l.ghosts[2] = l.ghosts[3] = l.ghosts[1]; }),
       {Advice("2 open cells cannot be reached from the Gobbler's start", {{5, 1}, {5, 2}})}},
      {"a tunnel through the left and right edges reaches the far side",
       Changed(Maze({"###################",
                     ".G.###########...R.",
                     "###################"}),
               [](LevelRecord& l) { l.ghosts[1] = l.ghosts[2] = l.ghosts[3] = l.ghosts[0]; }),
       {}},
      {"a tunnel through the top and bottom edges reaches the far side",
       Changed(Maze({"#.#.###",
                     "#G#.C.#",
                     "#.#.#.#",
                     "###.###"}),
               [](LevelRecord& l) {
                 // Up from (1, 0) wraps to the bottom row, which leads over to (3, 18) and up into (3, 0).
                 l.cell(1, 18) = l.cell(2, 18) = l.cell(3, 18) = static_cast<std::uint8_t>(FileCell::Food);
                 // The drawn ghost is the cyan one here, index 1, so it is the source of the
                 // copies; copying ghost 0 would put all four on the wall at (0, 0).
                 l.ghosts[0] = l.ghosts[2] = l.ghosts[3] = l.ghosts[1];
               }),
       {}},
      {"a ghost whose only way out is a tunnel through the left and right edges",
       Changed(Maze({"###################",
                     "R#G...............-",
                     "###################"}),
               [](LevelRecord& l) { l.ghosts[1] = l.ghosts[2] = l.ghosts[3] = l.ghosts[0]; }),
       {}},
      {"a ghost whose only way out is a tunnel through the top and bottom edges",
       Changed(Maze({"#R#.###",
                     "###G..#",
                     "#######"}),
               [](LevelRecord& l) {
                 // Up from (1, 0) wraps to (1, 18); the bottom row leads over to (3, 18), and down
                 // from there wraps to (3, 0), next to the Gobbler.
                 l.cell(1, 18) = l.cell(2, 18) = l.cell(3, 18) = static_cast<std::uint8_t>(FileCell::Food);
                 l.ghosts[1] = l.ghosts[2] = l.ghosts[3] = l.ghosts[0];
               }),
       {}},
      {"a ghost with no open neighbour",
       Changed(Maze({"#######",
                     "#G..#R#",
                     "#######"}),
               [](LevelRecord& l) { l.ghosts[1] = l.ghosts[2] = l.ghosts[3] = l.ghosts[0]; }),
       {Advice("1 open cell cannot be reached from the Gobbler's start", {{5, 1}}),
        Problem("the red ghost is walled in", {{5, 1}}), Problem("the cyan ghost is walled in", {{5, 1}}),
        Problem("the green ghost is walled in", {{5, 1}}), Problem("the yellow ghost is walled in", {{5, 1}})}},
      {"a start direction of nowhere", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.startDirX = 0; }),
       {Advice("the Gobbler's start direction is not one of up, down, left and right", {{1, 1}})}},
      {"a start direction two cells long", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.startDirX = 2; }),
       {Advice("the Gobbler's start direction is not one of up, down, left and right", {{1, 1}})}},
      {"a start direction of one cell up", Changed(Corridor(), [](LevelRecord& l) {
         l.gobbler.startDirX = 0;
         // Rows are counted downwards, so -1 means up. The horizontal part has to be cleared
         // first, as the maze's default of (1, 0) would otherwise make this a diagonal, which is
         // not one of the four directions.
         l.gobbler.startDirY = -1;
       }),
       {}},
      {"step delays of 1 are fine", Changed(Corridor(), [](LevelRecord& l) {
         l.gobbler.moveDelay = l.gobbler.drunkMoveDelay = 1;
         // The sick delay is 2 rather than 1 because it must exceed the normal delay; 1 and 2 are
         // thus the smallest pair without a finding.
         for (GhostSetup& g : l.ghosts) g = {g.startX, g.startY, 1, 2};
       }),
       {}},
      {"step delays of 1000 are fine", Changed(Corridor(), [](LevelRecord& l) {
         l.gobbler.moveDelay = l.gobbler.drunkMoveDelay = 1000;
         // The same rule at the upper end: with 1000 as the highest delay allowed, the normal one
         // can be 999 at most if the ghost is still to be slower while sick.
         for (GhostSetup& g : l.ghosts) g = {g.startX, g.startY, 999, 1000};
       }),
       {}},
      {"a Gobbler step delay of 0", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.moveDelay = 0; }),
       {Advice("the Gobbler's step delays must be at least 1", {{1, 1}})}},
      {"a drunk step delay of 0", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.drunkMoveDelay = 0; }),
       {Advice("the Gobbler's step delays must be at least 1", {{1, 1}})}},
      {"a Gobbler step delay of 1001", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.moveDelay = 1001; }),
       {Advice("the Gobbler's step delays must be at most 1000", {{1, 1}})}},
      {"a drunk step delay of 1001", Changed(Corridor(), [](LevelRecord& l) { l.gobbler.drunkMoveDelay = 1001; }),
       {Advice("the Gobbler's step delays must be at most 1000", {{1, 1}})}},
      {"a ghost step delay of 1001", Changed(Corridor(), [](LevelRecord& l) { l.ghosts[2].moveDelay = 1001; }),
       {Advice("the green ghost's step delays must be at most 1000", {{5, 1}}),
        Advice("the green ghost must be slower while sick", {{5, 1}})}},
      {"an item that waits a negative time", Changed(Corridor(), [](LevelRecord& l) { l.items[0] = {0, -1, 0}; }),
       {Advice("the beer has a negative value")}},
      {"an item that appears at a negative time", Changed(Corridor(), [](LevelRecord& l) { l.items[0] = {-1, 0, 0}; }),
       {Advice("the beer has a negative value")}},
      {"an item that comes a negative number of times", Changed(Corridor(), [](LevelRecord& l) { l.items[0] = {0, 0, -1}; }),
       {Advice("the beer has a negative value")}},
      {"no pellet at all",
       Changed(Corridor(), [](LevelRecord& l) {
         // Cells of code 1 become 0, which stays open: the ghosts still reach the Gobbler, so the
         // missing pellets are the only finding.
         for (auto& c : l.board)
           if (c == 1) c = 0;
       }),
       {Problem("the level has no pellet to eat")}},
      {"an item whose delay reaches the counter's top",
       Changed(Corridor(), [](LevelRecord& l) { l.items[1] = {32767, 32747, 1}; }),
       {Problem("the berry may never appear: its delay reaches the top of the game's tick counter"),
        Advice("the berry's appear time overflows with the speed setting")}},
      {"an item just below the slowest speed's limit is fine",
       Changed(Corridor(), [](LevelRecord& l) { l.items[1] = {32000, 31000, 1}; }), {}},
      {"an item shown for no time", Changed(Corridor(), [](LevelRecord& l) { l.items[2] = {50, 50, 2}; }),
       {Problem("the cherry would vanish as soon as it appears")}},
      {"an item with amount 0 is simply absent", Changed(Corridor(), [](LevelRecord& l) { l.items[2] = {50, 50, 0}; }),
       {}},
      {"a name of exactly 32 bytes is stored whole",
       Changed(Corridor(), [](LevelRecord& l) { l.name = MakeTextField(std::string(32, 'x')); }), {}, std::string(32, 'x')},
      {"a name cut to its 32 bytes", Changed(Corridor(), [](LevelRecord& l) { l.name = MakeTextField(std::string(40, 'x')); }),
       {Problem("the name is longer than 32 bytes: only \"" + std::string(32, 'x') + "\" is stored")},
       std::string(40, 'x')},
      {"unknown codes are grouped by code, from the first after the walls",
       Changed(Corridor(), [](LevelRecord& l) {
         // Both cells lie in the corridor between the Gobbler and the ghosts, yet no ghost is
         // expected to be cut off, so an unknown code must count as open. The two share a code and
         // therefore a single finding that marks both.
         l.cell(2, 1) = l.cell(4, 1) = 9;
         l.cell(3, 0) = 5;  // read as an empty cell, which the pellet below leads to
       }),
       {Advice("a board cell holds the unknown code 5", {{3, 0}}),
        Advice("a board cell holds the unknown code 9", {{2, 1}, {4, 1}})}},
      {"a blank level", BlankLevel(),
       {Advice("the level has no name"), Problem("the level has no pellet to eat"),
        Advice("the Gobbler's step delays must be at least 1", {{0, 0}}), Advice("the shield lasts 20 steps or less"),
        Advice("a drunk time of 0 would last until the next life"),
        Advice("the red ghost's step delay must be at least 1", {{0, 0}}),
        Advice("the red ghost must be slower while sick", {{0, 0}}),
        Advice("the cyan ghost's step delay must be at least 1", {{0, 0}}),
        Advice("the cyan ghost must be slower while sick", {{0, 0}}),
        Advice("the green ghost's step delay must be at least 1", {{0, 0}}),
        Advice("the green ghost must be slower while sick", {{0, 0}}),
        Advice("the yellow ghost's step delay must be at least 1", {{0, 0}}),
        Advice("the yellow ghost must be slower while sick", {{0, 0}})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LevelIssue> found = CheckLevel(c.level, c.typedName);
    // Order among the findings is the record's field order, but compare as sets to keep the table readable.
    for (const LevelIssue& e : c.expected)
      EXPECT_NE(std::find(found.begin(), found.end(), e), found.end()) << "missing: " << e.message;
    // The loop above finds what is missing and this one what is too much. Without it, a case that
    // expects nothing would pass whatever the check reported.
    for (const LevelIssue& f : found)
      EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), f), c.expected.end()) << "unexpected: " << f.message;
  }
}

TEST(LevelCheckTest, AnItemNeedsAFreeCellOutsideTheLastRowAndColumn) {
  // Walls everywhere but the last row and column, where items never appear.
  LevelRecord level = Maze({});
  // Opens the bottom row and the right column, 37 cells that meet at (18, 18). The Gobbler at one
  // end of the row and the ghosts in that corner can reach each other, so the maze itself gives no
  // problem.
  for (int i = 0; i < kGridSize; ++i) {
    level.cell(i, kGridSize - 1) = static_cast<std::uint8_t>(FileCell::Food);
    level.cell(kGridSize - 1, i) = static_cast<std::uint8_t>(FileCell::Food);
  }
  level.gobbler.startX = 0;
  level.gobbler.startY = kGridSize - 1;
  for (GhostSetup& g : level.ghosts) g.startX = g.startY = kGridSize - 1;
  // The amount must not be 0, because an item that never comes is treated as absent and its lack
  // of room would go unreported.
  level.items[3] = {500, 100, 1};
  const auto flaws = LevelFlaws(level);
  ASSERT_EQ(flaws.size(), 1u);
  EXPECT_EQ(flaws[0].message,
            "the life can never appear: no cell of columns and rows 0 to 17 is free of walls and shield pellets");
  // A shield pellet does not make room; a food pellet does.
  level.cell(3, 3) = static_cast<std::uint8_t>(FileCell::ShieldPellet);
  EXPECT_EQ(LevelFlaws(level).size(), 2u);  // and the pellet there is out of reach
  level.cell(3, 3) = static_cast<std::uint8_t>(FileCell::Food);
  // Opens a way up from (3, 3) to the top edge. From (3, 0) it wraps to (3, 18) in the open bottom
  // row, so the new pellets can be reached and the life has free cells to appear in.
  level.cell(3, 2) = level.cell(3, 1) = level.cell(3, 0) = static_cast<std::uint8_t>(FileCell::Food);
  // The message after the check is built only on failure, when the list has a first element; on
  // success front is not called on the empty list.
  EXPECT_TRUE(LevelFlaws(level).empty()) << LevelFlaws(level).front().message;
}

TEST(LevelCheckTest, TheReachCountsOpenCellsThroughTheEdgesAndNoneFromAWall) {
  const LevelRecord level = Maze({"#######",
                                  "#G..#.#",
                                  "#...#R#",
                                  "#######"});
  // The start cell counts too: three open cells in row 1 and three in row 2 make 6. The wall in
  // column 4 keeps out the two cells on the right, which are counted from their own side next.
  EXPECT_EQ(ReachableOpenCells(level, 1, 1), 6);
  EXPECT_EQ(ReachableOpenCells(level, 5, 2), 2);
  EXPECT_EQ(ReachableOpenCells(level, 0, 0), 0) << "a wall reaches nothing";
  EXPECT_EQ(ReachableOpenCells(level, 4, 1), 0);
  EXPECT_EQ(ReachableOpenCells(level, 19, 1), 0) << "off the board";
  // A row open from edge to edge is one corridor through the tunnel.
  const LevelRecord tunnel = Maze({"###################", ".G.................", "###################"});
  // With the wrap the row is a ring that can be walked both ways from (18, 1), but each cell
  // counts once, giving 19.
  EXPECT_EQ(ReachableOpenCells(tunnel, 18, 1), kGridSize);
}

// The two names are easy to confuse: LevelFlaws keeps only findings of weight Problem, while
// LevelProblems returns the messages of all findings, advice included, in the order CheckLevel
// gives them. A blank level suits this, as it has much advice but a single problem.
TEST(LevelCheckTest, ProblemsAreTheFlawsAndTheCompilerSeesEveryMessage) {
  const LevelRecord blank = BlankLevel();
  const auto all = CheckLevel(blank);
  const auto flaws = LevelFlaws(blank);
  ASSERT_EQ(flaws.size(), 1u);
  EXPECT_EQ(flaws[0].message, "the level has no pellet to eat");
  const auto messages = LevelProblems(blank);
  // The sizes must match before the loop, which uses the indexes of one list on the other.
  ASSERT_EQ(messages.size(), all.size());
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(messages[i], all[i].message);
}

TEST(LevelCheckTest, AnyRecordIsCheckedAndEveryMarkedCellLiesOnTheBoard) {
  // A fixed seed gives the same records on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    RecordBytes bytes;
    // Start cells are single bytes from 0 to 255 while the board ends at 18, so most records put
    // the Gobbler or a ghost outside it. Such findings must come without a cell, as in the table's
    // case with the Gobbler at column 200.
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // Half of them with board codes the editor writes, so that the maze rules have work to do.
    if (i % 2 == 0)
      for (std::size_t c = 34; c < 34 + kCellCount; ++c) bytes[c] = static_cast<std::uint8_t>(bytes[c] % 5);
    const LevelRecord level = DecodeLevel(bytes);
    for (const LevelIssue& issue : CheckLevel(level, "typed")) {
      EXPECT_FALSE(issue.message.empty());
      for (const BoardCell& c : issue.cells) {
        // An ASSERT, unlike the EXPECT above, leaves the test at the first bad cell instead of
        // reporting on through 2000 records.
        ASSERT_TRUE(c.x >= 0 && c.x < kGridSize && c.y >= 0 && c.y < kGridSize) << issue.message;
      }
    }
  }
}

}  // namespace
}  // namespace gv::levels
