// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures the build lays out in the image folder: every file both programs load is there at its
// size, and keyed pictures hold only the pure-white key and deliberate colours.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <set>
#include <string>
#include <vector>

#include "assets/art/about_pictures.h"

namespace {

// Checks the picture files below GV_IMAGE_DIR against a table built in code. ExpectedPictures
// lists names, sizes and kinds; the first two tests walk that list, load each file through Read
// and let the kind decide which pixel checks apply. The later tests name their own files or look
// only at the about list. No test leaves state for another, so they can run in any order.
enum class Kind {
  Sprite,  // keyed, with a pure-white background around the figure
  Tile,    // keyed; may fill the whole cell
  Opaque,  // drawn without key
};

// One row of the table: `file` is relative to the image folder, with forward slashes, and the size
// is in pixels.
struct Expected {
  std::string file;
  int width;
  int height;
  Kind kind;
};

std::vector<Expected> ExpectedPictures() {
  std::vector<Expected> all;
  for (const char* mouth : {"close", "open"})
    for (const char* dir : {"up", "dn", "lf", "rg"})
      all.push_back({std::string("gob/") + mouth + "_" + dir + ".bmp", 22, 22, Kind::Sprite});
  for (const char* ghost : {"gred", "gcyan", "ggreen", "gyellow"})
    for (const char* dir : {"up", "dn", "lf", "rg"})
      all.push_back({std::string("ghost/") + ghost + "_" + dir + ".bmp", 22, 22, Kind::Sprite});
  all.push_back({"ghost/gsick.bmp", 22, 22, Kind::Sprite});
  for (const char* item : {"protect", "1up", "berry", "cherry", "beer"})
    all.push_back({std::string("item/") + item + ".bmp", 22, 22, Kind::Sprite});
  all.push_back({"title.bmp", 418, 418, Kind::Opaque});
  all.push_back({"pause.bmp", 200, 60, Kind::Opaque});
  // Each scheme brings four pictures. Its walls are tiles, so they need no white background or
  // white corners, while its food must have both.
  for (int n = 0; n <= 9; ++n) {
    const std::string s = "schemes/" + std::to_string(n);
    all.push_back({s + "_back.bmp", 418, 418, Kind::Opaque});
    all.push_back({s + "_food.bmp", 22, 22, Kind::Sprite});
    all.push_back({s + "_wall.bmp", 22, 22, Kind::Tile});
    all.push_back({s + "_wall2.bmp", 22, 22, Kind::Tile});
  }
  for (const gv::art::AboutPicture& a : gv::art::kAboutPictures) {
    std::string file = a.file;
    // Outside Windows a backslash is an ordinary character in a file name, so "a\b.bmp" has to be
    // looked up as "a/b.bmp".
    for (char& c : file)
      if (c == '\\') c = '/';
    all.push_back({file, gv::art::kAboutPictureSize, gv::art::kAboutPictureSize, Kind::Sprite});
  }
  return all;
}

// A missing or unreadable file stays a null image through the conversion, so callers test isNull.
// The common format lets pixels be compared whatever depth the file has, but it always has an
// alpha channel, so a check of the file's own alpha must load it without this function.
QImage Read(const std::string& file) {
  return QImage(QDir(GV_IMAGE_DIR).filePath(QString::fromStdString(file))).convertToFormat(QImage::Format_ARGB32);
}

constexpr QRgb kKey = qRgb(255, 255, 255);
// One step of red away from the key, so it does not match it; the fringe check accepts this white
// as deliberate.
constexpr QRgb kNearWhite = qRgb(254, 255, 255);

TEST(DeliveredPicturesTest, EveryPictureIsThereAtItsSize) {
  for (const Expected& e : ExpectedPictures()) {
    const QImage image = Read(e.file);
    ASSERT_FALSE(image.isNull()) << e.file << " is missing or unreadable";
    EXPECT_EQ(image.width(), e.width) << e.file;
    EXPECT_EQ(image.height(), e.height) << e.file;
    // Transparency comes from the white key alone: the bitmaps carry no alpha.
    EXPECT_FALSE(QImage(QDir(GV_IMAGE_DIR).filePath(QString::fromStdString(e.file))).hasAlphaChannel()) << e.file;
  }
}

TEST(DeliveredPicturesTest, KeyedPicturesHaveNoLightFringe) {
  for (const Expected& e : ExpectedPictures()) {
    // Without a key no pixel is left out, so light colours in these pictures cannot form a rim.
    if (e.kind == Kind::Opaque) continue;
    const QImage image = Read(e.file);
    ASSERT_FALSE(image.isNull()) << e.file;
    int keyPixels = 0, fringe = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFFu;
        // qRgb sets alpha to 255, so the pixel needs the same alpha before it can equal kKey.
        const QRgb rgb = p | 0xFF000000u;
        if (rgb == kKey) {
          // All three channels must be light to count as fringe: (240, 240, 240) does, a bright
          // yellow (255, 255, 0) does not.
          ++keyPixels;
        } else if (qRed(p) >= 230 && qGreen(p) >= 230 && qBlue(p) >= 230 && rgb != kNearWhite) {
          ++fringe;
        }
      }
    EXPECT_EQ(fringe, 0) << e.file << " has light-grey pixels that would show as a rim";
    if (e.kind == Kind::Sprite) {
      // For a picture 22 pixels wide this asks for at least 23 key pixels, more than one full row.
      EXPECT_GT(keyPixels, image.width()) << e.file << " has no white background";
      // The figure's corners are background.
      EXPECT_EQ(image.pixel(0, 0) | 0xFF000000u, kKey) << e.file;
      EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1) | 0xFF000000u, kKey) << e.file;
    }
  }
}

