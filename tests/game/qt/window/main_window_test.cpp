// SPDX-License-Identifier: GPL-3.0-or-later
// frmMain: menus, shortcuts, states, status bar, view sizes and the two questions.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <QScreen>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "game/qt/drawing/arena_geometry.h"
#include "game/qt/level_pack.h"
#include "shared/datadir/pack_files.h"
#include "tests/support/level_fixtures.h"
#include "game/qt/window/steering_keys.h"
#include "game/sound/game_sounds.h"
#include "tests/game/qt/support/window_fixture.h"
#include "tools/soundgen/wav_file.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

using test::WindowFixture;

// One menu entry as plain values, so that an expected menu can be written as a brace list and
// compared field by field. A default key, written {}, means that the entry has no shortcut.
struct MenuRow {
  std::string name;  // action name, or "-" for a separator
  std::string caption;
  QKeySequence key;
};

// Keeps the order of the menu's actions and does not descend: a submenu gives one row with its own
// caption, so the entries inside it need a call of their own on the submenu.
std::vector<MenuRow> RowsOf(QMenu* menu) {
  std::vector<MenuRow> rows;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) {
      // Separators are all reduced to the same row, so only their place in the menu is compared.
      rows.push_back({"-", "", {}});
    } else {
      rows.push_back({action->objectName().toStdString(), action->text().toStdString(), action->shortcut()});
    }
  }
  return rows;
}

// The ASSERT lines leave only this helper, not the test that called it, so after a missing menu or
// a wrong row count the test is marked failed but still goes on to its next menu.
void ExpectRows(QMenu* menu, const std::vector<MenuRow>& expected) {
  ASSERT_NE(menu, nullptr);
  const std::vector<MenuRow> rows = RowsOf(menu);
  // The counts must agree before the loop, which uses one index for both lists. The menu's title
  // is printed because the same helper serves several menus.
  ASSERT_EQ(rows.size(), expected.size()) << menu->title().toStdString();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].name, expected[i].name) << "row " << i << " of " << menu->title().toStdString();
    EXPECT_EQ(rows[i].caption, expected[i].caption) << rows[i].name;
    EXPECT_EQ(rows[i].key, expected[i].key) << rows[i].name;
  }
}

TEST_F(WindowFixture, MenuBarHasEveryCommandWithCaptionsAndKeys) {
  // Start() is not called here: the title and the whole menu bar must be there as soon as the
  // window exists.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Gobbler Vortex"));
  const QList<QAction*> top = window->menuBar()->actions();
  // Stops the test before top[0] to top[2] are read if a menu is missing.
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), QStringLiteral("&Game"));
  EXPECT_EQ(top[1]->text(), QStringLiteral("&Option"));
  EXPECT_EQ(top[2]->text(), QStringLiteral("&Help"));

  // Action names are checked along with captions because the other tests find commands by name
  // through Action(). An entry given {} must have no shortcut, so adding one to the window fails
  // here until the table is changed too.
  ExpectRows(top[0]->menu(), {{"NewGame", "&New Game", QKeySequence(Qt::Key_F2)},
                              {"RestartGame", "&Restart Game", {}},
                              {"PauseGame", "&Pause", QKeySequence(Qt::Key_F3)},
                              {"-", "", {}},
                              {"Exit", "&Exit", {}},
                              {"-", "", {}},
                              {"WatchReplay", "&Watch Replay\u2026", {}},
                              {"OpenLevelFile", "&Open Level File\u2026", {}}});
  // The View row has an empty name because it is the submenu's own action; its four entries are
  // compared in the next call.
  ExpectRows(top[1]->menu(), {{"Sound", "&Sound", {}},
                              {"Music", "&Music", {}},
                              {"", "&View", {}},
                              {"-", "", {}},
                              {"Game_Configuration", "&Game Configuration", {}}});
  // findChild gives null when no menu bears this object name, and ExpectRows reports that as a
  // failure instead of reading through it.
  ExpectRows(window->findChild<QMenu*>(QStringLiteral("view")), {{"view100", "&Normal", QKeySequence(Qt::Key_F5)},
                                                                 {"view150", "150%", QKeySequence(Qt::Key_F6)},
                                                                 {"view200", "200%", QKeySequence(Qt::Key_F7)},
                                                                 {"fullScreen", "&Full Screen", QKeySequence(Qt::Key_F11)}});
  ExpectRows(top[2]->menu(), {{"Content", "&Content", QKeySequence(Qt::Key_F1)},
                              {"HelponHelp", "&Help on help", {}},
                              {"-", "", {}},
                              {"About", "&About Gobbler Vortex", {}}});
}

