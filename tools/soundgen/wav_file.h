// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The RIFF/WAVE container for 16-bit mono PCM, written field by field, little-endian.

#include <cstdint>
#include <vector>

namespace gv::sound {

/// The bytes of a WAV file holding `pcm` as 16-bit mono at `sampleRate`.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate);

}  // namespace gv::sound
