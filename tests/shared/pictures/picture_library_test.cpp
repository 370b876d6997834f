// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/pictures/picture_library.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <optional>
#include <random>

#include <unistd.h>

#include "tests/shared/pictures/bmp_fixtures.h"
#include "tests/support/as_nobody.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using test::Bmp24;
using test::Bytes;
using test::Filled;
using test::ScratchFolder;
using test::WriteFile;

// Every pixel either fully transparent or fully opaque: the promise the drawing code blits by.
bool OnlyClearOrOpaque(const QImage& image) {
  // An image without an alpha channel passes, since pixel() then gives alpha 255, and so does one
  // without pixels.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int a = qAlpha(image.pixel(x, y));
      if (a != 0 && a != 255) return false;
    }
  return true;
}

// ---- Finding files --------------------------------------------------------------------------------

TEST(ResolvePictureName, MatchesEachComponentWithoutRegardToCase) {
  // The image folder sits one level below the scratch folder, so outside.bmp is a real file just
  // above it. A name that climbed out would find something, and the test would notice.
  ScratchFolder dir;
  const fs::path image = dir.path() / "image";
  WriteFile(image / "Item" / "Protect.BMP", {1});
  WriteFile(image / "schemes" / "2_back.bmp", {1});
  WriteFile(image / "title.bmp", {1});
  fs::create_directories(image / "gob.bmp");  // a folder, not a picture
  WriteFile(dir.path() / "outside.bmp", {1});

  struct Case {
    const char* name;
    const char* found;  // relative to the image folder, or nullptr for none
  };
  // Both slashes separate components, and doubled slashes and "." are skipped. ".." gives nothing
  // even where the path would end up inside again, as in item\..\title.bmp, and neither do rooted
  // names or drive letters. A hit comes back in the spelling on disk, not the one asked for.
  const Case cases[] = {
      {"item\\protect.bmp", "Item/Protect.BMP"},
      {"item\\Protect.bmp", "Item/Protect.BMP"},
      {"ITEM/PROTECT.BMP", "Item/Protect.BMP"},
      {"item\\\\protect.bmp", "Item/Protect.BMP"},
      {".\\item\\protect.bmp", "Item/Protect.BMP"},
      {"schemes\\2_Back.bmp", "schemes/2_back.bmp"},
      {"TITLE.bmp", "title.bmp"},
      {"item\\missing.bmp", nullptr},
      {"item", nullptr},          // a folder is no picture
      {"gob.bmp", nullptr},       // nor is a folder with a picture's name
      {"title.bmp\\x", nullptr},  // a picture is no folder
      {"", nullptr},
      {"\\", nullptr},
      {"..\\outside.bmp", nullptr},
      {"item\\..\\..\\outside.bmp", nullptr},
      {"item\\..\\title.bmp", nullptr},
      {"/etc/passwd", nullptr},
      {"\\outside.bmp", nullptr},
      {"C:\\outside.bmp", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = ResolvePictureName(image, c.name);
    if (c.found == nullptr) {
      EXPECT_FALSE(found.has_value()) << found->string();
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, image / fs::path(c.found));
    }
  }
  using namespace std::string_view_literals;
  // The sv literal keeps the zero byte and what follows it. As a const char*, like the names in
  // the table, it would end at title.bmp and match the real file.
  EXPECT_FALSE(ResolvePictureName(image, "title.bmp\0junk"sv).has_value());
}

TEST(ResolvePictureName, PrefersTheExactSpellingThenByteOrder) {
  ScratchFolder dir;
  WriteFile(dir.path() / "a.bmp", {1});
  WriteFile(dir.path() / "A.bmp", {2});
  EXPECT_EQ(ResolvePictureName(dir.path(), "a.bmp"), dir.path() / "a.bmp");
  EXPECT_EQ(ResolvePictureName(dir.path(), "A.bmp"), dir.path() / "A.bmp");
  EXPECT_EQ(ResolvePictureName(dir.path(), "a.BMP"), dir.path() / "A.bmp");
}

// ---- Loading and scaling --------------------------------------------------------------------------

