#pragma once
// The game's drawing area: shows the presenter's current screen scaled into its own size, crisp,
// and repaints at most at the display's rate however often screens are presented.

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "game/qt/drawing/screen_presenter.h"

namespace gv {

class Arena final : public QWidget {
  Q_OBJECT
public:
  explicit Arena(ScreenPresenter& presenter, QWidget* parent = nullptr);

  /// Notes what changed in the presenter's picture, to be painted by FlushRepaint, or at the latest
  /// when kRepaintIntervalMs have passed since the last paint. Only the changed part is painted.
  void RequestRepaint();
  /// Asks for the paint of every change noted so far. The host calls it before it sleeps, so that a
  /// burst of ticks costs one paint in the same wake-up.
  void FlushRepaint();
  /// The longest a noted change waits for a paint when nobody flushes.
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
  /// The arena pixels that show the given pixels of the 418 x 418 picture.
  QRegion ArenaRegionOf(const QRegion& pictureRegion) const;

  ScreenPresenter& m_presenter;
  QRegion m_waiting;  // changes held back until the interval runs out
  QImage m_scaled;
  QTimer m_repaintTimer;
  QElapsedTimer m_sinceLastPaint;
  bool m_ownRepaintPending = false;
};

}  // namespace gv
