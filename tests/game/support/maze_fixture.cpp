// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game/support/maze_fixture.h"

#include <stdexcept>

#include "game/world/level/level_loader.h"
#include "game/world/rules/character_reset.h"

namespace gv::testing {
namespace {

namespace fs = std::filesystem;

// Whatever lies right of a short row or below the last one reads as wall 1. `x` and `y` must not
// be negative, since they are cast to unsigned indexes. Callers ask only for cells inside the
// grid, so rows or columns beyond it are silently ignored.
char MazeChar(const Maze& maze, int x, int y) {
  if (y >= static_cast<int>(maze.size())) return '#';
  const std::string& row = maze[static_cast<std::size_t>(y)];
  if (x >= static_cast<int>(row.size())) return '#';
  return row[static_cast<std::size_t>(x)];
}

// Start marks turn into empty cells here; LevelFromMaze picks the positions out of the characters
// itself. An unknown character throws, so a typing error in a maze fails the test instead of
// changing its board.
FileCell FileCellOf(char c) {
  switch (c) {
    case '#': return FileCell::Wall1;
    case '%': return FileCell::Wall2;
    case '.': return FileCell::Food;
    case 'o': return FileCell::ShieldPellet;
    case ' ':
    case 'G':
    case '1':
    case '2':
    case '3':
    case '4': return FileCell::Empty;
    default: throw std::invalid_argument(std::string("unknown maze character '") + c + "'");
  }
}

// Coordinates wrap round the edges: on the 19-cell grid -1 becomes 18 and 19 becomes 0. A wall
// cell on the edge therefore counts as walled in only if the cell on the opposite edge is wall
// too.
bool IsWallByte(const LevelRecord& level, int x, int y) {
  const auto wrap = [](int v) { return (v + kGridSize) % kGridSize; };
  const std::uint8_t b = level.cell(wrap(x), wrap(y));
  return b == static_cast<std::uint8_t>(FileCell::Wall1) || b == static_cast<std::uint8_t>(FileCell::Wall2);
}

}  // namespace

// Goes through the file's cell codes and translates them to the board's codes, so both kinds of
// fixture read a maze by the same rules.
Grid BoardFromMaze(const Maze& maze) {
  Grid board;
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      switch (FileCellOf(MazeChar(maze, x, y))) {
        case FileCell::Wall1: board.at(x, y) = CellWall1; break;
        case FileCell::Wall2: board.at(x, y) = CellWall2; break;
        case FileCell::Food: board.at(x, y) = CellFood; break;
        case FileCell::ShieldPellet: board.at(x, y) = CellShieldPellet; break;
        case FileCell::Empty: board.at(x, y) = CellEmpty; break;
      }
    }
  }
  return board;
}

