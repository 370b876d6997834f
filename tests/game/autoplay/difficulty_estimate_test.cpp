// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/difficulty_estimate.h"

#include <gtest/gtest.h>

#include <thread>

#include "game/autoplay/player_profiles.h"
#include "tests/game/support/maze_fixture.h"

namespace gv::autoplay {
namespace {

using testing::Maze;

// Loops round a ghost house; the ghosts are a little slower than the Gobbler.
const Maze kArena = {
    "###################",
    "#........#........#",
    "#o##.###.#.###.##o#",
    "#.................#",
    "#.##.#.#####.#.##.#",
    "#....#...#...#....#",
    "####.###.#.###.####",
    "####.#...1...#.####",
    "####.#.## ##.#.####",
    "   ...  234  ...   ",
    "####.#.#####.#.####",
    "####.#.......#.####",
    "####.#.#####.#.####",
    "#........#........#",
    "#.##.###.#.###.##.#",
    "#o.#.....G.....#.o#",
    "##.#.#.#####.#.#.##",
    "#....#...#...#....#",
    "###################",
};

// One knob for difficulty: the Gobbler steps every 8 ticks, so a ghost delay of 9 keeps the ghosts
// just behind its pace and 16 halves it. A sick ghost takes twice as long per step, 18 or 32 ticks
// for these two. The delay is doubled before the cast, so twice its value has to fit in 16 bits.
LevelRecord ArenaLevel(int ghostDelay) {
  LevelRecord level = testing::LevelFromMaze(kArena);
  level.gobbler.moveDelay = 8;
  level.gobbler.drunkMoveDelay = 12;
  level.gobbler.shieldTime = 40;
  for (GhostSetup& g : level.ghosts) {
    g.moveDelay = static_cast<std::int16_t>(ghostDelay);
    g.sickMoveDelay = static_cast<std::int16_t>(2 * ghostDelay);
  }
  return level;
}

// Options left unset here, such as the first seed and the time limit, keep their defaults, so
// tests that depend on one of them set it themselves.
EstimateOptions Quick(int games, int threads = 0) {
  EstimateOptions o;
  o.games = games;
  o.threads = threads;
  return o;
}

TEST(DifficultyEstimateTest, SlowerGhostsMakeAnEasierLevel) {
  const auto figures = EstimateLevels({ArenaLevel(9), ArenaLevel(16)}, Quick(12));
  ASSERT_TRUE(figures);
  // Results come back in the order of the levels passed in, so index 0 is the level with delay 9
  // and index 1 the one with delay 16.
  const LevelEstimate& hard = (*figures)[0];
  const LevelEstimate& easy = (*figures)[1];
  EXPECT_EQ(hard.games, 12);
  EXPECT_EQ(hard.pellets, testing::PelletsOn(testing::BoardFromMaze(kArena)));
  EXPECT_GT(easy.clearedInOneLife, hard.clearedInOneLife);
  EXPECT_GT(easy.meanPelletsFirstLife, hard.meanPelletsFirstLife);
  EXPECT_LT(easy.meanLivesLost, hard.meanLivesLost);
  for (const LevelEstimate& e : *figures) {
    // These bounds hold for every level: a game cleared in its first life also counts as cleared,
    // and a life cannot eat more pellets than the maze holds.
    EXPECT_LE(e.clearedInOneLife, e.cleared);
    EXPECT_LE(e.meanPelletsFirstLife, e.pellets);
    EXPECT_GT(e.meanSecondsFirstLife, 0);
    EXPECT_EQ(e.unfinished, 0);
  }
}

TEST(DifficultyEstimateTest, TheFiguresDoNotDependOnTheThreads) {
  // Three levels of six games make 18 games, which five threads cannot share out evenly, so the
  // work ends at different times on different threads.
  const std::vector<LevelRecord> levels{ArenaLevel(9), ArenaLevel(12), ArenaLevel(16)};
  const auto one = EstimateLevels(levels, Quick(6, 1));
  const auto many = EstimateLevels(levels, Quick(6, 5));
  ASSERT_TRUE(one && many);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    // The means are doubles but are compared exactly. Adding doubles in another order can change
    // their last digits, so a sum built up in the order in which threads happen to finish could
    // fail here.
    EXPECT_EQ((*one)[i].clearedInOneLife, (*many)[i].clearedInOneLife);
    EXPECT_EQ((*one)[i].meanLivesLost, (*many)[i].meanLivesLost);
    EXPECT_EQ((*one)[i].meanSecondsFirstLife, (*many)[i].meanSecondsFirstLife);
    EXPECT_EQ((*one)[i].meanPelletsFirstLife, (*many)[i].meanPelletsFirstLife);
  }
  // Another first seed plays other games.
  EstimateOptions shifted = Quick(6);
  // The games of a level now have seeds 100 to 105.
  shifted.firstSeed = 100;
  const auto other = EstimateLevels(levels, shifted);
  ASSERT_TRUE(other);
  // The time of the first life is compared because it varies finely from game to game. A coarse
  // figure such as the share of cleared games could come out equal for different seeds.
  EXPECT_NE((*other)[0].meanSecondsFirstLife, (*one)[0].meanSecondsFirstLife);
}

TEST(DifficultyEstimateTest, ReportsProgressOnTheCallingThreadAndStopsWhenAsked) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> seen;
  // The total covers the whole batch: two levels of three games make 6. The callback can push to
  // the vector without a lock because it runs on the calling thread, which its first check
  // confirms.
  const auto done = EstimateLevels({ArenaLevel(12), ArenaLevel(14)}, Quick(3), [&](int n, int total) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    EXPECT_EQ(total, 6);
    seen.push_back(n);
  });
  ASSERT_TRUE(done);
  ASSERT_FALSE(seen.empty());
  // Equal neighbours and skipped counts would both pass. What is required is that the count never
  // goes back and that the last report is the full total.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 6);

  // A stop asked for after the first game ends the run without figures, long before its end.
  std::stop_source stop;
  int reports = 0;
  // The first report asks for the stop while nearly all of the 400 games are still to come. Games
  // already under way may still be reported, so the bound below leaves some room instead of
  // demanding exactly one report.
  const auto stopped = EstimateLevels({ArenaLevel(16)}, Quick(400, 2), [&](int, int) {
    ++reports;
    stop.request_stop();
  }, stop.get_token());
  EXPECT_FALSE(stopped);
  EXPECT_LT(reports, 10);

  std::stop_source already;
  already.request_stop();
  // A stop requested before the call gives no figures either. The empty callback shows that
  // progress reports are optional.
  EXPECT_FALSE(EstimateLevel(ArenaLevel(16), Quick(4), {}, already.get_token()));
}

