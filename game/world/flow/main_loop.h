// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The flow of the program: the title, games one after another, the hall of fame.

#include <cstdint>
#include <filesystem>

#include "game/world/flow/host.h"
#include "game/world/state/world.h"
#include "shared/levelfile/atomic_file.h"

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
  /// A replay to watch at once (--replay); the title follows it.
  std::filesystem::path replayFile;
  /// For tests: makes the writes of the games' replays fail at a step.
  AtomicWriteFaults replayWriteFaults;

  /// Either option starts the first game at once instead of waiting at the title.
  bool startsAtOnce() const { return !levelFile.empty() || startingLevel > 0; }
};

/// Runs the program's whole life against the host; returns only by the ProgramEnd the host throws
/// once the main window has closed. Every game played on the data folder's level file or on a pack
/// leaves its replay beside its hall of fame (ReplayFolder of the session); a replay asked for at
/// the title or the hall of fame plays in the window, which then comes back to that screen.
void MainLoop(World& world, Host& host, const std::filesystem::path& programFolder, const RunOptions& options = {});

}  // namespace gv
