// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/replaycorpus/replay_corpus.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include "game/autoplay/auto_player.h"
#include "game/autoplay/maze_graph.h"
#include "game/world/flow/main_loop.h"
#include "game/world/flow/replay_flow.h"
#include "game/world/highscores/high_score_file.h"
#include "game/world/replay/level_hash.h"
#include "game/world/replay/replay_file.h"
#include "game/world/replay/replay_store.h"
#include "shared/levelfile/atomic_file.h"
#include "shared/levelfile/level_file.h"

namespace gv::corpus {
namespace {

namespace fs = std::filesystem;

// A game that goes on longer is stuck somewhere: it is dropped, not recorded.
constexpr long kMaxTicks = 2'000'000;
// Extra games tried for the items and ghosts the first ones missed.
constexpr int kCoverageAttempts = 60;

// Index order is shared with Coverage::items: Observe sets entry 0 for beer up to 3 for the life
// item, and Missing prints the name at the same index. Reorder one and the other must follow.
const char* const kItemNames[4] = {"beer", "berry", "cherry", "life"};
const char* const kGhostNames[4] = {"red", "cyan", "green", "yellow"};

// The automated player at the window's seam: it starts one game from the title, ends every life's
// pause at once, presses its arrow before every tick, and closes the window at the hall of fame.
class AutoplayHost final : public Host {
public:
  // The spec is kept by reference, so it must outlive the host. RecordGame's argument does.
  AutoplayHost(World& world, const GameSpec& spec) : m_world(world), m_spec(spec) {}

  const Coverage& coverage() const { return m_watch.coverage(); }
  bool reachedHallOfFame() const { return m_atHallOfFame; }

  void Yield() override {}
  // The order of the tests matters. An open name entry is answered first, because m_started is
  // already true by then and the call would otherwise end the program before the name is given.
  // The first call without one starts the game; a later one means the game is over.
  void WaitForEvents() override {
    if (m_nameEntryOpen) {
      m_nameEntryOpen = false;
      m_world.session.highScoreName = "Autoplay";
      m_world.session.nameEntryDone = true;
      return;
    }
    if (m_started) {
      m_atHallOfFame = true;
      // Unwinds MainLoop to the catch in RecordGame. The flag set just before tells this ending
      // from the one at the tick limit, which throws the same type.
      throw ProgramEnd{};
    }
    m_started = true;
    GameSettings& s = m_world.settings;
    s.lives = m_spec.lives;
    s.startingLevel = m_spec.startingLevel;
    s.speed = m_spec.speed;
    s.ghostAggressiveness = m_spec.ghostAggressiveness;
    m_world.session.newGameRequested = true;
  }
  void EndOfTick() override {
    if (++m_ticks > kMaxTicks) throw ProgramEnd{};
    // The count is already raised here, so the first tick is 1 and a restartAtTick of 0 never
    // matches.
    if (m_ticks == m_spec.restartAtTick) m_world.session.restartRequested = true;
    // There is no player until the first SetPaused(true) has built one.
    if (m_player) m_player->BeforeTick(m_world);
  }
  bool IsPaused() override { return m_paused; }
  void SetPaused(bool paused) override {
    m_paused = paused;
    if (!paused) return;
    // A life starts: the player learns the level's walls afresh.
    ++m_lives;
    // The player was built on *m_graph, so it goes before the graph it refers to is replaced.
    m_player.reset();
    m_graph = std::make_unique<autoplay::MazeGraph>(m_world.board);
    m_player = std::make_unique<autoplay::AutoPlayer>(*m_graph);
  }
  // Relies on SetPaused(true) having built the player. It gets its move in before the pause ends,
  // so an arrow is ready for the first tick of the life.
  void WaitPauseStep() override {
    // Pauses are counted from 1, so this is the second life. Starting from the GameSpec defaults,
    // speed goes from 0 to -3 and aggressiveness from 5 to 15. RecordCorpus later looks for the
    // Speed input this leaves in the replay.
    if (m_spec.configureInSecondPause && m_lives == 2) {
      GameSettings& s = m_world.settings;
      s.speed = static_cast<std::int16_t>(s.speed - 3);
      s.ghostAggressiveness = static_cast<std::int16_t>(s.ghostAggressiveness + 10);
      s.bonusLifePoints = 500;
    }
    m_player->BeforeTick(m_world);
    m_paused = false;
  }
  void PlaySounds(const SoundCues& cues) override { m_watch.Observe(m_world, cues); }
  // Just noted here; the next WaitForEvents gives the name and marks the entry done.
  void OpenNameEntry() override { m_nameEntryOpen = true; }

