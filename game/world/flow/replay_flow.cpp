// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/replay_flow.h"

#include <chrono>

#include "game/world/flow/play_game.h"
#include "game/world/flow/quiet_host.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/level/level_loader.h"
#include "game/world/replay/level_hash.h"
#include "game/world/replay/program_version.h"
#include "game/world/replay/replay_inputs.h"
#include "game/world/replay/replay_playback.h"
#include "game/world/replay/replay_store.h"
#include "game/world/rules/rules_version.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// Records games and plays them back, in both cases by putting a wrapper host between PlayGames and
// the real one. A GameRecording is used in order: the constructor seeds the game, the game runs on
// the host it hands out, SaveAtGameOver writes the file, and AfterHallOfFame acts only if a file
// was saved. For playback, a replay is read and checked first, then PlayReplay runs it and
// compares the score, level and ticks reached with the recorded ones. Watching and verifying
// differ in the host, the world and the pause limit they pass to it.
Problem MakeProblem(ProblemKind kind, const fs::path& file, std::string message) {
  Problem p;
  p.kind = kind;
  p.file = file;
  p.message = std::move(message);
  return p;
}

std::string Quoted(const fs::path& p) { return p.string(); }

// The stored score is a tenth of the one shown: 123 reads as 1230. Multiplying as long long keeps
// a large score from overflowing.
std::string ResultText(const ReplayResult& r) {
  return "score " + std::to_string(10LL * r.score) + " at level " + std::to_string(r.level) + " after " +
         std::to_string(r.ticks) + " ticks";
}

// Plays `replay` through `host`; the settings the player chose meanwhile land in `playerSettings`.
ReplayOutcome PlayReplay(World& world, Host& host, const Replay& replay, int maxPauseSteps, GameSettings& playerSettings) {
  ReplayPlayback playback(host, world, replay, maxPauseSteps);
  StartReplayedGame(world, replay);
  ReplayOutcome out;
  Problem notStarted;
  // Reads the world and the tick count when called, so each exit below takes its own end state
  // before WatchReplay puts the player's world back.
  const auto played = [&] { return ReplayResult{world.session.score, world.session.level, playback.ticks()}; };
  try {
    const GameEnd end = PlayGames(world, playback, notStarted);
    out.played = played();
    // Sorted out before the comparison, since the result of a game left unfinished must not be
    // judged against the recorded one.
    if (end == GameEnd::LeftForAnotherPack) {
      // The player opened a pack while watching: the replay is left for its game.
      out.kind = ReplayOutcome::Kind::Left;
    } else if (end == GameEnd::NotStarted) {
      out.kind = ReplayOutcome::Kind::NotStarted;
      out.problem = notStarted;
    } else if (out.played != replay.result) {
      out.kind = ReplayOutcome::Kind::Differs;
      out.problem = MakeProblem(ProblemKind::ReplayDiffers, {},
                                "The replay does not play as it was recorded: it recorded " + ResultText(replay.result) +
                                    ", and played to " + ResultText(out.played) + ".");
    }
  } catch (const ReplayDiverged&) {
    out.played = played();
    out.kind = ReplayOutcome::Kind::Differs;
    out.problem = MakeProblem(ProblemKind::ReplayDiffers, {},
                              "The replay does not play as it was recorded: it recorded " + ResultText(replay.result) +
                                  ", and its game was still going after " + std::to_string(replay.result.ticks) + " ticks.");
  } catch (const WatchingEnds&) {
    out.played = played();
    out.kind = ReplayOutcome::Kind::Left;
  }
  // Reached after a normal end and after both exceptions caught above; any other exception passes
  // through and leaves the caller's settings untouched.
  playerSettings = playback.playerSettings();
  return out;
}

}  // namespace

