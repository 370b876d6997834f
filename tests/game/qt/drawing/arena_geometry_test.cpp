// SPDX-License-Identifier: GPL-3.0-or-later
// The arena's device pixels at every ratio, worked out without a window (how Qt itself rounds is
// checked against the same arithmetic in arena_density_test.cpp).
#include "game/qt/drawing/arena_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gv {
namespace {

TEST(ArenaGeometry, FindsTheDevicePixelsAndWhereThePictureGoesAtEveryRatio) {
  const struct {
    QPointF origin;  // the arena's logical (0, 0) in device pixels
    QSize size;
    qreal ratio;
    ArenaFit fit;
    QRect device;
    QRect picture;
    int whole;
  } cases[] = {
      // The views below a menu bar 19 pixels high.
      {{0, 19}, {418, 418}, 1, ArenaFit::Fill, {0, 19, 418, 418}, {0, 0, 418, 418}, 1},
      {{0, 19}, {836, 836}, 1, ArenaFit::Fill, {0, 19, 836, 836}, {0, 0, 836, 836}, 2},
      {{0, 19}, {627, 627}, 1, ArenaFit::Fill, {0, 19, 627, 627}, {0, 0, 627, 627}, 0},
      {{0, 38}, {418, 418}, 2, ArenaFit::Fill, {0, 38, 836, 836}, {0, 0, 836, 836}, 2},
      {{0, 38}, {627, 627}, 2, ArenaFit::Fill, {0, 38, 1254, 1254}, {0, 0, 1254, 1254}, 3},
      {{0, 57}, {418, 418}, 3, ArenaFit::Fill, {0, 57, 1254, 1254}, {0, 0, 1254, 1254}, 3},
      {{0, 57}, {836, 836}, 3, ArenaFit::Fill, {0, 57, 2508, 2508}, {0, 0, 2508, 2508}, 6},
      // 19 x 1.5 = 28.5 rounds to 29; 418 x 1.5 = 627 pixels, not a whole multiple.
      {{0, 28.5}, {418, 418}, 1.5, ArenaFit::Fill, {0, 29, 627, 627}, {0, 0, 627, 627}, 0},
      {{0, 28.5}, {836, 836}, 1.5, ArenaFit::Fill, {0, 29, 1254, 1254}, {0, 0, 1254, 1254}, 3},
      // 19 x 1.25 = 23.75: the top edge rounds to 24, the bottom (546.25) to 546, the right (522.5) to 523.
      {{0, 23.75}, {418, 418}, 1.25, ArenaFit::Fill, {0, 24, 523, 522}, {0, 0, 523, 522}, 0},
      // Full screen: the largest whole multiple, centred; a space too small shows the picture cut.
      {{0, 22}, {1280, 980}, 1, ArenaFit::WholeMultiple, {0, 22, 1280, 980}, {222, 72, 836, 836}, 2},
      {{0, 44}, {1280, 980}, 2, ArenaFit::WholeMultiple, {0, 44, 2560, 1960}, {444, 144, 1672, 1672}, 4},
      {{0, 0}, {300, 200}, 1, ArenaFit::WholeMultiple, {0, 0, 300, 200}, {0, 0, 418, 418}, 1},
  };
  for (const auto& c : cases) {
    const ArenaGeometry g = ArenaGeometryFor(c.origin, c.size, c.ratio, c.fit);
    EXPECT_EQ(g.device, c.device) << "ratio " << c.ratio << " size " << c.size.width();
    EXPECT_EQ(g.picture, c.picture) << "ratio " << c.ratio << " size " << c.size.width();
    EXPECT_EQ(g.WholeFactor(), c.whole) << "ratio " << c.ratio << " size " << c.size.width();
  }
}

TEST(ArenaGeometry, TheLogicalRectangleToRepaintIsTheSmallestThatCoversTheDevicePixels) {
  for (const qreal ratio : {1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    for (const qreal top : {0.0, 19.0, 23.0, 27.0}) {
      const QSize size(418, 418);
      const QPointF origin(7 * ratio, top * ratio);
      const ArenaGeometry g = ArenaGeometryFor(origin, size, ratio, ArenaFit::Fill);
      for (int first = 0; first < g.device.width(); first += 13) {
        for (const int length : {1, 2, 3, 22, 33, 44, 100}) {
          const int end = std::min(g.device.width(), first + length);
          const QRect device(first, first, end - first, end - first);
          const QRect logical = LogicalRectCovering(g, device, size);
          const auto edge = [&](qreal o, int v) { return DeviceEdge(o, ratio, v) - DeviceEdge(o, ratio, 0); };
          // Covers: its device pixels hold the asked ones.
          EXPECT_LE(edge(origin.x(), logical.left()), device.left()) << ratio << " from " << first;
          EXPECT_GE(edge(origin.x(), logical.left() + logical.width()), device.left() + device.width()) << ratio << " from " << first;
          EXPECT_LE(edge(origin.y(), logical.top()), device.top()) << ratio << " from " << first;
          EXPECT_GE(edge(origin.y(), logical.top() + logical.height()), device.top() + device.height()) << ratio;
          // The smallest: one logical pixel less on either side would miss some.
          EXPECT_GT(edge(origin.x(), logical.left() + 1), device.left()) << ratio << " from " << first;
          EXPECT_LT(edge(origin.x(), logical.left() + logical.width() - 1), device.left() + device.width()) << ratio;
        }
      }
    }
  }
}

TEST(ArenaGeometry, TheRepaintOfAChangedCellCoversEveryDevicePixelThatShowsIt) {
  for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    for (const QSize size : {QSize(418, 418), QSize(627, 627), QSize(836, 836)}) {
      const QPointF origin(0, 19 * ratio);
      const ArenaGeometry g = ArenaGeometryFor(origin, size, ratio, ArenaFit::Fill);
      for (const QRect cell : {QRect(0, 0, 22, 22), QRect(22 * 9, 22 * 4, 22, 22), QRect(396, 396, 22, 22), QRect(110, 180, 200, 60)}) {
        const QRect device = DeviceRectOfPicture(g, cell);
        const QRegion logical = LogicalRegionOfPicture(g, QRegion(cell), size);
        ASSERT_EQ(logical.rectCount(), 1);
        const QRect l = logical.boundingRect();
        const QRect repainted(QPoint(DeviceEdge(origin.x(), ratio, l.left()), DeviceEdge(origin.y(), ratio, l.top())) -
                                  g.device.topLeft(),
                              QPoint(DeviceEdge(origin.x(), ratio, l.left() + l.width()) - 1,
                                     DeviceEdge(origin.y(), ratio, l.top() + l.height()) - 1) -
                                  g.device.topLeft());
        EXPECT_TRUE(repainted.contains(device)) << "ratio " << ratio << " view " << size.width();
      }
    }
  }
}

TEST(ArenaGeometry, APauseStepMovesTheScreensPixelsOnlyByWholeLogicalAndDevicePixels) {
  const struct {
    qreal ratio;
    QSize size;
    ArenaFit fit;
    bool whole;
    QPoint by;  // the logical move for a step of (1, 1)
  } cases[] = {
      {1, {418, 418}, ArenaFit::Fill, true, {1, 1}},
      {1, {627, 627}, ArenaFit::Fill, false, {}},  // odd and even pixels at different widths
      {1, {836, 836}, ArenaFit::Fill, true, {2, 2}},
      {2, {418, 418}, ArenaFit::Fill, true, {1, 1}},
      {2, {627, 627}, ArenaFit::Fill, false, {}},  // three device pixels are a logical pixel and a half
      {2, {836, 836}, ArenaFit::Fill, true, {2, 2}},
      {1.5, {418, 418}, ArenaFit::Fill, false, {}},  // 627 device pixels: no whole multiple
      {1.5, {836, 836}, ArenaFit::Fill, true, {2, 2}},
      {1.25, {836, 836}, ArenaFit::Fill, false, {}},
      {3, {418, 418}, ArenaFit::Fill, true, {1, 1}},
      {1, {1280, 980}, ArenaFit::WholeMultiple, true, {2, 2}},
      // The picture 1672 pixels square, centred 145 device pixels down (or 443 across): half a
      // logical pixel in.
      {2, {1280, 981}, ArenaFit::WholeMultiple, false, {}},
      {2, {1279, 980}, ArenaFit::WholeMultiple, false, {}},
  };
  for (const auto& c : cases) {
    const ArenaGeometry g = ArenaGeometryFor(QPointF(0, 22 * c.ratio), c.size, c.ratio, c.fit);
    QPoint by;
    QRect area;
    EXPECT_EQ(ShiftIsWholeLogicalPixels(g, QRect(109, 179, 201, 61), QPoint(1, 1), &by, &area), c.whole)
        << "ratio " << c.ratio << " size " << c.size.width() << "x" << c.size.height();
    if (!c.whole) continue;
    EXPECT_EQ(by, c.by) << "ratio " << c.ratio << " size " << c.size.width();
    // The logical rectangle lands exactly on the device pixels of the picture's rectangle.
    const QRect device = DeviceRectOfPicture(g, QRect(109, 179, 201, 61));
    EXPECT_EQ(DeviceEdge(g.origin.x(), c.ratio, area.left()) - g.device.left(), device.left());
    EXPECT_EQ(DeviceEdge(g.origin.y(), c.ratio, area.top()) - g.device.top(), device.top());
    EXPECT_EQ(DeviceEdge(g.origin.x(), c.ratio, area.left() + area.width()) - g.device.left(), device.right() + 1);
  }
}

}  // namespace
}  // namespace gv
