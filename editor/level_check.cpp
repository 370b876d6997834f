// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_check.h"

#include "editor/property_values.h"

namespace gv {

// Words the findings of the level check and the reasons a typed value will not work as sentences
// for the editor. The functions keep no state and only read their arguments. Those that return an
// optional give nothing when there is no complaint, so a caller tests the result before showing
// it.
std::string IssueLine(const levels::LevelIssue& issue) {
  std::string text = issue.message;
  // Only an ASCII small letter is raised, so a message that opens with a count, like "3 open
  // cells", stays as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  text += '.';
  return (issue.weight == levels::IssueWeight::Problem ? "Problem: " : "Advice: ") + text;
}

std::optional<std::string> SaveWithProblemsQuestion(int n, const std::vector<levels::LevelIssue>& flaws) {
  if (flaws.empty()) return std::nullopt;
  constexpr std::size_t kNamed = 5;
  std::string text = "Level " + std::to_string(n) + " has problems: ";
  for (std::size_t i = 0; i < flaws.size() && i < kNamed; ++i) {
    if (i > 0) text += "; ";
    text += flaws[i].message;
  }
  // With 7 flaws, five are named and "; and 2 more" follows.
  if (flaws.size() > kNamed) text += "; and " + std::to_string(flaws.size() - kNamed) + " more";
  text += ". Save anyway?";
  return text;
}

std::optional<std::string> BoxValueProblem(BoxField field, std::string_view text) {
  switch (field) {
    case BoxField::StartCell: {
      const auto value = BoxByte(text);
      if (!value) return "Not stored: a start cell is a number from 0 to 255; the field keeps its value.";
      // BoxByte has already limited the value to 0..255, so only the upper edge needs a test here.
      if (*value >= kGridSize)
        return "Off the board: the board's columns and rows are 0 to 18, and the game refuses a start outside them.";
      return std::nullopt;
    }
    case BoxField::Signed16:
    case BoxField::ItemDelay: {
      const auto value = BoxInt16(text);
      if (!value) return "Not stored: this box holds a number from -32768 to 32767; the field keeps its value.";
      // The limit itself counts as too late: a delay of exactly 32767 - kSlowestSpeed is already
      // reported.
      if (field == BoxField::ItemDelay && *value + levels::kSlowestSpeed >= 32767)
        return "The item may never appear: the game's tick counter stops at 32767, and the speed setting adds up to " +
               std::to_string(levels::kSlowestSpeed) + " to the delay.";
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::string> NameProblem(std::u32string_view text) {
  // The length is counted in UTF-32 units, not bytes, and a name of exactly kTextFieldSize still
  // fits.
  if (text.size() <= kTextFieldSize) return std::nullopt;
  return "Too long: only the first 32 characters of the name are stored.";
}

}  // namespace gv
