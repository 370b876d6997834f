// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/replay_inputs.h"

namespace gv {

// Moves a player's inputs and a game's starting conditions between the world and a replay. For
// recording, two snapshots from InputsOf are compared by InputChanges, which yields the events;
// for playback, StartReplayedGame sets up the world and ApplyInput puts the events back one at a
// time. Both sides must cover the same fields, or a replayed game drifts from the recorded one.
ReplayInputs InputsOf(const World& world) {
  return {world.gobbler.queuedDirection, world.settings, world.session.restartRequested};
}

void SetInputs(World& world, const ReplayInputs& inputs) {
  world.gobbler.queuedDirection = inputs.queuedDirection;
  world.settings = inputs.settings;
  world.session.restartRequested = inputs.restartRequested;
}

// Compares end states only, so a setting changed and changed back between the snapshots leaves no
// event. If lives go from 3 to 5 and speed from 2 to 4, the result is Lives 5, then Speed 4, both
// at the same moment.
std::vector<ReplayEvent> InputChanges(const ReplayInputs& before, const ReplayInputs& after, ReplayMoment at) {
  std::vector<ReplayEvent> events;
  const auto add = [&](ReplayInput input, std::int16_t value) { events.push_back({at, input, value}); };
  if (after.queuedDirection != before.queuedDirection) add(ReplayInput::Direction, static_cast<std::int16_t>(after.queuedDirection));
  const GameSettings& a = after.settings;
  const GameSettings& b = before.settings;
  if (a.lives != b.lives) add(ReplayInput::Lives, a.lives);
  if (a.bonusLifePoints != b.bonusLifePoints) add(ReplayInput::BonusLifePoints, a.bonusLifePoints);
  if (a.startingLevel != b.startingLevel) add(ReplayInput::StartingLevel, a.startingLevel);
  if (a.speed != b.speed) add(ReplayInput::Speed, a.speed);
  if (a.ghostAggressiveness != b.ghostAggressiveness) add(ReplayInput::GhostAggressiveness, a.ghostAggressiveness);
  // Only a handler sets it; the flow clears it when it acts on it.
  if (after.restartRequested && !before.restartRequested) add(ReplayInput::Restart, 0);
  return events;
}

void ApplyInput(World& world, const ReplayEvent& event) {
  GameSettings& s = world.settings;
  switch (event.input) {
    case ReplayInput::Direction: world.gobbler.queuedDirection = static_cast<Direction>(event.value); break;
    // A pause records steps that the tick ran, not a field of the world, so there is nothing to
    // set.
    case ReplayInput::Pause: break;
    case ReplayInput::Lives: s.lives = event.value; break;
    case ReplayInput::BonusLifePoints: s.bonusLifePoints = event.value; break;
    case ReplayInput::StartingLevel: s.startingLevel = event.value; break;
    case ReplayInput::Speed: s.speed = event.value; break;
    case ReplayInput::GhostAggressiveness: s.ghostAggressiveness = event.value; break;
    case ReplayInput::Restart: world.session.restartRequested = true; break;
  }
}

std::uint32_t SeedGame(World& world) {
  // The draw is cut to 32 bits before it seeds the generator, so the returned number is exactly
  // the one used and can start the same sequence again.
  const auto seed = static_cast<std::uint32_t>(world.random());
  world.random.seed(seed);
  return seed;
}

ReplayCarryOver CarryOverOf(const World& world) {
  ReplayCarryOver c;
  c.bonusProgress = world.session.bonusProgress;
  c.ghostsEatenInRow = world.session.ghostsEatenInRow;
  c.gobblerStepCounter = world.gobbler.stepCounter;
  c.pelletsEaten = world.sounds.pelletsEaten;
  for (std::size_t g = 0; g < c.ghosts.size(); ++g) {
    const GhostState& ghost = world.ghosts[g];
    // Filled by position: the order must follow the members of ReplayCarryOver::Ghost, as swapped
    // int16 values would still compile.
    c.ghosts[g] = {ghost.stepCounter, ghost.memoryX, ghost.memoryY, ghost.historyX, ghost.historyY};
  }
  return c;
}

void StartReplayedGame(World& world, const Replay& replay) {
  world.settings = replay.settings;
  world.random.seed(replay.seed);
  const ReplayCarryOver& c = replay.carryOver;
  world.session.bonusProgress = c.bonusProgress;
  world.session.ghostsEatenInRow = c.ghostsEatenInRow;
  world.gobbler.stepCounter = c.gobblerStepCounter;
  world.sounds.pelletsEaten = c.pelletsEaten;
  for (std::size_t g = 0; g < c.ghosts.size(); ++g) {
    GhostState& ghost = world.ghosts[g];
    ghost.stepCounter = c.ghosts[g].stepCounter;
    ghost.memoryX = c.ghosts[g].memoryX;
    ghost.memoryY = c.ghosts[g].memoryY;
    ghost.historyX = c.ghosts[g].historyX;
    ghost.historyY = c.ghosts[g].historyY;
  }
  // Cleared so that a death or a request left over in this world does not act on the replayed
  // game.
  world.session.gobblerDied = false;
  world.session.restartRequested = false;
  world.session.newGameRequested = false;
}

}  // namespace gv