TEST(DifficultyEstimateTest, ALevelThatCannotBeLoadedIsReportedNotPlayed) {
  LevelRecord outside = ArenaLevel(12);
  // Column 40 lies outside the maze, which is 19 columns wide.
  outside.ghosts[2].startX = 40;
  const auto figures = EstimateLevels({outside, ArenaLevel(12)}, Quick(2));
  ASSERT_TRUE(figures);
  // One bad level does not fail the batch: it keeps its place in the results, marked unplayable
  // with no games, and the level after it still gets both of its games.
  EXPECT_FALSE((*figures)[0].playable);
  EXPECT_EQ((*figures)[0].games, 0);
  EXPECT_TRUE((*figures)[1].playable);
  EXPECT_EQ((*figures)[1].games, 2);
  // An empty list counts as a finished run, so the optional holds a value. An empty optional is
  // what a stopped run returns.
  EXPECT_TRUE(EstimateLevels({}, Quick(5)));
}

TEST(DifficultyEstimateTest, FirstPossibleContactIsTheNearestGhostsWalk) {
  struct Case {
    const char* what;
    Maze maze;
    int delay, speed;
    std::optional<long> ticks;
  };
  const Case cases[] = {
      {"four steps of 10 ticks", {"#########", "#G   1  #"}, 10, 0, 40},
      {"the speed setting adds to the delay", {"#########", "#G   1  #"}, 10, -4, 24},
      {"a delay the speed takes below one tick is one tick", {"#########", "#G   1  #"}, 10, -20, 4},
      {"the nearer of two ghosts", {"#########", "#2 G   1#"}, 10, 0, 20},
      {"through the border", {"###", "G #   1            "}, 10, 0, 10 * 13},
      {"every ghost walled in", {"#########", "#G     #"}, 10, 0, std::nullopt},
      {"no ghost can get there", {"#########", "#G # 1  #"}, 10, 0, std::nullopt},
  };
  // The expected value is the steps of the shortest walk times the ticks per step, which are delay
  // plus speed but at least 1. Four steps at 10 - 4 take 24 ticks, and at 10 - 20 they take 4. In
  // the border case the ghost goes 12 steps right from column 6 to column 18 and one more across
  // the border to column 0, 13 in all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelRecord level = testing::LevelFromMaze(c.maze);
    for (GhostSetup& g : level.ghosts) g.moveDelay = static_cast<std::int16_t>(c.delay);
    EXPECT_EQ(FirstPossibleContactTicks(level, static_cast<std::int16_t>(c.speed)), c.ticks);
  }
  LevelRecord onStart = testing::LevelFromMaze({"#########", "#G 1   #"});
  // Both stand in the same row, so changing the column is enough to put the ghost on the Gobbler's
  // cell. The result must be 0 ticks, which differs from the empty optional that means no contact
  // is possible.
  onStart.ghosts[0].startX = onStart.gobbler.startX;
  EXPECT_EQ(FirstPossibleContactTicks(onStart, 0), 0);
}

