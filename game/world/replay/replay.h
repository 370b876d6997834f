// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A replay: what a game starts from and the inputs the world saw, each at the point of the game
// where it saw it. The world is deterministic for these, so they reproduce the game bit for bit.
// Pure data; replay_file.h reads and writes it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/world/flow/host.h"
#include "game/world/state/world.h"

namespace gv {

/// What an input is.
enum class ReplayInput : std::uint8_t {
  Direction = 1,            // the queued direction became `value` (a Direction, 0..4)
  Pause = 2,                // the tick ran the pause screen, `value` of its steps (at most 32767)
  Lives = 3,                // a setting became `value` (Game Configuration, OK)
  BonusLifePoints = 4,
  StartingLevel = 5,
  Speed = 6,
  GhostAggressiveness = 7,
  Restart = 8,              // a confirmed Restart Game
};

/// Where in a game the world saw an input: after `tick` ticks had ended (counted from the game's
/// start, restarts included) and `yield` of the next tick's yields (0: at that tick's start, or at
/// the end of its pause screen for the inputs that follow a Pause).
struct ReplayMoment {
  std::uint32_t tick = 0;
  std::uint16_t yield = 0;
  auto operator<=>(const ReplayMoment&) const = default;
};

struct ReplayEvent {
  ReplayMoment at;
  ReplayInput input = ReplayInput::Direction;
  std::int16_t value = 0;
  bool operator==(const ReplayEvent&) const = default;
};

/// The counters a game inherits from the games before it in the same run (the rules never reset
/// them at a new game), as they stood when it started.
struct ReplayCarryOver {
  std::int16_t bonusProgress = 0;
  std::int16_t ghostsEatenInRow = 0;
  std::int16_t gobblerStepCounter = 0;
  std::int16_t pelletsEaten = 0;  // picks the tone of the next pellet's sound
  struct Ghost {
    std::int16_t stepCounter = 0;
    std::int16_t memoryX = 0;
    std::int16_t memoryY = 0;
    std::array<std::int16_t, kGhostHistory> historyX{};
    std::array<std::int16_t, kGhostHistory> historyY{};
    bool operator==(const Ghost&) const = default;
  };
  std::array<Ghost, 4> ghosts{};
  bool operator==(const ReplayCarryOver&) const = default;
};

/// How the game ended.
struct ReplayResult {
  std::int32_t score = 0;    // internal points
  std::int16_t level = 0;    // the level of the game over, as the hall of fame records it
  std::uint32_t ticks = 0;   // ticks of the whole game, restarts included
  bool operator==(const ReplayResult&) const = default;
};

struct Replay {
  std::uint16_t rulesVersion = 0;
  std::string programVersion;        // the version of the program that recorded it
  std::int64_t recordedAt = 0;       // when the game ended, seconds since 1970-01-01 UTC
  std::string pack;                  // the level file's name, for the list of replays
  std::uint64_t levelFileHash = 0;   // LevelFileHash of the level file's contents
  GameSettings settings;             // at New Game
  std::uint32_t seed = 0;            // of the world's generator at New Game
  std::int16_t startingLevel = 0;
  ReplayCarryOver carryOver;
  ReplayResult result;
  /// The place's name as High.dat stores it, once the result took a place in the hall of fame.
  bool inHallOfFame = false;
  std::array<char, 10> hallOfFameName{};
  std::vector<ReplayEvent> events;   // in the order the world saw them
  bool operator==(const Replay&) const = default;
};

/// The longest game a replay holds: a day of play. Longer games are not recorded, and a file that
/// claims more is refused, so that no replay can keep a verification running for longer.
inline constexpr std::uint32_t kMaxReplayTicks = 24u * 3600u * static_cast<std::uint32_t>(Host::kTicksPerSecond);

}  // namespace gv
