// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/difficulty.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "game/autoplay/difficulty_estimate.h"
#include "game/autoplay/player_profiles.h"

namespace gv {

// Turns the automated players' games on one level into a single set of figures and words them for
// the check window. The returned callable plays the level once per profile style and reads the
// results back in profile order, so a running index pairs each result with its name.
// DifficultyText words whatever figures come out, including the empty ones that stand for an
// unplayable level.
DifficultyEstimator AutoPlayerEstimator(int games) {
  return [games](const LevelRecord& level, const DifficultyProgress& progress, std::stop_token stop)
             -> std::optional<DifficultyFigures> {
    autoplay::EstimateOptions options;
    options.games = games;
    // hardware_concurrency() may be 0 when unknown, and 1 halves to 0, so the maximum keeps at
    // least one thread; 8 gives 4.
    options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    std::vector<autoplay::PlayerStyle> styles;
    for (const autoplay::PlayerProfile& p : autoplay::PlayerProfiles()) styles.push_back(autoplay::StyleOf(p));
    const auto byPlayer = autoplay::EstimateLevelsByPlayer({level}, styles, options, progress, stop);
    if (!byPlayer) return std::nullopt;
    DifficultyFigures figures;
    std::size_t p = 0;
    for (const autoplay::PlayerProfile& profile : autoplay::PlayerProfiles()) {
      const autoplay::LevelEstimate& e = (*byPlayer)[p++].front();
      // One player without a game discards the shares gathered so far, and the zero game count
      // selects the "could not play" text.
      if (!e.playable || e.games == 0) return DifficultyFigures{};
      figures.games = e.games;
      figures.players.push_back({std::string(profile.name), e.clearedInOneLife});
      // Every player plays as many games, so the means of all the games are the means of the players'.
      figures.clearedInOneLife += e.clearedInOneLife / static_cast<double>(styles.size());
      // First lives of 20, 30 and 40 s each add a third, which sums to 30 s.
      figures.meanSecondsFirstLife += e.meanSecondsFirstLife / static_cast<double>(styles.size());
    }
    return figures;
  };
}

namespace {

// Rounds to the nearest percent instead of cutting: 0.656 becomes 66.
int WholePercent(double share) { return static_cast<int>(std::lround(100 * share)); }

std::string Games(int n) { return std::to_string(n) + (n == 1 ? " game" : " games"); }

}  // namespace

std::string DifficultyText(const DifficultyFigures& figures) {
  if (figures.games == 0) return "Difficulty: the automated player could not play the level.";
  const long seconds = std::lround(figures.meanSecondsFirstLife);
  std::string text;
  if (figures.players.empty()) {
    text = "Difficulty (the automated player, " + Games(figures.games) + "): cleared in one life " +
           std::to_string(WholePercent(figures.clearedInOneLife)) + " %";
  } else {
    text = "Difficulty (the automated players, " + Games(figures.games) + " each), cleared in one life: ";
    for (std::size_t i = 0; i < figures.players.size(); ++i) {
      if (i > 0) text += " \u00b7 ";
      text += figures.players[i].player + " " + std::to_string(WholePercent(figures.players[i].clearedInOneLife)) + " %";
    }
  }
  return text + ", first life " + std::to_string(seconds) + " s on average.";
}

std::string DifficultyNotMeasuredText() {
  return "Difficulty: not measured while the level has problems; the automated player tries only playable levels.";
}

bool PlaysTheSame(const LevelRecord& a, const LevelRecord& b) {
  // The two fields that do not affect play are made equal in a copy, so the record's own
  // comparison decides on the rest.
  LevelRecord x = a;
  x.name = b.name;
  x.reserved = b.reserved;
  return x == b;
}

}  // namespace gv
