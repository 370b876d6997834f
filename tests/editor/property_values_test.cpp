// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/property_values.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// Results are compared for exact equality. An exponent counts only when a digit follows it, so
// "1.5E1x" gives 15 while "1e+" falls back to 1 and "3e+x" to 3.
TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks are skipped before the sign but not after it: "  42" reads as 42, "- 5" as 0.
  for (const Case c : {Case{"", 0}, Case{"abc", 0}, Case{"12abc", 12}, Case{"  42", 42}, Case{"\t7", 7},
                       Case{"-3", -3}, Case{"+4", 4}, Case{"7.5", 7.5}, Case{".5", 0.5}, Case{"5.", 5},
                       Case{"1e2", 100}, Case{"1.5E1x", 15}, Case{"2e-1", 0.2}, Case{"1e", 1}, Case{"1e+", 1},
                       Case{"3e+x", 3}, Case{"- 5", 0}, Case{"-", 0}, Case{".", 0}, Case{"1 2", 1},
                       Case{"1,5", 1}, Case{"0x10", 0}, Case{"1e999", std::numeric_limits<double>::infinity()},
                       Case{"-1e999", -std::numeric_limits<double>::infinity()}, Case{"1e-999", 0}}) {
    EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in;
    double out;
  };
  for (const Case c : {Case{2.5, 2}, Case{3.5, 4}, Case{6.5, 6}, Case{7.5, 8}, Case{0.5, 0}, Case{-0.5, 0},
                       Case{-1.5, -2}, Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{-2.6, -3}}) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  }
}

// Rounding comes before the range check. 255.5 becomes 256, too big for a byte but fine for 16
// bits, and -32768.5 becomes -32768 and still fits.
TEST(BoxNumber, StoresOnlyWhatFitsTheField) {
  struct Case {
    const char* text;
    std::optional<int> byte;
    std::optional<int> int16;
  };
  for (const Case& c : {Case{"12abc", 12, 12}, Case{"", 0, 0}, Case{"255", 255, 255}, Case{"255.5", std::nullopt, 256},
                        Case{"256", std::nullopt, 256}, Case{"-1", std::nullopt, -1}, Case{"-0.5", 0, 0},
                        Case{"32767", std::nullopt, 32767}, Case{"32768", std::nullopt, std::nullopt},
                        Case{"-32768", std::nullopt, -32768}, Case{"-32768.5", std::nullopt, -32768},
                        Case{"-32769", std::nullopt, std::nullopt}, Case{"1e10", std::nullopt, std::nullopt},
                        Case{"1e999", std::nullopt, std::nullopt}}) {
    const auto b = BoxByte(c.text);
    const auto w = BoxInt16(c.text);
    // Both results are widened to int, so that one table serves the two field types and an absent
    // value stays distinct from 0.
    EXPECT_EQ(b ? std::optional<int>(*b) : std::nullopt, c.byte) << '"' << c.text << '"';
    EXPECT_EQ(w ? std::optional<int>(*w) : std::nullopt, c.int16) << '"' << c.text << '"';
  }
}

TEST(BoxText, DecimalWithSign) {
  EXPECT_EQ(BoxText(0), "0");
  EXPECT_EQ(BoxText(-32768), "-32768");
  EXPECT_EQ(BoxText(255), "255");
}

// The field is 32 bytes wide: "Maze" takes 4 and gets 28 blanks.
TEST(NameFieldFromCodePoints, LatinOneBytesCutAndPadded) {
  EXPECT_EQ(FieldText(NameFieldFromCodePoints(U"Maze")), "Maze" + std::string(28, ' '));
  EXPECT_EQ(FieldText(NameFieldFromCodePoints(std::u32string(40, U'x'))), std::string(32, 'x'));
  // Five Latin-1 characters and two question marks make 7, leaving 25 blanks.
  EXPECT_EQ(FieldText(NameFieldFromCodePoints(U"Caf\u00e9 \u20ac\U0001F600")),
            "Caf\xe9 ??" + std::string(25, ' '))
      << "é is one Latin-1 byte; the euro sign and the emoji are not Latin-1";
  // The cut counts characters, not UTF-16 units or UTF-8 bytes.
  const std::u32string emojis(40, U'\U0001F600');
  // These 40 characters are 80 UTF-16 units; a cut by units would leave 16 marks instead of 32.
  EXPECT_EQ(FieldText(NameFieldFromCodePoints(emojis)), std::string(32, '?'));
}

}  // namespace
}  // namespace gv
