#pragma once
// Where the data files lie inside the program folder (the folder of the executable). The build lays
// out the same tree in build/<flavour>/bin and `cmake --install` copies it to the install prefix.

#include <filesystem>

namespace gv {

/// Bitmaps, found by case-insensitive relative names.
inline constexpr const char* kImageFolderName = "gobbler/image";
/// level.dat and High.dat.
inline constexpr const char* kGameDataFolderName = "gobbler/game";
/// The help pages; the contents page and the page on using the help window.
inline constexpr const char* kHelpContentsPage = "gobbler/help/index.html";
inline constexpr const char* kHelpOnHelpPage = "gobbler/help/using-help.html";
/// The sound effects and music (WAV files).
inline constexpr const char* kSoundFolder = "gobbler/sound";
/// The heavy display font and its license.
inline constexpr const char* kHeavyFontFile = "gobbler/fonts/Lato-Black.ttf";

/// `programFolder` joined with one of the relative names above.
inline std::filesystem::path ProgramFile(const std::filesystem::path& programFolder, const char* relative) {
  return programFolder / std::filesystem::path(relative);
}

}  // namespace gv
