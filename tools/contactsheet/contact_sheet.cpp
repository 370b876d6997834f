// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every picture of the image folder, enlarged three times, and sample boards of the levels
// into PNG sheets, so the art can be looked at as a whole.
// Usage: contactsheet IMAGE_FOLDER LEVEL_DAT OUT_PREFIX
// Writes OUT_PREFIX-sprites.png, -schemes.png, -matrix.png, -screens.png and -boards.png, and all
// of them stacked in OUT_PREFIX.png.

#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/art/about_pictures.h"
#include "shared/levelfile/level_file.h"

namespace {

// Paints each sheet into its own QImage, then saves the sheets one by one and once more stacked in
// a single picture. Every sheet function fetches its pictures through Load, which reads from the
// folder in g_images, so main has to set that folder first. A picture that cannot be read becomes
// a magenta square and the run goes on; only a failed save changes the exit code. Positions are
// fixed pixel sums, so a change to a picture size or a gap must be carried through the sums that
// depend on it.
constexpr int kZoom = 3;
// Side of a board cell in pixels, used by Board; 19 cells make its 418 pixels. The other sheets
// write 22 directly, so a new cell size has to be changed there as well.
constexpr int kCell = 22;

// Set once in main before the first sheet is drawn, and only read after that.
QDir g_images;

QImage Load(const QString& relative, bool keyed) {
  QImage image(g_images.filePath(relative));
  if (image.isNull()) {
    std::fprintf(stderr, "contactsheet: cannot read %s\n", qPrintable(relative));
    QImage missing(22, 22, QImage::Format_ARGB32);
    missing.fill(QColor(255, 0, 255));
    return missing;
  }
  // Needed before keying: setPixel with 0 makes a pixel transparent only in a format with alpha.
  // In a palette image the 0 would be a colour index.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Only pure white turns transparent; a pixel of 0xFFFFFE stays. Backgrounds and full screens are
  // loaded unkeyed so that their white remains.
  if (keyed)
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) image.setPixel(x, y, 0);
  return image;
}

// The painter's default scaling does not smooth, so each source pixel becomes a sharp block of
// zoom by zoom pixels.
void DrawZoomed(QPainter& p, int x, int y, const QImage& image, int zoom = kZoom) {
  p.drawImage(QRect(x, y, image.width() * zoom, image.height() * zoom), image);
}

// y is the baseline of the text, not its top, which is why callers add about 14 to the top of
// their area.
void Label(QPainter& p, int x, int y, const QString& text, const QColor& colour = QColor(230, 230, 230)) {
  p.setPen(colour);
  p.drawText(x, y, text);
}

// One row of sprites, each shown over a dark and over a light square.
int SpriteRow(QPainter& p, int y, const QString& title, const QStringList& files) {
  Label(p, 10, y + 14, title);
  y += 20;
  int x = 10;
  for (const QString& f : files) {
    const QImage img = Load(f, true);
    // Taken from each picture, so 22 and 32 pixel sprites can share a row.
    const int w = img.width() * kZoom, h = img.height() * kZoom;
    p.fillRect(QRect(x, y, w, h), QColor(24, 24, 40));
    p.fillRect(QRect(x, y + h, w, h), QColor(200, 200, 190));
    DrawZoomed(p, x, y, img);
    DrawZoomed(p, x, y + h, img);
    x += w + 6;
  }
  // Leaves room for two 32 pixel pictures at zoom 3, whatever the row holds. With the title a row
  // takes 20 + 192 + 16 = 228 pixels, so the five rows of SpritesSheet end at 1144 of its 1250.
  return y + 2 * 32 * kZoom / 1 + 16;
}

