#pragma once
// The readable text form of one level (assets/levels/README.md describes it) and its translation
// into the record of level.dat. Standard library only.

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

/// Parses one level text. Every problem found is reported, each with its line number.
ParsedLevel ParseLevelText(std::string_view text);

}  // namespace gv::levels