  void StartDrawing() override {}
  void SetViewSize(int) override {}
  void SetMenuState(MenuState) override {}
  void ShowStatus(const std::string&, const std::string&) override {}
  Problem LoadSchemes(const SchemeSet&) override { return {}; }
  void PresentTitle() override {}
  void PresentFrame(const Grid&) override {}
  void PresentPause(int, int) override {}
  void PresentHallOfFame(const HighScoreTable&) override {}
  void ReportLevelNotLoaded(const Problem& why) override { m_problem = why.message; }
  void ReportHighScoresProblem(const Problem&) override {}
  void ReportReplayProblem(const Problem& why) override { m_problem = why.message; }

  const std::string& problem() const { return m_problem; }

private:
  World& m_world;
  const GameSpec& m_spec;
  CoverageWatch m_watch;
  std::unique_ptr<autoplay::MazeGraph> m_graph;
  // Declared after m_graph so that it is destroyed first.
  std::unique_ptr<autoplay::AutoPlayer> m_player;
  long m_ticks = 0;
  // Counts the pauses begun, not the lives left: 1 during the first life.
  int m_lives = 0;
  bool m_paused = false;
  bool m_started = false;
  bool m_atHallOfFame = false;
  bool m_nameEntryOpen = false;
  std::string m_problem;
};

// A fresh, empty program folder below the system's temporary folder, removed at the end.
class Scratch {
public:
  // Two random numbers in the name keep runs at the same time apart. The subfolders are the ones
  // RecordGame puts level.dat in and takes the replay from.
  Scratch() {
    std::random_device random;
    m_path = fs::temp_directory_path() / ("gv-replaycorpus-" + std::to_string(random()) + std::to_string(random()));
    fs::create_directories(m_path / "gobbler" / "game");
  }
  // The error_code overload is used because an exception must not leave a destructor; a folder
  // that cannot be removed is left behind.
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  const fs::path& path() const { return m_path; }

private:
  fs::path m_path;
};

// Always 16 digits, padded with zeros: 255 gives 00000000000000ff. ReadExpectations cuts out
// exactly that many.
std::string Hex(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Pads to two digits so that file names sort by number: 3 gives "03", 12 stays "12", and 100
// simply grows longer.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

bool Coverage::complete() const {
  return std::all_of(items.begin(), items.end(), [](bool b) { return b; }) &&
         std::all_of(ghosts.begin(), ghosts.end(), [](bool b) { return b; });
}

void Coverage::Add(const Coverage& other) {
  for (std::size_t i = 0; i < 4; ++i) {
    items[i] = items[i] || other.items[i];
    ghosts[i] = ghosts[i] || other.ghosts[i];
  }
}

// The separator goes in only when something stands before it. With the berry and the red ghost
// missing the text is "berry red ghost".
std::string Coverage::Missing() const {
  std::string missing;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!items[i]) missing += std::string(missing.empty() ? "" : " ") + kItemNames[i];
  }
  for (std::size_t i = 0; i < 4; ++i) {
    if (!ghosts[i]) missing += std::string(missing.empty() ? "" : " ") + kGhostNames[i] + " ghost";
  }
  return missing;
}

// A ghost's recovery shows only against the state left by the previous call, so one watch must
// follow one game from frame to frame.
void CoverageWatch::Observe(const World& world, const SoundCues& cues) {
  for (const CueEvent& e : cues) {
    switch (e.cue) {
      case SoundCue::Beer: m_coverage.items[0] = true; break;
      case SoundCue::Berry: m_coverage.items[1] = true; break;
      case SoundCue::Cherry: m_coverage.items[2] = true; break;
      case SoundCue::LifeItem: m_coverage.items[3] = true; break;
      case SoundCue::GhostEaten:
        // The eaten ghost is the one that was sick and is well again, back at home.
        for (std::size_t g = 0; g < 4; ++g) {
          if (m_wasSick[g] && !world.ghosts[g].sick) m_coverage.ghosts[g] = true;
        }
        break;
      default: break;
    }
  }
  // Updated after the cues, so that several GhostEaten cues in one call compare with the same
  // earlier state.
  for (std::size_t g = 0; g < 4; ++g) m_wasSick[g] = world.ghosts[g].sick;
}

// A file of 3 levels gives five games: level-01 to level-03, then the two special ones. Those have
// spare lives, and the paused one needs a second life to reach its change of settings. std::min
// keeps its starting level valid in a file with a single level.
std::vector<GameSpec> CorpusGames(int levelCount) {
  std::vector<GameSpec> specs;
  for (int level = 1; level <= levelCount; ++level) {
    specs.push_back({.name = "level-" + TwoDigits(level), .startingLevel = static_cast<std::int16_t>(level), .lives = 0,
                     .seed = static_cast<std::uint32_t>(level)});
  }
  specs.push_back({.name = "restart-mid-life", .startingLevel = 1, .lives = 1, .seed = 101, .restartAtTick = 400});
  specs.push_back({.name = "configured-while-paused", .startingLevel = static_cast<std::int16_t>(std::min(2, levelCount)),
                   .lives = 2, .seed = 102, .configureInSecondPause = true});
  return specs;
}

// Attempts count from 1 and go round the levels: with 5 levels, attempt 5 starts on level 5 and
// attempt 6 on level 1 again, now with seed 1006. levelCount must not be 0 because of the
// remainder; RecordCorpus refuses such a file beforehand.
GameSpec CoverageGame(int attempt, int levelCount) {
  return {.name = "more-" + TwoDigits(attempt), .startingLevel = static_cast<std::int16_t>(1 + (attempt - 1) % levelCount),
          .lives = 3, .seed = static_cast<std::uint32_t>(1000 + attempt)};
}

RecordedGame RecordGame(const fs::path& levelFile, const GameSpec& spec) {
  RecordedGame game;
  game.spec = spec;
  Scratch scratch;
  const fs::path data = scratch.path() / "gobbler" / "game";
  std::error_code ec;
  fs::copy_file(levelFile, data / "level.dat", ec);
  if (ec) {
    game.problem = "cannot copy " + levelFile.string() + ": " + ec.message();
    return game;
  }
  World world;
  // The seed comes from the spec and not from the clock, so that the same game can be recorded
  // again.
  world.random.seed(spec.seed);
  AutoplayHost host(world, spec);
  // ProgramEnd is the expected way out, thrown by the host at the hall of fame or past the tick
  // limit. Other exceptions pass through, and Scratch still removes its folder.
  try {
    MainLoop(world, host, scratch.path());
  } catch (const ProgramEnd&) {
  }
  game.coverage = host.coverage();
  if (!host.reachedHallOfFame()) {
    game.problem = "the game did not end within " + std::to_string(kMaxTicks) + " ticks";
    return game;
  }
  // The scratch folder began empty, so exactly one readable replay must be there, that of this
  // game. If not, the last problem the host was told of is added to the message.
  const std::vector<ReplayListing> kept = ListReplays(ReplayFolder(data));
  if (kept.size() != 1 || !kept[0].reading.ok()) {
    game.problem = "the game left no replay" + (host.problem().empty() ? std::string() : ": " + host.problem());
    return game;
  }
  game.replay = kept[0].reading.replay;
  game.replay.recordedAt = kCorpusDate;
  return game;
}

// Runs in three stages: check the level file, record the games in memory, then write. On failure
// the list is empty and `problem` is set, which is what the caller tests.
std::vector<RecordedGame> RecordCorpus(const fs::path& levelFile, const fs::path& folder, std::string& problem) {
  std::vector<RecordedGame> games;
  const FileResult<LevelFileHeader> header = ReadLevelHeader(levelFile);
  if (!header.ok()) {
    problem = header.status.Message();
    return games;
  }
  const int count = header.value.levelCount;
  if (count < 1) {
    problem = levelFile.string() + " holds no level";
    return games;
  }
  const FileResult<std::uint64_t> hash = LevelFileHash(levelFile);
  if (!hash.ok()) {
    problem = hash.status.Message();
    return games;
  }

  const std::vector<GameSpec> specs = CorpusGames(count);

  const auto has = [](const Replay& r, ReplayInput input) {
    return std::any_of(r.events.begin(), r.events.end(), [input](const ReplayEvent& e) { return e.input == input; });
  };
  Coverage covered;
  for (const GameSpec& spec : specs) {
    RecordedGame game = RecordGame(levelFile, spec);
    // A game may be lost before its restart tick. Its replay would be valid but would not show a
    // restart, so the recorded inputs are searched for one.
    if (game.problem.empty() && spec.restartAtTick > 0 && !has(game.replay, ReplayInput::Restart)) {
      game.problem = "its game ended before the restart";
    }
    if (game.problem.empty() && spec.configureInSecondPause && !has(game.replay, ReplayInput::Speed)) {
      game.problem = "its game ended before a second life";
    }
    // These games are required, so one failure ends the recording; a failed extra game below is
    // just passed over.
    if (!game.problem.empty()) {
      problem = spec.name + ": " + game.problem;
      return {};
    }
    covered.Add(game.coverage);
    games.push_back(std::move(game));
  }
  for (int attempt = 1; attempt <= kCoverageAttempts && !covered.complete(); ++attempt) {
    const GameSpec spec = CoverageGame(attempt, count);
    RecordedGame game = RecordGame(levelFile, spec);
    if (!game.problem.empty()) continue;
    // Tried on a copy: if the union equals what was covered before, the game adds nothing. With
    // just cherry and the red ghost missing, a game showing beer and cherry is kept, one showing
    // beer alone is not.
    Coverage with = covered;
    with.Add(game.coverage);
    if (with == covered) continue;  // nothing new: not kept
    covered = with;
    games.push_back(std::move(game));
  }
  if (!covered.complete()) {
    problem = "no game of the automated player showed: " + covered.Missing();
    return {};
  }

  // Written only once every game is at hand: a failed recording leaves the old corpus whole.
  fs::create_directories(folder);
  for (const ReplayListing& old : ListReplays(folder)) fs::remove(old.file);
  std::ostringstream expected;
  // ReadExpectations finds the hash by the words "FNV-1a 64 " with the digits right behind them,
  // so this wording and that search must change together.
  expected << "# The result each replay of this folder must reach: real games of the automated player on the\n"
              "# delivered levels (level.dat FNV-1a 64 "
           << Hex(hash.value) << "), one from each level and more until every item was taken and every\n"
           << "# ghost eaten. Recorded by " << kRecordCommand << "; record them again after a change of the\n"
           << "# levels or the rules.\n";
  for (const RecordedGame& game : games) {
    const fs::path file = folder / (game.spec.name + kReplayExtension);
    const std::vector<std::uint8_t> bytes = EncodeReplay(game.replay);
    if (FileStatus s = WriteFileAtomically(file, bytes); !s) {
      problem = s.Message();
      return {};
    }
    const ReplayResult& r = game.replay.result;
    // The result holds the score in tens: 1234 is written as 12340. 10LL makes the product a long
    // long. The text after the file name has the form PlayedToTheEnd returns.
    expected << file.filename().string() << " score " << 10LL * r.score << " level " << r.level << " ticks " << r.ticks << "\n";
  }
  const std::string text = expected.str();
  // Comes after the replays, so the list is not written unless each file it names has been.
  if (FileStatus s = WriteFileAtomically(folder / kExpectedFile, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size())); !s) {
    problem = s.Message();
    return {};
  }
  return games;
}

