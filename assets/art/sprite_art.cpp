// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/sprite_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <numbers>

#include "assets/art/art_common.h"

namespace gv::art {
namespace {

// Fills `path` with `fill` and gives it an outline of `width` design units that lies wholly inside
// the shape, so the silhouette's edge pixels are the outline colour and never a blend with the key.
void FillOutlined(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& outline,
                  double width = 1.1) {
  // Save and restore keep the clip set below from limiting what the caller draws next.
  p.save();
  p.fillPath(path, fill);
  p.setClipPath(path, Qt::IntersectClip);
  // A stroke is centred on the path and the clip removes its outer half, hence the doubled pen: a
  // width of 1.1 needs a pen of 2.2 to show 1.1 inside the edge.
  QPen pen(outline, 2.0 * width);
  pen.setJoinStyle(Qt::RoundJoin);
  p.strokePath(path, pen);
  p.restore();
}

// The design faces right; the others are mirrored or turned about the cell's centre. Left is a
// mirror image, so that the eye stays above the mouth.
QTransform FacingTransform(Facing facing) {
  QTransform t;
  // QTransform applies the call made last to a point first. A point is therefore moved so that the
  // centre is the origin, then turned, then moved back by this line; swapping the two translations
  // would throw the picture out of the cell.
  t.translate(11, 11);
  switch (facing) {
    case Facing::Right: break;
    case Facing::Left: t.scale(-1, 1); break;
    case Facing::Up: t.rotate(-90); break;
    // The flip acts before the turn and keeps the eye on the same side as for Up. The eye at
    // (12.3, 5.9) goes to (5.9, 12.3) here and to (5.9, 9.7) for Up; without the flip it would
    // land at x = 16.1.
    case Facing::Down: t.rotate(90); t.scale(1, -1); break;
  }
  t.translate(-11, -11);
  return t;
}

// A unit step in image coordinates, where y grows downwards, so Up is negative.
QPointF FacingVector(Facing facing) {
  switch (facing) {
    case Facing::Up: return {0, -1};
    case Facing::Down: return {0, 1};
    case Facing::Left: return {-1, 0};
    case Facing::Right: return {1, 0};
  }
  // Reached only by a value outside the enumerators; a zero vector leaves the eyes looking
  // straight ahead.
  return {0, 0};
}

// A pie slice that opens to the right, symmetrical about the horizontal through the apex. Qt
// measures arc angles in degrees anticlockwise from three o'clock, so a half angle of 40 starts at
// -40 and sweeps 80. The arc call itself adds the straight edge from the apex to the arc's start.
QPainterPath Wedge(QPointF apex, double radius, double halfAngleDeg) {
  QPainterPath wedge;
  wedge.moveTo(apex);
  wedge.arcTo(QRectF(apex.x() - radius, apex.y() - radius, 2 * radius, 2 * radius), -halfAngleDeg,
              2 * halfAngleDeg);
  wedge.closeSubpath();
  return wedge;
}

QPainterPath GhostBody() {
  QPainterPath path;
  path.moveTo(2, 20.6);
  path.lineTo(2, 10);
  // The box has its centre at (11, 10) and a radius of 9. Starting at 180 degrees, the negative
  // sweep runs clockwise over the top; a positive one would run underneath and cut through the
  // body.
  path.arcTo(QRectF(2, 1, 18, 18), 180, -180);
  path.lineTo(20, 20.6);
  // Four pointed teeth along the hem.
  const double w = 18.0 / 4.0;
  // The hem is walked from right to left, each pass adding a notch at y = 17.6 and a tip at 20.6.
  // With w = 4.5 the first tip is at x = 15.5 and the fourth at x = 2, exactly where the path
  // began.
  for (int i = 0; i < 4; ++i) {
    const double right = 20 - w * i;
    path.lineTo(right - w / 2, 17.6);
    path.lineTo(right - w, 20.6);
  }
  path.closeSubpath();
  return path;
}

QColor GhostBaseColour(GhostColour colour) {
  switch (colour) {
    case GhostColour::Red: return {236, 38, 46};
    case GhostColour::Cyan: return {34, 214, 232};
    case GhostColour::Green: return {58, 196, 64};
    case GhostColour::Yellow: return {250, 222, 40};
  }
  return {128, 128, 128};
}

// Shared frame of the keyed sprites: it prepares the canvas, runs the drawing callback once and
// finishes the image. Callbacks draw in the same 22-unit design coordinates whatever pixel size is
// asked for.
template <class Draw>
QImage Keyed(int size, Draw&& draw) {
  QImage canvas = NewCanvas(size);
  {
    // The inner scope destroys the painter before FinishKeyed gets the canvas.
    QPainter p(&canvas);
    UseDesignUnits(p, size);
    draw(p);
  }
  return FinishKeyed(canvas);
}

}  // namespace

// Only the bite and the eye turn with the facing. The round body and its gradient stay in cell
// coordinates, so the light comes from the upper left in each direction.
QImage GobblerSprite(bool mouthOpen, Facing facing, int size) {
  return Keyed(size, [&](QPainter& p) {
    const QTransform turn = FacingTransform(facing);
    const QPointF centre(11, 11);
    QPainterPath body;
    // Both wedges have a radius of 16, more than the distance from their apex to the rim, so the
    // cut goes right through the edge. The open mouth starts at x = 10 and spans 80 degrees, the
    // closed one starts at 12.5 and spans 26.
    body.addEllipse(centre, 9.6, 9.6);
    // Open: a wide bite. Closed: a narrow notch, so the direction still shows between steps.
    body = mouthOpen ? body.subtracted(turn.map(Wedge(centre - QPointF(1.0, 0), 16, 40)))
                     : body.subtracted(turn.map(Wedge(centre + QPointF(1.5, 0), 16, 13)));

    QRadialGradient shade(QPointF(8, 7), 14);
    shade.setColorAt(0.0, QColor(255, 240, 120));
    shade.setColorAt(0.5, QColor(255, 200, 24));
    shade.setColorAt(1.0, QColor(236, 140, 0));
    const QColor outline(122, 58, 0);
    FillOutlined(p, body, shade, outline);

    // Combined with the design-unit scaling, not replacing it. It comes after the body is painted
    // because the bite in that path is already turned; setting it earlier would turn the bite
    // twice.
    p.setTransform(turn, true);
    // The eye sits above the mouth, a little towards the front.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 16, 0));
    p.drawEllipse(QPointF(12.3, 5.9), 1.6, 2.0);
    // Highlights use NearWhite because pure white is the key colour and would become a hole in the
    // sprite.
    p.setBrush(NearWhite());
    p.drawRect(QRectF(12.0, 4.6, 1.0, 1.0));
  });
}

// The body is the same for all facings, and the eyes alone show the direction. Fill and outline
// are both derived from the base colour, so changing a ghost's colour means changing just its
// entry in GhostBaseColour.
QImage GhostSprite(GhostColour colour, Facing facing, int size) {
  return Keyed(size, [&](QPainter& p) {
    const QColor base = GhostBaseColour(colour);
    QLinearGradient shade(QPointF(0, 1), QPointF(0, 21));
    shade.setColorAt(0.0, Lighter(base, 0.35));
    shade.setColorAt(0.45, base);
    shade.setColorAt(1.0, Darker(base, 0.2));
    FillOutlined(p, GhostBody(), shade, Darker(base, 0.6));

    const QPointF look = FacingVector(facing);
    p.setPen(Qt::NoPen);
    for (double ex : {7.3, 14.7}) {
      // The whole eye moves 0.9 towards the facing and the pupil moves further inside it. For
      // Right, the left eye goes from 7.3 to 8.2 and its pupil sits at 9.45.
      const QPointF eye(ex + look.x() * 0.9, 9.2 + look.y() * 0.9);
      p.setBrush(NearWhite());
      p.drawEllipse(eye, 2.7, 3.2);
      p.setBrush(QColor(24, 32, 140));
      p.drawEllipse(eye + QPointF(look.x() * 1.25, look.y() * 1.6), 1.5, 1.5);
    }
  });
}

// Uses the same body path as the healthy ghosts, so the silhouette does not change when a ghost is
// swapped for this picture. It takes no facing, as its eyes are fixed squares.
QImage SickGhostSprite(int size) {
  return Keyed(size, [&](QPainter& p) {
    QLinearGradient shade(QPointF(0, 1), QPointF(0, 21));
    shade.setColorAt(0.0, QColor(84, 98, 244));
    shade.setColorAt(1.0, QColor(36, 42, 170));
    FillOutlined(p, GhostBody(), shade, QColor(10, 12, 70));

    const QColor pale(255, 214, 176);
    // FillOutlined restores the painter's earlier pen, which by default is a black line, so it
    // must be switched off or the eyes would get black borders.
    p.setPen(Qt::NoPen);
    p.setBrush(pale);
    p.drawRect(QRectF(6.0, 7.0, 3.0, 3.0));
    p.drawRect(QRectF(13.0, 7.0, 3.0, 3.0));
    QPen mouth(pale, 1.3);
    mouth.setJoinStyle(Qt::MiterJoin);
    p.setPen(mouth);
    p.setBrush(Qt::NoBrush);
    QPolygonF wave;
    // Seven points from x = 5 to 17, low on even steps and high on odd ones, give a zigzag mouth
    // of six strokes centred on x = 11.
    for (int i = 0; i <= 6; ++i) wave << QPointF(5.0 + 2.0 * i, i % 2 == 0 ? 15.2 : 13.2);
    p.drawPolyline(wave);
  });
}

QImage ShieldPelletSprite(int size) {
  return Keyed(size, [&](QPainter& p) {
    QPainterPath shield;
    shield.moveTo(3.5, 4.2);
    shield.quadTo(11, 0.8, 18.5, 4.2);
    shield.lineTo(18.5, 10);
    shield.cubicTo(18.5, 15.5, 14.5, 18.8, 11, 21);
    shield.cubicTo(7.5, 18.8, 3.5, 15.5, 3.5, 10);
    shield.closeSubpath();
    QLinearGradient shade(QPointF(4, 2), QPointF(18, 20));
    shade.setColorAt(0.0, QColor(120, 210, 255));
    shade.setColorAt(1.0, QColor(18, 80, 210));
    FillOutlined(p, shield, shade, QColor(8, 20, 80));

    // A gold star: the emblem that makes it a power-up and not a plain pellet.
    QPolygonF star;
    // Ten corners 36 degrees apart alternate between the outer and the inner radius. The start at
    // -90 degrees puts the first tip straight up, at (11, 5.4).
    for (int i = 0; i < 10; ++i) {
      const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
      const double r = i % 2 == 0 ? 5.2 : 2.2;
      star << QPointF(11 + r * std::cos(a), 10.6 + r * std::sin(a));
    }
    QPainterPath starPath;
    starPath.addPolygon(star);
    starPath.closeSubpath();
    // Half the usual outline width; the full 1.1 would swallow most of the star's narrow points.
    FillOutlined(p, starPath, QColor(255, 214, 40), QColor(150, 90, 0), 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(NearWhite());
    p.drawRect(QRectF(6.0, 5.0, 2.0, 1.0));
    p.drawRect(QRectF(5.0, 6.0, 1.0, 2.0));
  });
}

QImage LifeSprite(int size) {
  return Keyed(size, [&](QPainter& p) {
    QPainterPath heart;
    // The outline runs from the bottom tip up the left lobe to the dip at (11, 6.6) and down the
    // right. The right-hand control points mirror the left ones about x = 11, so a change on one
    // side needs its partner, for example 3.0 with 19.0.
    heart.moveTo(11, 20);
    heart.cubicTo(3, 14.5, 1.2, 9.5, 3.0, 6.0);
    heart.cubicTo(5.0, 2.4, 9.6, 2.6, 11, 6.6);
    heart.cubicTo(12.4, 2.6, 17.0, 2.4, 19.0, 6.0);
    heart.cubicTo(20.8, 9.5, 19, 14.5, 11, 20);
    heart.closeSubpath();
    QRadialGradient shade(QPointF(8, 8), 13);
    shade.setColorAt(0.0, QColor(255, 130, 170));
    shade.setColorAt(0.6, QColor(236, 30, 96));
    shade.setColorAt(1.0, QColor(180, 10, 70));
    FillOutlined(p, heart, shade, QColor(96, 0, 36));

    // "+1" in light pixels: an extra life, not just a heart.
    p.setPen(Qt::NoPen);
    p.setBrush(NearWhite());
    // The first two bars cross at (9, 10.5) to form the plus, the next two are the stem and flag
    // of the one, and the last is a glint on the left lobe.
    p.drawRect(QRectF(7.0, 10.0, 4.0, 1.0));
    p.drawRect(QRectF(8.5, 8.5, 1.0, 4.0));
    p.drawRect(QRectF(13.0, 8.0, 1.0, 6.0));
    p.drawRect(QRectF(12.0, 9.0, 1.0, 1.0));
    p.drawRect(QRectF(4.5, 5.5, 2.0, 1.0));
  });
}

QImage BerrySprite(int size) {
  return Keyed(size, [&](QPainter& p) {
    QPainterPath body;
    body.moveTo(11, 20.8);
    body.cubicTo(5.5, 18, 2.4, 12, 3.6, 8.8);
    body.cubicTo(5.4, 6.2, 16.6, 6.2, 18.4, 8.8);
    body.cubicTo(19.6, 12, 16.5, 18, 11, 20.8);
    body.closeSubpath();
    QRadialGradient shade(QPointF(8.5, 10), 12);
    shade.setColorAt(0.0, QColor(255, 96, 96));
    shade.setColorAt(0.6, QColor(226, 24, 44));
    shade.setColorAt(1.0, QColor(170, 0, 28));
    FillOutlined(p, body, shade, QColor(90, 0, 14));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 232, 120));
    const QPointF seeds[] = {{7, 10.5}, {11, 10}, {15, 10.5}, {9, 13.5}, {13, 13.5}, {6.5, 14}, {15.5, 14},
                             {11, 16.5}, {9, 18}, {13, 18}};
    for (QPointF s : seeds) p.drawRect(QRectF(s.x() - 0.5, s.y() - 0.6, 1.0, 1.2));

    // Leaves and stalk.
    QPainterPath leaves;
    // The angle goes from pi to 2 pi, where the sine is zero or negative, so the leaves fan out
    // over the upper half of a flat ellipse: the first is centred at (7.6, 7.6), the middle one at
    // (11, 5.7).
    for (int i = 0; i < 5; ++i) {
      const double a = std::numbers::pi * (1.0 + i / 4.0);
      QPainterPath leaf;
      leaf.addEllipse(QPointF(11 + 3.4 * std::cos(a), 6.8 + 1.9 * std::sin(a) + 0.8), 2.4, 1.4);
      // Merging the leaves first gives the crown a single outline; stroked one by one, they would
      // show lines where they overlap.
      leaves = leaves.united(leaf);
    }
    FillOutlined(p, leaves, QColor(60, 176, 50), QColor(16, 70, 10), 0.6);
    QPen stalk(QColor(30, 110, 20), 1.4);
    p.setPen(stalk);
    p.drawLine(QPointF(11, 6.5), QPointF(11.8, 2.2));
  });
}

