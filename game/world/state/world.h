// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole state of the game: one aggregate of plain records and grids. Pure C++, no Qt.
// The world is a value: copy it to snapshot, compare two copies to see what a step changed.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "game/world/state/sound_cues.h"
#include "shared/levelfile/level_record.h"

namespace gv {

// Cell codes of the three grids.
inline constexpr std::int16_t CellEmpty = 0;
inline constexpr std::int16_t CellFood = 240;
inline constexpr std::int16_t CellShieldPellet = 241;
inline constexpr std::int16_t CellBerry = 242;
inline constexpr std::int16_t CellCherry = 243;
inline constexpr std::int16_t CellLife = 244;
inline constexpr std::int16_t CellBeer = 245;
inline constexpr std::int16_t CellWall1 = 250;
inline constexpr std::int16_t CellWall2 = 251;

/// The cell code of bonus item k (1 beer, 2 berry, 3 cherry, 4 life).
constexpr std::int16_t ItemCode(int k) {
  constexpr std::int16_t kCodes[] = {CellBeer, CellBerry, CellCherry, CellLife};
  return kCodes[k - 1];
}

/// Ghost g (1..4) facing d (1..4).
constexpr std::int16_t GhostCode(int g, int d) { return static_cast<std::int16_t>(10 * g + d); }
/// The codes of sick ghosts follow this one: ghost g (1..4) while sick is kSickGhostBase + g.
inline constexpr std::int16_t kSickGhostBase = 50;
/// Ghost g (1..4) while sick.
constexpr std::int16_t SickGhostCode(int g) { return static_cast<std::int16_t>(kSickGhostBase + g); }
/// The ghost (1..4) that a sick ghost's code shows.
constexpr int GhostOfSickCode(std::int16_t code) { return code - kSickGhostBase; }
/// The Gobbler facing d (1..4) with mouth phase p (0 closed, 1 open).
constexpr std::int16_t GobblerCode(int p, int d) { return static_cast<std::int16_t>(100 + 10 * p + d); }

/// Directions: 0 none, 1 up, 2 down, 3 left, 4 right.
enum class Direction : std::int16_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

struct Step {
  int dx = 0;
  int dy = 0;
};
/// The step vector of a direction; (0, 0) for None.
constexpr Step StepOf(Direction d) {
  switch (d) {
    case Direction::Up: return {0, -1};
    case Direction::Down: return {0, 1};
    case Direction::Left: return {-1, 0};
    case Direction::Right: return {1, 0};
    case Direction::None: break;
  }
  return {0, 0};
}

/// Ghost numbers, the order of the level file and of every ghost loop.
enum class GhostColour : int { Red = 1, Cyan = 2, Green = 3, Yellow = 4 };
/// Bonus item numbers, the order of the level file and of every item loop.
enum class ItemKind : int { Beer = 1, Berry = 2, Cherry = 3, Life = 4 };

/// A 19 x 19 grid of cell codes, x the column and y the row, element x + 19 * y.
struct Grid {
  std::array<std::int16_t, kCellCount> cells{};

