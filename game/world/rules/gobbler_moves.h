// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Gobbler: the arrow keys and its step, timers, eating and pickups.

#include "game/world/state/world.h"

namespace gv {

/// The four keys that steer the Gobbler.
enum class ArrowKey { Left, Up, Right, Down };

/// The direction an arrow key asks for.
constexpr Direction DirectionOfArrow(ArrowKey key) {
  switch (key) {
    case ArrowKey::Left: return Direction::Left;
    case ArrowKey::Up: return Direction::Up;
    case ArrowKey::Right: return Direction::Right;
    case ArrowKey::Down: return Direction::Down;
  }
  return Direction::None;
}

/// The arena's key handler: stores the key's direction as the queued direction, at any time.
void KeyDown(World& world, ArrowKey key);

/// One tick of the Gobbler: the step gate and rest, then on a moving pass the bonus life, the
/// shield and drunk timers, the step, and what it eats or picks up where it stands.
void MoveGobbler(World& world);

}  // namespace gv
