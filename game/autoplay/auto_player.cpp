// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/auto_player.h"

#include <algorithm>
#include <cmath>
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
constexpr std::int8_t kFruit = 4;

// Steps a sick ghost or an extra life may lie further than a pellet and still come first.
constexpr int kSickGhostBonus = 6;
constexpr int kExtraLifeBonus = 15;
// Steps of detour a fruit (berry or cherry) is worth to the greediest player.
constexpr int kFruitDetourSteps = 12;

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

// A share of 0..1; anything else (NaN included) is cut to the nearest end.
double Share(double x) { return x > 0 ? std::min(x, 1.0) : 0.0; }

// The direction the Gobbler runs in; None before its first step if it starts facing nowhere.
Direction CourseOf(const GobblerState& gob) {
  for (int d = 1; d <= 4; ++d) {
    const Step s = StepOf(static_cast<Direction>(d));
    if (s.dx == gob.dirX && s.dy == gob.dirY) return static_cast<Direction>(d);
  }
  return Direction::None;
}

// True with probability `share`, from 32 bits of the stream (the same on every standard library).
bool Chance(std::mt19937& random, double share) {
  return static_cast<double>(random()) < share * 4294967296.0;
}

// The shield is on while a ghost is sick or its steps are still counting down.
bool ShieldOn(const World& world) {
  if (world.gobbler.shieldTimeLeft > 0) return true;
  return std::any_of(world.ghosts.begin(), world.ghosts.end(), [](const GhostState& g) { return g.sick; });
}

}  // namespace

bool GobblerStepsNextTick(const World& world) {
  const GobblerState& gob = world.gobbler;
  if (gob.mouthOpen) return false;  // the next pass is a rest
  const int counter = std::min<int>(gob.stepCounter + 1, std::numeric_limits<std::int16_t>::max());
  return gob.currentDelay + world.settings.speed <= 2 * counter;
}

AutoPlayer::AutoPlayer(const MazeGraph& graph, PlayerStyle style, std::uint32_t seed) : m_graph(graph), m_style(style) {
  m_style.horizon = std::max(1, m_style.horizon);
  m_style.reactionTicks = std::max(0, m_style.reactionTicks);
  m_style.foresightSteps = std::max(0, m_style.foresightSteps);
  m_style.mistakes = Share(m_style.mistakes);
  m_style.greed = Share(m_style.greed);
  m_pelletEscape = static_cast<int>(std::lround(m_style.escapeCells * (1 - m_style.greed)));
  m_fruitBonus = m_style.greed > 0 ? static_cast<int>(std::lround(m_style.greed * kFruitDetourSteps)) : -1;
  // Tagged, so that the player's stream differs from the world's even when both take the game's seed.
  std::seed_seq seq{seed, 0x706c6179u};
  m_random.seed(seq);
  m_views.resize(static_cast<std::size_t>(m_style.reactionTicks) + 1);
}

void AutoPlayer::BeforeTick(World& world) {
  if (world.session.foodLeft != m_foodLeft) {
    m_foodLeft = world.session.foodLeft;
    m_hungryTicks = 0;
  } else if (m_hungryTicks < std::numeric_limits<int>::max()) {
    ++m_hungryTicks;
  }
  if (m_style.reactionTicks > 0) See(world);
  if (!GobblerStepsNextTick(world)) return;
  const Direction d = Choose(world);
  if (d != Direction::None) KeyDown(world, ArrowOf(Mistaken(world, d)));
}

// Keeps the view of this tick; the oldest kept is reactionTicks older than the newest.
void AutoPlayer::See(const World& world) {
  const std::size_t capacity = m_views.size();
  std::size_t slot = m_viewsHead;
  if (m_viewsCount < capacity) {
    slot = (m_viewsHead + m_viewsCount) % capacity;
    ++m_viewsCount;
  } else {
    m_viewsHead = (m_viewsHead + 1) % capacity;
  }
  m_views[slot].ghosts = world.ghosts;
  m_views[slot].items = world.items;
}

