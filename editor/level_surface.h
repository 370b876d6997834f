#pragma once
// lvlSurface: shows the working level and turns mouse presses and moves into cell events.

#include <QWidget>
#include <functional>

#include "editor/display/editor_drawing.h"
#include "editor/mapsmith_state.h"

namespace gv {

class LevelSurface : public QWidget {
  Q_OBJECT
public:
  LevelSurface(const MapsmithState& state, const EditorSprites& sprites, const SchemePictures& schemes,
               QWidget* parent = nullptr);

  void setShowCharacters(bool on);
  bool showCharacters() const { return m_showChar; }
  /// The working level changed from `before`: repaints what the change shows.
  void showChange(const LevelRecord& before);

signals:
  /// A mouse button went down over cell (x, y) (indices may lie outside the board).
  void cellPressed(int x, int y);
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
  const MapsmithState& m_state;
  const EditorSprites& m_sprites;
  const SchemePictures& m_schemes;
  bool m_showChar = false;
};

}  // namespace gv
