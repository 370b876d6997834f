// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/level_record.h"

#include <gtest/gtest.h>

#include <string>

namespace gv {
namespace {

// Pins the byte layout of one level record: a filled level is encoded and compared at literal
// offsets, then decoded to see that it comes back equal. U16At joins two bytes low byte first, so
// signed fields are compared as their unsigned bit patterns, such as 0xFFFE for -2. Another test
// goes the other way, from bytes to a record or a header and back. The rest fix what a blank level
// holds, how text is fitted to its 32 bytes and which magic texts are accepted.
std::uint16_t U16At(const RecordBytes& b, std::size_t offset) {
  return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}

TEST(LevelRecordCodec, PutsEveryFieldAtItsOffsetLittleEndian) {
  LevelRecord level;
  level.reserved = 0x1234;
  level.name = MakeTextField("Maze");
  level.cell(0, 0) = 1;
  level.cell(18, 0) = 2;
  level.cell(0, 1) = 3;
  level.cell(18, 18) = 4;
  level.schemes = {2, 0, 13, 7};
  level.gobbler = {.moveDelay = 300, .drunkMoveDelay = -2, .startX = 9, .startY = 17, .startDirX = -1,
                   .startDirY = 1, .shieldTime = 0x7FFF, .drunkTime = -32768};
  level.ghosts[0] = {.startX = 1, .startY = 2, .moveDelay = 3, .sickMoveDelay = 4};
  level.ghosts[3] = {.startX = 255, .startY = 254, .moveDelay = -1, .sickMoveDelay = 513};
  level.items[0] = {.appearTime = 10, .delay = 20, .amount = 30};
  level.items[3] = {.appearTime = -10, .delay = 1000, .amount = 3};

  const RecordBytes b = EncodeLevel(level);
  EXPECT_EQ(U16At(b, 0), 0x1234);
  EXPECT_EQ(std::string(b.begin() + 2, b.begin() + 34), "Maze" + std::string(28, ' '));
  EXPECT_EQ(b[34 + 0], 1);
  EXPECT_EQ(b[34 + 18], 2);
  EXPECT_EQ(b[34 + 19], 3);
  // The board is stored row by row, 19 cells to a row, so cell (18, 18) lies 18 * 19 + 18 = 360
  // bytes in; the schemes follow at 34 + 361 = 395.
  EXPECT_EQ(b[34 + 360], 4);
  EXPECT_EQ(b[395], 2);
  EXPECT_EQ(b[396], 0);
  EXPECT_EQ(b[397], 13);
  EXPECT_EQ(b[398], 7);
  EXPECT_EQ(U16At(b, 399), 300);
  EXPECT_EQ(U16At(b, 401), 0xFFFE);
  EXPECT_EQ(b[403], 9);
  EXPECT_EQ(b[404], 17);
  EXPECT_EQ(U16At(b, 405), 0xFFFF);
  EXPECT_EQ(U16At(b, 407), 1);
  EXPECT_EQ(U16At(b, 409), 0x7FFF);
  EXPECT_EQ(U16At(b, 411), 0x8000);
  EXPECT_EQ(b[413], 1);
  EXPECT_EQ(b[414], 2);
  EXPECT_EQ(U16At(b, 415), 3);
  EXPECT_EQ(U16At(b, 417), 4);
  // A ghost takes 6 bytes, two for its start cell and four for its delays, which puts ghost 3 at 3
  // * 6 = 18.
  EXPECT_EQ(b[413 + 18], 255);
  EXPECT_EQ(b[413 + 19], 254);
  EXPECT_EQ(U16At(b, 413 + 20), 0xFFFF);
  EXPECT_EQ(U16At(b, 413 + 22), 513);
  EXPECT_EQ(U16At(b, 437), 10);
  EXPECT_EQ(U16At(b, 439), 20);
  EXPECT_EQ(U16At(b, 441), 30);
  EXPECT_EQ(U16At(b, 437 + 18), 0xFFF6);
  EXPECT_EQ(U16At(b, 437 + 20), 1000);
  EXPECT_EQ(U16At(b, 437 + 22), 3);

  EXPECT_EQ(DecodeLevel(b), level);
}

TEST(LevelRecordCodec, DecodingAnyBytesAndEncodingAgainGivesTheSameBytes) {
  RecordBytes bytes;
  for (int seed = 0; seed < 16; ++seed) {
    // As 31 is odd, the first 256 bytes take each byte value once; the seed shifts the pattern, so
    // a given offset sees 16 different values.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + seed * 101);
    EXPECT_EQ(EncodeLevel(DecodeLevel(bytes)), bytes);
    EXPECT_EQ(EncodeHeader(DecodeHeader(bytes)), bytes);
  }
}

TEST(LevelRecordCodec, BlankLevelIsZeroButForItsNameAndRightwardGobbler) {
  const RecordBytes b = EncodeLevel(BlankLevel());
  RecordBytes expected{};
  const std::string name = "<untitled>" + std::string(22, ' ');
  std::copy(name.begin(), name.end(), expected.begin() + 2);
  expected[405] = 1;  // startDirX = +1, little-endian
  EXPECT_EQ(b, expected);
}

TEST(TextField, IsCutAt32AndPaddedWithSpaces) {
  EXPECT_EQ(FieldText(MakeTextField("Maze")), "Maze" + std::string(28, ' '));
  EXPECT_EQ(FieldText(MakeTextField(std::string(40, 'x'))), std::string(32, 'x'));
  EXPECT_EQ(FieldText(MakeTextField("")), std::string(32, ' '));
  EXPECT_EQ(TrimmedFieldText(MakeTextField("  two words  ")), "  two words");
}

TEST(GameMagic, AcceptsOnlyGvlvlFollowedBySpaces) {
  struct Case {
    std::string stored;  // the 32 bytes, shorter texts padded with zero bytes
    bool accepted;
  };
  const Case cases[] = {
      {"GVLVL" + std::string(27, ' '), true},
      {"GVLVL", false},                           // followed by zero bytes
      {"GVLVL" + std::string(26, ' ') + "x", false},
      {"gvlvl" + std::string(27, ' '), false},   // letter case matters
      {" GVLVL" + std::string(26, ' '), false},  // leading spaces are not removed
      {"GVLVLX" + std::string(26, ' '), false},
      {std::string(32, ' '), false},
  };
  for (const Case& c : cases) {
    LevelFileHeader header;
    // Copies only the stored text's own length, so a 5-byte case leaves the other 27 bytes as the
    // new header had them.
    std::copy(c.stored.begin(), c.stored.end(), header.magic.begin());
    EXPECT_EQ(IsGameMagic(header), c.accepted) << '"' << c.stored << '"';
  }
  EXPECT_TRUE(IsGameMagic(MakeGameHeader(3)));
}

}  // namespace
}  // namespace gv
