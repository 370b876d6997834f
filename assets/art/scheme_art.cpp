// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/scheme_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "assets/art/art_common.h"

namespace gv::art {
namespace {

// Paints the ten maze colour schemes, each with a background, a food picture and two wall tiles.
// MakeScheme picks a scheme function by number, and that function fills a SchemeArt by passing
// paint lambdas to Background and Tile or path shapes to the food helpers. Food and walls leave
// through FinishKeyed, where open pixels become the key and very light ones kNearWhite;
// backgrounds leave through FinishOpaque. Patterns with scattered details draw their numbers from
// a local Rng with a fixed seed, so adding or moving a draw changes the details after it.
constexpr int kArena = 418;
// 418 is 19 cells of 22 pixels, so anything that repeats every 22 pixels, or a divisor of 22, fits
// the cell grid without a seam.
constexpr int kCell = 22;

// A small fixed-seed generator: the pictures come out the same on every machine and compiler.
class Rng {
public:
  // A state of zero would stay zero through every shift and exclusive-or, so seed 0 is replaced by
  // 1.
  explicit Rng(std::uint32_t seed) : m_state(seed ? seed : 1u) {}
  // A 32-bit xorshift step, which never leads from a non-zero state to zero. From state 1 the
  // shifts give 8193, 8193 again and then 270369, which is both the result and the next state.
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
  }
  // Both ends are included: Range(-14, 14) chooses among 29 values. hi must not be less than lo;
  // with hi = lo - 1 the remainder would be taken by zero.
  int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
  double Unit() { return (Next() & 0xFFFFFF) / double(0x1000000); }

private:
  std::uint32_t m_state;
};

using Paint = std::function<void(QPainter&)>;

// Starts from a transparent cell, so whatever paint leaves uncovered becomes the key and shows the
// background. Antialiasing is off by default, since tiles made of whole-pixel rectangles need hard
// edges; the tiles with curves or slanted outlines pass true.
QImage Tile(const Paint& paint, bool antialias = false) {
  QImage canvas = NewCanvas(kCell);
  {
    // The inner scope ends the painter before FinishKeyed reads the canvas.
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, antialias);
    paint(p);
  }
  return FinishKeyed(canvas);
}

QImage Background(const QColor& top, const QColor& bottom, const Paint& paint) {
  // Not cleared first, because the gradient below covers the whole picture before paint adds to
  // it.
  QImage canvas(kArena, kArena, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&canvas);
    QLinearGradient g(QPointF(0, 0), QPointF(0, kArena));
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.fillRect(canvas.rect(), g);
    paint(p);
  }
  return FinishOpaque(canvas);
}

// Light bands on the top and left edge, dark bands on the bottom and right edge.
void Bevel(QPainter& p, QRect r, const QColor& light, const QColor& dark, int width) {
  // Each round draws a ring one pixel further in, so width 2 on a 22-pixel cell leaves 18 x 18
  // pixels inside. The dark bands come last and win the shared top-right and bottom-left corners.
  // Swapping the two colours makes the area look sunken.
  for (int i = 0; i < width; ++i) {
    p.fillRect(QRect(r.left() + i, r.top() + i, r.width() - 2 * i, 1), light);
    p.fillRect(QRect(r.left() + i, r.top() + i, 1, r.height() - 2 * i), light);
    p.fillRect(QRect(r.left() + i, r.bottom() - i, r.width() - 2 * i, 1), dark);
    p.fillRect(QRect(r.right() - i, r.top() + i, 1, r.height() - 2 * i), dark);
  }
}

// (x, y) is the top-left pixel of the mark, not its centre, and parts outside the picture are
// clipped.
void Dot(QPainter& p, int x, int y, const QColor& c, int w = 1, int h = 1) { p.fillRect(QRect(x, y, w, h), c); }

// A round pellet with an outline and one highlight pixel, the usual food.
QImage RoundPellet(const QColor& light, const QColor& body, const QColor& outline, double radius) {
  QImage canvas = NewCanvas(kCell);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The light centre lies one pixel up and left of the pellet's centre. With radius 2.5 the
    // gradient reaches 4.0 pixels and the far edge is about 3.9 away, so the body colour is nearly
    // reached at the lower right.
    QRadialGradient g(QPointF(10, 10), radius * 1.6);
    g.setColorAt(0.0, light);
    g.setColorAt(1.0, body);
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    // The larger disc is drawn first; the body covers all but a ring one pixel wide, which
    // separates the food from the floor.
    p.drawEllipse(QPointF(11, 11), radius + 1.0, radius + 1.0);
    p.setBrush(g);
    p.drawEllipse(QPointF(11, 11), radius, radius);
  }
  return FinishKeyed(canvas);
}

