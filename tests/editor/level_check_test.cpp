// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's side of the level check: the panel's lines, the Save As question, the boxes' reasons.
#include <gtest/gtest.h>

#include "editor/level_check.h"

namespace gv {
namespace {

using levels::IssueWeight;
using levels::LevelIssue;

// A line is the weight, a colon, the text with its first letter raised, and a full stop. A text
// that begins with a digit, such as "3 open cells", keeps its start unchanged.
TEST(LevelCheckText, LinesAreSentencesThatSayHowMuchTheyMatter) {
  EXPECT_EQ(IssueLine({IssueWeight::Problem, "the Gobbler starts on a wall", {{1, 1}}}),
            "Problem: The Gobbler starts on a wall.");
  EXPECT_EQ(IssueLine({IssueWeight::Advice, "3 open cells cannot be reached", {}}),
            "Advice: 3 open cells cannot be reached.");
}

// Without issues there is no question at all, which differs from an empty text. With seven
// problems the first five are named and the rest counted: 7 - 5 gives "and 2 more".
TEST(LevelCheckText, SaveAsAsksOnlyWhenThereAreProblemsAndNamesAtMostFive) {
  EXPECT_FALSE(SaveWithProblemsQuestion(3, {}));
  EXPECT_EQ(SaveWithProblemsQuestion(3, {{IssueWeight::Problem, "the level has no pellet to eat", {}}}),
            "Level 3 has problems: the level has no pellet to eat. Save anyway?");
  std::vector<LevelIssue> many;
  for (int i = 1; i <= 7; ++i) many.push_back({IssueWeight::Problem, "p" + std::to_string(i), {}});
  EXPECT_EQ(SaveWithProblemsQuestion(12, many), "Level 12 has problems: p1; p2; p3; p4; p5; and 2 more. Save anyway?");
}

TEST(LevelCheckText, BoxesSayWhyAValueWillNotWork) {
  struct Case {
    BoxField field;
    const char* text;
    const char* reason;  // part of the reason; nullptr when the value is fine
  };
  // The rows sit on both sides of each limit. For a start cell 18 is the last on the board, 19 to
  // 255 can be stored but lie off it, and 256 or -1 can't be stored. An item delay has such a
  // middle range too, from 32747.
  const Case cases[] = {
      {BoxField::StartCell, "0", nullptr},
      {BoxField::StartCell, "18", nullptr},
      {BoxField::StartCell, "18.4", nullptr},
      {BoxField::StartCell, "19", "Off the board"},
      {BoxField::StartCell, "255", "Off the board"},
      {BoxField::StartCell, "256", "Not stored"},
      {BoxField::StartCell, "-1", "Not stored"},
      {BoxField::StartCell, "", nullptr},  // counts as 0
      {BoxField::Signed16, "-32768", nullptr},
      {BoxField::Signed16, "32768", "Not stored"},
      {BoxField::Signed16, "1e9", "Not stored"},
      {BoxField::ItemDelay, "32746", nullptr},
      {BoxField::ItemDelay, "32747", "may never appear"},
      {BoxField::ItemDelay, "40000", "Not stored"},
  };
  for (const Case& c : cases) {
    const auto reason = BoxValueProblem(c.field, c.text);
    if (c.reason == nullptr) {
      // The message dereferences the reason, which is sound because it is evaluated only when the
      // check fails, and then a reason exists.
      EXPECT_FALSE(reason) << c.text << ": " << *reason;
    } else {
      // ASSERT leaves the test here, so the next line never dereferences an empty reason.
      ASSERT_TRUE(reason) << c.text;
      EXPECT_NE(reason->find(c.reason), std::string::npos) << c.text << ": " << *reason;
    }
  }
  // 32 characters still fit. 33 are too many even if each accented letter took only one byte.
  EXPECT_FALSE(NameProblem(std::u32string(32, U'x')));
  EXPECT_TRUE(NameProblem(std::u32string(33, U'\u00e9')));
}

}  // namespace
}  // namespace gv
