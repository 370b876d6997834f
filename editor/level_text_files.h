// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One level, or a whole pack, as a text file (the form of assets/levels/): what Import and Export
// read and write, and what they tell the designer when that fails.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv {

/// Largest level text Import reads; a level text is about 1 KB.
inline constexpr std::size_t kMaxLevelTextSize = 1024 * 1024;

struct ImportedLevel {
  std::optional<LevelRecord> level;  // set when the file held a valid level text
  std::string problem;               // otherwise why not, one sentence and then the lines at fault
};

/// Reads and parses the level text in `file`. A file that holds a zero byte is no text at all, and
/// says so in one line.
ImportedLevel ImportLevelText(const std::filesystem::path& file);

/// Writes `level` as a level text into `file`, replacing it atomically. Empty on success, else why
/// not: what of the level the text cannot hold (then nothing is written), or the file's problem.
std::string ExportLevelText(const std::filesystem::path& file, const LevelRecord& level);

struct ImportedPack {
  std::vector<LevelRecord> levels;  // every level of the text, when all of them are valid
  std::string problem;              // otherwise why not, one sentence and then the lines at fault
};

/// Reads and parses the pack text (several level texts, see level_pack_text.h) in `file`.
ImportedPack ImportPackText(const std::filesystem::path& file);

/// Writes `levels` as one pack text into `file`, replacing it atomically. Empty on success, else
/// why not: what of which level the text cannot hold (then nothing is written), or the file's problem.
std::string ExportPackText(const std::filesystem::path& file, const std::vector<LevelRecord>& levels);

/// A file name for the level's text: its name in lower case, words joined by '-', ".txt" ("Neon
/// Alley" -> "neon-alley.txt"); "level.txt" when the name has no letters or digits.
std::string LevelTextFileName(const LevelRecord& level);

}  // namespace gv
