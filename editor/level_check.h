// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's side of the level check: what the check panel lists, the question Save As asks about
// a level with problems, and why a property box's value will not work in the game. The rules
// themselves are the level compiler's (shared/leveltext). Standard library only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/leveltext/level_rules.h"

namespace gv {

/// One line of the check panel: "Problem: " or "Advice: " and the finding, as a sentence.
std::string IssueLine(const levels::LevelIssue& issue);

/// The Save As question for level n, or nothing when `flaws` is empty. At most five are named; the
/// rest are counted.
std::optional<std::string> SaveWithProblemsQuestion(int n, const std::vector<levels::LevelIssue>& flaws);

/// What a property box holds, for the reason a value of it will not work.
enum class BoxField {
  StartCell,  // a start column or row: 0..255 stored, 0..18 on the board
  Signed16,   // delays, times, amounts: -32768..32767
  ItemDelay,  // an item's delay: as Signed16, and it must leave room for the speed setting
};

/// Why the box's text will not work as meant: the number does not fit the field (so the field keeps
/// its value), or it lies off the board or outside what the game accepts. Nothing when it is fine.
std::optional<std::string> BoxValueProblem(BoxField field, std::string_view text);

/// The error colour of a property box whose value will not work (a light red that keeps dark text
/// readable).
inline constexpr unsigned kValueProblemRgb = 0xFFB4B4;

/// Why a typed level name will not be stored as typed (longer than the 32-byte field).
std::optional<std::string> NameProblem(std::u32string_view text);

}  // namespace gv
