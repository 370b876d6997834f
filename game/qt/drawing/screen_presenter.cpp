#include "game/qt/drawing/screen_presenter.h"

#include <QPainter>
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

}  // namespace

QString StoredName(const HighScoreEntry& entry) {
  const auto* bytes = entry.name.data();
  const std::size_t length = strnlen(bytes, entry.name.size());
  return QString::fromLatin1(bytes, static_cast<qsizetype>(length));
}

namespace {

const QRect kWholeBuffer(0, 0, kArenaPixels, kArenaPixels);

QRect CellRect(int index) {
  return QRect((index % kGridSize) * kCellPixels, (index / kGridSize) * kCellPixels, kCellPixels, kCellPixels);
}

QRect PauseRect(int x, int y) { return QRect(x, y, kPauseWidth, kPauseHeight); }

}  // namespace

ScreenPresenter::ScreenPresenter() : m_black(Opaque418(QImage())) {
  m_frameBuffer = m_black;
  m_screenBuffer = m_black;
  m_compositor.SetPictures(m_pictures);
}

void ScreenPresenter::SetFixedPictures(const FramePictures& fixed, const QImage& title, const QImage& pause) {
  ComposePendingFrame();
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
  m_needFullCompose = true;
  m_picturesChanged = true;
  m_screenContent = ScreenContent::Stale;
  m_changed = kWholeBuffer;
}

void ScreenPresenter::SetSchemes(const SchemePictures& schemes) {
  ComposePendingFrame();
  m_pictures.background = schemes.background;
  m_pictures.food = schemes.food;
  m_pictures.wall1 = schemes.wall1;
  m_pictures.wall2 = schemes.wall2;
  m_compositor.SetPictures(m_pictures);
  m_needFullCompose = true;
  m_picturesChanged = true;
}

void ScreenPresenter::SetHallOfFameFont(const QFont& font) {
  m_font = font;
  if (m_screenContent == ScreenContent::HallOfFame) m_screenContent = ScreenContent::Stale;
  if (m_screen == ScreenKind::HallOfFame) m_changed = kWholeBuffer;
}

bool ScreenPresenter::ShowTitle() {
  if (m_screen == ScreenKind::Title) return false;
  m_screen = ScreenKind::Title;
  m_changed = kWholeBuffer;
  return true;
}

bool ScreenPresenter::ShowFrame(const Grid& displayLayer) {
  const bool sameScreen = m_screen == ScreenKind::Frame && m_frameShown && !m_picturesChanged;
  // Most ticks move nobody: the same layer needs no new picture.
  if (sameScreen && displayLayer == m_layer) return false;
  if (sameScreen) {
    for (int i = 0; i < kCellCount; ++i) {
      if (displayLayer.cells[static_cast<std::size_t>(i)] != m_layer.cells[static_cast<std::size_t>(i)]) m_changed += CellRect(i);
    }
  } else {
    m_changed = kWholeBuffer;
  }
  m_screen = ScreenKind::Frame;
  m_layer = displayLayer;
  m_frameShown = true;
  m_frameDirty = true;
  m_picturesChanged = false;
  // The next pause freezes this frame: the screen buffer still holds an older one.
  m_screenContent = ScreenContent::Stale;
  return true;
}

bool ScreenPresenter::ShowPause(int x, int y) {
  if (m_screen == ScreenKind::Pause) {
    if (x == m_pauseX && y == m_pauseY) return false;
    m_changed += PauseRect(m_pauseX, m_pauseY);
    m_changed += PauseRect(x, y);
  } else {
    m_changed = kWholeBuffer;
  }
  m_screen = ScreenKind::Pause;
  m_pauseX = x;
  m_pauseY = y;
  return true;
}

bool ScreenPresenter::ShowHallOfFame(const HighScoreTable& table) {
  if (m_screen == ScreenKind::HallOfFame && table == m_table) return false;
  m_screen = ScreenKind::HallOfFame;
  if (table != m_table && m_screenContent == ScreenContent::HallOfFame) m_screenContent = ScreenContent::Stale;
  m_table = table;
  m_changed = kWholeBuffer;
  return true;
}

QRegion ScreenPresenter::TakeChangedRegion() {
  QRegion changed;
  changed.swap(m_changed);
  return changed;
}

bool ScreenPresenter::ComposePendingFrame() {
  if (!m_frameDirty) return false;
  if (m_needFullCompose) {
    m_compositor.Compose(m_layer, m_frameBuffer);
  } else {
    // Only the cells that differ from the frame already composed.
    std::array<bool, kCellCount> cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = m_layer.cells[i] != m_composedLayer.cells[i];
    m_compositor.ComposeCells(m_layer, cells, m_frameBuffer);
  }
  m_composedLayer = m_layer;
  m_frameDirty = false;
  m_needFullCompose = false;
  return true;
}

void ScreenPresenter::DrawPauseScreen() {
  const bool frameChanged = ComposePendingFrame();
  const QPoint at(m_pauseX, m_pauseY);
  QPainter painter(&m_screenBuffer);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  if (frameChanged || m_screenContent != ScreenContent::Pause) {
    painter.drawImage(0, 0, m_frameBuffer);
  } else if (at != m_pauseDrawnAt) {
    // Only the place the picture leaves gets the frozen frame back.
    const QRect left = PauseRect(m_pauseDrawnAt.x(), m_pauseDrawnAt.y());
    painter.drawImage(left.topLeft(), m_frameBuffer, left);
  } else {
    return;
  }
  painter.drawImage(at, m_pause, QRect(0, 0, kPauseWidth, kPauseHeight));
  m_screenContent = ScreenContent::Pause;
  m_pauseDrawnAt = at;
}

const QImage& ScreenPresenter::Render() {
  switch (m_screen) {
    case ScreenKind::Nothing: return m_black;
    case ScreenKind::Title: return m_title.isNull() ? m_black : m_title;
    case ScreenKind::Frame: ComposePendingFrame(); return m_frameBuffer;
    case ScreenKind::Pause: DrawPauseScreen(); return m_screenBuffer;
    case ScreenKind::HallOfFame:
      if (m_screenContent != ScreenContent::HallOfFame) {
        DrawHallOfFame();
        m_screenContent = ScreenContent::HallOfFame;
      }
      return m_screenBuffer;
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