TEST(DifficultyEstimateTest, ReadsTheLevelsOfAFileAndSaysWhatIsWrongWithOne) {
  const ::gv::testing::TempFolder folder;
  const auto file = folder / "level.dat";
  ::gv::testing::WriteLevelFile(file, {ArenaLevel(12), ArenaLevel(14), ArenaLevel(16)});

  // Level numbers start at 1 and both ends are included, so 2 to 3 yields two levels, beginning
  // with the second one written.
  const LevelFileLevels middle = ReadLevelsToPlay(file, 2, 3);
  EXPECT_TRUE(middle.problem.empty()) << middle.problem;
  EXPECT_EQ(middle.levelCount, 3);
  ASSERT_EQ(middle.levels.size(), 2u);
  EXPECT_EQ(middle.levels[0], ArenaLevel(14));

  struct Case {
    std::filesystem::path file;
    int first, last;
    const char* says;
  };
  ::gv::testing::WriteBytes(folder / "other.dat", std::vector<std::uint8_t>(461 * 2, 0));
  // The three ranges on the good file fail in different ways: the end is past the last level, the
  // start is below 1, and the start is after the end. Each is answered with the number of levels
  // the file holds.
  for (const Case& c : {Case{file, 2, 4, "holds 3 levels"}, Case{file, 0, 1, "holds 3 levels"}, Case{file, 3, 2, "holds 3 levels"},
                        Case{folder / "missing.dat", 1, 1, "missing.dat"},
                        Case{folder / "other.dat", 1, 1, "not a Gobbler Vortex level file"}}) {
    const LevelFileLevels read = ReadLevelsToPlay(c.file, c.first, c.last);
    EXPECT_NE(read.problem.find(c.says), std::string::npos) << read.problem;
    EXPECT_TRUE(read.levels.empty());
  }
}

// A Gobbler that can never reach its last pellet, and no ghost: every game runs into the time limit.
LevelRecord EndlessLevel() { return testing::LevelFromMaze({"#########", "#G   #.#"}); }

// The figures the games of these seeds give, worked out game by game.
LevelEstimate FromGames(const LevelRecord& level, const PlayerStyle& style, std::uint32_t firstSeed, int games) {
  // This world is started just to obtain the board for the graph. The graph is then shared by all
  // the games, while each game is played from the level itself.
  World board;
  EXPECT_TRUE(StartGame(board, level, PlaySettings{}, firstSeed));
  const MazeGraph graph(board.board);
  LevelEstimate e;
  e.games = games;
  for (int g = 0; g < games; ++g) {
    // The limit is 600 seconds at 240 ticks a second, 144000 ticks. If a game ran that long, the
    // estimate would have to cut it off at the same tick for the figures to agree.
    const GameResult r = PlayGame(level, graph, PlaySettings{}, firstSeed + static_cast<std::uint32_t>(g), 600L * 240, style);
    e.clearedInOneLife += r.clearedInFirstLife ? 1 : 0;
    e.cleared += r.cleared ? 1 : 0;
    e.meanLivesLost += r.livesLost;
    e.meanPelletsFirstLife += r.pelletsFirstLife;
    e.meanSecondsFirstLife += static_cast<double>(r.ticksFirstLife) / 240;
    e.unfinished += r.unfinished ? 1 : 0;
  }
  // The unfinished games are left out because that figure stays a count. The division needs at
  // least one game, which the callers here ensure.
  for (double* mean : {&e.clearedInOneLife, &e.cleared, &e.meanLivesLost, &e.meanPelletsFirstLife, &e.meanSecondsFirstLife}) {
    *mean /= games;
  }
  return e;
}

