// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game of the main flow, from New Game to its end: its levels, its lives and ticks. The main
// loop plays the player's games with it, and a replay plays its recorded game the same way.

#include "game/world/flow/host.h"
#include "game/world/state/problem.h"
#include "game/world/state/world.h"

namespace gv {

/// How a game ended.
enum class GameEnd {
  NotStarted,  // its first level could not be loaded
  Over,        // the last life lost, the last level cleared, or a later level not loadable
  LeftForAnotherPack,  // restarted for a pack the player opened (Game > Open Level File)
};

/// Plays a game from New Game: the menu for playing, the lives and level from the settings, then
/// level after level. A confirmed restart starts the game afresh at once, without a high-score
/// check, and the call goes on with it, unless the player opened another pack: the game then ends
/// there, for the main loop to start the pack's. `notStarted` says why when a game cannot load its
/// first level.
GameEnd PlayGames(World& world, Host& host, Problem& notStarted);

}  // namespace gv
