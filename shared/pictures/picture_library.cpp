// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/pictures/picture_library.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>
#include <fstream>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "shared/pictures/bitmap_check.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// Far above any picture we ship (418 x 418 x 4 bytes is under 700 KB); keeps a stray huge file from
// being read into memory.
constexpr std::uintmax_t kMaxPictureFileSize = 64u * 1024u * 1024u;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Our file names are plain ASCII, so ASCII folding matches exactly what the game asks for and never
// depends on the locale.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

// The components of a relative name, or nothing when the name is empty or would leave the folder.
std::optional<std::vector<std::string>> SplitRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '\\' || name.front() == '/') return std::nullopt;
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = end + 1;
  }
  // A drive ("C:") names another disk, not a folder below ours.
  if (parts.empty() || (parts.front().size() == 2 && parts.front()[1] == ':')) return std::nullopt;
  return parts;
}

// The entry of `dir` called `name` in any letter case: the exact spelling when it exists, else the
// first match in byte order, so the choice does not depend on the order the folder lists its entries.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& name, bool wantDirectory) {
  std::error_code ec;
  auto fits = [&](const fs::path& p) {
    return wantDirectory ? fs::is_directory(p, ec) : fs::is_regular_file(p, ec);
  };
  if (fs::path exact = dir / name; fits(exact)) return exact;
  std::optional<fs::path> best;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& candidate = it->path();
    const std::string entry = candidate.filename().string();
    if (!SameIgnoringCase(entry, name) || !fits(candidate)) continue;
    if (!best || entry < best->filename().string()) best = candidate;
  }
  return best;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Every pixel's colour with alpha set to opaque: a bitmap's colour is what the key tests, and any
// alpha a file carries plays no part in drawing.
QImage OpaqueCopy(const QImage& decoded) {
  const QImage straight = decoded.convertToFormat(QImage::Format_ARGB32);
  QImage out(straight.size(), QImage::Format_RGB32);
  for (int y = 0; y < straight.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < straight.width(); ++x) dst[x] = 0xFF000000u | (src[x] & 0x00FFFFFFu);
  }
  return out;
}

std::optional<QByteArray> ReadWholeFile(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxPictureFileSize) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<fs::path> ResolvePictureName(const fs::path& folder, std::string_view relativeName) {
  const auto parts = SplitRelativeName(relativeName);
  if (!parts) return std::nullopt;
  fs::path at = folder;
  for (std::size_t i = 0; i < parts->size(); ++i) {
    const bool last = i + 1 == parts->size();
    auto next = FindEntry(at, (*parts)[i], !last);
    if (!next) return std::nullopt;
    at = std::move(*next);
  }
  return at;
}

namespace {

// A picture file's place and bytes, for a picture asked for at `size`; nothing, with the error in
// `result`, where the size cannot be made or the file is outside the folder, missing or unreadable.
std::optional<std::pair<fs::path, QByteArray>> PictureFileBytes(const fs::path& imageFolder, std::string_view relativeName,
                                                                QSize size, PictureResult& result) {
  if (!size.isValid() || size.isEmpty() || size.width() > kMaxBitmapSide || size.height() > kMaxBitmapSide) {
    result.error = "picture " + Quoted(relativeName) + " was asked for at a size that cannot be made";
    return std::nullopt;
  }
  if (!SplitRelativeName(relativeName)) {
    result.error = "picture name " + Quoted(relativeName) + " does not name a file inside " +
                   Quoted(imageFolder.string());
    return std::nullopt;
  }
  const auto path = ResolvePictureName(imageFolder, relativeName);
  if (!path) {
    result.error = "picture " + Quoted(relativeName) + " is missing from " + Quoted(imageFolder.string());
    return std::nullopt;
  }
  const auto bytes = ReadWholeFile(*path);
  if (!bytes) {
    result.error = "picture " + Quoted(path->string()) + " cannot be read";
    return std::nullopt;
  }
  return std::pair{*path, *bytes};
}

}  // namespace