QImage SpritesSheet() {
  QImage sheet(1400, 1250, QImage::Format_ARGB32);
  sheet.fill(QColor(60, 60, 64));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(13);
  p.setFont(font);
  int y = 4;
  y = SpriteRow(p, y, "Gobbler: closed up/dn/lf/rg, open up/dn/lf/rg",
                {"gob/close_up.bmp", "gob/close_dn.bmp", "gob/close_lf.bmp", "gob/close_rg.bmp", "gob/open_up.bmp",
                 "gob/open_dn.bmp", "gob/open_lf.bmp", "gob/open_rg.bmp"});
  QStringList ghosts;
  for (const char* g : {"gred", "gcyan"})
    for (const char* d : {"up", "dn", "lf", "rg"}) ghosts << QString("ghost/%1_%2.bmp").arg(g, d);
  y = SpriteRow(p, y, "Ghosts: red, cyan", ghosts);
  ghosts.clear();
  for (const char* g : {"ggreen", "gyellow"})
    for (const char* d : {"up", "dn", "lf", "rg"}) ghosts << QString("ghost/%1_%2.bmp").arg(g, d);
  y = SpriteRow(p, y, "Ghosts: green, yellow", ghosts);
  y = SpriteRow(p, y, "Sick ghost, shield pellet, extra life, berry, cherry, beer, erase icon",
                {"ghost/gsick.bmp", "item/protect.bmp", "item/1up.bmp", "item/berry.bmp", "item/cherry.bmp",
                 "item/beer.bmp", "schemes/erase.ico"});
  QStringList about;
  // The table's paths may use backslashes, which are turned into the forward slashes that QDir
  // expects.
  for (const gv::art::AboutPicture& a : gv::art::kAboutPictures) about << QString(a.file).replace('\\', '/');
  SpriteRow(p, y, "About box pictures (32 x 32)", about);
  return sheet;
}

QImage SchemesSheet() {
  const int panelW = 300, panelH = 150;
  QImage sheet(2 * panelW + 30, 5 * (panelH + 24) + 10, QImage::Format_ARGB32);
  sheet.fill(QColor(60, 60, 64));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(13);
  p.setFont(font);
  const QImage shield = Load("item/protect.bmp", true);
  const QImage gob = Load("gob/open_rg.bmp", true);
  const QImage red = Load("ghost/gred_lf.bmp", true);
  const QImage yellow = Load("ghost/gyellow_lf.bmp", true);
  const QImage sick = Load("ghost/gsick.bmp", true);
  for (int n = 0; n < 10; ++n) {
    // Two panels a row: n = 5 goes to column 1, row 2, which is x = 320 and y = 352. The extra 24
    // in height holds the label and a gap.
    const int px = 10 + (n % 2) * (panelW + 10), py = 4 + (n / 2) * (panelH + 24);
    Label(p, px, py + 14, QString("scheme %1").arg(n));
    const QImage back = Load(QString("schemes/%1_back.bmp").arg(n), false);
    // The source rectangle cuts the top left 300 by 150 pixels out of the background at real size
    // instead of shrinking the whole picture.
    p.drawImage(QPoint(px, py + 20), back, QRect(0, 0, panelW, panelH));
    int x = px + 6;
    for (const QString& f : {QString("schemes/%1_food.bmp").arg(n), QString("schemes/%1_wall.bmp").arg(n),
                             QString("schemes/%1_wall2.bmp").arg(n)}) {
      DrawZoomed(p, x, py + 26, Load(f, true));
      x += 22 * kZoom + 4;
    }
    DrawZoomed(p, x, py + 26, shield);
    // Real size, as in play: a wall run, pellets, the Gobbler and ghosts.
    const QImage food = Load(QString("schemes/%1_food.bmp").arg(n), true);
    const QImage w1 = Load(QString("schemes/%1_wall.bmp").arg(n), true);
    const QImage w2 = Load(QString("schemes/%1_wall2.bmp").arg(n), true);
    // Starts 14 pixels below the end of the 66 pixel pictures' height, at py + 100. The three rows
    // of 22 end at py + 166, inside the background, which ends at py + 170.
    const int rowY = py + 20 + 22 * kZoom + 14;
    for (int i = 0; i < 13; ++i) {
      // Tiles 3, 7 and 11 show the second wall. Thirteen tiles end at 6 + 286 = 292, within the
      // panel width of 300.
      p.drawImage(QPoint(px + 6 + 22 * i, rowY), i % 4 == 3 ? w2 : w1);
      p.drawImage(QPoint(px + 6 + 22 * i, rowY + 44), w1);
    }
    // Must hold at least as many entries as the loop below draws, 13, or the loop reads past its
    // end. It fills the gap between the two wall rows.
    const QImage* row[] = {&gob, &food, &food, &shield, &red, &food, &sick, &yellow, &food, &w2, &w2, &food, &food};
    for (int i = 0; i < 13; ++i) p.drawImage(QPoint(px + 6 + 22 * i, rowY + 22), *row[i]);
  }
  return sheet;
}

