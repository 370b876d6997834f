// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/difficulty_estimate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "game/world/flow/host.h"
#include "game/world/level/level_loader.h"
#include "shared/levelfile/level_file.h"

namespace gv::autoplay {
namespace {

// The board of a record as the game loads it: the walls are all the graph needs.
Grid BoardOf(const LevelRecord& level) {
  // Both callers test StartCellsOnBoard first; a record that fails it would leave the default
  // world's board here, without the level's walls.
  World world;
  if (StartCellsOnBoard(level)) ApplyLevel(world, level);
  return world.board;
}

// Sums the games of one level and one player into the estimate's fields, then turns the sums into
// means. The speed is needed only for the first contact, which comes from the maze and not from
// the games.
LevelEstimate Summarise(const LevelRecord& level, const std::vector<GameResult>& games, std::int16_t speed) {
  LevelEstimate e;
  for (std::uint8_t b : level.board) {
    if (b == static_cast<std::uint8_t>(FileCell::Food) || b == static_cast<std::uint8_t>(FileCell::ShieldPellet)) ++e.pellets;
  }
  if (const auto ticks = FirstPossibleContactTicks(level, speed)) {
    e.firstContactSeconds = static_cast<double>(*ticks) / Host::kTicksPerSecond;
  }
  e.games = static_cast<int>(games.size());
  // Leaves before the division by n; the pellet count and the first contact are already set.
  if (games.empty()) return e;
  for (const GameResult& g : games) {
    e.clearedInOneLife += g.clearedInFirstLife ? 1 : 0;
    e.cleared += g.cleared ? 1 : 0;
    e.meanLivesLost += g.livesLost;
    e.meanPelletsFirstLife += g.pelletsFirstLife;
    e.meanSecondsFirstLife += static_cast<double>(g.ticksFirstLife) / Host::kTicksPerSecond;
    // Stays a plain count, unlike the sums around it, which are divided below: 30 cleared games of
    // 50 become 0.6.
    e.unfinished += g.unfinished ? 1 : 0;
  }
  const double n = static_cast<double>(games.size());
  e.clearedInOneLife /= n;
  e.cleared /= n;
  e.meanLivesLost /= n;
  e.meanPelletsFirstLife /= n;
  e.meanSecondsFirstLife /= n;
  return e;
}

// The time limit in whole ticks, to the nearest (123 / 240 s is 123 ticks, not 122), at least one.
long LimitTicks(double seconds) {
  const double ticks = seconds * Host::kTicksPerSecond;
  // Written as a negation so that NaN, for which every comparison is false, also gives one tick.
  if (!(ticks >= 1)) return 1;
  // The cap turns an infinite limit into a finite number before it is rounded.
  return std::lround(std::min(ticks, 1e15));
}

}  // namespace

std::optional<long> FirstPossibleContactTicks(const LevelRecord& level, std::int16_t speed) {
  if (!StartCellsOnBoard(level)) return std::nullopt;
  const MazeGraph graph(BoardOf(level));
  const CellIndex gobbler = IndexOf(level.gobbler.startX, level.gobbler.startY);
  std::optional<long> first;
  for (const GhostSetup& ghost : level.ghosts) {
    const int d = graph.Distance(IndexOf(ghost.startX, ghost.startY), gobbler);
    // The marker for "no way" must not enter the product below as if it were a distance.
    if (d == kUnreachable) continue;
    // A life starts with every step counter where the last one left it; at a game's start that is 0.
    const long ticks = static_cast<long>(d) * std::max(1, ghost.moveDelay + speed);
    // A ghost 10 cells away at 30 ticks a step (300) beats one 8 cells away at 40 (320), so the
    // nearest ghost need not be the first.
    if (!first || ticks < *first) first = ticks;
  }
  return first;
}

std::optional<std::vector<std::vector<LevelEstimate>>> EstimateLevelsByPlayer(
    const std::vector<LevelRecord>& levels, const std::vector<PlayerStyle>& players, const EstimateOptions& options,
    const EstimateProgress& progress, std::stop_token stop) {
  const int levelCount = static_cast<int>(levels.size());
  const int playerCount = static_cast<int>(players.size());
  const int games = std::max(0, options.games);
  // A null entry marks an unplayable level and keeps the indices in line with the levels. The
  // graphs are complete before a thread starts, and the threads only read them.
  std::vector<std::unique_ptr<const MazeGraph>> graphs;
  for (const LevelRecord& level : levels) {
    graphs.push_back(StartCellsOnBoard(level) ? std::make_unique<const MazeGraph>(BoardOf(level)) : nullptr);
  }

  // Game i is level i % levelCount, player (i / levelCount) % playerCount, seed number
  // i / (levelCount * playerCount): every thread gets a mix of easy and hard levels and of players,
  // and each game's result has its own place, so threads cannot change it.
  const int perSeed = levelCount * playerCount;
  // Zero when there are no levels, players or games; no worker starts then, so the divisions by
  // levelCount, playerCount and perSeed are never reached.
  const int total = perSeed * games;
  std::vector<GameResult> results(static_cast<std::size_t>(total));
  const long maxTicks = LimitTicks(options.maxSecondsPerGame);
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::mutex mutex;
  std::condition_variable_any finished;

  const auto work = [&] {
    for (;;) {
      // Hands each index to one thread. The counter runs past total, as each thread that finds no
      // work left still adds one.
      const int i = next.fetch_add(1);
      if (i >= total || stop.stop_requested()) return;
      // With 3 levels and 2 players perSeed is 6, so game 10 is level 1, player 1 and seed
      // firstSeed + 1.
      const std::size_t level = static_cast<std::size_t>(i % levelCount);
      const std::size_t player = static_cast<std::size_t>((i / levelCount) % playerCount);
      // An unplayable level plays nothing but is still counted below, or the waiting loop would
      // never reach total.
      if (graphs[level]) {
        const std::uint32_t seed = options.firstSeed + static_cast<std::uint32_t>(i / perSeed);
        results[static_cast<std::size_t>(i)] =
            PlayGame(levels[level], *graphs[level], options.settings, seed, maxTicks, players[player], stop);
      }
      {
        // The count is atomic, yet it must change under the mutex: otherwise it could change
        // between the waiter's test and its sleep, and the wake-up would be lost.
        std::lock_guard lock(mutex);
        done.fetch_add(1);
      }
      finished.notify_one();
    }
  };

  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  // No more threads than games; the inner max keeps the upper bound from falling below 1, which
  // clamp requires.
  const int threads = std::clamp(options.threads > 0 ? options.threads : static_cast<int>(hardware), 1, std::max(1, total));
  {
    // Declared before the lock, so it is destroyed after it: the mutex is free when the threads
    // are joined, and workers can still count their last games.
    std::vector<std::jthread> pool;
    for (int t = 0; t < threads && total > 0; ++t) pool.emplace_back(work);
    int reported = 0;
    std::unique_lock lock(mutex);
    while (reported < total) {
      // Wakes on a stop request too. Comparing with the last reported count catches games that
      // ended while the callback ran.
      finished.wait(lock, stop, [&] { return done.load() != reported; });
      if (stop.stop_requested()) break;
      reported = done.load();
      if (progress) {
        // Workers need the mutex to count a game, so a slow callback must not hold it.
        lock.unlock();
        progress(reported, total);
        lock.lock();
      }
    }
  }  // the pool joins here
  // A stop discards everything, even if it comes after the last game, because interrupted games
  // may have left partial results.
  if (stop.stop_requested()) return std::nullopt;

  std::vector<std::vector<LevelEstimate>> byPlayer(static_cast<std::size_t>(playerCount));
  for (int p = 0; p < playerCount; ++p) {
    for (int l = 0; l < levelCount; ++l) {
      const LevelRecord& level = levels[static_cast<std::size_t>(l)];
      if (!graphs[static_cast<std::size_t>(l)]) {
        LevelEstimate e;
        e.playable = false;
        byPlayer[static_cast<std::size_t>(p)].push_back(e);
        continue;
      }
      std::vector<GameResult> mine;
      for (int g = 0; g < games; ++g) {
        // The inverse of the workers' numbering: seed 1, player 1, level 1 in the example above
        // gives 6 + 3 + 1 = 10.
        mine.push_back(results[static_cast<std::size_t>(g * perSeed + p * levelCount + l)]);
      }
      byPlayer[static_cast<std::size_t>(p)].push_back(Summarise(level, mine, options.settings.speed));
    }
  }
  return byPlayer;
}

std::optional<std::vector<LevelEstimate>> EstimateLevels(const std::vector<LevelRecord>& levels,
                                                         const EstimateOptions& options,
                                                         const EstimateProgress& progress, std::stop_token stop) {
  auto byPlayer = EstimateLevelsByPlayer(levels, {options.style}, options, progress, stop);
  if (!byPlayer) return std::nullopt;
  // One style went in, so there is exactly one row, even when the list of levels is empty.
  return std::move(byPlayer->front());
}

std::optional<LevelEstimate> EstimateLevel(const LevelRecord& level, const EstimateOptions& options,
                                           const EstimateProgress& progress, std::stop_token stop) {
  auto all = EstimateLevels({level}, options, progress, stop);
  if (!all) return std::nullopt;
  return all->front();
}

LevelFileLevels ReadLevelsToPlay(const std::filesystem::path& file, int first, int last) {
  LevelFileLevels out;
  const auto header = ReadLevelHeader(file);
  if (!header.ok()) {
    out.problem = header.status.Message();
    return out;
  }
  out.levelCount = header.value.levelCount;
  if (!IsGameMagic(header.value)) {
    out.problem = file.string() + " is not a Gobbler Vortex level file.";
    return out;
  }
  // A file with no levels fails for every range, since last would have to be below first.
  if (first < 1 || last > out.levelCount || first > last) {
    out.problem = "the level file " + file.string() + " holds " + std::to_string(out.levelCount) + " levels, not levels " +
                  std::to_string(first) + " to " + std::to_string(last) + ".";
    return out;
  }
  for (int n = first; n <= last; ++n) {
    const auto level = ReadLevel(file, n);
    if (!level.ok()) {
      out.problem = "level " + std::to_string(n) + ": " + level.status.Message();
      // Drops the levels already read, so a caller gets the whole range or none of it.
      out.levels.clear();
      return out;
    }
    out.levels.push_back(level.value);
  }
  return out;
}

}  // namespace gv::autoplay
