// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixtures for the rules and the game flow, built from ASCII mazes: a Board, a LevelRecord, a world
// with the record applied and the characters on their start cells (no file involved), and for the
// flow's tests a level.dat in a temporary folder (TempFolder of tests/support). Unlike LevelFromAscii, the rest of the board is wall
// and absent characters are parked, so that a small maze shows one rule and nothing else.
//
// Maze characters: '#' wall 1, '%' wall 2, '.' food, 'o' shield pellet, ' ' empty, 'G' the
// Gobbler's start, '1'..'4' the ghosts' starts (both on empty cells). Rows may be shorter than 19
// and fewer than 19: the rest of the board is wall 1. A ghost missing from the maze is parked on a
// wall cell walled in on all four sides, with a step delay of 32767, so it never moves and never
// meets the Gobbler; a maze without 'G' parks the Gobbler the same way, on another cell.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/world/state/world.h"
#include "shared/levelfile/level_record.h"
#include "tests/support/level_fixtures.h"

namespace gv::testing {

using Maze = std::vector<std::string>;

/// The Board a maze shows (start marks are empty cells).
Grid BoardFromMaze(const Maze& maze);

/// A level with the maze's board and start cells and these defaults: the Gobbler facing nowhere
/// (0, 0) with step delay 4, drunk delay 8, shield time 30 and drunk time 10; ghosts with step
/// delay 6 and sick delay 10; no items (amount 0).
LevelRecord LevelFromMaze(const Maze& maze);

/// Writes a level.dat holding `levels` (the header counts them).
void WriteLevelFile(const std::filesystem::path& file, const std::vector<LevelRecord>& levels);

/// The data folder below a program folder, created: <program>/gobbler/game.
std::filesystem::path MakeDataFolder(const std::filesystem::path& programFolder);

/// The one builder of worlds for rule tests: a world as the game has it once `level` is loaded and
/// the characters reset — InitGameData with a program folder that is never read, the record applied
/// as a load applies it, the generator seeded with `seed`. No file is read or written.
World WorldFromLevel(const LevelRecord& level, std::uint32_t seed = 1);

/// The same for LevelFromMaze(maze).
World WorldFromMaze(const Maze& maze, std::uint32_t seed = 1);

/// Cells of the board holding food or shield pellets.
int PelletsOn(const Grid& board);

}  // namespace gv::testing
