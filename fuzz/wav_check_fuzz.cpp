// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the WAV check that guards every sound load.

#include <cstdint>
#include <span>

#include "game/sound/wav_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)gv::sound::CheckWavBytes(std::span<const std::uint8_t>(data, size));
  return 0;
}