// A 44 x 44 file drawn in 2 x 2 blocks; each block's colour says which cell of the 22 x 22 picture it is.
QRgb CellColour(int x, int y) { return qRgb(x * 11, y * 11, 77); }

TEST(LoadPicture, ScalesA44By44FileTo22By22KeepingEveryColourExact) {
  ScratchFolder dir;
  QImage big(44, 44, QImage::Format_RGB32);
  // Halving the coordinates makes the blocks: columns 10 and 11 both belong to cell 5, with red
  // 55. Blue is fixed at 77, so no cell is pure white and the keyed load must give the same
  // colours as the unkeyed one.
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 44; ++x) big.setPixel(x, y, CellColour(x / 2, y / 2));
  WriteFile(dir.path() / "gob" / "close_up.bmp", Bmp24(big));

  for (bool keyed : {false, true}) {
    SCOPED_TRACE(keyed ? "keyed" : "unkeyed");
    const PictureResult loaded = LoadPicture(dir.path(), "gob\\close_up.bmp", QSize(22, 22), keyed);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.image.size(), QSize(22, 22));
    EXPECT_EQ(loaded.image.format(), keyed ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < 22; ++y)
      for (int x = 0; x < 22; ++x) ASSERT_EQ(loaded.image.pixel(x, y), CellColour(x, y)) << x << "," << y;
  }
}

// One black and one white pixel are stretched 100 times across and 60 times down. Smoothing would
// leave greys where they meet, so every pixel has to be one of the two.
TEST(LoadPicture, ScalesUpAndToUnevenSizesWithoutBlending) {
  ScratchFolder dir;
  QImage small(2, 1, QImage::Format_RGB32);
  small.setPixel(0, 0, qRgb(255, 255, 255));
  small.setPixel(1, 0, qRgb(0, 0, 0));
  WriteFile(dir.path() / "pause.bmp", Bmp24(small));

  const PictureResult loaded = LoadPicture(dir.path(), "pause.bmp", QSize(200, 60), false);
  ASSERT_TRUE(loaded.ok()) << loaded.error;
  ASSERT_EQ(loaded.image.size(), QSize(200, 60));
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const QRgb c = loaded.image.pixel(x, y);
      ASSERT_TRUE(c == qRgb(255, 255, 255) || c == qRgb(0, 0, 0)) << x << "," << y;
    }
  EXPECT_EQ(loaded.image.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(loaded.image.pixel(199, 59), qRgb(0, 0, 0));
}