TEST_F(WindowFixture, MenuStatesFollowTheGameAndSoundAndMusicStayEnabledAndChecked) {
  Start();
  // One row per step: the state to set, then whether each of the four commands that depend on it
  // must be enabled.
  struct State {
    MenuState state;
    bool newGame, restart, pause, watchReplay;
  };
  // Playing comes twice, the second time straight after Watching. Watching enables New Game and
  // Watch Replay, so a state change that only switched commands on and left the others alone would
  // fail in the last row.
  for (const State s : {State{MenuState::Title, true, false, false, true}, State{MenuState::Playing, false, true, true, false},
                        State{MenuState::GameOver, true, false, false, true}, State{MenuState::Watching, true, false, true, true},
                        State{MenuState::Playing, false, true, true, false}}) {
    host->SetMenuState(s.state);
    EXPECT_EQ(Action("NewGame")->isEnabled(), s.newGame);
    EXPECT_EQ(Action("RestartGame")->isEnabled(), s.restart);
    EXPECT_EQ(Action("PauseGame")->isEnabled(), s.pause);
    EXPECT_EQ(Action("WatchReplay")->isEnabled(), s.watchReplay);
    // These commands must stay enabled in each state of the table, so they are checked on every
    // pass and not just once.
    for (const char* name : {"Exit", "view100", "view150", "view200", "fullScreen", "Game_Configuration", "Content",
                             "HelponHelp", "About"}) {
      EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }
    for (const char* name : {"Sound", "Music"}) {
      EXPECT_TRUE(Action(name)->isCheckable() && Action(name)->isChecked()) << name;
      EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }
  }
}

TEST_F(WindowFixture, SoundAndMusicSwitchTheirOwnPartAndEachScreenHasItsMusic) {
  Start();
  const sound::SoundBoard& board = window->sound().board();
  // The board keeps the chosen music and the switches even with no device, which is what lets this
  // test read them without any sound output.
  EXPECT_FALSE(board.HasDevice()) << "the tests run without a sound server";
  host->SetMenuState(MenuState::Title);
  EXPECT_EQ(board.Music(), "title_music.wav");
  host->SetMenuState(MenuState::Playing);
  EXPECT_EQ(board.Music(), "play_music.wav");
  host->SetMenuState(MenuState::GameOver);
  EXPECT_EQ(board.Music(), "title_music.wav");

  // trigger() on a checkable action flips its mark as a click would. The four flips pass through
  // both off and then music off alone, so a switch that also moved the other one would be caught
  // at one of the steps.
  Action("Sound")->trigger();
  EXPECT_FALSE(Action("Sound")->isChecked());
  EXPECT_FALSE(board.EffectsOn());
  EXPECT_TRUE(board.MusicOn());
  Action("Music")->trigger();
  EXPECT_FALSE(board.MusicOn());
  Action("Sound")->trigger();
  EXPECT_TRUE(board.EffectsOn());
  EXPECT_FALSE(board.MusicOn());
  Action("Music")->trigger();
  EXPECT_TRUE(board.MusicOn());
}

TEST_F(WindowFixture, EveryWayOfPausingMakesTheMusicQuieter) {
  Start();
  host->SetMenuState(MenuState::Playing);
  const sound::SoundBoard& board = window->sound().board();
  // Pausing from the game's side has to mark the menu item too. The next trigger then flips it
  // back to running; were the mark left unset, that trigger would pause again and the check would
  // fail.
  host->SetPaused(true);  // a life begins
  EXPECT_TRUE(board.Paused());
  Action("PauseGame")->trigger();
  EXPECT_FALSE(board.Paused());
  Action("PauseGame")->trigger();
  EXPECT_TRUE(board.Paused());
  // Resumes the game first, so that the pause expected below can only come from opening the
  // configuration dialog.
  Action("PauseGame")->trigger();
  Action("Game_Configuration")->trigger();
  EXPECT_TRUE(board.Paused());
}

TEST_F(WindowFixture, TheSoundDeviceHearsEachScreensMusicTheCuesAndTheSwitches) {
  // A device this time: the window plays through whatever output it was given.
  sound.available = true;
  // The names come from the game's own sound list, so a sound added there gets a file here without
  // a change to this test.
  const sound::SoundList sounds = sound::GameSounds();
  for (const auto* list : {&sounds.effects, &sounds.music})
    for (const std::string& name : *list) {
      // Four samples are enough for a playable file. The files are written before Start() because
      // the loaded sounds are counted right after it.
      const std::vector<std::uint8_t> bytes = sound::EncodeWav({0, 100, -100, 0}, 22050);
      // The string is built from a pair of iterators, so zero bytes in the WAV data are kept;
      // building it from a character pointer would stop at the first one.
      test::WriteText(folder.path() / "gobbler" / "sound" / name, std::string(bytes.begin(), bytes.end()));
    }
  Start();
  using Calls = std::vector<std::string>;
  // Each Take() is expected to hold only the calls made since the one before, so the steps below
  // depend on their order and on every earlier list having been taken.
  EXPECT_EQ(sound.Take(), Calls{"available?"});
  // Every listed effect and piece of music must be loaded; the value kept under each name tells
  // whether it was loaded to loop.
  EXPECT_EQ(sound.loaded.size(), sounds.effects.size() + sounds.music.size());
  EXPECT_TRUE(sound.loaded.at("title_music.wav")) << "music loops";
  EXPECT_FALSE(sound.loaded.at("pellet1.wav"));

  host->SetMenuState(MenuState::Title);
  // The volume is set before the play call, so the music does not begin at a wrong level. The
  // extra parentheses keep the commas in the braces from splitting the macro's arguments.
  EXPECT_EQ(sound.Take(), (Calls{"volume title_music.wav 100", "play title_music.wav"}));
  host->SetMenuState(MenuState::Playing);
  // The old music is stopped before the new one starts, so two pieces are not heard together.
  EXPECT_EQ(sound.Take(), (Calls{"stop title_music.wav", "volume play_music.wav 100", "play play_music.wav"}));
  SoundCues cues;
  // The second argument selects the sound file, but not by one common offset: Pellet 0 plays
  // pellet1.wav and Pellet 1 plays pellet2.wav, while GhostEaten 2 plays ghost2.wav.
  cues.Add(SoundCue::Pellet, 0);
  cues.Add(SoundCue::Pellet, 1);
  cues.Add(SoundCue::GhostEaten, 2);
  host->PlaySounds(cues);
  EXPECT_EQ(sound.Take(), (Calls{"play pellet1.wav", "play pellet2.wav", "play ghost2.wav"}));

  Action("Sound")->trigger();  // off: what plays stops, and cues are not played
  // The stops are expected in alphabetical order and not in the order of playing, so a change in
  // how the playing effects are stored or walked through can fail this line. The music is not
  // stopped.
  EXPECT_EQ(sound.Take(), (Calls{"stop ghost2.wav", "stop pellet1.wav", "stop pellet2.wav"}));
  host->PlaySounds(cues);
  EXPECT_EQ(sound.Take(), Calls{});
  Action("Music")->trigger();
  EXPECT_EQ(sound.Take(), Calls{"stop play_music.wav"});
  // Switching effects back on must not bring back the stopped sounds or the cues dropped
  // meanwhile: the list taken below holds only the one cue played afterwards.
  Action("Sound")->trigger();
  SoundCues one;
  one.Add(SoundCue::Pellet, 0);
  host->PlaySounds(one);
  EXPECT_EQ(sound.Take(), Calls{"play pellet1.wav"});

  // The player's pause stops the effects; music switched on while paused plays quieter.
  Action("PauseGame")->trigger();
  // Music is switched off at this point, so pausing stops the effect but sends no volume call.
  EXPECT_EQ(sound.Take(), Calls{"stop pellet1.wav"});
  Action("Music")->trigger();
  // Music that starts during a pause goes straight to the paused volume of 30, without first
  // sounding at 100.
  EXPECT_EQ(sound.Take(), (Calls{"volume play_music.wav 30", "play play_music.wav"}));
  Action("PauseGame")->trigger();
  // Resuming only raises the volume; a stop or play call here would mean that the music had been
  // restarted from its beginning.
  EXPECT_EQ(sound.Take(), Calls{"volume play_music.wav 100"});
  EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("Notice")), nullptr) << "the sounds are all playable";
}

