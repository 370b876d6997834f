// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How hard levels are, measured by the automated player: many games per level, one seed each,
// played in parallel. Deterministic: the figures depend on the levels, the settings and the seeds,
// never on the number of threads. Written for a caller on a worker thread (a progress callback on
// the calling thread, a stop request honoured within a few thousand ticks) as well as for the
// command line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "game/autoplay/auto_player.h"
#include "game/autoplay/headless_game.h"
#include "shared/levelfile/level_record.h"

namespace gv::autoplay {

struct EstimateOptions {
  PlaySettings settings;
  /// Games per level; game i (0-based) is played with seed firstSeed + i.
  int games = 50;
  std::uint32_t firstSeed = 1;
  /// Threads that play; 0 takes the hardware's count.
  int threads = 0;
  /// A game still going after this much game time (to the nearest tick, at least one) stops and
  /// counts as not cleared.
  double maxSecondsPerGame = 600;
  PlayerStyle style;
};

/// The figures of one level.
struct LevelEstimate {
  bool playable = true;            // false: a start cell lies outside the board; no game was played
  int games = 0;
  int pellets = 0;                 // food and shield pellets at the start
  double clearedInOneLife = 0;     // share of the games, 0..1
  double cleared = 0;              // share cleared before the last life was lost
  double meanLivesLost = 0;
  double meanPelletsFirstLife = 0;
  double meanSecondsFirstLife = 0;
  int unfinished = 0;              // games stopped at the time limit
  /// The earliest a ghost can reach the Gobbler standing on its start cell; none when none can.
  std::optional<double> firstContactSeconds;
};

/// Called on the calling thread as games finish, with the number finished so far: games that end
/// together are reported in one call, and the last call reports them all.
using EstimateProgress = std::function<void(int gamesDone, int gamesTotal)>;

/// Plays options.games games on each level with options.style. Empty when a stop was requested
/// before the end.
std::optional<std::vector<LevelEstimate>> EstimateLevels(const std::vector<LevelRecord>& levels,
                                                         const EstimateOptions& options,
                                                         const EstimateProgress& progress = {},
                                                         std::stop_token stop = {});

/// The same for each of `players` (options.style is not used), all in one pool of threads:
/// [player][level]. Each player meets the same seeds; progress counts the games of all of them.
std::optional<std::vector<std::vector<LevelEstimate>>> EstimateLevelsByPlayer(
    const std::vector<LevelRecord>& levels, const std::vector<PlayerStyle>& players, const EstimateOptions& options,
    const EstimateProgress& progress = {}, std::stop_token stop = {});

/// The figures of one level in memory (the editor's level on its surface, for instance).
std::optional<LevelEstimate> EstimateLevel(const LevelRecord& level, const EstimateOptions& options,
                                           const EstimateProgress& progress = {}, std::stop_token stop = {});

/// Ticks after the start of a life at which the first ghost can stand on the Gobbler's start cell,
/// each ghost walking the shortest way at its own pace; none when no ghost can get there.
std::optional<long> FirstPossibleContactTicks(const LevelRecord& level, std::int16_t speed);

/// The levels first..last (1-based, inclusive) of a level file, read as the game reads them.
struct LevelFileLevels {
  std::vector<LevelRecord> levels;
  int levelCount = 0;
  std::string problem;  // a sentence naming the file and the reason; empty on success
};
LevelFileLevels ReadLevelsToPlay(const std::filesystem::path& file, int first, int last);

}  // namespace gv::autoplay
