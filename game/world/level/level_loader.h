// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns one level of level.dat into the game's run-time state, in two steps: reading the level's
// record (file work, which can fail), then applying a record to the World (pure, cannot fail).
// Between the two the caller loads the level's pictures, so nothing of the world changes before
// everything the level needs is at hand.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "game/world/state/problem.h"
#include "game/world/state/world.h"
#include "shared/levelfile/level_record.h"

namespace gv {

/// What reading one level of level.dat gave.
struct LevelReading {
  /// The header's level count, as soon as the header was read (also when the level was refused).
  std::optional<std::int16_t> levelCount;
  /// The level's record; one that ApplyLevel can take whenever `problem` is ok.
  LevelRecord record;
  Problem problem;
};

/// The level file: the one the command line named, else level.dat in the game-data folder.
std::filesystem::path LevelFilePath(const World& world);

/// Reads level `levelNumber` from `levelFile`, the header afresh. Refuses a file that is missing,
/// unreadable, short or not a game level file, a level number outside its count, and a record whose
/// start cells lie outside the board.
LevelReading ReadLevel(const std::filesystem::path& levelFile, std::int16_t levelNumber);

/// True when the Gobbler's and every ghost's start cell lie on the board (0..18).
bool StartCellsOnBoard(const LevelRecord& level);

/// Applies a level record: the board and foodLeft, the Gobbler's and the ghosts' level constants
/// (start directions normalised to one unit axis), the items' schedules from the start. Every
/// field it writes is written, so nothing of the previous level survives. The record's start cells
/// must lie on the board (ReadLevel refuses others; check StartCellsOnBoard for records from
/// elsewhere).
void ApplyLevel(World& world, const LevelRecord& level);

/// Loads the level's four scheme pictures; on failure the previous ones stay.
using SchemeLoader = std::function<Problem(const SchemeSet&)>;

/// The whole load as the game does it: ReadLevel, levelCount set once the header was read, the
/// scheme pictures (when a loader is given), then ApplyLevel. On any failure the world's board,
/// characters and items are left as they were.
Problem LoadLevel(World& world, std::int16_t levelNumber, const SchemeLoader& loadSchemes);

/// A start direction reduced to -1, 0 or +1 per axis; both axes set becomes the horizontal one.
Step NormalisedStartDirection(std::int16_t dirX, std::int16_t dirY);

}  // namespace gv