TEST_F(WindowFixture, StartsAtTheTitleWithNewGameOnlyAndAnUncheckedPause) {
  Start();
  EXPECT_TRUE(Action("NewGame")->isEnabled());
  EXPECT_FALSE(Action("RestartGame")->isEnabled());
  EXPECT_FALSE(Action("PauseGame")->isEnabled());
  EXPECT_TRUE(Action("PauseGame")->isCheckable());
  EXPECT_FALSE(host->IsPaused());
}

TEST_F(WindowFixture, FunctionKeysSetTheRequestAndFlipThePauseOnlyWhileAGameRuns) {
  Start();
  QTest::keyClick(window.get(), Qt::Key_F3);
  EXPECT_FALSE(host->IsPaused()) << "Pause is disabled at the title";
  // Sent to the arena and not to the window, so the shortcut has to work from the widget that
  // takes the steering keys as well.
  QTest::keyClick(window->arena(), Qt::Key_F2);
  EXPECT_TRUE(world.session.newGameRequested);

  host->SetMenuState(MenuState::Playing);
  // Nothing in this test consumes the request, so the one made at the title has to be cleared by
  // hand. Left set, it would fail the check that F2 does nothing during a game.
  world.session.newGameRequested = false;
  QTest::keyClick(window->arena(), Qt::Key_F2);
  EXPECT_FALSE(world.session.newGameRequested) << "New Game is disabled during a game";
  QTest::keyClick(window->arena(), Qt::Key_F3);
  EXPECT_TRUE(host->IsPaused());
  QTest::keyClick(window->arena(), Qt::Key_F3);
  EXPECT_FALSE(host->IsPaused());
  // The pause can also come from the game and not from the menu; the check mark must follow it, or
  // the next F3 would flip the wrong way.
  host->SetPaused(true);
  EXPECT_TRUE(Action("PauseGame")->isChecked());
}

TEST_F(WindowFixture, ArrowKeysQueueTheDirectionWhereverTheFocusIs) {
  Start();
  const struct {
    Qt::Key key;
    Direction direction;
  } keys[] = {{Qt::Key_Left, Direction::Left}, {Qt::Key_Up, Direction::Up}, {Qt::Key_Right, Direction::Right},
              {Qt::Key_Down, Direction::Down}};
  // The loop ends on Down, which is the value that the following check expects to find unchanged.
  for (const auto& k : keys) {
    QTest::keyClick(window->arena(), k.key);
    EXPECT_EQ(world.gobbler.queuedDirection, k.direction);
  }
  // A key that does not steer leaves the queued direction alone.
  QTest::keyClick(window->arena(), Qt::Key_Q);
  EXPECT_EQ(world.gobbler.queuedDirection, Direction::Down);
  // With the focus away from the arena, the window still takes the arrows.
  window->arena()->clearFocus();
  QTest::keyClick(window.get(), Qt::Key_Left);
  EXPECT_EQ(world.gobbler.queuedDirection, Direction::Left);
  // The step before left the direction at Left, so a key lost in the status bar would be noticed.
  QTest::keyClick(window->statusBar(), Qt::Key_Up);
  EXPECT_EQ(world.gobbler.queuedDirection, Direction::Up);
}