QImage ScreensSheet() {
  // The title gets 418 pixels and the pause picture, drawn at twice its size, 400; each has a
  // margin of 10.
  QImage sheet(418 + 20 + 400 + 10, 418 + 20, QImage::Format_ARGB32);
  sheet.fill(QColor(60, 60, 64));
  QPainter p(&sheet);
  p.drawImage(QPoint(10, 10), Load("title.bmp", false));
  DrawZoomed(p, 438, 10, Load("pause.bmp", false), 2);
  return sheet;
}

// Every food picture and every character over every background, at twice the size: nothing may
// disappear into any background the editor lets a level choose.
QImage MatrixSheet() {
  QStringList sprites;
  for (int n = 0; n < 10; ++n) sprites << QString("schemes/%1_food.bmp").arg(n);
  sprites << "item/protect.bmp" << "gob/open_rg.bmp" << "ghost/gred_lf.bmp" << "ghost/gcyan_lf.bmp"
          << "ghost/ggreen_lf.bmp" << "ghost/gyellow_lf.bmp" << "ghost/gsick.bmp" << "item/1up.bmp"
          << "item/berry.bmp" << "item/cherry.bmp" << "item/beer.bmp";
  constexpr int z = 2, cell = 22 * z;
  QImage sheet(40 + sprites.size() * cell, 10 + 10 * cell, QImage::Format_ARGB32);
  sheet.fill(QColor(60, 60, 64));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(13);
  p.setFont(font);
  // Loaded once before the loop, so the 21 sprites are not read from disk again for each of the
  // ten backgrounds.
  std::vector<QImage> pics;
  for (const QString& f : sprites) pics.push_back(Load(f, true));
  for (int n = 0; n < 10; ++n) {
    const int y = 5 + n * cell;
    Label(p, 8, y + cell / 2 + 5, QString::number(n));
    const QImage back = Load(QString("schemes/%1_back.bmp").arg(n), false);
    for (int i = 0; i < static_cast<int>(pics.size()); ++i) {
      // Each column shows another 22 pixel patch from the same strip of the background, so sprites
      // meet different parts of its pattern. The patch returns to the left edge after 18 columns,
      // since 18 * 22 is 396.
      p.drawImage(QRect(30 + i * cell, y, cell, cell), back, QRect((i * 22) % 396, 198, 22, 22));
      DrawZoomed(p, 30 + i * cell, y, pics[i], z);
    }
  }
  return sheet;
}

QImage Board(const gv::LevelRecord& level) {
  QImage board(418, 418, QImage::Format_ARGB32);
  QPainter p(&board);
  const gv::SchemeSet s = level.schemes;
  // Drawn first because the new image has undefined contents; the background has to cover all 418
  // by 418 pixels, and the keyed pictures let it show through.
  p.drawImage(QPoint(0, 0), Load(QString("schemes/%1_back.bmp").arg(s.background), false));
  const QImage food = Load(QString("schemes/%1_food.bmp").arg(s.food), true);
  const QImage w1 = Load(QString("schemes/%1_wall.bmp").arg(s.wall1), true);
  const QImage w2 = Load(QString("schemes/%1_wall2.bmp").arg(s.wall2), true);
  const QImage shield = Load("item/protect.bmp", true);
  for (int y = 0; y < gv::kGridSize; ++y)
    for (int x = 0; x < gv::kGridSize; ++x) {
      const QImage* pic = nullptr;
      // Cell values 1 to 4 pick a picture; with any other value only the background shows.
      switch (level.cell(x, y)) {
        case 1: pic = &food; break;
        case 2: pic = &shield; break;
        case 3: pic = &w1; break;
        case 4: pic = &w2; break;
        default: break;
      }
      if (pic) p.drawImage(QPoint(kCell * x, kCell * y), *pic);
    }
  const auto& g = level.gobbler;
  // A vertical direction wins over a horizontal one, and a start direction of 0, 0 shows the
  // Gobbler facing right.
  const char* dir = g.startDirY < 0 ? "up" : g.startDirY > 0 ? "dn" : g.startDirX < 0 ? "lf" : "rg";
  p.drawImage(QPoint(kCell * g.startX, kCell * g.startY), Load(QString("gob/close_%1.bmp").arg(dir), true));
  // The order matters: ghost i of the level record is drawn with name i. All four face left
  // whatever their start direction.
  const char* names[] = {"gred", "gcyan", "ggreen", "gyellow"};
  for (int i = 0; i < 4; ++i)
    p.drawImage(QPoint(kCell * level.ghosts[i].startX, kCell * level.ghosts[i].startY),
                Load(QString("ghost/%1_lf.bmp").arg(names[i]), true));
  return board;
}

