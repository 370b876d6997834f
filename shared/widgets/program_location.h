#pragma once
// Where the running program is and where the user's data belongs, as paths for the pure libraries
// (shared/datadir decides from them where level.dat and High.dat live).

#include <filesystem>

namespace gv {

/// The folder of the running executable; a link to the executable (bin/gobbler-vortex) leads to
/// the folder of the real one, where gobbler/ lies.
std::filesystem::path ProgramFolderPath();

/// The user's data home as Qt finds it: $XDG_DATA_HOME, by default ~/.local/share.
std::filesystem::path UserDataHome();

}  // namespace gv
