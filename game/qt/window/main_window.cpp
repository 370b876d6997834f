// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/window/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QStatusBar>
#include <algorithm>
#include <optional>

#include "game/qt/level_pack.h"
#include "game/qt/window/help_window.h"
#include "game/qt/window/arena.h"
#include "game/qt/drawing/arena_geometry.h"
#include "game/qt/window/steering_keys.h"
#include "game/qt/dialogs/name_entry_dialog.h"
#include "game/world/rules/gobbler_moves.h"
#include "game/qt/dialogs/game_config_dialog.h"
#include "game/qt/replay/watch_replay_window.h"
#include "shared/datadir/pack_files.h"
#include "shared/pictures/program_files.h"

namespace gv {
namespace {

constexpr int kLifePanelWidth = 100;

QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

QString ChooseLevelFile(QWidget* parent, const QString& folder) {
  QFileDialog dialog(parent, QStringLiteral("Open Level File"), folder,
                     QStringLiteral("Level packs (*.%1 *.dat);;All files (*)").arg(QLatin1String(kPackExtension)));
  dialog.setObjectName(QStringLiteral("OpenLevelFileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Qt's own dialog, the same on every desktop, as in Mapsmith.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

}  // namespace

frmMain::frmMain(World& world, std::filesystem::path programFolder, sound::SoundOutput& soundOutput, QWidget* parent)
    : QMainWindow(parent), m_world(world), m_programFolder(std::move(programFolder)), m_chooseLevelFile(ChooseLevelFile) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Gobbler Vortex"));
  m_sound = std::make_unique<sound::GameSound>(soundOutput, ProgramFile(m_programFolder, kSoundFolder),
                                               [this](const std::string& problem) { ShowNotice(QString::fromStdString(problem)); });

  // The arena sits in a frame one pixel larger, the spare pixel to the right and below.
  m_arenaFrame = new QWidget(this);
  m_arenaFrame->setObjectName(QStringLiteral("ArenaFrame"));
  m_arenaFrame->setAutoFillBackground(true);
  QPalette palette = m_arenaFrame->palette();
  palette.setColor(QPalette::Window, Qt::black);
  m_arenaFrame->setPalette(palette);
  m_arena = new Arena(m_arenaFrame);
  m_arena->move(0, 0);
  setCentralWidget(m_arenaFrame);
  m_arenaFrame->installEventFilter(this);
  connect(m_arena, &Arena::repaintedBySystem, this, [this] { m_world.session.repaintRequested = true; });
  connect(m_arena, &Arena::keyDown, this, &frmMain::Arena_KeyDown);

  createActions();
  createMenus();
  createStatusBar();
  SetMenuState(MenuState::Title);
  SetViewSize(0);
  m_arena->setFocus(Qt::OtherFocusReason);
}

frmMain::~frmMain() = default;

void frmMain::createActions() {
  const auto make = [this](const char* name, const char* caption) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    return action;
  };
  m_NewGame = make("NewGame", "&New Game");
  m_NewGame->setShortcut(Qt::Key_F2);
  connect(m_NewGame, &QAction::triggered, this, &frmMain::NewGame_Click);

  m_RestartGame = make("RestartGame", "&Restart Game");
  connect(m_RestartGame, &QAction::triggered, this, &frmMain::RestartGame_Click);

  // The check mark is the pause switch; the action flips it by itself.
  m_PauseGame = make("PauseGame", "&Pause");
  m_PauseGame->setShortcut(Qt::Key_F3);
  m_PauseGame->setCheckable(true);
  // Every pause makes the music quieter; the player's own pause also stops the effects, while the
  // pause at the start of a life lets the sound of what led there ring out.
  connect(m_PauseGame, &QAction::toggled, this, [this](bool paused) { m_sound->SetPaused(paused); });
  connect(m_PauseGame, &QAction::triggered, this, [this](bool paused) {
    if (paused) m_sound->StopEffects();
  });

  m_Exit = make("Exit", "&Exit");
  connect(m_Exit, &QAction::triggered, this, &frmMain::Exit_Click);

  m_OpenLevelFile = make("OpenLevelFile", "&Open Level File\u2026");
  connect(m_OpenLevelFile, &QAction::triggered, this, &frmMain::OpenLevelFile_Click);

  // Both switches start on at every run; like the other settings they live in memory only.
  m_Sound = make("Sound", "&Sound");
  m_Music = make("Music", "&Music");
  for (QAction* action : {m_Sound, m_Music}) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  connect(m_Sound, &QAction::toggled, this, [this](bool on) { m_sound->SetEffectsOn(on); });
  connect(m_Music, &QAction::toggled, this, [this](bool on) { m_sound->SetMusicOn(on); });

  m_view100 = make("view100", "&Normal");
  m_view100->setShortcut(Qt::Key_F5);
  connect(m_view100, &QAction::triggered, this, [this] { SetViewSize(0); });
  m_view150 = make("view150", "150%");
  m_view150->setShortcut(Qt::Key_F6);
  connect(m_view150, &QAction::triggered, this, [this] { SetViewSize(1); });
  m_view200 = make("view200", "200%");
  m_view200->setShortcut(Qt::Key_F7);
  connect(m_view200, &QAction::triggered, this, [this] { SetViewSize(2); });
  m_fullScreen = make("fullScreen", "&Full Screen");
  m_fullScreen->setShortcut(Qt::Key_F11);
  connect(m_fullScreen, &QAction::triggered, this, &frmMain::SetFullScreen);
  // One mark among the four shows the size in use. The group draws them as one choice; each change
  // of size sets the marks itself (MarkView), so triggering the marked item again (F11 in full
  // screen) may clear it on the way.
  auto* views = new QActionGroup(this);
  views->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (QAction* action : {m_view100, m_view150, m_view200, m_fullScreen}) {
    action->setCheckable(true);
    views->addAction(action);
  }

  m_Game_Configuration = make("Game_Configuration", "&Game Configuration");
  connect(m_Game_Configuration, &QAction::triggered, this, &frmMain::Game_Configuration_Click);

  m_Content = make("Content", "&Content");
  m_Content->setShortcut(Qt::Key_F1);
  connect(m_Content, &QAction::triggered, this, &frmMain::Content_Click);
  m_HelponHelp = make("HelponHelp", "&Help on help");
  connect(m_HelponHelp, &QAction::triggered, this, &frmMain::HelponHelp_Click);
  m_About = make("About", "&About Gobbler Vortex");
  connect(m_About, &QAction::triggered, this, &frmMain::About_Click);

  m_WatchReplay = make("WatchReplay", "&Watch Replay\u2026");
  connect(m_WatchReplay, &QAction::triggered, this, &frmMain::WatchReplay_Click);
}

void frmMain::createMenus() {
  QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
  game->setObjectName(QStringLiteral("GameMenu"));
  game->addAction(m_NewGame);
  game->addAction(m_RestartGame);
  game->addAction(m_PauseGame);
  game->addSeparator();
  game->addAction(m_Exit);
  game->addSeparator();
  game->addAction(m_WatchReplay);
  game->addAction(m_OpenLevelFile);

  QMenu* option = menuBar()->addMenu(QStringLiteral("&Option"));
  option->setObjectName(QStringLiteral("Option"));
  option->addAction(m_Sound);
  option->addAction(m_Music);
  QMenu* view = option->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("view"));
  view->addAction(m_view100);
  view->addAction(m_view150);
  view->addAction(m_view200);
  view->addAction(m_fullScreen);
  option->addSeparator();
  option->addAction(m_Game_Configuration);

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help"));
  help->addAction(m_Content);
  help->addAction(m_HelponHelp);
  help->addSeparator();
  help->addAction(m_About);
}

void frmMain::createStatusBar() {
  const auto panel = [this](const char* name, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(0);
    label->setIndent(2);
    return label;
  };
  m_lifePanel = panel("LifePanel", QString());
  m_lifePanel->setToolTip(QStringLiteral("This show Gobbler's Current Life"));
  m_lifePanel->setFixedWidth(kLifePanelWidth);
  m_namePanel = panel("NamePanel", QStringLiteral("Gobbler Vortex"));
  m_scorePanel = panel("ScorePanel", QString());
  m_scorePanel->setToolTip(QStringLiteral("This show Gobbler's Current Score"));

  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  bar->addWidget(m_lifePanel);
  bar->addWidget(m_namePanel);
  bar->addWidget(m_scorePanel, 1);
}

QSize frmMain::WindowSizeFor(int mode) const {
  // The arena's frame (the arena and the spare pixel) between the menu bar and the status bar.
  const int s = kViewSizes[std::clamp(mode, 0, 2)] + 1;
  return QSize(s, menuBar()->heightForWidth(s) + s + statusBar()->sizeHint().height());
}

QMargins frmMain::FrameMargins() const {
  // Known once the window system has framed the window (no frame at all without a window manager);
  // a full-screen window has none, and the last frame seen is what the window will have again.
  if (!m_inFullScreen && !(windowState() & Qt::WindowFullScreen) && isVisible()) {
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    m_frameMargins = QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                              frame.bottom() - inner.bottom());
  }
  return m_frameMargins;
}

