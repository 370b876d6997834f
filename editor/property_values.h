// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the property windows turn what is typed into stored field values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/levelfile/level_record.h"

namespace gv {

/// The text's leading number: leading blanks, an optional sign, digits with an optional fraction
/// and exponent; the rest is ignored. A text with no leading number counts as 0.
double LeadingNumber(std::string_view text);

/// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

/// The whole number a box's text stands for, when it fits in [low, high]; empty otherwise.
std::optional<int> BoxNumber(std::string_view text, int low, int high);

/// For an unsigned 8-bit field (positions).
std::optional<std::uint8_t> BoxByte(std::string_view text);
/// For a signed 16-bit field (delays, times, amounts).
std::optional<std::int16_t> BoxInt16(std::string_view text);

/// A number as a box shows it: decimal, minus sign when negative, no leading blank.
std::string BoxText(int value);

/// A level name from Unicode code points: one byte per character (Latin-1; any other character
/// becomes '?'), cut after 32 characters or padded with blanks to 32.
TextField NameFieldFromCodePoints(std::u32string_view text);
/// The same bytes before the cut: one per character, any length.
std::string NameBytesFromCodePoints(std::u32string_view text);

}  // namespace gv
