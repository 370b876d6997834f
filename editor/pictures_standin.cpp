// A small stand-in for the shared pictures library, built only while that library has no target of
// its own; it follows the contract of shared/pictures/picture_library.h.
#include "shared/pictures/picture_library.h"

#include <QImageReader>
#include <QString>

namespace gv {
namespace fs = std::filesystem;

// Walks the name one part at a time from `folder`. Each part is tried as spelled first and only
// then without regard to case, so "schemes\3_Back.bmp" also finds "Schemes/3_back.BMP" where file
// names are case-sensitive.
std::optional<fs::path> ResolvePictureName(const fs::path& folder, std::string_view relativeName) {
  fs::path here = folder;
  std::string name(relativeName);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::size_t start = 0;
  // The last part sets `start` to size + 1, which ends the loop: for "a/b" it goes 0, 2, 4.
  while (start <= name.size()) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? name.size() + 1 : slash + 1;
    if (part.empty()) continue;
    std::error_code ec;
    if (fs::exists(here / part, ec)) {
      here /= part;
      continue;
    }
    bool found = false;
    // A folder that cannot be opened yields an empty iteration through `ec`, so the part counts as
    // not found.
    for (const auto& entry : fs::directory_iterator(here, ec)) {
      if (QString::fromStdString(entry.path().filename().string()).compare(QString::fromStdString(part), Qt::CaseInsensitive) == 0) {
        here = entry.path();
        found = true;
        break;
      }
    }
    if (!found) return std::nullopt;
  }
  std::error_code ec;
  // A name that ends on a folder, as an empty one does, is refused here.
  if (!fs::is_regular_file(here, ec)) return std::nullopt;
  return here;
}

// Makes pixels of the key colour fully transparent and all others opaque; alpha in the source is
// ignored, since it is forced to 255 before the comparison.
QImage ApplyWhiteKey(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      line[x] = (line[x] | 0xFF000000u) == kWhiteKey ? 0u : (line[x] | 0xFF000000u);
    }
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

PictureResult LoadPicture(const fs::path& imageFolder, std::string_view relativeName, QSize size, bool keyed) {
  PictureResult result;
  const auto path = ResolvePictureName(imageFolder, relativeName);
  if (!path) {
    result.error = "The picture " + std::string(relativeName) + " is missing from " + imageFolder.string() + ".";
    return result;
  }
  QImageReader reader(QString::fromStdString(path->string()));
  QImage image = reader.read();
  if (image.isNull()) {
    result.error = "The picture " + path->string() + " could not be read.";
    return result;
  }
  // Scaling comes before keying and takes the nearest pixel. Smooth scaling would blend the key
  // colour into its neighbours, and those mixed shades would no longer match the key.
  if (image.size() != size) image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  result.image = keyed ? ApplyWhiteKey(image) : image.convertToFormat(QImage::Format_RGB32);
  return result;
}

// Background 3 gives "schemes\3_Back.bmp"; ResolvePictureName turns the backslash into a slash.
SchemeFileNames SchemeFileNamesFor(const SchemeSet& s) {
  return {"schemes\\" + std::to_string(s.background) + "_Back.bmp", "schemes\\" + std::to_string(s.food) + "_food.bmp",
          "schemes\\" + std::to_string(s.wall1) + "_wall.bmp", "schemes\\" + std::to_string(s.wall2) + "_wall2.bmp"};
}

// All or nothing: `current` is assigned only after all four pictures have loaded, so a failure
// leaves the old set whole. An empty string means success.
std::string LoadSchemes(SchemePictures& current, const fs::path& imageFolder, const SchemeSet& schemes) {
  const SchemeFileNames names = SchemeFileNamesFor(schemes);
  SchemePictures next;
  const QSize cell(22, 22);
  auto food = LoadPicture(imageFolder, names.food, cell, true);
  if (!food) return food.error;
  auto wall1 = LoadPicture(imageFolder, names.wall1, cell, true);
  if (!wall1) return wall1.error;
  auto wall2 = LoadPicture(imageFolder, names.wall2, cell, true);
  if (!wall2) return wall2.error;
  auto back = LoadPicture(imageFolder, names.background, QSize(418, 418), false);
  if (!back) return back.error;
  current = {back.image, food.image, wall1.image, wall2.image};
  return {};
}

}  // namespace gv
