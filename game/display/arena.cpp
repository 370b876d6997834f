/*
 * Paints the presenter's screen at the widget's size in device pixels and spaces out the repaints
 * the game asks for. RequestRepaint either updates at once or starts a single-shot timer for the
 * rest of the interval. Both ways set m_ownRepaintPending, which paintEvent reads and clears to
 * tell the game's repaints from the window system's.
 */
#include "game/display/arena.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "game/display/screen_scaler.h"

namespace gv {

Arena::Arena(ScreenPresenter& presenter, QWidget* parent) : QWidget(parent), m_presenter(presenter) {
  setObjectName(QStringLiteral("Arena"));
  // The arena paints every pixel itself; nothing beneath it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  m_repaintTimer.setSingleShot(true);
  m_repaintTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_repaintTimer, &QTimer::timeout, this, [this] {
    m_ownRepaintPending = true;
    update();
  });
}

void Arena::RequestRepaint() {
  // A request made while another is waiting is merged into it; the paint renders whatever screen
  // the presenter has by then.
  if (m_ownRepaintPending || m_repaintTimer.isActive()) return;
  const qint64 since = m_sinceLastPaint.isValid() ? m_sinceLastPaint.elapsed() : kRepaintIntervalMs;
  if (since >= kRepaintIntervalMs) {
    m_ownRepaintPending = true;
    update();
  } else {
    // With 10 ms gone since the last paint, the timer waits the remaining 6 ms.
    m_repaintTimer.start(static_cast<int>(kRepaintIntervalMs - since));
  }
}

void Arena::paintEvent(QPaintEvent*) {
  const bool requested = m_ownRepaintPending;
  m_ownRepaintPending = false;
  m_sinceLastPaint.start();

  const qreal ratio = devicePixelRatioF();
  // Sized in device pixels so that Qt does not scale the image again: a width of 418 at ratio 1.5
  // gives 627.
  const QSize pixels(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
  if (m_scaled.size() != pixels) {
    m_scaled = QImage(pixels, QImage::Format_RGB32);
    m_scaled.setDevicePixelRatio(ratio);
  }
  ScaleNearest(m_presenter.Render(), m_scaled);
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(0, 0, m_scaled);
  painter.end();

  if (!requested) emit repaintedBySystem();
}

void Arena::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      emit keyDown(event->key());
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace gv
