// SPDX-License-Identifier: GPL-3.0-or-later
// Replays in the game's window, offscreen: the Watch Replay window and its list, the pace keys and
// Esc while a replay plays, a click on a place of the hall of fame, and a recorded game watched
// from the title through the real flow and host.
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "game/qt/replay/replay_controls.h"
#include "game/qt/replay/watch_replay_window.h"
#include "game/world/flow/main_loop.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/replay/replay_store.h"
#include "tests/game/qt/support/window_fixture.h"
#include "tests/game/support/scripted_host.h"
#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using test::WindowFixture;

// Each test puts replay files or a level into the fixture's temporary folder, works the window
// with actions, keys and clicks, and reads the outcome from the shared World and the host.
// Choosing a replay only leaves its path in world.session.replayRequested, and Esc only sets
// leaveReplayRequested, so most tests check the request without playing anything. Those tests call
// Start() first. The last test leaves that to MainLoop, which plays a real recording while a timer
// does the player's part.
constexpr std::int64_t kSomeTime = 1'700'000'000;

struct ReplayWindowFixture : WindowFixture {
  fs::path DataFolder() const { return folder.path() / "gobbler" / "game"; }
  fs::path Replays() const { return ReplayFolder(DataFolder()); }

  // Writes a replay that holds a result but no played game, which is enough for the list and for
  // matching a place. The score goes in as stored, a tenth of what the window shows: 123 reads as
  // 1,230. Without hallName the replay belongs to no place. The path returned is the one
  // SaveReplay chose, so a test can compare it with the replay asked for.
  fs::path Save(std::int64_t at, std::int32_t score, std::int16_t level, const char* hallName = nullptr) {
    Replay r;
    r.recordedAt = at;
    r.pack = "level.dat";
    r.result = {.score = score, .level = level, .ticks = 10};
    if (hallName != nullptr) {
      r.inHallOfFame = true;
      r.hallOfFameName = StoredHighScoreName(hallName);
    }
    const FileResult<fs::path> saved = SaveReplay(Replays(), r);
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(saved.ok()) << saved.status.Message();
    return saved.value;
  }
  frmWatchReplay* OpenList() {
    Action("WatchReplay")->trigger();
    auto* list = window->findChild<frmWatchReplay*>();
    EXPECT_NE(list, nullptr);
    return list;
  }
};

TEST_F(ReplayWindowFixture, TheListShowsTheKeptReplaysNewestFirstAndWatchAsksForTheOneChosen) {
  Start();
  auto* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("Watch Replay"));
  auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("lstReplays"));
  auto* watch = list->findChild<QPushButton*>(QStringLiteral("btnWatch"));
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_TRUE(list->findChild<QLabel*>(QStringLiteral("lblEmpty"))->isVisible());
  EXPECT_FALSE(watch->isEnabled());
  list->close();

  Save(kSomeTime, 123, 3);
  // Saved between an older and a still older game, so neither the order of saving nor its reverse
  // gives the order expected below.
  const fs::path newer = Save(kSomeTime + 3600, 100'000, 14);
  Save(kSomeTime - 60, 0, 1);
  // Three bytes are too few for a replay. The year 9999 in the name puts the file ahead of the
  // others, and the row falls back to the file's name because no date or score can be read.
  gv::testing::WriteBytes(Replays() / "99991231-235959-01.gvr", {'G', 'V', 'R'});
  list = OpenList();
  // The tree found at the first opening is used again here, so the window must be kept and
  // refilled when it opens, not built anew. Four rows are the three saved games and the damaged
  // file.
  ASSERT_EQ(tree->topLevelItemCount(), 4);
  EXPECT_FALSE(list->findChild<QLabel*>(QStringLiteral("lblEmpty"))->isVisible());
  const QStringList header = {tree->headerItem()->text(0), tree->headerItem()->text(1), tree->headerItem()->text(2),
                              tree->headerItem()->text(3)};
  EXPECT_EQ(header, (QStringList{"Date", "Score", "Level", "Pack"}));
  const auto row = [tree](int i) {
    const QTreeWidgetItem* item = tree->topLevelItem(i);
    return QStringList{item->text(0), item->text(1), item->text(2), item->text(3)};
  };
  EXPECT_EQ(row(0), (QStringList{"99991231-235959-01.gvr", "", "", "(damaged)"}));
  // The date is shown in local time, so the expected text is worked out the same way and holds in
  // every time zone.
  const QString date = QDateTime::fromSecsSinceEpoch(kSomeTime + 3600).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  EXPECT_EQ(row(1), (QStringList{date, "1,000,000", "14", "level.dat"})) << "the score as the game shows it";
  EXPECT_EQ(row(2)[1], QStringLiteral("1,230"));
  EXPECT_EQ(row(3)[1], QStringLiteral("0"));

  tree->setCurrentItem(tree->topLevelItem(1));
  ASSERT_TRUE(watch->isEnabled());
  watch->click();
  EXPECT_EQ(world.session.replayRequested, newer);
  EXPECT_FALSE(list->isVisible());

  // Not while a game is played.
  world.session.replayRequested.clear();
  host->SetMenuState(MenuState::Playing);
  EXPECT_FALSE(Action("WatchReplay")->isEnabled());
  // Opened directly, since the disabled command can no longer do it. The window itself must refuse
  // as well, by the button and by Return in the list.
  list->Open();
  EXPECT_FALSE(watch->isEnabled());
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_TRUE(world.session.replayRequested.empty());
  host->SetMenuState(MenuState::GameOver);
  // The window is still open from before, so the button has to follow the menu state without a new
  // opening.
  EXPECT_TRUE(watch->isEnabled());
}