std::string PlayedToTheEnd(const Replay& replay, const fs::path& levelFile, Coverage* coverage) {
  const FileResult<std::uint64_t> hash = LevelFileHash(levelFile);
  if (!hash.ok()) return hash.status.Message();
  if (hash.value != replay.levelFileHash) return "it was recorded on other levels than those of " + levelFile.string();
  Replay toTheEnd = replay;
  // Playback is bounded by the ticks in the result, so they are raised to the maximum in a copy to
  // let the game run on past its recorded end.
  toTheEnd.result.ticks = kMaxReplayTicks;
  World world;
  InitGameData(world, {});
  world.session.levelFile = levelFile;
  CoverageHost host(world);
  const ReplayOutcome out = PlayReplayWithoutWindow(world, host, toTheEnd);
  // Also filled when the game did not start, but left untouched by the two early returns above.
  if (coverage != nullptr) *coverage = host.coverage();
  if (out.kind == ReplayOutcome::Kind::NotStarted) return out.problem.message;
  if (out.played.ticks >= kMaxReplayTicks) return "its game was still going after " + std::to_string(kMaxReplayTicks) + " ticks";
  return "score " + std::to_string(10LL * out.played.score) + " level " + std::to_string(out.played.level) + " ticks " +
         std::to_string(out.played.ticks);
}

std::vector<Expectation> ReadExpectations(const fs::path& folder, std::uint64_t& levelHash, std::string& problem) {
  std::vector<Expectation> expectations;
  std::ifstream in(folder / kExpectedFile);
  if (!in) {
    problem = "cannot read " + (folder / kExpectedFile).string();
    return expectations;
  }
  levelHash = 0;
  std::string line;
  while (std::getline(in, line)) {
    // Must come before front(), which is undefined on an empty string.
    if (line.empty()) continue;
    if (line.front() == '#') {
      const std::string mark = "FNV-1a 64 ";
      if (const std::size_t at = line.find(mark); at != std::string::npos) {
        levelHash = std::stoull(line.substr(at + mark.size(), 16), nullptr, 16);
      }
      continue;
    }
    // The first space divides the line: "level-01.gvr score 12340 level 3 ticks 9000" gives the
    // file "level-01.gvr" and the rest as its result. File names must therefore hold no space.
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) {
      problem = "a line of " + std::string(kExpectedFile) + " names no result: " + line;
      return {};
    }
    expectations.push_back({line.substr(0, space), line.substr(space + 1)});
  }
  return expectations;
}

}  // namespace gv::corpus
