// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/window/arena.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "game/qt/drawing/screen_scaler.h"
#include "game/qt/window/steering_keys.h"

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

// Whether `painter`, begun on `widget` in its paint event, paints into the window's backing store
// (and not into a grab, a printer or a picture of its own).
bool PaintsOntoWindow(QPainter& painter, const QWidget& widget) {
  QPaintEngine* engine = painter.paintEngine();
  QPaintDevice* device = engine != nullptr ? engine->paintDevice() : nullptr;
  QBackingStore* store = widget.backingStore();
  return device != nullptr && store != nullptr && store->paintDevice() == device;
}

// The window's backing store as device pixels, when a paint goes straight there (the normal case).
// The arena then writes its pixels itself: the raster engine handles a paint region of several
// rectangles (the L that a step of the pause picture leaves) span by span, at several times the
// cost of the copy. The pixels are written where the painter's own engine writes them, as it would
// write them (opaque RGB32 is premultiplied ARGB32 with full alpha), and only inside the engine's
// own clip: the region Qt asked this paint for, in device pixels. A paint anywhere else (a grab, a
// rotated device, another pixel format) goes through the painter.
class BackingStorePixels {
public:
  /// The pixels that `painter`, begun on `widget` in its paint event, paints.
  static std::optional<BackingStorePixels> Of(QPainter& painter, const QWidget& widget) {
    if (!PaintsOntoWindow(painter, widget)) return std::nullopt;
    QPaintDevice* device = painter.paintEngine()->paintDevice();
    if (device->devType() != QInternal::Image) return std::nullopt;
    auto* target = static_cast<QImage*>(device);
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
        transform.m11() != target->devicePixelRatio() ||
        (target->format() != QImage::Format_RGB32 && target->format() != QImage::Format_ARGB32_Premultiplied)) {
      return std::nullopt;
    }
    // constBits: the engine detached the image when it began; this must not detach it again.
    auto* bits = const_cast<uchar*>(target->constBits());
    return BackingStorePixels(bits, target->bytesPerLine(), QRect(QPoint(0, 0), target->size()));
  }

  /// Shows what `rect` (in device pixels) holds of `image` (RGB32) placed with its top-left corner
  /// at `at` (in device pixels), every image pixel a square of `scale` x `scale` device pixels.
  void Copy(const QImage& image, const QRect& rect, QPoint at, int scale) const {
    const QRect area = rect & QRect(at, image.size() * scale) & m_bounds;
    if (area.isEmpty()) return;
    const qsizetype fromStride = image.bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    const QRgb* previous = nullptr;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      QRgb* out = Row(y) + area.left();
      if (previous != nullptr && (y - at.y()) % scale != 0) {
        std::memcpy(out, previous, rowBytes);  // an image line shown again below itself
        continue;
      }
      const auto* in = reinterpret_cast<const QRgb*>(image.constBits() + (y - at.y()) / scale * fromStride);
      if (scale == 1) {
        in += area.left() - at.x();
        for (int i = 0; i < area.width(); ++i) out[i] = in[i] | 0xFF000000u;
      } else {
        // Runs of `scale` device pixels per image pixel; the first run may be cut by the area.
        int from = (area.left() - at.x()) / scale;
        int run = scale - (area.left() - at.x()) % scale;
        for (int i = 0; i < area.width(); ++from, run = scale) {
          const QRgb pixel = in[from] | 0xFF000000u;
          for (const int end = std::min(area.width(), i + run); i < end; ++i) out[i] = pixel;
        }
      }
      previous = out;
    }
  }

  /// Black in `rect` (in device pixels).
  void Fill(const QRect& rect) const {
    const QRect area = rect & m_bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) std::fill_n(Row(y) + area.left(), area.width(), 0xFF000000u);
  }

private:
  BackingStorePixels(uchar* bits, qsizetype stride, QRect bounds) : m_bits(bits), m_stride(stride), m_bounds(bounds) {}

  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(m_bits + y * m_stride); }

  uchar* m_bits;
  qsizetype m_stride;
  QRect m_bounds;  // the backing store, in device pixels
};

// The parts of `rect` outside `inner`: up to four bands.
std::array<QRect, 4> Outside(const QRect& rect, const QRect& inner) {
  const QRect in = rect & inner;
  if (in.isEmpty()) return {rect, QRect(), QRect(), QRect()};
  return {QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), in.top() - 1)),
          QRect(QPoint(rect.left(), in.bottom() + 1), QPoint(rect.right(), rect.bottom())),
          QRect(QPoint(rect.left(), in.top()), QPoint(in.left() - 1, in.bottom())),
          QRect(QPoint(in.right() + 1, in.top()), QPoint(rect.right(), in.bottom()))};
}

