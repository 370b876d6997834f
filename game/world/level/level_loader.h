#pragma once
// Turns one level of level.dat into the game's run-time state.

#include <cstdint>
#include <functional>
#include <string>

#include "game/world/state/world.h"
#include "shared/levelfile/level_record.h"

namespace gv {

enum class LoadLevelProblem {
  None,
  FileMissing,        // level.dat does not exist
  FileUnreadable,     // it exists but cannot be read
  MagicRefused,       // its header is not a game level file
  NoSuchLevel,        // the level number is not among the file's levels
  FileTooShort,       // the file ends before the header or the level's record
  StartOutsideBoard,  // the Gobbler's or a ghost's start cell lies outside 0..18
  SchemesFailed,      // a scheme picture could not be loaded
};

struct LoadLevelResult {
  LoadLevelProblem problem = LoadLevelProblem::None;
  std::string message;  // a sentence for the player: which level, why, which file
  bool ok() const { return problem == LoadLevelProblem::None; }
  explicit operator bool() const { return ok(); }
};

/// Loads the level's four scheme pictures; returns an empty text on success, else what failed.
using SchemeLoader = std::function<std::string(const SchemeSet&)>;

/// The level file in the game-data folder.
std::filesystem::path LevelFilePath(const World& world);

/// Loads level `levelNumber` from level.dat in the game-data folder, reading the header afresh.
/// Sets levelCount as soon as the header is read; refuses a level whose start cells lie outside the
/// board before anything else changes; start directions are normalised to one unit axis.
LoadLevelResult LoadLevel(World& world, std::int16_t levelNumber, const SchemeLoader& loadSchemes);

/// A start direction reduced to -1, 0 or +1 per axis; both axes set becomes the horizontal one.
Step NormalisedStartDirection(std::int16_t dirX, std::int16_t dirY);

}  // namespace gv
