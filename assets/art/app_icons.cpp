// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/app_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "assets/art/art_common.h"

namespace gv::art {
namespace {

// Both icons are designed on a 64 x 64 grid.
constexpr double kIconDesign = 64.0;

// Draws the two desktop icons at a requested pixel size from shapes laid out in one fixed design
// space. GameIcon and EditorIcon pass a drawing lambda to the shared canvas function, which
// prepares the painter, runs the lambda and returns pixels with straight alpha. The lambdas paint
// from back to front, so the order of their calls decides what hides what. The shape helpers set
// the pen and brush they need and leave them changed on the painter.
template <class Draw>
QImage Icon(int size, Draw&& draw) {
  QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter p(&canvas);
  p.setRenderHint(QPainter::Antialiasing);
  // kIconDesign is a double, so size 16 gives a scale of 0.25; an integer division would give 0
  // and an empty icon.
  p.scale(size / kIconDesign, size / kIconDesign);
  draw(p);
  // The painter has to be finished before the canvas it draws on is read and converted.
  p.end();
  return canvas.convertToFormat(QImage::Format_ARGB32);
}

// The rounded tile both icons stand on, in the colours of a night-time maze.
void Tile(QPainter& p, const QColor& top, const QColor& bottom, const QColor& rim) {
  QLinearGradient shade(QPointF(0, 2), QPointF(0, 62));
  shade.setColorAt(0.0, top);
  shade.setColorAt(1.0, bottom);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(3, 3, 58, 58), 12, 12);
  p.fillPath(tile, shade);
  // The 2-unit rim is centred on the edge at 3, so it covers 2 to 4 there and 60 to 62 on the far
  // side, which is why the gradient runs from 2 to 62.
  p.setPen(QPen(rim, 2.0));
  p.setBrush(Qt::NoBrush);
  p.drawPath(tile);
}

// The gradient spans the wall's own height, so a tall wall fades slowly and a flat one quickly.
void Wall(QPainter& p, const QRectF& r) {
  QLinearGradient shade(r.topLeft(), r.bottomLeft());
  shade.setColorAt(0.0, QColor(120, 160, 255));
  shade.setColorAt(1.0, QColor(40, 76, 214));
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawRoundedRect(r, 2.2, 2.2);
}

void Pellet(QPainter& p, QPointF at, double radius) {
  QRadialGradient glow(at - QPointF(radius / 3, radius / 3), radius * 1.4);
  glow.setColorAt(0.0, QColor(255, 252, 230));
  glow.setColorAt(1.0, QColor(250, 196, 120));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(at, radius, radius);
}

void Gobbler(QPainter& p, QPointF centre, double radius) {
  QPainterPath body;
  body.addEllipse(centre, radius, radius);
  QPainterPath bite;
  bite.moveTo(centre - QPointF(radius * 0.1, 0));
  // The mouth is a wedge from -38 to +38 degrees around the right-hand direction. Its arc has
  // twice the body's radius, so the subtraction cuts right through the body's rim.
  bite.arcTo(QRectF(centre.x() - 2 * radius, centre.y() - 2 * radius, 4 * radius, 4 * radius), -38, 76);
  bite.closeSubpath();
  body = body.subtracted(bite);
  QRadialGradient shade(centre - QPointF(radius * 0.35, radius * 0.45), radius * 1.5);
  shade.setColorAt(0.0, QColor(255, 244, 130));
  shade.setColorAt(0.5, QColor(255, 200, 24));
  shade.setColorAt(1.0, QColor(232, 132, 0));
  p.setPen(QPen(QColor(122, 58, 0), radius * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(shade);
  p.drawPath(body);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 16, 0));
  // The eye sits above the mouth: its lower edge is 0.35 radius over the centre line, where the
  // wedge has only reached about 0.26.
  p.drawEllipse(centre + QPointF(radius * 0.12, -radius * 0.52), radius * 0.14, radius * 0.17);
}

}  // namespace

QImage GameIcon(int size) {
  return Icon(size, [](QPainter& p) {
    Tile(p, QColor(30, 34, 96), QColor(8, 10, 40), QColor(86, 120, 240));
    Wall(p, QRectF(9, 9, 46, 6));
    Wall(p, QRectF(9, 49, 46, 6));
    Pellet(p, QPointF(45, 32), 3.2);
    Pellet(p, QPointF(55, 32), 3.2);
    Gobbler(p, QPointF(25, 32), 15);
  });
}

QImage EditorIcon(int size) {
  return Icon(size, [](QPainter& p) {
    Tile(p, QColor(26, 62, 74), QColor(8, 24, 32), QColor(80, 190, 200));
    // A corner of a maze on a faint grid of cells.
    p.setPen(QPen(QColor(120, 200, 210, 90), 0.8));
    for (double v = 12; v <= 52; v += 10) {
      p.drawLine(QPointF(v, 10), QPointF(v, 54));
      p.drawLine(QPointF(10, v), QPointF(54, v));
    }
    Wall(p, QRectF(10, 10, 44, 8));
    Wall(p, QRectF(10, 10, 8, 44));
    Wall(p, QRectF(30, 30, 14, 8));
    Pellet(p, QPointF(27, 47), 2.6);
    Pellet(p, QPointF(47, 24), 2.6);
    // The pencil, lying from the lower right towards the middle.
    p.save();
    // The pencil is laid out along its own x axis around (44, 44). After the turn, the tip at x =
    // -18 lands near (31, 57) and the eraser's end at x = 20 near (58, 30).
    p.translate(44, 44);
    p.rotate(-45);
    const QColor outline(70, 36, 10);
    p.setPen(QPen(outline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient wood(QPointF(0, -5), QPointF(0, 5));
    wood.setColorAt(0.0, QColor(255, 214, 80));
    wood.setColorAt(1.0, QColor(228, 140, 20));
    p.setBrush(wood);
    p.drawRect(QRectF(-8, -5, 22, 10));
    p.setBrush(QColor(246, 128, 150));
    p.drawRoundedRect(QRectF(14, -5, 6, 10), 1.5, 1.5);
    QPainterPath tip;
    tip.moveTo(-8, -5);
    tip.lineTo(-18, 0);
    tip.lineTo(-8, 5);
    tip.closeSubpath();
    p.setBrush(QColor(244, 218, 170));
    p.drawPath(tip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 48));
    QPainterPath lead;
    // The lead follows the wood's taper: 3.5 of the tip's 10 units back from the point, the
    // half-width is 5 * 0.35 = 1.75.
    lead.moveTo(-14.5, -1.75);
    lead.lineTo(-18, 0);
    lead.lineTo(-14.5, 1.75);
    lead.closeSubpath();
    p.drawPath(lead);
    p.restore();
  });
}

}  // namespace gv::art
