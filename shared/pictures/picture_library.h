// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures as both programs load them: bitmaps found by a relative, case-insensitive name below the
// image folder, scaled to their stated size, and keyed with pure white. QtGui only.

#include <QColor>
#include <QImage>
#include <QSize>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shared/levelfile/level_record.h"

namespace gv {

/// The colour key of every keyed picture: pure white is left out, every other colour is drawn.
inline constexpr QRgb kWhiteKey = 0xFFFFFFFFu;  // RGB(255, 255, 255)

/// A picture, or the reason it could not be loaded (naming the file).
struct PictureResult {
  QImage image;
  std::string error;
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

/// Finds `relativeName` ("item\\Protect.bmp"; '\\' or '/' separate folders) below `folder`, matching
/// each component without regard to letter case. Empty when there is no such file.
std::optional<std::filesystem::path> ResolvePictureName(const std::filesystem::path& folder,
                                                        std::string_view relativeName);

/// Loads a bitmap at exactly `size` (scaled when the file's size differs). A keyed picture comes back
/// as ARGB32 premultiplied with its pure-white pixels transparent; an unkeyed one as opaque RGB32.
PictureResult LoadPicture(const std::filesystem::path& imageFolder, std::string_view relativeName, QSize size,
                          bool keyed);

/// A copy in which pure-white pixels are transparent and all others opaque (ARGB32 premultiplied).
QImage ApplyWhiteKey(const QImage& image);

/// Loads an icon (any format Qt reads from the file's content, an .ico among them) at exactly `size`,
/// smoothly scaled when the file's size differs. Pure white is keyed out as in every other picture;
/// whatever transparency the icon has of its own is kept. ARGB32 premultiplied.
PictureResult LoadKeyedIcon(const std::filesystem::path& imageFolder, std::string_view relativeName, QSize size);

/// The four scheme file names of a set, relative to the image folder: "schemes\\2_Back.bmp",
/// "schemes\\0_food.bmp", "schemes\\13_wall.bmp", "schemes\\7_wall2.bmp".
struct SchemeFileNames {
  std::string background;
  std::string food;
  std::string wall1;
  std::string wall2;
};
SchemeFileNames SchemeFileNamesFor(const SchemeSet& schemes);

/// A level's four scheme pictures: background 418 x 418 unkeyed; food and walls 22 x 22 keyed.
struct SchemePictures {
  QImage background;
  QImage food;
  QImage wall1;
  QImage wall2;
};

/// Loads the four pictures of `schemes` into new pictures and replaces `current` only when all four
/// loaded. On failure `current` is unchanged and the result names the file that failed; `failedName`,
/// when given, receives its relative name.
std::string LoadSchemes(SchemePictures& current, const std::filesystem::path& imageFolder, const SchemeSet& schemes,
                        std::string* failedName = nullptr);

}  // namespace gv