QImage OutlinedShape(const QPainterPath& path, const QBrush& fill, const QColor& outline, double width = 1.0) {
  QImage canvas = NewCanvas(kCell);
  {
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A stroke is centred on its path, so half of it falls inside and is covered by the fill. The
    // doubled pen leaves exactly `width` pixels showing outside.
    p.setPen(QPen(outline, 2 * width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(outline);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
  }
  return FinishKeyed(canvas);
}

QPainterPath Diamond(double cx, double cy, double rx, double ry) {
  QPainterPath d;
  d.moveTo(cx, cy - ry);
  d.lineTo(cx + rx, cy);
  d.lineTo(cx, cy + ry);
  d.lineTo(cx - rx, cy);
  d.closeSubpath();
  return d;
}

QPainterPath Sparkle(double cx, double cy, double r, double waist) {
  QPainterPath s;
  for (int i = 0; i < 8; ++i) {
    // Starts at the top, as y grows downwards, and goes clockwise in steps of 45 degrees. Even
    // points lie at r and odd ones at the waist, giving four spikes: with r = 3.6 and waist 1.4
    // around (11, 11), the first points are (11, 7.4) and about (12, 10).
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 4;
    const double rr = i % 2 == 0 ? r : waist;
    const QPointF pt(cx + rr * std::cos(a), cy + rr * std::sin(a));
    if (i == 0) s.moveTo(pt); else s.lineTo(pt);
  }
  s.closeSubpath();
  return s;
}

// Takes the generator by reference, so the caller's later draws continue the sequence instead of
// repeating it.
void Stars(QPainter& p, Rng& rng, int count, int lo, int hi, const QColor& tint) {
  for (int i = 0; i < count; ++i) {
    const int v = rng.Range(lo, hi);
    // A star is a random grey moved 35 percent towards the tint: grey 60 with a tint blue of 200
    // gets a blue of 109. lo and hi therefore bound the grey, not the final colour.
    QColor c = Mix(QColor(v, v, v), tint, 0.35);
    Dot(p, rng.Range(0, kArena - 1), rng.Range(0, kArena - 1), c);
  }
}

// Marks the corners of the cell grid faintly, so the eye can count cells on open floor.
void CellCorners(QPainter& p, const QColor& c) {
  // Both loops include the far edge, giving 20 positions per axis. A mark at corner 22 covers
  // pixels 21 and 22, so it straddles the cells that meet there; at the picture's edge half of it
  // is clipped.
  for (int y = 0; y <= kArena; y += kCell)
    for (int x = 0; x <= kArena; x += kCell) Dot(p, x - 1, y - 1, c, 2, 2);
}

// --- 0: midnight ----------------------------------------------------------------------------------
SchemeArt Midnight() {
  // The pictures start as null images and are filled in below; only the mood is set here. It ends
  // up in the contact-sheet group name, such as scheme 0 midnight.
  SchemeArt s{"midnight", {}, {}, {}, {}};
  s.background = Background(QColor(12, 16, 46), QColor(22, 16, 58), [](QPainter& p) {
    Rng rng(11);
    Stars(p, rng, 220, 40, 78, QColor(90, 100, 200));
    // Drawn after the stars, so that no star breaks a grid mark.
    CellCorners(p, QColor(34, 40, 90));
  });
  // The lightest colour has a blue of 200, below kBrightLimit, so the highlight keeps its warm
  // tint instead of turning into kNearWhite.
  s.food = RoundPellet(QColor(255, 246, 200), QColor(255, 206, 110), QColor(104, 64, 16), 2.5);
  s.wall1 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(46, 76, 178));
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(104, 144, 236), QColor(16, 28, 96), 2);
    p.fillRect(6, 6, 10, 10, QColor(54, 86, 192));
    // The colours are given the other way round from the outer bevel, so the middle looks pressed
    // into the raised block.
    Bevel(p, QRect(6, 6, 10, 10), QColor(30, 48, 130), QColor(84, 118, 220), 1);
  });
  s.wall2 = Tile(
      [](QPainter& p) {
        QPainterPath stone;
        // The rounded corners stay transparent and become the key, so the floor shows between
        // neighbouring stones.
        stone.addRoundedRect(QRectF(0.5, 0.5, 21, 21), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(52, 20, 84));
        p.drawPath(stone);
        QPainterPath face;
        // Inset 1.2 further than the stone, which leaves a dark rim of that width around the face.
        face.addRoundedRect(QRectF(1.7, 1.7, 18.6, 18.6), 4, 4);
        QLinearGradient g(QPointF(0, 0), QPointF(22, 22));
        g.setColorAt(0.0, QColor(168, 96, 220));
        g.setColorAt(1.0, QColor(96, 44, 150));
        p.setBrush(g);
        p.drawPath(face);
        p.setBrush(QColor(70, 28, 116));
        p.drawPath(Diamond(11, 11, 5, 5));
        p.setBrush(QColor(190, 130, 240));
        p.drawPath(Diamond(11, 11, 2.2, 2.2));
      },
      true);
  return s;
}

