// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/level/level_loader.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

using testing::LevelFileBytes;
using testing::LevelFromAscii;
using testing::TempFolder;
using testing::WriteBytes;

// LevelFromAscii puts each character at its column and row: '#' and '%' are the two walls, '.' is
// food and 'o' the shield pellet. G marks the Gobbler's start and R, C, N and Y those of ghosts 1
// to 4, so R in column 17 must come out as ghost(1).startX. The tests below hard-code these
// positions and the pellet counts of the rows, so a change here has to be carried over to them.
const std::vector<std::string_view> kMaze = {
    "###################",
    "#G.......o.......R#",
    "#.###.#######.###.#",
    "#.................#",
    "%%%%%%%%.C.%%%%%%%%",
    "        .N.        ",
    "#########Y#########",
};

// Each test gets its own temporary program folder and a world that points into it. The usual
// course is to write a level file, spoil some of the world, call LoadLevel and compare the world
// with the expected one.
class LoadLevelTest : public ::testing::Test {
protected:
  TempFolder program;
  World world;
  std::vector<SchemeSet> schemeCalls;
  // Records each requested scheme set and reports success, since a default Problem counts as ok.
  // Tests can thus check whether the load got as far as asking for pictures, and with which set.
  SchemeLoader loader = [this](const SchemeSet& s) {
    schemeCalls.push_back(s);
    return Problem();
  };

  // The data folder's path is set by InitGameData, so the folder can be created only after that
  // call.
  void SetUp() override {
    InitGameData(world, program.path());
    std::filesystem::create_directories(world.session.dataFolder);
  }
  void WriteLevels(const std::vector<LevelRecord>& levels) { WriteBytes(LevelFilePath(world), LevelFileBytes(levels)); }
};

TEST_F(LoadLevelTest, FillsTheBoardCountsPelletsAndCopiesTheLevelConstants) {
  LevelRecord level = LevelFromAscii(kMaze);
  // Both cells lie on the row of 17 food cells, so the two bytes also lower the expected pellet
  // count by two.
  level.cell(3, 3) = 7;  // unknown board bytes load as empty
  level.cell(4, 3) = 255;
  level.schemes = {2, 0, 13, 7};
  level.gobbler.moveDelay = 32;
  level.gobbler.drunkMoveDelay = 60;
  level.gobbler.shieldTime = 40;
  level.gobbler.drunkTime = 20;
  // Records index ghosts and items from 0 while the world's accessors count from 1: ghosts[2] is
  // checked below as ghost(3), and items[1] as item(2).
  level.ghosts[2].moveDelay = 36;
  level.ghosts[2].sickMoveDelay = 64;
  level.items[1] = {.appearTime = 500, .delay = 300, .amount = 2};
  // The blank level comes first, so a loader that took level 2 for a zero-based index, or read the
  // first record regardless, would fail the checks.
  WriteLevels({BlankLevel(), level});

  // Whatever the previous level left must go.
  world.board.Fill(CellWall1);
  // Each field set here differs from what the load must produce, including ticks, position and
  // visibility, which have no counterpart in the level record.
  world.item(2) = {.amountLeft = 9, .appearAfter = 1, .ticks = 77, .vanishAfter = 1, .x = 5, .y = 5, .visible = true};

  ASSERT_TRUE(LoadLevel(world, 2, loader).ok());
  EXPECT_EQ(world.session.levelCount, 2);
  EXPECT_EQ(world.board.at(0, 0), CellWall1);
  EXPECT_EQ(world.board.at(0, 4), CellWall2);
  EXPECT_EQ(world.board.at(2, 1), CellFood);
  EXPECT_EQ(world.board.at(9, 1), CellShieldPellet);
  EXPECT_EQ(world.board.at(1, 1), CellEmpty);
  EXPECT_EQ(world.board.at(3, 3), CellEmpty);
  EXPECT_EQ(world.board.at(4, 3), CellEmpty);
  // The maze has only seven rows, so this corner shows that the rest of the 19 by 19 board is
  // emptied of the wall it was filled with.
  EXPECT_EQ(world.board.at(18, 18), CellEmpty);

  // Counting on the loaded board ties foodLeft to the cells actually there; the fixed sum below
  // then guards against both being wrong together. It comes to 38, and shield pellets count as
  // food.
  int pellets = 0;
  for (auto code : world.board.cells) pellets += code == CellFood || code == CellShieldPellet;
  EXPECT_EQ(world.session.foodLeft, pellets);
  EXPECT_EQ(pellets, 15 + 4 + 17 + 2 + 2 - 2);  // rows 1 to 5, less the two unknown bytes

  // The pictures are requested once per load, with the four scheme numbers in the record's order.
  ASSERT_EQ(schemeCalls.size(), 1u);
  EXPECT_EQ(schemeCalls[0], (SchemeSet{2, 0, 13, 7}));

  EXPECT_EQ(world.gobbler.startX, 1);
  EXPECT_EQ(world.gobbler.startY, 1);
  EXPECT_EQ(world.gobbler.startDirX, 1);
  EXPECT_EQ(world.gobbler.startDirY, 0);
  EXPECT_EQ(world.gobbler.moveDelay, 32);
  EXPECT_EQ(world.gobbler.drunkMoveDelay, 60);
  EXPECT_EQ(world.gobbler.shieldTime, 40);
  EXPECT_EQ(world.gobbler.drunkTime, 20);
  EXPECT_EQ(world.ghost(1).startX, 17);
  EXPECT_EQ(world.ghost(2).startY, 4);
  EXPECT_EQ(world.ghost(3).moveDelay, 36);
  EXPECT_EQ(world.ghost(3).sickMoveDelay, 64);
  EXPECT_EQ(world.ghost(4).startY, 6);

  // The names cross over here: the record's delay of 300 becomes appearAfter and its appearTime of
  // 500 becomes vanishAfter. Position and visibility return to their defaults.
  EXPECT_EQ(world.item(2), (ItemState{.amountLeft = 2, .appearAfter = 300, .ticks = 0, .vanishAfter = 500}));
  for (int k : {1, 3, 4}) EXPECT_EQ(world.item(k), ItemState{});
}

