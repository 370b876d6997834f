// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor-wide state: the level on the surface and what the tools and windows work on.

#include <cstdint>
#include <filesystem>

#include "shared/levelfile/level_record.h"

namespace gv {

struct MapsmithState {
  /// The level on the surface; painting, the property windows and the scheme window write into it.
  LevelRecord WorkLevel = BlankLevel();
  /// The board code that mouse painting writes (0 erases until a tool is chosen).
  std::int16_t CurrentTool = 0;
  /// The header's level count as read by the last list rebuild.
  std::int16_t ListedLevelCount = 0;
  /// Program folder + gobbler/image/; the folder of level.dat (gobbler/game/ of the program folder,
  /// or the user's own copy when the program is installed).
  std::filesystem::path ImageFolder;
  std::filesystem::path GameDataFolder;
  /// Which ghost (1 red .. 4 yellow) and which item (1 beer .. 4 life) the property windows show.
  std::int16_t SelectedGhost = 0;
  std::int16_t SelectedItem = 0;

  std::filesystem::path LevelFile() const { return GameDataFolder / "level.dat"; }
};

/// Sets both folders from the folder that holds the executable; a non-empty `gameDataFolder` is
/// where level.dat lies instead of the program folder's gobbler/game/.
void InitPaths(MapsmithState& state, const std::filesystem::path& programFolder,
               const std::filesystem::path& gameDataFolder = {});

}  // namespace gv