TEST_F(ReplayWindowFixture, APlacesBandCoversTheLineTheHallOfFameDrawsForIt) {
  Start();
  HighScoreTable table{};
  // Letters with tails and the tall bar make each line as high as it gets, so the rows tested
  // reach the edges of the drawn text.
  for (std::size_t p = 0; p < 10; ++p) table[p] = {.name = StoredHighScoreName("Wgjpqy|"), .level = 10, .score = 99999};
  host->PresentHallOfFame(table);
  const QImage shown = host->presenter().picture().convertToFormat(QImage::Format_RGB32);
  // Each line's lit rows, top to bottom, below the title.
  std::vector<std::vector<int>> lines;
  bool inLine = false;
  for (int y = 45; y < kArenaPixels; ++y) {
    bool lit = false;
    // One bright pixel is enough to make the row lit, and the scan of the row stops there.
    for (int x = 30; x < kArenaPixels && !lit; ++x) lit = qGray(shown.pixel(x, y)) > 128;
    // A lit row after a dark one starts a new line. Lit rows 80 to 82, a dark 83 and a lit 112
    // would give two lines, the first with three rows.
    if (lit && !inLine) lines.emplace_back();
    if (lit) lines.back().push_back(y);
    inLine = lit;
  }
  // Fatal, because the loop below reads lines[p] for ten places.
  ASSERT_EQ(lines.size(), 10u);
  for (std::size_t p = 0; p < 10; ++p) {
    for (const int y : lines[p]) EXPECT_EQ(HallOfFamePlaceAt({200, y}), static_cast<int>(p + 1)) << "row " << y;
  }
  EXPECT_EQ(HallOfFamePlaceAt({200, 30}), std::nullopt) << "the title";
  EXPECT_EQ(HallOfFamePlaceAt({200, 400}), std::nullopt);
  EXPECT_EQ(HallOfFamePlaceAt({-1, 80}), std::nullopt);
}

