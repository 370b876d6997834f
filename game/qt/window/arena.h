// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's drawing area: shows the screen it is given, scaled crisply into its own device pixels
// at any device pixel ratio. It repaints only the part it is told has changed (and what the window
// system exposes), at most at the display's rate however often screens are presented.

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "game/qt/drawing/arena_geometry.h"
#include "game/qt/drawing/screen_presenter.h"

namespace gv {

class Arena final : public QWidget {
  Q_OBJECT
public:
  /// The ways a paint reaches the screen. Plain is the reference: the picture scaled into the
  /// arena's device pixels and drawn by QPainter. Every other way is a shortcut, taken only in the
  /// cases a test proves it gives the same pixels (see CanTake), and may be switched off.
  enum Path : unsigned {
    Plain = 0,
    Strips = 1u << 0,        ///< the scaled picture drawn in strips of 32 rows (ratio 1 only)
    Direct = 1u << 1,        ///< the scaled picture's rows copied into the backing store
    DirectScaled = 1u << 2,  ///< the picture's own pixels written k x k into the backing store
    Scroll = 1u << 3,        ///< a pause step moves the pixels on the screen (ShowShifted)
    AllShortcuts = Strips | Direct | DirectScaled | Scroll,
  };

  explicit Arena(QWidget* parent = nullptr);

  /// Shows `picture` (418 x 418 RGB32; it must outlive its showing) of which `changed` (in its
  /// pixels) differs from what was shown. The change is painted by FlushRepaint, or at the latest
  /// when kRepaintIntervalMs have passed since the last paint.
  void Show(const QImage& picture, const QRegion& changed);
  /// Shows `picture` with `overlay` over it, its top-left corner at `overlayAt` (both must outlive
  /// their showing), as a move of what is shown (see PictureShift): the pixels on the screen are
  /// moved where they stand and only what the move brings in is painted. Only when nothing else
  /// waits for a paint and the move is one of whole device pixels and whole logical pixels (see
  /// ShiftIsWholeLogicalPixels); false (and nothing done) otherwise.
  bool ShowShifted(const QImage& picture, const QImage& overlay, QPoint overlayAt, const PictureShift& shift);
  /// Asks for the paint of every change noted so far. The host calls it before it sleeps, so that a
  /// burst of ticks costs one paint in the same wake-up.
  void FlushRepaint();
  /// The longest a noted change waits for a paint when nobody flushes.
  static constexpr int kRepaintIntervalMs = 16;

  /// How the picture fills the arena: the whole of it (the views), or full screen's whole multiple.
  void SetFit(ArenaFit fit);
  ArenaFit fit() const { return m_fit; }
  /// The geometry the next paint onto the window will have.
  ArenaGeometry CurrentGeometry() const;

  /// The shortcuts a paint may take (tests compare them with the plain path); all by default.
  void AllowPaths(unsigned paths) { m_allowedPaths = paths; }
  /// The way the last paint took.
  Path lastPath() const { return m_lastPath; }
  /// Pause steps shown by moving the screen's pixels (for tests and measurements).
  int scrolls() const { return m_scrolls; }
  /// Whether a paint the arena asked for has yet to run: a busy compositor may hold paints back
  /// until it has shown the last frame.
  bool repaintPending() const { return m_ownRepaintPending || !m_waiting.isEmpty() || m_repaintTimer.isActive(); }

signals:
  /// A paint that the window system asked for (an expose), not one the game requested.
  void repaintedBySystem();
  /// A steering key press that reached the arena (or the window around it).
  void keyDown(int qtKey, Qt::KeyboardModifiers modifiers);

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  /// The arena's logical pixels that show the given pixels of the 418 x 418 picture.
  QRegion ArenaRegionOf(const QRegion& pictureRegion) const;
  /// The picture with the overlay drawn over it, for the paints that cannot draw one after the other.
  const QImage& Composed();

  const QImage* m_picture = nullptr;
  const QImage* m_overlay = nullptr;  // shown over the picture, when set
  QPoint m_overlayAt;
  QImage m_composed;
  QRegion m_waiting;  // changes held back until the interval runs out
  QImage m_scaled;    // the picture in the arena's device pixels, brought up to date where painted
  std::optional<ArenaGeometry> m_painted;  // of the last paint onto the window,
  QSize m_paintedSize;                     // made at this size
  QPoint m_paintedOffset;                  // and this place in the window
  ArenaFit m_fit = ArenaFit::Fill;
  unsigned m_allowedPaths = AllShortcuts;
  Path m_lastPath = Plain;
  int m_scrolls = 0;
  QTimer m_repaintTimer;
  QElapsedTimer m_sinceLastPaint;
  bool m_ownRepaintPending = false;
};

}  // namespace gv