QImage BoardsSheet(const std::string& levelDat) {
  const auto list = gv::ReadLevelList(levelDat);
  const int count = list.ok() ? list.value.levelCount : 0;
  // Rounds up, so 9 levels need (9 + 3) / 4 = 3 rows. With no readable list one row remains to
  // carry the "no levels" text.
  const int cols = 4, rows = count > 0 ? (count + cols - 1) / cols : 1;
  QImage sheet(cols * 428 + 10, rows * 448 + 10, QImage::Format_ARGB32);
  sheet.fill(QColor(60, 60, 64));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(14);
  p.setFont(font);
  for (int n = 1; n <= count; ++n) {
    const auto level = gv::ReadLevel(levelDat, n);
    // An unreadable level leaves its place empty, so the later boards keep the place that belongs
    // to their number.
    if (!level.ok()) continue;
    // Levels count from 1 and places from 0: level 6 goes to column 1, row 1, at x = 438 and y =
    // 458. A step is the 418 pixel board plus a gap of 10, and 20 more for the title in height.
    const int x = 10 + ((n - 1) % cols) * 428, y = 10 + ((n - 1) / cols) * 448;
    const auto& r = level.value;
    Label(p, x, y + 14,
          QString("%1. %2  [%3 %4 %5 %6]")
              .arg(n)
              .arg(QString::fromStdString(gv::TrimmedFieldText(r.name)))
              .arg(r.schemes.background)
              .arg(r.schemes.food)
              .arg(r.schemes.wall1)
              .arg(r.schemes.wall2));
    p.drawImage(QPoint(x, y + 20), Board(r));
  }
  if (count == 0) Label(p, 10, 30, "no levels");
  return sheet;
}

bool Save(const QImage& image, const std::string& path) {
  if (!image.save(QString::fromStdString(path), "PNG")) {
    std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("contactsheet: wrote %s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to exist before any sheet is painted, because drawing text needs Qt's fonts. Qt also
  // removes its own options from argc and argv, so the arguments are counted after it.
  QGuiApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: contactsheet IMAGE_FOLDER LEVEL_DAT OUT_PREFIX\n");
    return 2;
  }
  g_images = QDir(QString::fromLocal8Bit(argv[1]));
  const std::string prefix = argv[3];
  // The order here is also the order from top to bottom in the combined picture, and each name
  // becomes part of a file name.
  const std::vector<std::pair<QImage, std::string>> sheets{{SpritesSheet(), "sprites"}, {SchemesSheet(), "schemes"},
                                                           {MatrixSheet(), "matrix"},   {ScreensSheet(), "screens"},
                                                           {BoardsSheet(argv[2]), "boards"}};
  bool ok = true;
  int width = 0, height = 0;
  for (const auto& [sheet, name] : sheets) {
    // Save stands before ok, so one failed file does not keep the later ones from being written.
    ok = Save(sheet, prefix + "-" + name + ".png") && ok;
    width = std::max(width, sheet.width());
    height += sheet.height();
  }
  // All of it on one sheet as well.
  QImage all(width, height, QImage::Format_ARGB32);
  // The sheets differ in width; this grey fills the space to the right of the narrower ones, which
  // would otherwise be undefined.
  all.fill(QColor(60, 60, 64));
  QPainter p(&all);
  int y = 0;
  for (const auto& sheet : sheets) {
    p.drawImage(QPoint(0, y), sheet.first);
    y += sheet.first.height();
  }
  // Ends painting before the image is saved, while the painter object itself is still in scope.
  p.end();
  ok = Save(all, prefix + ".png") && ok;
  return ok ? 0 : 1;
}