// Works in three steps whose order matters: the cells and start marks are read, the defaults set,
// then missing characters parked. Parking needs the finished cells to find walls, and its long
// ghost delays must come after the defaults, which would overwrite them.
LevelRecord LevelFromMaze(const Maze& maze) {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("maze");
  bool gobblerFound = false;
  std::array<bool, 4> ghostFound{};
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const char c = MazeChar(maze, x, y);
      level.cell(x, y) = static_cast<std::uint8_t>(FileCellOf(c));
      // If a mark occurs twice, the last one in reading order, row by row, sets the start.
      if (c == 'G') {
        level.gobbler.startX = static_cast<std::uint8_t>(x);
        level.gobbler.startY = static_cast<std::uint8_t>(y);
        gobblerFound = true;
      }
      if (c >= '1' && c <= '4') {
        GhostSetup& ghost = level.ghosts[static_cast<std::size_t>(c - '1')];
        ghost.startX = static_cast<std::uint8_t>(x);
        ghost.startY = static_cast<std::uint8_t>(y);
        ghostFound[static_cast<std::size_t>(c - '1')] = true;
      }
    }
  }

  level.gobbler.moveDelay = 4;
  level.gobbler.drunkMoveDelay = 8;
  level.gobbler.startDirX = 0;
  level.gobbler.startDirY = 0;
  level.gobbler.shieldTime = 30;
  level.gobbler.drunkTime = 10;
  for (std::size_t g = 0; g < 4; ++g) {
    level.ghosts[g].moveDelay = 6;
    level.ghosts[g].sickMoveDelay = 10;
  }
  for (ItemSetup& item : level.items) item = ItemSetup{.appearTime = 0, .delay = 0, .amount = 0};

  // Parking: a wall cell whose four neighbours are walls; the Gobbler's searched from the top-left
  // corner, the ghosts' from the bottom-right, so that a parked ghost never meets a parked Gobbler.
  const auto walledIn = [&](int x, int y) {
    return IsWallByte(level, x, y) && IsWallByte(level, x - 1, y) && IsWallByte(level, x + 1, y) &&
           IsWallByte(level, x, y - 1) && IsWallByte(level, x, y + 1);
  };
  // -1 means that no parking cell is chosen. It stays so when the maze has a 'G', and then the
  // ghosts' search below leaves out no cell.
  int gobblerParkX = -1, gobblerParkY = -1;
  if (!gobblerFound) {
    for (int i = 0; i < kCellCount && gobblerParkX < 0; ++i) {
      // The index runs row by row: 20 is x = 20 % 19 = 1, y = 20 / 19 = 1.
      if (walledIn(i % kGridSize, i / kGridSize)) gobblerParkX = i % kGridSize, gobblerParkY = i / kGridSize;
    }
    if (gobblerParkX < 0) throw std::invalid_argument("no walled-in wall cell to park the Gobbler on");
    level.gobbler.startX = static_cast<std::uint8_t>(gobblerParkX);
    level.gobbler.startY = static_cast<std::uint8_t>(gobblerParkY);
  }
  for (std::size_t g = 0; g < 4; ++g) {
    if (ghostFound[g]) continue;
    bool parked = false;
    for (int i = kCellCount - 1; i >= 0 && !parked; --i) {
      const int x = i % kGridSize, y = i / kGridSize;
      // With a single walled-in cell both searches would end on it, so the Gobbler's is passed
      // over. Ghosts are not kept apart from each other: several missing ones share the same cell.
      if (!walledIn(x, y) || (x == gobblerParkX && y == gobblerParkY)) continue;
      level.ghosts[g].startX = static_cast<std::uint8_t>(x);
      level.ghosts[g].startY = static_cast<std::uint8_t>(y);
      // Both delays are replaced, so that a sick ghost stays parked as well.
      level.ghosts[g].moveDelay = 32767;
      level.ghosts[g].sickMoveDelay = 32767;
      parked = true;
    }
    if (!parked) throw std::invalid_argument("no walled-in wall cell to park a missing ghost on");
  }
  return level;
}

void WriteLevelFile(const fs::path& file, const std::vector<LevelRecord>& levels) {
  WriteBytes(file, LevelFileBytes(levels));
}

// Calling it again for the same program folder is fine: create_directories accepts folders that
// already exist.
fs::path MakeDataFolder(const fs::path& programFolder) {
  const fs::path folder = programFolder / "gobbler" / "game";
  fs::create_directories(folder);
  return folder;
}

World WorldFromLevel(const LevelRecord& level, std::uint32_t seed) {
  // Tests may hand in a record they changed themselves, so the start cells are checked before any
  // of it is used.
  if (!StartCellsOnBoard(level)) throw std::invalid_argument("fixture level has a start cell off the board");
  World world;
  InitGameData(world, "/nowhere");
  // Seeded before the level is applied and the characters reset, so that any random number those
  // steps draw already depends on `seed` alone.
  world.random.seed(seed);
  ApplyLevel(world, level);
  // Comes last because the start cells it puts the characters on are those of the record just
  // applied.
  ResetCharacters(world);
  return world;
}

World WorldFromMaze(const Maze& maze, std::uint32_t seed) { return WorldFromLevel(LevelFromMaze(maze), seed); }

int PelletsOn(const Grid& board) {
  int n = 0;
  for (std::int16_t code : board.cells) n += (code == CellFood || code == CellShieldPellet) ? 1 : 0;
  return n;
}

}  // namespace gv::testing
