#pragma once
// The flow of the program: the title, games one after another, the hall of fame.

#include <filesystem>

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv {

/// The start of a game: lives and level from the settings, score 0, no shield, and the game-start
/// sound as the only cue. Nothing else.
void ResetForNewGame(World& world);

/// Runs the program's whole life against the host; returns only by the ProgramEnd the host throws
/// once the main window has closed.
void MainLoop(World& world, Host& host, const std::filesystem::path& programFolder);

}  // namespace gv
