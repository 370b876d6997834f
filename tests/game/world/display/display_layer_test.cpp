// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/display_layer.h"

#include <gtest/gtest.h>

#include "game/world/flow/tick.h"
#include "game/world/flow/frame.h"
#include "game/world/display/picture_lookup.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"

namespace gv {
namespace {

// Takes the world by value, so composing changes only the copy. A test can go on altering its own
// world and compose it again, and can compare the layer with a board that was not touched.
World Composed(World world) {
  ComposeDisplayLayer(world);
  return world;
}

// The maze has no start marks, so all five characters are parked in the walls first and then set
// down by hand: the Gobbler on (1, 1), ghosts 1 to 4 on (2, 2) to (5, 2). Each has a cell of its
// own, so its code can be read without another hiding it. Ghost 1 stands on the shield pellet.
World OpenWorld() {
  World world = testing::WorldFromMaze({
      "#######",
      "#.....#",
      "#.o...#",
      "#######",
  });
  world.gobbler.x = 1, world.gobbler.y = 1;
  for (int g = 1; g <= 4; ++g) world.ghost(g).x = static_cast<std::int16_t>(g + 1), world.ghost(g).y = 2;
  return world;
}

TEST(DisplayLayer, StartsFromTheBoard) {
  World world = OpenWorld();
  // Everyone is moved to the two bottom rows, 17 and 18, which the comparison below leaves out.
  // Rows 0 to 16 must then equal the board cell for cell.
  for (int g = 1; g <= 4; ++g) world.ghost(g).x = 18, world.ghost(g).y = 18;
  world.gobbler.x = 18, world.gobbler.y = 17;
  const World composed = Composed(world);
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < kGridSize; ++x) EXPECT_EQ(composed.displayLayer.at(x, y), world.board.at(x, y));
  }
}

struct FacingCase {
  int dx, dy;
  bool mouthOpen;
  std::int16_t code;
};
// GoogleTest finds this function by its name and argument type and uses it to show the parameter
// in test names and failures instead of raw bytes.
void PrintTo(const FacingCase& c, std::ostream* os) {
  *os << "(" << c.dx << ", " << c.dy << ")" << (c.mouthOpen ? " open" : " closed");
}


class GobblerFacing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(GobblerFacing, CodeFollowsDirectionAndMouth) {
  const FacingCase c = GetParam();
  World world = OpenWorld();
  world.gobbler.dirX = static_cast<std::int16_t>(c.dx);
  world.gobbler.dirY = static_cast<std::int16_t>(c.dy);
  world.gobbler.mouthOpen = c.mouthOpen;
  EXPECT_EQ(Composed(world).displayLayer.at(1, 1), c.code);
}

// The last digit is the direction: 1 up, 2 down, 3 left, 4 right. An open mouth adds 10, so facing
// left is 103 closed and 113 open.
INSTANTIATE_TEST_SUITE_P(Directions, GobblerFacing,
                         ::testing::Values(FacingCase{0, -1, false, 101}, FacingCase{0, 1, false, 102},
                                           FacingCase{-1, 0, false, 103}, FacingCase{1, 0, false, 104},
                                           FacingCase{0, -1, true, 111}, FacingCase{0, 1, true, 112},
                                           FacingCase{-1, 0, true, 113}, FacingCase{1, 0, true, 114},
                                           // No unit direction (a level's start of (0, 0)): facing right.
                                           FacingCase{0, 0, false, 104}, FacingCase{0, 0, true, 114},
                                           FacingCase{1, 1, false, 104}));

// A ghost's code is ten times its number plus the direction digit, the same digits as the
// Gobbler's: ghost 1 going down is 12, ghost 2 going right 24. Ghost 4 without a direction gives
// 43, left, whereas a Gobbler without one faces right.
TEST(DisplayLayer, GhostsFaceTheirDirectionAndLeftWhenStill) {
  World world = OpenWorld();
  world.ghost(1).dirY = 1;  // moving down
  world.ghost(2).dirX = 1;
  world.ghost(3).dirY = -1;
  // ghost 4 stands still, as after every reset
  const World composed = Composed(world);
  EXPECT_EQ(composed.displayLayer.at(2, 2), 12);
  EXPECT_EQ(composed.displayLayer.at(3, 2), 24);
  EXPECT_EQ(composed.displayLayer.at(4, 2), 31);
  EXPECT_EQ(composed.displayLayer.at(5, 2), 43);
}

// Counts the shield time down from 25 to 0 and writes one letter per step, 'S' for the sick
// picture and 'n' for the ghost's own, so that the whole blink pattern is compared as one string
// of 26.
TEST(DisplayLayer, SickGhostsBlinkOverTheLastTwentySteps) {
  World world = OpenWorld();
  world.ghost(2).sick = true;
  world.ghost(2).dirX = -1;
  std::string shown;
  for (int t = 25; t >= 0; --t) {
    world.gobbler.shieldTimeLeft = static_cast<std::int16_t>(t);
    const std::int16_t code = Composed(world).displayLayer.at(3, 2);
    // Any third code stops the test here; otherwise it would pass for an 'n' below.
    ASSERT_TRUE(code == SickGhostCode(2) || code == GhostCode(2, 3)) << code;
    shown += code == SickGhostCode(2) ? 'S' : 'n';
  }
  // T = 25 .. 21 sick; from 20 down: even shows its own picture, odd the sick one; 0 (a shield
  // without end) its own.
  EXPECT_EQ(shown, "SSSSS" "nSnSnSnSnSnSnSnSnSnS" "n");
  world.ghost(2).sick = false;
  // At 21 a sick ghost shows the sick picture without blinking, so the ghost's own picture here
  // can only come from `sick` being false.
  world.gobbler.shieldTimeLeft = 21;
  EXPECT_EQ(Composed(world).displayLayer.at(3, 2), GhostCode(2, 3)) << "a healthy ghost never blinks";
}

