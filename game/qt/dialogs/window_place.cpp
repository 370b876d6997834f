// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/dialogs/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace gv {

QPoint CentredPlace(QSize size, QMargins frame, const QRect& owner, const QRect& available) {
  const QSize framed = size.grownBy(frame);
  QPoint at = owner.center() - QPoint(framed.width() / 2, framed.height() / 2) + QPoint(1, 1);
  if (available.isEmpty()) return at;
  at.setX(std::min(at.x(), available.right() - framed.width() + 1));
  at.setY(std::min(at.y(), available.bottom() - framed.height() + 1));
  at.setX(std::max(at.x(), available.left()));
  at.setY(std::max(at.y(), available.top()));
  return at;
}

void PlaceOnMainWindow(QWidget& window) {
  const QWidget* parent = window.parentWidget();
  if (parent == nullptr) return;
  const QWidget* main = parent->window();
  // The dialog's own frame is not known before it shows; the main window's is the best guess.
  const QRect frame = main->frameGeometry();
  const QRect inner = main->geometry();
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
  const QScreen* screen = main->screen() != nullptr ? main->screen() : QGuiApplication::primaryScreen();
  // A window nobody has sized yet takes the size its layout asks for, as it would when it shows.
  if (!window.isVisible() && !window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  const QSize size = window.size();
  window.move(CentredPlace(size, margins, frame, screen != nullptr ? screen->availableGeometry() : QRect()));
}

}  // namespace gv