// --- 1: neon --------------------------------------------------------------------------------------
SchemeArt Neon() {
  SchemeArt s{"neon", {}, {}, {}, {}};
  s.background = Background(QColor(12, 6, 24), QColor(6, 4, 16), [](QPainter& p) {
    // The last step, i = 418, lies just outside the picture and draws nothing; the lines that show
    // are on the first pixel of each cell.
    for (int i = 0; i <= kArena; i += kCell) {
      p.fillRect(QRect(i, 0, 1, kArena), QColor(40, 14, 58));
      p.fillRect(QRect(0, i, kArena, 1), QColor(40, 14, 58));
    }
    CellCorners(p, QColor(70, 24, 96));
  });
  {
    QPainterPath d = Diamond(11, 11, 3, 3);
    s.food = OutlinedShape(d, QColor(96, 255, 236), QColor(0, 84, 96));
  }
  s.wall1 = Tile([](QPainter& p) {
    // A block of glowing magenta glass: neighbours join into one lit mass.
    p.fillRect(0, 0, kCell, kCell, QColor(176, 30, 156));
    // The bevel runs round every cell, and the brighter squares below step inwards from 12 to 8
    // pixels to make the glow.
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(255, 130, 236), QColor(86, 8, 84), 2);
    p.fillRect(5, 5, 12, 12, QColor(200, 44, 180));
    p.fillRect(7, 7, 8, 8, QColor(236, 86, 214));
    Dot(p, 3, 3, QColor(255, 200, 248), 2, 1);
  });
  s.wall2 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(6, 18, 44));
    for (int y : {5, 14}) {
      // A dim band of four rows with a bright core of two: for y = 5 the band covers rows 4 to 7
      // and the core rows 5 and 6. Both span the full width, so the tubes run on into the tile
      // beside it.
      p.fillRect(0, y - 1, kCell, 4, QColor(10, 76, 112));
      p.fillRect(0, y, kCell, 2, QColor(44, 226, 255));
    }
    p.fillRect(0, 0, kCell, 1, QColor(2, 8, 22));
    p.fillRect(0, 21, kCell, 1, QColor(2, 8, 22));
    // A short link in the dark gap between the tubes, whose bands end at row 7 and start again at
    // row 13.
    p.fillRect(10, 9, 2, 4, QColor(44, 226, 255));
  });
  return s;
}

// --- 2: ice ---------------------------------------------------------------------------------------
SchemeArt Ice() {
  SchemeArt s{"ice", {}, {}, {}, {}};
  s.background = Background(QColor(38, 74, 114), QColor(26, 54, 94), [](QPainter& p) {
    Rng rng(22);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 90; ++i) {
      // The three values are drawn from left to right, as separate declarators are evaluated in
      // order; swapping them gives a different pattern.
      const int x = rng.Range(0, kArena), y = rng.Range(0, kArena), len = rng.Range(4, 12);
      p.setPen(QColor(50, 90, 132));
      // Equal steps right and up make scratches at 45 degrees. Those that run past the edge are
      // clipped.
      p.drawLine(x, y, x + len, y - len);
    }
    for (int i = 0; i < 40; ++i) {
      // The margin of two pixels keeps the whole 5 x 5 cross inside the picture: its centre lies
      // between 2 and 415 on either axis.
      const int x = rng.Range(2, kArena - 3), y = rng.Range(2, kArena - 3);
      const QColor c(62, 104, 146);
      Dot(p, x - 2, y, c, 5, 1);
      Dot(p, x, y - 2, c, 1, 5);
    }
  });
  s.food = OutlinedShape(Diamond(11, 11, 3, 4.6),
                         [] {
                           QLinearGradient g(QPointF(8, 6), QPointF(14, 16));
                           g.setColorAt(0.0, QColor(214, 248, 255));
                           g.setColorAt(1.0, QColor(90, 190, 240));
                           return QBrush(g);
                         }(),
                         QColor(16, 50, 100));
  s.wall1 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(160, 214, 244));
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(212, 240, 252), QColor(86, 146, 200), 2);
    p.setPen(QColor(120, 180, 226));
    // Three joined strokes make one crack; each starts where the one before it ended.
    p.drawLine(4, 17, 9, 11);
    p.drawLine(9, 11, 13, 12);
    p.drawLine(13, 12, 17, 5);
    // The glint uses the near-white that may be shown, since the colour of the key would leave
    // holes in the ice.
    Dot(p, 3, 3, NearWhite(), 3, 1);
    Dot(p, 3, 4, NearWhite(), 1, 2);
  });
  s.wall2 = Tile([](QPainter& p) {
    // The snow's lowest channel is 226, just under kBrightLimit, so it keeps its blue tint. At 230
    // or more FinishKeyed would turn it all into kNearWhite.
    const QColor snow(226, 232, 242), mortar(120, 142, 176), shade(196, 206, 222);
    p.fillRect(0, 0, kCell, kCell, snow);
    p.fillRect(0, 10, kCell, 1, mortar);
    p.fillRect(0, 21, kCell, 1, mortar);
    // The upper course has its joint at column 10, the lower one at columns 0 and 21, so the
    // courses are staggered. Between two tiles the lower joints meet as a seam two pixels wide,
    // and the upper bricks run on across the edge.
    p.fillRect(10, 0, 1, 10, mortar);
    p.fillRect(0, 11, 1, 10, mortar);
    p.fillRect(21, 11, 1, 10, mortar);
    // A darker row just above each mortar line gives the snow bricks a lower edge.
    p.fillRect(0, 9, 10, 1, shade);
    p.fillRect(11, 9, 11, 1, shade);
    p.fillRect(1, 20, 20, 1, shade);
  });
  return s;
}

