// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/arena_geometry.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "game/qt/drawing/screen_scaler.h"

namespace gv {
namespace {

// A quotient that should be whole, as an integer, when it is one (the ratios are decimal fractions
// such as 1.25 or 1.1, which binary floating point holds only approximately).
bool WholeQuotient(qreal value, qreal ratio, int* whole) {
  const qreal q = value / ratio;
  const qreal rounded = std::round(q);
  if (std::abs(q - rounded) > 1e-6) return false;
  *whole = static_cast<int>(rounded);
  return true;
}

}  // namespace

int ArenaGeometry::WholeFactor() const {
  if (picture.width() != picture.height() || picture.width() % kArenaPixels != 0) return 0;
  return picture.width() / kArenaPixels;
}

int DeviceEdge(qreal origin, qreal ratio, int v) { return qRound(origin + v * ratio); }

ArenaGeometry ArenaGeometryFor(QPointF origin, QSize logicalSize, qreal ratio, ArenaFit fit) {
  ArenaGeometry g;
  g.ratio = ratio;
  g.origin = origin;
  const int left = DeviceEdge(origin.x(), ratio, 0);
  const int top = DeviceEdge(origin.y(), ratio, 0);
  g.device = QRect(QPoint(left, top), QPoint(DeviceEdge(origin.x(), ratio, logicalSize.width()) - 1,
                                             DeviceEdge(origin.y(), ratio, logicalSize.height()) - 1));
  const QSize size = g.device.size();
  if (fit == ArenaFit::Fill) {
    g.picture = QRect(QPoint(0, 0), size);
  } else {
    // Every picture pixel a square of whole device pixels; a space too small for even one picture
    // shows it from its top-left corner, cut.
    const int edge = FullScreenArenaEdge(size.width(), size.height());
    g.picture = QRect(std::max(0, (size.width() - edge) / 2), std::max(0, (size.height() - edge) / 2), edge, edge);
  }
  return g;
}

QRect LogicalRectCovering(const ArenaGeometry& g, const QRect& deviceRect, QSize logicalSize) {
  if (deviceRect.isEmpty()) return {};
  const auto cover = [&g](qreal origin, int first, int end, int* from, int* to) {
    // The last logical edge at or before the first device pixel, the first at or after the end.
    int a = static_cast<int>(std::floor((first - origin) / g.ratio));
    while (DeviceEdge(origin, g.ratio, a) > first) --a;
    while (DeviceEdge(origin, g.ratio, a + 1) <= first) ++a;
    int b = static_cast<int>(std::ceil((end - origin) / g.ratio));
    while (DeviceEdge(origin, g.ratio, b) < end) ++b;
    while (DeviceEdge(origin, g.ratio, b - 1) >= end) --b;
    *from = a;
    *to = b;
  };
  const QRect absolute = deviceRect.translated(g.device.topLeft());
  int left = 0, right = 0, top = 0, bottom = 0;
  cover(g.origin.x(), absolute.left(), absolute.left() + absolute.width(), &left, &right);
  cover(g.origin.y(), absolute.top(), absolute.top() + absolute.height(), &top, &bottom);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)) & QRect(QPoint(0, 0), logicalSize);
}

QRect DeviceRectOfPicture(const ArenaGeometry& g, const QRect& pictureRect) {
  const QSize picture(kArenaPixels, kArenaPixels);
  return TargetRectOf(pictureRect & QRect(QPoint(0, 0), picture), picture, g.picture.size()).translated(g.picture.topLeft());
}

QRegion LogicalRegionOfPicture(const ArenaGeometry& g, const QRegion& pictureRegion, QSize logicalSize) {
  QRegion region;
  for (const QRect& rect : pictureRegion) region += LogicalRectCovering(g, DeviceRectOfPicture(g, rect), logicalSize);
  return region;
}

bool ShiftIsWholeLogicalPixels(const ArenaGeometry& g, const QRect& area, QPoint by, QPoint* logicalBy, QRect* logicalArea) {
  const int k = g.WholeFactor();
  int m = 0, left = 0, top = 0;
  if (k == 0 || !WholeQuotient(k, g.ratio, &m) || m == 0 || !WholeQuotient(g.picture.left(), g.ratio, &left) ||
      !WholeQuotient(g.picture.top(), g.ratio, &top)) {
    return false;
  }
  *logicalBy = by * m;
  *logicalArea = QRect(left + area.left() * m, top + area.top() * m, area.width() * m, area.height() * m);
  return true;
}

}  // namespace gv
