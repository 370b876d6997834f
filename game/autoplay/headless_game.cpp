// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/headless_game.h"

#include "game/world/flow/main_loop.h"
#include "game/world/flow/tick.h"
#include "game/world/level/level_loader.h"
#include "game/world/rules/character_reset.h"
#include "game/world/state/saturating.h"

namespace gv::autoplay {
namespace {

// How often a game looks at its stop request.
constexpr long kStopCheckTicks = 4096;

}  // namespace

// On false the world has already been reset, given its settings and seeded, but no level has been
// applied, so the caller must not play it.
bool StartGame(World& world, const LevelRecord& level, const PlaySettings& settings, std::uint32_t seed) {
  world = World{};
  InitGameData(world, {});
  world.settings.lives = settings.lives;
  world.settings.speed = settings.speed;
  world.settings.ghostAggressiveness = settings.ghostAggressiveness;
  world.settings.bonusLifePoints = settings.bonusLifePoints;
  world.settings.startingLevel = 1;
  world.random.seed(seed);
  if (!StartCellsOnBoard(level)) return false;
  ApplyLevel(world, level);
  world.session.levelCount = 1;
  ResetForNewGame(world);
  ResetCharacters(world);
  return true;
}

GameResult PlayGame(const LevelRecord& level, const MazeGraph& graph, const PlaySettings& settings,
                    std::uint32_t seed, long maxTicks, const PlayerStyle& style, std::stop_token stop) {
  GameResult result;
  World world;
  if (!StartGame(world, level, settings, seed)) {
    result.unfinished = true;
    return result;
  }
  QuietHost host;
  AutoPlayer player(graph, style, seed);
  GameSession& session = world.session;
  // Taken before the first tick, so the pellets of the first life are this count minus what is
  // left when that life ends.
  const int pellets = session.foodLeft;
  bool firstLife = true;

  for (;;) {
    // One life, as the main loop runs it: at least one tick, then until cleared, caught or stopped.
    player.NewLife();
    long lifeTicks = 0;
    bool stopped = false;
    do {
      player.BeforeTick(world);
      RunTick(world, host);
      ++lifeTicks;
      ++result.ticks;
      // The tick limit counts over all lives and is tested every tick, while the stop token is
      // looked at only when the count is a multiple of kStopCheckTicks.
      if (result.ticks >= maxTicks || (result.ticks % kStopCheckTicks == 0 && stop.stop_requested())) stopped = true;
    } while (session.foodLeft > 0 && !session.gobblerDied && !stopped);

    if (firstLife) {
      result.ticksFirstLife = lifeTicks;
      result.pelletsFirstLife = pellets - session.foodLeft;
    }
    // A death in the tick that eats the last pellet counts first, as in the game.
    if (session.gobblerDied) {
      // Left set, the flag would end the next life after a single tick.
      session.gobblerDied = false;
      ++result.livesLost;
      AddSaturated(session.lives, -1);
      // Tested after the subtraction: with 2 in session.lives, deaths take it to 1 and 0 and play
      // goes on, and the third takes it to -1 and ends the game, neither cleared nor unfinished.
      if (session.lives < 0) return result;
      if (stopped) {
        result.unfinished = true;
        return result;
      }
      firstLife = false;
      ResetCharacters(world);
      continue;
    }
    // Food is looked at before the stop, so a board emptied in the very tick that hits the limit
    // still counts as cleared.
    if (session.foodLeft == 0) {
      result.cleared = true;
      result.clearedInFirstLife = firstLife;
    } else {
      result.unfinished = true;
    }
    return result;
  }
}

}  // namespace gv::autoplay
