// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures made up for the window tests: distinct keyed sprites, a patterned background and an
// image folder holding every picture the game loads.

#include <QImage>
#include <filesystem>

#include "game/qt/drawing/frame_compositor.h"

namespace gv::test {

/// A 22 x 22 picture: pure white around a shape of `colour` that depends on `seed`, with one
/// near-white pixel RGB(254, 255, 255) at (1, 1). Returned keyed (white transparent).
QImage KeyedSprite(QRgb colour, int seed);
/// The same picture before keying (white still white).
QImage UnkeyedSprite(QRgb colour, int seed);
/// A 418 x 418 opaque picture whose every pixel differs from its neighbours.
QImage PatternBackground(int seed);
/// Every picture of a frame, each a different colour.
FramePictures TestFramePictures();

/// Writes every fixed picture and the pictures of scheme 0 as bitmap files below `imageFolder`,
/// with names in mixed letter case.
void WriteImageFolder(const std::filesystem::path& imageFolder);

}  // namespace gv::test
