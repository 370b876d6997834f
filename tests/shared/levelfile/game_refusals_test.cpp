// SPDX-License-Identifier: GPL-3.0-or-later
// The reasons why the game will not play a file's levels, as the editor tells them.
#include "shared/levelfile/game_refusals.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// Checks the sentences GameRefusals builds from a header and a file size in bytes; no file is
// written. Header makes a header with a chosen count and magic, and the table pairs it with a body
// size and the expected reasons. Whole lists are compared, so wording and order both matter (magic
// before count), and an empty list stands for a file with nothing to refuse.
LevelFileHeader Header(std::int16_t count, std::string_view magic = "GVLVL") {
  LevelFileHeader header = MakeGameHeader(count);
  header.magic = MakeTextField(magic);
  return header;
}

TEST(GameRefusals, NamesEachProblemTheGameRefuses) {
  struct Case {
    const char* what;
    LevelFileHeader header;
    std::uintmax_t records;  // whole level records after the header
    std::size_t extraBytes;  // a record cut short at the end
    std::vector<std::string> reasons;
  };
  // MakeTextField pads with spaces; here zero bytes follow the five letters instead, and that
  // difference alone must bring the refusal.
  LevelFileHeader zeroMagic = Header(2);
  zeroMagic.magic.fill('\0');
  std::copy_n("GVLVL", 5, zeroMagic.magic.begin());
  const std::string magic = "Its header does not hold the game's magic text \"GVLVL\", so the game refuses the whole file.";
  const Case cases[] = {
      {"a file the game plays", Header(3), 3, 0, {}},
      {"more records than counted", Header(2), 5, 0, {}},
      {"an empty list", Header(0), 0, 0, {}},
      {"another magic", Header(2, "OTHER"), 2, 0, {magic}},
      {"lower-case magic", Header(2, "gvlvl"), 2, 0, {magic}},
      {"magic padded with zero bytes", zeroMagic, 2, 0, {magic}},
      {"count 0 with records",
       Header(0), 4, 0, {"Its header counts 0 levels while 4 levels follow, so the game finds no level to play."}},
      {"negative count with one record",
       Header(-3), 1, 0, {"Its header counts -3 levels while 1 level follows, so the game finds no level to play."}},
      {"count above the records",
       Header(6), 2, 100, {"Its header counts 6 levels but the file holds only 2, so the game cannot load levels 3 to 6."}},
      {"count one above",
       Header(3), 2, 0, {"Its header counts 3 levels but the file holds only 2, so the game cannot load level 3."}},
      {"both", Header(5, "NOPE"), 0, 0,
       {magic, "Its header counts 5 levels but the file holds only 0, so the game cannot load levels 1 to 5."}},
  };
  for (const Case& c : cases) {
    // The header fills one record's space, hence the + 1. With 2 records and 100 extra bytes the
    // size is 3 * kRecordSize + 100, and the cut-off record must not count as a third level.
    const std::uintmax_t size = kRecordSize * (c.records + 1) + c.extraBytes;
    EXPECT_EQ(GameRefusals(c.header, size), c.reasons) << c.what;
  }
}

}  // namespace
}  // namespace gv
