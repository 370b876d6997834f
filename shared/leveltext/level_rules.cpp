#include "shared/leveltext/level_rules.h"

#include <array>
#include <vector>

namespace gv::levels {
namespace {

int Wrap(int v) { return (v + kGridSize) % kGridSize; }

constexpr std::array<std::array<int, 2>, 4> kSteps{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
constexpr std::array<const char*, 4> kGhostNames{"red", "cyan", "green", "yellow"};
constexpr std::array<const char*, 4> kItemNames{"beer", "berry", "cherry", "life"};

constexpr int kMaxStepDelay = 1000;

bool Inside(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

}  // namespace

bool IsWallCell(const LevelRecord& level, int x, int y) {
  const auto c = level.cell(Wrap(x), Wrap(y));
  return c == static_cast<std::uint8_t>(FileCell::Wall1) || c == static_cast<std::uint8_t>(FileCell::Wall2);
}

int ReachableOpenCells(const LevelRecord& level, int x, int y) {
  if (!Inside(x, y) || IsWallCell(level, x, y)) return 0;
  std::array<bool, kCellCount> seen{};
  std::vector<int> todo{x + kGridSize * y};
  seen[static_cast<std::size_t>(todo[0])] = true;
  int count = 0;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    ++count;
    for (const auto& s : kSteps) {
      const int nx = Wrap(at % kGridSize + s[0]), ny = Wrap(at / kGridSize + s[1]);
      const auto idx = static_cast<std::size_t>(nx + kGridSize * ny);
      if (!seen[idx] && !IsWallCell(level, nx, ny)) {
        seen[idx] = true;
        todo.push_back(static_cast<int>(idx));
      }
    }
  }
  return count;
}

std::vector<std::string> LevelProblems(const LevelRecord& level) {
  std::vector<std::string> problems;
  auto problem = [&](std::string text) { problems.push_back(std::move(text)); };

  const std::string name = TrimmedFieldText(level.name);
  if (name.empty() || name == "<untitled>") problem("the level has no name");

  const GobblerSetup& gob = level.gobbler;
  const bool gobInside = Inside(gob.startX, gob.startY);
  if (!gobInside) problem("the Gobbler starts outside the board");
  else if (IsWallCell(level, gob.startX, gob.startY)) problem("the Gobbler starts on a wall");
  const int dirSum = (gob.startDirX != 0) + (gob.startDirY != 0);
  if (dirSum != 1 || gob.startDirX < -1 || gob.startDirX > 1 || gob.startDirY < -1 || gob.startDirY > 1)
    problem("the Gobbler's start direction is not one of up, down, left and right");

  int open = 0, pellets = 0;
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x) {
      const auto c = level.cell(x, y);
      if (c > static_cast<std::uint8_t>(FileCell::Wall2)) problem("a board cell holds the unknown code " + std::to_string(c));
      if (!IsWallCell(level, x, y)) ++open;
      if (c == static_cast<std::uint8_t>(FileCell::Food) || c == static_cast<std::uint8_t>(FileCell::ShieldPellet))
        ++pellets;
    }
  if (pellets == 0) problem("the level has no pellet to eat");
  if (gobInside && !IsWallCell(level, gob.startX, gob.startY)) {
    const int reached = ReachableOpenCells(level, gob.startX, gob.startY);
    if (reached != open)
      problem(std::to_string(open - reached) + " open cells cannot be reached from the Gobbler's start");
  }
  if (gob.moveDelay < 1 || gob.drunkMoveDelay < 1) problem("the Gobbler's step delays must be at least 1");
  // The game adds the speed setting to every step delay, in 16 bits.
  if (gob.moveDelay > kMaxStepDelay || gob.drunkMoveDelay > kMaxStepDelay)
    problem("the Gobbler's step delays must be at most " + std::to_string(kMaxStepDelay));
  // The ghosts blink during the last 20 steps of a shield; a shorter one would only blink.
  if (gob.shieldTime <= 20) problem("the shield lasts 20 steps or less");
  if (gob.drunkTime < 1) problem("a drunk time of 0 would last until the next life");

  for (std::size_t g = 0; g < 4; ++g) {
    const GhostSetup& ghost = level.ghosts[g];
    const std::string who = std::string("the ") + kGhostNames[g] + " ghost";
    if (!Inside(ghost.startX, ghost.startY)) {
      problem(who + " starts outside the board");
      continue;
    }
    if (IsWallCell(level, ghost.startX, ghost.startY)) problem(who + " starts on a wall");
    bool canMove = false;
    for (const auto& s : kSteps) canMove = canMove || !IsWallCell(level, ghost.startX + s[0], ghost.startY + s[1]);
    if (!canMove) problem(who + " is walled in");
    if (ghost.moveDelay < 1) problem(who + "'s step delay must be at least 1");
    if (ghost.moveDelay > kMaxStepDelay || ghost.sickMoveDelay > kMaxStepDelay)
      problem(who + "'s step delays must be at most " + std::to_string(kMaxStepDelay));
    if (ghost.sickMoveDelay <= ghost.moveDelay) problem(who + " must be slower while sick");
  }

  for (std::size_t k = 0; k < 4; ++k) {
    const ItemSetup& item = level.items[k];
    if (item.amount < 0 || item.delay < 0 || item.appearTime < 0) problem(std::string("the ") + kItemNames[k] + " has a negative value");
    if (item.amount > 0 && item.appearTime <= item.delay)
      problem(std::string("the ") + kItemNames[k] + " would vanish as soon as it appears");
    if (item.appearTime > 32000) problem(std::string("the ") + kItemNames[k] + "'s appear time overflows with the speed setting");
  }
  return problems;
}

}  // namespace gv::levels
