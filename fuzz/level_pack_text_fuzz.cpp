// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a text of a whole pack: the parser never crashes, and whatever it accepts the writer
// writes whole, and that text parses back to the same levels.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/leveltext/level_pack_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gv::levels::ParsedPack parsed = gv::levels::ParseLevelPackText(text);
  if (!parsed.ok()) return 0;
  const gv::levels::WrittenPack written = gv::levels::WriteLevelPackText(parsed.levels);
  if (!written.ok()) __builtin_trap();
  const gv::levels::ParsedPack again = gv::levels::ParseLevelPackText(written.text);
  if (!again.ok() || !(again.levels == parsed.levels)) __builtin_trap();
  return 0;
}