// The doubles may differ by a few units in the last place, since the two sides need not add up in
// the same order. Fields that FromGames leaves unset, such as the pellets and the first contact,
// are not compared.
void ExpectSameFigures(const LevelEstimate& got, const LevelEstimate& want) {
  EXPECT_EQ(got.games, want.games);
  EXPECT_DOUBLE_EQ(got.clearedInOneLife, want.clearedInOneLife);
  EXPECT_DOUBLE_EQ(got.cleared, want.cleared);
  EXPECT_DOUBLE_EQ(got.meanLivesLost, want.meanLivesLost);
  EXPECT_DOUBLE_EQ(got.meanPelletsFirstLife, want.meanPelletsFirstLife);
  EXPECT_DOUBLE_EQ(got.meanSecondsFirstLife, want.meanSecondsFirstLife);
  EXPECT_EQ(got.unfinished, want.unfinished);
}

TEST(DifficultyEstimateTest, EachLevelAndPlayerMeetsTheSeedsFromTheFirstOnwardsWhateverElseIsPlayed) {
  // Game g of every level and every player has seed firstSeed + g, in a batch as alone.
  const std::vector<LevelRecord> levels{ArenaLevel(9), ArenaLevel(13), ArenaLevel(16)};
  PlayerStyle slow;
  slow.reactionTicks = 20;
  slow.safetyTicks = 30;
  slow.mistakes = 0.2;
  const std::vector<PlayerStyle> players{PlayerStyle{}, slow};
  EstimateOptions options = Quick(3, 2);
  options.firstSeed = 40;
  const auto byPlayer = EstimateLevelsByPlayer(levels, players, options);
  ASSERT_TRUE(byPlayer);
  ASSERT_EQ(byPlayer->size(), 2u);
  // The outer index is the player and the inner one the level. Every pair is checked against seeds
  // 40 to 42, so an estimate that let the seeds run on from level to level would give the second
  // level 43 to 45 and fail.
  for (std::size_t p = 0; p < players.size(); ++p) {
    ASSERT_EQ((*byPlayer)[p].size(), levels.size());
    for (std::size_t l = 0; l < levels.size(); ++l) {
      SCOPED_TRACE(::testing::Message() << "player " << p << ", level " << l + 1);
      ExpectSameFigures((*byPlayer)[p][l], FromGames(levels[l], players[p], 40, 3));
    }
  }
  // One level alone, one game, one player at a time: the same games.
  for (const int games : {1, 3}) {
    // Here the style travels in the options instead of in a list of players. With one game the
    // figures are those of seed 40 alone.
    EstimateOptions alone = Quick(games, 1);
    alone.firstSeed = 40;
    alone.style = slow;
    const auto one = EstimateLevel(levels[2], alone);
    ASSERT_TRUE(one);
    ExpectSameFigures(*one, FromGames(levels[2], slow, 40, games));
  }
}

TEST(DifficultyEstimateTest, NoGamesGiveNoFiguresAndNoNonsense) {
  // A negative number of games is treated like zero. The means must then be 0, not the result of
  // dividing by the number of games.
  for (const int games : {0, -5}) {
    SCOPED_TRACE(games);
    int reports = 0;
    const auto figures = EstimateLevels({ArenaLevel(12)}, Quick(games), [&](int, int) { ++reports; });
    ASSERT_TRUE(figures);
    const LevelEstimate& e = figures->front();
    EXPECT_TRUE(e.playable);
    EXPECT_EQ(e.games, 0);
    EXPECT_EQ(e.clearedInOneLife, 0);
    EXPECT_EQ(e.meanSecondsFirstLife, 0);
    EXPECT_EQ(e.pellets, testing::PelletsOn(testing::BoardFromMaze(kArena)));
    EXPECT_TRUE(e.firstContactSeconds) << "worked out from the maze, not from the games";
    EXPECT_EQ(reports, 0);
  }
  // The outer list has one entry per player, so without players it is empty even though a level is
  // given.
  EXPECT_TRUE(EstimateLevelsByPlayer({ArenaLevel(12)}, {}, Quick(4))->empty());
}

