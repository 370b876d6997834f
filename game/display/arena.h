#pragma once
// The game's drawing area: shows the presenter's current screen scaled into its own size, crisp,
// and repaints at most at the display's rate however often screens are presented.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "game/display/screen_presenter.h"

namespace gv {

class Arena final : public QWidget {
  Q_OBJECT
public:
  explicit Arena(ScreenPresenter& presenter, QWidget* parent = nullptr);

  /// Asks for a repaint with the presenter's current screen: at once, or when the display-rate
  /// interval since the last paint has run out.
  void RequestRepaint();
  /// The interval between two paints the game asks for.
  static constexpr int kRepaintIntervalMs = 16;

signals:
  /// A paint that the window system asked for (an expose), not one the game requested.
  void repaintedBySystem();
  /// A key press that reached the arena (or the window around it).
  void keyDown(int qtKey);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  ScreenPresenter& m_presenter;
  QImage m_scaled;
  QTimer m_repaintTimer;
  QElapsedTimer m_sinceLastPaint;
  bool m_ownRepaintPending = false;
};

}  // namespace gv
