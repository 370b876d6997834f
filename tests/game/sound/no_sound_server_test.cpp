// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device on a machine without one: found missing once, without a word, and the board
// then does nothing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "game/sound/game_sounds.h"
#include "game/sound/pulse_sound_output.h"
#include "game/sound/sound_board.h"

namespace gv::sound {
namespace {

TEST(PulseSoundOutput, NoSoundServerMeansSilenceWithoutMessages) {
  // Point the sound library at a server that cannot exist, whatever runs on this machine.
  setenv("PULSE_SERVER", "unix:/nonexistent/gobbler-test/native", 1);
  testing::internal::CaptureStderr();  // libpulse would write there itself
  const auto start = std::chrono::steady_clock::now();
  PulseSoundOutput output;
  std::vector<std::string> reports;
  SoundBoard board(output, std::filesystem::path(GV_PROGRAM_DIR) / "gobbler" / "sound", GameSounds(),
                   [&](const std::string& m) { reports.push_back(m); });
  board.Preload();
  board.SetMusic(kTitleMusic);
  board.PlayEffect("pellet1.wav");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(output.Available());
  EXPECT_FALSE(output.Connected());
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(board.HasDevice());
  EXPECT_FALSE(output.loaded("pellet1.wav")) << "nothing is loaded";
  EXPECT_EQ(output.Attempts(), 1) << "asked once; a board without a device asks nothing more";
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(printed, "");
  RecordProperty("probe_ms", static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
}

}  // namespace
}  // namespace gv::sound
