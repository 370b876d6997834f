// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole level pack as one text: the level texts of its levels one after another, each begun by a
// line that holds only "level" (a comment may follow it). Each level is read by the one parser of
// level texts, with the line numbers of the whole file; a text without any "level" line is one
// level, so that a single level's text imports as a pack of one.

#include <string>
#include <string_view>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv::levels {

/// Largest pack text read: far above 32767 levels of about 1 KB.
inline constexpr std::size_t kMaxPackTextSize = 64u * 1024u * 1024u;

struct ParsedPack {
  std::vector<LevelRecord> levels;  // in the text's order; complete only when ok()
  std::vector<std::string> errors;  // "level 3: line 45: ..." — empty when every level is valid
  bool ok() const { return errors.empty(); }
};

/// Parses a pack text. Every problem of every level is reported with the level's number.
ParsedPack ParseLevelPackText(std::string_view text);

struct WrittenPack {
  std::string text;
  std::vector<std::string> unwritable;  // "level 3: ..." — empty when the text holds every level whole
  bool ok() const { return unwritable.empty(); }
};

/// Writes the levels as one pack text. When the result is ok, ParseLevelPackText of the text gives
/// the levels back byte for byte.
WrittenPack WriteLevelPackText(const std::vector<LevelRecord>& levels);

}  // namespace gv::levels
