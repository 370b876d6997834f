// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a program's own files lie (its pictures, sounds, help, font and the delivered levels), and
// whether it runs from an install or from a build's program folder.
//
// The build lays out a portable program folder: the executables with gobbler/ beside them. The
// install step puts the executables into one folder of the prefix and the data into another
// (libexec/gobbler-vortex/ and share/gobbler-vortex/ by default), and writes beside the executables
// the file kInstallMarker, which says so and names the data folder. Its presence alone makes a
// program an installed one: nothing is probed.

#include <filesystem>

namespace gv {

/// The file the install step writes beside the installed executables. Lines of `key=value`;
/// `data=` names the data folder, relative to the executables' folder or absolute; `#` starts a
/// comment.
inline constexpr const char* kInstallMarker = "installed.conf";

struct ProgramLayout {
  /// The folder of the executables.
  std::filesystem::path programFolder;
  /// The folder of image/, help/, sound/, fonts/ and game/ (the delivered level.dat).
  std::filesystem::path dataRoot;
  /// True when the install step laid the program out: it never writes into the prefix.
  bool installed = false;
};

/// Reads the layout of the program whose executables lie in `programFolder`. Without a marker,
/// the portable layout (`programFolder`/gobbler); with one, the installed layout, its data folder
/// the marker's `data=` (or, where the marker cannot be read or names none, `programFolder`/gobbler
/// all the same: still installed, so still never written).
ProgramLayout ReadProgramLayout(const std::filesystem::path& programFolder);

/// Folders and files inside the data folder.
inline constexpr const char* kImageFolderName = "image";
inline constexpr const char* kGameDataFolderName = "game";
inline constexpr const char* kHelpContentsPage = "help/index.html";
inline constexpr const char* kHelpOnHelpPage = "help/using-help.html";
inline constexpr const char* kSoundFolder = "sound";
inline constexpr const char* kHeavyFontFile = "fonts/Lato-Black.ttf";

/// One of the names above inside the data folder of the program in `programFolder`.
std::filesystem::path ProgramFile(const std::filesystem::path& programFolder, const char* relative);

}  // namespace gv