// --- 3: lava --------------------------------------------------------------------------------------
SchemeArt Lava() {
  SchemeArt s{"lava", {}, {}, {}, {}};
  s.background = Background(QColor(38, 14, 10), QColor(24, 8, 8), [](QPainter& p) {
    Rng rng(33);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 34; ++i) {
      int x = rng.Range(0, kArena), y = rng.Range(0, kArena);
      for (int k = 0; k < 9; ++k) {
        // A random walk of nine segments, each ending up to 14 pixels away on either axis. The end
        // becomes the next start, which makes one connected crack.
        const int nx = x + rng.Range(-14, 14), ny = y + rng.Range(-14, 14);
        p.setPen(QColor(70, 22, 10));
        p.drawLine(x, y, nx, ny);
        x = nx;
        y = ny;
      }
    }
    for (int i = 0; i < 60; ++i) Dot(p, rng.Range(0, kArena), rng.Range(0, kArena), QColor(96, 30, 12), 2, 2);
  });
  s.food = RoundPellet(QColor(255, 236, 130), QColor(255, 120, 16), QColor(92, 24, 0), 2.7);
  s.wall1 = Tile([](QPainter& p) {
    // The tile has its own generator, so its grain does not depend on how many numbers the
    // background uses.
    Rng rng(303);
    p.fillRect(0, 0, kCell, kCell, QColor(66, 56, 54));
    for (int i = 0; i < 40; ++i)
      Dot(p, rng.Range(0, 21), rng.Range(0, 21), i % 2 ? QColor(84, 72, 68) : QColor(50, 42, 40));
    // Drawn over the speckles, so the two-pixel edge stays even.
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(104, 92, 88), QColor(30, 24, 24), 2);
    p.setPen(QColor(200, 70, 10));
    p.drawLine(13, 4, 16, 8);
    p.drawLine(16, 8, 15, 12);
    p.drawLine(5, 14, 8, 17);
    // The brightest spot sits at (16, 8), where the first two strokes meet; the other lies on the
    // short lower crack.
    Dot(p, 16, 8, QColor(255, 170, 40));
    Dot(p, 6, 15, QColor(255, 150, 30));
  });
  s.wall2 = Tile(
      [](QPainter& p) {
        // The dark fill reaches the tile's edge while the glowing block stops 2 units short, so
        // adjoining tiles have a dark crust about 4 pixels wide between them.
        p.fillRect(0, 0, kCell, kCell, QColor(112, 26, 0));
        QRadialGradient g(QPointF(9, 9), 14);
        g.setColorAt(0.0, QColor(255, 206, 70));
        g.setColorAt(0.45, QColor(250, 110, 10));
        g.setColorAt(1.0, QColor(196, 48, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, 18, 18), 3, 3);
        p.setBrush(QColor(150, 36, 0));
        p.drawEllipse(QPointF(15, 15), 2.2, 1.6);
        p.drawEllipse(QPointF(6, 16), 1.4, 1.0);
      },
      true);
  return s;
}