TEST(LoadPicture, ReadsPaletteRunLengthAnd32BitFiles) {
  ScratchFolder dir;
  // 4 x 2, 8-bit palette: index 0 red, 1 white.
  const Bytes palette = {0, 0, 255, 0, 255, 255, 255, 0};
  const Bytes rows = {1, 0, 0, 1, 0, 1, 1, 0};  // bottom row first
  WriteFile(dir.path() / "p8.bmp", test::MakeBmp(4, 2, 8, 0, palette, rows));
  // The same picture run-length encoded: per row "absolute run" would need 3+ pixels, so use runs.
  const Bytes rle = {1, 1, 2, 0, 1, 1, 0, 0, 1, 0, 2, 1, 1, 0, 0, 1};
  // Compression 1 is run-length coding in pairs of count and index. 1,1 2,0 1,1 gives white, red,
  // red, white for the bottom row and 0,0 ends it; 1,0 2,1 1,0 gives the top row and 0,1 ends the
  // bitmap.
  WriteFile(dir.path() / "r8.bmp", test::MakeBmp(4, 2, 8, 1, palette, rle));
  // 32-bit with a zero fourth byte: the colour counts, that byte does not.
  Bytes px32;
  // Bytes go in as blue, green, red, unused. Red is 255 for both colours, so only blue and green
  // tell white from red.
  for (int i = 0; i < 8; ++i) {
    const bool white = rows[static_cast<std::size_t>(i)] == 1;
    px32.insert(px32.end(), {static_cast<std::uint8_t>(white ? 255 : 0), static_cast<std::uint8_t>(white ? 255 : 0),
                             255, 0});
  }
  WriteFile(dir.path() / "p32.bmp", test::MakeBmp(4, 2, 32, 0, {}, px32));

  const QRgb red = qRgb(255, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  const QRgb expectedTop[4] = {red, white, white, red};
  const QRgb expectedBottom[4] = {white, red, red, white};
  for (const char* name : {"p8.bmp", "r8.bmp", "p32.bmp"}) {
    SCOPED_TRACE(name);
    const PictureResult loaded = LoadPicture(dir.path(), name, QSize(4, 2), false);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(loaded.image.pixel(x, 0), expectedTop[x]) << x;
      EXPECT_EQ(loaded.image.pixel(x, 1), expectedBottom[x]) << x;
    }
    const PictureResult keyed = LoadPicture(dir.path(), name, QSize(4, 2), true);
    ASSERT_TRUE(keyed.ok()) << keyed.error;
    // Pixel 0 of the top row is red and pixel 1 white. For p32.bmp the red one must be opaque
    // although its fourth byte in the file is 0.
    EXPECT_EQ(qAlpha(keyed.image.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(keyed.image.pixel(1, 0)), 0);
  }
}

// ---- The white key --------------------------------------------------------------------------------

TEST(WhiteKey, PureWhiteLetsTheBackgroundThroughAndNearWhiteDoesNot) {
  ScratchFolder dir;
  // Columns: pure white, three near-whites, a dark colour.
  const QRgb columns[] = {qRgb(255, 255, 255), qRgb(254, 255, 255), qRgb(255, 254, 255), qRgb(255, 255, 254),
                          qRgb(20, 30, 40)};
  QImage sprite(22, 22, QImage::Format_RGB32);
  // Each colour fills four columns; the min() gives the dark colour the rest, since columns 20 and
  // 21 would otherwise index entry 5 of a five-entry array.
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 22; ++x) sprite.setPixel(x, y, columns[std::min(x / 4, 4)]);
  WriteFile(dir.path() / "item" / "berry.bmp", Bmp24(sprite));

  const QRgb maze = qRgb(0, 90, 200);
  auto drawOverMaze = [&](bool keyed) {
    const PictureResult loaded = LoadPicture(dir.path(), "item\\berry.bmp", QSize(22, 22), keyed);
    // EXPECT rather than ASSERT, because a fatal assertion returns void and this lambda returns an
    // image.
    EXPECT_TRUE(loaded.ok()) << loaded.error;
    QImage frame = Filled(44, 44, maze);
    QPainter painter(&frame);
    painter.drawImage(QPoint(11, 11), loaded.image);
    // The painter has to let go of the frame before the frame is returned.
    painter.end();
    return frame;
  };

  const QImage keyedFrame = drawOverMaze(true);
  const QImage plainFrame = drawOverMaze(false);
  // The sprite was drawn at 11,11, so frame column 15 is sprite column 4, the first near-white.
  // Only an exact 255,255,255 may turn into maze.
  for (int y = 11; y < 33; ++y)
    for (int x = 11; x < 33; ++x) {
      const QRgb source = columns[std::min((x - 11) / 4, 4)];
      const QRgb expectedKeyed = source == qRgb(255, 255, 255) ? maze : source;
      ASSERT_EQ(keyedFrame.pixel(x, y), expectedKeyed) << x << "," << y;
      ASSERT_EQ(plainFrame.pixel(x, y), source) << x << "," << y;  // title and pause stay opaque
    }
  EXPECT_EQ(keyedFrame.pixel(0, 0), maze);
}

