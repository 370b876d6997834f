#pragma once
// The four screens of the arena — title, game frame, pause, hall of fame — kept as what was last
// presented and composed into a 418 x 418 picture only when the arena paints, so presenting never
// costs the tick more than a copy of the display layer.

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include "game/world/state/world.h"
#include "game/qt/drawing/frame_compositor.h"
#include "shared/pictures/picture_library.h"

namespace gv {

enum class ScreenKind { Nothing, Title, Frame, Pause, HallOfFame };

class ScreenPresenter {
public:
  ScreenPresenter();

  /// The fixed pictures: the cell sprites of `fixed` (its scheme fields are ignored), the title and
  /// the pause picture.
  void SetFixedPictures(const FramePictures& fixed, const QImage& title, const QImage& pause);
  /// A level's scheme pictures. A frame presented before and not yet painted keeps the old look.
  void SetSchemes(const SchemePictures& schemes);
  /// The font of the hall of fame.
  void SetHallOfFameFont(const QFont& font);

  // Each Show returns whether the picture changed, that is whether the arena needs painting.
  bool ShowTitle();
  bool ShowFrame(const Grid& displayLayer);
  /// The last game frame, frozen, with the pause picture's top-left corner at (x, y).
  bool ShowPause(int x, int y);
  bool ShowHallOfFame(const HighScoreTable& table);

  ScreenKind screen() const { return m_screen; }
  /// The current screen, 418 x 418 RGB32, composed now as far as it changed since the last call.
  const QImage& Render();
  /// The part of the picture (in its 418 x 418 pixels) that changed since the last call.
  QRegion TakeChangedRegion();

private:
  /// Brings the frame buffer up to the last presented layer; true when it changed.
  bool ComposePendingFrame();
  void DrawPauseScreen();
  void DrawHallOfFame();

  enum class ScreenContent { Stale, Pause, HallOfFame };

  FramePictures m_pictures;
  FrameCompositor m_compositor;
  QImage m_title;
  QImage m_pause;
  QFont m_font;

  ScreenKind m_screen = ScreenKind::Nothing;
  QRegion m_changed;

  Grid m_layer;             // the last presented layer
  bool m_frameShown = false;
  Grid m_composedLayer;            // the layer the frame buffer shows
  bool m_frameDirty = false;       // m_layer is not yet composed
  bool m_needFullCompose = true;   // the pictures changed since the frame buffer was composed
  bool m_picturesChanged = false;  // ... since the last frame was presented
  QImage m_frameBuffer;

  QImage m_screenBuffer;  // pause screen and hall of fame
  ScreenContent m_screenContent = ScreenContent::Stale;
  int m_pauseX = 0;
  int m_pauseY = 0;
  QPoint m_pauseDrawnAt;
  HighScoreTable m_table{};
  QImage m_black;
};

/// A stored hall-of-fame name (ten Latin-1 bytes) as text; bytes from the first zero byte on are
/// left out.
QString StoredName(const HighScoreEntry& entry);

}  // namespace gv
