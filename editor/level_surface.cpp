// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "editor/board_tools.h"

namespace gv {

QList<QKeySequence> RectangleCancelKeys() {
  QList<QKeySequence> escapes;
  const Qt::KeyboardModifier each[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier};
  for (int held = 0; held < 16; ++held) {
    Qt::KeyboardModifiers keys;
    for (int k = 0; k < 4; ++k) keys.setFlag(each[k], (held >> k) & 1);
    escapes.append(QKeyCombination(keys, Qt::Key_Escape));
  }
  return escapes;
}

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

void LevelSurface::setMarkedCells(std::vector<levels::BoardCell> cells) {
  if (m_marked == cells) return;
  m_marked = std::move(cells);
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

void LevelSurface::setRectanglePreview(const QRect& cells) {
  if (cells == m_preview) return;
  update(PixelsOf(m_preview));
  m_preview = cells;
  update(PixelsOf(m_preview));
}

QRect LevelSurface::PixelsOf(const QRect& cells) {
  return cells.isEmpty() ? QRect() : QRect(cells.x() * kCellPixels, cells.y() * kCellPixels,
                                           cells.width() * kCellPixels, cells.height() * kCellPixels);
}

void LevelSurface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Only what needs it: a painted cell repaints that cell, not the board.
  for (const QRect& part : event->region()) {
    DrawEditorSurface(painter, m_state.WorkLevel, m_sprites, m_schemes, m_showChar, part);
  }
  painter.setClipRegion(event->region());
  if (!m_preview.isEmpty()) {
    // A veil and a dashed frame: the cells show through, so the designer sees what gets covered.
    const QRect pixels = PixelsOf(m_preview);
    painter.fillRect(pixels, QColor(255, 255, 255, 70));
    painter.setPen(QPen(Qt::white, 2, Qt::DashLine));
    painter.drawRect(pixels.adjusted(1, 1, -1, -1));
  }
  DrawCellMarks(painter, m_marked);
}

void LevelSurface::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  // A second button joins the drag under way.
  if (event->buttons() == event->button()) {
    m_dragFrom = p;
    emit cellPressed(CellIndexOf(p.x()), CellIndexOf(p.y()), event->modifiers());
  }
  event->accept();
}

void LevelSurface::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  if (event->buttons() != Qt::NoButton) {
    const std::vector<BoardCell> cells =
        CellsCrossed(m_dragFrom.x() / kCellPixels, m_dragFrom.y() / kCellPixels, p.x() / kCellPixels, p.y() / kCellPixels);
    m_dragFrom = p;
    // The first cell is where the last report already was.
    for (std::size_t i = 1; i < cells.size(); ++i) emit cellDragged(cells[i].x, cells[i].y);
  }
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