// Pins the order of writing: the Gobbler, then the items by number, then the ghosts by number.
// What is written last to a shared cell is what shows.
TEST(DisplayLayer, LaterWritesHideEarlierOnes) {
  World world = OpenWorld();
  world.item(2).visible = true, world.item(2).x = 1, world.item(2).y = 1;  // berry on the Gobbler
  world.item(3).visible = true, world.item(3).x = 1, world.item(3).y = 1;  // cherry on both
  world.item(1).visible = true, world.item(1).x = 5, world.item(1).y = 1;  // beer
  world.item(4).visible = true, world.item(4).x = 5, world.item(4).y = 1;  // life on the beer
  world.ghost(1).x = 3, world.ghost(1).y = 2;                              // red and cyan share
  World composed = Composed(world);
  EXPECT_EQ(composed.displayLayer.at(1, 1), CellCherry) << "an item hides the Gobbler, cherry over berry";
  EXPECT_EQ(composed.displayLayer.at(5, 1), CellLife);
  EXPECT_EQ(composed.displayLayer.at(3, 2), GhostCode(2, 3)) << "the higher-numbered ghost";

  // Ghost 1 leaves ghost 2's cell for the one with beer and life, and ghost 3 joins the Gobbler,
  // berry and cherry. The items stay visible, so only the order decides.
  world.ghost(1).x = 5, world.ghost(1).y = 1;
  world.ghost(3).x = 1, world.ghost(3).y = 1;
  composed = Composed(world);
  EXPECT_EQ(composed.displayLayer.at(5, 1), GhostCode(1, 3)) << "a ghost over the items";
  EXPECT_EQ(composed.displayLayer.at(1, 1), GhostCode(3, 3)) << "a ghost over the Gobbler and the items";
}

// A ghost's code goes into the display layer and never into the board, so the food beneath it is
// still there to be shown once the ghost has left.
TEST(DisplayLayer, FoodUnderAGhostShowsAgainWhenItMovesOn) {
  World world = OpenWorld();
  world.ghost(1).x = 3, world.ghost(1).y = 1;
  EXPECT_EQ(Composed(world).displayLayer.at(3, 1), GhostCode(1, 3));
  world.ghost(1).x = 4;
  EXPECT_EQ(Composed(world).displayLayer.at(3, 1), CellFood);
  EXPECT_EQ(Composed(world).displayLayer.at(3, 2), GhostCode(2, 3));
}

TEST(DisplayLayer, HoldsOnlyCodesThatHaveAPictureOrShowTheBackground) {
  World world = OpenWorld();
  // The fixed seed makes every run go through the same 2000 worlds, so a failure can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 2000; ++round) {
    // The remainder is made signed before 1 is taken off; as an unsigned number, 0 - 1 would wrap
    // to a huge value. The two draws also give diagonals and (0, 0), which have no facing of their
    // own.
    world.gobbler.dirX = static_cast<std::int16_t>(static_cast<int>(random() % 3) - 1);
    world.gobbler.dirY = static_cast<std::int16_t>(static_cast<int>(random() % 3) - 1);
    world.gobbler.mouthOpen = random() % 2 == 0;
    // 0 to 39 covers the shield without end, the blinking steps 1 to 20 and the steady ones above.
    world.gobbler.shieldTimeLeft = static_cast<std::int16_t>(random() % 40);
    for (int g = 1; g <= 4; ++g) {
      GhostState& ghost = world.ghost(g);
      // Any cell will do, walls and shared cells included, since composing does not depend on
      // where a character could really walk.
      ghost.x = static_cast<std::int16_t>(random() % 19), ghost.y = static_cast<std::int16_t>(random() % 19);
      const Step s = StepOf(static_cast<Direction>(random() % 5));
      ghost.dirX = static_cast<std::int16_t>(s.dx), ghost.dirY = static_cast<std::int16_t>(s.dy);
      ghost.sick = random() % 2 == 0;
    }
    const World composed = Composed(world);
    for (std::int16_t code : composed.displayLayer.cells) {
      EXPECT_TRUE(code == CellEmpty || PictureFor(code).kind != PictureKind::None) << code;
    }
  }
}

TEST(DrawFrame, PresentsTheComposedLayer) {
  World world = OpenWorld();
  testing::ScriptedHost host(world);
  DrawFrame(world, host);
  EXPECT_EQ(host.frames, 1);
  // The expected layer is composed afresh from the world as DrawFrame left it, so this also shows
  // that drawing did not change what the world looks like.
  EXPECT_EQ(host.lastFrame, Composed(world).displayLayer);
  EXPECT_EQ(host.lastFrame.at(1, 1), 104);
}

}  // namespace
}  // namespace gv