// --- 4: forest ------------------------------------------------------------------------------------
SchemeArt Forest() {
  SchemeArt s{"forest", {}, {}, {}, {}};
  s.background = Background(QColor(18, 42, 22), QColor(12, 30, 16), [](QPainter& p) {
    Rng rng(44);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
      // Every leaf is moved and turned from the untouched transform; without save and restore the
      // moves would add up and carry the leaves off the picture.
      p.save();
      p.translate(rng.Range(0, kArena), rng.Range(0, kArena));
      // An ellipse looks the same after half a turn, so angles from 0 to 179 cover every
      // direction.
      p.rotate(rng.Range(0, 179));
      // i % 3 is zero for every third leaf, which gets the lighter green.
      p.setBrush(i % 3 ? QColor(24, 52, 27) : QColor(28, 58, 26));
      p.drawEllipse(QPointF(0, 0), 5, 2.2);
      p.restore();
    }
    for (int i = 0; i < 50; ++i) Dot(p, rng.Range(0, kArena), rng.Range(0, kArena), QColor(52, 72, 40));
  });
  s.food = RoundPellet(QColor(255, 244, 160), QColor(242, 200, 56), QColor(84, 56, 0), 2.5);
  s.wall1 = Tile([](QPainter& p) {
    Rng rng(404);
    p.fillRect(0, 0, kCell, kCell, QColor(22, 72, 24));
    for (int i = 0; i < 26; ++i) {
      // Starting at -1 and ending at 20 lets the 3 x 3 leaves cross the tile's edges, where they
      // are clipped, so the hedge has no bare border.
      const int x = rng.Range(-1, 20), y = rng.Range(-1, 20);
      Dot(p, x, y, QColor(46, 122, 40), 3, 3);
      // Lights the top of the leaf just drawn; a later leaf may cover it, which gives the hedge
      // its depth.
      Dot(p, x, y, QColor(80, 168, 58), 2, 1);
    }
    p.fillRect(0, 20, kCell, 2, QColor(14, 48, 16));
  });
  s.wall2 = Tile([](QPainter& p) {
    const QColor wood(140, 90, 44), seam(66, 38, 14), grain(116, 72, 34);
    p.fillRect(0, 0, kCell, kCell, wood);
    // Planks start at rows 0, 7 and 14, each with a dark seam and a light row under it. The seams
    // cross the whole tile, so the planks continue into the next one.
    for (int y : {0, 7, 14}) {
      p.fillRect(0, y, kCell, 1, seam);
      p.fillRect(0, y + 1, kCell, 1, QColor(170, 116, 62));
    }
    p.fillRect(0, 21, kCell, 1, seam);
    Dot(p, 3, 4, grain, 8, 1);
    Dot(p, 12, 10, grain, 7, 1);
    Dot(p, 5, 17, grain, 9, 1);
    // Nail rows lie three pixels below the plank seams, at both ends of each plank.
    for (int y : {3, 10, 17}) {
      Dot(p, 1, y, QColor(50, 34, 24), 2, 2);
      Dot(p, 19, y, QColor(50, 34, 24), 2, 2);
    }
  });
  return s;
}

// --- 5: ocean -------------------------------------------------------------------------------------
SchemeArt Ocean() {
  SchemeArt s{"ocean", {}, {}, {}, {}};
  s.background = Background(QColor(8, 48, 72), QColor(4, 24, 46), [](QPainter& p) {
    Rng rng(55);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(16, 62, 90), 1.2));
    // One wave for each of the 19 cell rows, on the cell's middle line: row 0 lies at y = 11, row
    // 1 at 33.
    for (int row = 0; row < 19; ++row) {
      QPainterPath wave;
      const double y0 = row * kCell + 11.0;
      // Shifts each row's wave by 1.7 radians, so the crests of neighbouring rows do not line up.
      const double phase = row * 1.7;
      wave.moveTo(0, y0);
      for (int x = 0; x <= kArena; x += 4) wave.lineTo(x, y0 + 2.0 * std::sin(x / 14.0 + phase));
      p.drawPath(wave);
    }
    p.setPen(QPen(QColor(24, 76, 104), 1.0));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 30; ++i) p.drawEllipse(QPointF(rng.Range(0, kArena), rng.Range(0, kArena)), 2, 2);
  });
  // Blended pixels with every channel at 230 or more all become kNearWhite, so the pearl gets a
  // flat bright spot that fades into grey-blue.
  s.food = RoundPellet(NearWhite(), QColor(196, 206, 226), QColor(60, 80, 116), 2.6);
  s.wall1 = Tile(
      [](QPainter& p) {
        QPainterPath coral;
        coral.addRoundedRect(QRectF(0.5, 0.5, 21, 21), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(112, 28, 36));
        p.drawPath(coral);
        QRadialGradient g(QPointF(8, 8), 16);
        g.setColorAt(0.0, QColor(255, 150, 124));
        g.setColorAt(1.0, QColor(222, 78, 70));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(1.7, 1.7, 18.6, 18.6), 5, 5);
        p.setBrush(QColor(168, 44, 52));
        for (QPointF c : {QPointF(6, 7), QPointF(14, 6), QPointF(11, 12), QPointF(6, 15), QPointF(16, 15)})
          p.drawEllipse(c, 1.3, 1.3);
      },
      true);
  s.wall2 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(66, 98, 104));
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(98, 132, 134), QColor(32, 54, 60), 2);
    const QColor weed(40, 160, 88), weedDark(20, 100, 52);
    for (int x : {5, 11, 16}) {
      // y / 3 changes every three rows, so the stalk sways one pixel to the right and back: rows 9
      // to 11 are shifted, rows 12 to 14 are not. Rows divisible by 3 are dark, and the stalk ends
      // at row 19, above the bevel.
      for (int y = 8; y < 20; ++y) Dot(p, x + ((y / 3) % 2), y, (y % 3) ? weed : weedDark);
    }
  });
  return s;
}