TEST_F(LoadLevelTest, RefusedLoadsSayWhyAndLeaveTheBoard) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::int16_t level;
    ProblemKind problem;
    // The count a refused load leaves behind. The value 10, set before each case, survives if the
    // header could not be read; otherwise the file's count is stored even though the load fails.
    std::int16_t levelCountAfter;
  };
  const LevelRecord good = LevelFromAscii(kMaze);
  // Blanks the 32 bytes that start at offset 2 and writes the given text over them, leaving the
  // rest of the file valid. A text longer than 32 characters would spill into the bytes that
  // follow.
  auto withMagic = [&](std::string magic) {
    auto bytes = LevelFileBytes({good});
    std::fill(bytes.begin() + 2, bytes.begin() + 34, 0);
    std::copy(magic.begin(), magic.end(), bytes.begin() + 2);
    WriteBytes(LevelFilePath(world), bytes);
  };
  // The prepare functions run later, one per loop pass, and capture by reference. Levels count
  // from 1, so with one record in the file 0 and -4 are refused, as is 3 with two records.
  const Case cases[] = {
      {"no file", [] {}, 1, ProblemKind::FileMissing, 10},
      {"header cut short", [&] { WriteBytes(LevelFilePath(world), std::vector<std::uint8_t>(200, 1)); }, 1,
       ProblemKind::FileTooShort, 10},
      {"zero-padded magic", [&] { withMagic("GVLVL"); }, 1, ProblemKind::MagicRefused, 1},
      {"lower-case magic", [&] { withMagic("gvlvl" + std::string(27, ' ')); }, 1, ProblemKind::MagicRefused, 1},
      {"count 0", [&] { WriteLevels({}); }, 1, ProblemKind::NoSuchLevel, 0},
      {"level count + 1", [&] { WriteLevels({good, good}); }, 3, ProblemKind::NoSuchLevel, 2},
      {"level 0", [&] { WriteLevels({good}); }, 0, ProblemKind::NoSuchLevel, 1},
      {"negative level", [&] { WriteLevels({good}); }, -4, ProblemKind::NoSuchLevel, 1},
      {"record cut short",
       [&] {
         // The cut falls in the second record, so the header still announces two levels and only
         // the requested one is incomplete.
         auto bytes = LevelFileBytes({good, good});
         bytes.resize(bytes.size() - 100);
         WriteBytes(LevelFilePath(world), bytes);
       },
       2, ProblemKind::FileTooShort, 2},
      {"Gobbler outside the board",
       [&] {
         LevelRecord bad = good;
         // Columns run from 0 to 18, so 19 is the first value off the board.
         bad.gobbler.startX = 19;
         WriteLevels({bad});
       },
       1, ProblemKind::StartOutsideBoard, 1},
      {"ghost outside the board",
       [&] {
         LevelRecord bad = good;
         // The last ghost is the one moved, so a check that stopped after the first few would miss
         // it.
         bad.ghosts[3].startY = 200;
         WriteLevels({bad});
       },
       1, ProblemKind::StartOutsideBoard, 1},
  };
  for (const Case& c : cases) {
    // Removes the previous case's file, so that each case meets only what its own prepare step
    // writes.
    std::filesystem::remove(LevelFilePath(world));
    world.session.levelCount = 10;
    world.board.Fill(CellWall2);
    world.session.foodLeft = 99;
    // Taken after the marker values are set, so the comparison below covers the entire world and
    // not just a few chosen fields.
    const World before = world;
    c.prepare();
    const Problem result = LoadLevel(world, c.level, loader);
    EXPECT_EQ(result.kind, c.problem) << c.what;
    EXPECT_EQ(result.level, c.level) << c.what;
    EXPECT_EQ(result.file, LevelFilePath(world)) << c.what;
    EXPECT_FALSE(result.message.empty()) << c.what;
    EXPECT_NE(result.message.find("Level " + std::to_string(c.level)), std::string::npos) << result.message;
    EXPECT_EQ(world.session.levelCount, c.levelCountAfter) << c.what;
    World expected = before;
    expected.session.levelCount = c.levelCountAfter;
    EXPECT_EQ(world, expected) << c.what << ": nothing but the count may change";
  }
  // The list gathers calls over all cases, so this one check shows that none of these refusals
  // came after the pictures were requested.
  EXPECT_TRUE(schemeCalls.empty());
}

