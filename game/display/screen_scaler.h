#pragma once
// Nearest-neighbour scaling of a presented screen into the arena, so pixel art stays crisp.

#include <QImage>

namespace gv {

/// Scales `source` (RGB32) into `target` (RGB32, already sized): target pixel (i, j) shows source
/// pixel (floor(i * sw / tw), floor(j * sh / th)). Equal sizes, doubling and the 3-for-2 pattern of
/// 150 % take fast paths that give the same pixels.
void ScaleNearest(const QImage& source, QImage& target);

/// The same mapping without fast paths: the reference of the fast paths.
void ScaleNearestPlain(const QImage& source, QImage& target);

}  // namespace gv