// --- 6: desert ------------------------------------------------------------------------------------
SchemeArt Desert() {
  SchemeArt s{"desert", {}, {}, {}, {}};
  s.background = Background(QColor(150, 98, 58), QColor(124, 80, 46), [](QPainter& p) {
    Rng rng(66);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(162, 110, 68), 1.0));
    // 38 ripples 11 pixels apart fill the height, two for each cell, with base lines from 5 to
    // 412.
    for (int row = 0; row < 38; ++row) {
      QPainterPath ripple;
      const double y0 = row * 11.0 + 5;
      ripple.moveTo(0, y0);
      for (int x = 0; x <= kArena; x += 4) ripple.lineTo(x, y0 + 2.5 * std::sin(x / 30.0 + row * 0.9));
      p.drawPath(ripple);
    }
    for (int i = 0; i < 70; ++i) Dot(p, rng.Range(0, kArena), rng.Range(0, kArena), QColor(112, 72, 42), 2, 1);
  });
  {
    QPainterPath gem;
    // A cut stone: a flat top, the widest line at y = 10 and a point at y = 15.5.
    gem.moveTo(8.5, 7.5);
    gem.lineTo(13.5, 7.5);
    gem.lineTo(15.5, 10);
    gem.lineTo(11, 15.5);
    gem.lineTo(6.5, 10);
    gem.closeSubpath();
    QLinearGradient g(QPointF(7, 7), QPointF(14, 15));
    g.setColorAt(0.0, QColor(150, 255, 240));
    g.setColorAt(1.0, QColor(20, 170, 170));
    s.food = OutlinedShape(gem, g, QColor(0, 60, 64));
  }
  s.wall1 = Tile([](QPainter& p) {
    const QColor stone(222, 182, 118), mortar(156, 112, 64), light(238, 206, 150);
    p.fillRect(0, 0, kCell, kCell, stone);
    p.fillRect(0, 0, kCell, 1, light);
    p.fillRect(0, 11, kCell, 1, light);
    p.fillRect(0, 10, kCell, 1, mortar);
    p.fillRect(0, 21, kCell, 1, mortar);
    // The joint at column 14 in the upper course and at column 6 in the lower one keep the
    // vertical seams from lining up.
    p.fillRect(14, 0, 1, 10, mortar);
    p.fillRect(6, 11, 1, 10, mortar);
    Dot(p, 4, 5, QColor(200, 160, 100), 2, 1);
    Dot(p, 15, 16, QColor(200, 160, 100), 2, 1);
  });
  s.wall2 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(56, 128, 52));
    // Three ribs of 7 pixels cover columns 0 to 20. From the left, a rib has one base column, a
    // lighter band with a bright strip in it, and a dark groove at x + 6.
    for (int x : {0, 7, 14}) {
      p.fillRect(x + 1, 0, 5, kCell, QColor(82, 160, 70));
      p.fillRect(x + 2, 0, 2, kCell, QColor(110, 186, 90));
      p.fillRect(x + 6, 0, 1, kCell, QColor(30, 84, 30));
    }
    // Three ribs of 7 leave column 21 over, which is filled as another groove.
    p.fillRect(21, 0, 1, kCell, QColor(30, 84, 30));
    // The spines sit on the grooves at columns 6, 13 and 20. x % 2 puts those of the odd middle
    // column one row lower, at 4, 11 and 18.
    for (int y : {3, 10, 17})
      for (int x : {6, 13, 20}) Dot(p, x, y + (x % 2), QColor(246, 236, 190));
  });
  return s;
}