TEST_F(LoadLevelTest, ASchemeFailureFailsTheLoadBeforeAnythingOfTheWorldChanges) {
  LevelRecord level = LevelFromAscii(kMaze);
  level.gobbler.moveDelay = 11;
  level.items[0] = {.appearTime = 5, .delay = 5, .amount = 5};
  WriteLevels({level, level});
  world.board.Fill(CellWall2);
  world.gobbler.moveDelay = 99;
  world.session.foodLeft = 42;
  // Copied before the load with only the level count altered, because the header is read, and its
  // count stored, before the schemes are tried.
  World expected = world;
  expected.session.levelCount = 2;
  // The loader's kind and picture must come through unchanged, while LoadLevel adds the level
  // number and puts its own sentence in front of the message.
  const Problem result = LoadLevel(world, 2, [](const SchemeSet&) {
    Problem missing;
    missing.kind = ProblemKind::PictureFailed;
    missing.picture = "schemes\\0_Back.bmp";
    missing.message = "schemes\\0_Back.bmp is missing";
    return missing;
  });
  EXPECT_EQ(result.kind, ProblemKind::PictureFailed);
  EXPECT_EQ(result.level, 2);
  EXPECT_EQ(result.picture, "schemes\\0_Back.bmp");
  EXPECT_EQ(result.message, "Level 2 cannot be played: schemes\\0_Back.bmp is missing");
  EXPECT_EQ(world, expected) << "the board, the characters and the items stay as they were";
}