QImage CherrySprite(int size) {
  return Keyed(size, [&](QPainter& p) {
    QPen stem(QColor(58, 120, 24), 1.3);
    stem.setCapStyle(Qt::RoundCap);
    p.setPen(stem);
    p.setBrush(Qt::NoBrush);
    QPainterPath stems;
    // The stems are drawn first and their lower ends lie inside the cherries, which then cover
    // them. Both meet at (13.5, 2.8), beside the base of the leaf.
    stems.moveTo(6.8, 13);
    stems.quadTo(8.5, 6, 13.5, 2.8);
    stems.moveTo(15.2, 12);
    stems.quadTo(13.5, 7, 13.5, 2.8);
    p.drawPath(stems);
    QPainterPath leaf;
    leaf.moveTo(13.5, 3.2);
    leaf.quadTo(16.5, 0.6, 20.2, 3.0);
    leaf.quadTo(17.0, 6.0, 13.5, 3.2);
    FillOutlined(p, leaf, QColor(76, 190, 56), QColor(20, 80, 10), 0.55);

    const QColor outline(86, 0, 12);
    // The order matters: the centres are about 8.6 apart but the radii add up to 9.4, so the balls
    // overlap and the left one, drawn second, lies in front.
    for (QPointF c : {QPointF(15.4, 15.2), QPointF(6.8, 16.0)}) {
      QPainterPath ball;
      ball.addEllipse(c, 4.7, 4.7);
      // Placed relative to the ball's own centre, so both cherries are lit alike.
      QRadialGradient shade(c - QPointF(1.6, 1.8), 6);
      shade.setColorAt(0.0, QColor(255, 90, 100));
      shade.setColorAt(0.6, QColor(214, 10, 36));
      shade.setColorAt(1.0, QColor(150, 0, 20));
      FillOutlined(p, ball, shade, outline);
      p.setPen(Qt::NoPen);
      p.setBrush(NearWhite());
      p.drawRect(QRectF(c.x() - 2.5, c.y() - 2.5, 1.0, 2.0));
    }
  });
}

