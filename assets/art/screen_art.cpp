// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/screen_art.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "assets/art/art_common.h"
#include "assets/art/pixel_font.h"
#include "assets/art/sprite_art.h"

namespace gv::art {
namespace {

// Draws a keyed sprite: its pure-white pixels are left out.
void DrawKeyed(QPainter& p, QPoint at, const QImage& keyed) {
  // The conversion gives a local image with straight, unpremultiplied alpha, so setPixel can write
  // 0 as fully transparent and the caller's sprite stays unchanged.
  QImage argb = keyed.convertToFormat(QImage::Format_ARGB32);
  // Both sides are masked to their low 24 bits, so a key pixel matches whatever its alpha. The
  // match is exact: a pixel one step away from the key colour is still painted.
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if ((argb.pixel(x, y) & 0xFFFFFFu) == (kKey & 0xFFFFFFu)) argb.setPixel(x, y, 0);
  p.drawImage(at, argb);
}

void Vortex(QPainter& p, QPointF centre, double maxRadius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  constexpr int kArms = 6;
  for (int arm = 0; arm < kArms; ++arm) {
    const double start = arm * 2.0 * std::numbers::pi / kArms;
    // The arm count is even, so the two colours also alternate where the last arm lies next to the
    // first.
    QColor c = arm % 2 ? QColor(70, 40, 130) : QColor(36, 60, 140);
    for (int i = 0; i < 220; ++i) {
      const double t = i / 220.0;
      const double r = 6 + t * maxRadius;
      const double a = start + t * 3.4 * std::numbers::pi;
      // Alpha runs from 40 at the centre to 189 on the last stroke (i = 219), which stays inside
      // the 0..255 that QColor accepts.
      c.setAlpha(static_cast<int>(40 + 150 * t));
      p.setPen(QPen(c, 1.0 + 9.0 * t, Qt::SolidLine, Qt::RoundCap));
      // The end point is the start point of step i + 1, so the strokes join without gaps.
      const double r2 = 6 + (t + 1.0 / 220) * maxRadius;
      const double a2 = start + (t + 1.0 / 220) * 3.4 * std::numbers::pi;
      p.drawLine(QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a)),
                 QPointF(centre.x() + r2 * std::cos(a2), centre.y() + r2 * std::sin(a2)));
    }
  }
  p.restore();
}

}  // namespace

// Fast transformation copies whole pixels and blends none, so key pixels keep the exact key
// colour. DrawKeyed relies on this; smooth scaling would leave a pale fringe round the sprite.
QImage Enlarged(const QImage& sprite, int factor) {
  return sprite.scaled(sprite.width() * factor, sprite.height() * factor, Qt::IgnoreAspectRatio,
                       Qt::FastTransformation);
}

