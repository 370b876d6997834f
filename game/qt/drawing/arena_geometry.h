// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the arena's picture lands in device pixels, at any device pixel ratio. A widget's logical
// rectangle covers the device pixels between its rounded edges (the rounding Qt's own clip uses);
// the 418 x 418 picture is scaled nearest-neighbour into those pixels, or, in full screen, into the
// largest whole multiple of itself that fits, centred on black. Everything here is arithmetic on
// numbers, so each case can be worked out and tested without a window.

#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <algorithm>

#include "game/world/state/geometry.h"

namespace gv {

/// The picture's edge in full screen for a space of `width` x `height` device pixels: 418 times the
/// largest whole factor that fits both, so every picture pixel stays a crisp square of device
/// pixels; never less than 418 (a smaller screen shows it cut, as a window larger than the screen
/// would).
constexpr int FullScreenArenaEdge(int width, int height) {
  return kArenaPixels * std::max(1, std::min(width, height) / kArenaPixels);
}

/// How the picture fills the arena.
enum class ArenaFit {
  Fill,           ///< the whole arena (the three views)
  WholeMultiple,  ///< the largest whole multiple of 418 that fits, centred (full screen)
};

struct ArenaGeometry {
  qreal ratio = 1;      ///< device pixels per logical pixel
  QPointF origin;       ///< the arena's logical (0, 0) in device pixels, unrounded
  QRect device;         ///< the arena's device pixels
  QRect picture;        ///< the device pixels that show the picture, relative to device.topLeft()

  /// k when the picture shows every pixel as k x k device pixels (its rectangle is 418 k square),
  /// else 0.
  int WholeFactor() const;
  /// Whether the picture covers the whole arena.
  bool Filled() const { return picture == QRect(QPoint(0, 0), device.size()); }
};

/// The device pixel that a logical coordinate `v` (from the arena's origin) rounds to: the first
/// device pixel at or after it, as Qt rounds the edges of what a widget paints.
int DeviceEdge(qreal origin, qreal ratio, int v);

/// The geometry of an arena of `logicalSize` whose logical (0, 0) lies at `origin` in device pixels.
ArenaGeometry ArenaGeometryFor(QPointF origin, QSize logicalSize, qreal ratio, ArenaFit fit);

/// The smallest logical rectangle (relative to the arena) whose device pixels cover `deviceRect`
/// (relative to geometry.device), clipped to the arena.
QRect LogicalRectCovering(const ArenaGeometry& geometry, const QRect& deviceRect, QSize logicalSize);

/// The arena's device pixels (relative to geometry.device) that show some pixel of `pictureRect`
/// (in the 418 x 418 picture).
QRect DeviceRectOfPicture(const ArenaGeometry& geometry, const QRect& pictureRect);

/// The logical region (relative to the arena) to repaint when `pictureRegion` of the picture changed.
QRegion LogicalRegionOfPicture(const ArenaGeometry& geometry, const QRegion& pictureRegion, QSize logicalSize);

/// Whether a move of the picture's pixels by `by` inside `area` (both in picture pixels) is a move
/// of the arena's logical pixels by whole numbers, landing on device pixels exactly: the picture is
/// a whole multiple k of itself, and k, the picture's place and the move, divided by the ratio, are
/// whole logical pixels. Then returns the logical move and rectangle in `logicalBy`, `logicalArea`.
bool ShiftIsWholeLogicalPixels(const ArenaGeometry& geometry, const QRect& area, QPoint by, QPoint* logicalBy,
                               QRect* logicalArea);

}  // namespace gv
