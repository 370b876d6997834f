// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small hand-made Windows bitmaps and a scratch folder for the picture tests.

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace gv::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  PutU16(b, at, v & 0xFFFFu);
  PutU16(b, at + 2, v >> 16);
}

/// A bitmap with a 40-byte header: `palette` (BGRA quads) and `pixels` (already padded rows) as given.
inline Bytes MakeBmp(int width, int height, int bitCount, std::uint32_t compression, const Bytes& palette,
                     const Bytes& pixels) {
  const std::size_t offBits = 14 + 40 + palette.size();
  Bytes b(offBits, 0);
  b[0] = 'B';
  b[1] = 'M';
  PutU32(b, 2, static_cast<std::uint32_t>(offBits + pixels.size()));
  PutU32(b, 10, static_cast<std::uint32_t>(offBits));
  PutU32(b, 14, 40);
  PutU32(b, 18, static_cast<std::uint32_t>(width));
  PutU32(b, 22, static_cast<std::uint32_t>(height));
  PutU16(b, 26, 1);
  PutU16(b, 28, static_cast<std::uint32_t>(bitCount));
  PutU32(b, 30, compression);
  PutU32(b, 34, static_cast<std::uint32_t>(pixels.size()));
  PutU32(b, 46, static_cast<std::uint32_t>(palette.size() / 4));
  std::copy(palette.begin(), palette.end(), b.begin() + 54);
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

/// A 24-bit bitmap of `image` (bottom-up rows, padded to four bytes).
inline Bytes Bmp24(const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  const int stride = (w * 3 + 3) / 4 * 4;
  Bytes pixels(static_cast<std::size_t>(stride * h), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = image.pixel(x, h - 1 - y);
      const auto at = static_cast<std::size_t>(y * stride + x * 3);
      pixels[at] = static_cast<std::uint8_t>(qBlue(c));
      pixels[at + 1] = static_cast<std::uint8_t>(qGreen(c));
      pixels[at + 2] = static_cast<std::uint8_t>(qRed(c));
    }
  }
  return MakeBmp(w, h, 24, 0, {}, pixels);
}

/// An image of one colour.
inline QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (;;) {
      m_path = std::filesystem::temp_directory_path() / ("gv-pictures-" + std::to_string(random()));
      if (std::filesystem::create_directory(m_path)) break;
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace gv::test
