// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/leveltext/level_rules.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace gv::levels {
namespace {

// Checks one level for faults and oddities and returns them as a list of weighted messages with
// the board cells concerned. A Checker runs the checks in a fixed order over a record it only
// reads; the board check flood-fills from the Gobbler's start and leaves the result for the ghost
// checks that follow. The board is a torus: coordinates wrap here for every value from -19 up, so
// -1 becomes 18 and 19 becomes 0. The public functions at the end run that same check and differ
// in what they keep of the list.
int Wrap(int v) { return (v + kGridSize) % kGridSize; }

// Steps as {dx, dy}: up, down, left, right.
constexpr std::array<std::array<int, 2>, 4> kSteps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
// In the order of the record's ghosts, since CheckGhost uses one index for both.
constexpr std::array<const char*, 4> kGhostNames{"red", "cyan", "green", "yellow"};
constexpr std::array<const char*, 4> kItemNames{"beer", "berry", "cherry", "life"};
// Items never appear in column 18 or row 18.
constexpr int kItemArea = kGridSize - 1;
// The game's tick counters stop at the top of their 16 bits.
constexpr int kCounterTop = 32767;

constexpr int kMaxStepDelay = 1000;

// Has to come before any wall test of a start cell: IsWallCell wraps, so it would quietly test
// column 0 for a start in column 19.
bool Inside(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

bool IsPellet(std::uint8_t c) {
  return c == static_cast<std::uint8_t>(FileCell::Food) || c == static_cast<std::uint8_t>(FileCell::ShieldPellet);
}

// The open cells reachable from (x, y) through open neighbours, wrapping at the borders.
std::array<bool, kCellCount> Region(const LevelRecord& level, int x, int y) {
  std::array<bool, kCellCount> seen{};
  // A start off the board or on a wall gives a region with no cell in it.
  if (!Inside(x, y) || IsWallCell(level, x, y)) return seen;
  std::vector<int> todo{x + kGridSize * y};
  seen[static_cast<std::size_t>(todo[0])] = true;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    for (const auto& s : kSteps) {
      // From cell 18 (column 18, row 0) a step right wraps to cell 0 and a step up to cell 360.
      const int nx = Wrap(at % kGridSize + s[0]), ny = Wrap(at / kGridSize + s[1]);
      const auto idx = static_cast<std::size_t>(nx + kGridSize * ny);
      if (!seen[idx] && !IsWallCell(level, nx, ny)) {
        // Marked when pushed, not when popped, so a cell enters the list at most once and the loop
        // ends.
        seen[idx] = true;
        todo.push_back(static_cast<int>(idx));
      }
    }
  }
  return seen;
}

std::vector<BoardCell> CellsOf(const std::array<bool, kCellCount>& marks) {
  std::vector<BoardCell> cells;
  for (int i = 0; i < kCellCount; ++i)
    if (marks[static_cast<std::size_t>(i)]) cells.push_back({i % kGridSize, i / kGridSize});
  return cells;
}

class Checker {
public:
  // Keeps a reference and a view, so both the record and the typed name must outlive the checker.
  Checker(const LevelRecord& level, std::string_view typedName) : m_level(level), m_typedName(typedName) {}

  std::vector<LevelIssue> Run() {
    CheckName();
    CheckGobblerStart();
    // Must run before CheckGhost, which reads the region this fills in.
    CheckBoard();
    CheckGobblerTimes();
    for (std::size_t g = 0; g < 4; ++g) CheckGhost(g);
    for (std::size_t k = 0; k < 4; ++k) CheckItem(k);
    // Moves the list out, so a checker is good for one run.
    return std::move(m_issues);
  }

private:
  void Add(IssueWeight weight, std::string message, std::vector<BoardCell> cells = {}) {
    m_issues.push_back({weight, std::move(message), std::move(cells)});
  }
  std::vector<BoardCell> GobblerCell() const {
    const GobblerSetup& gob = m_level.gobbler;
    if (!Inside(gob.startX, gob.startY)) return {};
    return {{gob.startX, gob.startY}};
  }
  bool GobblerStandsOpen() const {
    const GobblerSetup& gob = m_level.gobbler;
    return Inside(gob.startX, gob.startY) && !IsWallCell(m_level, gob.startX, gob.startY);
  }

  void CheckName() {
    const std::string name = TrimmedFieldText(m_level.name);
    // The record's name is already cut to 32 bytes, so only the text as typed can show that
    // something was lost.
    if (m_typedName.size() > kTextFieldSize)
      Add(IssueWeight::Problem, "the name is longer than 32 bytes: only \"" + name + "\" is stored");
    if (name.empty() || name == "<untitled>") Add(IssueWeight::Advice, "the level has no name");
  }