// Tests the key mapping alone, without a window. Digits steer only with the keypad modifier, and
// Ctrl, Alt or Meta stop letters and digits from steering; the true arrow keys steer even with
// Ctrl held.
TEST(SteeringArrow, ArrowsLettersAndKeypadDigitsSteerAndNothingElseDoes) {
  const auto keypad = Qt::KeypadModifier;
  const struct {
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<ArrowKey> arrow;
  } cases[] = {
      {Qt::Key_Left, {}, ArrowKey::Left},         {Qt::Key_Up, {}, ArrowKey::Up},
      {Qt::Key_Right, {}, ArrowKey::Right},       {Qt::Key_Down, {}, ArrowKey::Down},
      {Qt::Key_A, {}, ArrowKey::Left},            {Qt::Key_W, {}, ArrowKey::Up},
      {Qt::Key_D, {}, ArrowKey::Right},           {Qt::Key_S, {}, ArrowKey::Down},
      {Qt::Key_4, keypad, ArrowKey::Left},        {Qt::Key_8, keypad, ArrowKey::Up},
      {Qt::Key_6, keypad, ArrowKey::Right},       {Qt::Key_2, keypad, ArrowKey::Down},
      // Keypad arrows with Num Lock off, and capitals, steer as well.
      {Qt::Key_Up, keypad, ArrowKey::Up},         {Qt::Key_W, Qt::ShiftModifier, ArrowKey::Up},
      // The arrows keep steering whatever is held, as they always did.
      {Qt::Key_Left, Qt::ControlModifier, ArrowKey::Left},
      // The number row, commands and other keys do not steer.
      {Qt::Key_8, {}, std::nullopt},              {Qt::Key_2, {}, std::nullopt},
      {Qt::Key_W, Qt::ControlModifier, std::nullopt}, {Qt::Key_A, Qt::AltModifier, std::nullopt},
      {Qt::Key_S, Qt::MetaModifier, std::nullopt},    {Qt::Key_8, keypad | Qt::ControlModifier, std::nullopt},
      {Qt::Key_5, keypad, std::nullopt},          {Qt::Key_Q, {}, std::nullopt},
      {Qt::Key_F2, {}, std::nullopt},             {Qt::Key_Escape, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    // std::hex stays in force for the rest of the message, so both the key and the modifiers are
    // printed in hexadecimal.
    EXPECT_EQ(SteeringArrow(c.key, c.modifiers), c.arrow) << "key 0x" << std::hex << c.key << " modifiers 0x" << c.modifiers.toInt();
  }
}

TEST_F(WindowFixture, LettersAndKeypadDigitsQueueTheDirectionLikeTheArrows) {
  Start();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Direction direction;
  } keys[] = {{Qt::Key_W, {}, Direction::Up},          {Qt::Key_A, {}, Direction::Left},
              {Qt::Key_S, {}, Direction::Down},        {Qt::Key_D, {}, Direction::Right},
              {Qt::Key_8, Qt::KeypadModifier, Direction::Up},   {Qt::Key_4, Qt::KeypadModifier, Direction::Left},
              {Qt::Key_2, Qt::KeypadModifier, Direction::Down}, {Qt::Key_6, Qt::KeypadModifier, Direction::Right}};
  // Each key is tried on both the arena and the status bar, because steering must not depend on
  // which of them has the focus.
  for (QWidget* target : {static_cast<QWidget*>(window->arena()), static_cast<QWidget*>(window->statusBar())}) {
    for (const auto& k : keys) {
      // Clears the direction left by the key before, so a key that queues nothing cannot pass on
      // an old value.
      world.gobbler.queuedDirection = Direction::None;
      // The whole world is copied and later compared as a whole, so a letter that also set a
      // request or changed anything else the comparison covers would fail.
      const World before = world;
      QTest::keyClick(target, k.key, k.modifiers);
      // Only the queued direction changes, as with an arrow.
      World expected = before;
      expected.gobbler.queuedDirection = k.direction;
      EXPECT_TRUE(world == expected) << "key " << k.key << " on " << target->objectName().toStdString();
    }
  }
  // The number row's 8 and Ctrl+W leave it alone.
  QTest::keyClick(window->arena(), Qt::Key_8);
  QTest::keyClick(window->arena(), Qt::Key_W, Qt::ControlModifier);
  // Right was left by the last pass of the loop, keypad 6 on the status bar. Either of the two
  // keys above would have made it Up if it had steered.
  EXPECT_EQ(world.gobbler.queuedDirection, Direction::Right);
}

TEST(FullScreenArenaEdge, IsTheLargestWholeMultipleThatFitsAndNeverBelowOne) {
  const struct {
    int width, height, edge;
  } cases[] = {{1920, 1035, 836}, {1280, 980, 836}, {3840, 2110, 2090}, {1024, 700, 418},
               {835, 2000, 418},  {836, 836, 836},  {300, 200, 418},   {0, 0, 418}};
  // The edge is 418 times the number of whole times 418 fits into the smaller side, and at least
  // 418. For 3840 x 2110, 2110 / 418 gives 5, so 2090; a smaller side of 835 still gives 418 while
  // 836 gives 836; 300 x 200 gives 0, which is raised to one.
  for (const auto& c : cases) EXPECT_EQ(FullScreenArenaEdge(c.width, c.height), c.edge) << c.width << " x " << c.height;
}

