// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/property_values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace gv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number too large or too small for a double: infinite when its magnitude is above 1, else 0.
double OutOfRangeValue(std::string_view number) {
  // Example: "123e400" has three whole digits, so 2 + 400 = 402 and the result is infinite;
  // "0.001e-400" gives -3 - 400 = -403 and so 0.
  long magnitude = 0;  // the power of ten of the first non-zero digit
  std::size_t i = 0;
  long whole = 0;
  bool seenNonZero = false;
  while (i < number.size() && IsDigit(number[i])) {
    if (number[i] != '0') seenNonZero = true;
    if (seenNonZero) ++whole;
    ++i;
  }
  if (whole > 0) {
    magnitude = whole - 1;
  } else if (i < number.size() && number[i] == '.') {
    ++i;
    long zeros = 0;
    while (i < number.size() && number[i] == '0') ++i, ++zeros;
    magnitude = -(zeros + 1);
  }
  while (i < number.size() && number[i] != 'e' && number[i] != 'E') ++i;
  if (i < number.size()) {
    ++i;
    bool minus = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) minus = number[i++] == '-';
    long exponent = 0;
    while (i < number.size() && IsDigit(number[i])) {
      // Further digits are consumed but no longer added once the exponent reaches a million, which
      // keeps a long digit string from overflowing it.
      if (exponent < 1000000) exponent = exponent * 10 + (number[i] - '0');
      ++i;
    }
    magnitude += minus ? -exponent : exponent;
  }
  return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

// Reads the number at the start of the text and ignores what follows: "12abc" gives 12, " -3.5e2x"
// gives -350, and text without a leading number gives 0.
double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t first = i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers but "." alone is not.
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when at least one digit follows its letter and sign.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead with `j` so that "2e+" leaves `i` at the letter and reads as 2.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  const std::string_view number = text.substr(first, i - first);
  // from_chars is locale-independent and takes no leading '+', so the sign is applied here.
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // from_chars leaves `value` untouched when out of range and does not tell too large from too
  // small, so the text itself decides.
  if (result.ec == std::errc::result_out_of_range) value = OutOfRangeValue(number);
  else if (result.ec != std::errc()) value = 0.0;
  return negative ? -value : value;
}

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1.0;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// Rounds before checking the range: with a high of 255, "255.4" is accepted as 255 while "255.5"
// becomes 256 and is refused. Empty text counts as 0.
std::optional<int> BoxNumber(std::string_view text, int low, int high) {
  const double rounded = RoundHalfEven(LeadingNumber(text));
  if (!(rounded >= low && rounded <= high)) return std::nullopt;  // also refuses infinities
  // The cast must follow the range check, as converting a double that does not fit an int is
  // undefined.
  return static_cast<int>(rounded);
}

std::optional<std::uint8_t> BoxByte(std::string_view text) {
  const auto n = BoxNumber(text, 0, 255);
  if (!n) return std::nullopt;
  return static_cast<std::uint8_t>(*n);
}

// Values outside the range are refused, not wrapped: "40000" gives nothing.
std::optional<std::int16_t> BoxInt16(std::string_view text) {
  const auto n = BoxNumber(text, -32768, 32767);
  if (!n) return std::nullopt;
  return static_cast<std::int16_t>(*n);
}

std::string BoxText(int value) { return std::to_string(value); }

// Writes exactly one byte per code point: U+00E9 becomes byte E9, U+20AC becomes '?'.
std::string NameBytesFromCodePoints(std::u32string_view text) {
  std::string bytes;
  for (char32_t c : text) bytes.push_back(c <= 0xFF ? static_cast<char>(static_cast<unsigned char>(c)) : '?');
  return bytes;
}

// Cutting the code points first is enough to bound the bytes, since each becomes one byte; a
// shorter text passes whole.
TextField NameFieldFromCodePoints(std::u32string_view text) {
  return MakeTextField(NameBytesFromCodePoints(text.substr(0, kTextFieldSize)));
}

}  // namespace gv