TEST(WhiteKey, KeyedCopyIsPremultipliedWithOnlyClearOrOpaquePixels) {
  QImage image(3, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(255, 255, 255, 255));
  image.setPixel(1, 0, qRgba(10, 20, 30, 128));  // stray alpha from a file plays no part
  image.setPixel(2, 0, qRgba(255, 255, 255, 0));
  // The key looks at colour alone: the half-transparent pixel comes out opaque, and white is
  // cleared whatever its alpha was. A cleared pixel is 0 in all four channels, as premultiplied
  // data requires. A null image gives a null image.
  const QImage keyed = ApplyWhiteKey(image);
  EXPECT_EQ(keyed.format(), QImage::Format_ARGB32_Premultiplied);
  EXPECT_TRUE(OnlyClearOrOpaque(keyed));
  EXPECT_EQ(keyed.pixel(0, 0), 0u);
  EXPECT_EQ(keyed.pixel(1, 0), qRgb(10, 20, 30));
  EXPECT_EQ(keyed.pixel(2, 0), 0u);
  EXPECT_TRUE(ApplyWhiteKey(QImage()).isNull());
}

// ---- Scheme names ---------------------------------------------------------------------------------

TEST(SchemeFileNamesFor, WritesEachNumberInPlainDecimal) {
  struct Case {
    SchemeSet set;
    const char* background;
    const char* food;
    const char* wall1;
    const char* wall2;
  };
  // The set's order is background, food, wall1, wall2. 128 and 255 would come out wrong if a
  // number were read as a signed byte or printed as a character.
  const Case cases[] = {
      {{2, 0, 13, 7}, "schemes\\2_Back.bmp", "schemes\\0_food.bmp", "schemes\\13_wall.bmp", "schemes\\7_wall2.bmp"},
      {{0, 0, 0, 0}, "schemes\\0_Back.bmp", "schemes\\0_food.bmp", "schemes\\0_wall.bmp", "schemes\\0_wall2.bmp"},
      {{255, 0, 128, 100}, "schemes\\255_Back.bmp", "schemes\\0_food.bmp", "schemes\\128_wall.bmp",
       "schemes\\100_wall2.bmp"},
      {{255, 255, 255, 255}, "schemes\\255_Back.bmp", "schemes\\255_food.bmp", "schemes\\255_wall.bmp",
       "schemes\\255_wall2.bmp"},
  };
  for (const Case& c : cases) {
    const SchemeFileNames names = SchemeFileNamesFor(c.set);
    EXPECT_EQ(names.background, c.background);
    EXPECT_EQ(names.food, c.food);
    EXPECT_EQ(names.wall1, c.wall1);
    EXPECT_EQ(names.wall2, c.wall2);
  }
}

// ---- Errors ---------------------------------------------------------------------------------------

TEST(LoadPicture, MissingFileNamesTheFileAndTheFolder) {
  ScratchFolder dir;
  const PictureResult loaded = LoadPicture(dir.path(), "ghost\\gsick.bmp", QSize(22, 22), true);
  EXPECT_FALSE(loaded.ok());
  EXPECT_FALSE(static_cast<bool>(loaded));
  EXPECT_TRUE(loaded.image.isNull());
  // The error repeats the name exactly as asked for, backslash included, because there is no file
  // on disk whose path could be given.
  EXPECT_NE(loaded.error.find("ghost\\gsick.bmp"), std::string::npos) << loaded.error;
  EXPECT_NE(loaded.error.find(dir.path().string()), std::string::npos) << loaded.error;

  const PictureResult escaping = LoadPicture(dir.path(), "..\\gsick.bmp", QSize(22, 22), true);
  EXPECT_FALSE(escaping.ok());
  EXPECT_NE(escaping.error.find("..\\gsick.bmp"), std::string::npos) << escaping.error;
}

