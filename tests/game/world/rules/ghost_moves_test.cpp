// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/rules/ghost_moves.h"

#include <gtest/gtest.h>

#include "game/world/flow/tick.h"
#include "tests/game/support/maze_fixture.h"
#include "game/world/rules/item_schedule.h"

namespace gv {
namespace {

using testing::Maze;

class GhostTest : public ::testing::Test {
protected:
  World Load(const Maze& maze) {
    World world = testing::WorldFromMaze(maze);
    RebuildActorLayerAndItems(world);
    return world;
  }
  static std::array<int, 4> Scores(World& world, int g) {
    NoYield none;
    const auto c = ScoreGhostDirections(world, none, g);
    return {c[0].score, c[1].score, c[2].score, c[3].score};
  }
  // Makes ghost g decide at the next MoveGhosts.
  static void DueNow(World& world, int g) { world.ghost(g).stepCounter = static_cast<std::int16_t>(world.ghost(g).currentDelay - 1); }

};

// A crossing at (5, 5): corridors to all four sides.
const Maze kCrossing = {
    "###################",
    "##### #############",
    "##### #############",
    "##### #############",
    "##### #############",
    "#    1   G#########",
    "##### #############",
    "##### #############",
    "##### #############",
    "##### #############",
};

TEST_F(GhostTest, TheCrossingScoresEightTowardTheGobblerAndMinusThreeBack) {
  World world = Load(kCrossing);
  GhostState& ghost = world.ghost(1);
  // It came up from (5, 6).
  ghost.dirX = 0;
  ghost.dirY = -1;
  ghost.historyX[0] = 5, ghost.historyY[0] = 5;
  ghost.historyX[1] = 5, ghost.historyY[1] = 6;
  EXPECT_EQ(Scores(world, 1), (std::array<int, 4>{0, -3, 0, 8}));
  EXPECT_EQ(ghost.memoryX, 9);
  EXPECT_EQ(ghost.memoryY, 5);

  ghost.memoryX = ghost.memoryY = 0;
  DueNow(world, 1);
  NoYield none;
  MoveGhosts(world, none);
  EXPECT_EQ(ghost.x, 6);
  EXPECT_EQ(ghost.y, 5);
  EXPECT_EQ(ghost.dirX, 1);
  EXPECT_EQ(ghost.dirY, 0);
  EXPECT_EQ(ghost.historyX[0], 6);
  EXPECT_EQ(ghost.historyX[1], 5);
  EXPECT_EQ(ghost.historyY[1], 5);
}

struct SightCase {
  const char* name;
  Maze maze;
  int aggressiveness;
  bool sick;
  std::array<int, 4> scores;  // up, down, left, right
  bool othersSick = false;    // the other ghosts in the maze are sick
};
void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }


class LineOfSight : public GhostTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(LineOfSight, ScoresWhatTheGhostSees) {
  const SightCase& c = GetParam();
  World world = Load(c.maze);
  world.settings.ghostAggressiveness = static_cast<std::int16_t>(c.aggressiveness);
  world.ghost(1).sick = c.sick;
  for (int g = 2; g <= 4; ++g) world.ghost(g).sick = c.othersSick;
  // History away from the cells that matter.
  world.ghost(1).historyX.fill(17);
  world.ghost(1).historyY.fill(17);
  world.ghost(1).memoryX = world.ghost(1).memoryY = 17;
  RebuildActorLayerAndItems(world);
  EXPECT_EQ(Scores(world, 1), c.scores);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineOfSight,
    ::testing::Values(
        // A healthy ghost is drawn toward the Gobbler and remembers it (+3 once the memory is set).
        SightCase{"healthy", {"#########", "#1   G  #"}, 5, false, {-999, -999, -999, 8}},
        // A sick ghost is pushed away and does not remember.
        SightCase{"sick", {"#########", "#1   G  #"}, 5, true, {-999, -999, -999, -5}},
        // A negative weight reverses both; the healthy ghost still remembers.
        SightCase{"shy", {"#########", "#1   G  #"}, -5, false, {-999, -999, -999, -2}},
        SightCase{"sick and bold", {"#########", "#1   G  #"}, -5, true, {-999, -999, -999, 5}},
        // With no weight the Gobbler counts only through the memory it leaves.
        SightCase{"indifferent", {"#########", "#1   G  #"}, 0, false, {-999, -999, -999, 3}},
        // A wall blocks the sight.
        SightCase{"wall", {"#########", "#1 # G  #"}, 5, false, {-999, -999, -999, 0}},
        // The border stops the walk: no sight through the tunnel, though the tunnel is open.
        SightCase{"border", {"###################", "1 #              G "}, 5, false, {-999, -999, 0, 0}},
        // Ghosts in sight cost one each, the Gobbler does not end the walk.
        SightCase{"ghosts", {"#########", "#1  2G3 #"}, 5, false, {-999, -999, -999, 6}},
        // Sick ghosts (codes 51..54) cost the same.
        SightCase{"sick ghosts", {"#########", "#1  2G3 #"}, 5, false, {-999, -999, -999, 6}, true}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name) ch = ch == ' ' ? '_' : ch;
      return name;
    });

