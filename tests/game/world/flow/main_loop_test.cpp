// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game against a scripted Host: title, pause, ticks, deaths, bonus life, cleared levels,
// game over, name entry, High.dat, and the ways a level or the hall of fame can fail.

#include "game/world/flow/main_loop.h"

#include <gtest/gtest.h>

#include <map>

#include "game/world/highscores/high_score_file.h"
#include "game/world/replay/replay_store.h"
#include "game/world/rules/gobbler_moves.h"
#include "shared/datadir/pack_files.h"
#include "shared/levelfile/atomic_file.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using testing::ScriptedHost;
using Bytes = std::vector<std::uint8_t>;
using Status = std::pair<std::string, std::string>;

// Level 1: four pellets in a row; the Gobbler waits for a key.
LevelRecord Corridor() { return testing::LevelFromMaze({"#######", "#G....#", "#######"}); }

// Level 2: the red ghost waits, never moving, behind two pellets; the Gobbler runs right into it.
LevelRecord Ambush() {
  LevelRecord level = testing::LevelFromMaze({"#######", "#G..1.#", "#######"});
  level.gobbler.startDirX = 1;
  level.ghosts[0].moveDelay = 30000;
  level.ghosts[0].sickMoveDelay = 30000;
  return level;
}

class MainLoopTest : public ::testing::Test {
protected:
  MainLoopTest() : host(world) { world.random.seed(1); }

  fs::path DataFolder() const { return m_dir.path() / "gobbler" / "game"; }
  void WriteLevels(const std::vector<LevelRecord>& levels) {
    testing::WriteLevelFile(testing::MakeDataFolder(m_dir.path()) / "level.dat", levels);
  }
  Bytes HighDat() const {
    auto read = ReadWholeFile(DataFolder() / "High.dat");
    EXPECT_TRUE(read.ok()) << read.status.Message();
    return read.value;
  }
  // Runs the program until the script closes the window.
  void Run() { EXPECT_THROW(MainLoop(world, host, m_dir.path()), ProgramEnd); }

  // The player's settings, made at the first yield (the settings dialog), and a repaint of the window.
  void Configure(std::int16_t lives, std::int16_t bonusLifePoints, std::int16_t startingLevel = 1) {
    host.AtYield(1, [=, this] {
      world.settings.lives = lives;
      world.settings.bonusLifePoints = bonusLifePoints;
      world.settings.startingLevel = startingLevel;
      host.Repaint();
    });
  }
  // Every life's pause ends at its third step.
  void UnpauseAtThirdStep() {
    previous = host.onYield;
    host.onYield = [this](ScriptedHost& h) {
      if (previous) previous(h);
      if (h.paused() && h.pauseSteps % 3 == 0) h.TogglePause();
    };
  }

  testing::TempFolder m_dir;
  World world;
  ScriptedHost host;
  std::function<void(ScriptedHost&)> previous;
};

