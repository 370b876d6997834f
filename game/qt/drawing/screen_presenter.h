// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four screens of the arena — title, game frame, pause, hall of fame — as one 418 x 418
// picture. Presenting a screen brings the picture up to date at once and answers with the part of
// it that changed, so that this is the one place that knows what a presentation changed.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <optional>

#include "game/qt/drawing/frame_compositor.h"
#include "game/world/state/world.h"
#include "shared/pictures/picture_library.h"

namespace gv {

enum class ScreenKind { Nothing, Title, Frame, Pause, HallOfFame };

/// A change that is a move: the pixels of `area` (in the picture) now show what they showed before
/// shifted by `by`, except where the shift brings in pixels from outside `area`.
struct PictureShift {
  QRect area;
  QPoint by;
};

class ScreenPresenter {
public:
  ScreenPresenter();

  // Each call answers with the part of the picture (in its 418 x 418 pixels) that changed; empty
  // when nothing did.

  /// The fixed pictures: the cell sprites of `fixed` (its scheme fields are ignored), the title and
  /// the pause picture.
  QRegion SetFixedPictures(const FramePictures& fixed, const QImage& title, const QImage& pause);
  /// A level's scheme pictures, for the frames presented from now on; a frame already presented
  /// keeps its look.
  void SetSchemes(const SchemePictures& schemes);
  /// The font of the hall of fame.
  QRegion SetHallOfFameFont(const QFont& font);

  QRegion ShowTitle();
  QRegion ShowFrame(const Grid& displayLayer);
  /// The last game frame presented, frozen, with the pause picture's top-left corner at (x, y).
  /// A step of the picture is also told as a shift, when `shift` is given: the pause picture moves
  /// over a frame that stands still.
  QRegion ShowPause(int x, int y, std::optional<PictureShift>* shift = nullptr);
  QRegion ShowHallOfFame(const HighScoreTable& table);

  ScreenKind screen() const { return m_screen; }
  /// The current screen: 418 x 418 RGB32. The reference stays valid for the presenter's life.
  const QImage& picture() const;

  /// The pause screen in its two layers, for a window that draws one over the other itself: the
  /// last frame presented, and the pause picture with its top-left corner at pauseAt().
  const QImage& frame() const { return m_frameBuffer; }
  const QImage& pausePicture() const { return m_pause; }
  QPoint pauseAt() const { return m_pauseAt; }

private:
  /// Brings the frame buffer to `layer`; returns the cells that changed.
  QRegion ComposeFrame(const Grid& layer);
  void DrawHallOfFame();
  /// Brings the pause picture in the screen buffer to where the last step put it.
  void DrawPauseWhereItIs() const;

  FramePictures m_pictures;
  FrameCompositor m_compositor;
  QImage m_title;
  QImage m_pause;
  QFont m_font;

  ScreenKind m_screen = ScreenKind::Nothing;

  QImage m_frameBuffer;       // the last frame presented
  Grid m_composedLayer;       // the layer it shows
  bool m_frameStale = true;   // the pictures changed since it was composed whole

  // The pause screen or the hall of fame. Mutable: the pause picture is drawn into it when the
  // picture is asked for, not at every step.
  mutable QImage m_screenBuffer;
  QPoint m_pauseAt;
  mutable QPoint m_pauseDrawnAt;
  HighScoreTable m_table{};
  QImage m_black;
};

/// The font of the hall of fame in the given family: heavy, 24 pixels (18 points at 96 dots per inch).
QFont HallOfFameFont(const QString& family);

/// A stored hall-of-fame name (ten Latin-1 bytes) as text; bytes from the first zero byte on are
/// left out.
QString StoredName(const HighScoreEntry& entry);

}  // namespace gv