QRect frmMain::AvailableArea() const {
  const QScreen* shown = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  return shown != nullptr ? shown->availableGeometry() : QRect();
}

bool frmMain::ViewFits(int mode) const {
  if (mode <= 0) return true;  // the smallest view is always there, even on a screen too small for it
  const QRect area = AvailableArea();
  if (area.isEmpty()) return true;
  const QSize framed = WindowSizeFor(mode).grownBy(FrameMargins());
  return framed.width() <= area.width() && framed.height() <= area.height();
}

int frmMain::LargestViewThatFits(int mode) const {
  mode = std::clamp(mode, 0, 2);
  while (!ViewFits(mode)) --mode;
  return mode;
}

void frmMain::UpdateViewsOffered() {
  if (m_updatingViews || m_view200 == nullptr) return;
  m_updatingViews = true;
  m_view150->setEnabled(ViewFits(1));
  m_view200->setEnabled(ViewFits(2));
  // A screen (or a frame) that no longer holds the view shown: the largest that fits instead.
  if (!m_inFullScreen && LargestViewThatFits(m_viewMode) != m_viewMode) SetViewSize(m_viewMode);
  m_updatingViews = false;
}

void frmMain::MarkView() {
  m_view100->setChecked(!m_inFullScreen && m_viewMode == 0);
  m_view150->setChecked(!m_inFullScreen && m_viewMode == 1);
  m_view200->setChecked(!m_inFullScreen && m_viewMode == 2);
  m_fullScreen->setChecked(m_inFullScreen);
}

