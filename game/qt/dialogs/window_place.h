// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game's dialogs and tool windows open: centred on the main window, so that they come up
// beside the game wherever it stands, and wholly on the main window's screen where they fit.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace gv {

/// The top-left corner (with its frame) of a window of `size` plus `frame` centred on `owner` (a
/// frame rectangle), moved inside `available` where it fits (a window larger than the area keeps
/// its top-left corner in it).
QPoint CentredPlace(QSize size, QMargins frame, const QRect& owner, const QRect& available);

/// Moves `window` (a window whose parent is in the main window) to its centred place on the main
/// window. Call it before the window shows, each time it opens.
void PlaceOnMainWindow(QWidget& window);

}  // namespace gv
