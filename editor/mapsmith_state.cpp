// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/mapsmith_state.h"

#include "shared/datadir/program_layout.h"

namespace gv {

void InitPaths(MapsmithState& state, const std::filesystem::path& programFolder,
               const std::filesystem::path& gameDataFolder) {
  // gobbler/ beside the program, or the install's data folder (see program_layout.h).
  state.ImageFolder = ProgramFile(programFolder, kImageFolderName);
  state.GameDataFolder = gameDataFolder.empty() ? ProgramFile(programFolder, kGameDataFolderName) : gameDataFolder;
}

}  // namespace gv
