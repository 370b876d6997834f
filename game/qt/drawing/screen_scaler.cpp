#include "game/qt/drawing/screen_scaler.h"

#include <cstdint>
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
  const QRect r = targetRect.intersected(target.rect());
  if (r.isEmpty() || source.isNull()) return;
  if (r == target.rect()) {
    ScaleNearest(source, target);
    return;
  }
  const int sw = source.width();
  const int sh = source.height();
  const int tw = target.width();
  const int th = target.height();
  std::vector<int> column(static_cast<std::size_t>(r.width()));
  for (int i = 0; i < r.width(); ++i) {
    column[static_cast<std::size_t>(i)] = static_cast<int>(std::int64_t{r.left() + i} * sw / tw);
  }
  const TargetLines lines(target);
  int lastSourceLine = -1;
  for (int j = r.top(); j <= r.bottom(); ++j) {
    const int sy = static_cast<int>(std::int64_t{j} * sh / th);
    Pixel* to = lines[j] + r.left();
    if (sy == lastSourceLine) {
      // A line shown again (every second line at 200 %): the one just scaled, copied.
      std::memcpy(to, lines[j - 1] + r.left(), static_cast<std::size_t>(r.width()) * sizeof(Pixel));
      continue;
    }
    const Pixel* from = SourceLine(source, sy);
    for (int i = 0; i < r.width(); ++i) to[i] = from[column[static_cast<std::size_t>(i)]];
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
  } else if (2 * t.width() == 3 * s.width() && 2 * t.height() == 3 * s.height() && s.width() % 2 == 0 &&
             s.height() % 2 == 0) {
    OneAndAHalf(source, target);
  } else {
    ScaleNearestPlain(source, target);
  }
}

}  // namespace gv
