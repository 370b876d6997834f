#include "game/autoplay/auto_player.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "game/world/rules/gobbler_moves.h"

namespace gv::autoplay {
namespace {

constexpr int kNever = std::numeric_limits<int>::max() / 4;

// Value marks of the cells worth going for.
constexpr std::int8_t kPellet = 1;
constexpr std::int8_t kSickGhost = 2;
constexpr std::int8_t kExtraLife = 3;

// Steps a sick ghost or an extra life may lie further than a pellet and still come first.
constexpr int kSickGhostBonus = 6;
constexpr int kExtraLifeBonus = 15;

// A lead beyond this many ticks counts as this many: far enough is far enough.
constexpr int kLongLead = 2400;

// Cells around a sick ghost's start cell on which the player will not eat it.
constexpr int kHomeRadius = 2;

// Pellets whose way out is checked per step, nearest first: the thinking stays within a tick's cost.
constexpr int kEscapeChecks = 4;
// Steps by which another target must be nearer before the player gives up the one it goes for.
constexpr int kKeepSteps = 2;

// The gate passes once its counter reaches max(1, ceil(D / 2)).
int GatePass(int delay) { return std::max(1, (delay + 1) / 2); }

ArrowKey ArrowOf(Direction d) {
  switch (d) {
    case Direction::Up: return ArrowKey::Up;
    case Direction::Down: return ArrowKey::Down;
    case Direction::Left: return ArrowKey::Left;
    case Direction::Right: return ArrowKey::Right;
    case Direction::None: break;
  }
  return ArrowKey::Up;
}

bool Drunk(const World& world) { return world.gobbler.drunkTimeLeft > 0; }

}  // namespace

bool GobblerStepsNextTick(const World& world) {
  const GobblerState& gob = world.gobbler;
  if (gob.mouthOpen) return false;  // the next pass is a rest
  const int counter = std::min<int>(gob.stepCounter + 1, std::numeric_limits<std::int16_t>::max());
  return gob.currentDelay + world.settings.speed <= 2 * counter;
}

AutoPlayer::AutoPlayer(const MazeGraph& graph, PlayerStyle style) : m_graph(graph), m_style(style) {
  m_style.horizon = std::max(1, m_style.horizon);
}

void AutoPlayer::BeforeTick(World& world) {
  if (world.session.foodLeft != m_foodLeft) {
    m_foodLeft = world.session.foodLeft;
    m_hungryTicks = 0;
  } else if (m_hungryTicks < std::numeric_limits<int>::max()) {
    ++m_hungryTicks;
  }
  if (!GobblerStepsNextTick(world)) return;
  const Direction d = Choose(world);
  if (d != Direction::None) KeyDown(world, ArrowOf(d));
}

// The Gobbler's step times, the ghosts' earliest arrivals and the cells worth going for.
void AutoPlayer::Prepare(const World& world) {
  const GobblerState& gob = world.gobbler;
  const int speed = world.settings.speed;

  // Step times: enough for a flood from the farthest target, and for the end of the shield.
  const int steps = 2 * m_style.horizon + 2;
  m_stepTick.assign(static_cast<std::size_t>(steps + 1), 0);
  const int delayNow = gob.currentDelay + speed;
  int first = std::max(1, GatePass(delayNow) - gob.stepCounter);
  if (gob.mouthOpen) first += GatePass(delayNow);  // a rest comes first
  m_stepTick[1] = first;
  for (int k = 1; k < steps; ++k) {
    // The drunk spell ends at the step that counts it down to 0.
    const bool sober = Drunk(world) && k >= gob.drunkTimeLeft;
    const int delay = (sober ? gob.moveDelay : gob.currentDelay) + speed;
    m_stepTick[static_cast<std::size_t>(k + 1)] = m_stepTick[static_cast<std::size_t>(k)] + 2 * GatePass(delay);
  }
  const auto stepTick = [&](int k) {
    if (k < steps) return m_stepTick[static_cast<std::size_t>(k)];
    const int last = m_stepTick[static_cast<std::size_t>(steps)];
    return last + (k - steps) * (last - m_stepTick[static_cast<std::size_t>(steps - 1)]);
  };

  // The shield ends at the step that counts it down to 0; a shield of no length never ends.
  m_shieldSteps = gob.shieldTimeLeft;
  const int shieldEnd = gob.shieldTimeLeft > 0 ? stepTick(gob.shieldTimeLeft) : kNever;

  m_threat.fill(kNever);
  for (const GhostState& ghost : world.ghosts) {
    const std::int16_t* distance = m_graph.DistancesFrom(IndexOf(ghost.x, ghost.y));
    const int delay = ghost.currentDelay + speed;
    const int period = std::max(1, delay);
    const int firstStep = std::max(1, delay - ghost.stepCounter);
    const int healthyPeriod = std::max(1, ghost.moveDelay + speed);
    if (!ghost.sick) {
      // The common case, without branches so that it vectorises: d steps take firstStep + (d - 1) * period.
      const int base = firstStep - period;
      for (std::size_t c = 0; c < kCellCount; ++c) {
        const int d = distance[c];
        const int arrives = d == kUnreachable ? kNever : d == 0 ? 0 : base + d * period;
        m_threat[c] = std::min(m_threat[c], arrives);
      }
      continue;
    }
    if (shieldEnd == kNever) continue;  // sick for good: no threat
    for (std::size_t c = 0; c < kCellCount; ++c) {
      const int d = distance[c];
      if (d == kUnreachable) continue;
      const int arrives = d == 0 ? 0 : firstStep + (d - 1) * period;
      if (arrives <= shieldEnd) {
        m_threat[c] = std::min(m_threat[c], shieldEnd);  // already there when it turns healthy
      } else {
        const int sickSteps = shieldEnd >= firstStep ? 1 + (shieldEnd - firstStep) / period : 0;
        m_threat[c] = std::min(m_threat[c], shieldEnd + 1 + std::max(0, d - sickSteps - 1) * healthyPeriod);
      }
    }
  }

  m_value.fill(0);
  for (CellIndex c = 0; c < kCellCount; ++c) {
    const std::int16_t code = world.board.cells[static_cast<std::size_t>(c)];
    if (code == CellFood || code == CellShieldPellet) m_value[static_cast<std::size_t>(c)] = kPellet;
  }
  if (m_shieldSteps > 0) {
    for (const GhostState& ghost : world.ghosts) {
      if (ghost.sick) m_value[static_cast<std::size_t>(IndexOf(ghost.x, ghost.y))] = kSickGhost;
    }
  }

  // An eaten ghost is back on its start cell at once, healthy: no meal next to its home.
  m_avoid.fill(false);
  if (m_shieldSteps > 0) {
    for (const GhostState& ghost : world.ghosts) {
      if (!ghost.sick) continue;
      const CellIndex home = IndexOf(ghost.startX, ghost.startY);
      const CellIndex at = IndexOf(ghost.x, ghost.y);
      for (CellIndex c = 0; c < kCellCount; ++c) {
        if (m_graph.Distance(home, c) <= kHomeRadius && m_graph.Distance(at, c) <= kHomeRadius) m_avoid[static_cast<std::size_t>(c)] = true;
      }
    }
  }

  // Beer that slows the Gobbler down is stepped around; an extra life is fetched while it shows.
  m_lifeUntil = -1;
  const ItemState& beer = world.item(static_cast<int>(ItemKind::Beer));
  if (beer.visible && gob.drunkMoveDelay > gob.moveDelay) m_avoid[static_cast<std::size_t>(IndexOf(beer.x, beer.y))] = true;
  const ItemState& life = world.item(static_cast<int>(ItemKind::Life));
  if (life.visible) {
    m_lifeUntil = life.vanishAfter + speed - life.ticks;
    m_value[static_cast<std::size_t>(IndexOf(life.x, life.y))] = kExtraLife;
  }
}

// The Gobbler stands on a cell from its step `step` until its next step; a ghost that may be
// there by the tick before that catches it (the collision test sees the ghosts of the tick's start).
bool AutoPlayer::Safe(CellIndex c, int step) const {
  return !m_avoid[static_cast<std::size_t>(c)] && Lead(c, step) >= m_style.safetyTicks;
}

// Ticks between the Gobbler leaving the cell and the earliest ghost there (capped).
int AutoPlayer::Lead(CellIndex c, int step) const {
  const int leaves = m_stepTick[static_cast<std::size_t>(step + 1)];
  return std::min(m_threat[static_cast<std::size_t>(c)] - (leaves - 1), kLongLead);
}

int AutoPlayer::TargetBonus(CellIndex c, int step) const {
  switch (m_value[static_cast<std::size_t>(c)]) {
    case kPellet: return 0;
    case kSickGhost: return step + m_style.shieldReserve <= m_shieldSteps ? kSickGhostBonus : -1;
    case kExtraLife: return m_stepTick[static_cast<std::size_t>(step)] <= m_lifeUntil ? kExtraLifeBonus : -1;
    default: return -1;
  }
}

// Breadth-first over the cells the Gobbler can reach safely, entering `start` at step `startStep`.
// Stops after `enoughCells` cells (0: no limit); lists the targets met, nearest first.
AutoPlayer::Room AutoPlayer::Flood(CellIndex start, int startStep, int enoughCells, std::vector<Target>* targets) {
  Room room;
  if (!Safe(start, startStep)) return room;
  ++m_stamp;
  const int lastStep = startStep + m_style.horizon;
  std::size_t head = 0, tail = 0;
  m_queue[tail++] = start;
  m_seen[static_cast<std::size_t>(start)] = m_stamp;
  m_depth[static_cast<std::size_t>(start)] = startStep;
  while (head < tail) {
    const CellIndex c = m_queue[head++];
    const int step = m_depth[static_cast<std::size_t>(c)];
    ++room.cells;
    room.lead = std::max(room.lead, Lead(c, step));
    if (room.cells == enoughCells) return room;
    if (targets != nullptr && m_value[static_cast<std::size_t>(c)] != 0) {
      targets->push_back({c, step, step, m_value[static_cast<std::size_t>(c)] == kPellet});
    }
    if (step >= lastStep) continue;
    for (const Exit& e : m_graph.Exits(c)) {
      const std::size_t i = static_cast<std::size_t>(e.to);
      if (m_seen[i] == m_stamp || !Safe(e.to, step + 1)) continue;
      m_seen[i] = m_stamp;
      m_depth[i] = step + 1;
      m_queue[tail++] = e.to;
    }
  }
  return room;
}

Direction AutoPlayer::Choose(const World& world) {
  const GobblerState& gob = world.gobbler;
  const CellIndex here = IndexOf(gob.x, gob.y);
  const std::vector<Exit>& exits = m_graph.Exits(here);
  if (exits.empty()) return Direction::None;
  Prepare(world);

  struct Candidate {
    Exit exit;
    Room room;               // what it can reach safely after this step
    int cost = kNever;       // of the best target worth going for
    CellIndex target = -1;
    int keptCost = kNever;   // of the last decision's target, if still good
    int pelletDistance = kNever;
    int slack = 0;           // ticks between leaving the first cell and the earliest ghost there
    bool straight = false;
  };
  std::vector<Candidate> candidates;
  candidates.reserve(4);
  std::vector<Target>& targets = m_targets;
  const Direction current = [&] {
    for (int d = 1; d <= 4; ++d) {
      const Step s = StepOf(static_cast<Direction>(d));
      if (s.dx == gob.dirX && s.dy == gob.dirY) return static_cast<Direction>(d);
    }
    return Direction::None;
  }();

  for (const Exit& e : exits) {
    Candidate cand;
    cand.exit = e;
    cand.straight = e.direction == current;
    cand.slack = m_threat[static_cast<std::size_t>(e.to)] - m_stepTick[2];
    targets.clear();
    cand.room = Flood(e.to, 1, 0, &targets);
    if (Roomy(cand.room)) {
      // A pellet only when it leaves a way out; a ghost or a life is judged by the step's room.
      int escapes = 0;
      const bool bold = m_hungryTicks >= m_style.patienceTicks;
      const auto good = [&](const Target& t) {
        if (!t.pellet || bold) return true;
        ++escapes;
        return Roomy(Flood(t.cell, t.step, m_style.escapeCells, nullptr));
      };
      std::erase_if(targets, [&](Target& t) {
        const int bonus = TargetBonus(t.cell, t.step);
        t.cost = t.step - bonus;
        return bonus < 0;
      });
      std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.cost < b.cost; });
      for (const Target& t : targets) {
        if (escapes >= kEscapeChecks) break;
        if (good(t)) {
          cand.cost = t.cost;
          cand.target = t.cell;
          break;
        }
      }
      if (m_target >= 0 && cand.target != m_target) {
        const auto kept = std::find_if(targets.begin(), targets.end(), [&](const Target& t) { return t.cell == m_target; });
        if (kept != targets.end() && kept->cost <= cand.cost + kKeepSteps && good(*kept)) cand.keptCost = kept->cost;
      } else if (cand.target == m_target) {
        cand.keptCost = cand.cost;
      }
    }
    candidates.push_back(cand);
  }

  // 1. A safe step towards the best target; the last target is kept unless another is clearly nearer.
  int bestCost = kNever;
  for (const Candidate& c : candidates) bestCost = std::min(bestCost, c.cost);
  const Candidate* chosen = nullptr;
  const auto better = [](const Candidate& a, int costA, const Candidate& b, int costB) {
    return costA < costB || (costA == costB && a.straight && !b.straight);
  };
  if (bestCost < kNever) {
    for (const Candidate& c : candidates) {
      if (c.keptCost > bestCost + kKeepSteps) continue;
      if (chosen == nullptr || better(c, c.keptCost, *chosen, chosen->keptCost)) chosen = &c;
    }
    if (chosen == nullptr) {
      for (const Candidate& c : candidates) {
        if (chosen == nullptr || better(c, c.cost, *chosen, chosen->cost)) chosen = &c;
      }
      m_target = chosen->target;
    }
    return chosen->exit.direction;
  }

  // 2. No target is safe: a step with room, towards the nearest pellet, the biggest lead first.
  m_target = -1;
  for (Candidate& cand : candidates) {
    const std::int16_t* distance = m_graph.DistancesFrom(cand.exit.to);
    for (std::size_t c = 0; c < kCellCount; ++c) {
      if (m_value[c] == kPellet) cand.pelletDistance = std::min<int>(cand.pelletDistance, distance[c]);
    }
  }
  for (const Candidate& c : candidates) {
    if (!Roomy(c.room)) continue;
    if (chosen == nullptr || c.pelletDistance < chosen->pelletDistance ||
        (c.pelletDistance == chosen->pelletDistance && (c.room.lead > chosen->room.lead || (c.room.lead == chosen->room.lead && c.straight)))) {
      chosen = &c;
    }
  }
  if (chosen != nullptr) return chosen->exit.direction;

  // 3. Cornered: the most room, then the biggest lead it can get, then the most time at the first cell.
  const auto key = [](const Candidate& c) { return std::tuple(c.room.cells, c.room.lead, c.slack); };
  for (const Candidate& c : candidates) {
    if (chosen == nullptr || key(c) > key(*chosen)) chosen = &c;
  }
  return chosen->exit.direction;
}

}  // namespace gv::autoplay