TEST_F(MainLoopTest, AWholeGameFromTheTitleToTheHallOfFame) {
  WriteLevels({Corridor(), Ambush()});
  Configure(/*lives*/ 0, /*bonusLifePoints*/ 3);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.typedName = "Zo\xC3\xAB Player-One";
  host.onYield = [this](ScriptedHost& h) {
    if (h.pauseSteps == 2) KeyDown(world, ArrowKey::Right);  // during the first pause
    if (h.hallOfFames >= 2) h.Close();
  };
  UnpauseAtThirdStep();
  Run();

  // The start: drawing, normal view, the title once the window has been painted, one wait there.
  ASSERT_GE(host.log.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(host.log.begin(), host.log.begin() + 8),
            (std::vector<std::string>{"start drawing", "view 0", "menu title", "title", "menu playing", "frame",
                                      "pause on", "pause 110 180"}));
  EXPECT_EQ(host.titles, 1);
  EXPECT_EQ(host.menuStates, (std::vector<MenuState>{MenuState::Title, MenuState::Playing, MenuState::GameOver}));

  // 14 ticks clear level 1 (a step every 4 ticks from tick 2, four pellets); on level 2 the first
  // step gives the bonus life (progress 4 > 3) and each life dies at its third step, tick 10.
  EXPECT_EQ(host.ticks, 14 + 10 + 10);
  EXPECT_EQ(host.frames, 34 + 3) << "one frame per tick and one after each reset";
  EXPECT_EQ(host.pauseSteps, 9) << "every life begins on the pause screen";
  std::vector<Status> expected;
  const auto add = [&](int ticks, const std::vector<std::pair<int, Status>>& changes, Status status) {
    for (int t = 1; t <= ticks; ++t) {
      for (const auto& [at, s] : changes) {
        if (t == at) status = s;
      }
      expected.push_back(status);
    }
  };
  add(14, {{2, {"LIFE : 0", "10"}}, {6, {"LIFE : 0", "20"}}, {10, {"LIFE : 0", "30"}}, {14, {"LIFE : 0", "40"}}},
      {"LIFE : 0", ""});
  add(10, {{2, {"LIFE : 1", "50"}}, {6, {"LIFE : 1", "60"}}}, {"LIFE : 0", "40"});
  add(10, {}, {"LIFE : 0", "60"});
  EXPECT_EQ(host.statuses, expected);

  EXPECT_EQ(world.session.level, 2);
  EXPECT_EQ(world.session.lives, -1);
  EXPECT_EQ(world.session.score, 6);
  EXPECT_EQ(world.session.bonusProgress, 2);

  // The name entry, and the hall of fame with the result in place 1.
  EXPECT_EQ(host.nameEntries, 1);
  Bytes expectedFile = {'Z', 'o', 0xEB, ' ', 'P', 'l', 'a', 'y', 'e', 'r', 2, 0, 6, 0, 0, 0};
  expectedFile.resize(160, 0);
  EXPECT_EQ(HighDat(), expectedFile);
  EXPECT_EQ(host.lastHallOfFame[0].score, 6);
  EXPECT_EQ(host.lastHallOfFame[0].level, 2);
  EXPECT_EQ(HighScoreNameText(host.lastHallOfFame[0]), "Zo\xC3\xAB Player");
  EXPECT_TRUE(host.levelReports.empty());
  EXPECT_TRUE(host.highScoreReports.empty());
}

TEST_F(MainLoopTest, TheSoundsOfAWholeGameEachHeardOnceWithItsFrame) {
  WriteLevels({Corridor(), Ambush()});
  Configure(/*lives*/ 0, /*bonusLifePoints*/ 3);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.onYield = [this](ScriptedHost& h) {
    if (h.pauseSteps == 2) KeyDown(world, ArrowKey::Right);
    if (h.hallOfFames >= 1) h.Close();
  };
  UnpauseAtThirdStep();
  Run();

  // The frames as in the game above: 1 and 16 and 27 after the resets, the ticks between.
  using Cues = std::vector<CueEvent>;
  std::map<int, Cues> heard;
  for (std::size_t f = 0; f < host.soundsPerFrame.size(); ++f) {
    if (!host.soundsPerFrame[f].empty()) heard[static_cast<int>(f) + 1] = host.soundsPerFrame[f];
  }
  EXPECT_EQ(host.soundsPerFrame.size(), 37u);
  const std::map<int, Cues> expected = {
      {1, {{SoundCue::GameStart, 0}}},
      {3, {{SoundCue::Pellet, 0}}},
      {7, {{SoundCue::Pellet, 1}}},
      {11, {{SoundCue::Pellet, 0}}},
      {15, {{SoundCue::Pellet, 1}, {SoundCue::LevelCleared, 0}}},
      {18, {{SoundCue::ExtraLife, 0}, {SoundCue::Pellet, 0}}},
      {22, {{SoundCue::Pellet, 1}}},
      {26, {{SoundCue::Caught, 0}}},
      {37, {{SoundCue::Caught, 0}}},
  };
  EXPECT_EQ(heard, expected) << "the first frame of each later life and level is quiet";
}

TEST_F(MainLoopTest, ARestartedGameStartsWithItsSoundAgain) {
  WriteLevels({Corridor()});
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.AtTick(3, [this] { host.ConfirmRestart(); });
  host.AtTick(6, [this] { host.Close(); });
  UnpauseAtThirdStep();
  Run();
  int starts = 0;
  for (const auto& cues : host.soundsPerFrame) {
    for (const CueEvent& cue : cues) starts += cue.cue == SoundCue::GameStart;
  }
  EXPECT_EQ(starts, 2);
}

