#pragma once
// The flow of the program: the title, games one after another, the hall of fame.

#include <cstdint>
#include <filesystem>

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv {

/// The start of a game: lives and level from the settings, score 0, no shield, and the game-start
/// sound as the only cue. Nothing else.
void ResetForNewGame(World& world);

/// What the command line asks of a run.
struct RunOptions {
  /// A level file to play instead of the data folder's level.dat. Without `highScoreFile` it is a
  /// trial: the hall of fame is then shown but never written.
  std::filesystem::path levelFile;
  /// The level the games start at; 0 keeps the setting's default.
  std::int16_t startingLevel = 0;
  /// The hall of fame of `levelFile` played as a pack (Gobbler FILE), which its scores go into.
  std::filesystem::path highScoreFile;

  /// Either option starts the first game at once instead of waiting at the title.
  bool startsAtOnce() const { return !levelFile.empty() || startingLevel > 0; }
};

/// Runs the program's whole life against the host; returns only by the ProgramEnd the host throws
/// once the main window has closed.
void MainLoop(World& world, Host& host, const std::filesystem::path& programFolder, const RunOptions& options = {});

}  // namespace gv
