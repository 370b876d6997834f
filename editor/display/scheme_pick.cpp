// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/scheme_pick.h"

#include <array>
#include <cctype>

namespace gv {
namespace {

// Derives a scheme number from the name of a picked file. PickRuleFor indexes this table with the
// slot's value, so the rows must keep the order of SchemeSlot. PickedSchemeNumber takes its ending
// from the same row that supplies the dialog's filter.
constexpr std::array<SchemePickRule, 4> kRules{{
    {"*_back.bmp (Background Scheme)", "?_back.bmp", "_back.bmp"},
    {"*_food.bmp (Food Scheme)", "?_food.bmp", "_food.bmp"},
    {"*_wall.bmp (Wall #1 Scheme)", "?_wall.bmp", "_wall.bmp"},
    {"*_wall2.bmp (Wall #2 Scheme)", "?_wall2.bmp", "_wall2.bmp"},
}};

}  // namespace

const SchemePickRule& PickRuleFor(SchemeSlot slot) { return kRules[static_cast<std::size_t>(slot)]; }

std::optional<int> PickedSchemeNumber(std::string_view chosenPath, SchemeSlot slot) {
  const std::string_view ending = PickRuleFor(slot).ending;
  // One character must stand before the ending.
  if (chosenPath.size() <= ending.size()) return std::nullopt;
  const std::string_view tail = chosenPath.substr(chosenPath.size() - ending.size());
  for (std::size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != ending[i]) return std::nullopt;
  }
  // "7_food.bmp" gives 7 and "x_food.bmp" gives 0; "12_food.bmp" gives 2, since a single character
  // is read.
  const char c = chosenPath[chosenPath.size() - ending.size() - 1];
  return (c >= '0' && c <= '9') ? c - '0' : 0;
}

}  // namespace gv
