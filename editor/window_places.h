// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where Mapsmith's tool windows open: beside the main window, so that the surface stays in view,
// and on the screen. QtCore only: its tests need no window.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace gv {

/// The top left corner of a tool window whose frame is `size`, opening beside the main window's
/// frame `main`: at its right, level with its top or below the tool windows `taken` already there;
/// at its left when the right has no room; centred on the main window when neither side has. Kept
/// inside `screen` (the screen's available area) wherever the window fits in it.
QPoint ToolWindowPlace(const QRect& main, const QSize& size, const std::vector<QRect>& taken, const QRect& screen);

/// The gap between the main window and a tool window beside it, and between tool windows.
inline constexpr int kToolWindowGap = 8;

}  // namespace gv
