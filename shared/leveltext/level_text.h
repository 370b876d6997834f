// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readable text form of one level (assets/levels/README.md describes it) and its translation
// into the record of level.dat and back. Standard library only.

#include <string>
#include <string_view>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv::levels {

/// Ticks per second of the game's pacing; "8s" in a level text means 8 * 240 ticks.
inline constexpr int kTicksPerSecond = 240;

struct ParsedLevel {
  LevelRecord record;
  std::vector<std::string> errors;  // "line 12: ..." — empty when the text is a valid level
  bool ok() const { return errors.empty(); }
};

/// Parses one level text. Every problem found is reported, each with its line number; the text's
/// first line is line `firstLine` (for a level cut from a longer file).
ParsedLevel ParseLevelText(std::string_view text, int firstLine = 1);

/// A level written as text, and what of its record the text cannot hold.
struct WrittenLevel {
  std::string text;
  std::vector<std::string> unwritable;  // empty when the text holds the whole record
  bool ok() const { return unwritable.empty(); }
};

/// Writes one level as text. When the result is ok, ParseLevelText of the text gives `level` back
/// byte for byte, and writing that again gives the same text.
WrittenLevel WriteLevelText(const LevelRecord& level);

}  // namespace gv::levels
