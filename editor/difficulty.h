#pragma once
// The difficulty line of the level check: the automated player's figures for a level and how the
// check window words them. Standard library only.

#include <functional>
#include <optional>
#include <stop_token>
#include <string>

#include "shared/levelfile/level_record.h"

namespace gv {

/// What the automated player found on one level.
struct DifficultyFigures {
  int games = 0;                     // 0: the player could not play the level at all
  double clearedInOneLife = 0;       // share of the games, 0..1
  double meanSecondsFirstLife = 0;   // game time survived in the first life
};

/// Progress of an estimate: games done of the total.
using DifficultyProgress = std::function<void(int done, int total)>;
/// Plays the level and returns its figures; nothing when `stop` was requested before the end.
/// Called on a worker thread; `progress` is called on that thread too.
using DifficultyEstimator =
    std::function<std::optional<DifficultyFigures>(const LevelRecord&, const DifficultyProgress&, std::stop_token)>;

/// The automated player's estimate with the game's default settings (5 lives, normal speed and
/// aggressiveness): `games` games, on up to half the machine's cores, so the editor stays lively.
DifficultyEstimator AutoPlayerEstimator(int games = 50);

/// The check window's line for the figures.
std::string DifficultyText(const DifficultyFigures& figures);

/// The check window's line when the level has problems, which the player does not try.
std::string DifficultyNotMeasuredText();

/// True when the two levels play the same (they differ at most in name and reserved field), so an
/// estimate of one holds for the other.
bool PlaysTheSame(const LevelRecord& a, const LevelRecord& b);

}  // namespace gv
