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
#include <optional>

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

// The arena's pixels in the window's backing store, when a paint goes straight there (the normal
// case). The arena then copies its rows in itself: the raster engine handles a paint region of
// several rectangles (the L that a step of the pause picture leaves) span by span, at several
// times the cost of the copy. The pixels are written where the painter's own engine writes them,
// as it would write them (opaque RGB32 is premultiplied ARGB32 with full alpha); nothing overlaps
// the arena, so the paint region is all there is to keep to. A paint anywhere else (a grab, a
// scaled screen, another format) goes through the painter.
class BackingStorePixels {
public:
  /// The pixels that `painter`, begun on `widget` in its paint event, paints.
  static std::optional<BackingStorePixels> Of(QPainter& painter, const QWidget& widget) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
    QBackingStore* store = widget.backingStore();
    if (device == nullptr || device->devType() != QInternal::Image || store == nullptr || store->paintDevice() != device) {
      return std::nullopt;
    }
    auto* target = static_cast<QImage*>(device);
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || target->devicePixelRatio() != 1.0 ||
        (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied)) {
      return std::nullopt;
    }
    const QPoint offset(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    // constBits: the engine detached the image when it began; this must not detach it again.
    auto* bits = const_cast<uchar*>(target->constBits());
    return BackingStorePixels(bits, target->bytesPerLine(), target->rect().translated(-offset), offset);
  }

  /// Shows what `rect` (in arena pixels) holds of `picture` (RGB32), placed with its top-left
  /// corner at `at` (in picture pixels) and scaled up `scale` times.
  void Copy(const QImage& picture, const QRect& rect, int scale, QPoint at = QPoint(0, 0)) const {
    const QRect area = rect & QRect(at * scale, picture.size() * scale) & m_bounds;
    if (area.isEmpty()) return;
    const qsizetype fromStride = picture.bytesPerLine();
    QRgb* previous = nullptr;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      auto* out = reinterpret_cast<QRgb*>(m_bits + (y + m_offset.y()) * m_stride) + area.left() + m_offset.x();
      if (previous != nullptr && y % scale != 0) {
        // A picture line shown again below itself.
        std::memcpy(out, previous, static_cast<std::size_t>(area.width()) * sizeof(QRgb));
        continue;
      }
      const auto* in = reinterpret_cast<const QRgb*>(picture.constBits() + (y / scale - at.y()) * fromStride);
      if (scale == 1) {
        for (int x = area.left(), i = 0; x <= area.right(); ++x, ++i) out[i] = in[x - at.x()] | 0xFF000000u;
      } else {
        for (int x = area.left(), i = 0; x <= area.right(); ++x, ++i) out[i] = in[x / scale - at.x()] | 0xFF000000u;
      }
      previous = out;
    }
  }

private:
  BackingStorePixels(uchar* bits, qsizetype stride, QRect bounds, QPoint offset)
      : m_bits(bits), m_stride(stride), m_bounds(bounds), m_offset(offset) {}

  uchar* m_bits;
  qsizetype m_stride;
  QRect m_bounds;  // the backing store, in arena pixels
  QPoint m_offset;  // of the arena in the backing store
};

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
  m_overlay = nullptr;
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

bool Arena::ShowShifted(const QImage& picture, const QImage& overlay, QPoint overlayAt, const PictureShift& shift) {
  const int scale = width() / kArenaPixels;
  const bool whole = scale >= 1 && size() == QSize(kArenaPixels, kArenaPixels) * scale && devicePixelRatioF() == 1.0;
  // A screen that already shows all that was presented, at a zoom where a move of the picture is a
  // move of the screen's pixels (150 % shows odd and even pixels at different widths).
  if (!whole || m_ownRepaintPending || !m_waiting.isEmpty() || m_scaled.size() != size()) return false;
  m_picture = &picture;
  m_overlay = &overlay;
  m_overlayAt = overlayAt;
  // The window system moves the pixels; the paint event it sends covers what the move brings in.
  m_ownRepaintPending = true;
  scroll(shift.by.x() * scale, shift.by.y() * scale, QRect(shift.area.topLeft() * scale, shift.area.size() * scale));
  // The step is already paced: its paint runs now instead of in a pass of the event loop of its own.
  QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
  return true;
}

const QImage& Arena::Composed() {
  if (m_overlay == nullptr) return *m_picture;
  m_composed = m_picture->copy();
  QPainter painter(&m_composed);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(m_overlayAt, *m_overlay);
  return m_composed;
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
    ScaleNearest(Composed(), m_scaled);
    DrawInStrips(painter, m_scaled, m_scaled.rect());
  } else {
    // Only the parts asked for: usually the few cells that changed, or what a step of the pause
    // picture uncovers. The normal view and 200 % are whole multiples of the picture, whose pixels
    // go to the screen as they are, or doubled; a picture shown over it is copied after it.
    const int scale = pixels.width() / m_picture->width();
    const bool multiple = scale >= 1 && pixels == m_picture->size() * scale;
    const std::optional<BackingStorePixels> direct = BackingStorePixels::Of(painter, *this);
    if (multiple && direct) {
      for (const QRect& rect : event->region()) {
        direct->Copy(*m_picture, rect, scale);
        if (m_overlay != nullptr) direct->Copy(*m_overlay, rect, scale, m_overlayAt);
      }
    } else {
      const QImage& picture = Composed();
      for (const QRect& rect : event->region()) {
        if (multiple && scale == 1) {
          DrawInStrips(painter, picture, rect);
        } else {
          ScaleNearestRect(picture, m_scaled, rect);
          if (direct) {
            direct->Copy(m_scaled, rect, 1);
          } else {
            DrawInStrips(painter, m_scaled, rect);
          }
        }
      }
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