TEST_F(WindowFixture, FullScreenCentresTheMagnifiedArenaAndLeavesToTheViewBefore) {
  Start();
  // Chooses the 627 view first. It differs from the starting size of 418, so leaving full screen
  // for a fixed default instead of the earlier view would be noticed.
  QTest::keyClick(window->arena(), Qt::Key_F6);
  QTest::keyClick(window->arena(), Qt::Key_F11);
  QCoreApplication::processEvents();
  ASSERT_TRUE(window->IsFullScreen());
  EXPECT_TRUE(Action("fullScreen")->isChecked());
  EXPECT_TRUE(window->isFullScreen());
  // The window system may resize the window some time after the request. The measurements below
  // mean nothing before that, so the test stops here if the size does not arrive.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return window->size() == window->screen()->geometry().size(); }));
  QCoreApplication::processEvents();

  // The arena takes the whole space and shows the picture at the largest whole multiple that fits,
  // centred on black.
  const QWidget* frame = window->centralWidget();
  EXPECT_EQ(window->arena()->geometry(), frame->rect());
  EXPECT_EQ(window->arena()->fit(), ArenaFit::WholeMultiple);
  const ArenaGeometry shown = window->arena()->CurrentGeometry();
  const QRect picture = shown.picture;
  // Worked out from the device size in the same geometry record as the picture, so that both are
  // in the same units.
  const int edge = FullScreenArenaEdge(shown.device.width(), shown.device.height());
  EXPECT_EQ(picture.size(), QSize(edge, edge));
  // QRect::right() is the last column inside the picture, hence the extra 1 to get the margin on
  // the right. An odd remainder cannot be split evenly: 1085 spare pixels give 542 and 543, so a
  // difference of one is accepted.
  EXPECT_LE(std::abs((shown.device.width() - picture.right() - 1) - picture.left()), 1) << "centred across";
  EXPECT_LE(std::abs((shown.device.height() - picture.bottom() - 1) - picture.top()), 1) << "centred down";
  EXPECT_EQ(frame->palette().color(QPalette::Window), QColor(Qt::black));
  EXPECT_TRUE(window->menuBar()->isVisible());
  EXPECT_TRUE(window->statusBar()->isVisible());
  // bottom() is the last row inside the rectangle, so this equality means that the status bar ends
  // exactly at the window's lower edge.
  EXPECT_EQ(window->statusBar()->geometry().bottom(), window->height() - 1);
  EXPECT_EQ(Child<QLabel>("NamePanel")->width(), window->width() - 200);

  // Steering and the game's keys go on working in full screen.
  QTest::keyClick(window->arena(), Qt::Key_A);
  EXPECT_EQ(world.gobbler.queuedDirection, Direction::Left);
  QTest::keyClick(window->arena(), Qt::Key_F2);
  EXPECT_TRUE(world.session.newGameRequested);

  // Escape, F11 and the menu item each bring back the window at the view chosen before.
  // The window system reports each change a moment later; a player never toggles faster than that.
  const auto settled = [&](bool full) { EXPECT_TRUE(gv::testing::WaitFor([&] { return window->isFullScreen() == full; })); };
  // Checks a return to the normal window: it waits for the state change, lets the pending layout
  // events run, and only then measures. The text in how tells which way of leaving failed.
  const auto expectWindowAt = [&](int edge, const char* how) {
    settled(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->IsFullScreen()) << how;
    EXPECT_FALSE(Action("fullScreen")->isChecked()) << how;
    EXPECT_EQ(window->arena()->geometry(), QRect(0, 0, edge, edge)) << how;
    // The window is one pixel wider than the arena: 628 for an edge of 627.
    EXPECT_EQ(window->width(), edge + 1) << how;
    EXPECT_EQ(window->height(), window->statusBar()->geometry().bottom() + 1) << how;
  };
  QTest::keyClick(window->arena(), Qt::Key_Escape);
  expectWindowAt(627, "Escape");
  QTest::keyClick(window->arena(), Qt::Key_F11);
  // Checked before the wait, since the window's own answer must change at once; settled() then
  // lets the window system catch up before the next toggle.
  EXPECT_TRUE(window->IsFullScreen());
  settled(true);
  QTest::keyClick(window->arena(), Qt::Key_F11);
  expectWindowAt(627, "F11");
  Action("fullScreen")->trigger();
  EXPECT_TRUE(window->IsFullScreen());
  settled(true);
  Action("fullScreen")->trigger();
  expectWindowAt(627, "the menu item");

  // A view key in full screen leaves it for its own view.
  QTest::keyClick(window->arena(), Qt::Key_F11);
  settled(true);
  // The view key replaces the remembered 627 view, so the window must come back at 836 and not
  // pass through the old size.
  QTest::keyClick(window->arena(), Qt::Key_F7);
  expectWindowAt(836, "F7");
  // Escape outside full screen does nothing.
  QTest::keyClick(window->arena(), Qt::Key_Escape);
  expectWindowAt(836, "Escape in a window");
}

