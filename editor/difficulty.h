// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The difficulty line of the level check: the automated player's figures for a level and how the
// check window words them. Standard library only.

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv {

/// One automated player's share of the games cleared in one life.
struct PlayerShare {
  std::string player;              // the profile's name: "beginner", "casual", "expert"
  double clearedInOneLife = 0;     // 0..1
  bool operator==(const PlayerShare&) const = default;
};

/// What the automated players found on one level.
struct DifficultyFigures {
  int games = 0;                     // games per player; 0: the level could not be played at all
  double clearedInOneLife = 0;       // share of all the games, 0..1
  double meanSecondsFirstLife = 0;   // game time survived in the first life, over all the games
  std::vector<PlayerShare> players{};  // each player's share, the least practised first; may be empty
};

/// Progress of an estimate: games done of the total.
using DifficultyProgress = std::function<void(int done, int total)>;
/// Plays the level and returns its figures; nothing when `stop` was requested before the end.
/// Called on a worker thread; `progress` is called on that thread too.
using DifficultyEstimator =
    std::function<std::optional<DifficultyFigures>(const LevelRecord&, const DifficultyProgress&, std::stop_token)>;

/// The estimate of every automated player (beginner, casual, expert) with the game's default
/// settings (5 lives, normal speed and aggressiveness): `games` games each, all on up to half the
/// machine's cores, so the editor stays lively. Progress counts the games of all the players.
DifficultyEstimator AutoPlayerEstimator(int games = 50);

/// The check window's line for the figures: each player's share cleared in one life and the
/// first life's mean length, in whole percent and seconds ("beginner 40 % · casual 65 % · expert
/// 92 %, first life 34 s on average"); without players, the share of all the games.
std::string DifficultyText(const DifficultyFigures& figures);

/// The check window's line when the level has problems, which the player does not try.
std::string DifficultyNotMeasuredText();

/// True when the two levels play the same (they differ at most in name and reserved field), so an
/// estimate of one holds for the other.
bool PlaysTheSame(const LevelRecord& a, const LevelRecord& b);

}  // namespace gv
