// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Level packs: any level file besides the data folder's level.dat. A pack keeps its own hall of
// fame in the data folder, in a file named after the pack and a hash of its canonical path, so
// that two packs never share one (two packs of the same name in different folders included) and
// a pack reached by two names (a symbolic link) keeps one.

#include <cstdint>
#include <filesystem>
#include <string>

namespace gv {

/// The file-name extension of level packs, without its dot ("spring.gvpack").
inline constexpr const char* kPackExtension = "gvpack";

/// A pack's name, as titles and lists show it: its file name without the last extension
/// ("spring.gvpack" -> "spring"; ".gvpack" -> ".gvpack").
std::string PackName(const std::filesystem::path& pack);

/// The path by which a pack is known: absolute, with "." and ".." and every symbolic link of the
/// part that exists resolved. Never throws; a path that cannot be resolved stays as it is, made
/// absolute and normal.
std::filesystem::path CanonicalPackPath(const std::filesystem::path& pack);

/// True when both paths name the same file: the same canonical path, or (for a file reached by
/// two hard links) the same file on disk.
bool SameLevelFile(const std::filesystem::path& a, const std::filesystem::path& b);

/// 64-bit FNV-1a of the bytes: a hash that stays the same in every build and on every machine,
/// since the hall-of-fame files it names outlive them.
std::uint64_t StableHash(const std::string& bytes);

/// The file name of a pack's hall of fame: "High-" + the pack's name reduced to ASCII letters,
/// digits, '-' and '_' (a run of others becomes one '_', none at either end, at most 32
/// characters, "pack" when no letter or digit is left) + "-"
/// + 16 hexadecimal digits of StableHash(canonical path) + ".dat". Safe on any file system.
std::string PackHighScoreFileName(const std::filesystem::path& pack);

/// The hall of fame of the level file `pack`: High.dat for the data folder's own level.dat,
/// otherwise the pack's own file, both in `dataFolder`.
std::filesystem::path PackHighScoreFile(const std::filesystem::path& dataFolder, const std::filesystem::path& pack);

/// True when `file` is the data folder's own level.dat.
bool IsDataFolderLevelFile(const std::filesystem::path& dataFolder, const std::filesystem::path& file);

}  // namespace gv