TEST_F(GhostTest, ARememberedCellBeyondTheGobblerCountsToo) {
  World world = Load({"#########", "#1  G   #"});
  GhostState& ghost = world.ghost(1);
  ghost.sick = true;  // a sick ghost keeps its memory
  ghost.historyX.fill(17);
  ghost.memoryX = 6;
  ghost.memoryY = 1;
  EXPECT_EQ(Scores(world, 1), (std::array<int, 4>{-999, -999, -999, -5 + 3}));
}

TEST_F(GhostTest, AMemoryClearedToTheCornerCountsWhereTheCornerIsOpen) {
  const Maze maze = {
      " ##################",
      " ##################",
      " ##################",
      "1##################",
      " ##################",
  };
  World world = Load(maze);
  GhostState& ghost = world.ghost(1);
  ghost.historyX.fill(17);
  ghost.memoryX = 0;  // standing on the remembered cell: it is forgotten, that is (0, 0)
  ghost.memoryY = 3;
  // Up reaches (0, 0): +3. Left and right wrap to walls. Down: (0, 4), then (0, 5) is a wall.
  EXPECT_EQ(Scores(world, 1), (std::array<int, 4>{3, 0, -999, -999}));
  EXPECT_EQ(ghost.memoryX, 0);
  EXPECT_EQ(ghost.memoryY, 0);
}

TEST_F(GhostTest, TwoGhostsOnOneCellCostOnce) {
  World world = Load({"#########", "#1  2   #"});
  world.ghost(3).x = 4;
  world.ghost(3).y = 1;
  world.ghost(1).historyX.fill(17);
  RebuildActorLayerAndItems(world);
  EXPECT_EQ(Scores(world, 1)[3], -1);
}

TEST_F(GhostTest, TurningBackCostsOnlyWhileTheWayOnIsOpen) {
  World world = Load({"#########", "#  1#####"});
  GhostState& ghost = world.ghost(1);
  ghost.historyX.fill(17);
  ghost.dirX = 1;  // running into the wall at (4, 1)
  EXPECT_EQ(Scores(world, 1), (std::array<int, 4>{-999, -999, 0, -999}));
  ghost.dirX = -1;
  ghost.x = 2;  // now it came from (3, 1) and the way on is open
  RebuildActorLayerAndItems(world);
  EXPECT_EQ(Scores(world, 1), (std::array<int, 4>{-999, -999, 0, -1}));
}

TEST_F(GhostTest, OwnPathCountsTwicePerHistoryEntryAndNeverAcrossTheBorder) {
  World world = Load({"###################", "1                  "});
  GhostState& ghost = world.ghost(1);
  ghost.historyX.fill(1);
  ghost.historyY.fill(1);  // the right neighbour, ten times after the next line
  ghost.historyX[0] = 18;  // and once the left neighbour, which lies across the border
  EXPECT_EQ(Scores(world, 1), (std::array<int, 4>{-999, -999, 0, -20}));
}

TEST_F(GhostTest, ADeadEndLeavesOneWayWhateverItsScore) {
  World world = Load({"#####", "#1  #", "#####"});
  GhostState& ghost = world.ghost(1);
  ghost.historyX.fill(2);
  ghost.historyY.fill(1);
  DueNow(world, 1);
  NoYield none;
  MoveGhosts(world, none);
  EXPECT_EQ(ghost.x, 2);
}

TEST_F(GhostTest, AWalledInGhostStaysAndDoesNotYield) {
  World world = Load({"###", "#1#", "###"});
  DueNow(world, 1);
  struct Counting : Yielder {
    void Yield() override { ++n; }
    int n = 0;
  } yielder;
  const GhostState before = world.ghost(1);
  MoveGhosts(world, yielder);
  EXPECT_EQ(world.ghost(1).x, before.x);
  EXPECT_EQ(world.ghost(1).historyX, before.historyX);
  EXPECT_EQ(yielder.n, 0);
}

TEST_F(GhostTest, ADecisionYieldsOncePerOpenDirectionAndOnceForThePush) {
  World world = Load(kCrossing);
  DueNow(world, 1);
  struct Counting : Yielder {
    void Yield() override { ++n; }
    int n = 0;
  } yielder;
  MoveGhosts(world, yielder);
  EXPECT_EQ(yielder.n, 5);
}

TEST_F(GhostTest, ATunnelThroughTheBorderIsOpenAndWraps) {
  World world = Load({"###################", "1 #################", "###################"});
  world.board.at(1, 1) = CellWall1;  // only the way across the border is open
  world.board.at(18, 1) = CellEmpty;
  DueNow(world, 1);
  NoYield none;
  MoveGhosts(world, none);
  EXPECT_EQ(world.ghost(1).x, 18);
  EXPECT_EQ(world.ghost(1).dirX, -1);
  EXPECT_EQ(world.ghost(1).historyX[0], 18);
}