  std::int16_t& at(int x, int y) { return cells[static_cast<std::size_t>(x + kGridSize * y)]; }
  std::int16_t at(int x, int y) const { return cells[static_cast<std::size_t>(x + kGridSize * y)]; }
  void Fill(std::int16_t code) { cells.fill(code); }
  bool operator==(const Grid&) const = default;
};

struct GameSettings {
  std::int16_t lives = 0;
  std::int16_t bonusLifePoints = 0;
  std::int16_t startingLevel = 0;
  std::int16_t speed = 0;
  std::int16_t ghostAggressiveness = 0;
  bool operator==(const GameSettings&) const = default;
};

/// A level file played with a hall of fame of its own.
struct LevelPack {
  std::filesystem::path levelFile;
  std::filesystem::path highScoreFile;
  bool operator==(const LevelPack&) const = default;
};

struct GameSession {
  std::filesystem::path imageFolder;
  /// The folder of level.dat and High.dat: the program folder's gobbler/game/, or the user's.
  std::filesystem::path dataFolder;
  /// A level file to play instead of the data folder's level.dat: a pack, or a trial from the
  /// command line (--level-file), whose hall of fame is shown but never written.
  std::filesystem::path levelFile;
  /// The hall of fame of a pack (a file in the data folder); empty for level.dat, whose hall of
  /// fame is High.dat, and for a trial.
  std::filesystem::path highScoreFile;
  /// The pack the player opened (Game > Open Level File), played from the next game on.
  std::optional<LevelPack> requestedPack;
  std::int16_t level = 0;
  std::int16_t lives = 0;
  std::int32_t score = 0;
  std::int16_t bonusProgress = 0;
  std::int16_t foodLeft = 0;
  std::int16_t levelCount = 0;
  std::int16_t ghostsEatenInRow = 0;
  bool gobblerDied = false;
  bool newGameRequested = false;
  bool restartRequested = false;
  bool repaintRequested = false;
  std::string highScoreName;  // as typed, UTF-8
  bool nameEntryDone = false;
  /// A replay file to watch (Watch Replay, a place of the hall of fame, --replay); the flow takes
  /// it at the title or the hall of fame, or while another replay plays.
  std::filesystem::path replayRequested;
  /// Set while a replay plays to leave it (Esc); cleared when the replay ends.
  bool leaveReplayRequested = false;
  bool operator==(const GameSession&) const = default;
};

struct GobblerState {
  // Level constants, copied from the level's GobblerSetup.
  std::int16_t startX = 0;
  std::int16_t startY = 0;
  std::int16_t startDirX = 0;
  std::int16_t startDirY = 0;
  std::int16_t moveDelay = 0;
  std::int16_t drunkMoveDelay = 0;
  std::int16_t shieldTime = 0;
  std::int16_t drunkTime = 0;
  // Moving state, reset at every life.
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t dirX = 0;
  std::int16_t dirY = 0;
  Direction queuedDirection = Direction::None;
  std::int16_t currentDelay = 0;
  std::int16_t stepCounter = 0;
  std::int16_t drunkTimeLeft = 0;
  std::int16_t shieldTimeLeft = 0;
  bool mouthOpen = false;
  bool operator==(const GobblerState&) const = default;
};

inline constexpr int kGhostHistory = 11;
/// Sick ghosts blink over the last this many of the Gobbler's steps of a shield.
inline constexpr int kSickBlinkSteps = 20;

struct GhostState {
  std::int16_t startX = 0;
  std::int16_t startY = 0;
  std::int16_t moveDelay = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t dirX = 0;
  std::int16_t dirY = 0;
  std::array<std::int16_t, kGhostHistory> historyX{};  // newest in slot 0
  std::array<std::int16_t, kGhostHistory> historyY{};
  std::int16_t memoryX = 0;
  std::int16_t memoryY = 0;
  std::int16_t stepCounter = 0;
  std::int16_t currentDelay = 0;
  bool sick = false;
  std::int16_t sickMoveDelay = 0;
  bool operator==(const GhostState&) const = default;
};

struct ItemState {
  std::int16_t amountLeft = 0;
  std::int16_t appearAfter = 0;
  std::int16_t ticks = 0;
  std::int16_t vanishAfter = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool visible = false;
  bool operator==(const ItemState&) const = default;
};

/// One place of the hall of fame.
struct HighScoreEntry {
  std::array<char, 10> name{};  // ten single-byte (Latin-1) characters as stored
  std::int16_t level = 0;
  std::int32_t score = 0;
  bool operator==(const HighScoreEntry&) const = default;
};
/// Places 1..10 at indices 0..9; place 1 is the best.
using HighScoreTable = std::array<HighScoreEntry, 10>;

struct World {
  GameSettings settings;
  GameSession session;
  GobblerState gobbler;
  std::array<GhostState, 4> ghosts{};  // red, cyan, green, yellow; use ghost(g)
  std::array<ItemState, 4> items{};    // beer, berry, cherry, life; use item(k)
  Grid board;
  Grid actorLayer;
  Grid displayLayer;
  /// Ghost codes by (colour 1..5, direction 1..4) at [i - 1][j - 1]; row 5 holds the sick codes.
  std::array<std::array<std::int16_t, 4>, 5> ghostCodes{};
  /// Gobbler codes by (mouth 1..2, direction 1..4) at [p - 1][d - 1].
  std::array<std::array<std::int16_t, 4>, 2> gobblerCodes{};
  HighScoreTable highScores{};
  /// What this tick gave to hear.
  SoundCues sounds;
  std::int32_t lowestHighScore = 0;
  /// The one random stream of the game; the program seeds it from the clock, tests from a constant.
  std::mt19937 random;

  GhostState& ghost(int g) { return ghosts[static_cast<std::size_t>(g - 1)]; }
  const GhostState& ghost(int g) const { return ghosts[static_cast<std::size_t>(g - 1)]; }
  ItemState& item(int k) { return items[static_cast<std::size_t>(k - 1)]; }
  const ItemState& item(int k) const { return items[static_cast<std::size_t>(k - 1)]; }
  bool operator==(const World&) const = default;
};

/// Start-up values: the code tables, the folders below `programFolder` and the default settings.
/// A `dataFolder` set before the call (the one shared/datadir chose) is kept.
/// (The window's part of the start-up, the arena size, belongs to the game window.)
void InitGameData(World& world, const std::filesystem::path& programFolder);

}  // namespace gv