QImage TitlePicture() {
  QImage canvas(418, 418, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&canvas);
  {
    QRadialGradient bg(QPointF(209, 200), 300);
    bg.setColorAt(0.0, QColor(34, 20, 70));
    bg.setColorAt(1.0, QColor(6, 4, 20));
    // A new QImage holds undefined pixels, so this opaque fill of the whole canvas has to come
    // before any other drawing.
    p.fillRect(canvas.rect(), bg);
  }
  Vortex(p, QPointF(209, 196), 250);

  // A border of pellets, as if the title were itself a maze.
  for (int i = 0; i < 19; ++i)
    for (QPoint c : {QPoint(11 + 22 * i, 8), QPoint(11 + 22 * i, 409), QPoint(8, 11 + 22 * i), QPoint(409, 11 + 22 * i)}) {
      // The 22-pixel step puts a pellet at the middle of each of the 19 cells along a side: 11 for
      // i = 0, 407 for i = 18.
      p.fillRect(QRect(c.x() - 2, c.y() - 2, 4, 4), QColor(110, 60, 20));
      p.fillRect(QRect(c.x() - 1, c.y() - 1, 2, 2), QColor(255, 210, 130));
    }

  PixelTextStyle logo;
  logo.block = 8;
  logo.top = QColor(255, 246, 150);
  logo.bottom = QColor(244, 128, 0);
  logo.outline = QColor(70, 24, 0);
  logo.outlineWidth = 3;
  logo.shadow = QColor(0, 0, 0);
  logo.shadowOffset = 6;
  DrawPixelTextCentred(p, 209, 34, "GOBBLER", logo);
  // A copy of the logo style, so both words share block size, outline width and shadow, and only
  // the colours differ.
  PixelTextStyle vortex = logo;
  vortex.top = QColor(170, 250, 255);
  vortex.bottom = QColor(120, 70, 255);
  vortex.outline = QColor(20, 10, 70);
  DrawPixelTextCentred(p, 209, 104, "VORTEX", vortex);

  // The chase: four ghosts after the Gobbler, pellets ahead of it.
  const int rowY = 186;
  // Enlarged sprites are 44 pixels wide, so a step of 50 leaves 6 between ghosts. The last one
  // ends at x = 230, short of the Gobbler at 256.
  for (int i = 0; i < 4; ++i) {
    const GhostColour colours[] = {GhostColour::Red, GhostColour::Cyan, GhostColour::Green, GhostColour::Yellow};
    DrawKeyed(p, QPoint(36 + 50 * i, rowY), Enlarged(GhostSprite(colours[i], Facing::Right), 2));
  }
  DrawKeyed(p, QPoint(256, rowY), Enlarged(GobblerSprite(true, Facing::Right), 2));
  for (int i = 0; i < 4; ++i) {
    const int x = 316 + 22 * i;
    // The pellet spans rowY + 19 to rowY + 25, so its middle is at rowY + 22, half the height of a
    // 44-pixel sprite.
    p.fillRect(QRect(x - 3, rowY + 19, 6, 6), QColor(110, 60, 20));
    p.fillRect(QRect(x - 2, rowY + 20, 4, 4), QColor(255, 214, 140));
  }

  PixelTextStyle start;
  start.block = 3;
  start.top = QColor(255, 255, 255);
  start.bottom = QColor(255, 214, 90);
  start.outline = QColor(40, 10, 60);
  start.outlineWidth = 2;
  DrawPixelTextCentred(p, 209, 266, "PRESS F2", start);
  DrawPixelTextCentred(p, 209, 296, "FOR A NEW GAME", start);

  PixelTextStyle help;
  help.block = 2;
  help.top = QColor(170, 220, 255);
  help.bottom = QColor(120, 160, 240);
  help.outline = QColor(10, 10, 40);
  help.outlineWidth = 1;
  DrawPixelTextCentred(p, 209, 338, "ARROW KEYS STEER", help);
  DrawPixelTextCentred(p, 209, 358, "F3 PAUSE   F1 HELP", help);
  // Painting must be finished before the canvas is handed on, since the painter would otherwise
  // stay active on it until the function returns.
  p.end();
  return FinishOpaque(canvas);
}

QImage PausePicture() {
  QImage canvas(200, 60, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&canvas);
  // Each fill is inset 2 pixels from the one before, so what remains visible of the first two is a
  // dark rim and a yellow frame. This first one also defines the canvas's initial pixels.
  p.fillRect(canvas.rect(), QColor(70, 24, 0));
  p.fillRect(QRect(2, 2, 196, 56), QColor(255, 196, 40));
  p.fillRect(QRect(4, 4, 192, 52), QColor(20, 14, 50));
  {
    QLinearGradient g(QPointF(0, 4), QPointF(0, 56));
    g.setColorAt(0.0, QColor(40, 26, 90));
    g.setColorAt(1.0, QColor(14, 10, 40));
    p.fillRect(QRect(4, 4, 192, 52), g);
  }
  PixelTextStyle big;
  big.block = 4;
  big.top = QColor(255, 246, 150);
  big.bottom = QColor(244, 128, 0);
  big.outline = QColor(70, 24, 0);
  big.outlineWidth = 1;
  big.shadow = QColor(0, 0, 0);
  big.shadowOffset = 2;
  DrawPixelTextCentred(p, 100, 8, "PAUSED", big);
  PixelTextStyle small;
  small.block = 2;
  small.top = QColor(200, 236, 255);
  small.bottom = QColor(140, 190, 255);
  DrawPixelTextCentred(p, 100, 41, "F3 TO RESUME", small);
  p.end();
  return FinishOpaque(canvas);
}

}  // namespace gv::art