GameRecording::GameRecording(World& world, Host& host) : m_world(world), m_host(host) {
  m_replay.seed = SeedGame(world);
  // A trial of other levels leaves the data folder alone; a pack keeps its replays with its hall of fame.
  if (!world.session.levelFile.empty() && world.session.highScoreFile.empty()) return;
  const fs::path levelFile = LevelFilePath(world);
  const FileResult<std::uint64_t> hash = LevelFileHash(levelFile);
  if (!hash.ok()) return;
  m_replay.rulesVersion = kRulesVersion;
  m_replay.programVersion = ProgramVersion();
  // The list of replays names the pack by its name, the game's own file as it always did.
  m_replay.pack = world.session.levelFile.empty() ? levelFile.filename().string() : levelFile.stem().string();
  m_replay.levelFileHash = hash.value;
  m_replay.settings = world.settings;
  m_replay.startingLevel = world.settings.startingLevel;
  m_replay.carryOver = CarryOverOf(world);
  // Created last: an empty recorder is what marks the game as unrecorded, and both host() and
  // SaveAtGameOver test for it.
  m_recorder.emplace(host, world);
}

void GameRecording::SaveAtGameOver(const AtomicWriteFaults& faults) {
  if (!m_recorder || !m_recorder->Finish(m_replay)) return;
  // Levels changed while the game was played: no level file could show the game again.
  const FileResult<std::uint64_t> hash = LevelFileHash(LevelFilePath(m_world));
  if (!hash.ok() || hash.value != m_replay.levelFileHash) return;
  m_replay.recordedAt =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const FileResult<fs::path> saved = SaveReplay(ReplayFolder(m_world.session), m_replay, faults);
  if (!saved.ok()) {
    m_host.ReportReplayProblem(
        ProblemFromFile(ProblemKind::ReplayNotSaved, "The replay of this game could not be saved.", saved.status));
    return;
  }
  // Set only after a successful save; AfterHallOfFame does nothing without it, so a failed save
  // also skips the pruning.
  m_saved = saved.value;
}

void GameRecording::AfterHallOfFame(bool tookAPlace, bool tableRead, const AtomicWriteFaults& faults) {
  if (!m_saved) return;
  if (tookAPlace) {
    m_replay.inHallOfFame = true;
    // Converted the same way as the name InsertHighScore writes, so equal input gives equal bytes
    // in the replay and in the table.
    m_replay.hallOfFameName = StoredHighScoreName(m_world.session.highScoreName);
    if (FileStatus s = RewriteReplay(*m_saved, m_replay, faults); !s) {
      m_host.ReportReplayProblem(ProblemFromFile(
          ProblemKind::ReplayNotSaved, "The replay of this game could not be linked to its place in the hall of fame.", s));
    }
  }
  // Runs after the rewrite, so that the file on disk already carries its place's name when the
  // folder is pruned against the table.
  if (tableRead) PruneReplays(ReplayFolder(m_world.session), m_world.highScores);
}

Problem CheckReplayPlayable(const Replay& replay, const fs::path& replayFile, const fs::path& levelFile) {
  // The rules come first: when they differ, the level file is not read at all, and the player gets
  // the reason that no other level file could cure.
  if (replay.rulesVersion != kRulesVersion) {
    return MakeProblem(ProblemKind::ReplayRulesDiffer, replayFile,
                       "The replay " + Quoted(replayFile) + " was recorded by Gobbler Vortex " + replay.programVersion +
                           ", whose rules differ from those of this version (" + ProgramVersion() +
                           "): it cannot be played here.");
  }
  const FileResult<std::uint64_t> hash = LevelFileHash(levelFile);
  if (!hash.ok()) {
    return ProblemFromFile(ProblemKind::ReplayOtherLevels,
                           "The levels of the replay " + Quoted(replayFile) + " cannot be checked.", hash.status);
  }
  if (hash.value != replay.levelFileHash) {
    return MakeProblem(ProblemKind::ReplayOtherLevels, replayFile,
                       "The replay " + Quoted(replayFile) + " was recorded on other levels than those of " + Quoted(levelFile) +
                           " (its level file " + replay.pack +
                           " has been changed since, or is another one): it cannot be played on these.");
  }
  return {};
}

