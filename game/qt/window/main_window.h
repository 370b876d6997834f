// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMain: the game's window — the arena, the menu bar, the status bar and the dialogs. Handlers
// never run game code: they set flags of the session, the queued direction, the Pause check mark,
// or (on OK of the configuration dialog) the settings. The game flow drives the window through the
// Qt host.

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/qt/window/about_box.h"
#include "game/world/flow/host.h"
#include "game/world/state/geometry.h"
#include "game/world/state/world.h"
#include "game/sound/game_sound.h"
#include "game/sound/sound_output.h"

class QImage;
class QLabel;
class QRegion;
class QMessageBox;

namespace gv {

class Arena;
struct PictureShift;
class HelpWindow;
class HScoreAsk;
class frmGameConfig;
class frmWatchReplay;

/// The arena's edge in pixels for view modes 0, 1 and 2.
inline constexpr int kViewSizes[3] = {kArenaPixels, kArenaPixels * 3 / 2, kArenaPixels * 2};

/// The status bar's middle panel: the window's inner width less 200, never below 0.
constexpr int MiddlePanelWidth(int innerWidth) { return innerWidth > 200 ? innerWidth - 200 : 0; }

class frmMain final : public QMainWindow {
  Q_OBJECT
public:
  /// `programFolder` holds the gobbler/ data folder (the program passes its executable's folder);
  /// `soundOutput` plays the effects and music (the program chooses it; it outlives the window).
  frmMain(World& world, std::filesystem::path programFolder, sound::SoundOutput& soundOutput,
          QWidget* parent = nullptr);
  ~frmMain() override;

  /// The effects and music; the Sound, Music and Pause items switch them.
  sound::GameSound& sound() { return *m_sound; }
  Arena* arena() const { return m_arena; }
  const std::filesystem::path& programFolder() const { return m_programFolder; }

  /// Sizes the arena to view mode 0, 1 or 2 and the window around it, leaving full screen. A view
  /// that does not fit the screen's available area gives the largest one that does; the window is
  /// kept inside that area.
  void SetViewSize(int mode);
  /// The view shown (0, 1 or 2; in full screen, the one it returns to).
  int viewMode() const { return m_viewMode; }
  /// Whether view `mode`'s window, with its frame, fits the screen's available area (view 0 always).
  bool ViewFits(int mode) const;
  /// Full screen on: the arena magnified by a whole factor, centred on black, with the menu bar and
  /// the status bar. Off: the window at the view size chosen before.
  void SetFullScreen(bool on);
  bool IsFullScreen() const;
  bool IsPaused() const;
  void SetPaused(bool paused);
  void SetMenuState(MenuState state);
  void ShowStatus(const QString& lifeText, const QString& scoreText);
  /// Shows `picture` in the arena, of which `changed` differs from what was shown (see Arena::Show).
  void ShowScreen(const QImage& picture, const QRegion& changed);
  /// A picture with another over it, shown as a move (see Arena::ShowShifted); false when the
  /// screen cannot show it so and nothing was done.
  bool ShowScreenShifted(const QImage& picture, const QImage& overlay, QPoint overlayAt, const PictureShift& shift);
  /// Paints the arena's pending changes in the coming pass of the event loop.
  void FlushScreen();
  /// The family of the heavy font (for the name entry) and the About box's pictures, loaded at start-up.
  void SetHeavyFontFamily(const QString& family);
  void SetAboutPictures(std::vector<AboutPicture> pictures);

  void OpenNameEntry();
  /// A message that does not stop the game flow; a second one replaces the text of the first.
  void ShowNotice(const QString& text);

  /// True once the window has been closed: the program ends.
  bool closed() const { return m_closed; }

  /// Asks for the level file that Game > Open Level File plays, starting in `folder`; empty when
  /// cancelled. Qt's file dialog unless a test gives its own.
  using LevelFileChooser = std::function<QString(QWidget* parent, const QString& folder)>;
  void setLevelFileChooser(LevelFileChooser chooser) { m_chooseLevelFile = std::move(chooser); }

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void createActions();
  void createMenus();
  void createStatusBar();

  void NewGame_Click();
  void RestartGame_Click();
  void Exit_Click();
  void OpenLevelFile_Click();
  void Game_Configuration_Click();
  void Content_Click();
  void HelponHelp_Click();
  void About_Click();
  void WatchReplay_Click();
  void Arena_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers);
  void PlaceFullScreenArena();
  /// The window's size at view `mode`, without the frame the window system puts around it.
  QSize WindowSizeFor(int mode) const;
  /// The frame around the window, as the window system last reported it outside full screen.
  QMargins FrameMargins() const;
  QRect AvailableArea() const;
  int LargestViewThatFits(int mode) const;
  /// Enables the views that fit the screen, and leaves one that no longer does.
  void UpdateViewsOffered();
  /// One check mark among the views and full screen: the one shown.
  void MarkView();
  /// Moves the window (with its frame) wholly inside the screen's available area, where it can.
  void KeepInsideAvailableArea();
  /// Follows the screen the window is on, and that screen's available area.
  void WatchScreen();
  /// The player pauses (Pause, Game Configuration, About): the playing effects stop as well.
  void PauseByPlayer();
  void ShowHelpPage(const std::filesystem::path& page);
  bool AskYesNo(const QString& title, const QString& question);

  World& m_world;
  std::filesystem::path m_programFolder;
  std::unique_ptr<sound::GameSound> m_sound;
  QWidget* m_arenaFrame = nullptr;
  Arena* m_arena = nullptr;
  QLabel* m_lifePanel = nullptr;
  QLabel* m_namePanel = nullptr;
  QLabel* m_scorePanel = nullptr;
  QString m_heavyFamily;
  std::vector<AboutPicture> m_aboutPictures;
  bool m_closed = false;

  QAction* m_NewGame = nullptr;
  QAction* m_RestartGame = nullptr;
  QAction* m_PauseGame = nullptr;
  QAction* m_Exit = nullptr;
  QAction* m_OpenLevelFile = nullptr;
  LevelFileChooser m_chooseLevelFile;
  QString m_levelFileFolder;  // where Open Level File last went
  QAction* m_Sound = nullptr;
  QAction* m_Music = nullptr;
  QAction* m_view100 = nullptr;
  QAction* m_view150 = nullptr;
  QAction* m_view200 = nullptr;
  QAction* m_fullScreen = nullptr;
  int m_viewMode = 0;
  bool m_inFullScreen = false;
  bool m_updatingViews = false;
  std::optional<QRect> m_placeBeforeFullScreen;  // the window's inner rectangle
  mutable QMargins m_frameMargins;                // as last seen outside full screen
  QMetaObject::Connection m_screenWatch;
  QMetaObject::Connection m_areaWatch;
  QAction* m_Game_Configuration = nullptr;
  QAction* m_Content = nullptr;
  QAction* m_HelponHelp = nullptr;
  QAction* m_About = nullptr;
  QAction* m_WatchReplay = nullptr;

  QPointer<frmGameConfig> m_config;
  QPointer<frmAbout> m_about;
  QPointer<HScoreAsk> m_nameEntry;
  QPointer<HelpWindow> m_help;
  QPointer<QMessageBox> m_notice;
  QPointer<frmWatchReplay> m_watchReplay;
};

}  // namespace gv