TEST_F(MainLoopTest, TheTitleWaitsWithoutSpinningAndShowsOnlyAfterARepaint) {
  WriteLevels({Corridor()});
  host.AtYield(4, [this] { host.Repaint(); });
  host.AtYield(7, [this] { host.Repaint(); });
  host.AtYield(9, [this] { host.Close(); });
  Run();
  EXPECT_EQ(host.yields, 9);
  EXPECT_EQ(host.waits, 8) << "the start-up yield, then waits only";
  EXPECT_EQ(host.titles, 2);
  EXPECT_EQ(host.frames, 0);
  EXPECT_EQ(host.log, (std::vector<std::string>{"start drawing", "view 0", "menu title", "title", "title"}));
}

TEST_F(MainLoopTest, AGameThatCannotLoadItsFirstLevelDoesNotStart) {
  // No level.dat at all. New Game reports why and the title stays ready; once the file exists,
  // New Game plays.
  Configure(0, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.AtYield(3, [this] {
    WriteLevels({Corridor()});
    host.PressNewGame();
  });
  host.onYield = [](ScriptedHost& h) {
    if (h.ticks == 1) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  ASSERT_EQ(host.levelReports.size(), 1u);
  EXPECT_EQ(host.levelReports[0].kind, ProblemKind::FileMissing);
  EXPECT_FALSE(host.levelReports[0].message.empty());
  EXPECT_EQ(host.menuStates,
            (std::vector<MenuState>{MenuState::Title, MenuState::Playing, MenuState::Title, MenuState::Playing}));
  EXPECT_EQ(host.titles, 2) << "the title shown again with the report";
  const auto report = std::find(host.log.begin(), host.log.end(), "level not loaded");
  ASSERT_NE(report, host.log.end());
  EXPECT_EQ(*(report - 2), "menu title") << "ready for New Game when the player reads why";
  EXPECT_EQ(host.ticks, 1);
  EXPECT_FALSE(fs::exists(DataFolder() / "High.dat")) << "no game was over";
}

TEST_F(MainLoopTest, ALevelThatCannotBeLoadedLaterEndsTheGameOnTheLevelLastPlayed) {
  // The header promises two levels, but the file ends after the first.
  WriteLevels({Corridor(), Ambush()});
  fs::resize_file(DataFolder() / "level.dat", 2 * kRecordSize);
  Configure(2, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.typedName = "Ann";
  host.onYield = [this](ScriptedHost& h) {
    if (h.pauseSteps == 1) KeyDown(world, ArrowKey::Right);
    if (h.hallOfFames >= 1) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  EXPECT_EQ(host.ticks, 14);
  ASSERT_EQ(host.levelReports.size(), 1u);
  EXPECT_EQ(host.levelReports[0].kind, ProblemKind::FileTooShort);
  EXPECT_EQ(world.session.level, 1);
  EXPECT_EQ(host.lastHallOfFame[0].level, 1);
  EXPECT_EQ(host.lastHallOfFame[0].score, 4);
  EXPECT_EQ(host.menuStates.back(), MenuState::GameOver);
  // The report comes before the name entry.
  const auto report = std::find(host.log.begin(), host.log.end(), "level not loaded");
  const auto entry = std::find(host.log.begin(), host.log.end(), "name entry");
  EXPECT_LT(report, entry);
}

TEST_F(MainLoopTest, ANewGameFromTheHallOfFameThatCannotLoadReturnsThere) {
  WriteLevels({Corridor()});
  Configure(0, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.onYield = [this](ScriptedHost& h) {
    if (h.pauseSteps == 1) KeyDown(world, ArrowKey::Right);
    if (h.hallOfFames == 1 && h.levelReports.empty()) {
      fs::remove(DataFolder() / "level.dat");
      h.PressNewGame();
    }
    if (h.hallOfFames == 3) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  ASSERT_EQ(host.levelReports.size(), 1u);
  EXPECT_EQ(host.menuStates, (std::vector<MenuState>{MenuState::Title, MenuState::Playing, MenuState::GameOver,
                                                     MenuState::Playing, MenuState::GameOver}));
  EXPECT_EQ(host.titles, 1);
  EXPECT_EQ(host.lastHallOfFame[0].score, 4);
}

TEST_F(MainLoopTest, RestartStartsAFreshGameWithoutAHighScoreCheck) {
  WriteLevels({Corridor(), Ambush()});
  Configure(3, 1000, 2);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.AtTick(6, [this] { host.ConfirmRestart(); });
  host.onYield = [](ScriptedHost& h) {
    if (h.ticks == 8) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  EXPECT_EQ(host.menuStates, (std::vector<MenuState>{MenuState::Title, MenuState::Playing, MenuState::Playing}));
  EXPECT_EQ(host.pauseSteps, 6) << "the new game's life starts paused";
  // Tick 6 of level 2 had scored 2; the new game starts from 0 with full lives on level 2.
  EXPECT_EQ(host.statuses[5], (Status{"LIFE : 3", "20"}));
  EXPECT_EQ(host.statuses[6], (Status{"LIFE : 3", ""}));
  EXPECT_EQ(world.session.level, 2);
  EXPECT_FALSE(fs::exists(DataFolder() / "High.dat"));
}

TEST_F(MainLoopTest, ARestartInTheTickOfADeathDoesNotCostTheNewGameALife) {
  WriteLevels({Ambush()});
  Configure(3, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.AtTick(10, [this] { host.ConfirmRestart(); });  // the tick in which the Gobbler meets the ghost
  host.onYield = [](ScriptedHost& h) {
    if (h.ticks == 14) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  // A restart's tick end is seen after the tick: the level loop ends at tick 10 both for the death
  // and the restart; restart wins and the new game plays on with all its lives.
  EXPECT_EQ(host.statuses[9].first, "LIFE : 3");
  EXPECT_EQ(host.statuses[13], (Status{"LIFE : 3", "10"}));
  EXPECT_EQ(world.session.lives, 3);
}

TEST_F(MainLoopTest, WithNoLivesTheFirstDeathEndsTheGameAndAnEqualScoreDoesNotQualify) {
  WriteLevels({Ambush()});
  // A hall of fame whose lowest score is 2, the score this game will reach.
  const HighScoreEntry low{.name = StoredHighScoreName("Low"), .level = 1, .score = 2};
  Bytes file;
  for (int i = 0; i < 10; ++i) {
    const auto rec = EncodeHighScore(low);
    file.insert(file.end(), rec.begin(), rec.end());
  }
  testing::MakeDataFolder(m_dir.path());
  ASSERT_TRUE(WriteFileAtomically(DataFolder() / "High.dat", file).ok());
  Configure(0, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.onYield = [](ScriptedHost& h) {
    if (h.hallOfFames >= 1) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  EXPECT_EQ(host.ticks, 10);
  EXPECT_EQ(host.statuses.back(), (Status{"LIFE : 0", "20"}));
  EXPECT_EQ(world.session.lives, -1);
  EXPECT_EQ(host.nameEntries, 0);
  EXPECT_EQ(HighDat(), file);
  EXPECT_EQ(host.lastHallOfFame[0], low);
}

TEST_F(MainLoopTest, ALevelClearedInTheTickOfADeathCountsAsADeathFirst) {
  // The last pellet lies under the ghost: eating it and meeting the ghost happen in one tick.
  LevelRecord level = testing::LevelFromMaze({"######", "#G 1 #", "######"});
  level.cell(3, 1) = static_cast<std::uint8_t>(FileCell::Food);
  level.gobbler.startDirX = 1;
  level.ghosts[0].moveDelay = 30000;
  WriteLevels({level});
  Configure(1, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.typedName = "x";
  host.onYield = [](ScriptedHost& h) {
    if (h.hallOfFames >= 1) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  // Tick 6 eats the pellet under the ghost and dies; the next life starts on the empty board
  // and its first tick clears the level, the last one: the game is over with one life left.
  EXPECT_EQ(host.ticks, 6 + 1);
  EXPECT_EQ(host.pauseSteps, 6);
  EXPECT_EQ(world.session.lives, 0);
  EXPECT_EQ(world.session.level, 1);
  EXPECT_EQ(host.lastHallOfFame[0].score, 1);
}

TEST_F(MainLoopTest, AHallOfFameThatCannotBeSavedIsReportedAndTheGameGoesOn) {
  WriteLevels({Corridor()});
  fs::create_directory(DataFolder() / "High.dat");  // neither readable nor replaceable
  Configure(0, 1000);
  host.AtYield(2, [this] { host.PressNewGame(); });
  host.typedName = "Ann";
  host.onYield = [this](ScriptedHost& h) {
    if (h.pauseSteps % 3 == 1) KeyDown(world, ArrowKey::Right);
    if (h.hallOfFames == 1 && h.menuStates.size() == 3) h.PressNewGame();
    if (h.hallOfFames == 3) h.Close();
  };
  UnpauseAtThirdStep();
  Run();
  EXPECT_EQ(host.nameEntries, 2) << "score 4 beats the empty table both times";
  ASSERT_EQ(host.highScoreReports.size(), 2u) << "one report per game over";
  EXPECT_NE(host.highScoreReports[0].message.find("could not be saved"), std::string::npos) << host.highScoreReports[0].message;
  EXPECT_EQ(host.lastHallOfFame, HighScoreTable{});
  EXPECT_TRUE(fs::is_directory(DataFolder() / "High.dat"));
}

TEST_F(MainLoopTest, ClosingTheWindowDuringTheNameEntryLeavesHighDatWhole) {
  WriteLevels({Corridor()});
  const auto record = EncodeHighScore(HighScoreEntry{.name = StoredHighScoreName("Old"), .level = 1, .score = 1});
  const Bytes before(record.begin(), record.end());
  ASSERT_TRUE(WriteFileAtomically(DataFolder() / "High.dat", before).ok());

  // The window closes while the name entry is open.
  struct ClosingHost : ScriptedHost {
    using ScriptedHost::ScriptedHost;
    void OpenNameEntry() override {
      ScriptedHost::OpenNameEntry();
      Close();
    }
  } closing(world);
  closing.AtYield(1, [this] { world.settings.lives = 0; });
  closing.AtYield(2, [&closing] { closing.PressNewGame(); });
  closing.onYield = [this](ScriptedHost& h) {
    if (h.pauseSteps == 1) KeyDown(world, ArrowKey::Right);
    if (h.paused() && h.pauseSteps % 3 == 0) h.TogglePause();
  };
  EXPECT_THROW(MainLoop(world, closing, m_dir.path()), ProgramEnd);
  EXPECT_EQ(closing.ticks, 14);
  EXPECT_EQ(closing.nameEntries, 1);
  EXPECT_EQ(HighDat(), before);
}

TEST_F(MainLoopTest, ATrialOfAnotherLevelFileStartsAtOnceAndLeavesTheHallOfFameAlone) {
  WriteLevels({Corridor()});  // the data folder's own levels, not played
  const fs::path trial = m_dir.path() / "trial.dat";
  testing::WriteLevelFile(trial, {Corridor(), Ambush()});
  struct Case {
    bool highDatThere;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.highDatThere ? "with a High.dat" : "without a High.dat");
    Bytes before;
    if (c.highDatThere) {
      const auto record = EncodeHighScore(HighScoreEntry{.name = StoredHighScoreName("Old"), .level = 1, .score = 1});
      before.assign(record.begin(), record.end());
      ASSERT_TRUE(WriteFileAtomically(DataFolder() / "High.dat", before).ok());
    }
    World w;
    w.random.seed(1);
    ScriptedHost h(w);
    h.typedName = "Trial";
    h.onYield = [&w](ScriptedHost& host) {
      if (host.pauseSteps % 3 == 1) KeyDown(w, ArrowKey::Right);
      if (host.paused() && host.pauseSteps % 3 == 0) host.TogglePause();
      if (host.hallOfFames >= 1) host.Close();
    };
    RunOptions options;
    options.levelFile = trial;
    options.startingLevel = 2;
    EXPECT_THROW(MainLoop(w, h, m_dir.path(), options), ProgramEnd);
    EXPECT_EQ(h.titles, 0) << "no wait at the title";
    EXPECT_EQ(w.session.level, 2) << "started at level 2 of the trial file, where the red ghost waits";
    EXPECT_GT(w.session.score, 0);
    EXPECT_EQ(h.nameEntries, 0) << "a score of another level file is not the hall of fame's";
    EXPECT_TRUE(h.highScoreReports.empty());
    if (c.highDatThere) {
      EXPECT_EQ(HighDat(), before);
      EXPECT_EQ(h.lastHallOfFame[0].score, 1) << "the hall of fame is still shown";
    } else {
      EXPECT_FALSE(fs::exists(DataFolder() / "High.dat")) << "not even created";
    }
    EXPECT_FALSE(fs::exists(DataFolder() / "replays")) << "no replay of a trial is kept";
  }
}

}  // namespace
}  // namespace gv

namespace gv {
namespace {

// Two packs played one after the other, the second opened from the first's hall of fame: each
// result goes into its own pack's table, and neither touches High.dat.
TEST_F(MainLoopTest, EveryPackKeepsItsOwnHallOfFameAndHighDatStaysAsItWas) {
  WriteLevels({Corridor()});
  const auto old = EncodeHighScore(HighScoreEntry{.name = StoredHighScoreName("Old"), .level = 1, .score = 1000});
  const Bytes highDat(old.begin(), old.end());
  ASSERT_TRUE(WriteFileAtomically(DataFolder() / "High.dat", highDat).ok());
  // Two packs of the same name in two folders.
  const fs::path packA = m_dir.path() / "one" / "spring.gvpack";
  const fs::path packB = m_dir.path() / "two" / "spring.gvpack";
  fs::create_directories(packA.parent_path());
  fs::create_directories(packB.parent_path());
  testing::WriteLevelFile(packA, {Ambush()});
  // Two more pellets before the ghost: a higher score.
  LevelRecord longer = testing::LevelFromMaze({"#########", "#G....1.#", "#########"});
  longer.gobbler.startDirX = 1;
  longer.ghosts[0].moveDelay = 30000;
  longer.ghosts[0].sickMoveDelay = 30000;
  testing::WriteLevelFile(packB, {longer});
  const fs::path hallA = PackHighScoreFile(DataFolder(), packA);
  const fs::path hallB = PackHighScoreFile(DataFolder(), packB);
  ASSERT_NE(hallA, hallB);

  world.session.dataFolder = DataFolder();
  host.typedName = "Ann";
  host.onYield = [&](ScriptedHost& h) {
    if (h.pauseSteps % 3 == 1) KeyDown(world, ArrowKey::Right);
    if (h.paused() && h.pauseSteps % 3 == 0) h.TogglePause();
    if (h.hallOfFames == 1 && !world.session.newGameRequested && world.session.levelFile == packA) {
      // Game > Open Level File at the hall of fame.
      world.session.requestedPack = LevelPack{packB, hallB};
      world.settings.startingLevel = 1;
      h.typedName = "Bob";
      h.PressNewGame();
    }
    if (h.hallOfFames >= 2) h.Close();
  };
  Configure(/*lives*/ 0, /*bonusLifePoints*/ 1000);
  RunOptions options;
  options.levelFile = packA;
  options.highScoreFile = hallA;
  EXPECT_THROW(MainLoop(world, host, m_dir.path(), options), ProgramEnd);

  EXPECT_EQ(host.nameEntries, 2);
  EXPECT_TRUE(host.highScoreReports.empty());
  const auto table = [](const fs::path& file) {
    World w;
    w.session.highScoreFile = file;
    EXPECT_TRUE(ReadHighScores(w).ok()) << file;
    return w.highScores;
  };
  const HighScoreTable a = table(hallA);
  const HighScoreTable b = table(hallB);
  EXPECT_EQ(HighScoreNameText(a[0]), "Ann       ");
  EXPECT_EQ(a[0].score, 2);
  EXPECT_EQ(a[1].score, 0) << "Bob's result is not in the first pack's table";
  EXPECT_EQ(HighScoreNameText(b[0]), "Bob       ");
  EXPECT_EQ(b[0].score, 4);
  EXPECT_EQ(b[1].score, 0);
  EXPECT_EQ(host.lastHallOfFame, b) << "the hall of fame shown is the pack's own";
  EXPECT_EQ(HighDat(), highDat) << "High.dat belongs to the data folder's level.dat alone";
  EXPECT_EQ(ReadWholeFile(DataFolder() / "level.dat").value, testing::LevelFileBytes({Corridor()}));

  // Each game's replay is kept with its pack's hall of fame, named after the pack, and found by
  // the place it took; the replays of level.dat's own hall of fame are not among them.
  for (const auto& [hall, name, score] : {std::tuple{hallA, "Ann", 2}, std::tuple{hallB, "Bob", 4}}) {
    SCOPED_TRACE(name);
    GameSession session;
    session.dataFolder = DataFolder();
    session.highScoreFile = hall;
    const fs::path folder = ReplayFolder(session);
    EXPECT_EQ(folder, ReplayFolder(DataFolder()) / hall.stem());
    const std::vector<ReplayListing> listings = ListReplays(folder);
    ASSERT_EQ(listings.size(), 1u);
    const Replay& replay = listings[0].reading.replay;
    EXPECT_EQ(replay.pack, "spring");
    EXPECT_EQ(replay.result.score, score);
    EXPECT_TRUE(replay.inHallOfFame);
    EXPECT_EQ(ReplaysOfPlaces(listings, table(hall))[0], std::optional<std::size_t>(0));
  }
  EXPECT_TRUE(ListReplays(ReplayFolder(DataFolder())).empty());
}

// New Game after a pack's game plays that pack again, not the data folder's level.dat.
TEST_F(MainLoopTest, NewGamePlaysThePackLastOpened) {
  WriteLevels({Corridor()});
  const fs::path pack = m_dir.path() / "autumn.gvpack";
  testing::WriteLevelFile(pack, {Ambush()});
  const fs::path hall = PackHighScoreFile(DataFolder(), pack);
  world.session.dataFolder = DataFolder();
  host.typedName = "Ann";
  host.onYield = [&](ScriptedHost& h) {
    if (h.pauseSteps % 3 == 1) KeyDown(world, ArrowKey::Right);
    if (h.paused() && h.pauseSteps % 3 == 0) h.TogglePause();
    if (h.hallOfFames == 1 && !world.session.newGameRequested) {
      h.typedName = "Bob";
      h.PressNewGame();
    }
    if (h.hallOfFames >= 2) h.Close();
  };
  Configure(/*lives*/ 0, /*bonusLifePoints*/ 1000);
  RunOptions options;
  options.levelFile = pack;
  options.highScoreFile = hall;
  EXPECT_THROW(MainLoop(world, host, m_dir.path(), options), ProgramEnd);

  EXPECT_EQ(host.nameEntries, 2);
  EXPECT_EQ(world.session.levelFile, pack);
  World w;
  w.session.highScoreFile = hall;
  ASSERT_TRUE(ReadHighScores(w).ok());
  EXPECT_EQ(HighScoreNameText(w.highScores[0]), "Ann       ");
  EXPECT_EQ(HighScoreNameText(w.highScores[1]), "Bob       ") << "the second game played the pack";
  EXPECT_FALSE(fs::exists(DataFolder() / "High.dat")) << "nothing of level.dat's own table";
}

// Game > Open Level File during a trial (Test Play's game): the player ends the game in progress,
// and the pack plays from its first level as a full game, with its own hall of fame.
TEST_F(MainLoopTest, OpeningAPackDuringAGameEndsItAndPlaysThePackFromItsFirstLevel) {
  WriteLevels({Corridor()});
  const fs::path pack = m_dir.path() / "pack.gvpack";
  testing::WriteLevelFile(pack, {Ambush(), Corridor()});
  const fs::path hall = PackHighScoreFile(DataFolder(), pack);
  world.session.dataFolder = DataFolder();
  host.typedName = "Cy";
  bool asked = false;
  host.onYield = [&](ScriptedHost& h) {
    // During the first life of the trial's level 2: the player opens the pack and confirms.
    if (!asked && h.ticks > 3) {
      asked = true;
      world.session.requestedPack = LevelPack{pack, hall};
      h.ConfirmRestart();
      h.PressNewGame();
    }
    if (h.pauseSteps % 3 == 1) KeyDown(world, ArrowKey::Right);
    if (h.paused() && h.pauseSteps % 3 == 0) h.TogglePause();
    if (h.hallOfFames >= 1) h.Close();
  };
  Configure(/*lives*/ 0, /*bonusLifePoints*/ 1000, /*startingLevel*/ 1);
  const fs::path trial = m_dir.path() / "trial.dat";
  testing::WriteLevelFile(trial, {Corridor(), Corridor(), Corridor()});
  RunOptions options;
  options.levelFile = trial;
  options.startingLevel = 2;
  EXPECT_THROW(MainLoop(world, host, m_dir.path(), options), ProgramEnd);
  EXPECT_EQ(world.session.levelFile, pack);
  EXPECT_EQ(world.session.level, 1) << "the pack's first level, where the red ghost waits";
  EXPECT_EQ(world.settings.startingLevel, 1);
  EXPECT_FALSE(world.session.restartRequested);
  EXPECT_EQ(host.nameEntries, 1) << "a pack's game is a full game";
  EXPECT_TRUE(fs::exists(hall));
  EXPECT_FALSE(fs::exists(DataFolder() / "High.dat"));
  // The trial's game left no replay; the pack's is kept with its hall of fame.
  ASSERT_EQ(ListReplays(ReplayFolder(world.session)).size(), 1u);
  EXPECT_EQ(ListReplays(ReplayFolder(world.session))[0].reading.replay.pack, "pack");
  EXPECT_TRUE(ListReplays(ReplayFolder(DataFolder())).empty());
}

}  // namespace
}  // namespace gv