TEST(DeliveredPicturesTest, TheCharactersFaceTheirDirection) {
  // Each mouth and each pair of eyes points its own way: no two direction pictures are alike.
  std::vector<std::vector<std::string>> sets;
  for (const char* mouth : {"close", "open"}) {
    std::vector<std::string> set;
    for (const char* dir : {"up", "dn", "lf", "rg"}) set.push_back(std::string("gob/") + mouth + "_" + dir + ".bmp");
    sets.push_back(set);
  }
  for (const char* ghost : {"gred", "gcyan", "ggreen", "gyellow"}) {
    std::vector<std::string> set;
    for (const char* dir : {"up", "dn", "lf", "rg"}) set.push_back(std::string("ghost/") + ghost + "_" + dir + ".bmp");
    sets.push_back(set);
  }
  // Pictures are compared only within a set: four directions make six pairs, so the six sets make
  // 36 comparisons.
  for (const auto& set : sets)
    for (std::size_t i = 0; i < set.size(); ++i)
      for (std::size_t j = i + 1; j < set.size(); ++j) EXPECT_NE(Read(set[i]), Read(set[j])) << set[i] << " " << set[j];
  // Open and closed mouths differ too, so the Gobbler visibly chews.
  EXPECT_NE(Read("gob/open_rg.bmp"), Read("gob/close_rg.bmp"));
}

TEST(DeliveredPicturesTest, TheEraseIconReadsBackAsAKeyedPicture) {
  // Qt reads this format through an image plugin; checking for it first tells a missing plugin
  // from a bad icon file.
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("ico"));
  const QImage icon = Read("schemes/erase.ico");
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(22, 22));
  int key = 0;
  for (int y = 0; y < icon.height(); ++y)
    for (int x = 0; x < icon.width(); ++x) {
      const QRgb p = icon.pixel(x, y);
      EXPECT_EQ(qAlpha(p), 255) << "the icon is keyed with white, not by alpha";
      key += (p | 0xFF000000u) == kKey ? 1 : 0;
    }
  // Of the 484 pixels, 122 to 362 must be key, so neither a blank icon nor one without background
  // passes.
  EXPECT_GT(key, 22 * 22 / 4);
  EXPECT_LT(key, 22 * 22 * 3 / 4);
}

TEST(DeliveredPicturesTest, TheAboutListNamesTenDistinctCharacters) {
  // A set drops duplicates, so among ten entries a repeated file or tooltip leaves fewer than ten.
  std::set<std::string> files, tips;
  for (const gv::art::AboutPicture& a : gv::art::kAboutPictures) {
    files.insert(a.file);
    tips.insert(a.tooltip);
  }
  EXPECT_EQ(gv::art::kAboutPictureCount, 10);
  EXPECT_EQ(files.size(), 10u);
  EXPECT_EQ(tips.size(), 10u);
}

}  // namespace