TEST(LoadPicture, UnreadableFileNamesTheFile) {
  ScratchFolder dir;
  const fs::path file = dir.path() / "title.bmp";
  WriteFile(file, Bmp24(Filled(4, 4, qRgb(1, 2, 3))));
  // Removing a file takes rights to its folder, not to the file, so ScratchFolder can still clean
  // this up.
  fs::permissions(file, fs::perms::none);
  // Root reads every file, whatever its mode: as root the file's owner is nobody.
  const auto load = [&] {
    // The outcome is returned as a string because the check may run through AsNobody; "(loaded)"
    // marks the unwanted success so that it can be told from an error text.
    const PictureResult loaded = LoadPicture(dir.path(), "title.bmp", QSize(418, 418), false);
    return loaded.ok() ? std::string("(loaded)") : loaded.error;
  };
  std::string why;
  const std::optional<std::string> error =
      geteuid() == 0 ? testing::AsNobody(dir.path(), load, why) : std::optional<std::string>(load());
  // No value means that the attempt as another user could not be made, which says nothing about
  // LoadPicture, so the test is skipped with the reason.
  if (!error) GTEST_SKIP() << "root reads every file, and the test " << why;
  EXPECT_NE(*error, "(loaded)");
  EXPECT_NE(error->find(file.string()), std::string::npos) << *error;
}

TEST(LoadPicture, RefusesSizesThatCannotBeMade) {
  ScratchFolder dir;
  WriteFile(dir.path() / "a.bmp", Bmp24(Filled(4, 4, qRgb(1, 2, 3))));
  for (QSize size : {QSize(0, 22), QSize(22, -1), QSize(100000, 22)}) {
    const PictureResult loaded = LoadPicture(dir.path(), "a.bmp", size, true);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error.find("a.bmp"), std::string::npos) << loaded.error;
  }
}

// The damaged files: each must give an error naming the file, never a picture and never a crash.
TEST(LoadPicture, CorruptOrTruncatedBitmapsGiveAnError) {
  ScratchFolder dir;
  // Rows of 22 * 3 = 66 bytes are padded to 68, so there are 68 * 22 = 1496 pixel bytes after 54
  // of headers, 1550 in all. The case with half the pixels therefore keeps 54 + 748 = 802.
  const Bytes good = Bmp24(Filled(22, 22, qRgb(200, 100, 50)));
  WriteFile(dir.path() / "good.bmp", good);
  // The undamaged file must load first, or the failures below could have a cause other than the
  // damage.
  ASSERT_TRUE(LoadPicture(dir.path(), "good.bmp", QSize(22, 22), true));

  auto edited = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  auto cut = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)); };
  const Bytes palette = {0, 0, 0, 0, 255, 255, 255, 0};
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // The edits use the header offsets MakeBmp fills: 10 pixel start, 14 header size, 18 width, 22
  // height, 26 planes, 28 depth, 30 compression. The run-length data without an end fills both
  // rows but lacks the closing 0,1; the cut absolute run announces four indices and brings two. An
  // 8-bit file with a colour count of 0 stands for 256 entries, far more than the four bytes that
  // follow. One bit allows two colours, and that case has three.
  const Case cases[] = {
      {"empty", {}},
      {"ten bytes", cut(10)},
      {"file header only", cut(14)},
      {"header cut", cut(40)},
      {"headers without pixels", cut(54)},
      {"half the pixels", cut(54 + (good.size() - 54) / 2)},
      {"one byte short", cut(good.size() - 1)},
      {"not a bitmap", edited([](Bytes& b) { b[0] = 'P'; })},
      {"zero width", edited([](Bytes& b) { test::PutU32(b, 18, 0); })},
      {"huge height", edited([](Bytes& b) { test::PutU32(b, 22, 0x7FFFFFFF); })},
      {"most negative height", edited([](Bytes& b) { test::PutU32(b, 22, 0x80000000u); })},
      {"huge width", edited([](Bytes& b) { test::PutU32(b, 18, 60000); })},
      {"odd depth", edited([](Bytes& b) { test::PutU16(b, 28, 7); })},
      {"no planes", edited([](Bytes& b) { test::PutU16(b, 26, 0); })},
      {"unknown header", edited([](Bytes& b) { test::PutU32(b, 14, 41); })},
      {"unknown compression", edited([](Bytes& b) { test::PutU32(b, 30, 4); })},
      {"pixels beyond the end", edited([](Bytes& b) { test::PutU32(b, 10, 0xFFFFFF00u); })},
      {"pixels inside the header", edited([](Bytes& b) { test::PutU32(b, 10, 20); })},
      {"run-length without its end", test::MakeBmp(4, 2, 8, 1, palette, {4, 1, 0, 0, 4, 0})},
      {"run-length cut in an absolute run", test::MakeBmp(4, 2, 8, 1, palette, {0, 4, 1, 0})},
      {"palette beyond the end", test::MakeBmp(4, 1, 8, 0, {}, {0, 0, 0, 0})},
      {"palette longer than its depth", test::MakeBmp(4, 1, 1, 0, Bytes(3 * 4, 0), {0, 0, 0, 0})},
      {"a PNG named like a bitmap", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                          0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir.path() / "item" / "cherry.bmp";
    WriteFile(file, c.bytes);
    const PictureResult loaded = LoadPicture(dir.path(), "item\\cherry.bmp", QSize(22, 22), true);
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.image.isNull());
    // A file that was found but cannot be read is named by its full path on disk, unlike a missing
    // one, which is named as asked.
    EXPECT_NE(loaded.error.find(file.string()), std::string::npos) << loaded.error;
  }
}