TEST_F(ReplayWindowFixture, AClickOnAPlaceWatchesItsReplayAtEveryView) {
  Start();
  auto* controls = new ReplayControls(*window, *host, world);
  (void)controls;
  const fs::path first = Save(kSomeTime, 500, 2, "Ann");
  // It has the score and level of Bob's place below, so a match by result alone would wrongly find
  // it for place 2.
  Save(kSomeTime + 1, 400, 1);  // a game without a place
  world.highScores[0] = {.name = StoredHighScoreName("Ann"), .level = 2, .score = 500};
  world.highScores[1] = {.name = StoredHighScoreName("Bob"), .level = 1, .score = 400};
  host->SetMenuState(MenuState::GameOver);
  host->PresentHallOfFame(world.highScores);

  for (const int view : {0, 2}) {
    SCOPED_TRACE("view " + std::to_string(view));
    host->SetViewSize(view);
    QCoreApplication::processEvents();
    const double scale = window->arena()->width() / static_cast<double>(kArenaPixels);
    // Turns a height in the 418-pixel arena into a point of the arena as shown. At a width of 836
    // the scale is 2, and height 82 becomes 164.
    const auto at = [scale](int y) { return QPoint(static_cast<int>(100 * scale), static_cast<int>(y * scale)); };
    // Cleared for each view, or the request left by the view before could pass for this one's.
    world.session.replayRequested.clear();
    // Lines are 32 pixels apart, so place 1 is clicked at 40 + 32 + 10 = 82 and place 2 below at
    // 114.
    QTest::mouseClick(window->arena(), Qt::LeftButton, {}, at(40 + 32 * 1 + 10));
    EXPECT_EQ(world.session.replayRequested, first);

    world.session.replayRequested.clear();
    QTest::mouseClick(window->arena(), Qt::LeftButton, {}, at(40 + 32 * 2 + 10));
    EXPECT_TRUE(world.session.replayRequested.empty());
    auto* notice = window->findChild<QMessageBox*>(QStringLiteral("Notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("No replay is kept of the game in place 2 of the hall of fame."));
    notice->close();
    // A deferred deletion waits for the event loop. Running it now removes the closed notice,
    // which the search after the next click would otherwise still find.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QTest::mouseClick(window->arena(), Qt::LeftButton, {}, at(40 + 32 * 5 + 10));  // an empty place
    EXPECT_TRUE(world.session.replayRequested.empty());
    EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("Notice")), nullptr);
  }

  // Only on the hall of fame.
  host->PresentTitle();
  // The table and Ann's replay are still there, so it is the screen shown that must make this
  // click do nothing.
  QTest::mouseClick(window->arena(), Qt::LeftButton, {}, QPoint(100, 82));
  EXPECT_TRUE(world.session.replayRequested.empty());
}

TEST_F(ReplayWindowFixture, WhileAReplayPlaysTheDigitsChooseThePaceEscLeavesAndF3Pauses) {
  Start();
  new ReplayControls(*window, *host, world);
  QTest::keyClick(window->arena(), Qt::Key_4);
  EXPECT_EQ(host->pace(), 1) << "not at the title";
  EXPECT_FALSE(world.session.leaveReplayRequested);

  host->SetMenuState(MenuState::Watching);
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int pace;
  };
  // The order matters: Ctrl+2 comes last and expects 4, the pace the keypad key before it set,
  // which shows that a digit with Ctrl is no pace key.
  for (const Key k : {Key{Qt::Key_4, {}, 4}, Key{Qt::Key_2, {}, 2}, Key{Qt::Key_1, {}, 1}, Key{Qt::Key_4, Qt::KeypadModifier, 4},
                      Key{Qt::Key_2, Qt::ControlModifier, 4}}) {
    QTest::keyClick(window->arena(), k.key, k.modifiers);
    EXPECT_EQ(host->pace(), k.pace) << k.key;
  }
  EXPECT_FALSE(world.gobbler.queuedDirection != Direction::None) << "keypad 4 steers nothing while watching";
  EXPECT_TRUE(Action("PauseGame")->isEnabled());
  QTest::keyClick(window->arena(), Qt::Key_F3);
  EXPECT_TRUE(host->IsPaused());
  // Pressed while the replay is paused, so leaving must not depend on the game running.
  QTest::keyClick(window->arena(), Qt::Key_Escape);
  EXPECT_TRUE(world.session.leaveReplayRequested);

  host->SetMenuState(MenuState::Title);
  EXPECT_EQ(host->pace(), 1) << "the pace is the replay's";
}

// A short game recorded without a window, on the level where the ghost soon catches the Gobbler.
fs::path RecordCaughtGame(const fs::path& programFolder) {
  World world;
  // A fixed seed makes the ghost move alike in every run, so the game recorded is the same each
  // time.
  world.random.seed(9);
  gv::testing::ScriptedHost script(world);
  script.AtYield(1, [&world, &script] {
    // With a single life the first catch ends the game.
    world.settings.lives = 1;
    script.PressNewGame();
  });
  script.onYield = [&world](gv::testing::ScriptedHost& h) {
    if (h.paused() && h.pauseSteps % 30 == 0) h.TogglePause();  // each life's pause lasts 30 steps
    // Closing waits for the name entry or the hall of fame, so the game has ended by itself before
    // the program does.
    if (world.session.nameEntryDone || h.hallOfFames > 0) h.Close();
  };
  EXPECT_THROW(MainLoop(world, script, programFolder), ProgramEnd);
  const std::vector<ReplayListing> kept = ListReplays(ReplayFolder(programFolder / "gobbler" / "game"));
  EXPECT_EQ(kept.size(), 1u);
  return kept.empty() ? fs::path() : kept[0].file;
}