TEST_F(WindowFixture, StatusBarHasThreePanelsWithTheirTooltips) {
  Start();
  auto* life = Child<QLabel>("LifePanel");
  auto* name = Child<QLabel>("NamePanel");
  auto* score = Child<QLabel>("ScorePanel");
  // The panels are used through their pointers from here on, so a missing one has to end the test.
  ASSERT_TRUE(life && name && score);
  EXPECT_EQ(life->toolTip(), QStringLiteral("This show Gobbler's Current Life"));
  EXPECT_EQ(score->toolTip(), QStringLiteral("This show Gobbler's Current Score"));
  EXPECT_EQ(name->text(), QStringLiteral("Gobbler Vortex"));
  EXPECT_TRUE(life->text().isEmpty());
  EXPECT_TRUE(score->text().isEmpty());
  // Both texts must appear exactly as given; the comma in the score comes from the caller and not
  // from the panel.
  host->ShowStatus("LIFE : 3", "1,230");
  EXPECT_EQ(life->text(), QStringLiteral("LIFE : 3"));
  EXPECT_EQ(score->text(), QStringLiteral("1,230"));
  // right() is the last column inside a panel, so a strict less-than proves the order from left to
  // right and also that the panels do not overlap.
  EXPECT_LT(life->geometry().right(), name->geometry().left());
  EXPECT_LT(name->geometry().right(), score->geometry().left());
}

TEST_F(WindowFixture, ViewKeysSizeTheArenaAndTheWindowAroundIt) {
  Start();
  // The order makes the window grow, shrink from 836 to 418 and then grow by two steps at once, so
  // a window that can only be enlarged would fail on F5.
  const struct {
    Qt::Key key;
    int edge;
  } views[] = {{Qt::Key_F6, 627}, {Qt::Key_F7, 836}, {Qt::Key_F5, 418}, {Qt::Key_F7, 836}};
  for (const auto& v : views) {
    QTest::keyClick(window->arena(), v.key);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->arena()->size(), QSize(v.edge, v.edge));
    // The central widget is one pixel larger than the arena in both directions, and the window's
    // width follows the widget and not the arena.
    EXPECT_EQ(window->centralWidget()->size(), QSize(v.edge + 1, v.edge + 1));
    EXPECT_EQ(window->width(), v.edge + 1);
    EXPECT_EQ(window->statusBar()->geometry().top(), window->centralWidget()->geometry().bottom() + 1);
    EXPECT_EQ(window->height(), window->statusBar()->geometry().bottom() + 1) << "nothing below the status bar";
    EXPECT_EQ(Child<QLabel>("NamePanel")->width(), window->width() - 200);
  }
}

// Option > View marks the size in use: one check among the three views and full screen, whichever
// way the size was chosen.
TEST_F(WindowFixture, TheViewMenuMarksTheSizeInUse) {
  Start();
  const char* items[] = {"view100", "view150", "view200", "fullScreen"};
  // Looks at all four items every time, so a second mark left behind fails just as a missing one
  // does.
  const auto expectMarked = [&](const char* marked, const char* how) {
    for (const char* name : items) {
      // The comparison through string_view is by characters; comparing the two pointers would
      // depend on whether equal literals share storage.
      EXPECT_EQ(Action(name)->isChecked(), std::string_view(name) == marked) << name << " after " << how;
    }
  };
  expectMarked("view100", "the start");
  // The steps build on each other: F11 and Escape return to view200 only because it was chosen
  // earlier. Triggering the marked item again is there because a checkable action would normally
  // lose its mark, and here it must keep it. The last step changes the size from the game's side,
  // without the menu.
  const struct {
    std::function<void()> choose;
    const char* marked;
    const char* how;
  } steps[] = {
      {[&] { QTest::keyClick(window->arena(), Qt::Key_F6); }, "view150", "F6"},
      {[&] { Action("view200")->trigger(); }, "view200", "the 200% item"},
      {[&] { Action("view200")->trigger(); }, "view200", "the marked item again"},
      {[&] { QTest::keyClick(window->arena(), Qt::Key_F11); }, "fullScreen", "F11"},
      {[&] { QTest::keyClick(window->arena(), Qt::Key_F11); }, "view200", "F11 again"},
      {[&] { Action("fullScreen")->trigger(); }, "fullScreen", "the full-screen item"},
      {[&] { QTest::keyClick(window->arena(), Qt::Key_Escape); }, "view200", "Escape"},
      {[&] { QTest::keyClick(window->arena(), Qt::Key_F11); }, "fullScreen", "F11 once more"},
      {[&] { QTest::keyClick(window->arena(), Qt::Key_F5); }, "view100", "F5 in full screen"},
      {[&] { host->SetViewSize(1); }, "view150", "the game's own SetViewSize"},
  };
  for (const auto& step : steps) {
    step.choose();
    // The mark may follow the window's state change; waited for, with a limit for a hang.
    gv::testing::WaitFor([&] { return Action(step.marked)->isChecked(); });
    QTest::qWait(20);  // and a second item marked by a later event would show by now
    expectMarked(step.marked, step.how);
  }
}

TEST(MiddlePanelWidth, IsTheInnerWidthLessTwoHundredNeverBelowZero) {
  const struct {
    int inner, panel;
  } cases[] = {{419, 219}, {628, 428}, {837, 637}, {201, 1}, {200, 0}, {150, 0}, {0, 0}, {-30, 0}};
  // The first three widths are those of the window in the three views, each edge plus one: 419 -
  // 200 = 219. At 200 the panel is empty, and 150 gives 0 and not -50.
  for (const auto& c : cases) EXPECT_EQ(MiddlePanelWidth(c.inner), c.panel) << c.inner;
}

