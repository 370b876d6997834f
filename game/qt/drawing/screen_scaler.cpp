// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/screen_scaler.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace gv {
namespace {

using Pixel = std::uint32_t;

const Pixel* SourceLine(const QImage& image, int y) { return reinterpret_cast<const Pixel*>(image.constScanLine(y)); }

// The lines of a target image by address. QImage::scanLine() checks for sharing at every call, and
// the arena scales a strip of a few pixels' width line by line at every step of the pause screen.
class TargetLines {
public:
  explicit TargetLines(QImage& image) : m_bits(image.bits()), m_stride(image.bytesPerLine()) {}
  Pixel* operator[](int y) const { return reinterpret_cast<Pixel*>(m_bits + y * m_stride); }

private:
  uchar* m_bits;
  qsizetype m_stride;
};

void CopySame(const QImage& source, QImage& target) {
  const std::size_t bytes = static_cast<std::size_t>(source.width()) * sizeof(Pixel);
  const TargetLines lines(target);
  for (int y = 0; y < source.height(); ++y) std::memcpy(lines[y], SourceLine(source, y), bytes);
}

// Each source pixel twice across, each source line twice down.
void Double(const QImage& source, QImage& target) {
  const int width = source.width();
  const std::size_t bytes = static_cast<std::size_t>(target.width()) * sizeof(Pixel);
  const TargetLines lines(target);
  for (int y = 0; y < source.height(); ++y) {
    const Pixel* from = SourceLine(source, y);
    Pixel* to = lines[2 * y];
    for (int x = 0; x < width; ++x) {
      const std::uint64_t pair = (std::uint64_t{from[x]} << 32) | from[x];
      std::memcpy(to + 2 * x, &pair, sizeof pair);
    }
    std::memcpy(lines[2 * y + 1], to, bytes);
  }
}

// 150 % of an even-sized source: pixels a, b become a, a, b across; even source lines are shown
// twice, odd ones once.
void OneAndAHalf(const QImage& source, QImage& target) {
  const int width = source.width();
  const std::size_t bytes = static_cast<std::size_t>(target.width()) * sizeof(Pixel);
  const TargetLines lines(target);
  int ty = 0;
  for (int y = 0; y < source.height(); ++y) {
    const Pixel* from = SourceLine(source, y);
    Pixel* to = lines[ty];
    for (int x = 0, tx = 0; x < width; x += 2, tx += 3) {
      to[tx] = from[x];
      to[tx + 1] = from[x];
      to[tx + 2] = from[x + 1];
    }
    ++ty;
    if (y % 2 == 0) {
      std::memcpy(lines[ty], to, bytes);
      ++ty;
    }
  }
}

// A whole multiple k: each source pixel k times across, each source line k times down.
void Multiply(const QImage& source, QImage& target, int k) {
  const int width = source.width();
  const std::size_t bytes = static_cast<std::size_t>(target.width()) * sizeof(Pixel);
  const TargetLines lines(target);
  for (int y = 0; y < source.height(); ++y) {
    const Pixel* from = SourceLine(source, y);
    Pixel* to = lines[k * y];
    for (int x = 0; x < width; ++x, to += k) std::fill_n(to, k, from[x]);
    for (int i = 1; i < k; ++i) std::memcpy(lines[k * y + i], lines[k * y], bytes);
  }
}

}  // namespace

void ScaleNearestPlain(const QImage& source, QImage& target) {
  const int sw = source.width();
  const int sh = source.height();
  const int tw = target.width();
  const int th = target.height();
  if (sw <= 0 || sh <= 0) return;
  std::vector<int> column(static_cast<std::size_t>(tw));
  for (int i = 0; i < tw; ++i) column[static_cast<std::size_t>(i)] = static_cast<int>(std::int64_t{i} * sw / tw);
  const TargetLines lines(target);
  for (int j = 0; j < th; ++j) {
    const Pixel* from = SourceLine(source, static_cast<int>(std::int64_t{j} * sh / th));
    Pixel* to = lines[j];
    for (int i = 0; i < tw; ++i) to[i] = from[column[static_cast<std::size_t>(i)]];
  }
}