void frmMain::KeepInsideAvailableArea() {
  const QRect area = AvailableArea();
  if (area.isEmpty() || !isVisible() || m_inFullScreen) return;
  const QRect framed(pos(), size().grownBy(FrameMargins()));
  QPoint to = framed.topLeft();
  // Right and bottom first, so that a window larger than the area shows its top-left corner.
  if (framed.right() > area.right()) to.setX(area.right() - framed.width() + 1);
  if (framed.bottom() > area.bottom()) to.setY(area.bottom() - framed.height() + 1);
  to.setX(std::max(to.x(), area.left()));
  to.setY(std::max(to.y(), area.top()));
  if (to != framed.topLeft()) move(to);
}

void frmMain::SetViewSize(int mode) {
  const bool leaving = m_inFullScreen || (windowState() & Qt::WindowFullScreen);
  const int before = m_viewMode;
  // A view that does not fit the screen is not offered: the largest that does is used instead.
  m_viewMode = LargestViewThatFits(mode);
  // A view size is a window size: choosing one leaves full screen.
  // (The window system may report the last state change late, so our own flag decides.)
  m_inFullScreen = false;
  if (leaving) showNormal();
  const int s = kViewSizes[m_viewMode];
  m_arena->SetFit(ArenaFit::Fill);
  m_arena->move(0, 0);
  m_arena->setFixedSize(s, s);
  m_arenaFrame->setFixedSize(s + 1, s + 1);
  // The window is sized directly so that the arena and the status bar fit exactly.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (layout() != nullptr) layout()->activate();
  setFixedSize(sizeHint().width(), sizeHint().height());
  if (leaving && m_placeBeforeFullScreen && m_viewMode == before) {
    // Back as it was before full screen, to the pixel, wherever the player had put it: the inner
    // rectangle, which does not depend on the frame the window system has yet to give back.
    setGeometry(*m_placeBeforeFullScreen);
  } else {
    if (leaving && m_placeBeforeFullScreen) setGeometry(QRect(m_placeBeforeFullScreen->topLeft(), size()));
    // A window that grows stays wholly inside the screen's free area.
    KeepInsideAvailableArea();
  }
  MarkView();
}

bool frmMain::IsFullScreen() const { return m_inFullScreen; }