QImage BeerSprite(int size) {
  return Keyed(size, [&](QPainter& p) {
    const QColor outline(96, 46, 0);
    QPainterPath handle;
    handle.addRoundedRect(QRectF(12.5, 8.8, 7.2, 9.0), 3.2, 3.2);
    QPainterPath hole;
    hole.addRoundedRect(QRectF(14.8, 11.0, 2.8, 4.6), 1.2, 1.2);
    // The handle goes down before the mug. It begins at x = 12.5 and the mug reaches to 15, so the
    // mug hides the joint. Subtracting the hole leaves the canvas untouched there and gives the
    // opening an outline of its own.
    FillOutlined(p, handle.subtracted(hole), QColor(244, 176, 36), outline);

    QPainterPath mug;
    mug.addRoundedRect(QRectF(3.0, 6.0, 12.0, 15.0), 1.8, 1.8);
    QLinearGradient glass(QPointF(3, 0), QPointF(15, 0));
    glass.setColorAt(0.0, QColor(255, 206, 70));
    glass.setColorAt(1.0, QColor(214, 122, 0));
    FillOutlined(p, mug, glass, outline);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 150));
    p.drawRect(QRectF(5.0, 9.0, 1.0, 9.0));
    p.setBrush(QColor(255, 226, 120));
    for (QPointF b : {QPointF(9, 16), QPointF(11, 12), QPointF(8.5, 11.5), QPointF(12, 17)})
      p.drawRect(QRectF(b.x(), b.y(), 1.0, 1.0));

    QPainterPath foam;
    foam.addEllipse(QPointF(5.2, 5.6), 3.0, 2.8);
    foam.addEllipse(QPointF(9.0, 4.4), 3.3, 3.1);
    foam.addEllipse(QPointF(12.8, 5.6), 3.0, 2.8);
    foam.addRect(QRectF(2.6, 5.6, 12.8, 2.6));
    // Under the default odd-even rule the places where two bubbles overlap would be holes. Winding
    // fill counts them as inside, and simplified() then merges the pieces into one outline without
    // inner lines.
    foam.setFillRule(Qt::WindingFill);
    FillOutlined(p, foam.simplified(), NearWhite(), QColor(150, 140, 120), 0.6);
  });
}

