// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/autoplay/auto_player.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

#include "game/autoplay/headless_game.h"
#include "game/world/flow/tick.h"
#include "game/world/rules/ghost_moves.h"
#include "game/world/rules/gobbler_moves.h"
#include "tests/game/support/maze_fixture.h"

namespace gv::autoplay {
namespace {

using testing::Maze;

// A ring of 38 cells (rows 1 and 4, columns 1 and 17) with a dead end of four cells going down
// from the middle of its lower side, where the Gobbler stands.
const Maze kRingWithPocket = {
    "###################",
    "#                 #",
    "# ############### #",
    "# ############### #",
    "#        G        #",
    "######### #########",
    "######### #########",
    "######### #########",
    "#########.#########",
};

// The game's world on a maze: start-up values, the maze applied, the characters on their cells.
World MazeWorld(const Maze& maze, std::uint32_t seed = 1) {
  World world;
  EXPECT_TRUE(StartGame(world, testing::LevelFromMaze(maze), PlaySettings{}, seed));
  return world;
}

// Puts ghost g on a cell, about to step (its counter one short of its delay).
void PlaceGhost(World& world, int g, int x, int y, bool sick = false) {
  GhostState& ghost = world.ghost(g);
  ghost.x = static_cast<std::int16_t>(x);
  ghost.y = static_cast<std::int16_t>(y);
  ghost.moveDelay = 6;
  ghost.sickMoveDelay = 10;
  ghost.sick = sick;
  ghost.currentDelay = sick ? ghost.sickMoveDelay : ghost.moveDelay;
  ghost.stepCounter = static_cast<std::int16_t>(ghost.currentDelay - 1);
}

void PutFood(World& world, int x, int y) {
  world.board.at(x, y) = CellFood;
  ++world.session.foodLeft;
}

TEST(AutoPlayerTest, KnowsWhichTicksTheGobblerStepsIn) {
  // Every delay, speed and drunk spell: the prediction holds for the tick that follows it.
  struct Case {
    int moveDelay, drunkDelay, speed;
  };
  for (const Case c : {Case{4, 9, 0}, Case{3, 3, 0}, Case{36, 56, 0}, Case{34, 24, -20}, Case{5, 12, 7}, Case{1, 2, -3}}) {
    SCOPED_TRACE(::testing::Message() << "delay " << c.moveDelay << ", drunk " << c.drunkDelay << ", speed " << c.speed);
    World world = MazeWorld(kRingWithPocket);
    world.settings.speed = static_cast<std::int16_t>(c.speed);
    world.gobbler.moveDelay = static_cast<std::int16_t>(c.moveDelay);
    world.gobbler.drunkMoveDelay = static_cast<std::int16_t>(c.drunkDelay);
    world.gobbler.currentDelay = world.gobbler.moveDelay;
    world.gobbler.drunkTime = 3;
    std::minstd_rand keys(7);
    NoYield yield;
    int steps = 0;
    for (int tick = 0; tick < 2000; ++tick) {
      if (keys() % 16 == 0) KeyDown(world, static_cast<ArrowKey>(keys() % 4));
      if (keys() % 300 == 0) {  // a beer now and then
        world.gobbler.currentDelay = world.gobbler.drunkMoveDelay;
        world.gobbler.drunkTimeLeft = world.gobbler.drunkTime;
      }
      const bool predicted = GobblerStepsNextTick(world);
      const bool restingBefore = !world.gobbler.mouthOpen;
      MoveGobbler(world);
      const bool stepped = restingBefore && world.gobbler.mouthOpen;
      ASSERT_EQ(predicted, stepped) << "tick " << tick;
      steps += stepped ? 1 : 0;
    }
    EXPECT_GT(steps, 10);
  }
}

TEST(AutoPlayerTest, EntersADeadEndOnlyWhenItCanGetOutInTime) {
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  // The Gobbler needs 8 steps (32 ticks) into the pocket and out; a ghost on the ring steps every 6.
  struct Case {
    int ghostX, ghostY;
    Direction expected;
  };
  const Case cases[] = {
      {12, 4, Direction::Left},  // 3 steps from the mouth: it would shut the Gobbler in
      {15, 4, Direction::Left},  // 6 steps, 31 ticks: still too close
      {17, 1, Direction::Down},  // 11 steps round the ring: time enough
      {9, 1, Direction::Down},   // 8 steps to either side of the ring, then 3 down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ghost at (" << c.ghostX << ", " << c.ghostY << ")");
    World world = MazeWorld(kRingWithPocket);
    PutFood(world, 1, 1);  // far round the ring, 11 steps to the left
    PlaceGhost(world, 1, c.ghostX, c.ghostY);
    AutoPlayer player(graph);
    EXPECT_EQ(player.Choose(world), c.expected);
  }
}

TEST(AutoPlayerTest, GoesForThePelletNoGhostReachesFirst) {
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  World world = MazeWorld(kRingWithPocket);
  world.board.at(9, 8) = CellEmpty;
  world.session.foodLeft = 0;
  PutFood(world, 11, 4);  // two steps right, but a ghost is coming from there
  PutFood(world, 4, 4);   // five steps left
  PlaceGhost(world, 1, 13, 4);
  AutoPlayer player(graph);
  EXPECT_EQ(player.Choose(world), Direction::Left);

  PlaceGhost(world, 1, 4, 1);  // now the ghost is on the far side of the left pellet
  EXPECT_EQ(player.Choose(world), Direction::Right);
}

TEST(AutoPlayerTest, ChasesSickGhostsWhileTheShieldLasts) {
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  struct Case {
    int shieldLeft;
    Direction expected;
  };
  // The sick ghost is 5 steps right, the pellet 4 steps down the pocket.
  for (const Case c : {Case{30, Direction::Right}, Case{6, Direction::Down}}) {
    SCOPED_TRACE(::testing::Message() << c.shieldLeft << " steps of shield left");
    World world = MazeWorld(kRingWithPocket);
    PlaceGhost(world, 1, 14, 4, true);
    world.ghost(1).startX = 14;
    world.ghost(1).startY = 1;
    world.gobbler.shieldTimeLeft = static_cast<std::int16_t>(c.shieldLeft);
    AutoPlayer player(graph);
    EXPECT_EQ(player.Choose(world), c.expected);
  }
}

TEST(AutoPlayerTest, DoesNotEatASickGhostBesideItsStartCell) {
  // Eaten, the ghost would be back at once, healthy, next to the Gobbler.
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  World world = MazeWorld(kRingWithPocket);
  PlaceGhost(world, 1, 11, 4, true);
  world.ghost(1).startX = 12;
  world.ghost(1).startY = 4;
  world.gobbler.shieldTimeLeft = 30;
  AutoPlayer player(graph);
  EXPECT_NE(player.Choose(world), Direction::Right);
}

TEST(AutoPlayerTest, StepsAroundBeerThatSlowsItDownAndFetchesAnExtraLife) {
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  World world = MazeWorld(kRingWithPocket);
  world.board.at(9, 8) = CellEmpty;
  world.session.foodLeft = 0;
  PutFood(world, 6, 4);   // three steps left, behind the beer
  PutFood(world, 13, 4);  // four steps right
  ItemState& beer = world.item(static_cast<int>(ItemKind::Beer));
  beer = ItemState{.amountLeft = 0, .appearAfter = 0, .ticks = 0, .vanishAfter = 1000, .x = 8, .y = 4, .visible = true};
  AutoPlayer player(graph);
  world.gobbler.drunkMoveDelay = 2;  // beer that speeds it up is no reason to go round
  EXPECT_EQ(player.Choose(world), Direction::Left);
  world.gobbler.drunkMoveDelay = 40;
  EXPECT_EQ(player.Choose(world), Direction::Right);

  // An extra life eight steps away comes before a pellet three steps away.
  beer.visible = false;
  world.item(static_cast<int>(ItemKind::Life)) =
      ItemState{.amountLeft = 0, .appearAfter = 0, .ticks = 0, .vanishAfter = 1000, .x = 17, .y = 4, .visible = true};
  EXPECT_EQ(player.Choose(world), Direction::Right);
}

TEST(AutoPlayerTest, PressesItsArrowOnlyBeforeTheGobblerSteps) {
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  World world = MazeWorld(kRingWithPocket);
  AutoPlayer player(graph);
  QuietHost host;
  int pressed = 0;
  for (int tick = 0; tick < 200; ++tick) {
    world.gobbler.queuedDirection = Direction::None;
    const bool steps = GobblerStepsNextTick(world);
    player.BeforeTick(world);
    EXPECT_EQ(world.gobbler.queuedDirection != Direction::None, steps) << "tick " << tick;
    pressed += steps ? 1 : 0;
    RunTick(world, host);
  }
  EXPECT_GT(pressed, 20);
}

TEST(AutoPlayerTest, ClearsAMazeWithoutGhostsAndNeverWalksIntoOne) {
  // A maze of loops and dead ends full of pellets: alone, the player clears it in one life.
  const Maze maze = {
      "###################",
      "#........#........#",
      "#.##.###.#.###.##.#",
      "#.................#",
      "#.##.#.#####.#.##.#",
      "#....#...#...#....#",
      "####.###.#.###.####",
      "   #.#...G...#.#   ",
      "####.#.#####.#.####",
      "#........#........#",
      "###################",
  };
  const LevelRecord level = testing::LevelFromMaze(maze);
  World board;
  ASSERT_TRUE(StartGame(board, level, PlaySettings{}, 1));
  const MazeGraph graph(board.board);
  const GameResult alone = PlayGame(level, graph, PlaySettings{}, 1, 100000);
  EXPECT_TRUE(alone.clearedInFirstLife);
  EXPECT_EQ(alone.livesLost, 0);
  EXPECT_EQ(alone.pelletsFirstLife, board.session.foodLeft);
  EXPECT_EQ(alone.ticksFirstLife, alone.ticks);

  // With four ghosts a little slower than the Gobbler it still clears it, in every seed tried,
  // and the same seed plays the same game.
  Maze haunted = maze;
  haunted[1][1] = '1';
  haunted[1][17] = '2';
  haunted[9][1] = '3';
  haunted[9][17] = '4';
  LevelRecord busy = testing::LevelFromMaze(haunted);
  for (GhostSetup& g : busy.ghosts) g = GhostSetup{g.startX, g.startY, 7, 12};
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    const GameResult a = PlayGame(busy, graph, PlaySettings{}, seed, 100000);
    const GameResult b = PlayGame(busy, graph, PlaySettings{}, seed, 100000);
    EXPECT_TRUE(a.cleared) << "seed " << seed;
    EXPECT_EQ(a.livesLost, b.livesLost);
    EXPECT_EQ(a.ticks, b.ticks);
    EXPECT_EQ(a.ticksFirstLife, b.ticksFirstLife);
  }
}

// A cross: a corridor along row 3 and two short arms up and down from its middle, (9, 3).
const Maze kCross = {
    "###################",
    "######### #########",
    "######### #########",
    "#                 #",
    "######### #########",
    "######### #########",
};

// The Gobbler on the middle of the cross, running right, about to step.
World CrossWorld(std::uint32_t seed = 1) {
  World world = MazeWorld(kCross, seed);
  world.gobbler.x = 9;
  world.gobbler.y = 3;
  world.gobbler.dirX = 1;
  world.gobbler.dirY = 0;
  world.gobbler.stepCounter = world.gobbler.currentDelay;
  return world;
}

TEST(AutoPlayerTest, PlansOnTheGhostsAsItSawThemItsReactionTimeAgo) {
  // Far round the ring the ghost leaves time for the pocket; at (12, 4) it would shut the Gobbler in.
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  struct Case {
    int reactionTicks;
    int ticksSinceTheGhostCame;  // views taken since the ghost stood at (12, 4)
    Direction expected;
  };
  const Case cases[] = {
      {0, 0, Direction::Left},  // sees at once
      {1, 1, Direction::Down},  // a tick late it still sees the ghost far away
      {1, 2, Direction::Left},
      {5, 5, Direction::Down},
      {5, 6, Direction::Left},
      {5, 0, Direction::Down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "reaction " << c.reactionTicks << ", " << c.ticksSinceTheGhostCame << " ticks");
    World world = MazeWorld(kRingWithPocket);
    PutFood(world, 1, 1);
    PlaceGhost(world, 1, 17, 1);
    PlayerStyle style;
    style.reactionTicks = c.reactionTicks;
    AutoPlayer player(graph, style);
    for (int t = 0; t < 10; ++t) player.BeforeTick(world);
    PlaceGhost(world, 1, 12, 4);
    for (int t = 0; t < c.ticksSinceTheGhostCame; ++t) player.BeforeTick(world);
    EXPECT_EQ(player.Choose(world), c.expected);
    // A new life starts with the world as it is.
    player.NewLife();
    EXPECT_EQ(player.Choose(world), Direction::Left);
  }
}

TEST(AutoPlayerTest, AGhostItSawSickIsHealthyToItOnceItsShieldIsOver) {
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  World world = MazeWorld(kRingWithPocket);
  PutFood(world, 1, 1);
  PlaceGhost(world, 1, 12, 4, true);
  world.gobbler.shieldTimeLeft = 30;
  PlayerStyle style;
  style.reactionTicks = 20;
  AutoPlayer player(graph, style);
  for (int t = 0; t < 5; ++t) player.BeforeTick(world);
  // The shield ran out a moment ago: the ghost it saw sick beside the pocket is a threat again.
  world.gobbler.shieldTimeLeft = 0;
  PlaceGhost(world, 1, 12, 4, false);
  EXPECT_EQ(player.Choose(world), Direction::Left);
}

TEST(AutoPlayerTest, AGhostBeyondItsForesightIsNotSeenComing) {
  // Six steps from the pocket's mouth the ghost would close it before the Gobbler is out again.
  const MazeGraph graph(testing::BoardFromMaze(kRingWithPocket));
  struct Case {
    int foresightSteps;
    Direction expected;
  };
  for (const Case c : {Case{0, Direction::Left}, Case{12, Direction::Left}, Case{2, Direction::Down}}) {
    SCOPED_TRACE(::testing::Message() << "foresight " << c.foresightSteps);
    World world = MazeWorld(kRingWithPocket);
    PutFood(world, 1, 1);
    PlaceGhost(world, 1, 15, 4);
    PlayerStyle style;
    style.foresightSteps = c.foresightSteps;
    AutoPlayer player(graph, style);
    EXPECT_EQ(player.Choose(world), c.expected);
  }
}

TEST(AutoPlayerTest, TakesAShareOfItsQuarterTurnsLateOrWrongFromAStreamOfItsOwn) {
  // From the middle of the cross, running right: the pellet decides the step it wants.
  const MazeGraph graph(testing::BoardFromMaze(kCross));
  struct Case {
    const char* what;
    int pelletX, pelletY;
    double mistakes;
    // Presses out of 400 games, one seed each: up, down, left, right (none outside these bounds).
    std::array<std::pair<int, int>, 4> bounds;
  };
  const Case cases[] = {
      {"a quarter turn, never mistaken", 9, 5, 0.0, {{{0, 0}, {400, 400}, {0, 0}, {0, 0}}}},
      // Half are mistaken: late (held course, right) or wrong (up or right, never back).
      {"a quarter turn, half mistaken", 9, 5, 0.5, {{{20, 90}, {150, 250}, {0, 0}, {110, 190}}}},
      {"a quarter turn, always mistaken", 9, 5, 1.0, {{{60, 140}, {0, 0}, {0, 0}, {260, 340}}}},
      {"straight on is never mistaken", 12, 3, 1.0, {{{0, 0}, {0, 0}, {0, 0}, {400, 400}}}},
      {"turning back is never mistaken", 6, 3, 1.0, {{{0, 0}, {0, 0}, {400, 400}, {0, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<int, 4> presses{};
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      World world = CrossWorld(seed);
      PutFood(world, c.pelletX, c.pelletY);
      const World before = world;
      PlayerStyle style;
      style.mistakes = c.mistakes;
      AutoPlayer player(graph, style, seed);
      player.BeforeTick(world);
      ASSERT_NE(world.gobbler.queuedDirection, Direction::None);
      ++presses[static_cast<std::size_t>(world.gobbler.queuedDirection) - 1];
      ASSERT_TRUE(world.random == before.random) << "the player drew from the world's generator";
    }
    for (std::size_t d = 0; d < 4; ++d) {
      EXPECT_GE(presses[d], c.bounds[d].first) << "direction " << d + 1;
      EXPECT_LE(presses[d], c.bounds[d].second) << "direction " << d + 1;
    }
  }
}

TEST(AutoPlayerTest, ItsMistakesFollowItsSeed) {
  // Ticks of a whole game on the cross: the same seed plays the same game, another seed another.
  const LevelRecord level = testing::LevelFromMaze({
      "###################",
      "#........#........#",
      "#.##.###.#.###.##.#",
      "#........G........#",
      "#.##.#.#####.#.##.#",
      "#....#...#...#....#",
      "###################",
  });
  World start;
  ASSERT_TRUE(StartGame(start, level, PlaySettings{}, 1));
  const MazeGraph graph(start.board);
  PlayerStyle style;
  style.mistakes = 0.5;
  const GameResult a = PlayGame(level, graph, PlaySettings{}, 3, 100000, style);
  const GameResult b = PlayGame(level, graph, PlaySettings{}, 3, 100000, style);
  EXPECT_TRUE(a.cleared);
  EXPECT_EQ(a.ticks, b.ticks);
  bool differs = false;
  for (std::uint32_t seed = 4; seed < 12 && !differs; ++seed) {
    differs = PlayGame(level, graph, PlaySettings{}, seed, 100000, style).ticks != a.ticks;
  }
  EXPECT_TRUE(differs) << "the mistakes do not depend on the seed";
}

TEST(AutoPlayerTest, AGreedyPlayerRunsForTheFruitWhileItShows) {
  // A pellet three steps ahead, a berry two steps up the arm.
  const MazeGraph graph(testing::BoardFromMaze(kCross));
  struct Case {
    double greed;
    int showsFor;  // ticks the berry has left
    Direction expected;
  };
  for (const Case c : {Case{0.0, 1000, Direction::Right}, Case{1.0, 1000, Direction::Up}, Case{0.5, 1000, Direction::Up},
                       Case{1.0, 1, Direction::Right}}) {
    SCOPED_TRACE(::testing::Message() << "greed " << c.greed << ", shows for " << c.showsFor);
    World world = CrossWorld();
    PutFood(world, 12, 3);
    world.item(static_cast<int>(ItemKind::Berry)) = ItemState{
        .amountLeft = 0, .appearAfter = 0, .ticks = 0, .vanishAfter = static_cast<std::int16_t>(c.showsFor), .x = 9, .y = 1, .visible = true};
    PlayerStyle style;
    style.greed = c.greed;
    AutoPlayer player(graph, style);
    EXPECT_EQ(player.Choose(world), c.expected);
  }
}

}  // namespace
}  // namespace gv::autoplay
