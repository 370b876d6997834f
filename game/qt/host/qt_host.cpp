// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/host/qt_host.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <algorithm>

#include "assets/art/about_pictures.h"
#include "game/qt/window/main_window.h"
#include "game/qt/drawing/fixed_pictures.h"
#include "game/world/display/status_text.h"
#include "game/world/flow/lookahead.h"
#include "shared/pictures/heavy_font.h"

namespace gv {
namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

QtHost::QtHost(frmMain& window, World& world) : m_window(window), m_world(world) {
  m_wakeTimer.setSingleShot(true);
  m_wakeTimer.setTimerType(Qt::PreciseTimer);
  m_pauseTimer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&m_pauseTimer, &QTimer::timeout, &m_pauseTimer, [this] { m_pauseStepDue = true; });
  m_tickBase = Clock::now();
}

void QtHost::ThrowIfClosed() const {
  if (m_window.closed()) throw ProgramEnd{};
}

void QtHost::ProcessEvents(bool wait) {
  ThrowIfClosed();
  // What was presented since the last sleep is painted in this wake-up, not in one of its own.
  if (wait) m_window.FlushScreen();
  QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
  // Outside exec() the event loop leaves deferred deletes alone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_lastProcessed = Clock::now();
  ThrowIfClosed();
}

void QtHost::YieldInTick() {
  if (Clock::now() - m_lastProcessed < kYieldInterval) {
    ThrowIfClosed();
  } else {
    ProcessEvents(false);
  }
}

void QtHost::Yield() { YieldInTick(); }

void QtHost::WaitForEvents() { ProcessEvents(true); }

QtHost::Clock::time_point QtHost::TickDue(std::int64_t n) const {
  return m_tickBase + std::chrono::nanoseconds(n * kNanosPerSecond / (kTicksPerSecond * m_pace));
}

void QtHost::SetPace(int multiplier) {
  multiplier = std::clamp(multiplier, 1, 4);
  if (multiplier == m_pace) return;
  m_pace = multiplier;
  // The new pace counts from now, so the ticks already run are not made up or held back.
  m_tickBase = Clock::now();
  m_ticksSinceBase = 0;
  m_burstEnd = 0;
  if (m_pauseTimer.isActive()) m_pauseTimer.start(std::max(1, kPauseStepMs / m_pace));
}

void QtHost::EndOfTick() {
  YieldInTick();
  ++m_ticksRun;
  ++m_ticksSinceBase;
  // The ticks of a planned burst run back to back, however late the last of them is.
  if (m_ticksSinceBase < m_burstEnd) return;
  const auto now = Clock::now();
  if (now - TickDue(m_ticksSinceBase) > kMaxLag) {
    m_tickBase = now;
    m_ticksSinceBase = 0;
    m_burstEnd = 0;
    return;
  }
  if (now >= TickDue(m_ticksSinceBase)) return;  // the next tick is due: the burst goes on
  SleepUntilShown();
}

void QtHost::SleepUntilShown() {
  // Ticks that change nothing on screen need no wake-up of their own: they run in the burst before
  // the next tick that shows something, when that one is due. An event handled meanwhile (a key, the
  // pause, a restart) can change which tick that is, so the plan is made again after each.
  m_burstEnd = m_ticksSinceBase;
  for (;;) {
    if (m_window.IsPaused()) break;  // the pause screen starts at the next tick
    const int burst = std::clamp(TicksUntilShown(m_world, kMaxTicksPerBurst), kTicksPerBurst, kMaxTicksPerBurst);
    const auto when = TickDue(m_ticksSinceBase + burst - 1);
    m_burstEnd = m_ticksSinceBase + burst;
    const auto now = Clock::now();
    if (now >= when) break;
    m_wakeTimer.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(when - now).count()));
    ++m_playSleeps;
    ProcessEvents(true);
    if (Clock::now() >= when) break;
  }
  m_wakeTimer.stop();
}

void QtHost::StartDrawing() {
  m_window.show();
  const auto fatal = [this](const std::string& error) {
    QMessageBox::critical(&m_window, QStringLiteral("Gobbler Vortex"),
                          QStringLiteral("Gobbler Vortex cannot start: %1").arg(Text(error)));
    m_exitCode = 1;
    throw ProgramEnd{};
  };
  FixedPicturesResult loaded = LoadFixedPictures(m_world.session.imageFolder);
  if (!loaded.ok()) fatal(loaded.error);
  std::vector<AboutPicture> about;
  for (const art::AboutPicture& picture : art::kAboutPictures) {
    PictureResult image = LoadPicture(m_world.session.imageFolder, picture.file,
                                      QSize(art::kAboutPictureSize, art::kAboutPictureSize), art::kAboutPicturesKeyed);
    if (!image.ok()) fatal(image.error);
    about.push_back({image.image, QString::fromUtf8(picture.tooltip)});
  }
  Show(m_presenter.SetFixedPictures(loaded.pictures.cells, loaded.pictures.title, loaded.pictures.pause));
  m_window.SetAboutPictures(std::move(about));
  // Without the shipped font the texts fall back to the heaviest face the system offers.
  const QString family = LoadHeavyFont(m_window.programFolder()).value_or(QString());
  m_window.SetHeavyFontFamily(family);
  Show(m_presenter.SetHallOfFameFont(HallOfFameFont(family)));
  m_window.sound().Preload();
}

