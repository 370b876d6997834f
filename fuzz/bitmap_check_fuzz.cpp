// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the bitmap header check that guards every picture load.

#include <cstdint>
#include <span>

#include "shared/pictures/bitmap_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)gv::CheckBitmapBytes(std::span<const std::uint8_t>(data, size));
  return 0;
}