QImage EraseIcon(int size) {
  QImage canvas = NewCanvas(size);
  {
    QPainter p(&canvas);
    UseDesignUnits(p, size);
    // From here on the eraser is drawn level around its own origin. The turn of -35 degrees is
    // anticlockwise on screen, so the sleeve end points up to the right and the rubber end down to
    // the left.
    p.translate(11, 11.5);
    p.rotate(-35);
    const QColor outline(60, 20, 44);
    QPainterPath rubber;
    rubber.addRoundedRect(QRectF(-9.5, -4.5, 11, 9), 1.5, 1.5);
    FillOutlined(p, rubber, QColor(246, 128, 150), outline);
    QPainterPath sleeve;
    // The sleeve starts at 0.5 while the rubber ends at 1.5; drawn second, it covers the rubber's
    // rounded end so that no gap shows at the joint.
    sleeve.addRoundedRect(QRectF(0.5, -4.5, 9, 9), 1.5, 1.5);
    FillOutlined(p, sleeve, QColor(56, 110, 220), QColor(14, 30, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 190, 255));
    p.drawRect(QRectF(2.0, -3.0, 6.0, 1.2));
  }
  // Keyed like the other four tool pictures it sits beside, which are keyed bitmaps.
  return FinishKeyed(canvas);
}

}  // namespace gv::art
