// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/game_refusals.h"

namespace gv {
namespace {

// Compares a level file's header with the whole records its size allows and words each mismatch.
// The magic check stands alone, while the two count checks exclude each other, so at most two
// reasons result.
std::string Levels(std::uintmax_t n) { return std::to_string(n) + (n == 1 ? " level" : " levels"); }

}  // namespace

// The header takes up the first record, so three whole records mean two levels; a size below one
// record gives 0 instead of wrapping the unsigned subtraction.
std::vector<std::string> GameRefusals(const LevelFileHeader& header, std::uintmax_t fileSize) {
  std::vector<std::string> reasons;
  if (!IsGameMagic(header)) {
    reasons.push_back("Its header does not hold the game's magic text \"" + std::string(kLevelMagic) +
                      "\", so the game refuses the whole file.");
  }
  // Only whole records count: the game cannot read a level cut short by the end of the file.
  const std::uintmax_t records = fileSize >= kRecordSize ? fileSize / kRecordSize - 1 : 0;
  const int count = header.levelCount;
  // A count of 0 with no records after the header is no refusal.
  if (count <= 0 && records > 0) {
    reasons.push_back("Its header counts " + std::to_string(count) + " levels while " + Levels(records) +
                      (records == 1 ? " follows" : " follow") + ", so the game finds no level to play.");
  } else if (count > 0 && static_cast<std::uintmax_t>(count) > records) {
    // With a count of 5, 4 records give "level 5" and 2 records give "levels 3 to 5".
    const std::string missing = records + 1 == static_cast<std::uintmax_t>(count)
                                    ? "level " + std::to_string(count)
                                    : "levels " + std::to_string(records + 1) + " to " + std::to_string(count);
    reasons.push_back("Its header counts " + Levels(static_cast<std::uintmax_t>(count)) + " but the file holds only " +
                      std::to_string(records) + ", so the game cannot load " + missing + ".");
  }
  return reasons;
}

}  // namespace gv