struct GateCase {
  int delay;
  int speed;
  std::vector<int> decisions;  // ticks 1..12 on which the ghost decides
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << "delay " << c.delay << " speed " << c.speed; }


class GhostGate : public GhostTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(GhostGate, DecidesEveryMaxOfOneAndDelayPlusSpeedTicks) {
  const GateCase& c = GetParam();
  World world = Load({"###################", "1                  "});
  world.ghost(1).currentDelay = static_cast<std::int16_t>(c.delay);
  world.settings.speed = static_cast<std::int16_t>(c.speed);
  NoYield none;
  std::vector<int> decisions;
  for (int tick = 1; tick <= 12; ++tick) {
    const GhostState before = world.ghost(1);
    MoveGhosts(world, none);
    if (world.ghost(1).historyX != before.historyX || world.ghost(1).x != before.x) decisions.push_back(tick);
  }
  EXPECT_EQ(decisions, c.decisions);
}

INSTANTIATE_TEST_SUITE_P(Delays, GhostGate,
                         ::testing::Values(GateCase{6, 0, {6, 12}}, GateCase{4, 0, {4, 8, 12}},
                                           GateCase{1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                           GateCase{0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                           GateCase{6, -5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                                           GateCase{6, 5, {11}}, GateCase{3, -1, {2, 4, 6, 8, 10, 12}}));

TEST_F(GhostTest, AGateAboveTheCounterRangeNeverPasses) {
  World world = Load({"###################", "1                  "});
  world.ghost(1).currentDelay = 32767;
  world.settings.speed = 20;
  NoYield none;
  for (int tick = 0; tick < 40000; ++tick) MoveGhosts(world, none);
  EXPECT_EQ(world.ghost(1).stepCounter, 32767);
  EXPECT_EQ(world.ghost(1).x, 0);
}

TEST_F(GhostTest, ASettingChangedDuringAYieldCountsAtOnce) {
  World world = Load({"#########", "#1   G  #"});
  world.ghost(1).historyX.fill(17);
  world.ghost(1).memoryX = 17;
  struct Bolder : Yielder {
    explicit Bolder(World& w) : world(w) {}
    void Yield() override { world.settings.ghostAggressiveness = 20; }
    World& world;
  } yielder(world);
  const auto c = ScoreGhostDirections(world, yielder, 1);
  EXPECT_EQ(c[3].score, 23);
}

TEST_F(GhostTest, GhostsSeeEachOtherWhereTheyStoodAtTheStartOfTheTick) {
  // Ghost 1 steps right first; ghost 2, further right, still sees it at (1, 1) and not at (2, 1).
  World world = Load({"#########", "#1   2  #", "#########"});
  world.ghost(1).historyX.fill(17);
  world.ghost(2).historyX.fill(17);
  world.ghost(2).dirX = 1;  // the left looks like the way back
  DueNow(world, 1);
  world.ghost(2).stepCounter = 0;
  NoYield none;
  MoveGhosts(world, none);
  ASSERT_EQ(world.ghost(1).x, 2);
  // Left of ghost 2: (4,1) (3,1) (2,1) (1,1): one ghost code in the layer, at (1, 1); -1 turning back.
  EXPECT_EQ(Scores(world, 2)[2], -2);
  EXPECT_EQ(world.actorLayer.at(1, 1), GhostCode(1, 1));
  EXPECT_EQ(world.actorLayer.at(2, 1), CellEmpty);
}

TEST_F(GhostTest, OnePointMoreAlwaysWins) {
  // Running right along a corridor: on scores 0, back scores -1 for turning back.
  World world = Load({"#########", "#   1   #"});
  GhostState& ghost = world.ghost(1);
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    world.random.seed(seed);
    ghost.x = 4, ghost.y = 1, ghost.dirX = 1, ghost.dirY = 0;
    ghost.historyX.fill(17);
    ghost.historyY.fill(17);
    ghost.memoryX = ghost.memoryY = 17;
    ASSERT_EQ(Scores(world, 1), (std::array<int, 4>{-999, -999, -1, 0}));
    DueNow(world, 1);
    NoYield none;
    MoveGhosts(world, none);
    ASSERT_EQ(ghost.x, 5) << "seed " << seed;
  }
}

TEST_F(GhostTest, BetweenDifferentScoresTheHigherAlwaysWins) {
  World world = Load(kCrossing);
  GhostState& ghost = world.ghost(1);
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    world.random.seed(seed);
    ghost.x = 5, ghost.y = 5, ghost.dirX = 0, ghost.dirY = -1;
    ghost.historyX.fill(5);
    ghost.historyY.fill(17);
    ghost.historyX[1] = 5, ghost.historyY[1] = 6;
    ghost.memoryX = ghost.memoryY = 0;
    DueNow(world, 1);
    NoYield none;
    MoveGhosts(world, none);
    ASSERT_EQ(ghost.x, 6) << "seed " << seed;
  }
}

}  // namespace
}  // namespace gv
