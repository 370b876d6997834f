// SPDX-License-Identifier: GPL-3.0-or-later
// Every replay is a test: the games of tests/replays, recorded by the automated player on the
// delivered levels, each play back to the result it recorded and that expected.txt names; together
// they start from every level, take every item and eat every ghost. The replays of faults/, added
// by hand from games that showed a fault, each play to the result their expected.txt names.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "game/world/flow/replay_flow.h"
#include "game/world/replay/level_hash.h"
#include "game/world/replay/replay_store.h"
#include "shared/levelfile/level_file.h"
#include "tools/replaycorpus/replay_corpus.h"

namespace gv {
namespace corpus {
// The name of the test's replay, not the bytes of its expectation.
void PrintTo(const Expectation& e, std::ostream* os) { *os << e.file; }
}  // namespace corpus

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = GV_REPLAY_CORPUS;
const fs::path kFaults = kCorpus / "faults";
const fs::path kLevels = GV_LEVEL_DAT;

std::string RecordAgain() {
  return std::string("The test replays in ") + kCorpus.string() + " were recorded from other levels than the delivered " +
         kLevels.string() + ": record them again with " + corpus::kRecordCommand + " (and commit what it writes).";
}

std::uint64_t DeliveredHash() {
  const FileResult<std::uint64_t> hash = LevelFileHash(kLevels);
  EXPECT_TRUE(hash.ok()) << hash.status.Message();
  return hash.value;
}

std::vector<corpus::Expectation> Expected(const fs::path& folder, std::uint64_t* hash = nullptr) {
  std::uint64_t named = 0;
  std::string problem;
  std::vector<corpus::Expectation> e = corpus::ReadExpectations(folder, named, problem);
  if (hash != nullptr) *hash = named;
  if (!problem.empty()) ADD_FAILURE() << problem;
  return e;
}

std::string TestName(const ::testing::TestParamInfo<corpus::Expectation>& info) {
  std::string name = fs::path(info.param.file).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

TEST(ReplayCorpus, WasRecordedFromTheDeliveredLevels) {
  std::uint64_t named = 0;
  const std::vector<corpus::Expectation> expected = Expected(kCorpus, &named);
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(named, DeliveredHash()) << RecordAgain();
  std::set<std::string> listed;
  for (const corpus::Expectation& e : expected) listed.insert(e.file);
  for (const ReplayListing& l : ListReplays(kCorpus)) {
    EXPECT_TRUE(listed.count(l.file.filename().string()) == 1) << l.file << " has no line in expected.txt";
    ASSERT_TRUE(l.reading.ok()) << l.file << ": " << l.reading.detail;
    EXPECT_EQ(l.reading.replay.levelFileHash, DeliveredHash()) << l.file << ": " << RecordAgain();
  }
}

TEST(ReplayCorpus, StartsFromEveryLevelTakesEveryItemAndEatsEveryGhost) {
  const std::uint64_t delivered = DeliveredHash();
  std::set<int> starts;
  corpus::Coverage covered;
  int levelCount = 0;
  for (const ReplayListing& l : ListReplays(kCorpus)) {
    ASSERT_TRUE(l.reading.ok()) << l.file;
    if (l.reading.replay.levelFileHash != delivered) GTEST_FAIL() << RecordAgain();
    starts.insert(l.reading.replay.startingLevel);
    World world;
    InitGameData(world, {});
    world.session.levelFile = kLevels;
    corpus::CoverageHost host(world);
    const ReplayOutcome out = PlayReplayWithoutWindow(world, host, l.reading.replay);
    EXPECT_EQ(out.kind, ReplayOutcome::Kind::Reproduced) << l.file << ": " << out.problem.message;
    covered.Add(host.coverage());
    levelCount = world.session.levelCount;
  }
  ASSERT_GT(levelCount, 0);
  for (int level = 1; level <= levelCount; ++level) EXPECT_EQ(starts.count(level), 1u) << "no replay starts at level " << level;
  EXPECT_TRUE(covered.complete()) << "never shown: " << covered.Missing();
}

// The shortest game of the corpus, recorded again by the automated player: the same replay, so the
// corpus is what the recording command makes of today's levels and rules.
TEST(ReplayCorpus, RecordingAGameAgainGivesTheSameReplay) {
  const std::vector<ReplayListing> kept = ListReplays(kCorpus);
  ASSERT_FALSE(kept.empty());
  const auto shortest = std::min_element(kept.begin(), kept.end(), [](const ReplayListing& a, const ReplayListing& b) {
    return a.reading.replay.result.ticks < b.reading.replay.result.ticks;
  });
  ASSERT_TRUE(shortest->reading.ok());
  if (shortest->reading.replay.levelFileHash != DeliveredHash()) GTEST_FAIL() << RecordAgain();
  const std::string name = shortest->file.stem().string();
  const FileResult<LevelFileHeader> header = ReadLevelHeader(kLevels);
  ASSERT_TRUE(header.ok()) << header.status.Message();
  const int count = header.value.levelCount;
  std::optional<corpus::GameSpec> spec;
  for (const corpus::GameSpec& s : corpus::CorpusGames(count)) {
    if (s.name == name) spec = s;
  }
  for (int attempt = 1; attempt <= 99 && !spec; ++attempt) {
    if (corpus::CoverageGame(attempt, count).name == name) spec = corpus::CoverageGame(attempt, count);
  }
  ASSERT_TRUE(spec.has_value()) << name << " is no game of the recording command";
  const corpus::RecordedGame again = corpus::RecordGame(kLevels, *spec);
  ASSERT_TRUE(again.problem.empty()) << again.problem;
  EXPECT_TRUE(again.replay == shortest->reading.replay) << shortest->file << ": " << RecordAgain();
}

// A game that showed a fault plays to its end under today's rules, past what it recorded.
TEST(ReplayCorpus, AFaultsReplayPlaysToTheEndOfItsGame) {
  const std::vector<ReplayListing> kept = ListReplays(kCorpus);
  ASSERT_FALSE(kept.empty());
  const Replay& whole = kept.front().reading.replay;
  if (whole.levelFileHash != DeliveredHash()) GTEST_FAIL() << RecordAgain();
  const std::string recorded = "score " + std::to_string(10LL * whole.result.score) + " level " +
                               std::to_string(whole.result.level) + " ticks " + std::to_string(whole.result.ticks);
  EXPECT_EQ(corpus::PlayedToTheEnd(whole, kLevels), recorded) << "a whole game ends where it ended";

  // Its inputs cut after the first quarter, and its result forgotten: it plays on without keys.
  Replay cut = whole;
  cut.result.ticks /= 4;
  std::erase_if(cut.events, [&cut](const ReplayEvent& e) { return e.at.tick > cut.result.ticks; });
  const std::string line = corpus::PlayedToTheEnd(cut, kLevels);
  ASSERT_EQ(line.rfind("score ", 0), 0u) << line;
  EXPECT_GT(std::stoul(line.substr(line.rfind(' ') + 1)), cut.result.ticks) << line;

  EXPECT_NE(corpus::PlayedToTheEnd(whole, kCorpus / "expected.txt").find("other levels"), std::string::npos);
}

class RecordedReplay : public ::testing::TestWithParam<corpus::Expectation> {};

TEST_P(RecordedReplay, ReachesItsResult) {
  const fs::path file = kCorpus / GetParam().file;
  const FileResult<ReplayReading> read = ReadReplayFile(file);
  ASSERT_TRUE(read.ok() && read.value.ok()) << file << ": " << read.status.Message() << read.value.detail;
  ASSERT_EQ(read.value.replay.levelFileHash, DeliveredHash()) << RecordAgain();
  std::string line;
  EXPECT_TRUE(VerifyReplayFile(file, kLevels, line)) << line;
  EXPECT_EQ(line, GetParam().line) << file;
}

INSTANTIATE_TEST_SUITE_P(Corpus, RecordedReplay, ::testing::ValuesIn(Expected(kCorpus)), TestName);

class FaultReplay : public ::testing::TestWithParam<corpus::Expectation> {};

TEST_P(FaultReplay, PlaysToTheResultItMustReach) {
  const fs::path file = kFaults / GetParam().file;
  const FileResult<ReplayReading> read = ReadReplayFile(file);
  ASSERT_TRUE(read.ok() && read.value.ok()) << file << ": " << read.status.Message() << read.value.detail;
  // Its own level file beside it, when it was played on other levels than the delivered ones.
  fs::path levels = file;
  levels.replace_extension(".dat");
  if (!fs::exists(levels)) levels = kLevels;
  EXPECT_EQ(corpus::PlayedToTheEnd(read.value.replay, levels), GetParam().line) << file << " on " << levels;
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultReplay, ::testing::ValuesIn(Expected(kFaults)), TestName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FaultReplay);

}  // namespace
}  // namespace gv
