// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/window_places.h"

#include <algorithm>

namespace gv {
namespace {

// `r` moved the least distance that brings it inside `screen` (its top left, when it is larger).
QRect Inside(QRect r, const QRect& screen) {
  r.moveLeft(std::max(screen.left(), std::min(r.left(), screen.right() + 1 - r.width())));
  r.moveTop(std::max(screen.top(), std::min(r.top(), screen.bottom() + 1 - r.height())));
  return r;
}

}  // namespace

QPoint ToolWindowPlace(const QRect& main, const QSize& size, const std::vector<QRect>& taken, const QRect& screen) {
  const int right = main.right() + 1 + kToolWindowGap;
  const int left = main.left() - kToolWindowGap - size.width();
  for (const int x : {right, left}) {
    // Level with the main window's top, else below one of the tool windows already open.
    std::vector<int> tops{main.top()};
    for (const QRect& t : taken) tops.push_back(t.bottom() + 1 + kToolWindowGap);
    std::sort(tops.begin(), tops.end());
    for (const int y : tops) {
      const QRect place(QPoint(x, y), size);
      if (!screen.contains(place)) continue;
      const bool free = std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(place); });
      if (free && !place.intersects(main)) return place.topLeft();
    }
  }
  QRect centred(QPoint(0, 0), size);
  centred.moveCenter(main.center());
  return Inside(centred, screen).topLeft();
}

}  // namespace gv