TEST_F(ReplayWindowFixture, ARecordedGamePlaysInTheWindowFasterWhenAskedAndTheTitleFollows) {
  fs::create_directories(DataFolder());
  // The level must be there before the game is recorded, and the replay later plays on this same
  // file.
  gv::testing::WriteBytes(DataFolder() / "level.dat", gv::testing::LevelFileBytes({gv::testing::CaughtInACorridorLevel()}));
  const fs::path file = RecordCaughtGame(folder.path());
  ASSERT_FALSE(file.empty());
  const FileResult<ReplayReading> recorded = ReadReplayFile(file);
  ASSERT_TRUE(recorded.ok() && recorded.value.ok());
  new ReplayControls(*window, *host, world);

  // The timer's slot runs every 5 ms from inside MainLoop and does at most one stage per call. A
  // stage whose condition does not hold yet returns and is tried again at the next tick.
  int stage = 0;
  std::int64_t ticksBefore = 0;
  std::vector<std::string> seen;
  QTimer script;
  script.setInterval(5);
  QObject::connect(&script, &QTimer::timeout, window.get(), [&] {
    switch (stage) {
      case 0:  // the title: Game Configuration (which checks Pause) and Cancel, Game > Watch Replay..., Watch
        if (host->presenter().screen() != ScreenKind::Title) return;
        Action("Game_Configuration")->trigger();
        window->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
        EXPECT_TRUE(Action("PauseGame")->isChecked());
        Action("WatchReplay")->trigger();
        window->findChild<QPushButton*>(QStringLiteral("btnWatch"))->click();
        // Read before the loop goes on to the replay, so the difference taken at the end counts
        // the replay's ticks.
        ticksBefore = host->ticksRun();
        stage = 1;
        return;
      case 1:  // the recorded pause of the first life shows: faster from here
        if (host->menuState() != MenuState::Watching || host->presenter().screen() != ScreenKind::Pause) return;
        EXPECT_TRUE(host->IsPaused()) << "the recording's pause checks the Pause command";
        EXPECT_FALSE(Action("RestartGame")->isEnabled());
        // Checks in a stage that is never reached cannot fail, so the test compares this list at
        // the end.
        seen.push_back("pause of the replay");
        QTest::keyClick(window->arena(), Qt::Key_4);
        stage = 2;
        return;
      case 2:  // played to its end (no F3 needed for the recorded pause), and the title again
        if (host->menuState() != MenuState::Title) return;
        // The faster pace must not skip or add ticks: the replay runs exactly as many as were
        // recorded.
        EXPECT_EQ(host->ticksRun() - ticksBefore, static_cast<std::int64_t>(recorded.value.replay.result.ticks));
        EXPECT_EQ(Child<QLabel>("ScorePanel")->text(), QStringLiteral("10")) << "the replay's last score";
        EXPECT_EQ(host->pace(), 1);
        EXPECT_FALSE(host->IsPaused());
        seen.push_back("title");
        // Closing the window is what makes MainLoop throw ProgramEnd and hand control back to the
        // test.
        window->close();
        stage = 3;
        return;
      default: return;
    }
  });
  script.start();
  // Without this limit a replay that hangs would keep MainLoop running forever.
  QTimer::singleShot(60000, window.get(), [this] {
    ADD_FAILURE() << "the replay did not play to its end";
    window->close();
  });
  EXPECT_THROW(MainLoop(world, *host, folder.path()), ProgramEnd);
  EXPECT_EQ(seen, (std::vector<std::string>{"pause of the replay", "title"}));
  EXPECT_EQ(ListReplays(Replays()).size(), 1u) << "watching records nothing";
  const auto notice = window->findChild<QMessageBox*>(QStringLiteral("Notice"));
  // The text is read only when the check fails, and then notice is not null.
  EXPECT_TRUE(notice == nullptr || !notice->isVisible()) << notice->text().toStdString();
}

}  // namespace
}  // namespace gv
