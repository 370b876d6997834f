// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heavy display font of the program's data folder (a copy in the build's, a link to the system's
// font in an install), used wherever a bold poster face is wanted.

#include <QString>
#include <filesystem>
#include <optional>

namespace gv {

/// Registers fonts/Lato-Black.ttf of the data folder of the program in `programFolder` with the application's font database
/// and returns its family name ("Lato Black"); empty when the file is missing or not a font.
/// Needs a QGuiApplication. Registering again returns the same family.
std::optional<QString> LoadHeavyFont(const std::filesystem::path& programFolder);

}  // namespace gv