// Random damage to a good file's headers and length: a load either fails with a reason or gives a
// picture of the asked size and format.
TEST(LoadPicture, SurvivesRandomDamage) {
  ScratchFolder dir;
  QImage art(22, 22, QImage::Format_RGB32);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 22; ++x) art.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(255, 255, 255) : qRgb(x * 9, y * 9, 5));
  const Bytes palette = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0};
  // One seed each for 24-bit, run-length and plain 8-bit reading. Seeds go by round % 3 and the
  // key by round % 2, so six rounds cover every pairing.
  const Bytes seeds[] = {Bmp24(art), test::MakeBmp(4, 2, 8, 1, palette, {2, 1, 2, 2, 0, 0, 0, 4, 1, 0, 2, 0, 0, 1}),
                         test::MakeBmp(4, 2, 8, 0, palette, {0, 1, 2, 1, 2, 1, 0, 0})};
  // The standard fixes what mt19937 gives for a seed, and only remainders are taken from it, so a
  // failing round can be repeated from its number.
  std::mt19937 random(20240611);
#ifdef GV_SANITIZED
  constexpr int kRounds = 300;
#else
  constexpr int kRounds = 2000;
#endif
  const fs::path file = dir.path() / "fuzz.bmp";
  for (int round = 0; round < kRounds; ++round) {
    Bytes b = seeds[static_cast<std::size_t>(round) % std::size(seeds)];
    const int flips = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < flips; ++i) {
      // The first 80 bytes hold the headers and, in the small files, the palette and pixels. The
      // run-length seed is 54 + 12 + 14 = 80 bytes long, the plain 8-bit one only 74, which is why
      // the size limits the index.
      const std::size_t at = random() % std::min<std::size_t>(b.size(), 80);
      b[at] = static_cast<std::uint8_t>(random());
    }
    // In about a third of the rounds the file is cut to a length from 0 to its full size; it never
    // grows.
    if (random() % 3 == 0) b.resize(random() % (b.size() + 1));
    WriteFile(file, b);
    const bool keyed = round % 2 == 0;
    const PictureResult loaded = LoadPicture(dir.path(), "fuzz.bmp", QSize(22, 22), keyed);
    if (loaded.ok()) {
      ASSERT_EQ(loaded.image.size(), QSize(22, 22)) << round;
      ASSERT_EQ(loaded.image.format(), keyed ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      if (keyed) {
        ASSERT_TRUE(OnlyClearOrOpaque(loaded.image)) << round;
      }
    } else {
      ASSERT_TRUE(loaded.image.isNull()) << round;
      ASSERT_NE(loaded.error.find("fuzz.bmp"), std::string::npos) << loaded.error;
    }
  }
}

// ---- Scheme loading -------------------------------------------------------------------------------

// A scheme folder where every file's colour tells which file it came from.
class SchemeLoading : public ::testing::Test {
 protected:
  // Red carries the scheme number and green the picture's kind, so scheme 13's first wall is 13,
  // 80, 99. Blue stays at 99, so none is pure white and the key clears nothing.
  static QRgb Colour(int n, int which) { return qRgb(n, which * 40, 99); }

