// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/drawing/screen_presenter.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cstring>

#include "game/world/display/status_text.h"

namespace gv {
namespace {

QImage Opaque418(const QImage& picture) {
  QImage image(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  image.fill(Qt::black);
  if (!picture.isNull()) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture.convertToFormat(QImage::Format_RGB32));
  }
  return image;
}

const QRect kWholeBuffer(0, 0, kArenaPixels, kArenaPixels);

QRect CellRect(int index) {
  return QRect((index % kGridSize) * kCellPixels, (index / kGridSize) * kCellPixels, kCellPixels, kCellPixels);
}

QRect PauseRect(QPoint at) { return QRect(at, QSize(kPauseWidth, kPauseHeight)); }

// What `from` covers and `to`, a rectangle of the same size elsewhere, does not: a column beside
// `to` and a row above or below it (either may be empty). Worked out directly: at every step of the
// pause screen, region arithmetic would allocate for it.
std::array<QRect, 2> Uncovered(const QRect& from, const QRect& to) {
  if (!from.intersects(to)) return {from, QRect()};
  const QRect both = from & to;
  QRect column;
  if (to.left() > from.left()) column = QRect(from.left(), from.top(), to.left() - from.left(), from.height());
  if (to.right() < from.right()) column = QRect(to.right() + 1, from.top(), from.right() - to.right(), from.height());
  QRect row;
  if (to.top() > from.top()) row = QRect(both.left(), from.top(), both.width(), to.top() - from.top());
  if (to.bottom() < from.bottom()) row = QRect(both.left(), to.bottom() + 1, both.width(), from.bottom() - to.bottom());
  return {column, row};
}

// Copies the pixels of `from` inside `source` to `to` at `at`, both RGB32, clipped to both. Row
// copies rather than QPainter: a pause step moves a few thousand pixels, and the raster engine
// would hand such a copy to its worker threads.
void CopyPixels(const QImage& from, QRect source, QImage& to, QPoint at) {
  source &= from.rect();
  QRect target(at, source.size());
  target &= to.rect();
  const int width = std::min(source.width(), target.width());
  const int height = std::min(source.height(), target.height());
  if (width <= 0 || height <= 0) return;
  const int dx = target.x() - at.x();
  const int dy = target.y() - at.y();
  // One look at each image's memory: scanLine() on the target would check for sharing at every row.
  const uchar* src = from.constBits() + (source.y() + dy) * from.bytesPerLine() + (source.x() + dx) * sizeof(QRgb);
  uchar* dst = to.bits() + target.y() * to.bytesPerLine() + target.x() * sizeof(QRgb);
  for (int y = 0; y < height; ++y, src += from.bytesPerLine(), dst += to.bytesPerLine()) {
    std::memcpy(dst, src, static_cast<std::size_t>(width) * sizeof(QRgb));
  }
}

}  // namespace

QString StoredName(const HighScoreEntry& entry) {
  const auto* bytes = entry.name.data();
  const std::size_t length = strnlen(bytes, entry.name.size());
  return QString::fromLatin1(bytes, static_cast<qsizetype>(length));
}

QFont HallOfFameFont(const QString& family) {
  QFont font(family);
  font.setPixelSize(24);
  font.setWeight(QFont::Black);
  return font;
}

ScreenPresenter::ScreenPresenter() : m_black(Opaque418(QImage())) {
  m_frameBuffer = m_black.copy();
  m_screenBuffer = m_black.copy();
  m_compositor.SetPictures(m_pictures);
}

QRegion ScreenPresenter::SetFixedPictures(const FramePictures& fixed, const QImage& title, const QImage& pause) {
  const QImage background = m_pictures.background;
  const QImage food = m_pictures.food;
  const QImage wall1 = m_pictures.wall1;
  const QImage wall2 = m_pictures.wall2;
  m_pictures = fixed;
  m_pictures.background = background;
  m_pictures.food = food;
  m_pictures.wall1 = wall1;
  m_pictures.wall2 = wall2;
  m_compositor.SetPictures(m_pictures);
  m_title = Opaque418(title);
  m_pause = pause.convertToFormat(QImage::Format_RGB32);
  m_frameStale = true;
  return m_screen == ScreenKind::Title ? QRegion(kWholeBuffer) : QRegion();
}

void ScreenPresenter::SetSchemes(const SchemePictures& schemes) {
  m_pictures.background = schemes.background;
  m_pictures.food = schemes.food;
  m_pictures.wall1 = schemes.wall1;
  m_pictures.wall2 = schemes.wall2;
  m_compositor.SetPictures(m_pictures);
  m_frameStale = true;
}

QRegion ScreenPresenter::SetHallOfFameFont(const QFont& font) {
  m_font = font;
  if (m_screen != ScreenKind::HallOfFame) return {};
  DrawHallOfFame();
  return kWholeBuffer;
}