PictureResult LoadPicture(const fs::path& imageFolder, std::string_view relativeName, QSize size, bool keyed) {
  PictureResult result;
  const auto file = PictureFileBytes(imageFolder, relativeName, size, result);
  if (!file) return result;
  const auto& [path, bytes] = *file;
  const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  if (std::string fault = CheckBitmapBytes({raw, static_cast<std::size_t>(bytes.size())}); !fault.empty()) {
    result.error = "picture " + Quoted(path.string()) + " is damaged: " + fault;
    return result;
  }

  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  reader.setDecideFormatFromContent(false);
  const QImage decoded = reader.read();
  if (decoded.isNull()) {
    result.error =
        "picture " + Quoted(path.string()) + " is damaged: " + reader.errorString().toStdString();
    return result;
  }

  // Nearest-neighbour scaling: every pixel keeps one of the file's own colours, so pixel art stays
  // crisp and no edge is blended into a near-white that the key would then draw as a pale fringe.
  QImage picture = OpaqueCopy(decoded);
  if (picture.size() != size) {
    picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (picture.format() != QImage::Format_RGB32) picture = picture.convertToFormat(QImage::Format_RGB32);
  }
  result.image = keyed ? ApplyWhiteKey(picture) : std::move(picture);
  return result;
}

QImage ApplyWhiteKey(const QImage& image) {
  if (image.isNull()) return {};
  const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(straight.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < straight.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < straight.width(); ++x) {
      const QRgb colour = src[x] | 0xFF000000u;
      // Fully transparent or fully opaque only, so premultiplied and straight values coincide.
      dst[x] = colour == kWhiteKey ? 0u : colour;
    }
  }
  return out;
}

PictureResult LoadKeyedIcon(const fs::path& imageFolder, std::string_view relativeName, QSize size) {
  PictureResult result;
  const auto file = PictureFileBytes(imageFolder, relativeName, size, result);
  if (!file) return result;
  const auto& [path, bytes] = *file;
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QImage image = reader.read();
  if (image.isNull()) {
    result.error = "picture " + Quoted(path.string()) + " cannot be read: " + reader.errorString().toStdString();
    return result;
  }
  // Smooth: an icon's own soft edges are alpha, which the key leaves alone.
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == kWhiteKey) line[x] = 0;
    }
  }
  result.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return result;
}

SchemeFileNames SchemeFileNamesFor(const SchemeSet& schemes) {
  auto name = [](std::uint8_t n, const char* suffix) {
    return "schemes\\" + std::to_string(static_cast<unsigned>(n)) + suffix;
  };
  return {name(schemes.background, "_Back.bmp"), name(schemes.food, "_food.bmp"), name(schemes.wall1, "_wall.bmp"),
          name(schemes.wall2, "_wall2.bmp")};
}

std::string LoadSchemes(SchemePictures& current, const fs::path& imageFolder, const SchemeSet& schemes,
                        std::string* failedName) {
  const SchemeFileNames names = SchemeFileNamesFor(schemes);
  constexpr QSize kCell(22, 22);
  constexpr QSize kArena(418, 418);
  // Loaded aside and swapped in whole: a failure must never leave the drawing code an empty picture.
  SchemePictures next;
  for (auto [target, name, size, keyed] :
       {std::tuple{&next.food, &names.food, kCell, true}, std::tuple{&next.wall1, &names.wall1, kCell, true},
        std::tuple{&next.wall2, &names.wall2, kCell, true},
        std::tuple{&next.background, &names.background, kArena, false}}) {
    PictureResult loaded = LoadPicture(imageFolder, *name, size, keyed);
    if (!loaded) {
      if (failedName != nullptr) *failedName = *name;
      return loaded.error;
    }
    *target = std::move(loaded.image);
  }
  current = std::move(next);
  return {};
}

}  // namespace gv