TEST_F(LoadLevelTest, ARecordAppliedFromMemoryGivesTheWorldThatLoadingItFromTheFileGives) {
  LevelRecord level = LevelFromAscii(kMaze);
  level.gobbler.startDirX = -7;
  level.gobbler.startDirY = 3;
  level.items[3] = {.appearTime = 50, .delay = 30, .amount = 1};
  WriteLevels({level});
  // Loading into a copy leaves the fixture's world as the common starting point for the second
  // path.
  World fromFile = world;
  ASSERT_TRUE(LoadLevel(fromFile, 1, loader).ok());

  const LevelReading reading = ReadLevel(LevelFilePath(world), 1);
  ASSERT_TRUE(reading.problem.ok()) << reading.problem.message;
  EXPECT_EQ(reading.levelCount, std::optional<std::int16_t>(1));
  World fromMemory = world;
  // ApplyLevel knows only the record, so the count that the file's header supplies is set by hand.
  fromMemory.session.levelCount = 1;
  ApplyLevel(fromMemory, level);
  EXPECT_EQ(fromMemory, fromFile);
  // The start direction (-7, 3) is reduced to one unit step, and the horizontal part wins.
  EXPECT_EQ(fromMemory.gobbler.startDirX, -1);
  EXPECT_EQ(fromMemory.gobbler.startDirY, 0);
}

// Zero pellets is a valid level for the loader, not a reason to refuse it.
TEST_F(LoadLevelTest, ALevelWithoutPelletsLoadsWithNoFoodLeft) {
  WriteLevels({LevelFromAscii({"#########", "#G  R  C#"})});
  ASSERT_TRUE(LoadLevel(world, 1, loader).ok());
  EXPECT_EQ(world.session.foodLeft, 0);
}

TEST_F(LoadLevelTest, ApplyingARecordInMemoryMatchesLoadingItFromTheFile) {
  LevelRecord level = LevelFromAscii(kMaze);
  level.gobbler.moveDelay = 30;
  level.gobbler.startDirX = 5;  // normalised as the load does
  level.ghosts[1].sickMoveDelay = 70;
  level.items[0] = {.appearTime = 400, .delay = 100, .amount = 3};
  WriteLevels({level});
  World fromFile = world;
  // A null loader is allowed: the load then skips the pictures and still succeeds.
  ASSERT_TRUE(LoadLevel(fromFile, 1, nullptr).ok());
  World fromMemory = world;
  // Any cell that ApplyLevel failed to overwrite would keep this wall and break the equality
  // below.
  fromMemory.board.Fill(CellWall2);
  ApplyLevel(fromMemory, level);
  fromMemory.session.levelCount = fromFile.session.levelCount;  // only the file has a header
  EXPECT_TRUE(fromMemory == fromFile);

  // A record from elsewhere is checked before it is applied.
  LevelRecord outside = level;
  // Row 19 is one past the last row.
  outside.ghosts[3].startY = 19;
  EXPECT_FALSE(StartCellsOnBoard(outside));
  EXPECT_TRUE(StartCellsOnBoard(level));
}

TEST(NormalisedStartDirection, KeepsOneUnitAxisAndPrefersTheHorizontal) {
  struct Case {
    std::int16_t x, y;
    int dx, dy;
  };
  // Any non-zero x decides the result by its sign, so (5, 3) gives (1, 0); y counts only when x is
  // 0. The pair (0, 0) stays without direction. The value -32768 is included because its negation
  // does not fit in 16 bits.
  const Case cases[] = {
      {1, 0, 1, 0},   {-1, 0, -1, 0}, {0, 1, 0, 1},   {0, -1, 0, -1},    {0, 0, 0, 0},
      {1, 1, 1, 0},   {-1, 1, -1, 0}, {1, -1, 1, 0},  {5, 3, 1, 0},      {0, 7, 0, 1},
      {-300, 0, -1, 0}, {0, -32768, 0, -1}, {32767, -32768, 1, 0},
  };
  for (const Case& c : cases) {
    const Step step = NormalisedStartDirection(c.x, c.y);
    EXPECT_EQ(step.dx, c.dx) << c.x << "," << c.y;
    EXPECT_EQ(step.dy, c.dy) << c.x << "," << c.y;
  }
}

