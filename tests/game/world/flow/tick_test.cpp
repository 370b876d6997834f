// SPDX-License-Identifier: GPL-3.0-or-later
// The tick's order, the character reset and the bonus items' schedule.

#include "game/world/flow/tick.h"

#include <gtest/gtest.h>

#include <set>

#include "game/world/flow/main_loop.h"
#include "game/world/display/display_layer.h"
#include "game/world/rules/gobbler_moves.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"
#include "game/world/rules/item_schedule.h"
#include "game/world/rules/character_reset.h"

namespace gv {
namespace {

using testing::Maze;

// An open board: the Gobbler in the middle, a walled-in block in the bottom-left corner where the
// fixture parks the ghosts.
Maze OpenMaze() {
  Maze maze(19, std::string(19, ' '));
  maze[8][9] = 'G';
  for (int y = 16; y <= 18; ++y) maze[static_cast<std::size_t>(y)].replace(0, 3, "###");
  return maze;
}
const Maze kOpen = OpenMaze();

class TickTest : public ::testing::Test {
protected:
  World Load(const Maze& maze, std::uint32_t seed = 1) { return testing::WorldFromMaze(maze, seed); }
};

struct ScheduleCase {
  int delay, appearTime, speed;
  std::vector<int> drawn;    // ticks 1..30 whose frame shows the item
  std::vector<int> inLayer;  // ticks 1..30 whose actor layer holds it
};
void PrintTo(const ScheduleCase& c, std::ostream* os) {
  *os << "delay " << c.delay << " appearTime " << c.appearTime << " speed " << c.speed;
}


class ItemSchedule : public TickTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(ItemSchedule, AppearsAfterDelayTicksAndStaysUntilAppearTime) {
  const ScheduleCase& c = GetParam();
  World world = Load(kOpen);
  world.item(3) = ItemState{.amountLeft = 5, .appearAfter = static_cast<std::int16_t>(c.delay), .ticks = 0,
                            .vanishAfter = static_cast<std::int16_t>(c.appearTime), .x = 0, .y = 0, .visible = false};
  world.settings.speed = static_cast<std::int16_t>(c.speed);
  std::vector<int> drawn, inLayer;
  for (int tick = 1; tick <= 30; ++tick) {
    RebuildActorLayerAndItems(world);
    const ItemState& item = world.item(3);
    bool layered = false;
    for (std::int16_t code : world.actorLayer.cells) layered = layered || code == CellCherry;
    if (layered) inLayer.push_back(tick);
    ComposeDisplayLayer(world);
    if (item.visible && world.displayLayer.at(item.x, item.y) == CellCherry) drawn.push_back(tick);
  }
  EXPECT_EQ(drawn, c.drawn);
  EXPECT_EQ(inLayer, c.inLayer);
}

INSTANTIATE_TEST_SUITE_P(
    Timing, ItemSchedule,
    ::testing::Values(
        // d = 3, a = 6: appears in tick 4, drawn 4..6, in the layer 5..7; then from 0 again.
        ScheduleCase{3, 6, 0, {4, 5, 6, 11, 12, 13, 18, 19, 20, 25, 26, 27}, {5, 6, 7, 12, 13, 14, 19, 20, 21, 26, 27, 28}},
        // a <= d: one frame only, gone in the next tick (but in that tick's layer).
        ScheduleCase{5, 2, 0, {6, 13, 20, 27}, {7, 14, 21, 28}},
        // The speed is added to both thresholds.
        ScheduleCase{10, 12, -5, {6, 7, 14, 15, 22, 23, 30}, {7, 8, 15, 16, 23, 24}},
        ScheduleCase{10, 12, 5, {16, 17}, {17, 18}}));

TEST_F(TickTest, AnItemComesBackDelayPlusSpeedPlusOneTicksAfterItWasTaken) {
  World world = Load(kOpen);
  world.item(2) = ItemState{.amountLeft = 2, .appearAfter = 4, .ticks = 0, .vanishAfter = 100, .x = 0, .y = 0, .visible = false};
  world.settings.speed = 2;
  int tick = 0;
  while (!world.item(2).visible) {
    ++tick;
    RebuildActorLayerAndItems(world);
  }
  EXPECT_EQ(tick, 7);
  world.item(2).visible = false;  // taken, as the Gobbler does
  world.item(2).ticks = 0;
  int again = 0;
  while (!world.item(2).visible) {
    ++again;
    RebuildActorLayerAndItems(world);
  }
  EXPECT_EQ(again, 4 + 2 + 1);
  EXPECT_EQ(world.item(2).amountLeft, 0);
}

TEST_F(TickTest, AmountCountsAppearancesAcrossDeaths) {
  World world = Load(kOpen);
  world.item(1) = ItemState{.amountLeft = 0, .appearAfter = 0, .ticks = 0, .vanishAfter = 1, .x = 0, .y = 0, .visible = false};
  world.item(4) = ItemState{.amountLeft = 3, .appearAfter = 0, .ticks = 0, .vanishAfter = 1, .x = 0, .y = 0, .visible = false};
  int appearances = 0;
  for (int tick = 1; tick <= 200; ++tick) {
    const bool before = world.item(4).visible;
    RebuildActorLayerAndItems(world);
    if (!before && world.item(4).visible) ++appearances;
    EXPECT_FALSE(world.item(1).visible);
    if (tick == 3) ResetCharacters(world);  // a death between two appearances
  }
  EXPECT_EQ(appearances, 3);
  EXPECT_EQ(world.item(4).amountLeft, 0);
}

TEST_F(TickTest, ItemsAppearOnlyOnFreeCellsOfColumnsAndRowsZeroToSeventeenUniformly) {
  World world = Load(kOpen, 31337);
  // Walls and a shield pellet where an item must not go; food where it may.
  world.board.at(3, 4) = CellWall2;
  world.board.at(5, 6) = CellShieldPellet;
  world.board.at(7, 7) = CellFood;
  std::map<std::pair<int, int>, int> seen;
  const int draws = 32400;
  for (int i = 0; i < draws; ++i) {
    const auto cell = ChooseItemCell(world);
    ASSERT_TRUE(cell.has_value());
    ASSERT_LT(cell->x, 18);
    ASSERT_LT(cell->y, 18);
    ASSERT_FALSE(world.board.at(cell->x, cell->y) == CellWall1 || world.board.at(cell->x, cell->y) == CellWall2 ||
                 world.board.at(cell->x, cell->y) == CellShieldPellet);
    ++seen[{cell->x, cell->y}];
  }
  // 18 x 18 cells, less the six walls of rows 16 and 17 and the cells (3, 4) and (5, 6).
  EXPECT_EQ(seen.size(), 316u);
  EXPECT_GT((seen[{7, 7}]), 0) << "food cells qualify";
  double chi = 0;
  const double expected = static_cast<double>(draws) / 316.0;
  for (const auto& [cell, n] : seen) chi += (n - expected) * (n - expected) / expected;
  EXPECT_LT(chi, 450.0) << "315 degrees of freedom";
}

TEST_F(TickTest, WithNoFreeCellTheAppearanceWaitsAndKeepsItsCount) {
  // Free cells only in column 18 and row 18, which items never use.
  Maze maze(19, std::string(18, '#') + " ");
  maze[18] = std::string(19, ' ');
  maze[18][5] = 'G';
  World world = Load(maze);
  world.item(2) = ItemState{.amountLeft = 1, .appearAfter = 2, .ticks = 0, .vanishAfter = 50, .x = 0, .y = 0, .visible = false};
  EXPECT_FALSE(ChooseItemCell(world).has_value());
  for (int tick = 0; tick < 10; ++tick) RebuildActorLayerAndItems(world);
  EXPECT_FALSE(world.item(2).visible);
  EXPECT_EQ(world.item(2).amountLeft, 1);
  EXPECT_EQ(world.item(2).ticks, 10);
  // A cell opens: the item appears at the next tick.
  world.board.at(4, 4) = CellEmpty;
  RebuildActorLayerAndItems(world);
  EXPECT_TRUE(world.item(2).visible);
  EXPECT_EQ(world.item(2).x, 4);
  EXPECT_EQ(world.item(2).y, 4);
  EXPECT_EQ(world.item(2).amountLeft, 0);
}

TEST_F(TickTest, TheItemCounterStopsAt32767) {
  World world = Load(kOpen);
  world.item(1) = ItemState{.amountLeft = 0, .appearAfter = 0, .ticks = 32760, .vanishAfter = 0, .x = 0, .y = 0, .visible = false};
  world.item(2) = ItemState{.amountLeft = 1, .appearAfter = 32767, .ticks = 32760, .vanishAfter = 0, .x = 0, .y = 0, .visible = false};
  world.settings.speed = 20;
  for (int tick = 0; tick < 100; ++tick) RebuildActorLayerAndItems(world);
  EXPECT_EQ(world.item(1).ticks, 32767);
  EXPECT_EQ(world.item(2).ticks, 32767);
  EXPECT_FALSE(world.item(2).visible) << "a threshold of 32787 is never passed";
}

TEST_F(TickTest, TheActorLayerHoldsItemsThenGhostsTheLaterOnTop) {
  World world = Load(kOpen);
  for (int k = 1; k <= 4; ++k) {
    world.item(k).visible = true;
    world.item(k).x = static_cast<std::int16_t>(k <= 2 ? 2 : 3);
    world.item(k).y = 2;
    world.item(k).ticks = -100;  // nothing vanishes in this tick
  }
  world.ghost(1).x = 5, world.ghost(1).y = 5;
  world.ghost(2).x = 5, world.ghost(2).y = 5;
  world.ghost(3).x = 3, world.ghost(3).y = 2;
  world.ghost(3).sick = true;
  world.ghost(4).x = 9, world.ghost(4).y = 9;
  world.ghost(4).dirX = 1;  // the layer ignores the direction
  RebuildActorLayerAndItems(world);
  EXPECT_EQ(world.actorLayer.at(2, 2), CellBerry) << "berry over beer";
  EXPECT_EQ(world.actorLayer.at(3, 2), SickGhostCode(3)) << "a ghost over cherry and life";
  EXPECT_EQ(world.actorLayer.at(5, 5), GhostCode(2, 1));
  EXPECT_EQ(world.actorLayer.at(9, 9), GhostCode(4, 1));
  world.ghost(3).x = 9, world.ghost(3).y = 9;
  RebuildActorLayerAndItems(world);
  EXPECT_EQ(world.actorLayer.at(3, 2), CellLife) << "life over cherry";
  int nonEmpty = 0;
  for (std::int16_t code : world.actorLayer.cells) nonEmpty += code != CellEmpty ? 1 : 0;
  EXPECT_EQ(nonEmpty, 4) << "the layer is cleared first";
}

TEST_F(TickTest, ResetCharactersPutsThemOnTheirStartsAndKeepsTheRest) {
  World world = Load({"#######", "#G..1 #", "#######"});
  world.gobbler.startDirX = 1;
  world.gobbler.x = 3, world.gobbler.dirY = 1, world.gobbler.currentDelay = 8, world.gobbler.stepCounter = 3;
  world.gobbler.drunkTimeLeft = 4, world.gobbler.shieldTimeLeft = 9, world.gobbler.mouthOpen = true;
  world.gobbler.queuedDirection = Direction::Up;
  GhostState& ghost = world.ghost(1);
  ghost.x = 2, ghost.dirX = -1, ghost.currentDelay = 10, ghost.sick = true, ghost.stepCounter = 2;
  ghost.memoryX = 3, ghost.historyX[4] = 6;
  world.session.ghostsEatenInRow = 3;
  world.item(2).visible = true, world.item(2).ticks = 7;
  world.board.at(2, 1) = CellEmpty;
  World expected = world;
  ResetCharacters(world);
  expected.gobbler.x = 1, expected.gobbler.y = 1, expected.gobbler.dirX = 1, expected.gobbler.dirY = 0;
  expected.gobbler.currentDelay = 4, expected.gobbler.drunkTimeLeft = 0, expected.gobbler.shieldTimeLeft = 0;
  expected.gobbler.mouthOpen = false, expected.gobbler.queuedDirection = Direction::None;
  expected.ghost(1).x = 4, expected.ghost(1).y = 1, expected.ghost(1).dirX = 0, expected.ghost(1).dirY = 0;
  expected.ghost(1).currentDelay = 6, expected.ghost(1).sick = false;
  EXPECT_EQ(world, expected);
}

TEST_F(TickTest, ResetForNewGameResetsLivesScoreShieldLevelAndTheCuesOnly) {
  World world = Load(kOpen);
  world.settings.lives = 2, world.settings.startingLevel = 3;
  world.session.lives = 0, world.session.score = 99, world.session.level = 7, world.session.bonusProgress = 40;
  world.session.ghostsEatenInRow = 2, world.gobbler.shieldTimeLeft = 5;
  world.sounds.Add(SoundCue::Caught);
  World expected = world;
  ResetForNewGame(world);
  expected.session.lives = 2, expected.session.score = 0, expected.session.level = 3;
  expected.gobbler.shieldTimeLeft = 0;
  expected.sounds.Clear();
  expected.sounds.Add(SoundCue::GameStart);
  EXPECT_EQ(world, expected) << "bonusProgress and the ghosts eaten carry over";
}

TEST_F(TickTest, ATickRunsThePauseFirstThenTheRulesThenTheFrameAndTheStatus) {
  World world = Load({"#######", "#G..  #", "#######"});
  world.gobbler.dirX = 1;
  world.gobbler.stepCounter = 1;  // steps in this tick
  world.session.lives = 3;
  testing::ScriptedHost host(world);
  host.SetPaused(true);
  host.log.clear();
  host.onYield = [&world](testing::ScriptedHost& h) {
    KeyDown(world, ArrowKey::Left);  // arrow keys while paused only queue a direction
    world.settings.speed = -1;       // a speed set while paused counts for this tick's schedule
    if (h.pauseSteps == 2) h.TogglePause();
  };
  world.item(4) = ItemState{.amountLeft = 1, .appearAfter = 1, .ticks = 1, .vanishAfter = 9, .x = 0, .y = 0, .visible = false};
  RunTick(world, host);
  EXPECT_EQ(host.log, (std::vector<std::string>{"pause 110 180", "pause 111 181", "frame"}));
  EXPECT_EQ(host.statuses, (std::vector<std::pair<std::string, std::string>>{{"LIFE : 3", "10"}}));
  EXPECT_EQ(world.gobbler.x, 2) << "the Left pressed while paused is not open yet: the course holds";
  EXPECT_TRUE(world.item(4).visible);
  EXPECT_EQ(host.lastFrame.at(world.item(4).x, world.item(4).y), CellLife) << "drawn in the tick it appears";
}

// The rules run in the order Gobbler, ghosts, collisions: a ghost sees the Gobbler where it has
// just stepped, and a ghost eaten in the tick ends it on its start cell.
TEST_F(TickTest, TheGhostsSeeTheGobblerWhereItHasJustStepped) {
  // The Gobbler steps from (4, 1) into the ghost's column at (5, 1); the ghost at (5, 4) chooses
  // between up (towards that cell) and right, where it remembers a cell.
  World world = Load({"###################",
                      "####G ####",
                      "##### ####",
                      "##### ####",
                      "#####1    #"});
  world.gobbler.queuedDirection = Direction::Right;
  world.gobbler.stepCounter = 1;  // steps in this tick
  GhostState& ghost = world.ghost(1);
  ghost.historyX.fill(17);
  ghost.historyY.fill(17);
  ghost.memoryX = 8, ghost.memoryY = 4;
  ghost.stepCounter = static_cast<std::int16_t>(ghost.currentDelay - 1);  // decides in this tick
  testing::ScriptedHost host(world);
  RunTick(world, host);
  ASSERT_EQ(world.gobbler.x, 5);
  ASSERT_EQ(world.gobbler.y, 1);
  EXPECT_EQ(ghost.memoryX, 5);
  EXPECT_EQ(ghost.memoryY, 1);
  EXPECT_EQ(ghost.x, 5) << "up scores 5 + 3, right 0";
  EXPECT_EQ(ghost.y, 3);
}

TEST_F(TickTest, AGhostEatenInTheTickEndsItOnItsStartCell) {
  // The sick ghost stands at (3, 1) when the tick begins and steps away during it; the Gobbler
  // steps onto (3, 1), where the layer still holds the ghost, and eats it.
  World world = Load({"#########", "#  G   1#"});
  world.gobbler.x = 2;
  world.gobbler.queuedDirection = Direction::Right;
  world.gobbler.stepCounter = 1;
  GhostState& ghost = world.ghost(1);
  ghost.x = 3;
  ghost.sick = true;
  ghost.currentDelay = ghost.sickMoveDelay;
  ghost.historyX.fill(17);
  ghost.historyY.fill(17);
  ghost.stepCounter = static_cast<std::int16_t>(ghost.currentDelay - 1);
  testing::ScriptedHost host(world);
  RunTick(world, host);
  ASSERT_EQ(world.gobbler.x, 3);
  EXPECT_EQ(world.session.score, 20);
  EXPECT_FALSE(ghost.sick);
  EXPECT_EQ(ghost.x, 7) << "sent home after its step, not stepping from home";
  EXPECT_EQ(ghost.y, 1);
  EXPECT_EQ(ghost.historyX[0], 4) << "its step in this tick led away from the Gobbler";
}

}  // namespace
}  // namespace gv