  void CheckGobblerStart() {
    const GobblerSetup& gob = m_level.gobbler;
    if (!Inside(gob.startX, gob.startY)) Add(IssueWeight::Problem, "the Gobbler starts outside the board");
    else if (IsWallCell(m_level, gob.startX, gob.startY))
      Add(IssueWeight::Problem, "the Gobbler starts on a wall", GobblerCell());
    // Counts the axes with movement: 0 for standing still, 2 for a diagonal. A step of (2, 0) also
    // counts 1, which is why the range is tested as well.
    const int dirSum = (gob.startDirX != 0) + (gob.startDirY != 0);
    if (dirSum != 1 || gob.startDirX < -1 || gob.startDirX > 1 || gob.startDirY < -1 || gob.startDirY > 1)
      Add(IssueWeight::Advice, "the Gobbler's start direction is not one of up, down, left and right", GobblerCell());
  }

  void CheckBoard() {
    // Grouped by code, so a code used in many cells gives one message that marks them all, in
    // ascending order of code.
    std::map<int, std::vector<BoardCell>> unknown;
    int pellets = 0;
    for (int y = 0; y < kGridSize; ++y)
      for (int x = 0; x < kGridSize; ++x) {
        const auto c = m_level.cell(x, y);
        if (c > static_cast<std::uint8_t>(FileCell::Wall2)) unknown[c].push_back({x, y});
        if (IsPellet(c)) ++pellets;
      }
    // The game reads an unknown code as an empty cell.
    for (auto& [code, cells] : unknown)
      Add(IssueWeight::Advice, "a board cell holds the unknown code " + std::to_string(code), std::move(cells));
    if (pellets == 0) Add(IssueWeight::Problem, "the level has no pellet to eat");
    // Without an open start there is nothing to fill from. The region stays all false, and
    // CheckGhost repeats this test so as not to call every ghost cut off.
    if (!GobblerStandsOpen()) return;
    m_gobblerRegion = Region(m_level, m_level.gobbler.startX, m_level.gobbler.startY);
    std::vector<BoardCell> unreached;
    bool pelletUnreached = false;
    for (int i = 0; i < kCellCount; ++i) {
      const int x = i % kGridSize, y = i / kGridSize;
      // Only walls block the way, so cells with unknown codes count as open here too.
      if (m_gobblerRegion[static_cast<std::size_t>(i)] || IsWallCell(m_level, x, y)) continue;
      unreached.push_back({x, y});
      pelletUnreached = pelletUnreached || IsPellet(m_level.cell(x, y));
    }
    if (!unreached.empty()) {
      // Unreachable pellets leave the level uncleared; an empty pocket only holds items out of reach.
      std::string message = std::to_string(unreached.size()) + (unreached.size() == 1 ? " open cell" : " open cells") +
                            " cannot be reached from the Gobbler's start";
      // The message takes its count from the list, so it has to be built before the list is moved
      // away. One pellet among the unreached cells is enough to make this a problem.
      Add(pelletUnreached ? IssueWeight::Problem : IssueWeight::Advice, std::move(message), std::move(unreached));
    }
  }

  void CheckGobblerTimes() {
    const GobblerSetup& gob = m_level.gobbler;
    if (gob.moveDelay < 1 || gob.drunkMoveDelay < 1)
      Add(IssueWeight::Advice, "the Gobbler's step delays must be at least 1", GobblerCell());
    // The game adds the speed setting to every step delay, in 16 bits.
    if (gob.moveDelay > kMaxStepDelay || gob.drunkMoveDelay > kMaxStepDelay)
      Add(IssueWeight::Advice, "the Gobbler's step delays must be at most " + std::to_string(kMaxStepDelay), GobblerCell());
    // The ghosts blink during the last 20 steps of a shield; a shorter one would only blink.
    if (gob.shieldTime <= 20) Add(IssueWeight::Advice, "the shield lasts 20 steps or less");
    if (gob.drunkTime < 1) Add(IssueWeight::Advice, "a drunk time of 0 would last until the next life");
  }

