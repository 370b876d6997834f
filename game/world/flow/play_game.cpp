// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/play_game.h"

#include <utility>

#include "game/world/flow/frame.h"
#include "game/world/flow/main_loop.h"
#include "game/world/flow/tick.h"
#include "game/world/level/level_loader.h"
#include "game/world/rules/character_reset.h"
#include "game/world/state/saturating.h"

namespace gv {
namespace {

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

enum class OneGame { NotStarted, Restarted, Over };

// One game from its first level; `notStarted` says why when that level cannot be loaded.
OneGame PlayGame(World& world, Host& host, Problem& notStarted) {
  GameSession& session = world.session;
  if (Problem loaded = Load(world, host); !loaded.ok()) {
    notStarted = std::move(loaded);
    return OneGame::NotStarted;
  }
  for (;;) {
    switch (PlayLevel(world, host)) {
      case LevelEnd::Restarted: return OneGame::Restarted;
      case LevelEnd::Over: return OneGame::Over;
      case LevelEnd::Cleared: break;
    }
    // The game ends on the last level's number.
    if (session.level + 1 > session.levelCount) return OneGame::Over;
    const std::int16_t played = session.level;
    ++session.level;
    if (Problem loaded = Load(world, host); !loaded.ok()) {
      // Playing on the old board would be wrong: the game ends here, on the level last played.
      session.level = played;
      host.ReportLevelNotLoaded(loaded);
      return OneGame::Over;
    }
  }
}

}  // namespace

GameEnd PlayGames(World& world, Host& host, Problem& notStarted) {
  for (;;) {
    host.SetMenuState(MenuState::Playing);
    world.session.newGameRequested = false;
    ResetForNewGame(world);
    switch (PlayGame(world, host, notStarted)) {
      case OneGame::Restarted:
        if (world.session.requestedPack) return GameEnd::LeftForAnotherPack;
        continue;
      case OneGame::NotStarted: return GameEnd::NotStarted;
      case OneGame::Over: return GameEnd::Over;
    }
  }
}

}  // namespace gv
