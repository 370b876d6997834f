// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/art_common.h"

#include <algorithm>

namespace gv::art {

// Prepares canvases and turns finished drawings into the two pixel forms the pictures are stored
// in. Sprites start on a transparent canvas, may be drawn in design units, and pass through
// FinishKeyed, which replaces transparency by the colour key. Pictures drawn without a key go
// through FinishOpaque, and the colour helpers all rest on Mix.
QImage NewCanvas(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void UseDesignUnits(QPainter& painter, int size) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  // Multiplies the painter's current transform, so a second call on the same painter would scale
  // twice. Size 32 gives 32 / 22, about 1.45.
  painter.scale(size / kDesignSize, size / kDesignSize);
}

QImage FinishKeyed(const QImage& drawn) {
  // Premultiplied colours are darkened by their coverage; straight alpha gives edge pixels their
  // full colour back.
  const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
  QImage out(straight.size(), QImage::Format_RGB32);
  for (int y = 0; y < straight.height(); ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < straight.width(); ++x) {
      const QRgb p = src[x];
      // Alpha 127 becomes the key and 128 becomes fully opaque, so no half-transparent edge
      // survives.
      if (qAlpha(p) < 128) {
        dst[x] = kKey;
        continue;
      }
      const int lowest = std::min({qRed(p), qGreen(p), qBlue(p)});
      // (240, 235, 232) becomes kNearWhite, while (255, 255, 229) keeps its colour. This also
      // stops a drawn pure white from being taken for the key.
      dst[x] = lowest >= kBrightLimit ? kNearWhite : qRgb(qRed(p), qGreen(p), qBlue(p));
    }
  }
  return out;
}

// Does no key handling, so pure white stays pure white.
QImage FinishOpaque(const QImage& drawn) { return drawn.convertToFormat(QImage::Format_RGB32); }

QColor Darker(const QColor& c, double factor) { return Mix(c, QColor(0, 0, 0), factor); }
QColor Lighter(const QColor& c, double factor) { return Mix(c, QColor(255, 255, 255), factor); }

QColor Mix(const QColor& a, const QColor& b, double t) {
  // Adding 0.5 rounds to the nearest value: 100 to 200 at t = 0.25 gives 125. The clamp catches a
  // t outside 0 to 1. Alpha is not mixed; the result is opaque.
  auto lerp = [t](int u, int v) { return std::clamp(static_cast<int>(u + (v - u) * t + 0.5), 0, 255); };
  return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()));
}

QColor NearWhite() { return QColor::fromRgb(kNearWhite); }

}  // namespace gv::art