void frmMain::SetFullScreen(bool on) {
  if (!on) {
    // Back to the window at the view size chosen before.
    SetViewSize(m_viewMode);
    return;
  }
  if (!m_inFullScreen) m_placeBeforeFullScreen = geometry();
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  m_arenaFrame->setMinimumSize(0, 0);
  m_arenaFrame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  m_inFullScreen = true;
  MarkView();
  showFullScreen();
  // Window managers fill the screen themselves; without one (a kiosk, a bare X server) nobody
  // would, so the window asks for the screen's rectangle too. With a manager this changes nothing.
  if (QScreen* shown = screen()) setGeometry(shown->geometry());
  PlaceFullScreenArena();
}

void frmMain::PlaceFullScreenArena() {
  if (!IsFullScreen()) return;
  // The arena takes the whole space; it shows the picture at the largest whole multiple of itself
  // in device pixels that fits, centred on black.
  m_arena->SetFit(ArenaFit::WholeMultiple);
  m_arena->setFixedSize(m_arenaFrame->size());
  m_arena->move(0, 0);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_arenaFrame && event->type() == QEvent::Resize) PlaceFullScreenArena();
  return QMainWindow::eventFilter(watched, event);
}

bool frmMain::IsPaused() const { return m_PauseGame->isChecked(); }

void frmMain::SetPaused(bool paused) { m_PauseGame->setChecked(paused); }

void frmMain::SetMenuState(MenuState state) {
  // Every game starts with a menu state: the title bar names the pack it plays.
  setWindowTitle(QString::fromStdString(GameCaption(m_world.session)));
  const bool playing = state == MenuState::Playing;
  m_NewGame->setEnabled(!playing);
  m_RestartGame->setEnabled(playing);
  // A replay pauses with F3 too.
  m_PauseGame->setEnabled(playing || state == MenuState::Watching);
  m_WatchReplay->setEnabled(!playing);
  if (m_watchReplay != nullptr) m_watchReplay->SetChoosingAllowed(!playing);
}

void frmMain::ShowStatus(const QString& lifeText, const QString& scoreText) {
  m_lifePanel->setText(lifeText);
  m_scorePanel->setText(scoreText);
}

void frmMain::ShowScreen(const QImage& picture, const QRegion& changed) { m_arena->Show(picture, changed); }

bool frmMain::ShowScreenShifted(const QImage& picture, const QImage& overlay, QPoint overlayAt, const PictureShift& shift) {
  return m_arena->ShowShifted(picture, overlay, overlayAt, shift);
}

void frmMain::FlushScreen() { m_arena->FlushRepaint(); }

void frmMain::SetHeavyFontFamily(const QString& family) { m_heavyFamily = family; }

void frmMain::SetAboutPictures(std::vector<AboutPicture> pictures) { m_aboutPictures = std::move(pictures); }

void frmMain::OpenNameEntry() {
  if (m_nameEntry == nullptr) m_nameEntry = new HScoreAsk(m_world, m_heavyFamily, this);
  m_nameEntry->Open();
}

void frmMain::ShowNotice(const QString& text) {
  if (m_notice == nullptr) {
    m_notice = new QMessageBox(QMessageBox::Warning, QStringLiteral("Gobbler Vortex"), text, QMessageBox::Ok, this);
    m_notice->setObjectName(QStringLiteral("Notice"));
    m_notice->setModal(false);
    m_notice->setWindowModality(Qt::NonModal);
    m_notice->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    m_notice->setText(text);
  }
  m_notice->show();
  m_notice->raise();
}

void frmMain::closeEvent(QCloseEvent* event) {
  m_closed = true;
  for (QWidget* window : {static_cast<QWidget*>(m_nameEntry.data()), static_cast<QWidget*>(m_config.data()),
                          static_cast<QWidget*>(m_about.data()), static_cast<QWidget*>(m_help.data()),
                          static_cast<QWidget*>(m_notice.data()), static_cast<QWidget*>(m_watchReplay.data())}) {
    if (window != nullptr && window->isVisible()) window->close();
  }
  event->accept();
}

void frmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  m_namePanel->setFixedWidth(MiddlePanelWidth(width()));
  UpdateViewsOffered();
}

void frmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // A move may bring the frame the window manager puts around the window, or another screen.
  UpdateViewsOffered();
}

void frmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  WatchScreen();
  UpdateViewsOffered();
}

void frmMain::WatchScreen() {
  QWindow* handle = windowHandle();
  if (handle == nullptr) return;
  if (!m_screenWatch) {
    m_screenWatch = connect(handle, &QWindow::screenChanged, this, [this] {
      WatchScreen();
      UpdateViewsOffered();
    });
  }
  disconnect(m_areaWatch);
  if (QScreen* shown = handle->screen()) {
    m_areaWatch = connect(shown, &QScreen::availableGeometryChanged, this, [this] { UpdateViewsOffered(); });
  }
}

