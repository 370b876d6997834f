// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/pictures/bitmap_check.h"

#include <cstddef>

namespace gv {
namespace {

// Vets the raw bytes of a Windows bitmap in stages: signature and header kind, dimensions and
// depth, compression, palette, then pixel data. The first stage that fails returns its message,
// and an empty string means that all passed. The byte readers check no bounds themselves, so each
// size check has to stay ahead of the reads that rely on it.
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCompressionRgb = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitfields = 3;

// Joins the bytes low one first, so neither alignment nor the host's byte order matters: 0x36 0x04
// gives 0x0436. The 32-bit result lets U32 shift the upper half by 16 without overflow.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return U16(b, at) | U16(b, at + 2) << 16;
}
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }

// Walks a run-length stream to its end-of-bitmap mark. A stream that runs off the end of the file is
// truncated; the decoder would show the missing part as a blank instead of failing.
bool RleStreamIsWhole(std::span<const std::uint8_t> data, bool fourBit) {
  std::size_t at = 0;
  // Both bytes of a pair must exist before they are read. A skip past the end simply stops the
  // loop, which counts as truncated.
  while (at + 2 <= data.size()) {
    const std::uint8_t count = data[at];
    const std::uint8_t value = data[at + 1];
    at += 2;
    if (count != 0) continue;  // an encoded run: its two bytes are all there is
    if (value == 0) continue;  // end of line
    if (value == 1) return true;  // end of bitmap
    if (value == 2) {  // delta: two more bytes
      at += 2;
      continue;
    }
    // Five 4-bit pixels take 3 bytes and are padded to 4; three 8-bit pixels also take 3 and
    // become 4.
    std::size_t bytes = fourBit ? (value + 1u) / 2u : value;  // an absolute run, padded to a word
    at += bytes + (bytes & 1u);
  }
  return false;
}

}  // namespace

std::string CheckBitmapBytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeaderSize + 12) return "the file is too short to be a bitmap";
  if (bytes[0] != 'B' || bytes[1] != 'M') return "the file is not a Windows bitmap";
  const std::uint32_t offBits = U32(bytes, 10);
  const std::uint32_t headerSize = U32(bytes, 14);
  const bool coreHeader = headerSize == 12;
  if (!coreHeader && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 64 &&
      headerSize != 108 && headerSize != 124)
    return "the bitmap has a header of unknown kind";
  // Guarantees the field reads below: a 40-byte header needs 54 bytes, and the last field read
  // ends at byte 49.
  if (kFileHeaderSize + headerSize > bytes.size()) return "the bitmap is truncated in its header";

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  // A 12-byte header stores neither this nor a colour count, so these defaults stand:
  // uncompressed, with a full palette.
  std::uint32_t compression = kCompressionRgb;
  std::uint32_t coloursUsed = 0;
  if (coreHeader) {
    width = U16(bytes, 18);
    height = U16(bytes, 20);
    planes = U16(bytes, 22);
    bitCount = U16(bytes, 24);
  } else {
    width = I32(bytes, 18);
    height = I32(bytes, 22);
    planes = U16(bytes, 26);
    bitCount = U16(bytes, 28);
    compression = U32(bytes, 30);
    coloursUsed = U32(bytes, 46);
  }
  // Held in 64 bits, so negating even -2147483648 cannot overflow.
  if (height < 0) height = -height;  // stored top-down
  if (width <= 0 || height <= 0) return "the bitmap has no pixels";
  if (width > kMaxBitmapSide || height > kMaxBitmapSide) return "the bitmap is too large";
  if (planes != 1) return "the bitmap has a bad plane count";
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return "the bitmap has an unknown colour depth";

  const bool rle = compression == kCompressionRle8 || compression == kCompressionRle4;
  if (compression == kCompressionRle8 && bitCount != 8) return "the bitmap's compression does not fit its depth";
  if (compression == kCompressionRle4 && bitCount != 4) return "the bitmap's compression does not fit its depth";
  if (compression == kCompressionBitfields && bitCount != 16 && bitCount != 32)
    return "the bitmap's compression does not fit its depth";
  if (compression != kCompressionRgb && !rle && compression != kCompressionBitfields)
    return "the bitmap uses a compression we do not read";

  // Palette (and the colour masks that follow a short header) must lie inside the file.
  std::uint64_t tables = 0;
  if (compression == kCompressionBitfields && headerSize == 40) tables += 12;
  if (bitCount <= 8) {
    // At 8 bits this is 256 entries: 768 bytes after a 12-byte header, 1024 after the others. A
    // stored count of 0 means the full number.
    const std::uint64_t most = 1u << bitCount;
    if (coloursUsed > most) return "the bitmap's palette is too long";
    tables += (coloursUsed != 0 ? coloursUsed : most) * (coreHeader ? 3u : 4u);
  }
  if (kFileHeaderSize + headerSize + tables > bytes.size()) return "the bitmap is truncated in its palette";
  // An offset equal to the file size passes and yields empty data, which both pixel checks below
  // reject.
  if (offBits < kFileHeaderSize + headerSize || offBits > bytes.size())
    return "the bitmap's pixel data lies outside the file";

  const auto data = bytes.subspan(offBits);
  if (rle) {
    if (!RleStreamIsWhole(data, compression == kCompressionRle4)) return "the bitmap is truncated in its pixel data";
    return {};
  }
  // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, hence 16 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitCount + 31u) / 32u * 4u;
  if (stride * static_cast<std::uint64_t>(height) > data.size()) return "the bitmap is truncated in its pixel data";
  return {};
}

}  // namespace gv
