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

#include <array>
#include <cstdint>
#include <limits>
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
};

/// True when the coming tick is one in which the Gobbler steps (and so reads the queued direction).
bool GobblerStepsNextTick(const World& world);

class AutoPlayer {
public:
  /// A player for the level whose walls `graph` holds; the graph must outlive the player.
  explicit AutoPlayer(const MazeGraph& graph, PlayerStyle style = {});

  /// Call before every tick: when the Gobbler steps in it, presses the arrow of the chosen step.
  void BeforeTick(World& world);

  /// The step the player would take if the Gobbler stepped in the coming tick; None when walled in.
  Direction Choose(const World& world);

  /// Forgets the current target; call at the start of every life.
  void NewLife() {
    m_target = -1;
    m_hungryTicks = 0;
  }

private:
  struct Target {
    CellIndex cell = 0;
    int step = 0;   // the Gobbler's step that enters it
    int cost = 0;   // step, less a bonus for what it is worth
    bool pellet = false;
  };

  /// What a flood found: the cells it can reach safely and the biggest lead over the ghosts on one.
  struct Room {
    int cells = 0;
    int lead = std::numeric_limits<int>::min();
  };

  void Prepare(const World& world);
  bool Safe(CellIndex c, int step) const;
  int Lead(CellIndex c, int step) const;
  bool Roomy(const Room& room) const { return room.cells >= m_style.escapeCells; }
  Room Flood(CellIndex start, int startStep, int enoughCells, std::vector<Target>* targets);
  int TargetBonus(CellIndex c, int step) const;

  const MazeGraph& m_graph;
  PlayerStyle m_style;
  CellIndex m_target = -1;  // the target of the last decision, kept while it stays good
  int m_hungryTicks = 0;    // ticks since the last pellet was eaten
  int m_foodLeft = -1;

  // Per decision.
  std::vector<Target> m_targets;               // those one flood met, kept to spare the allocations
  std::vector<int> m_stepTick;                 // tick (from now) of the Gobbler's k-th step; [0] = 0
  std::array<int, kCellCount> m_threat{};      // earliest tick a healthy ghost may stand on the cell
  std::array<bool, kCellCount> m_avoid{};      // cells it will not step on (a slowing beer)
  std::array<std::int8_t, kCellCount> m_value{};  // 1 pellet, 2 sick ghost, 3 extra life
  int m_shieldSteps = 0;                       // Gobbler steps of shield left
  int m_lifeUntil = -1;                        // last tick the extra life is still shown

  // Flood scratch: a stamp per cell instead of clearing the marks.
  std::array<int, kCellCount> m_seen{};
  std::array<int, kCellCount> m_depth{};
  std::array<CellIndex, kCellCount> m_queue{};
  int m_stamp = 0;
};

}  // namespace gv::autoplay
