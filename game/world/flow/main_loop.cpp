// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/main_loop.h"

#include <utility>

#include "game/world/flow/play_game.h"
#include "game/world/flow/replay_flow.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/level/level_loader.h"

namespace gv {
namespace {

// The screen New Game was chosen from; a game that cannot start goes back to it.
enum class Screen { Title, HallOfFame };

// What became of a game's result.
struct Recorded {
  bool tookAPlace = false;  // it was written into High.dat
  bool tableRead = false;   // the table shown is the file's
};

// Takes a qualifying score into the hall of fame and loads the table to show.
Recorded RecordResult(World& world, Host& host) {
  GameSession& session = world.session;
  Recorded recorded;
  Problem problem;
  const auto unreadable = [](const FileStatus& s) {
    return ProblemFromFile(ProblemKind::HighScoresUnreadable, "The hall of fame could not be read.", s);
  };
  if (!session.levelFile.empty() && session.highScoreFile.empty()) {
    // A trial of another level file: its scores are not the hall of fame's, which is only shown.
    if (FileStatus s = ReadHighScores(world); !s) host.ReportHighScoresProblem(unreadable(s));
    return recorded;
  }
  if (FileStatus s = LoadHighScores(world); !s) problem = unreadable(s);

  if (session.score > world.lowestHighScore) {
    session.highScoreName.clear();
    session.nameEntryDone = false;
    host.OpenNameEntry();
    while (!session.nameEntryDone) host.WaitForEvents();
    if (FileStatus s = InsertHighScore(world, session.highScoreName, session.level, session.score); !s) {
      problem = ProblemFromFile(ProblemKind::HighScoreNotSaved, "Your result could not be saved in the hall of fame.", s);
    } else {
      recorded.tookAPlace = true;
    }
  }

  const FileStatus reloaded = LoadHighScores(world);
  recorded.tableRead = reloaded.ok();
  if (!reloaded && problem.ok()) problem = unreadable(reloaded);
  if (!problem.ok()) host.ReportHighScoresProblem(problem);
  return recorded;
}

// Something to leave a waiting screen for: New Game or a replay.
bool Chosen(const GameSession& session) { return session.newGameRequested || !session.replayRequested.empty(); }

void WaitAtTitle(World& world, Host& host) {
  GameSession& session = world.session;
  const auto presentIfAsked = [&] {
    if (session.repaintRequested) {
      host.PresentTitle();
      session.repaintRequested = false;
    }
  };
  presentIfAsked();
  while (!Chosen(session)) {
    host.WaitForEvents();
    if (Chosen(session)) break;
    presentIfAsked();
  }
}

void WaitAtHallOfFame(World& world, Host& host) {
  host.PresentHallOfFame(world.highScores);
  while (!Chosen(world.session)) {
    host.WaitForEvents();
    if (Chosen(world.session)) break;
    host.PresentHallOfFame(world.highScores);
  }
}

// The pack the player opened becomes the one played, from its first level; the restart that
// ended a game for it has done its work.
void TakeRequestedPack(World& world) {
  GameSession& session = world.session;
  if (!session.requestedPack) return;
  session.levelFile = session.requestedPack->levelFile;
  session.highScoreFile = session.requestedPack->highScoreFile;
  session.requestedPack.reset();
  session.restartRequested = false;
  world.settings.startingLevel = 1;
}

// Back to the screen a game or a replay was chosen from, ready for New Game.
void WaitAt(Screen screen, World& world, Host& host, const Problem& why = {}) {
  if (screen == Screen::Title) {
    host.SetMenuState(MenuState::Title);
    host.PresentTitle();
    if (!why.ok()) host.ReportLevelNotLoaded(why);
    WaitAtTitle(world, host);
  } else {
    host.SetMenuState(MenuState::GameOver);
    if (!why.ok()) host.ReportLevelNotLoaded(why);
    WaitAtHallOfFame(world, host);
  }
}

// Plays the replay asked for, or tells why it cannot be played; another one asked for meanwhile
// plays next.
void WatchRequestedReplays(World& world, Host& host) {
  GameSession& session = world.session;
  while (!session.replayRequested.empty() && !session.newGameRequested) {
    const std::filesystem::path file = session.replayRequested;
    session.replayRequested.clear();
    const ReplayToPlay toPlay = ReadReplayToPlay(file, LevelFilePath(world));
    if (!toPlay.problem.ok()) {
      host.ReportReplayProblem(toPlay.problem);
      continue;
    }
    WatchReplay(world, host, toPlay.replay);
  }
  session.replayRequested.clear();
}

}  // namespace

void ResetForNewGame(World& world) {
  world.session.lives = world.settings.lives;
  world.session.score = 0;
  world.gobbler.shieldTimeLeft = 0;
  world.session.level = world.settings.startingLevel;
  world.sounds.Clear();
  world.sounds.Add(SoundCue::GameStart);  // heard with the first frame of the game
}

void MainLoop(World& world, Host& host, const std::filesystem::path& programFolder, const RunOptions& options) {
  GameSession& session = world.session;
  session.newGameRequested = false;
  InitGameData(world, programFolder);
  session.levelFile = options.levelFile;
  session.highScoreFile = options.highScoreFile;
  if (options.startingLevel > 0) world.settings.startingLevel = options.startingLevel;
  host.StartDrawing();
  host.SetViewSize(0);
  host.SetMenuState(MenuState::Title);
  host.Yield();
  if (!options.replayFile.empty()) {
    session.replayRequested = options.replayFile;
  } else if (options.startsAtOnce()) {
    session.newGameRequested = true;
  }
  WaitAtTitle(world, host);

  Screen from = Screen::Title;
  for (;;) {
    if (!session.newGameRequested) {
      WatchRequestedReplays(world, host);
      if (!session.newGameRequested) {
        WaitAt(from, world, host);
        continue;
      }
    }
    session.replayRequested.clear();  // New Game comes first
    TakeRequestedPack(world);

    GameRecording recording(world, host);
    Problem notStarted;
    const GameEnd end = PlayGames(world, recording.host(), notStarted);
    if (end == GameEnd::NotStarted) {
      // Nothing was played: back to the screen the game was asked for from.
      WaitAt(from, world, host, notStarted);
      continue;
    }
    // Left for another pack: neither its replay nor its result are kept, and the pack's game
    // starts at once.
    if (end == GameEnd::LeftForAnotherPack) continue;
    recording.SaveAtGameOver(options.replayWriteFaults);
    const Recorded recorded = RecordResult(world, host);
    recording.AfterHallOfFame(recorded.tookAPlace, recorded.tableRead, options.replayWriteFaults);
    from = Screen::HallOfFame;
    WaitAt(from, world, host);
  }
}

}  // namespace gv
