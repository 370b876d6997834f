#include "editor/level_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "editor/board_tools.h"

namespace gv {

LevelSurface::LevelSurface(const MapsmithState& state, const EditorSprites& sprites, const SchemePictures& schemes,
                           QWidget* parent)
    : QWidget(parent), m_state(state), m_sprites(sprites), m_schemes(schemes) {
  setFixedSize(kSurfacePixels, kSurfacePixels);
  // Moves are reported without a button held, for the status bar and No-Click Aid.
  setMouseTracking(true);
  // Every pixel is painted, so Qt need not clear the widget first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void LevelSurface::setShowCharacters(bool on) {
  if (m_showChar == on) return;
  m_showChar = on;
  update();
}

void LevelSurface::showChange(const LevelRecord& before) {
  const LevelRecord& now = m_state.WorkLevel;
  LevelRecord boardOnly = before;
  boardOnly.board = now.board;
  if (boardOnly != now) {
    update();  // schemes or start cells: the whole picture may change
    return;
  }
  // A painted cell repaints only itself.
  QRegion cells;
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      if (before.cell(x, y) != now.cell(x, y)) cells += QRect(kCellPixels * x, kCellPixels * y, kCellPixels, kCellPixels);
    }
  }
  if (!cells.isEmpty()) update(cells);
}

void LevelSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setClipRegion(event->region());
  DrawEditorSurface(painter, m_state.WorkLevel, m_sprites, m_schemes, m_showChar);
}

void LevelSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  emit cellPressed(CellIndexOf(p.x()), CellIndexOf(p.y()));
  event->accept();
}

void LevelSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  emit cellMoved(CellIndexOf(p.x()), CellIndexOf(p.y()));
  event->accept();
}

void LevelSurface::mouseReleaseEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) emit buttonsReleased();
  event->accept();
}

void LevelSurface::leaveEvent(QEvent* event) {
  emit pointerLeft();
  QWidget::leaveEvent(event);
}

}  // namespace gv
