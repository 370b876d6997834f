// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game on one level, played by the automated player without a window: the level as the game
// loads it, every life started at once (no pause), the real tick, the real rules of lives.

#include <cstdint>
#include <stop_token>

#include "game/autoplay/auto_player.h"
#include "game/autoplay/maze_graph.h"
#include "game/world/flow/quiet_host.h"
#include "game/world/state/world.h"
#include "shared/levelfile/level_record.h"

namespace gv::autoplay {

/// The settings a game is played with, as the configuration dialog has them.
struct PlaySettings {
  std::int16_t lives = 5;
  std::int16_t speed = 0;
  std::int16_t ghostAggressiveness = 5;
  std::int16_t bonusLifePoints = 1000;
};

/// How one game went.
struct GameResult {
  bool clearedInFirstLife = false;
  bool cleared = false;         // before the last life was lost
  bool unfinished = false;      // stopped at the time limit (or cancelled) with lives left
  int livesLost = 0;
  int pelletsFirstLife = 0;     // food and shield pellets eaten before the first death
  long ticksFirstLife = 0;      // ticks survived in the first life (all of it when never caught)
  long ticks = 0;               // ticks of the whole game
};

/// The world at the start of a game on `level`: start-up values, the settings, the generator
/// seeded with `seed`, the level applied and the characters on their start cells. False when a
/// start cell lies outside the board.
bool StartGame(World& world, const LevelRecord& level, const PlaySettings& settings, std::uint32_t seed);

/// Plays one game on `level` (whose walls `graph` holds) until it is cleared, the last life is
/// lost, `maxTicks` have passed or a stop is requested. The level's start cells must lie on the
/// board (StartCellsOnBoard).
GameResult PlayGame(const LevelRecord& level, const MazeGraph& graph, const PlaySettings& settings,
                    std::uint32_t seed, long maxTicks, const PlayerStyle& style = {},
                    std::stop_token stop = {});

}  // namespace gv::autoplay
