// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Nearest-neighbour scaling of a presented screen into the arena, so pixel art stays crisp.

#include <QImage>

namespace gv {

/// Scales `source` (RGB32) into `target` (RGB32, already sized): target pixel (i, j) shows source
/// pixel (floor(i * sw / tw), floor(j * sh / th)). Equal sizes, whole multiples and the 3-for-2
/// pattern of 150 % take fast paths that give the same pixels.
void ScaleNearest(const QImage& source, QImage& target);

/// The same mapping without fast paths: the reference of the fast paths.
void ScaleNearestPlain(const QImage& source, QImage& target);

/// Scales only the target pixels inside `targetRect` (clipped to the target), by the same mapping.
void ScaleNearestRect(const QImage& source, QImage& target, const QRect& targetRect);

/// The same with the source scaled into `pictureRect` of the target only (the mapping as above,
/// between the source and that rectangle), and the target pixels of `targetRect` outside it black.
void ScaleNearestRect(const QImage& source, QImage& target, const QRect& targetRect, const QRect& pictureRect);

/// The target pixels that show some source pixel of `sourceRect` when a `sourceSize` picture is
/// scaled to `targetSize` by the mapping above.
QRect TargetRectOf(const QRect& sourceRect, QSize sourceSize, QSize targetSize);

}  // namespace gv
