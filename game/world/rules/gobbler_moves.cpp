// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/gobbler_moves.h"

#include "game/world/rules/grid_helpers.h"
#include "game/world/state/saturating.h"
#include "game/world/state/scoring.h"

namespace gv {
namespace {

// Drives the Gobbler through a two-phase step: the gate lets a tick through, one pass closes the
// mouth and rests, the next opens it and does the work. On that working pass the timers run first,
// then the move, then eating from the board, then the pickup from the actor layer, each reading
// the position the move left behind. Sickness is shared with the ghosts through their sick flag
// and current delay, which a shield pellet sets and the end of the shield resets. Key presses
// leave a queued direction that the next move reads.
void MakeGhostsSick(World& world) {
  for (GhostState& ghost : world.ghosts) {
    ghost.sick = true;
    ghost.currentDelay = ghost.sickMoveDelay;
  }
}

void EndShield(World& world) {
  for (GhostState& ghost : world.ghosts) {
    ghost.sick = false;
    ghost.currentDelay = ghost.moveDelay;
  }
  // The next shield counts its eaten ghosts from the start again.
  world.session.ghostsEatenInRow = 0;
}

// While the sick ghosts blink, a warning sounds every few steps until the shield is over.
constexpr int kSickWarningEvery = 4;

// Called after the countdown, so with a blink span of 20 the warnings fall at 20, 16, 12, 8 and 4
// steps left. Once no ghost is sick any more, it stays silent.
bool IsSickWarningStep(const World& world) {
  const int t = world.gobbler.shieldTimeLeft;
  if (t > kSickBlinkSteps || t % kSickWarningEvery != 0) return false;
  for (const GhostState& ghost : world.ghosts)
    if (ghost.sick) return true;
  return false;
}

void AddPoints(World& world, int points) {
  AddSaturated(world.session.score, points);
  AddSaturated(world.session.bonusProgress, points);
}

// Passes every max(1, ceil(D / 2)) ticks; the Gobbler moves at every second pass.
bool StepGatePasses(World& world) {
  GobblerState& gob = world.gobbler;
  CountUp(gob.stepCounter);
  // A delay of 5 fails at counts 1 and 2 (5 > 2, 5 > 4) and passes at 3, so the Gobbler moves
  // every sixth tick. A delay of 2 or less passes at every tick.
  const int delay = gob.currentDelay + world.settings.speed;
  // D / 2 > stepCounter, without the fraction.
  if (delay > 2 * gob.stepCounter) return false;
  gob.stepCounter = 0;
  return true;
}

void RunTimers(World& world) {
  GobblerState& gob = world.gobbler;
  // The threshold must be exceeded, not just reached, and points beyond it are dropped by the
  // reset. Points eaten in this step are looked at on the next moving pass.
  if (world.session.bonusProgress > world.settings.bonusLifePoints) {
    CountUp(world.session.lives);
    world.session.bonusProgress = 0;
    world.sounds.Add(SoundCue::ExtraLife);
  }
  if (gob.shieldTimeLeft > 0) {
    --gob.shieldTimeLeft;
    if (gob.shieldTimeLeft == 0) EndShield(world);
    else if (IsSickWarningStep(world)) world.sounds.Add(SoundCue::SickWarning);
  }
  if (gob.drunkTimeLeft > 0) {
    --gob.drunkTimeLeft;
    if (gob.drunkTimeLeft == 0) gob.currentDelay = gob.moveDelay;
  }
}

void TakeStep(World& world) {
  GobblerState& gob = world.gobbler;
  Step wanted{gob.dirX, gob.dirY};
  // The queued direction is not cleared here, so a turn asked for too early is tried again at each
  // step until it opens.
  if (gob.queuedDirection != Direction::None) wanted = StepOf(gob.queuedDirection);

  int tx = WrapCoordinate(gob.x + wanted.dx);
  int ty = WrapCoordinate(gob.y + wanted.dy);
  if (!IsWall(world, tx, ty)) {
    gob.dirX = static_cast<std::int16_t>(wanted.dx);
    gob.dirY = static_cast<std::int16_t>(wanted.dy);
  } else {
    // The turn is closed: hold the course if that is open.
    tx = WrapCoordinate(gob.x + gob.dirX);
    ty = WrapCoordinate(gob.y + gob.dirY);
    // Blocked both ways, the Gobbler keeps its place and course.
    if (IsWall(world, tx, ty)) return;
  }
  gob.x = static_cast<std::int16_t>(tx);
  gob.y = static_cast<std::int16_t>(ty);
}

void EatFromBoard(World& world) {
  GobblerState& gob = world.gobbler;
  std::int16_t& cell = world.board.at(gob.x, gob.y);
  if (cell == CellFood) {
    cell = CellEmpty;
    --world.session.foodLeft;
    AddPoints(world, kFoodUnits);
    SoundCues& sounds = world.sounds;
    sounds.Add(SoundCue::Pellet, static_cast<std::int16_t>(sounds.pelletsEaten % 2));
    CountUp(sounds.pelletsEaten);
    if (sounds.pelletsEaten == 32767) sounds.pelletsEaten = 1;  // keeps the tones alternating
  } else if (cell == CellShieldPellet) {
    cell = CellEmpty;
    // Food and shield pellets share one count, so both must be gone before the level is cleared.
    --world.session.foodLeft;
    // A running shield starts again from its full length.
    gob.shieldTimeLeft = gob.shieldTime;
    MakeGhostsSick(world);
    AddPoints(world, kShieldPelletUnits);
    world.sounds.Add(SoundCue::ShieldPellet);
  } else {
    return;
  }
  // Reached only after something was eaten, so standing on an empty cell does not repeat the cue.
  if (world.session.foodLeft == 0) world.sounds.Add(SoundCue::LevelCleared);
}

void TakeItem(World& world) {
  GobblerState& gob = world.gobbler;
  ItemKind kind;
  switch (world.actorLayer.at(gob.x, gob.y)) {
    case CellBeer:
      kind = ItemKind::Beer;
      gob.currentDelay = gob.drunkMoveDelay;
      gob.drunkTimeLeft = gob.drunkTime;
      world.sounds.Add(SoundCue::Beer);
      break;
    case CellBerry:
      kind = ItemKind::Berry;
      AddPoints(world, kBerryUnits);
      world.sounds.Add(SoundCue::Berry);
      break;
    case CellCherry:
      kind = ItemKind::Cherry;
      AddPoints(world, kCherryUnits);
      world.sounds.Add(SoundCue::Cherry);
      break;
    case CellLife:
      kind = ItemKind::Life;
      CountUp(world.session.lives);
      world.sounds.Add(SoundCue::LifeItem);
      break;
    default: return;  // nothing, or a ghost: the collision rules deal with ghosts
  }
  // The amount left was already lowered when the item appeared; zeroing the ticks starts the wait
  // for its next appearance.
  ItemState& item = world.item(static_cast<int>(kind));
  item.visible = false;
  item.ticks = 0;
}

}  // namespace

void KeyDown(World& world, ArrowKey key) { world.gobbler.queuedDirection = DirectionOfArrow(key); }

void MoveGobbler(World& world) {
  if (!StepGatePasses(world)) return;
  GobblerState& gob = world.gobbler;
  if (gob.mouthOpen) {
    gob.mouthOpen = false;  // the rest between two steps
    return;
  }
  gob.mouthOpen = true;
  RunTimers(world);
  TakeStep(world);
  EatFromBoard(world);
  TakeItem(world);
}

}  // namespace gv
