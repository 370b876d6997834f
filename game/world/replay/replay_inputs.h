// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a replay records and restores: the inputs the window's handlers give the world (the queued
// direction, the settings, a confirmed restart), and the state a game starts from.

#include <cstdint>
#include <vector>

#include "game/world/replay/replay.h"
#include "game/world/state/world.h"

namespace gv {

/// The inputs of the world that handlers set (the pause switch is the host's, and recorded apart).
struct ReplayInputs {
  Direction queuedDirection = Direction::None;
  GameSettings settings;
  bool restartRequested = false;
  bool operator==(const ReplayInputs&) const = default;
};

ReplayInputs InputsOf(const World& world);
/// Puts `inputs` into the world.
void SetInputs(World& world, const ReplayInputs& inputs);

/// The events that turn `before` into `after`, all at `at`, in a fixed order.
std::vector<ReplayEvent> InputChanges(const ReplayInputs& before, const ReplayInputs& after, ReplayMoment at);

/// Gives the world one recorded input (a Pause is the host's and changes nothing here).
void ApplyInput(World& world, const ReplayEvent& event);

/// At New Game: draws the game's own seed from the world's generator and seeds the generator with
/// it, so that the game's randomness follows from that one number. Returns the seed.
std::uint32_t SeedGame(World& world);

/// The counters the game inherits from earlier games, as they stand.
ReplayCarryOver CarryOverOf(const World& world);

/// The world as the recorded game found it at New Game: its settings, its seed and the counters
/// it inherited; the flags of a running game clear. ResetForNewGame comes next, as in any game.
void StartReplayedGame(World& world, const Replay& replay);

}  // namespace gv