  void CheckGhost(std::size_t g) {
    const GhostSetup& ghost = m_level.ghosts[g];
    const std::string who = std::string("the ") + kGhostNames[g] + " ghost";
    // Leaves early because the start is used below as an index into the region, which a start off
    // the board could overrun.
    if (!Inside(ghost.startX, ghost.startY)) {
      Add(IssueWeight::Problem, who + " starts outside the board");
      return;
    }
    const std::vector<BoardCell> here{{ghost.startX, ghost.startY}};
    const bool onWall = IsWallCell(m_level, ghost.startX, ghost.startY);
    if (onWall) Add(IssueWeight::Problem, who + " starts on a wall", here);
    bool canMove = false;
    // The neighbours may lie one step past the border; IsWallCell wraps them, so a ghost in column
    // 0 can leave through column 18.
    for (const auto& s : kSteps) canMove = canMove || !IsWallCell(m_level, ghost.startX + s[0], ghost.startY + s[1]);
    // A walled-in ghost could not reach the Gobbler either, so the two are alternatives and only
    // the closer cause is reported. For a ghost that is merely cut off, the cells marked are those
    // of its own pocket.
    if (!canMove) Add(IssueWeight::Problem, who + " is walled in", here);
    else if (!onWall && GobblerStandsOpen() &&
             !m_gobblerRegion[static_cast<std::size_t>(ghost.startX + kGridSize * ghost.startY)])
      Add(IssueWeight::Problem, who + " cannot reach the Gobbler", CellsOf(Region(m_level, ghost.startX, ghost.startY)));
    if (ghost.moveDelay < 1) Add(IssueWeight::Advice, who + "'s step delay must be at least 1", here);
    if (ghost.moveDelay > kMaxStepDelay || ghost.sickMoveDelay > kMaxStepDelay)
      Add(IssueWeight::Advice, who + "'s step delays must be at most " + std::to_string(kMaxStepDelay), here);
    // Equal delays are reported too: 5 and 5 is not slower.
    if (ghost.sickMoveDelay <= ghost.moveDelay) Add(IssueWeight::Advice, who + " must be slower while sick", here);
  }

  void CheckItem(std::size_t k) {
    const ItemSetup& item = m_level.items[k];
    const std::string what = std::string("the ") + kItemNames[k];
    if (item.amount < 0 || item.delay < 0 || item.appearTime < 0)
      Add(IssueWeight::Advice, what + " has a negative value");
    // An item with amount 0 is not expected to appear, so its timing and the board's room for it
    // matter only above that. The tests for negative values and overflow apply either way.
    if (item.amount > 0) {
      if (item.appearTime <= item.delay) Add(IssueWeight::Problem, what + " would vanish as soon as it appears");
      // The item's counter stops at its top; a threshold there is never passed at the slow speeds.
      if (item.delay + kSlowestSpeed >= kCounterTop)
        Add(IssueWeight::Problem, what + " may never appear: its delay reaches the top of the game's tick counter");
      // The scan stops at the first suitable cell, and a cell with ordinary food is suitable.
      if (!HasItemCell())
        Add(IssueWeight::Problem,
            what + " can never appear: no cell of columns and rows 0 to 17 is free of walls and shield pellets");
    }
    if (item.appearTime > 32000) Add(IssueWeight::Advice, what + "'s appear time overflows with the speed setting");
  }

  bool HasItemCell() const {
    for (int y = 0; y < kItemArea; ++y)
      for (int x = 0; x < kItemArea; ++x)
        if (!IsWallCell(m_level, x, y) && m_level.cell(x, y) != static_cast<std::uint8_t>(FileCell::ShieldPellet))
          return true;
    return false;
  }

  const LevelRecord& m_level;
  std::string_view m_typedName;
  // All false until CheckBoard has run, and afterwards too when the Gobbler's start is not open.
  std::array<bool, kCellCount> m_gobblerRegion{};
  std::vector<LevelIssue> m_issues;
};

}  // namespace

// Accepts coordinates one step past the border, so callers can pass a neighbour without wrapping
// it first. Any code other than the two walls, unknown ones included, is open.
bool IsWallCell(const LevelRecord& level, int x, int y) {
  const auto c = level.cell(Wrap(x), Wrap(y));
  return c == static_cast<std::uint8_t>(FileCell::Wall1) || c == static_cast<std::uint8_t>(FileCell::Wall2);
}

// Counts the start cell itself, and gives 0 when the start is a wall or off the board.
int ReachableOpenCells(const LevelRecord& level, int x, int y) {
  const auto region = Region(level, x, y);
  return static_cast<int>(std::count(region.begin(), region.end(), true));
}

std::vector<LevelIssue> CheckLevel(const LevelRecord& level, std::string_view typedName) {
  return Checker(level, typedName).Run();
}

// Keeps the issues of weight Problem in the order they were found and drops the rest.
std::vector<LevelIssue> LevelFlaws(const LevelRecord& level, std::string_view typedName) {
  std::vector<LevelIssue> flaws = CheckLevel(level, typedName);
  std::erase_if(flaws, [](const LevelIssue& i) { return i.weight != IssueWeight::Problem; });
  return flaws;
}

// Includes advice as well as problems, unlike LevelFlaws, and loses the weights and cells. The
// messages can be moved because the list is a temporary of this loop.
std::vector<std::string> LevelProblems(const LevelRecord& level) {
  std::vector<std::string> messages;
  for (LevelIssue& issue : CheckLevel(level)) messages.push_back(std::move(issue.message));
  return messages;
}

}  // namespace gv::levels
