// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/flow/pause_screen.h"

#include <gtest/gtest.h>

#include "tests/game/support/scripted_host.h"

namespace gv {
namespace {

// Runs the pause screen against a scripted host and compares where it draws its picture.
// RunPauseScreen waits through the host, whose onYield hook unpauses at a chosen step, and the
// positions and log the host recorded are then compared whole.
TEST(RunPauseScreen, WaitsBeforeEachStepAndEndsRightAfterTheStepThatFollowsTheUnpause) {
  World world;
  testing::ScriptedHost host(world);
  host.SetPaused(true);
  host.log.clear();
  // The player unpauses during the third wait.
  host.onYield = [](testing::ScriptedHost& h) {
    if (h.pauseSteps == 3) h.TogglePause();
  };
  RunPauseScreen(world, host);
  EXPECT_FALSE(host.paused());
  EXPECT_EQ(host.pauseSteps, 3);
  EXPECT_EQ(host.pausePositions, (std::vector<std::pair<int, int>>{{110, 180}, {111, 181}, {112, 182}}));
  EXPECT_EQ(host.log, (std::vector<std::string>{"pause 110 180", "pause 111 181", "pause 112 182"}));
  EXPECT_EQ(host.frames, 0) << "nothing of the game is drawn while paused";
}

TEST(RunPauseScreen, StartsAgainFromTheCentreEveryTime) {
  World world;
  testing::ScriptedHost host(world);
  host.onYield = [](testing::ScriptedHost& h) {
    // pauseSteps runs on over both pauses, so the test for an even count ends the first at step 2
    // and the second at step 4.
    if (h.pauseSteps % 2 == 0) h.TogglePause();
  };
  host.SetPaused(true);
  RunPauseScreen(world, host);
  host.SetPaused(true);
  RunPauseScreen(world, host);
  EXPECT_EQ(host.pausePositions,
            (std::vector<std::pair<int, int>>{{110, 180}, {111, 181}, {110, 180}, {111, 181}}));
}

}  // namespace
}  // namespace gv
