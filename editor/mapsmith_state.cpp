#include "editor/mapsmith_state.h"

namespace gv {

void InitPaths(MapsmithState& state, const std::filesystem::path& programFolder,
               const std::filesystem::path& gameDataFolder) {
  state.ImageFolder = programFolder / "gobbler" / "image";
  state.GameDataFolder = gameDataFolder.empty() ? programFolder / "gobbler" / "game" : gameDataFolder;
}

}  // namespace gv
