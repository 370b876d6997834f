#include "game/qt/window/arena.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "game/qt/drawing/screen_scaler.h"
#include "game/qt/window/steering_keys.h"
#include "game/world/state/geometry.h"

namespace gv {
namespace {

// The raster engine hands a blit of many rows to its worker threads; for the few rows a step of
// the game changes, waking them costs more than the copy. Strips this low stay on this thread.
constexpr int kRowsPerStrip = 32;

void DrawInStrips(QPainter& painter, const QImage& image, const QRect& rect) {
  for (int y = rect.top(); y <= rect.bottom(); y += kRowsPerStrip) {
    const QRect strip(rect.left(), y, rect.width(), std::min(kRowsPerStrip, rect.bottom() + 1 - y));
    painter.drawImage(strip.topLeft(), image, strip);
  }
}

}  // namespace

Arena::Arena(QWidget* parent) : QWidget(parent) {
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

void Arena::Show(const QImage& picture, const QRegion& changed) {
  m_picture = &picture;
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

void Arena::ShowShifted(const QImage& picture, const QRegion& changed, const PictureShift& shift) {
  const int scale = width() / kArenaPixels;
  const bool whole = scale >= 1 && size() == QSize(kArenaPixels, kArenaPixels) * scale && devicePixelRatioF() == 1.0;
  // A screen that already shows all that was presented, at a zoom where a move of the picture is a
  // move of the screen's pixels (150 % shows odd and even pixels at different widths).
  if (!whole || m_ownRepaintPending || !m_waiting.isEmpty() || m_scaled.size() != size()) {
    Show(picture, changed);
    return;
  }
  m_picture = &picture;
  // The window system moves the pixels; the paint event it sends covers what the move brings in.
  m_ownRepaintPending = true;
  scroll(shift.by.x() * scale, shift.by.y() * scale, QRect(shift.area.topLeft() * scale, shift.area.size() * scale));
  // The step is already paced: its paint runs now instead of in a pass of the event loop of its own.
  QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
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
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (m_picture == nullptr) {
    painter.fillRect(event->rect(), Qt::black);
  } else if (whole || ratio != 1.0) {
    ScaleNearest(*m_picture, m_scaled);
    DrawInStrips(painter, m_scaled, m_scaled.rect());
  } else if (m_picture->size() == pixels) {
    // The normal view shows the picture's own pixels: nothing to scale first.
    for (const QRect& rect : event->region()) DrawInStrips(painter, *m_picture, rect);
  } else {
    // Only the parts asked for: usually the few cells that changed.
    for (const QRect& rect : event->region()) {
      ScaleNearestRect(*m_picture, m_scaled, rect);
      DrawInStrips(painter, m_scaled, rect);
    }
  }
  painter.end();

  if (!requested) emit repaintedBySystem();
}

void Arena::keyPressEvent(QKeyEvent* event) {
  if (SteeringArrow(*event)) {
    emit keyDown(event->key(), event->modifiers());
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace gv
