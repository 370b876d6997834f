#include "editor/difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "game/autoplay/difficulty_estimate.h"

namespace gv {

DifficultyEstimator AutoPlayerEstimator(int games) {
  return [games](const LevelRecord& level, const DifficultyProgress& progress, std::stop_token stop)
             -> std::optional<DifficultyFigures> {
    autoplay::EstimateOptions options;
    options.games = games;
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    const std::optional<autoplay::LevelEstimate> estimate = autoplay::EstimateLevel(level, options, progress, stop);
    if (!estimate) return std::nullopt;
    if (!estimate->playable) return DifficultyFigures{};
    return DifficultyFigures{estimate->games, estimate->clearedInOneLife, estimate->meanSecondsFirstLife};
  };
}

std::string DifficultyText(const DifficultyFigures& figures) {
  if (figures.games == 0) return "Difficulty: the automated player could not play the level.";
  char text[200];
  std::snprintf(text, sizeof text,
                "Difficulty (the automated player, %d games): cleared in one life %d %%, first life lasts %.1f s on "
                "average.",
                figures.games, static_cast<int>(std::lround(100 * figures.clearedInOneLife)),
                figures.meanSecondsFirstLife);
  return text;
}

std::string DifficultyNotMeasuredText() {
  return "Difficulty: not measured while the level has problems; the automated player tries only playable levels.";
}

bool PlaysTheSame(const LevelRecord& a, const LevelRecord& b) {
  LevelRecord x = a;
  x.name = b.name;
  x.reserved = b.reserved;
  return x == b;
}

}  // namespace gv