TEST_F(WindowFixture, ExitAsksFirstAndNoKeepsTheGameOpen) {
  Start();
  QString title;
  QString text;
  // Starts as a value the box must not have, so the NoIcon check below can pass only if the box
  // really appeared and was read.
  QMessageBox::Icon icon = QMessageBox::Warning;
  QMessageBox::StandardButtons buttons;
  // The answer has to be set up before the command is triggered, because the modal box holds
  // trigger() until a button is clicked. The locals captured by reference are therefore filled in
  // by the time it returns.
  test::AnswerNextModal([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    buttons = box.standardButtons();
    box.button(QMessageBox::No)->click();
  });
  Action("Exit")->trigger();
  EXPECT_EQ(title, QStringLiteral("Exit Gobbler Vortex"));
  EXPECT_EQ(text, QStringLiteral("Do you really want to quit Gobbler vortex?"));
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_FALSE(window->closed());
  // After No the game's loop can go on as before: handing over control must not end the program.
  EXPECT_NO_THROW(host->Yield());

  test::AnswerNextModal([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  Action("Exit")->trigger();
  EXPECT_TRUE(window->closed());
  // Closing reaches the game's code as an exception from its next call into the host, and not as a
  // return value to be checked.
  EXPECT_THROW(host->Yield(), ProgramEnd);
}

TEST_F(WindowFixture, RestartAsksFirstAndYesRequestsTheRestart) {
  Start();
  // Restart is enabled only in the Playing state, and triggering a disabled action does nothing,
  // so no question would appear without this.
  host->SetMenuState(MenuState::Playing);
  QString title;
  QString text;
  test::AnswerNextModal([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
    box.button(QMessageBox::No)->click();
  });
  Action("RestartGame")->trigger();
  EXPECT_EQ(title, QStringLiteral("Restart Game"));
  EXPECT_EQ(text, QStringLiteral("A Game is currently in progress. Are you sure you want to restart the game?"));
  EXPECT_FALSE(world.session.restartRequested);

  test::AnswerNextModal([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  Action("RestartGame")->trigger();
  EXPECT_TRUE(world.session.restartRequested);
  EXPECT_FALSE(window->closed());
}

TEST_F(WindowFixture, ClosingTheWindowEndsEveryWaitAndClosesTheDialogs) {
  Start();
  // These windows do not block, so all four are open together when the main window closes.
  Action("Game_Configuration")->trigger();
  Action("About")->trigger();
  Action("Content")->trigger();
  host->OpenNameEntry();
  // The close has to happen while the loop below is waiting, so it is left to a timer that fires
  // from inside the wait.
  QTimer::singleShot(20, window.get(), [this] { window->close(); });
  // One wait may return for some other event before the close arrives, so it is repeated; the
  // exception is the only way out of the loop.
  EXPECT_THROW(
      for (;;) host->WaitForEvents(), ProgramEnd);
  // Goes through every top-level widget of the application, so a dialog added to the list above is
  // covered without a check of its own.
  for (QWidget* widget : QApplication::topLevelWidgets()) EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
  // The end is not reported just once: each of the host's waiting calls must throw again
  // afterwards, or code that called another one would go on running with a closed window.
  EXPECT_THROW(host->Yield(), ProgramEnd);
  EXPECT_THROW(host->EndOfTick(), ProgramEnd);
  EXPECT_THROW(host->WaitPauseStep(), ProgramEnd);
  EXPECT_THROW(host->WaitForEvents(), ProgramEnd);
}

}  // namespace
}  // namespace gv

namespace gv {
namespace {

using test::WindowFixture;

// Game > Open Level File: a pack the game plays is asked for at the start of the next game (at
// once from the title, after the question during a game); a file it refuses is said, and nothing
// changes. The title bar names the pack being played.
TEST_F(WindowFixture, OpenLevelFileRequestsThePackOrSaysWhyNot) {
  Start();
  const std::filesystem::path data = world.session.dataFolder;
  std::filesystem::create_directories(data);
  gv::testing::WriteBytes(data / "level.dat", gv::testing::LevelFileBytes({gv::testing::CaughtInACorridorLevel()}));
  const std::filesystem::path pack = folder.path() / "packs" / "Spring Time.gvpack";
  std::filesystem::create_directories(pack.parent_path());
  gv::testing::WriteBytes(pack, gv::testing::LevelFileBytes({gv::testing::CaughtInACorridorLevel()}));
  auto refused = gv::testing::LevelFileBytes({gv::testing::CaughtInACorridorLevel()});
  // One changed byte is the only difference from the good pack, so the refusal below comes from
  // the content and not from the file's name or place.
  refused[2] = 'g';
  gv::testing::WriteBytes(folder.path() / "packs" / "refused.gvpack", refused);

  std::vector<QString> folders;
  QString answer;
  // Takes the place of the file dialog. It records the folder it was told to open in and returns
  // whatever answer holds at that moment, so later steps choose a file by assigning to answer
  // before triggering the command.
  window->setLevelFileChooser([&](QWidget*, const QString& from) {
    folders.push_back(from);
    return answer;
  });
  const auto path = [](const std::filesystem::path& p) { return QString::fromStdString(p.string()); };
  // A notice that is missing or hidden gives no text, so a message that was already closed does
  // not count as shown.
  const auto noticeText = [this]() -> QString {
    auto* notice = window->findChild<QMessageBox*>(QStringLiteral("Notice"));
    return notice != nullptr && notice->isVisible() ? notice->text() : QString();
  };

  // Cancelled: nothing asked of the flow.
  Action("OpenLevelFile")->trigger();
  EXPECT_FALSE(world.session.requestedPack);
  EXPECT_FALSE(world.session.newGameRequested);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].toStdString(), data.string()) << "the first dialog opens where level.dat lies";

  struct Refusal {
    std::filesystem::path file;
    const char* reason;
  };
  // One file with wrong content, one that does not exist and one path that is a folder: each needs
  // its own reason in the notice, and none may leave a request behind.
  for (const Refusal& r : {Refusal{folder.path() / "packs" / "refused.gvpack", "is not a Gobbler Vortex level file"},
                           Refusal{folder.path() / "packs" / "gone.gvpack", "does not exist"},
                           Refusal{folder.path() / "packs", "not a regular file"}}) {
    SCOPED_TRACE(r.file.string());
    answer = path(r.file);
    Action("OpenLevelFile")->trigger();
    EXPECT_TRUE(noticeText().contains(QLatin1String(r.reason))) << noticeText().toStdString();
    EXPECT_FALSE(world.session.requestedPack);
    EXPECT_FALSE(world.session.newGameRequested);
  }

  // At the title: the pack is asked for, and the game starts at once.
  answer = path(pack);
  Action("OpenLevelFile")->trigger();
  ASSERT_TRUE(world.session.requestedPack);
  EXPECT_EQ(world.session.requestedPack->levelFile, CanonicalPackPath(pack));
  // The score file is derived from both the data folder and the pack, so each pack keeps its
  // scores apart from those of level.dat.
  EXPECT_EQ(world.session.requestedPack->highScoreFile, PackHighScoreFile(data, pack));
  // At the title the request goes out as a new game; during a game, further down, the same command
  // sets restartRequested instead.
  EXPECT_TRUE(world.session.newGameRequested);
  EXPECT_FALSE(world.session.restartRequested);

  // The flow takes it: the title bar names the pack from then on.
  world.session.levelFile = world.session.requestedPack->levelFile;
  world.session.highScoreFile = world.session.requestedPack->highScoreFile;
  world.session.requestedPack.reset();
  world.session.newGameRequested = false;
  // Set after the session's paths, from which the caption is made; the pack's name appears without
  // its folder and extension.
  host->SetMenuState(MenuState::Playing);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Gobbler Vortex - Spring Time"));

  // During a game the question comes first; No leaves the game as it is, paused.
  answer = path(data / "level.dat");
  test::AnswerNextModal([](QMessageBox& box) {
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Open Level File"));
    EXPECT_EQ(box.text(), QStringLiteral("A Game is currently in progress. Are you sure you want to end it and play level.dat?"));
    box.button(QMessageBox::No)->click();
  });
  Action("OpenLevelFile")->trigger();
  // The last file chosen lay in the packs folder. The new answer, level.dat, has no influence yet,
  // because the folder is passed before the choice is made.
  EXPECT_EQ(folders.back().toStdString(), (folder.path() / "packs").string()) << "where the last dialog went";
  EXPECT_TRUE(window->IsPaused());
  EXPECT_FALSE(world.session.requestedPack);
  EXPECT_FALSE(world.session.restartRequested);
  // Yes ends it for the data folder's own level.dat, which plays as at start-up, with High.dat.
  test::AnswerNextModal([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  Action("OpenLevelFile")->trigger();
  ASSERT_TRUE(world.session.requestedPack);
  // The request is present but holds a default LevelPack, which stands for the data folder's own
  // files. That is different from an empty requestedPack, which means that nothing was asked for.
  EXPECT_EQ(*world.session.requestedPack, LevelPack{});
  EXPECT_TRUE(world.session.restartRequested);
  // Applies the default pack by hand, as the flow would: empty paths bring back the plain caption.
  world.session.levelFile.clear();
  world.session.highScoreFile.clear();
  host->SetMenuState(MenuState::Playing);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Gobbler Vortex"));
}

TEST(GameCaption, NamesThePackButNeverLevelDatOrATrial) {
  gv::testing::TempFolder folder;
  const std::filesystem::path data = folder / "game";
  std::filesystem::create_directories(data);
  gv::testing::WriteBytes(data / "level.dat", {1});
  struct Case {
    std::filesystem::path levelFile;
    std::filesystem::path highScoreFile;
    const char* caption;
  };
  // The pack is named only if there is a score file and the level file is not the data folder's
  // own level.dat. What counts is the place and not the name: the path through ".." still means
  // the data folder's file, while a level.dat in another folder is a pack called "level".
  const Case cases[] = {
      {{}, {}, "Gobbler Vortex"},
      {folder / "spring.gvpack", data / "High-spring-0.dat", "Gobbler Vortex - spring"},
      {folder / "spring.gvpack", {}, "Gobbler Vortex"},  // a trial (--level-file)
      {data / "level.dat", data / "High.dat", "Gobbler Vortex"},
      {data / ".." / "game" / "level.dat", data / "High.dat", "Gobbler Vortex"},
      {folder / "level.dat", data / "High-level-0.dat", "Gobbler Vortex - level"},
  };
  for (const Case& c : cases) {
    GameSession session;
    session.dataFolder = data;
    session.levelFile = c.levelFile;
    session.highScoreFile = c.highScoreFile;
    EXPECT_EQ(GameCaption(session), c.caption) << c.levelFile;
  }
}

}  // namespace
}  // namespace gv
