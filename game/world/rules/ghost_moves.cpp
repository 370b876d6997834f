// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/ghost_moves.h"

#include <random>

#include "game/world/state/saturating.h"
#include "game/world/rules/grid_helpers.h"

namespace gv {
namespace {

// Each ghost whose delay has run out scores its four neighbouring cells, takes the best one and
// steps there, wrapping at the border. History, the sight of the Gobbler and a remembered cell
// make up the score, and the world's generator settles the choice. Ghosts are handled from 1 to 4
// and draw from that one generator in turn, so changing the order changes the game a seed
// produces.
constexpr std::int16_t kClosedScore = -999;

// One range spans healthy and sick codes, so any code placed between them would count as a ghost
// too.
constexpr bool IsAnyGhostCode(std::int16_t code) { return code >= GhostCode(1, 1) && code <= SickGhostCode(4); }

constexpr int Opposite(int d) {
  switch (d) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    default: return 3;
  }
}

bool InsideBoard(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

// Walks from the ghost's cell along `step` up to the border or a wall; never wraps.
int LineOfSightScore(World& world, GhostState& ghost, Step step) {
  int score = 0;
  int cx = ghost.x + step.dx;
  int cy = ghost.y + step.dy;
  while (InsideBoard(cx, cy) && !IsWallCode(world.board.at(cx, cy))) {
    if (cx == world.gobbler.x && cy == world.gobbler.y) {
      if (ghost.sick) {
        score -= world.settings.ghostAggressiveness;
      } else {
        score += world.settings.ghostAggressiveness;
        // Seen at once by the memory test below and by the directions scored after this one.
        ghost.memoryX = static_cast<std::int16_t>(cx);
        ghost.memoryY = static_cast<std::int16_t>(cy);
      }
    }
    // A healthy ghost that has just seen the Gobbler passes this test on the same cell: with an
    // aggressiveness of 10, the sighting is worth 13. A sick ghost leaves the memory as it was.
    if (cx == ghost.memoryX && cy == ghost.memoryY) score += 3;
    if (IsAnyGhostCode(world.actorLayer.at(cx, cy))) score -= 1;
    cx += step.dx;
    cy += step.dy;
  }
  return score;
}

// A uniform draw per tied direction, again until one draw is the highest.
int BreakTie(World& world, std::array<DirectionCandidate, 4>& c, std::int16_t best) {
  std::uniform_int_distribution<int> percent(0, 99);
  std::int16_t top = 0;
  for (;;) {
    // Directions that are not tied get 0, so a tied one needs a draw above 0 to win. Draws of 57
    // and 57 are repeated, 57 and 12 settle it. Even a single best direction uses up a draw.
    for (DirectionCandidate& cand : c) cand.draw = cand.score == best ? static_cast<std::int16_t>(percent(world.random)) : 0;
    top = MaxOfFour(c[0].draw, c[1].draw, c[2].draw, c[3].draw);
    if (CountEqualOfFour(c[0].draw, c[1].draw, c[2].draw, c[3].draw, top) == 1) break;
  }
  for (int d = 0; d < 4; ++d) {
    if (c[static_cast<std::size_t>(d)].draw == top) return d;
  }
  return 0;  // not reached: exactly one draw equals top
}

}  // namespace

// Scoring can also change the ghost's memory cell, so a second call need not give the same scores.
std::array<DirectionCandidate, 4> ScoreGhostDirections(World& world, Yielder& yielder, int g) {
  GhostState& ghost = world.ghost(g);
  std::array<DirectionCandidate, 4> c{};
  for (int d = 1; d <= 4; ++d) {
    DirectionCandidate& cand = c[static_cast<std::size_t>(d - 1)];
    cand.step = StepOf(static_cast<Direction>(d));
    cand.open = !IsWall(world, ghost.x + cand.step.dx, ghost.y + cand.step.dy);
  }
  for (int d = 1; d <= 4; ++d) {
    DirectionCandidate& cand = c[static_cast<std::size_t>(d - 1)];
    if (!cand.open) {
      // Skipped before the turning back test, so a ghost that faces a wall pays nothing for
      // reversing.
      cand.score = kClosedScore;
      continue;
    }
    // May already hold the -1 from an earlier direction: for a ghost heading in direction 1,
    // direction 2 starts at -1.
    int score = cand.score;
    if (cand.step.dx == ghost.dirX && cand.step.dy == ghost.dirY) {
      // Turning back costs: the opposite direction pays, whenever it is scored.
      AddSaturated(c[static_cast<std::size_t>(Opposite(d) - 1)].score, -1);
    }
    score -= 2 * CountGhostHistory(world, yielder, g, static_cast<std::int16_t>(ghost.x + cand.step.dx),
                                   static_cast<std::int16_t>(ghost.y + cand.step.dy));
    // A remembered cell is dropped once reached, before the walk, so that a new sighting can
    // replace it.
    if (ghost.memoryX == ghost.x && ghost.memoryY == ghost.y) {
      ghost.memoryX = 0;
      ghost.memoryY = 0;
    }
    score += LineOfSightScore(world, ghost, cand.step);
    cand.score = Saturate16(score);
  }
  return c;
}

void MoveGhosts(World& world, Yielder& yielder) {
  for (int g = 1; g <= 4; ++g) {
    GhostState& ghost = world.ghost(g);
    CountUp(ghost.stepCounter);
    // With a delay of 3 and a speed of 2, the ghost moves when its counter reaches 5.
    if (ghost.stepCounter < ghost.currentDelay + world.settings.speed) continue;
    ghost.stepCounter = 0;

    std::array<DirectionCandidate, 4> c = ScoreGhostDirections(world, yielder, g);
    int open = 0;
    for (const DirectionCandidate& cand : c) open += cand.open ? 1 : 0;
    if (open == 0) continue;  // walled in on all four sides

    const std::int16_t best = MaxOfFour(c[0].score, c[1].score, c[2].score, c[3].score);
    const DirectionCandidate& chosen = c[static_cast<std::size_t>(BreakTie(world, c, best))];
    ghost.dirX = static_cast<std::int16_t>(chosen.step.dx);
    ghost.dirY = static_cast<std::int16_t>(chosen.step.dy);
    ghost.x = static_cast<std::int16_t>(WrapCoordinate(ghost.x + ghost.dirX));
    ghost.y = static_cast<std::int16_t>(WrapCoordinate(ghost.y + ghost.dirY));
    PushGhostHistory(world, yielder, g, ghost.x, ghost.y);
  }
}

}  // namespace gv
