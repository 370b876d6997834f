// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/status_text.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// Pins the exact text of the status line: FormatGrouped puts commas between thousands, ScoreText
// gives the score times ten in that same form, and LifeText appends the plain number to its label.
TEST(StatusText, GroupsOfThreeNothingForZeroAndASignForNegatives) {
  // The last row has no positive counterpart in long long, so its digits cannot come from simply
  // negating the value.
  const std::pair<long long, const char*> table[] = {
      {0, ""},
      {1, "1"},
      {10, "10"},
      {999, "999"},
      {1000, "1,000"},
      {1230, "1,230"},
      {9990, "9,990"},
      {100000, "100,000"},
      {999999, "999,999"},
      {1000000, "1,000,000"},
      {123456789, "123,456,789"},
      {1234567890, "1,234,567,890"},
      {21474836470, "21,474,836,470"},
      {-1, "-1"},
      {-1230, "-1,230"},
      {-999999, "-999,999"},
      {-21474836480, "-21,474,836,480"},
      {std::numeric_limits<long long>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : table) EXPECT_EQ(FormatGrouped(value), text) << value;
}

TEST(StatusText, TheScoreShowsTenTimesLarger) {
  EXPECT_EQ(ScoreText(123), "1,230");
  EXPECT_EQ(ScoreText(0), "");
  EXPECT_EQ(ScoreText(999), "9,990");
  // Ten times the largest 32-bit score needs a 64-bit product.
  EXPECT_EQ(ScoreText(2147483647), "21,474,836,470");
  EXPECT_EQ(ScoreText(-2147483647 - 1), "-21,474,836,480");
}

TEST(StatusText, LivesAfterTheLabel) {
  EXPECT_EQ(LifeText(3), "LIFE : 3");
  // Unlike a zero score, zero lives are written out.
  EXPECT_EQ(LifeText(0), "LIFE : 0");
  EXPECT_EQ(LifeText(-1), "LIFE : -1");
  EXPECT_EQ(LifeText(32767), "LIFE : 32767");
}

}  // namespace
}  // namespace gv