// --- 7: candy -------------------------------------------------------------------------------------
SchemeArt Candy() {
  SchemeArt s{"candy", {}, {}, {}, {}};
  s.background = Background(QColor(236, 176, 204), QColor(222, 160, 192), [](QPainter& p) {
    Rng rng(77);
    // Diagonal stripes, set pixel by pixel: 7 of every 22 diagonals are tinted, and the period of
    // one cell makes the stripes repeat from cell to cell. Their colour is partly transparent, so
    // the gradient still shows through.
    for (int y = 0; y < kArena; ++y)
      for (int x = 0; x < kArena; ++x)
        if ((x + y) % 22 < 7) p.fillRect(QRect(x, y, 1, 1), QColor(242, 188, 212, 150));
    const QColor sprinkles[] = {{208, 150, 190}, {214, 170, 150}, {170, 170, 214}, {160, 200, 180}};
    for (int i = 0; i < 120; ++i) {
      const int x = rng.Range(0, kArena), y = rng.Range(0, kArena);
      // i % 4 and i % 2 go together: the second and fourth colours come out as flat sprinkles, the
      // first and third as upright ones.
      const QColor c = sprinkles[i % 4];
      if (i % 2) Dot(p, x, y, c, 3, 1); else Dot(p, x, y, c, 1, 3);
    }
  });
  s.food = RoundPellet(QColor(190, 255, 220), QColor(40, 196, 130), QColor(0, 80, 52), 2.8);
  s.wall1 = Tile([](QPainter& p) {
    // The stripe period divides 22, so neighbouring canes join into one striped mass.
    for (int y = 0; y < kCell; ++y)
      for (int x = 0; x < kCell; ++x) {
        // The period of 11 gives column 22 the same band as column 0. Bands 1 to 5 are red and 7
        // to 10 white, with a pink pixel at 0 and 6 to soften both borders.
        const int band = (x + y) % 11;
        QColor c = band < 6 ? QColor(218, 28, 56) : NearWhite();
        if (band == 0 || band == 6) c = QColor(236, 120, 140);
        p.fillRect(QRect(x, y, 1, 1), c);
      }
  });
  s.wall2 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(56, 26, 10));
    // Four 9-pixel pieces cover 1 to 9 and 12 to 20 on either axis. The groove is two pixels wide
    // inside the tile and also between tiles, where column 21 meets the next column 0, so the
    // chocolate looks evenly divided.
    for (int y : {0, 11})
      for (int x : {0, 11}) {
        p.fillRect(x + 1, y + 1, 9, 9, QColor(110, 58, 28));
        Bevel(p, QRect(x + 1, y + 1, 9, 9), QColor(150, 90, 50), QColor(74, 36, 14), 1);
      }
  });
  return s;
}

// --- 8: space -------------------------------------------------------------------------------------
SchemeArt Space() {
  SchemeArt s{"space", {}, {}, {}, {}};
  s.background = Background(QColor(6, 4, 20), QColor(2, 2, 10), [](QPainter& p) {
    Rng rng(88);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
      const QPointF c(rng.Range(40, 380), rng.Range(40, 380));
      // The glow fades to nothing at 70 to 130 pixels, always inside the 140-pixel circle that
      // carries it, so no hard rim shows.
      QRadialGradient g(c, rng.Range(70, 130));
      g.setColorAt(0.0, i % 2 ? QColor(60, 20, 90, 90) : QColor(16, 40, 96, 90));
      g.setColorAt(1.0, QColor(0, 0, 0, 0));
      p.setBrush(g);
      p.drawEllipse(c, 140, 140);
    }
    // Switched off after the soft clouds, so the stars stay single sharp pixels; being drawn
    // later, they also lie on top.
    p.setRenderHint(QPainter::Antialiasing, false);
    Stars(p, rng, 260, 50, 120, QColor(150, 160, 255));
    for (int i = 0; i < 14; ++i) {
      const int x = rng.Range(3, 414), y = rng.Range(3, 414);
      const QColor c(120, 124, 170);
      Dot(p, x - 1, y, c, 3, 1);
      Dot(p, x, y - 1, c, 1, 3);
    }
  });
  s.food = OutlinedShape(Sparkle(11, 11, 3.6, 1.4), QColor(255, 214, 120), QColor(110, 60, 0), 0.7);
  s.wall1 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(118, 126, 142));
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(176, 184, 198), QColor(54, 58, 72), 2);
    // A dark row over a light one reads as a groove between two plates. It covers columns 2 to 19
    // and so leaves the bevel whole.
    p.fillRect(2, 10, 18, 1, QColor(84, 90, 106));
    p.fillRect(2, 11, 18, 1, QColor(150, 158, 172));
    for (QPoint r : {QPoint(4, 4), QPoint(16, 4), QPoint(4, 16), QPoint(16, 16)}) {
      // Each rivet is a dark 2 x 2 square whose top-left pixel is then lit, matching the light
      // side of the bevel.
      Dot(p, r.x(), r.y(), QColor(62, 66, 80), 2, 2);
      Dot(p, r.x(), r.y(), QColor(190, 198, 210));
    }
  });
  s.wall2 = Tile(
      [](QPainter& p) {
        QPainterPath rock;
        // An uneven eight-sided outline; the corners outside it become the key, so the floor shows
        // around each rock.
        rock.moveTo(3, 2);
        rock.lineTo(12, 0.5);
        rock.lineTo(19.5, 3);
        rock.lineTo(21.5, 11);
        rock.lineTo(19, 20);
        rock.lineTo(10, 21.5);
        rock.lineTo(2, 19);
        rock.lineTo(0.5, 10);
        rock.closeSubpath();
        p.setPen(QPen(QColor(44, 34, 30), 1.6));
        QRadialGradient g(QPointF(8, 7), 16);
        g.setColorAt(0.0, QColor(156, 138, 120));
        g.setColorAt(1.0, QColor(92, 78, 68));
        p.setBrush(g);
        p.drawPath(rock);
        p.setPen(Qt::NoPen);
        for (auto [c, r] : {std::pair{QPointF(8, 9), 3.0}, {QPointF(15, 14), 2.4}, {QPointF(7, 16), 1.6}}) {
          p.setBrush(QColor(170, 152, 134));
          // The lighter disc is shifted 0.6 down and right and drawn first. The dark crater then
          // covers all but a thin crescent, which looks like a rim lit from the upper left.
          p.drawEllipse(c + QPointF(0.6, 0.6), r, r);
          p.setBrush(QColor(74, 62, 54));
          p.drawEllipse(c, r, r);
        }
      },
      true);
  return s;
}

