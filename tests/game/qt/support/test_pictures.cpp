// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/game/qt/support/test_pictures.h"

#include <QDir>
#include <QPainter>
#include <string>

#include "assets/art/about_pictures.h"
#include "shared/pictures/picture_library.h"

namespace gv::test {

// Paints every picture by formula from a seed and a colour, so that tests need no picture files of
// their own and get the same pixels in each run. The sprites come in two forms from one source:
// unkeyed ones go to disk as bitmaps for the game to load, and keyed ones go straight into a
// FramePictures. Both builders count their seed up with each sprite, so the order of the calls
// decides every shape and colour, and a sprite added in the middle changes all that follow.
QImage UnkeyedSprite(QRgb colour, int seed) {
  QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const int dx = x - 11;
      const int dy = y - 11;
      // The squared radius runs from 40 to 89, so the disc stays within 9 pixels of the centre and
      // clear of the pixel at (1, 1). The second condition leaves white diagonal stripes that move
      // with the seed: with seed 1, pixels where x + y is 20 stay white.
      if (dx * dx + dy * dy <= 40 + seed % 50 && (x + y + seed) % 7 != 0) image.setPixel(x, y, colour);
    }
  }
  // One step short of white, so it shows whether keying removes pure white alone.
  image.setPixel(1, 1, qRgb(254, 255, 255));
  return image;
}

QImage KeyedSprite(QRgb colour, int seed) { return ApplyWhiteKey(UnkeyedSprite(colour, seed)); }

QImage PatternBackground(int seed) {
  QImage image(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  for (int y = 0; y < kArenaPixels; ++y) {
    // Red moves by 7 from column to column and green by 5 from row to row, both wrapping at 256,
    // so a picture drawn one pixel off does not match. With seed 3, red is 255 at column 36 and 6
    // at column 37.
    for (int x = 0; x < kArenaPixels; ++x) image.setPixel(x, y, qRgb((x * 7 + seed) & 255, (y * 5) & 255, (x ^ y) & 255));
  }
  return image;
}

FramePictures TestFramePictures() {
  FramePictures p;
  int seed = 1;
  const auto next = [&seed] {
    ++seed;
    // The first sprite has seed 2 and the colour (74, 182, 113). Blue stays below 128, so no
    // sprite's colour comes near the white that is keyed out.
    return KeyedSprite(qRgb((seed * 37) & 255, (seed * 91) & 255, (seed * 53 + 7) & 127), seed);
  };
  p.background = PatternBackground(3);
  p.food = next();
  p.wall1 = next();
  p.wall2 = next();
  p.shieldPellet = next();
  p.berry = next();
  p.cherry = next();
  p.life = next();
  p.beer = next();
  for (auto& row : p.ghosts) {
    for (auto& picture : row) picture = next();
  }
  // Only the first picture of this row is kept. The loop has already used up seeds for the other
  // three, so the sprites of the Gobbler keep theirs.
  p.ghosts[4][1] = p.ghosts[4][2] = p.ghosts[4][3] = QImage();
  for (auto& row : p.gobbler) {
    for (auto& picture : row) picture = next();
  }
  return p;
}

namespace {

void Save(const std::filesystem::path& imageFolder, const std::string& relative, const QImage& image) {
  const std::filesystem::path file = imageFolder / relative;
  std::filesystem::create_directories(file.parent_path());
  // The format is named, so it does not depend on the ending of the file name or its letter case.
  image.save(QString::fromStdString(file.string()), "BMP");
}

}  // namespace

void WriteImageFolder(const std::filesystem::path& imageFolder) {
  int seed = 0;
  const auto sprite = [&seed] {
    ++seed;
    return UnkeyedSprite(qRgb((seed * 37) & 255, (seed * 91) & 255, (seed * 53) & 127), seed);
  };
  for (const char* name : {"close_up", "close_dn", "close_lf", "close_rg", "open_up", "open_dn", "open_lf", "open_rg"}) {
    Save(imageFolder, std::string("gob/") + name + ".bmp", sprite());
  }
  for (const char* colour : {"gred", "gcyan", "ggreen", "gyellow"}) {
    for (const char* d : {"_up", "_dn", "_lf", "_rg"}) Save(imageFolder, std::string("ghost/") + colour + d + ".bmp", sprite());
  }
  Save(imageFolder, "ghost/gsick.bmp", sprite());
  Save(imageFolder, "Item/Protect.BMP", sprite());
  for (const char* name : {"1up", "berry", "cherry", "beer"}) Save(imageFolder, std::string("Item/") + name + ".bmp", sprite());
  QImage title(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  title.fill(qRgb(200, 30, 30));
  Save(imageFolder, "title.bmp", title);
  QImage pause(200, 60, QImage::Format_RGB32);
  pause.fill(qRgb(255, 255, 255));
  // Lines inside, so that a picture drawn in the wrong place shows.
  for (int x = 0; x < 200; ++x) pause.setPixel(x, 20, qRgb(0, 0, 160));
  for (int y = 0; y < 60; ++y) pause.setPixel(50, y, qRgb(0, 160, 0));
  Save(imageFolder, "pause.bmp", pause);
  for (const art::AboutPicture& picture : art::kAboutPictures) {
    std::string name = picture.file;
    // The listed names may separate folders with a backslash, which on Linux would become part of
    // the file's name instead of leading into a subfolder.
    for (char& c : name) c = c == '\\' ? '/' : c;
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    for (int i = 4; i < 28; ++i) image.setPixel(i, i, qRgb(200, 200, 0));
    Save(imageFolder, name, image);
  }
  Save(imageFolder, "schemes/0_Back.bmp", PatternBackground(0));
  Save(imageFolder, "schemes/0_food.bmp", sprite());
  Save(imageFolder, "schemes/0_wall.bmp", sprite());
  Save(imageFolder, "schemes/0_wall2.bmp", sprite());
}

}  // namespace gv::test
