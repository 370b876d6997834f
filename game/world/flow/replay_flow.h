// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replays in the game flow: a game's replay recorded while it is played and saved when it ends,
// a replay watched in the game's window, and a replay verified without one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "game/world/flow/host.h"
#include "game/world/replay/replay.h"
#include "game/world/replay/replay_recorder.h"
#include "shared/levelfile/atomic_file.h"

namespace gv {

/// The recording of one game of the player's, from New Game to its end.
class GameRecording {
public:
  /// Begins at New Game, before the game's start is reset: seeds the game (SeedGame, always, so
  /// that every game plays the same with or without a recording) and records it unless another
  /// level file is played or the level file cannot be read (the game then cannot start anyway).
  GameRecording(World& world, Host& host);

  /// The host the game is played through: the recorder, or `host` itself.
  Host& host() { return m_recorder ? static_cast<Host&>(*m_recorder) : m_host; }

  /// At game over: writes the replay into the data folder's replays/. A replay that cannot be saved
  /// (a full disk) is told to the player through the host, and the game goes on. Not saved: a game
  /// played on another level file, one whose level file changed while it was played (no replay
  /// could show it), one longer than a replay holds.
  void SaveAtGameOver(const AtomicWriteFaults& faults = {});

  /// After the hall of fame: a result that took a place keeps the place's name in its replay, by
  /// which the place finds it; then, when the table could be read (`tableRead`), the folder keeps
  /// only the latest replays and those of the places (an unread table would lose those).
  void AfterHallOfFame(bool tookAPlace, bool tableRead, const AtomicWriteFaults& faults = {});

  /// The file the replay was saved as, once it was.
  const std::optional<std::filesystem::path>& savedAs() const { return m_saved; }

private:
  World& m_world;
  Host& m_host;
  std::optional<ReplayRecorder> m_recorder;
  Replay m_replay;
  std::optional<std::filesystem::path> m_saved;
};

/// How a replay played.
struct ReplayOutcome {
  enum class Kind {
    Reproduced,  // it reached the recorded result
    Differs,     // it did not (the result or the ticks differ, or the game ran on past them)
    NotStarted,  // its first level could not be loaded
    Left,        // the player left it (Esc, New Game, another replay)
  };
  Kind kind = Kind::Reproduced;
  ReplayResult played;   // what the playback reached
  Problem problem;       // for NotStarted and Differs: the sentence for the player
};

/// A replay file read and checked for playing on `levelFile`.
struct ReplayToPlay {
  Replay replay;
  /// Why it cannot be played (ReplayUnreadable, ReplayDamaged, ReplayNewerFormat,
  /// ReplayRulesDiffer, ReplayOtherLevels), or ok.
  Problem problem;
};

/// Reads `replayFile` and checks that this program can play it on `levelFile`: a replay of other
/// rules or of other levels is refused with a sentence that says which.
ReplayToPlay ReadReplayToPlay(const std::filesystem::path& replayFile, const std::filesystem::path& levelFile);

/// Why a replay read well cannot be played on `levelFile`, or ok.
Problem CheckReplayPlayable(const Replay& replay, const std::filesystem::path& replayFile,
                            const std::filesystem::path& levelFile);

/// Plays a checked replay in the game's window at the host's pace, its recorded pauses shortened
/// to ReplayPlayback::kMaxShownPauseSteps. The world is the player's again afterwards: everything as
/// before, but the settings the player chose meanwhile and the requests made while watching (a
/// New Game, another replay). A replay that does not play as recorded is told through the host.
ReplayOutcome WatchReplay(World& world, Host& host, const Replay& replay);

/// Plays a checked replay without a window, as fast as it runs.
ReplayOutcome VerifyReplay(const Replay& replay, const std::filesystem::path& levelFile);

/// The same on `world` (fresh from InitGameData, its level file set) through `host`, a host that
/// shows nothing and never waits (one that watches what the game does, for tests and tools).
ReplayOutcome PlayReplayWithoutWindow(World& world, Host& host, const Replay& replay);

/// What --verify-replay prints: "score S level L ticks T" (the score as the game shows it) for a
/// replay that reproduces its game, else the reason it does not. True when it does.
bool VerifyReplayFile(const std::filesystem::path& replayFile, const std::filesystem::path& levelFile, std::string& line);

}  // namespace gv
