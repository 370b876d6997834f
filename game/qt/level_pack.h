// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's view of level packs: whether it plays a file, which hall of fame a pack keeps, and the
// caption that names what is played. Standard library only, so that the command line, the window
// and their tests share one answer.

#include <filesystem>
#include <string>

#include "game/world/state/world.h"

namespace gv {

/// The game's caption, which every title bar of the game starts with.
inline constexpr const char* kGameCaption = "Gobbler Vortex";

/// Why the game will not play `file` from its first level, as a sentence naming the file; empty
/// when it will. The same checks as LoadLevel makes, before any game starts: a file that cannot be
/// read, a header without the game's magic text, no level, a count beyond the records present.
std::string PackRefusal(const std::filesystem::path& file);

/// `file` played with its own hall of fame from the data folder `dataFolder`: the data folder's
/// level.dat plays as at start-up (both paths empty), any other file keeps the pack's own file.
LevelPack PackToPlay(const std::filesystem::path& dataFolder, const std::filesystem::path& file);

/// "Gobbler Vortex" while the data folder's level.dat is played (or a trial with --level-file),
/// "Gobbler Vortex - NAME" while the pack NAME is.
std::string GameCaption(const GameSession& session);

}  // namespace gv