void frmMain::keyPressEvent(QKeyEvent* event) {
  if (SteeringArrow(*event)) {
    Arena_KeyDown(event->key(), event->modifiers());
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && IsFullScreen()) {
    SetFullScreen(false);
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void frmMain::NewGame_Click() { m_world.session.newGameRequested = true; }

bool frmMain::AskYesNo(const QString& title, const QString& question) {
  QMessageBox box(QMessageBox::NoIcon, title, question, QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(QStringLiteral("Question"));
  box.setDefaultButton(QMessageBox::Yes);
  return box.exec() == QMessageBox::Yes;
}

void frmMain::RestartGame_Click() {
  if (AskYesNo(QStringLiteral("Restart Game"),
               QStringLiteral("A Game is currently in progress. Are you sure you want to restart the game?"))) {
    m_world.session.restartRequested = true;
  }
}

void frmMain::Exit_Click() {
  if (AskYesNo(QStringLiteral("Exit Gobbler Vortex"), QStringLiteral("Do you really want to quit Gobbler vortex?"))) {
    close();
  }
}

void frmMain::OpenLevelFile_Click() {
  // The game waits while the player chooses, as at Game Configuration.
  const bool playing = m_RestartGame->isEnabled();
  if (playing) PauseByPlayer();
  if (m_levelFileFolder.isEmpty()) {
    const std::filesystem::path played = m_world.session.levelFile;
    m_levelFileFolder = PathText(played.empty() ? m_world.session.dataFolder : played.parent_path());
  }
  const QString chosen = m_chooseLevelFile(this, m_levelFileFolder);
  if (chosen.isEmpty()) return;
  m_levelFileFolder = QFileInfo(chosen).absolutePath();
  const std::filesystem::path file(QFile::encodeName(chosen).toStdString());
  if (const std::string refusal = PackRefusal(file); !refusal.empty()) {
    ShowNotice(QStringLiteral("The level file cannot be played.\n\n%1\n\nThe game goes on with the levels it played.")
                   .arg(QString::fromStdString(refusal)));
    return;
  }
  if (playing) {
    if (!AskYesNo(QStringLiteral("Open Level File"),
                  QStringLiteral("A Game is currently in progress. Are you sure you want to end it and play %1?")
                      .arg(QFileInfo(chosen).fileName()))) {
      return;
    }
    m_world.session.restartRequested = true;
  }
  // The flow takes the pack at the start of the next game, which starts at once.
  m_world.session.requestedPack = PackToPlay(m_world.session.dataFolder, file);
  m_world.session.newGameRequested = true;
}

void frmMain::PauseByPlayer() {
  SetPaused(true);
  m_sound->StopEffects();
}

void frmMain::Game_Configuration_Click() {
  PauseByPlayer();
  if (m_config == nullptr) m_config = new frmGameConfig(m_world, this);
  m_config->Open();
}

void frmMain::About_Click() {
  if (m_about == nullptr) m_about = new frmAbout(m_aboutPictures, m_heavyFamily, this);
  m_about->Open();
  PauseByPlayer();
}

void frmMain::WatchReplay_Click() {
  if (m_watchReplay == nullptr) m_watchReplay = new frmWatchReplay(m_world, this);
  m_watchReplay->SetChoosingAllowed(m_WatchReplay->isEnabled());
  m_watchReplay->Open();
}

void frmMain::Content_Click() { ShowHelpPage(ProgramFile(m_programFolder, kHelpContentsPage)); }

void frmMain::HelponHelp_Click() { ShowHelpPage(ProgramFile(m_programFolder, kHelpOnHelpPage)); }

void frmMain::ShowHelpPage(const std::filesystem::path& page) {
  const QString file = PathText(page);
  if (!QFileInfo(file).isFile()) {
    ShowNotice(QStringLiteral("The help page %1 cannot be found.").arg(file));
    return;
  }
  if (m_help == nullptr) m_help = new HelpWindow(PathText(ProgramFile(m_programFolder, kHelpContentsPage)), this);
  m_help->ShowPage(file);
}

void frmMain::Arena_KeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (const std::optional<ArrowKey> arrow = SteeringArrow(qtKey, modifiers)) KeyDown(m_world, *arrow);
}

}  // namespace gv
