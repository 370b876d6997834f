#include "editor/mapsmith_state.h"

namespace gv {

void InitPaths(MapsmithState& state, const std::filesystem::path& programFolder) {
  state.ImageFolder = programFolder / "gobbler" / "image";
  state.GameDataFolder = programFolder / "gobbler" / "game";
}

}  // namespace gv
