#include "game/world/flow/main_loop.h"

#include <utility>

#include "game/world/level/level_loader.h"
#include "game/world/state/saturating.h"
#include "game/world/flow/tick.h"
#include "game/world/flow/frame.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/rules/character_reset.h"

namespace gv {
namespace {

// How a game left its levels.
enum class GameEnd {
  NotStarted,  // its first level could not be loaded
  Restarted,   // Restart Game: dropped without a high-score check
  Over,        // the last life lost, the last level cleared, or a later level not loadable
};

// The screen New Game was chosen from; a game that cannot start goes back to it.
enum class Screen { Title, HallOfFame };

Problem Load(World& world, Host& host) {
  return LoadLevel(world, world.session.level, [&host](const SchemeSet& s) { return host.LoadSchemes(s); });
}

// The lives and ticks of one loaded level, until it is cleared, the game is over or restarted.
enum class LevelEnd { Cleared, Restarted, Over };

LevelEnd PlayLevel(World& world, Host& host) {
  GameSession& session = world.session;
  for (;;) {
    ResetCharacters(world);
    DrawFrame(world, host);
    host.SetPaused(true);  // every life begins on the pause screen
    do {
      RunTick(world, host);
      host.EndOfTick();
    } while (session.foodLeft > 0 && !session.gobblerDied && !session.restartRequested);
    world.sounds.Clear();  // heard with the last frame; the next life's first frame starts quiet

    if (session.restartRequested) {
      session.restartRequested = false;
      // A death in the restart's tick belongs to the dropped game, not to the next one.
      session.gobblerDied = false;
      return LevelEnd::Restarted;
    }
    if (session.gobblerDied) {
      session.gobblerDied = false;
      AddSaturated(session.lives, -1);
      if (session.lives < 0) return LevelEnd::Over;
      continue;  // a new life on the same board
    }
    return LevelEnd::Cleared;
  }
}

// One game from its first level; `notStarted` says why when that level cannot be loaded.
GameEnd PlayGame(World& world, Host& host, Problem& notStarted) {
  GameSession& session = world.session;
  if (Problem loaded = Load(world, host); !loaded.ok()) {
    notStarted = std::move(loaded);
    return GameEnd::NotStarted;
  }
  for (;;) {
    switch (PlayLevel(world, host)) {
      case LevelEnd::Restarted: return GameEnd::Restarted;
      case LevelEnd::Over: return GameEnd::Over;
      case LevelEnd::Cleared: break;
    }
    // The game ends on the last level's number.
    if (session.level + 1 > session.levelCount) return GameEnd::Over;
    const std::int16_t played = session.level;
    ++session.level;
    if (Problem loaded = Load(world, host); !loaded.ok()) {
      // Playing on the old board would be wrong: the game ends here, on the level last played.
      session.level = played;
      host.ReportLevelNotLoaded(loaded);
      return GameEnd::Over;
    }
  }
}

// Takes a qualifying score into the hall of fame and loads the table to show.
void RecordResult(World& world, Host& host) {
  GameSession& session = world.session;
  Problem problem;
  const auto unreadable = [](const FileStatus& s) {
    return ProblemFromFile(ProblemKind::HighScoresUnreadable, "The hall of fame could not be read.", s);
  };
  if (!session.levelFile.empty() && session.highScoreFile.empty()) {
    // A trial of another level file: its scores are not the hall of fame's, which is only shown.
    if (FileStatus s = ReadHighScores(world); !s) host.ReportHighScoresProblem(unreadable(s));
    return;
  }
  if (FileStatus s = LoadHighScores(world); !s) problem = unreadable(s);

  if (session.score > world.lowestHighScore) {
    session.highScoreName.clear();
    session.nameEntryDone = false;
    host.OpenNameEntry();
    while (!session.nameEntryDone) host.WaitForEvents();
    if (FileStatus s = InsertHighScore(world, session.highScoreName, session.level, session.score); !s) {
      problem = ProblemFromFile(ProblemKind::HighScoreNotSaved, "Your result could not be saved in the hall of fame.", s);
    }
  }

  if (FileStatus s = LoadHighScores(world); !s && problem.ok()) problem = unreadable(s);
  if (!problem.ok()) host.ReportHighScoresProblem(problem);
}

void WaitAtTitle(World& world, Host& host) {
  GameSession& session = world.session;
  const auto presentIfAsked = [&] {
    if (session.repaintRequested) {
      host.PresentTitle();
      session.repaintRequested = false;
    }
  };
  presentIfAsked();
  while (!session.newGameRequested) {
    host.WaitForEvents();
    if (session.newGameRequested) break;
    presentIfAsked();
  }
}

void WaitAtHallOfFame(World& world, Host& host) {
  host.PresentHallOfFame(world.highScores);
  while (!world.session.newGameRequested) {
    host.WaitForEvents();
    if (world.session.newGameRequested) break;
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
  if (options.startsAtOnce()) session.newGameRequested = true;
  WaitAtTitle(world, host);

  Screen from = Screen::Title;
  for (;;) {
    TakeRequestedPack(world);
    host.SetMenuState(MenuState::Playing);
    session.newGameRequested = false;
    ResetForNewGame(world);
    Problem notStarted;
    switch (PlayGame(world, host, notStarted)) {
      case GameEnd::Restarted: continue;
      case GameEnd::NotStarted:
        // Nothing was played: back to the screen the game was asked for from, ready for New Game.
        if (from == Screen::Title) {
          host.SetMenuState(MenuState::Title);
          host.PresentTitle();
          host.ReportLevelNotLoaded(notStarted);
          WaitAtTitle(world, host);
        } else {
          host.SetMenuState(MenuState::GameOver);
          host.ReportLevelNotLoaded(notStarted);
          WaitAtHallOfFame(world, host);
        }
        continue;
      case GameEnd::Over: break;
    }
    RecordResult(world, host);
    host.SetMenuState(MenuState::GameOver);
    from = Screen::HallOfFame;
    WaitAtHallOfFame(world, host);
  }
}

}  // namespace gv