  void WriteScheme(int n, const char* suffix, int which, QSize size) {
    WriteFile(m_dir.path() / "Schemes" / (std::to_string(n) + suffix), Bmp24(Filled(size.width(), size.height(),
                                                                                     Colour(n, which))));
  }
  // The suffixes and the folder are spelled in mixed case, so loading also depends on matching
  // names without regard to case. The 44 x 44 wall has to be scaled down to 22 x 22.
  void WriteFullScheme(int n) {
    WriteScheme(n, "_back.BMP", 0, QSize(418, 418));
    WriteScheme(n, "_food.bmp", 1, QSize(22, 22));
    WriteScheme(n, "_Wall.bmp", 2, QSize(44, 44));
    WriteScheme(n, "_wall2.bmp", 3, QSize(22, 22));
  }
  fs::path image() const { return m_dir.path(); }

  ScratchFolder m_dir;
};

TEST_F(SchemeLoading, LoadsTheFourPicturesAtTheirSizesAndFormats) {
  WriteFullScheme(2);
  WriteFullScheme(0);
  WriteFullScheme(13);
  WriteFullScheme(7);
  SchemePictures pictures;
  // Four different numbers, one for each picture, so a mix-up between the fields would show in the
  // colours. An empty string means success.
  ASSERT_EQ(LoadSchemes(pictures, image(), SchemeSet{2, 0, 13, 7}), "");
  EXPECT_EQ(pictures.background.size(), QSize(418, 418));
  EXPECT_EQ(pictures.background.format(), QImage::Format_RGB32);
  EXPECT_EQ(pictures.background.pixel(417, 417), Colour(2, 0));
  const std::tuple<const QImage*, QRgb> cells[] = {
      {&pictures.food, Colour(0, 1)}, {&pictures.wall1, Colour(13, 2)}, {&pictures.wall2, Colour(7, 3)}};
  for (const auto& [picture, colour] : cells) {
    EXPECT_EQ(picture->size(), QSize(22, 22));
    EXPECT_EQ(picture->format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(picture->pixel(21, 21), colour);
  }
}

TEST_F(SchemeLoading, AFailingFileLeavesThePreviousSetAndIsNamed) {
  WriteFullScheme(1);
  SchemePictures pictures;
  ASSERT_EQ(LoadSchemes(pictures, image(), SchemeSet{1, 1, 1, 1}), "");
  const SchemePictures before = pictures;

  // Set 5 is whole except for the file each case removes or damages; the food is loaded first and the
  // background last, so every position of the failure is covered.
  struct Case {
    const char* file;
    const char* nameInError;
    bool damaged;
  };
  // A removed file is reported by the name LoadSchemes asked for, such as schemes\5_Back.bmp; a
  // damaged one was found, so its spelling on disk, 5_back.BMP, appears.
  const Case cases[] = {
      {"5_food.bmp", "schemes\\5_food.bmp", false}, {"5_Wall.bmp", "schemes\\5_wall.bmp", false},
      {"5_wall2.bmp", "schemes\\5_wall2.bmp", false}, {"5_back.BMP", "schemes\\5_Back.bmp", false},
      {"5_back.BMP", "5_back.BMP", true},           {"5_wall2.bmp", "5_wall2.bmp", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Writing the whole set again repairs what the case before removed or damaged, so one file is
    // bad at a time.
    WriteFullScheme(5);
    const fs::path file = image() / "Schemes" / c.file;
    if (c.damaged)
      WriteFile(file, Bytes{'B', 'M', 1, 2, 3});
    else
      fs::remove(file);
    const std::string error = LoadSchemes(pictures, image(), SchemeSet{5, 5, 5, 5});
    EXPECT_NE(error.find(c.nameInError), std::string::npos) << error;
    EXPECT_EQ(pictures.background, before.background);
    EXPECT_EQ(pictures.food, before.food);
    EXPECT_EQ(pictures.wall1, before.wall1);
    EXPECT_EQ(pictures.wall2, before.wall2);
  }

  WriteFullScheme(5);
  // With the set whole again the same call must succeed: earlier failures leave nothing behind
  // that blocks it.
  ASSERT_EQ(LoadSchemes(pictures, image(), SchemeSet{5, 5, 5, 5}), "");
  EXPECT_EQ(pictures.food.pixel(0, 0), Colour(5, 1));
}

// ---- Keyed icons ----------------------------------------------------------------------------------

// An icon of `side` pixels: a clear top half, a pure-white strip at the bottom, a coloured square.
QImage IconPicture(int side, QRgb colour) {
  // For side 22, side / 5 is 4: the white strip takes rows 18 to 21 and the square 4 to 14 both
  // ways. For side 44 the parts scale down to the same places, so one set of sample points serves
  // both.
  QImage icon(side, side, QImage::Format_ARGB32);
  // A new QImage has undefined contents, so it is cleared before painting.
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.fillRect(0, side - side / 5, side, side / 5, Qt::white);
  p.fillRect(side / 5, side / 5, side / 2, side / 2, QColor(colour));
  return icon;
}

TEST(LoadKeyedIcon, KeysPureWhiteKeepsItsOwnTransparencyAndScalesToTheSize) {
  ScratchFolder dir;
  struct Case {
    int side;  // of the file
    const char* format;
  };
  for (const Case& c : {Case{22, "ICO"}, Case{44, "ICO"}, Case{22, "PNG"}}) {
    SCOPED_TRACE(std::to_string(c.side) + " " + c.format);
    const fs::path file = dir.path() / "Schemes" / "Erase.ico";
    fs::create_directories(file.parent_path());
    // The explicit format overrides the suffix, so the last case puts PNG data into a file named
    // .ico, which must load all the same.
    ASSERT_TRUE(IconPicture(c.side, qRgb(255, 120, 200)).save(QString::fromStdString(file.string()), c.format));
    const PictureResult icon = LoadKeyedIcon(dir.path(), "schemes\\erase.ico", QSize(22, 22));
    ASSERT_TRUE(icon.ok()) << icon.error;
    EXPECT_EQ(icon.image.size(), QSize(22, 22));
    EXPECT_EQ(icon.image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(icon.image.pixel(8, 8), qRgb(255, 120, 200)) << "its colour";
    // Qt::transparent is black with alpha 0, which the white key would not clear. Unlike
    // ApplyWhiteKey on a bitmap's stray alpha, an icon's own alpha has to survive.
    EXPECT_EQ(qAlpha(icon.image.pixel(1, 1)), 0) << "its own transparency";
    EXPECT_EQ(qAlpha(icon.image.pixel(11, 20)), 0) << "its pure white, keyed out";
  }
}

TEST(LoadKeyedIcon, MissingDamagedOrEscapingNamesGiveAnErrorNamingTheFile) {
  ScratchFolder dir;
  const PictureResult missing = LoadKeyedIcon(dir.path(), "schemes\\erase.ico", QSize(22, 22));
  EXPECT_FALSE(missing.ok());
  EXPECT_TRUE(missing.image.isNull());
  EXPECT_NE(missing.error.find("schemes\\erase.ico"), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find(dir.path().string()), std::string::npos) << missing.error;

  // The bytes begin like an icon header, with type 1, and stop before a complete entry.
  WriteFile(dir.path() / "schemes" / "erase.ico", Bytes{0, 0, 1, 0, 9, 9, 9});
  const PictureResult damaged = LoadKeyedIcon(dir.path(), "schemes\\erase.ico", QSize(22, 22));
  EXPECT_FALSE(damaged.ok());
  EXPECT_NE(damaged.error.find((dir.path() / "schemes" / "erase.ico").string()), std::string::npos) << damaged.error;

  EXPECT_FALSE(LoadKeyedIcon(dir.path(), "..\\erase.ico", QSize(22, 22)).ok());
  EXPECT_FALSE(LoadKeyedIcon(dir.path(), "schemes\\erase.ico", QSize(0, 22)).ok());
}

}  // namespace
}  // namespace gv
