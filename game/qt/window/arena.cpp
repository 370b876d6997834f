#include "game/qt/window/arena.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "game/qt/drawing/screen_scaler.h"

namespace gv {

Arena::Arena(ScreenPresenter& presenter, QWidget* parent) : QWidget(parent), m_presenter(presenter) {
  setObjectName(QStringLiteral("Arena"));
  // The arena paints every pixel itself; nothing beneath it needs painting first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  m_repaintTimer.setSingleShot(true);
  m_repaintTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_repaintTimer, &QTimer::timeout, this, &Arena::FlushRepaint);
}

QRegion Arena::ArenaRegionOf(const QRegion& pictureRegion) const {
  const QSize picture(kArenaPixels, kArenaPixels);
  if (size() == picture) return pictureRegion;
  QRegion region;
  for (const QRect& rect : pictureRegion) region += TargetRectOf(rect, picture, size());
  return region;
}

void Arena::RequestRepaint() {
  const QRegion changed = m_presenter.TakeChangedRegion();
  if (changed.isEmpty()) return;
  if (m_ownRepaintPending) {
    update(ArenaRegionOf(changed));  // joins the paint already asked for
    return;
  }
  m_waiting += changed;
  if (m_repaintTimer.isActive()) return;
  const qint64 since = m_sinceLastPaint.isValid() ? m_sinceLastPaint.elapsed() : kRepaintIntervalMs;
  m_repaintTimer.start(static_cast<int>(std::max<qint64>(0, kRepaintIntervalMs - since)));
}

void Arena::FlushRepaint() {
  m_repaintTimer.stop();
  if (m_waiting.isEmpty()) return;
  m_ownRepaintPending = true;
  update(ArenaRegionOf(m_waiting));
  m_waiting = QRegion();
}

void Arena::paintEvent(QPaintEvent* event) {
  const bool requested = m_ownRepaintPending;
  m_ownRepaintPending = false;
  m_sinceLastPaint.start();

  const qreal ratio = devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio)));
  bool whole = false;
  if (m_scaled.size() != pixels) {
    m_scaled = QImage(pixels, QImage::Format_RGB32);
    m_scaled.setDevicePixelRatio(ratio);
    whole = true;
  }
  const QImage& picture = m_presenter.Render();
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (whole || ratio != 1.0) {
    ScaleNearest(picture, m_scaled);
    painter.drawImage(0, 0, m_scaled);
  } else {
    // Only the parts asked for: usually the few cells that changed.
    for (const QRect& rect : event->region()) {
      ScaleNearestRect(picture, m_scaled, rect);
      painter.drawImage(rect.topLeft(), m_scaled, rect);
    }
  }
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
