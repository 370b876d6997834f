// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which scheme number a file picked in the scheme window stands for.

#include <optional>
#include <string>
#include <string_view>

namespace gv {

/// The four pictures of a scheme set, in the order of its bytes.
enum class SchemeSlot { Background = 0, Food = 1, Wall1 = 2, Wall2 = 3 };

struct SchemePickRule {
  /// The file dialog's filter as the user sees it, then its pattern.
  std::string_view filterText;
  std::string_view filterPattern;
  /// The ending a picked name must have, in lower case.
  std::string_view ending;
};

/// The rule of one preview.
const SchemePickRule& PickRuleFor(SchemeSlot slot);

/// The scheme number of a picked file: the one character before the ending (letter case ignored)
/// as a digit, any other character giving 0. Empty when the name does not end as the rule says.
std::optional<int> PickedSchemeNumber(std::string_view chosenPath, SchemeSlot slot);

}  // namespace gv