QRegion ScreenPresenter::ShowTitle() {
  if (m_screen == ScreenKind::Title) return {};
  m_screen = ScreenKind::Title;
  return kWholeBuffer;
}

QRegion ScreenPresenter::ComposeFrame(const Grid& layer) {
  if (m_frameStale) {
    m_compositor.Compose(layer, m_frameBuffer);
    m_composedLayer = layer;
    m_frameStale = false;
    return kWholeBuffer;
  }
  // Most ticks move nobody; the others change a few cells.
  if (layer == m_composedLayer) return {};
  std::array<bool, kCellCount> cells{};
  QRegion changed;
  for (int i = 0; i < kCellCount; ++i) {
    const auto c = static_cast<std::size_t>(i);
    cells[c] = layer.cells[c] != m_composedLayer.cells[c];
    if (cells[c]) changed += CellRect(i);
  }
  m_compositor.ComposeCells(layer, cells, m_frameBuffer);
  m_composedLayer = layer;
  return changed;
}

QRegion ScreenPresenter::ShowFrame(const Grid& displayLayer) {
  const QRegion changed = ComposeFrame(displayLayer);
  if (m_screen == ScreenKind::Frame) return changed;
  m_screen = ScreenKind::Frame;
  return kWholeBuffer;
}

QRegion ScreenPresenter::ShowPause(int x, int y, std::optional<PictureShift>* shift) {
  if (shift != nullptr) shift->reset();
  const QPoint at(x, y);
  if (m_screen != ScreenKind::Pause) {
    CopyPixels(m_frameBuffer, kWholeBuffer, m_screenBuffer, QPoint(0, 0));
    CopyPixels(m_pause, QRect(0, 0, kPauseWidth, kPauseHeight), m_screenBuffer, at);
    m_screen = ScreenKind::Pause;
    m_pauseAt = at;
    m_pauseDrawnAt = at;
    return kWholeBuffer;
  }
  if (at == m_pauseAt) return {};
  // The screen buffer follows when the picture is asked for: a step shown as a shift is painted from
  // the frame and the pause picture themselves.
  const QRect left = PauseRect(m_pauseAt);
  if (shift != nullptr) *shift = PictureShift{left.united(PauseRect(at)), at - m_pauseAt};
  m_pauseAt = at;
  return QRegion(left) + PauseRect(at);
}

void ScreenPresenter::DrawPauseWhereItIs() const {
  if (m_pauseDrawnAt == m_pauseAt) return;
  // The part of its old place that the picture uncovers gets the frozen frame back; the rest is
  // drawn over at once.
  for (const QRect& uncovered : Uncovered(PauseRect(m_pauseDrawnAt), PauseRect(m_pauseAt))) {
    CopyPixels(m_frameBuffer, uncovered, m_screenBuffer, uncovered.topLeft());
  }
  CopyPixels(m_pause, QRect(0, 0, kPauseWidth, kPauseHeight), m_screenBuffer, m_pauseAt);
  m_pauseDrawnAt = m_pauseAt;
}

QRegion ScreenPresenter::ShowHallOfFame(const HighScoreTable& table) {
  if (m_screen == ScreenKind::HallOfFame && table == m_table) return {};
  m_screen = ScreenKind::HallOfFame;
  m_table = table;
  DrawHallOfFame();
  return kWholeBuffer;
}

const QImage& ScreenPresenter::picture() const {
  switch (m_screen) {
    case ScreenKind::Nothing: return m_black;
    case ScreenKind::Title: return m_title.isNull() ? m_black : m_title;
    case ScreenKind::Frame: return m_frameBuffer;
    case ScreenKind::Pause: DrawPauseWhereItIs(); return m_screenBuffer;
    case ScreenKind::HallOfFame: return m_screenBuffer;
  }
  return m_black;
}

void ScreenPresenter::DrawHallOfFame() {
  m_screenBuffer.fill(Qt::black);
  QPainter painter(&m_screenBuffer);
  painter.setFont(m_font);
  painter.setPen(QColor(255, 255, 255));
  const auto textAt = [&painter](int x, int y, const QString& text) {
    painter.drawText(QRect(x, y, kArenaPixels, kArenaPixels), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  };
  textAt(130, 10, QStringLiteral("Hall-of-Fame"));
  for (int i = 1; i <= 10; ++i) {
    const HighScoreEntry& entry = m_table[static_cast<std::size_t>(i - 1)];
    const int y = 40 + 32 * i;
    textAt(30, y, StoredName(entry));
    textAt(270, y, QString::number(entry.level));
    textAt(320, y, QString::fromStdString(ScoreText(entry.score)));
  }
}

}  // namespace gv
