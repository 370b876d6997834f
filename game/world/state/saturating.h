// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arithmetic on the stored integer widths: computed in a wider type, then held at the ends of the
// range instead of wrapping (a counter stops at 32767, a score at 2^31 - 1).

#include <algorithm>
#include <cstdint>
#include <limits>

namespace gv {

/// `value` held inside the 16-bit signed range.
constexpr std::int16_t Saturate16(long long value) {
  return static_cast<std::int16_t>(std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
                                                         std::numeric_limits<std::int16_t>::max()));
}

/// `value` held inside the 32-bit signed range.
constexpr std::int32_t Saturate32(long long value) {
  return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
}

/// Adds `amount` to a 16-bit field, stopping at the ends of its range.
constexpr void AddSaturated(std::int16_t& field, long long amount) { field = Saturate16(field + amount); }

/// Adds `amount` to a 32-bit field, stopping at the ends of its range.
constexpr void AddSaturated(std::int32_t& field, long long amount) { field = Saturate32(field + amount); }

/// Counts one up, stopping at 32767.
constexpr void CountUp(std::int16_t& counter) { AddSaturated(counter, 1); }

}  // namespace gv
