// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a level text: the parser never crashes, and whatever it accepts the writer writes
// whole, and that text parses back to the same record and is written again the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/leveltext/level_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gv::levels::ParsedLevel parsed = gv::levels::ParseLevelText(text);
  if (!parsed.ok()) return 0;
  const gv::levels::WrittenLevel written = gv::levels::WriteLevelText(parsed.record);
  if (!written.ok()) __builtin_trap();
  const gv::levels::ParsedLevel again = gv::levels::ParseLevelText(written.text);
  if (!again.ok() || !(again.record == parsed.record)) __builtin_trap();
  if (gv::levels::WriteLevelText(again.record).text != written.text) __builtin_trap();
  return 0;
}
