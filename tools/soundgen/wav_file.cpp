// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/soundgen/wav_file.h"

#include <string_view>

namespace gv::sound {
namespace {

// Builds a WAV file in memory: a 44-byte header, then the samples. The helpers append tags and
// little-endian numbers, so the order of calls in EncodeWav is the file layout.
void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Lowest byte first on any host: 22050 (0x5622) becomes 22 56 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  Put(out, "RIFF");
  // Counts what follows this field, hence 44 - 8 header bytes plus data: 100 samples give 236.
  Put32(out, 36 + dataBytes);
  Put(out, "WAVE");
  Put(out, "fmt ");
  // Size of the format fields up to the data tag.
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);  // bytes per second
  Put16(out, 2);                                            // bytes per frame
  Put16(out, 16);                                           // bits per sample
  Put(out, "data");
  Put32(out, dataBytes);
  // The cast keeps the two's complement bits: -2 is stored as FE FF.
  for (std::int16_t s : pcm) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

}  // namespace gv::sound
