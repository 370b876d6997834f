// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arena's geometry in buffer pixels: every screen is a 418 x 418 picture of 19 x 19 cells of
// 22 pixels, whatever the view size it is shown at.

#include "shared/levelfile/level_record.h"

namespace gv {

/// The edge of a cell in buffer pixels.
inline constexpr int kCellPixels = 22;
/// The edge of the arena's picture in buffer pixels: 19 cells.
inline constexpr int kArenaPixels = kGridSize * kCellPixels;

/// The pause picture's size in buffer pixels.
inline constexpr int kPauseWidth = 200;
inline constexpr int kPauseHeight = 60;
/// The last pixel the bouncing pause picture may reach on either axis.
inline constexpr int kPauseLastPixel = kArenaPixels - 1;
/// Where the pause picture starts: centred (its first step moves it one pixel on).
inline constexpr int kPauseStartX = (kArenaPixels - kPauseWidth) / 2;
inline constexpr int kPauseStartY = (kArenaPixels - kPauseHeight) / 2;

}  // namespace gv
