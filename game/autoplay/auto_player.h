// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A careful automated player for the Gobbler. Before every tick in which the Gobbler will step it
// presses the arrow of its choice, as a player with perfect information and no reaction time would.
//
// How it plays: it assumes the worst of every healthy ghost (that it walks the shortest way to any
// cell at its own pace, turning back whenever it likes) and so knows, for every cell, the earliest
// tick a ghost may stand there. A cell is safe when the Gobbler can enter and leave it before that.
// From each open neighbour it floods the cells it can reach safely, and goes for the nearest pellet
// among them, but only for one after which it can still reach enough cells safely: so it walks into
// a dead end only when it can get out in time. While a shield lasts it chases the sick ghosts it can
// catch before the shield runs out, and it fetches an extra life it can reach. When no pellet is safe
// it edges towards the nearest one by a safe step, and when no step is safe it takes the one that
// leaves it the most room.
//
// Its style makes it more human (player_profiles.h names the usual ones): it may see the ghosts
// late (reaction time), reckon with them only a few steps ahead (foresight), take a share of its
// turns late or wrong (mistakes), and risk more for a pellet or a fruit (greed). Its mistakes come
// from a random stream of its own, so they never change the world's.

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "game/autoplay/maze_graph.h"
#include "game/world/state/world.h"

namespace gv::autoplay {

/// How careful the player is.
struct PlayerStyle {
  /// Cells the Gobbler must be able to reach ahead of every ghost from a step it takes and from a
  /// pellet it goes for.
  int escapeCells = 10;
  /// Ticks of lead over the earliest ghost it wants on every cell it enters.
  int safetyTicks = 0;
  /// Gobbler steps of shield it keeps in hand when it chases a sick ghost.
  int shieldReserve = 4;
  /// Ticks without a pellet after which it stops insisting on a way out of where a pellet lies.
  int patienceTicks = 20 * 240;
  /// Gobbler steps it looks ahead.
  int horizon = 48;

  // The human side; the defaults are a player with perfect information and no reaction time.
  /// Ticks between the world the player sees and the press it makes of it: each decision is made
  /// on the ghosts and items as they were that long before (it knows its own Gobbler and pellets).
  int reactionTicks = 0;
  /// Gobbler steps ahead within which it reckons with a ghost; a ghost that can only arrive later
  /// is not seen coming. 0: no limit.
  int foresightSteps = 0;
  /// Share of its turns (0..1) taken late (the Gobbler holds its course one step more) or wrong
  /// (another open way), half each.
  double mistakes = 0;
  /// 0..1: how much it risks for a pellet or a fruit. At 0 it insists on `escapeCells` of way out
  /// after a pellet and ignores the fruit; at 1 it asks no way out and makes detours for fruit.
  double greed = 0;
};

/// True when the coming tick is one in which the Gobbler steps (and so reads the queued direction).
bool GobblerStepsNextTick(const World& world);

class AutoPlayer {
public:
  /// A player for the level whose walls `graph` holds; the graph must outlive the player.
  /// `seed` starts the player's own random stream (its mistakes).
  explicit AutoPlayer(const MazeGraph& graph, PlayerStyle style = {}, std::uint32_t seed = 1);

  /// Call before every tick: when the Gobbler steps in it, presses the arrow of the chosen step.
  void BeforeTick(World& world);

  /// The step the player would take if the Gobbler stepped in the coming tick; None when walled in.
  /// It plans on the ghosts and items as it sees them: as BeforeTick saw them `reactionTicks`
  /// before, or as they are when it has seen nothing yet this life.
  Direction Choose(const World& world);

  /// Forgets the current target and what it saw; call at the start of every life.
  void NewLife() {
    m_target = -1;
    m_hungryTicks = 0;
    m_viewsCount = 0;
  }

private:
  struct Target {
    CellIndex cell = 0;
    int step = 0;   // the Gobbler's step that enters it
    int cost = 0;   // step, less a bonus for what it is worth
    bool wayOut = false;  // a pellet or a fruit: worth it only with a way out afterwards
  };

  /// What the player saw of the world at one tick.
  struct View {
    std::array<GhostState, 4> ghosts{};
    std::array<ItemState, 4> items{};
  };

  /// What a flood found: the cells it can reach safely and the biggest lead over the ghosts on one.
  struct Room {
    int cells = 0;
    int lead = std::numeric_limits<int>::min();
  };

  void See(const World& world);
  const View& Seen(const World& world);
  void Prepare(const World& world, const View& seen);
  bool Safe(CellIndex c, int step) const;
  int Lead(CellIndex c, int step) const;
  bool Roomy(const Room& room) const { return room.cells >= m_style.escapeCells; }
  Direction Mistaken(const World& world, Direction chosen);
  /// Decides with the lead m_margin; false when cornered (no step leaves room).
  bool Pick(const World& world, Direction& direction);
  Room Flood(CellIndex start, int startStep, int enoughCells, std::vector<Target>* targets);
  int TargetBonus(CellIndex c, int step) const;

  const MazeGraph& m_graph;
  PlayerStyle m_style;
  int m_margin = 0;        // the lead a cell needs to be safe, for the decision under way
  int m_pelletEscape = 0;  // cells of way out it insists on after a pellet or a fruit
  int m_fruitBonus = -1;   // steps of detour a fruit is worth; -1: none
  std::mt19937 m_random;   // the player's own stream: its mistakes

  // What it saw at the last reactionTicks + 1 ticks of this life, oldest first from m_viewsHead.
  std::vector<View> m_views;
  std::size_t m_viewsHead = 0;
  std::size_t m_viewsCount = 0;
  View m_now;  // the view of a player that sees at once
  CellIndex m_target = -1;  // the target of the last decision, kept while it stays good
  int m_hungryTicks = 0;    // ticks since the last pellet was eaten
  int m_foodLeft = -1;

  // Per decision.
  std::vector<Target> m_targets;               // those one flood met, kept to spare the allocations
  std::vector<int> m_stepTick;                 // tick (from now) of the Gobbler's k-th step; [0] = 0
  std::array<int, kCellCount> m_threat{};      // earliest tick a healthy ghost may stand on the cell
  std::array<bool, kCellCount> m_avoid{};      // cells it will not step on (a slowing beer)
  std::array<std::int8_t, kCellCount> m_value{};  // 1 pellet, 2 sick ghost, 3 extra life, 4 fruit
  std::array<int, kCellCount> m_until{};       // last tick an item on the cell is still shown
  int m_shieldSteps = 0;                       // Gobbler steps of shield left

  // Flood scratch: a stamp per cell instead of clearing the marks.
  std::array<int, kCellCount> m_seen{};
  std::array<int, kCellCount> m_depth{};
  std::array<CellIndex, kCellCount> m_queue{};
  int m_stamp = 0;
};

}  // namespace gv::autoplay