void ScaleNearestRect(const QImage& source, QImage& target, const QRect& targetRect) {
  ScaleNearestRect(source, target, targetRect, target.rect());
}

void ScaleNearestRect(const QImage& source, QImage& target, const QRect& targetRect, const QRect& pictureRect) {
  const QRect r = targetRect.intersected(target.rect());
  if (r.isEmpty()) return;
  const QRect p = pictureRect.isValid() && !source.isNull() ? pictureRect : QRect();
  if (r == target.rect() && p == target.rect()) {
    ScaleNearest(source, target);
    return;
  }
  const TargetLines lines(target);
  const QRect inside = r & p;
  // The margin around the picture (full screen on black).
  const auto black = [&lines](int y, int from, int to) {
    if (to > from) std::memset(lines[y] + from, 0, static_cast<std::size_t>(to - from) * sizeof(Pixel));
  };
  for (int j = r.top(); j <= r.bottom(); ++j) {
    if (inside.isEmpty() || j < inside.top() || j > inside.bottom()) {
      black(j, r.left(), r.right() + 1);
    } else {
      black(j, r.left(), inside.left());
      black(j, inside.right() + 1, r.right() + 1);
    }
  }
  if (inside.isEmpty()) return;
  const int sw = source.width();
  const int sh = source.height();
  const int pw = p.width();
  const int ph = p.height();
  std::vector<int> column(static_cast<std::size_t>(inside.width()));
  for (int i = 0; i < inside.width(); ++i) {
    column[static_cast<std::size_t>(i)] = static_cast<int>(std::int64_t{inside.left() - p.left() + i} * sw / pw);
  }
  int lastSourceLine = -1;
  for (int j = inside.top(); j <= inside.bottom(); ++j) {
    const int sy = static_cast<int>(std::int64_t{j - p.top()} * sh / ph);
    Pixel* to = lines[j] + inside.left();
    if (sy == lastSourceLine) {
      // A line shown again (every second line at 200 %): the one just scaled, copied.
      std::memcpy(to, lines[j - 1] + inside.left(), static_cast<std::size_t>(inside.width()) * sizeof(Pixel));
      continue;
    }
    const Pixel* from = SourceLine(source, sy);
    for (int i = 0; i < inside.width(); ++i) to[i] = from[column[static_cast<std::size_t>(i)]];
    lastSourceLine = sy;
  }
}

QRect TargetRectOf(const QRect& sourceRect, QSize sourceSize, QSize targetSize) {
  if (sourceSize.isEmpty()) return {};
  // Target pixel i shows source pixel floor(i * s / t), so source pixels [a, b) are shown by the
  // target pixels [ceil(a * t / s), ceil(b * t / s)).
  const auto first = [](int a, int s, int t) { return static_cast<int>((std::int64_t{a} * t + s - 1) / s); };
  const int left = first(sourceRect.left(), sourceSize.width(), targetSize.width());
  const int right = first(sourceRect.left() + sourceRect.width(), sourceSize.width(), targetSize.width());
  const int top = first(sourceRect.top(), sourceSize.height(), targetSize.height());
  const int bottom = first(sourceRect.top() + sourceRect.height(), sourceSize.height(), targetSize.height());
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void ScaleNearest(const QImage& source, QImage& target) {
  const QSize s = source.size();
  const QSize t = target.size();
  if (t == s) {
    CopySame(source, target);
  } else if (t == 2 * s) {
    Double(source, target);
  } else if (!s.isEmpty() && t.width() % s.width() == 0 && t.width() / s.width() == t.height() / s.height() &&
             t.height() % s.height() == 0) {
    Multiply(source, target, t.width() / s.width());
  } else if (2 * t.width() == 3 * s.width() && 2 * t.height() == 3 * s.height() && s.width() % 2 == 0 &&
             s.height() % 2 == 0) {
    OneAndAHalf(source, target);
  } else {
    ScaleNearestPlain(source, target);
  }
}

}  // namespace gv
