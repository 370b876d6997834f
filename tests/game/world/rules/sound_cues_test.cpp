// SPDX-License-Identifier: GPL-3.0-or-later
// Which events of the rules give which sound cues, in which order, from small mazes.
#include <gtest/gtest.h>

#include "game/world/flow/tick.h"
#include "game/world/rules/collisions.h"
#include "game/world/rules/gobbler_moves.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"

namespace gv {
namespace {

using testing::Maze;
using Cues = std::vector<CueEvent>;

// Moves the Gobbler through tiny mazes and compares the whole cue list with an expected one, so a
// missing, extra or misordered cue fails. Cues gather in world.sounds and stay until cleared: the
// Step helper clears them before its move, while tests that call CheckCollisions directly clear
// them by hand and let several calls add up. The last tests run whole ticks through a scripted
// host and fill the list past its capacity.
Cues Heard(const World& world) { return Cues(world.sounds.begin(), world.sounds.end()); }

class SoundCueTest : public ::testing::Test {
protected:
  static World Load(const Maze& maze) { return testing::WorldFromMaze(maze); }
  // One step of the Gobbler, alone, with a fresh list of cues.
  static Cues Step(World& world) {
    world.sounds.Clear();
    world.gobbler.mouthOpen = false;
    // Set anew before each move so that a single call is enough for a step; the tests below count
    // one cell per Step.
    world.gobbler.stepCounter = 32766;
    MoveGobbler(world);
    return Heard(world);
  }
};

TEST_F(SoundCueTest, PelletsAlternateTwoTonesAndTheLastPelletClearsTheLevel) {
  // The Gobbler starts at x = 1 with pellets at 2, 3 and 5. The tone index runs 0, 1, then 0 again
  // at x = 5, so the empty cell at 4 does not disturb the alternation.
  World world = Load({"#######", "#G.. .#", "#######"});
  world.gobbler.dirX = 1;
  EXPECT_EQ(Step(world), (Cues{{SoundCue::Pellet, 0}}));
  EXPECT_EQ(Step(world), (Cues{{SoundCue::Pellet, 1}}));
  EXPECT_EQ(Step(world), Cues{}) << "an empty cell is silent";
  EXPECT_EQ(Step(world), (Cues{{SoundCue::Pellet, 0}, {SoundCue::LevelCleared, 0}}));
  EXPECT_EQ(Step(world), Cues{}) << "against the wall";
}

TEST_F(SoundCueTest, TheShieldPelletAndGhostsEatenCountedWithinOneShield) {
  World world = Load({"#######", "#Go.o #", "#######", "#.#####"});  // a pellet out of reach keeps the level on
  world.gobbler.dirX = 1;
  EXPECT_EQ(Step(world), (Cues{{SoundCue::ShieldPellet, 0}}));
  world.sounds.Clear();
  // The ghosts come in the order 2, 4, 1 but the cues carry 1, 2, 3: the index counts ghosts
  // eaten, not which ghost it was. Each code goes on the Gobbler's own cell, so the collision
  // needs no move.
  for (int g : {2, 4, 1}) {
    world.actorLayer.at(world.gobbler.x, world.gobbler.y) = SickGhostCode(g);
    CheckCollisions(world);
  }
  EXPECT_EQ(Heard(world), (Cues{{SoundCue::GhostEaten, 1}, {SoundCue::GhostEaten, 2}, {SoundCue::GhostEaten, 3}}));
  world.sounds.Clear();
  Step(world);  // the food
  EXPECT_EQ(Step(world), (Cues{{SoundCue::ShieldPellet, 0}})) << "a second pellet: still the same run of ghosts";
  world.sounds.Clear();
  // The count goes on at 4 because the second shield pellet came while the first shield still ran.
  world.actorLayer.at(world.gobbler.x, world.gobbler.y) = SickGhostCode(3);
  CheckCollisions(world);
  EXPECT_EQ(Heard(world), (Cues{{SoundCue::GhostEaten, 4}}));
}

TEST_F(SoundCueTest, EachBonusItemHasItsCueAndAGhostCatchesTheGobbler) {
  const std::vector<std::pair<std::int16_t, SoundCue>> table = {
      {CellBeer, SoundCue::Beer}, {CellBerry, SoundCue::Berry}, {CellCherry, SoundCue::Cherry}, {CellLife, SoundCue::LifeItem}};
  for (const auto& [code, cue] : table) {
    World world = Load({"#####", "#G  #", "#####"});
    world.gobbler.dirX = 1;
    world.actorLayer.at(2, 1) = code;
    EXPECT_EQ(Step(world), (Cues{{cue, 0}})) << code;
  }
  World world = Load({"#####", "#G  #", "#####"});
  world.actorLayer.at(world.gobbler.x, world.gobbler.y) = GhostCode(1, 3);
  CheckCollisions(world);
  EXPECT_EQ(Heard(world), (Cues{{SoundCue::Caught, 0}}));
}

TEST_F(SoundCueTest, TheBonusLifeSoundsBeforeThePelletOfItsStep) {
  World world = Load({"#####", "#G. #", "#####"});
  world.gobbler.dirX = 1;
  // With these two values the extra life falls due in the very step that eats the only pellet, so
  // a single step gives three cues and shows their order.
  world.settings.bonusLifePoints = 3;
  world.session.bonusProgress = 4;
  EXPECT_EQ(Step(world), (Cues{{SoundCue::ExtraLife, 0}, {SoundCue::Pellet, 0}, {SoundCue::LevelCleared, 0}}));
}

TEST_F(SoundCueTest, SickGhostsWarnEveryFourStepsWhileTheyBlink) {
  World world = Load({"#####", "#G 1#", "#####"});
  world.ghost(1).sick = true;
  // Starts three steps above the blinking, so a warning that came too early would add an entry
  // before the 20.
  world.gobbler.shieldTimeLeft = kSickBlinkSteps + 3;
  std::vector<int> warnedAt;
  // Ends only because each Step also counts the shield down; the time noted below is the one left
  // after the step.
  while (world.gobbler.shieldTimeLeft > 0) {
    if (Step(world) == Cues{{SoundCue::SickWarning, 0}}) warnedAt.push_back(world.gobbler.shieldTimeLeft);
  }
  EXPECT_EQ(warnedAt, (std::vector<int>{20, 16, 12, 8, 4})) << "and none as the shield ends";

  world.ghost(1).sick = false;  // eaten: no ghost left to blink
  // One step takes 17 to 16, a time at which the loop above did hear a warning, so the silence
  // comes from the ghost being well.
  world.gobbler.shieldTimeLeft = 17;
  EXPECT_EQ(Step(world), Cues{});
}

TEST_F(SoundCueTest, ATickHearsOnlyItsOwnEventsAndHandsThemToTheHostWithItsFrame) {
  World world = Load({"######", "#G.. #", "######", "#.####"});
  world.gobbler.dirX = 1;
  world.gobbler.stepCounter = 1;
  world.sounds.Add(SoundCue::GameStart);  // from before the tick: the last frame had it
  testing::ScriptedHost host(world);
  std::vector<Cues> afterTicks;
  for (int i = 0; i < 12; ++i) {
    RunTick(world, host);
    afterTicks.push_back(Heard(world));
  }
  ASSERT_EQ(host.soundsPerFrame, afterTicks) << "one hand-over per frame, the world keeps them till the next tick";
  Cues all;
  for (const Cues& c : afterTicks) all.insert(all.end(), c.begin(), c.end());
  // GameStart is missing here because the first tick drops the cues it finds before adding its
  // own.
  EXPECT_EQ(all, (Cues{{SoundCue::Pellet, 0}, {SoundCue::Pellet, 1}}));
}

TEST(SoundCueList, AFullListDropsWhatComesAfter) {
  SoundCues cues;
  for (int i = 0; i < SoundCues::kCapacity + 3; ++i) cues.Add(SoundCue::Berry, static_cast<std::int16_t>(i));
  ASSERT_EQ(cues.count, SoundCues::kCapacity);
  // The indexes added run from 0 to kCapacity + 2; the last one kept shows that the newest are
  // dropped, not the oldest.
  EXPECT_EQ(cues.list.back().index, SoundCues::kCapacity - 1);
  cues.Clear();
  EXPECT_EQ(cues.begin(), cues.end());
}

}  // namespace
}  // namespace gv
