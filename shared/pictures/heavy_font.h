#pragma once
// The heavy display font shipped in the program folder, used wherever a bold poster face is wanted.

#include <QString>
#include <filesystem>
#include <optional>

namespace gv {

/// Registers gobbler/fonts/Lato-Black.ttf below `programFolder` with the application's font database
/// and returns its family name ("Lato Black"); empty when the file is missing or not a font.
/// Needs a QGuiApplication. Registering again returns the same family.
std::optional<QString> LoadHeavyFont(const std::filesystem::path& programFolder);

}  // namespace gv
