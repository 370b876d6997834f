// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the status bar and of the hall of fame's numbers.

#include <cstdint>
#include <string>

namespace gv {

/// A number in the "###,###,###" form: groups of three digits joined by ",", no leading zeros,
/// a minus sign for a negative value, and nothing at all for 0.
std::string FormatGrouped(long long value);

/// An internal score as the player sees it: ten times larger, grouped.
std::string ScoreText(std::int32_t score);

/// Panel 1 of the status bar: "LIFE : " and the lives left.
std::string LifeText(std::int16_t lives);

}  // namespace gv
