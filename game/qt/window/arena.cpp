#include "game/qt/window/arena.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// Copies `rect` of `image` (RGB32) to the same place of the arena. When the paint goes straight
// into the window's backing store at the scale of the image (the normal case), the rows are copied
// into it directly: the raster engine handles a paint region of several rectangles (the L that a
// step of the pause picture leaves) span by span, at several times the cost of the copy. The pixels
// are written where the painter's own engine writes them, as it would write them (opaque RGB32 is
// premultiplied ARGB32 with full alpha). A paint anywhere else (a grab, another format) goes
// through the painter.
void CopyToArena(QPainter& painter, const QImage& image, const QRect& rect) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  const QTransform& transform = painter.deviceTransform();
  QBackingStore* store = static_cast<QWidget*>(painter.device())->backingStore();
  auto* target = device != nullptr && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
  const bool direct = target != nullptr && store != nullptr && store->paintDevice() == device &&
                      transform.type() <= QTransform::TxTranslate && target->devicePixelRatio() == 1.0 &&
                      image.format() == QImage::Format_RGB32 &&
                      (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32_Premultiplied);
  if (!direct) {
    DrawInStrips(painter, image, rect);
    return;
  }
  const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
  const QRect source = rect & image.rect() & target->rect().translated(-offset);
  if (source.isEmpty()) return;
  const qsizetype fromStride = image.bytesPerLine();
  const qsizetype toStride = target->bytesPerLine();
  const uchar* from = image.constBits() + source.y() * fromStride + source.x() * 4;
  // constBits: the engine detached the image when it began; this must not detach it again.
  auto* to = const_cast<uchar*>(target->constBits()) + (source.y() + offset.y()) * toStride + (source.x() + offset.x()) * 4;
  for (int row = 0; row < source.height(); ++row, from += fromStride, to += toStride) {
    const auto* in = reinterpret_cast<const QRgb*>(from);
    auto* out = reinterpret_cast<QRgb*>(to);
    for (int x = 0; x < source.width(); ++x) out[x] = in[x] | 0xFF000000u;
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
    for (const QRect& rect : event->region()) CopyToArena(painter, *m_picture, rect);
  } else {
    // Only the parts asked for: usually the few cells that changed.
    for (const QRect& rect : event->region()) {
      ScaleNearestRect(*m_picture, m_scaled, rect);
      CopyToArena(painter, m_scaled, rect);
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