// The ghosts and items the player plans on: as they were reactionTicks ago (or at the start of the
// life, if that is nearer). It knows its own shield, so a ghost it saw sick is healthy for it as
// soon as the shield is over.
const AutoPlayer::View& AutoPlayer::Seen(const World& world) {
  if (m_viewsCount == 0) {
    m_now.ghosts = world.ghosts;
    m_now.items = world.items;
    return m_now;
  }
  m_now = m_views[m_viewsHead];
  if (!ShieldOn(world)) {
    for (GhostState& ghost : m_now.ghosts) {
      if (!ghost.sick) continue;
      ghost.sick = false;
      ghost.currentDelay = ghost.moveDelay;
    }
  }
  return m_now;
}

// A turn (a quarter turn: turning back is the player's answer to a ghost, which its reaction time
// already delays) may be taken late, holding the course one step more, or wrong, into another
// open way that is not back.
Direction AutoPlayer::Mistaken(const World& world, Direction chosen) {
  if (m_style.mistakes <= 0) return chosen;
  const GobblerState& gob = world.gobbler;
  const Direction course = CourseOf(gob);
  const Step to = StepOf(chosen);
  const bool turn = course != Direction::None && to.dx * gob.dirX + to.dy * gob.dirY == 0;
  if (!turn || !Chance(m_random, m_style.mistakes)) return chosen;
  if (Chance(m_random, 0.5)) return course;
  std::array<Direction, 4> others{};
  std::size_t count = 0;
  for (const Exit& e : m_graph.Exits(IndexOf(gob.x, gob.y))) {
    const Step s = StepOf(e.direction);
    const bool back = s.dx == -gob.dirX && s.dy == -gob.dirY;
    if (e.direction != chosen && !back) others[count++] = e.direction;
  }
  if (count == 0) return course;
  return others[m_random() % count];
}