TEST(DifficultyEstimateTest, TheTimeLimitIsTheNearestWholeTick) {
  struct Case {
    double seconds;
    long ticks;
  };
  // 123 / 240 s times 240 is 122.99999999999999 in floating point.
  for (const Case c : {Case{123.0 / 240, 123}, Case{0.5, 120}, Case{1.5 / 240, 2}, Case{0.4 / 240, 1}, Case{0, 1},
                       Case{-3, 1}}) {
    // Rounding to the nearest tick gives 123 where cutting off the fraction would give 122, and
    // 1.5 ticks become 2. A limit of 0.4 ticks would round to 0, so the result is raised to at
    // least 1, as it is for zero and negative limits.
    SCOPED_TRACE(c.seconds);
    EstimateOptions o = Quick(2);
    o.maxSecondsPerGame = c.seconds;
    const auto figures = EstimateLevel(EndlessLevel(), o);
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->unfinished, 2);
    EXPECT_EQ(figures->cleared, 0);
    // With no ghost to end it, the first life lasts as long as the game, so its mean length
    // reveals the limit in ticks that was applied.
    EXPECT_DOUBLE_EQ(figures->meanSecondsFirstLife, static_cast<double>(c.ticks) / 240);
  }
}

TEST(DifficultyEstimateTest, AStoppedGameEndsWithinAFewThousandTicksAndCountsAsUnfinished) {
  const LevelRecord level = EndlessLevel();
  World board;
  ASSERT_TRUE(StartGame(board, level, PlaySettings{}, 1));
  const MazeGraph graph(board.board);
  std::stop_source stop;
  stop.request_stop();
  // The stop is already requested when the game starts, yet some ticks are still played. The limit
  // of 100000 is far above the 4096 allowed below, so a game that ignored the stop and ran to its
  // limit would fail.
  const GameResult r = PlayGame(level, graph, PlaySettings{}, 1, 100'000L, {}, stop.get_token());
  EXPECT_TRUE(r.unfinished);
  EXPECT_FALSE(r.cleared);
  EXPECT_GT(r.ticks, 0);
  EXPECT_LE(r.ticks, 4096);
}

TEST(DifficultyEstimateTest, FirstContactInSecondsKeepsTheFraction) {
  // Nine steps of 40 ticks: 1.5 s.
  LevelRecord level = testing::LevelFromMaze({"############", "#G        1#"});
  // The walk takes 360 ticks, and 360 / 240 is 1.5. Whole-number division would give 1.
  for (GhostSetup& g : level.ghosts) g.moveDelay = 40;
  const auto figures = EstimateLevel(level, Quick(1));
  ASSERT_TRUE(figures);
  ASSERT_TRUE(figures->firstContactSeconds);
  EXPECT_DOUBLE_EQ(*figures->firstContactSeconds, 1.5);
}

TEST(DifficultyEstimateTest, TheProfilesClearALevelInTheOrderOfTheirSkill) {
  std::vector<PlayerStyle> players;
  for (const PlayerProfile& p : PlayerProfiles()) players.push_back(StyleOf(p));
  const auto byPlayer = EstimateLevelsByPlayer({ArenaLevel(14)}, players, Quick(40));
  ASSERT_TRUE(byPlayer);
  // The indexes rely on PlayerProfiles() listing the beginner first, then the casual player, then
  // the expert.
  const double beginner = (*byPlayer)[0][0].clearedInOneLife;
  const double casual = (*byPlayer)[1][0].clearedInOneLife;
  const double expert = (*byPlayer)[2][0].clearedInOneLife;
  // Each share is a multiple of 1/40, so neighbouring profiles may tie. The first and the last
  // must differ, which needs a level that is neither hopeless for the expert nor certain for the
  // beginner.
  EXPECT_LE(beginner, casual);
  EXPECT_LE(casual, expert);
  EXPECT_LT(beginner, expert);
}

}  // namespace
}  // namespace gv::autoplay
