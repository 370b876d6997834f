// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test fixtures: ASCII mazes turned into level records and level files in a temporary folder.
//
// Maze characters: '#' wall 1, '%' wall 2, '.' food, 'o' shield pellet, ' ' or '-' empty,
// 'G' the Gobbler's start, 'R' 'C' 'N' 'Y' the red, cyan, green and yellow ghosts' starts
// (start cells are empty). Rows shorter than 19 are padded with empty cells.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv::testing {

/// A level built from up to 19 rows of maze text; the name, delays and schemes are left blank.
LevelRecord LevelFromAscii(const std::vector<std::string_view>& rows, std::string_view name = "fixture");

/// A corridor where the Gobbler eats the pellet beside it and runs into the red ghost: a game on it
/// ends after one pellet. The other ghosts are walled in; a walled-in pellet keeps the level going.
LevelRecord CaughtInACorridorLevel();

/// A level record whose every byte differs, so that a misplaced field shows in a comparison.
LevelRecord DistinctLevel(std::uint8_t seed);

/// The bytes of a level file: the game's header with `levels.size()` levels, then the levels.
std::vector<std::uint8_t> LevelFileBytes(const std::vector<LevelRecord>& levels);

/// A fresh, empty folder below the system's temporary folder, removed when the object dies.
class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
  std::filesystem::path m_path;
};

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file);

}  // namespace gv::testing