// The Gobbler's step times, the ghosts' earliest arrivals and the cells worth going for.
void AutoPlayer::Prepare(const World& world, const View& seen) {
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
  for (const GhostState& ghost : seen.ghosts) {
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
  if (m_style.foresightSteps > 0) {
    // A ghost that arrives after the player's foresight is not seen coming.
    const int seenUntil = stepTick(m_style.foresightSteps + 1);
    for (int& t : m_threat) {
      if (t > seenUntil) t = kNever;
    }
  }

  m_value.fill(0);
  for (CellIndex c = 0; c < kCellCount; ++c) {
    const std::int16_t code = world.board.cells[static_cast<std::size_t>(c)];
    if (code == CellFood || code == CellShieldPellet) m_value[static_cast<std::size_t>(c)] = kPellet;
  }
  if (m_shieldSteps > 0) {
    for (const GhostState& ghost : seen.ghosts) {
      if (ghost.sick) m_value[static_cast<std::size_t>(IndexOf(ghost.x, ghost.y))] = kSickGhost;
    }
  }

  // An eaten ghost is back on its start cell at once, healthy: no meal next to its home.
  m_avoid.fill(false);
  if (m_shieldSteps > 0) {
    for (const GhostState& ghost : seen.ghosts) {
      if (!ghost.sick) continue;
      const CellIndex home = IndexOf(ghost.startX, ghost.startY);
      const CellIndex at = IndexOf(ghost.x, ghost.y);
      for (CellIndex c = 0; c < kCellCount; ++c) {
        if (m_graph.Distance(home, c) <= kHomeRadius && m_graph.Distance(at, c) <= kHomeRadius) m_avoid[static_cast<std::size_t>(c)] = true;
      }
    }
  }

  // Beer that slows the Gobbler down is stepped around; an extra life is fetched while it shows,
  // and a greedy player fetches the fruit as well.
  const auto item = [&](ItemKind k) -> const ItemState& { return seen.items[static_cast<std::size_t>(k) - 1]; };
  const ItemState& beer = item(ItemKind::Beer);
  if (beer.visible && gob.drunkMoveDelay > gob.moveDelay) m_avoid[static_cast<std::size_t>(IndexOf(beer.x, beer.y))] = true;
  const auto mark = [&](const ItemState& it, std::int8_t value) {
    const std::size_t c = static_cast<std::size_t>(IndexOf(it.x, it.y));
    m_value[c] = value;
    m_until[c] = it.vanishAfter + speed - it.ticks;
  };
  if (m_fruitBonus >= 0) {
    for (const ItemKind k : {ItemKind::Berry, ItemKind::Cherry}) {
      const ItemState& fruit = item(k);
      // A fruit on a pellet comes with the pellet.
      if (fruit.visible && m_value[static_cast<std::size_t>(IndexOf(fruit.x, fruit.y))] == 0) mark(fruit, kFruit);
    }
  }
  const ItemState& life = item(ItemKind::Life);
  if (life.visible) mark(life, kExtraLife);
}

// The Gobbler stands on a cell from its step `step` until its next step; a ghost that may be
// there by the tick before that catches it (the collision test sees the ghosts of the tick's start).
bool AutoPlayer::Safe(CellIndex c, int step) const {
  return !m_avoid[static_cast<std::size_t>(c)] && Lead(c, step) >= m_margin;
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
    case kExtraLife: return m_stepTick[static_cast<std::size_t>(step)] <= m_until[static_cast<std::size_t>(c)] ? kExtraLifeBonus : -1;
    case kFruit: return m_stepTick[static_cast<std::size_t>(step)] <= m_until[static_cast<std::size_t>(c)] ? m_fruitBonus : -1;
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
      const std::int8_t value = m_value[static_cast<std::size_t>(c)];
      targets->push_back({c, step, step, value == kPellet || value == kFruit});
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
  if (m_graph.Exits(IndexOf(gob.x, gob.y)).empty()) return Direction::None;
  Prepare(world, Seen(world));
  // In a pinch a player gives up the lead it likes to keep and takes the narrowest way out.
  m_margin = m_style.safetyTicks;
  Direction d = Direction::None;
  if (!Pick(world, d) && m_margin > m_style.reactionTicks) {
    m_margin = m_style.reactionTicks;
    Pick(world, d);
  }
  return d;
}

bool AutoPlayer::Pick(const World& world, Direction& direction) {
  const GobblerState& gob = world.gobbler;
  const std::vector<Exit>& exits = m_graph.Exits(IndexOf(gob.x, gob.y));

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
  const Direction current = CourseOf(gob);

  for (const Exit& e : exits) {
    Candidate cand;
    cand.exit = e;
    cand.straight = e.direction == current;
    cand.slack = m_threat[static_cast<std::size_t>(e.to)] - m_stepTick[2];
    targets.clear();
    cand.room = Flood(e.to, 1, 0, &targets);
    if (Roomy(cand.room)) {
      // A pellet or a fruit only when it leaves a way out; a ghost or a life is judged by the step's room.
      int escapes = 0;
      const bool bold = m_hungryTicks >= m_style.patienceTicks;
      const auto good = [&](const Target& t) {
        // The target itself was reached safely: that is one cell of way out.
        if (!t.wayOut || bold || m_pelletEscape <= 1) return true;
        ++escapes;
        return Flood(t.cell, t.step, m_pelletEscape, nullptr).cells >= m_pelletEscape;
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
    direction = chosen->exit.direction;
    return true;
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
  if (chosen != nullptr) {
    direction = chosen->exit.direction;
    return true;
  }

  // 3. Cornered: the most room, then the biggest lead it can get, then the most time at the first cell.
  const auto key = [](const Candidate& c) { return std::tuple(c.room.cells, c.room.lead, c.slack); };
  for (const Candidate& c : candidates) {
    if (chosen == nullptr || key(c) > key(*chosen)) chosen = &c;
  }
  direction = chosen->exit.direction;
  return false;
}

}  // namespace gv::autoplay
