// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A look at a Windows bitmap's headers before it is decoded. The decoder fills a truncated file's
// missing rows with whatever it likes and reports success, and a hostile header can ask for a huge
// picture; both are caught here. Standard library only.

#include <cstdint>
#include <span>
#include <string>

namespace gv {

/// The largest width or height accepted from a bitmap file; our largest picture is 418 x 418.
inline constexpr std::int64_t kMaxBitmapSide = 4096;

/// Empty when `bytes` holds a whole Windows bitmap of a kind we decode, else what is wrong with it.
std::string CheckBitmapBytes(std::span<const std::uint8_t> bytes);

}  // namespace gv
