// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing helpers shared by every picture of the generator.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRgb>

namespace gv::art {

/// Pure white: the colour key of every keyed picture (left out when drawn).
inline constexpr QRgb kKey = 0xFFFFFFFFu;
/// The white that must show (eyes, foam, highlights): one step off the key, so it stays opaque.
inline constexpr QRgb kNearWhite = 0xFFFEFFFFu;  // RGB(254, 255, 255)
/// Any opaque pixel at least this bright in every channel is turned into kNearWhite, so that a
/// keyed picture never holds a light-grey pixel that would show as a rim around the sprite.
inline constexpr int kBrightLimit = 230;

/// The grid unit the sprites are designed in: one unit is one pixel of a 22 x 22 picture.
inline constexpr double kDesignSize = 22.0;

/// A transparent canvas of size x size pixels.
QImage NewCanvas(int width, int height);
inline QImage NewCanvas(int size) { return NewCanvas(size, size); }

/// Sets up `painter` to draw in design units (22 per side) on a canvas of `size` pixels.
void UseDesignUnits(QPainter& painter, int size);

/// Turns a drawn canvas into a keyed picture: pixels at least half covered become opaque in their
/// own colour, the rest become the pure-white key; very light opaque pixels become kNearWhite.
QImage FinishKeyed(const QImage& drawn);

/// An opaque copy (for the title, pause and background pictures) with no pixel equal to the key
/// left untouched: those pictures are drawn unkeyed, so white is allowed there.
QImage FinishOpaque(const QImage& drawn);

QColor Darker(const QColor& c, double factor);   // factor 0..1: 0 unchanged, 1 black
QColor Lighter(const QColor& c, double factor);  // factor 0..1: 0 unchanged, 1 white
QColor Mix(const QColor& a, const QColor& b, double t);
QColor NearWhite();

}  // namespace gv::art