ReplayToPlay ReadReplayToPlay(const fs::path& replayFile, const fs::path& levelFile) {
  ReplayToPlay result;
  const FileResult<ReplayReading> read = ReadReplayFile(replayFile);
  if (!read.ok()) {
    result.problem = ProblemFromFile(ProblemKind::ReplayUnreadable, "The replay cannot be read.", read.status);
    return result;
  }
  // The file was read, but its content may still be refused; result.replay then stays
  // default-constructed, so callers must test the problem before using it.
  switch (read.value.fault) {
    case ReplayFault::None: break;
    case ReplayFault::Damaged:
      result.problem = MakeProblem(ProblemKind::ReplayDamaged, replayFile,
                                   "The replay " + Quoted(replayFile) + " is damaged: " + read.value.detail + ".");
      return result;
    case ReplayFault::NewerFormat:
      result.problem = MakeProblem(ProblemKind::ReplayNewerFormat, replayFile,
                                   "The replay " + Quoted(replayFile) + " was written by a newer version of Gobbler Vortex: " +
                                       read.value.detail + ".");
      return result;
  }
  result.replay = read.value.replay;
  result.problem = CheckReplayPlayable(result.replay, replayFile, levelFile);
  return result;
}

ReplayOutcome WatchReplay(World& world, Host& host, const Replay& replay) {
  // A full copy, because the playback runs its game in this same world and overwrites the session.
  const World before = world;
  world.session.leaveReplayRequested = false;
  host.SetMenuState(MenuState::Watching);
  // A pause checked at the hall of fame (Game Configuration, About) would hold the replay's first
  // pause until F3: the replay starts as its game did.
  host.SetPaused(false);
  GameSettings playerSettings = world.settings;
  ReplayOutcome out = PlayReplay(world, host, replay, ReplayPlayback::kMaxShownPauseSteps, playerSettings);

  // The player's world again, with what the player asked for while watching.
  const GameSession now = world.session;
  // Everything the replay did to the world is dropped here. The lines after it carry over only the
  // settings and a few session fields, so a new field that must survive watching has to be added
  // to them.
  world = before;
  world.settings = playerSettings;
  world.session.newGameRequested = now.newGameRequested;
  world.session.replayRequested = now.replayRequested;
  world.session.repaintRequested = now.repaintRequested;
  world.session.levelCount = now.levelCount;  // as the level file has it now
  // Cleared again, since `before` was copied ahead of the first clearing and may still hold the
  // request.
  world.session.leaveReplayRequested = false;
  host.SetPaused(false);
  if (out.kind == ReplayOutcome::Kind::Differs || out.kind == ReplayOutcome::Kind::NotStarted) {
    host.ReportReplayProblem(out.problem);
  }
  return out;
}

ReplayOutcome PlayReplayWithoutWindow(World& world, Host& host, const Replay& replay) {
  GameSettings ignored;
  // The pause limit is 0, and settings chosen during the playback are thrown away.
  return PlayReplay(world, host, replay, 0, ignored);
}

// Builds a world of its own, so a verification leaves the caller's worlds alone; the level file is
// set after InitGameData has prepared the session.
ReplayOutcome VerifyReplay(const Replay& replay, const fs::path& levelFile) {
  World world;
  InitGameData(world, {});
  world.session.levelFile = levelFile;
  QuietHost quiet;
  return PlayReplayWithoutWindow(world, quiet, replay);
}

// Reads and checks the file, then plays it, and stops at the first stage that fails. A reproduced
// game with stored score 123, level 4 and 5000 ticks gives "score 1230 level 4 ticks 5000".
bool VerifyReplayFile(const fs::path& replayFile, const fs::path& levelFile, std::string& line) {
  const ReplayToPlay toPlay = ReadReplayToPlay(replayFile, levelFile);
  if (!toPlay.problem.ok()) {
    line = toPlay.problem.message;
    return false;
  }
  const ReplayOutcome out = VerifyReplay(toPlay.replay, levelFile);
  if (out.kind != ReplayOutcome::Kind::Reproduced) {
    line = out.problem.message;
    return false;
  }
  line = "score " + std::to_string(10LL * out.played.score) + " level " + std::to_string(out.played.level) + " ticks " +
         std::to_string(out.played.ticks);
  return true;
}

}  // namespace gv