TEST(InitGameData, SetsTheTablesFoldersAndDefaults) {
  World world;
  InitGameData(world, "/opt/gv");
  // A ghost code is ten times the row plus one, plus the column plus one: row 3, column 3 gives
  // 44. Gobbler codes start at 101 and follow the same steps, so row 1, column 3 gives 114.
  EXPECT_EQ(world.ghostCodes[0][0], 11);
  EXPECT_EQ(world.ghostCodes[3][3], 44);
  EXPECT_EQ(world.ghostCodes[4][0], 51);
  EXPECT_EQ(world.ghostCodes[4][3], 54);
  EXPECT_EQ(world.gobblerCodes[0][0], 101);
  EXPECT_EQ(world.gobblerCodes[1][3], 114);
  EXPECT_EQ(world.session.imageFolder, std::filesystem::path("/opt/gv/gobbler/image"));
  EXPECT_EQ(world.session.dataFolder, std::filesystem::path("/opt/gv/gobbler/game"));
  EXPECT_EQ(world.settings, (GameSettings{.lives = 5, .bonusLifePoints = 1000, .startingLevel = 1, .speed = 0,
                                          .ghostAggressiveness = 5}));
  EXPECT_EQ(world.session.levelCount, 10);
  EXPECT_FALSE(world.session.restartRequested);
  EXPECT_EQ(world.session.bonusProgress, 0);
}

#ifdef GV_SANITIZED
// Instrumented builds run much slower, so they get a tenth of the rounds.
constexpr int kRandomFiles = 300;
#else
constexpr int kRandomFiles = 3000;
#endif

TEST_F(LoadLevelTest, ArbitraryFilesNeverBreakTheWorldsInvariants) {
  // The fixed seed repeats the same files on each run with the same standard library, so a failing
  // round can be reproduced.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < kRandomFiles; ++round) {
    std::vector<std::uint8_t> bytes = LevelFileBytes({LevelFromAscii(kMaze), LevelFromAscii(kMaze)});
    // Scramble some bytes, sometimes the header, and cut the file at a random length.
    const int flips = std::uniform_int_distribution<int>(0, 40)(random);
    // A drawn position may repeat and a new value may equal the old one, so this is an upper limit
    // on the bytes changed.
    for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(byte(random));
    // About one round in four is cut; the + 1 lets the length range from an empty file to the
    // whole one.
    if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
    WriteBytes(LevelFilePath(world), bytes);

    // The intact file holds levels 1 and 2, so -1, 0 and 3 also try numbers outside it.
    const auto n = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-1, 3)(random));
    if (LoadLevel(world, n, loader).ok()) {
      int pellets = 0;
      for (auto code : world.board.cells) {
        ASSERT_TRUE(code == CellEmpty || code == CellFood || code == CellShieldPellet || code == CellWall1 ||
                    code == CellWall2);
        pellets += code == CellFood || code == CellShieldPellet;
      }
      EXPECT_EQ(world.session.foodLeft, pellets);
      EXPECT_LT(world.gobbler.startX, kGridSize);
      EXPECT_LT(world.gobbler.startY, kGridSize);
      // At most one axis may be set, and by one unit, however the direction bytes were scrambled.
      EXPECT_LE(std::abs(world.gobbler.startDirX) + std::abs(world.gobbler.startDirY), 1);
      for (int g = 1; g <= 4; ++g) {
        EXPECT_LT(world.ghost(g).startX, kGridSize);
        EXPECT_LT(world.ghost(g).startY, kGridSize);
      }
    }
  }
}

}  // namespace
}  // namespace gv
