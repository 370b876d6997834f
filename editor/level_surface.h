// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lvlSurface: shows the working level and turns mouse presses and moves into cell events.

#include <QKeySequence>
#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

#include "editor/board_tools.h"
#include "editor/display/editor_drawing.h"
#include "editor/mapsmith_state.h"

namespace gv {

/// The keys that drop a rectangle being dragged: Escape, with Shift (which began it) or any other
/// modifier still held.
QList<QKeySequence> RectangleCancelKeys();

class LevelSurface : public QWidget {
  Q_OBJECT
public:
  LevelSurface(const MapsmithState& state, const EditorSprites& sprites, const SchemePictures& schemes,
               QWidget* parent = nullptr);

  void setShowCharacters(bool on);
  bool showCharacters() const { return m_showChar; }
  /// Cells marked over the level (a finding of the level check); empty for none.
  void setMarkedCells(std::vector<levels::BoardCell> cells);
  const std::vector<levels::BoardCell>& markedCells() const { return m_marked; }
  /// The working level changed from `before`: repaints what the change shows.
  void showChange(const LevelRecord& before);
  /// Marks the cells of a rectangle being dragged (what its fill would cover); empty for none.
  void setRectanglePreview(const QRect& cells);
  /// The marked rectangle on the board (empty when none).
  QRect rectanglePreview() const { return m_preview; }

signals:
  /// The first mouse button went down over cell (x, y) (indices may lie outside the board), with
  /// the keyboard modifiers held at that moment.
  void cellPressed(int x, int y, Qt::KeyboardModifiers modifiers);
  /// With a button held the pointer went on into cell (x, y): one signal for every cell the
  /// straight line from the previous position crosses, so that a fast drag leaves no gap.
  void cellDragged(int x, int y);
  /// The mouse moved over cell (x, y), with or without buttons held.
  void cellMoved(int x, int y);
  /// The last held mouse button went up.
  void buttonsReleased();
  /// The pointer left the surface.
  void pointerLeft();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  static QRect PixelsOf(const QRect& cells);

  const MapsmithState& m_state;
  const EditorSprites& m_sprites;
  const SchemePictures& m_schemes;
  bool m_showChar = false;
  QPointF m_dragFrom;  // where the pointer was last seen while a button was held
  QRect m_preview;     // the rectangle fill's cells, in cells
  std::vector<levels::BoardCell> m_marked;
};

}  // namespace gv
