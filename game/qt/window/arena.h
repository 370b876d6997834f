#pragma once
// The game's drawing area: shows the screen it is given, scaled into its own size, crisp. It
// repaints only the part it is told has changed (and what the window system exposes), at most at
// the display's rate however often screens are presented.

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include "game/qt/drawing/screen_presenter.h"

namespace gv {

class Arena final : public QWidget {
  Q_OBJECT
public:
  explicit Arena(QWidget* parent = nullptr);

  /// Shows `picture` (418 x 418 RGB32; it must outlive its showing) of which `changed` (in its
  /// pixels) differs from what was shown. The change is painted by FlushRepaint, or at the latest
  /// when kRepaintIntervalMs have passed since the last paint.
  void Show(const QImage& picture, const QRegion& changed);
  /// Shows `picture` with `overlay` over it, its top-left corner at `overlayAt` (both must outlive
  /// their showing), as a move of what is shown (see PictureShift): the pixels on the screen are
  /// moved where they stand and only what the move brings in is painted. Only when nothing else
  /// waits for a paint and the view is a whole multiple of the picture; false (and nothing done)
  /// otherwise.
  bool ShowShifted(const QImage& picture, const QImage& overlay, QPoint overlayAt, const PictureShift& shift);
  /// Asks for the paint of every change noted so far. The host calls it before it sleeps, so that a
  /// burst of ticks costs one paint in the same wake-up.
  void FlushRepaint();
  /// The longest a noted change waits for a paint when nobody flushes.
  static constexpr int kRepaintIntervalMs = 16;

signals:
  /// A paint that the window system asked for (an expose), not one the game requested.
  void repaintedBySystem();
  /// A steering key press that reached the arena (or the window around it).
  void keyDown(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  /// The arena pixels that show the given pixels of the 418 x 418 picture.
  QRegion ArenaRegionOf(const QRegion& pictureRegion) const;

  /// The picture with the overlay drawn over it, for the paints that cannot draw one after the other.
  const QImage& Composed();

  const QImage* m_picture = nullptr;
  const QImage* m_overlay = nullptr;  // shown over the picture, when set
  QPoint m_overlayAt;
  QImage m_composed;
  QRegion m_waiting;  // changes held back until the interval runs out
  QImage m_scaled;
  QTimer m_repaintTimer;
  QElapsedTimer m_sinceLastPaint;
  bool m_ownRepaintPending = false;
};

}  // namespace gv
