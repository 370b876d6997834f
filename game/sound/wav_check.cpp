// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/wav_check.h"

#include <fstream>
#include <string_view>
#include <vector>

namespace gv::sound {
namespace {

// Our longest sound is a few hundred kilobytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxWavBytes = 32u * 1024u * 1024u;

// Walks the chunks of a WAV file and returns a phrase for what is wrong, or an empty string for a
// playable one. CheckWavFile reads the file whole and leaves the judgement to CheckWavBytes, which
// stops at the first sound data. The small readers build little-endian numbers byte by byte and
// test no bounds, so their callers must know that the bytes are there.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool TagIs(std::span<const std::uint8_t> b, std::size_t at, std::string_view tag) {
  for (std::size_t i = 0; i < 4; ++i)
    if (b[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
  return true;
}

}  // namespace

std::string CheckWavBytes(std::span<const std::uint8_t> bytes) {
  // The length is tested first, as the tags are read up to byte 11. The size field at byte 4 is
  // not looked at.
  if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) return "is not a WAV file";
  bool haveFormat = false;
  std::uint16_t channels = 0;
  std::uint16_t bits = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = Read32(bytes, at + 4);
    const std::size_t body = at + 8;
    // Subtracting cannot wrap, because the loop condition keeps body within the bytes.
    if (size > bytes.size() - body) return "is cut short";
    if (TagIs(bytes, at, "fmt ")) {
      // The fields below end at byte 15 of the chunk; a longer format chunk is accepted.
      if (size < 16) return "has a broken format chunk";
      const std::uint16_t format = Read16(bytes, body);
      channels = Read16(bytes, body + 2);
      const std::uint32_t rate = Read32(bytes, body + 4);
      const std::uint16_t frameBytes = Read16(bytes, body + 12);
      bits = Read16(bytes, body + 14);
      // The mixer takes the game's one format as it is, without converting.
      if (format != 1 || bits != 16 || channels != 1 || rate != kWavRate || frameBytes != 2)
        return "is not 16-bit mono PCM sound at 22050 Hz";
      haveFormat = true;
    } else if (TagIs(bytes, at, "data")) {
      if (!haveFormat) return "has its sound before its format";
      // The format test left one channel of 16 bits, so the divisor is 2 and an odd size is
      // refused.
      if (size == 0 || size % (channels * bits / 8) != 0) return "holds no whole sound samples";
      return "";
    }
    // A 5-byte chunk at 12 puts the next one at 26: 8 for the header, 5, and 1 of padding.
    at = body + size + (size & 1u);  // chunks are padded to an even length
  }
  return haveFormat ? "holds no sound" : "has no format chunk";
}

std::string CheckWavFile(const std::filesystem::path& file) {
  std::error_code ec;
  // A folder, or a path that cannot be looked up, counts as missing too.
  if (!std::filesystem::is_regular_file(file, ec)) return "is missing";
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot be read";
  // Tested before the buffer is allocated, so a huge file costs no memory.
  if (size > kMaxWavBytes) return "is too large for a sound of this game";
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // Fails both when the file did not open and when it gave fewer bytes than its size promised.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return "cannot be read";
  return CheckWavBytes(bytes);
}

}  // namespace gv::sound
