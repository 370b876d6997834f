// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The test replays: real games of the automated player on a level file, recorded by the game's own
// flow and recorder, each with the result it must reach. Recorded afresh whenever the levels or the
// rules change, so the corpus is always the games the current program plays. Standard library only.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/world/flow/host.h"
#include "game/world/flow/quiet_host.h"
#include "game/world/replay/replay.h"

namespace gv::corpus {

/// The command that records the corpus afresh, for messages.
inline constexpr const char* kRecordCommand = "tools/replaycorpus/record-corpus.sh";
/// The file of the corpus's expected results.
inline constexpr const char* kExpectedFile = "expected.txt";
/// The date every replay of the corpus carries, so that recording it again changes no byte for
/// nothing: 2025-01-01 00:00:00 UTC.
inline constexpr std::int64_t kCorpusDate = 1'735'689'600;

/// What the games of a corpus showed, together.
struct Coverage {
  std::array<bool, 4> items{};   // beer, berry, cherry, life taken
  std::array<bool, 4> ghosts{};  // red, cyan, green, yellow eaten
  bool complete() const;
  void Add(const Coverage& other);
  /// "beer berry ... / red ..." of what is missing, or empty.
  std::string Missing() const;
  bool operator==(const Coverage&) const = default;
};

/// Notes what a frame's cues show: the items taken, and which sick ghost was eaten.
class CoverageWatch {
public:
  void Observe(const World& world, const SoundCues& cues);
  const Coverage& coverage() const { return m_coverage; }

private:
  Coverage m_coverage;
  std::array<bool, 4> m_wasSick{};
};

/// One game to record.
struct GameSpec {
  std::string name;                    // the file's name, without ".gvr"
  std::int16_t startingLevel = 1;
  std::int16_t lives = 0;
  std::int16_t speed = 0;
  std::int16_t ghostAggressiveness = 5;
  std::uint32_t seed = 1;
  long restartAtTick = 0;              // a confirmed Restart Game at the end of this tick (0: none)
  bool configureInSecondPause = false; // Game Configuration while the second life waits paused
};

/// The games every corpus holds for a file of `levelCount` levels: one from each level, a restart in
/// the middle of a life, Game Configuration while paused.
std::vector<GameSpec> CorpusGames(int levelCount);
/// The game tried in the `attempt`th search for the items and ghosts those missed.
GameSpec CoverageGame(int attempt, int levelCount);

/// A game recorded.
struct RecordedGame {
  GameSpec spec;
  Replay replay;
  Coverage coverage;
  std::string problem;  // why it could not be recorded; empty when it was
};

/// Plays `spec` with the automated player through the game's main loop in a scratch program
/// folder holding a copy of `levelFile`, and takes the replay the game left.
RecordedGame RecordGame(const std::filesystem::path& levelFile, const GameSpec& spec);

/// The games of a corpus for a file of `levelCount` levels: one from each level, a restart in the
/// middle of a life, Game Configuration while paused, then games from level after level with other
/// seeds until every item has been taken and every ghost eaten (or the search gives up). Writes
/// each replay as <name>.gvr into `folder` (whose old replays go) and the expected results.
/// Returns the games, or a sentence saying what failed in `problem`.
std::vector<RecordedGame> RecordCorpus(const std::filesystem::path& levelFile, const std::filesystem::path& folder,
                                       std::string& problem);

/// A host that shows nothing and never waits, and watches what the game shows.
class CoverageHost final : public QuietHost {
public:
  explicit CoverageHost(const World& world) : m_world(world) {}
  const Coverage& coverage() const { return m_watch.coverage(); }

  void PlaySounds(const SoundCues& cues) override { m_watch.Observe(m_world, cues); }

private:
  const World& m_world;
  CoverageWatch m_watch;
};

/// What a replay of a game that showed a fault plays to under today's rules, to the game's end
/// (past the ticks it recorded, whatever result and rules version it names), on `levelFile`:
/// "score S level L ticks T", or why it cannot be played. What it covered lands in `coverage`.
std::string PlayedToTheEnd(const Replay& replay, const std::filesystem::path& levelFile, Coverage* coverage = nullptr);

/// One line of the expected results: a replay's file name and what --verify-replay prints for it.
struct Expectation {
  std::string file;
  std::string line;  // "score S level L ticks T"
};

/// The expected results of `folder`; the level file's hash they were recorded from in `levelHash`
/// (0 when the file names none).
std::vector<Expectation> ReadExpectations(const std::filesystem::path& folder, std::uint64_t& levelHash, std::string& problem);

}  // namespace gv::corpus