bool SameGeometry(const ArenaGeometry& a, const ArenaGeometry& b) {
  return a.ratio == b.ratio && a.origin == b.origin && a.device == b.device && a.picture == b.picture;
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

void Arena::SetFit(ArenaFit fit) {
  if (fit == m_fit) return;
  m_fit = fit;
  m_painted.reset();
  update();
}

ArenaGeometry Arena::CurrentGeometry() const {
  const QPoint offset = mapTo(window(), QPoint(0, 0));
  // What the last paint onto the window found, while the arena stands where it stood: the ratio the
  // backing store really paints at.
  if (m_painted && m_paintedSize == size() && m_paintedOffset == offset) return *m_painted;
  const qreal ratio = devicePixelRatioF();
  return ArenaGeometryFor(QPointF(offset) * ratio, size(), ratio, m_fit);
}

QRegion Arena::ArenaRegionOf(const QRegion& pictureRegion) const {
  const ArenaGeometry g = CurrentGeometry();
  // The normal view at a ratio of 1: arena pixels are picture pixels.
  if (g.ratio == 1.0 && g.Filled() && g.WholeFactor() == 1) return pictureRegion;
  return LogicalRegionOfPicture(g, pictureRegion, size());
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
  if ((m_allowedPaths & Scroll) == 0 || m_ownRepaintPending || !m_waiting.isEmpty()) return false;
  // A screen that already shows all that was presented, where a move of the picture is a move of
  // whole logical and device pixels (150 % shows odd and even pixels at different widths, and a
  // ratio of 1.5 cannot move a logical pixel by a whole device pixel).
  const ArenaGeometry g = CurrentGeometry();
  QPoint by;
  QRect area;
  if (!m_painted || !SameGeometry(*m_painted, g) || !ShiftIsWholeLogicalPixels(g, shift.area, shift.by, &by, &area)) {
    return false;
  }
  m_picture = &picture;
  m_overlay = &overlay;
  m_overlayAt = overlayAt;
  // The window system moves the pixels; the paint event it sends covers what the move brings in.
  m_ownRepaintPending = true;
  ++m_scrolls;
  scroll(by.x(), by.y(), area);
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

  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  const QTransform& transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxScale || transform.m11() <= 0 || transform.m11() != transform.m22()) {
    // A device without pixels to line up with (rotated, sheared): QPainter scales as it can.
    m_lastPath = Plain;
    painter.fillRect(rect(), Qt::black);
    if (m_picture != nullptr) painter.drawImage(QRectF(rect()), Composed());
    painter.end();
    if (!requested) emit repaintedBySystem();
    return;
  }
  const ArenaGeometry g = ArenaGeometryFor(QPointF(transform.dx(), transform.dy()), size(), transform.m11(), m_fit);
  // The device pixels this paint may change: the engine's own clip.
  QRegion clip = painter.paintEngine() != nullptr ? painter.paintEngine()->systemClip() : QRegion();
  if (clip.isEmpty()) clip = transform.map(event->region());
  clip &= g.device;
  if (PaintsOntoWindow(painter, *this)) {
    m_painted = g;
    m_paintedSize = size();
    m_paintedOffset = mapTo(window(), QPoint(0, 0));
  }
  const std::optional<BackingStorePixels> direct = BackingStorePixels::Of(painter, *this);
  const int k = g.WholeFactor();

  if (m_picture == nullptr) {
    m_lastPath = Plain;
    painter.fillRect(rect(), Qt::black);
  } else if ((m_allowedPaths & DirectScaled) != 0 && direct && k > 0) {
    // Each picture pixel a square of k x k device pixels, written from the picture itself; the
    // picture shown over it is written after it.
    m_lastPath = DirectScaled;
    const QRect picture = g.picture.translated(g.device.topLeft());
    for (const QRect& rect : clip) {
      for (const QRect& margin : Outside(rect, picture)) direct->Fill(margin);
      direct->Copy(*m_picture, rect, picture.topLeft(), k);
      if (m_overlay != nullptr) direct->Copy(*m_overlay, rect, picture.topLeft() + m_overlayAt * k, k);
    }
  } else {
    // The picture scaled into the arena's device pixels where this paint needs them, then drawn.
    if (m_scaled.size() != g.device.size()) m_scaled = QImage(g.device.size(), QImage::Format_RGB32);
    const QImage& picture = Composed();
    for (const QRect& rect : clip) ScaleNearestRect(picture, m_scaled, rect.translated(-g.device.topLeft()), g.picture);
    if ((m_allowedPaths & Direct) != 0 && direct) {
      m_lastPath = Direct;
      for (const QRect& rect : clip) direct->Copy(m_scaled, rect, g.device.topLeft(), 1);
    } else if ((m_allowedPaths & Strips) != 0 && transform.type() <= QTransform::TxTranslate) {
      m_lastPath = Strips;
      m_scaled.setDevicePixelRatio(1);
      for (const QRect& rect : clip) DrawInStrips(painter, m_scaled, rect.translated(-g.device.topLeft()));
    } else {
      m_lastPath = Plain;
      m_scaled.setDevicePixelRatio(g.ratio);
      painter.drawImage(QPointF(0, 0), m_scaled);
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
