// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the main loop does between lives and levels, kept cheap for a benchmark: a caught Gobbler
// starts again at once and a cleared board is laid out afresh, so the level goes on for ever.

#include <cstdint>

#include "game/world/rules/character_reset.h"
#include "game/world/state/world.h"

namespace gv::bench {

inline void KeepPlaying(World& world, const Grid& fullBoard, std::int16_t fullFood) {
  if (world.session.gobblerDied) {
    world.session.gobblerDied = false;
    ResetCharacters(world);
  }
  if (world.session.foodLeft == 0) {
    world.board = fullBoard;
    world.session.foodLeft = fullFood;
  }
}

}  // namespace gv::bench