// --- 9: retro -------------------------------------------------------------------------------------
SchemeArt Retro() {
  SchemeArt s{"retro", {}, {}, {}, {}};
  s.background = Background(QColor(8, 8, 14), QColor(8, 8, 14), [](QPainter& p) {
    // Lightens every second row, starting at row 1, for the look of screen lines; the gradient
    // under it has two equal ends and is flat.
    for (int y = 1; y < kArena; y += 2) p.fillRect(QRect(0, y, kArena, 1), QColor(14, 14, 24));
    CellCorners(p, QColor(30, 30, 52));
  });
  s.food = Tile([](QPainter& p) {
    // A 6 x 6 square from pixel 8 to 13 leaves 8 free pixels on every side, so the food is
    // centred; the 4 x 4 square inside leaves a one-pixel outline.
    p.fillRect(8, 8, 6, 6, QColor(110, 46, 30));
    p.fillRect(9, 9, 4, 4, QColor(255, 186, 150));
  });
  s.wall1 = Tile([](QPainter& p) {
    // Chunky blue blocks with a hard one-pixel bevel, like an old cabinet's maze.
    p.fillRect(0, 0, kCell, kCell, QColor(36, 52, 220));
    Bevel(p, QRect(0, 0, kCell, kCell), QColor(110, 130, 255), QColor(12, 18, 110), 2);
    // Four grooves of two rows start at 4, 8, 12 and 16. The last ends at row 17, leaving the same
    // 4-pixel margin below as above.
    for (int y = 4; y < 18; y += 4) p.fillRect(4, y, 14, 2, QColor(28, 42, 190));
  });
  s.wall2 = Tile([](QPainter& p) {
    p.fillRect(0, 0, kCell, kCell, QColor(0, 60, 22));
    // Ten by ten squares of 2 x 2 pixels fill 1 to 20 and leave a dark one-pixel frame. Since x
    // and y are both odd, half their sum changes parity from square to square: (1, 1) gives 1 and
    // is bright, (3, 1) gives 2 and is dark.
    for (int y = 1; y < 21; y += 2)
      for (int x = 1; x < 21; x += 2) p.fillRect(QRect(x, y, 2, 2), ((x + y) / 2) % 2 ? QColor(0, 176, 62) : QColor(0, 130, 46));
  });
  return s;
}

}  // namespace

// Draws the scheme anew on every call and keeps nothing. A number outside 0 to 9 gives Midnight,
// so the caller always gets pictures; for that reason, a raised kSchemeCount without a new case
// here would write copies of Midnight under the new number.
SchemeArt MakeScheme(int n) {
  switch (n) {
    case 0: return Midnight();
    case 1: return Neon();
    case 2: return Ice();
    case 3: return Lava();
    case 4: return Forest();
    case 5: return Ocean();
    case 6: return Desert();
    case 7: return Candy();
    case 8: return Space();
    case 9: return Retro();
    default: return Midnight();
  }
}

}  // namespace gv::art