void QtHost::SetViewSize(int mode) { m_window.SetViewSize(mode); }

bool QtHost::IsPaused() { return m_window.IsPaused(); }

void QtHost::SetPaused(bool paused) { m_window.SetPaused(paused); }

void QtHost::SetMenuState(MenuState state) {
  if (m_menuState == MenuState::Watching && state != MenuState::Watching) SetPace(1);
  m_menuState = state;
  m_window.SetMenuState(state);
  // A replay plays to the music of play.
  m_window.sound().SetScreen(state == MenuState::Watching ? MenuState::Playing : state);
}

void QtHost::ShowStatus(const std::string& lifeText, const std::string& scoreText) {
  if (lifeText == m_lifeText && scoreText == m_scoreText) return;
  m_lifeText = lifeText;
  m_scoreText = scoreText;
  m_window.ShowStatus(Text(lifeText), Text(scoreText));
}

Problem QtHost::LoadSchemes(const SchemeSet& schemes) {
  Problem problem;
  problem.message = gv::LoadSchemes(m_schemes, m_world.session.imageFolder, schemes, &problem.picture);
  if (problem.message.empty()) {
    m_presenter.SetSchemes(m_schemes);
  } else {
    problem.kind = ProblemKind::PictureFailed;
    problem.file = m_world.session.imageFolder;
  }
  return problem;
}

void QtHost::Show(const QRegion& changed) { m_window.ShowScreen(m_presenter.picture(), changed); }

void QtHost::PresentTitle() { Show(m_presenter.ShowTitle()); }

void QtHost::PresentFrame(const Grid& displayLayer) {
  Show(m_presenter.ShowFrame(displayLayer));
  // The status bar says what the frame shows. The tick writes it after each frame of play; the
  // frame that begins a life (a new game's, a restarted one's) comes before any tick of that life,
  // and would otherwise stand beside the lives and score of the game before, or none.
  ShowStatus(LifeText(m_world.session.lives), ScoreText(m_world.session.score));
}

void QtHost::PlaySounds(const SoundCues& cues) {
  if (cues.count > 0) m_window.sound().PlayCues(cues);
}

void QtHost::WaitPauseStep() {
  // One repeating timer paces the steps while the pause lasts, so that no step starts and stops a
  // timer of its own. A pause that has just begun waits one interval; a late step runs at once, and
  // steps missed in a stall are not made up.
  if (!m_pauseTimer.isActive()) {
    m_pauseStepDue = false;
    m_pauseTimer.start(std::max(1, kPauseStepMs / m_pace));
  }
  if (m_pauseStepDue) {
    ProcessEvents(false);  // late already: the events still get their turn at every step
  } else {
    while (!m_pauseStepDue && m_window.IsPaused()) ProcessEvents(true);
  }
  m_pauseStepDue = false;
  if (!m_window.IsPaused()) m_pauseTimer.stop();
}

void QtHost::PresentPause(int x, int y) {
  std::optional<PictureShift> shift;
  const QRegion changed = m_presenter.ShowPause(x, y, &shift);
  // A step is shown as the frozen frame with the pause picture moved over it, where the screen can
  // move its pixels; nothing is composed for it then.
  if (shift && m_window.ShowScreenShifted(m_presenter.frame(), m_presenter.pausePicture(), m_presenter.pauseAt(), *shift)) {
    return;
  }
  Show(changed);
}

void QtHost::PresentHallOfFame(const HighScoreTable& table) { Show(m_presenter.ShowHallOfFame(table)); }

void QtHost::OpenNameEntry() { m_window.OpenNameEntry(); }

void QtHost::ReportLevelNotLoaded(const Problem& why) { m_window.ShowNotice(Text(why.message)); }

void QtHost::ReportHighScoresProblem(const Problem& why) { m_window.ShowNotice(Text(why.message)); }

void QtHost::ReportReplayProblem(const Problem& why) { m_window.ShowNotice(Text(why.message)); }

}  // namespace gv
