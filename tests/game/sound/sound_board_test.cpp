// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "game/sound/game_sounds.h"
#include "game/sound/sound_board.h"
#include "tests/game/sound/recording_sound_output.h"
#include "tools/soundgen/wav_file.h"

namespace gv::sound {
namespace {

// The tests drive a SoundBoard over a RecordingSoundOutput and compare the recorded strings with
// the exact calls, in order, that the steps should cause. SetUp fills a folder with small WAV
// files, Board() builds a board over it, and the board's messages land in `reports`. Take()
// empties the call list, so a test first discards the calls of its preparation and then sees only
// what the next steps add. Files are spoilt before Preload().
class SoundBoardTest : public testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::path(testing::TempDir()) / ("sounds-" + std::to_string(::getpid()) + "-" +
                                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder of this name, and its files would mix with
    // the new ones.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* name : {"a.wav", "b.wav", "loop1.wav", "loop2.wav"}) Write(name, EncodeWav({0, 100, -100, 0}, 22050));
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Opening truncates, so writing an existing name replaces that file. The temporary stream
    // closes at the end of the statement, before a board can read the file.
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
  }
  // The callback holds `this` and the calls go to the fixture's `output`, so a board must not
  // outlive the test.
  SoundBoard Board() {
    return SoundBoard(output, folder, {{"a.wav", "b.wav"}, {"loop1.wav", "loop2.wav"}},
                      [this](const std::string& m) { reports.push_back(m); });
  }

  std::filesystem::path folder;
  RecordingSoundOutput output;
  std::vector<std::string> reports;
};

using Calls = std::vector<std::string>;

TEST_F(SoundBoardTest, WithoutADeviceNothingIsLoadedPlayedOrReported) {
  output.available = false;
  std::filesystem::remove(folder / "a.wav");  // not even a missing file is worth a word
  SoundBoard board = Board();
  board.SetMusic("loop1.wav");
  board.Preload();
  board.PlayEffect("b.wav");
  board.SetPaused(true);
  board.SetMusicOn(false);
  board.SetMusicOn(true);
  EXPECT_EQ(output.Take(), Calls{"available?"}) << "the device is looked for once";
  EXPECT_TRUE(output.loaded.empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(board.HasDevice());
}

TEST_F(SoundBoardTest, PreloadsEffectsOnceAndMusicAsLoops) {
  SoundBoard board = Board();
  board.Preload();
  EXPECT_EQ(output.loaded, (std::map<std::string, bool>{{"a.wav", false}, {"b.wav", false}, {"loop1.wav", true}, {"loop2.wav", true}}));
  EXPECT_TRUE(reports.empty());
  output.Take();
  board.PlayEffect("a.wav");
  board.PlayEffect("a.wav");
  // A name that is in neither list leads to no call, while the repeated effect above is passed on
  // both times.
  board.PlayEffect("unknown.wav");
  EXPECT_EQ(output.Take(), (Calls{"play a.wav", "play a.wav"}));
}

TEST_F(SoundBoardTest, BadFilesAreNamedInOneMessageAndStaySilent) {
  std::filesystem::remove(folder / "a.wav");
  // Twelve bytes: a valid RIFF and WAVE start with no chunk behind it, so the message is about the
  // missing format chunk.
  Write("loop2.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
  SoundBoard board = Board();
  board.Preload();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find((folder / "a.wav").string() + " is missing."), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find((folder / "loop2.wav").string() + " has no format chunk."), std::string::npos) << reports[0];
  EXPECT_EQ(reports[0].find("b.wav"), std::string::npos);
  EXPECT_EQ(output.loaded.count("a.wav") + output.loaded.count("loop2.wav"), 0u);
  output.Take();
  board.PlayEffect("a.wav");
  board.SetMusic("loop2.wav");
  board.PlayEffect("b.wav");
  EXPECT_EQ(output.Take(), Calls{"play b.wav"});
}

TEST_F(SoundBoardTest, ASoundTheDeviceRefusesIsToldOnceThenSilent) {
  SoundBoard board = Board();
  board.Preload();
  board.SetMusic("loop1.wav");
  output.Take();
  // This calls the handler the board installed, as a device would that refuses a sound only after
  // Load.
  output.failed("loop1.wav", "cannot be played by the sound device");
  output.failed("loop1.wav", "cannot be played by the sound device");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find((folder / "loop1.wav").string() + " cannot be played by the sound device."), std::string::npos);
  board.SetMusic("loop2.wav");
  board.SetMusic("loop1.wav");
  // loop2 starts without a stop for loop1, which no longer counts as playing; choosing loop1 again
  // stops loop2 and starts nothing.
  EXPECT_EQ(output.Take(), (Calls{"volume loop2.wav 100", "play loop2.wav", "stop loop2.wav"}));
}

TEST_F(SoundBoardTest, TheSoundSwitchStopsEffectsAtOnceAndKeepsThemOff) {
  SoundBoard board = Board();
  board.Preload();
  board.SetMusic("loop1.wav");
  board.PlayEffect("a.wav");
  board.PlayEffect("b.wav");
  output.Take();
  board.SetEffectsOn(false);
  Calls stopped = output.Take();
  // The order in which the effects are stopped is no part of the rule, so it is sorted away.
  std::sort(stopped.begin(), stopped.end());
  EXPECT_EQ(stopped, (Calls{"stop a.wav", "stop b.wav"})) << "the music plays on";
  board.PlayEffect("a.wav");
  EXPECT_TRUE(output.Take().empty());
  board.SetEffectsOn(true);
  board.PlayEffect("a.wav");
  EXPECT_EQ(output.Take(), Calls{"play a.wav"});
}

TEST_F(SoundBoardTest, OneLoopAtATimeAndTheMusicSwitch) {
  SoundBoard board = Board();
  board.SetMusic("loop1.wav");  // chosen before the sounds are ready: starts once they are
  board.Preload();
  EXPECT_EQ(output.Take(), (Calls{"available?", "volume loop1.wav 100", "play loop1.wav"}));
  board.SetMusic("loop1.wav");
  EXPECT_TRUE(output.Take().empty()) << "the same loop plays on undisturbed";
  board.SetMusic("loop2.wav");
  EXPECT_EQ(output.Take(), (Calls{"stop loop1.wav", "volume loop2.wav 100", "play loop2.wav"}));
  board.SetMusicOn(false);
  // A choice made while the music is off causes no call but is kept: switching on below starts
  // loop1, not loop2.
  board.SetMusic("loop1.wav");
  board.PlayEffect("a.wav");
  EXPECT_EQ(output.Take(), (Calls{"stop loop2.wav", "play a.wav"})) << "effects go on without music";
  board.SetMusicOn(true);
  EXPECT_EQ(output.Take(), (Calls{"volume loop1.wav 100", "play loop1.wav"}));
  board.SetMusic("");
  EXPECT_EQ(output.Take(), Calls{"stop loop1.wav"});
}

TEST_F(SoundBoardTest, PausedTheMusicIsQuieterAndThePlayersPauseStopsEffects) {
  SoundBoard board = Board();
  board.Preload();
  board.SetMusic("loop1.wav");
  board.PlayEffect("a.wav");
  output.Take();
  board.SetPaused(true);
  // The recorder writes the volume times 100 as a whole number, so 30 stands for 0.3.
  EXPECT_EQ(output.Take(), Calls{"volume loop1.wav 30"}) << "what led to the pause rings out";
  board.StopEffects();
  EXPECT_EQ(output.Take(), Calls{"stop a.wav"});
  board.SetMusic("loop2.wav");
  EXPECT_EQ(output.Take(), (Calls{"stop loop1.wav", "volume loop2.wav 30", "play loop2.wav"}));
  board.SetPaused(false);
  EXPECT_EQ(output.Take(), Calls{"volume loop2.wav 100"});
  board.SetMusicOn(false);
  board.SetPaused(true);
  board.SetMusicOn(true);
  // The stop comes from switching the music off. Pausing then adds no volume call, as no loop
  // sounds, but the loop starts at 30 when switched on.
  EXPECT_EQ(output.Take(), (Calls{"stop loop2.wav", "volume loop2.wav 30", "play loop2.wav"}));
}

TEST(GameSounds, EveryGameSoundIsInTheProgramFolderAndPlayable) {
  const std::filesystem::path folder = std::filesystem::path(GV_PROGRAM_DIR) / "gobbler" / "sound";
  const SoundList sounds = GameSounds();
  RecordingSoundOutput output;
  std::vector<std::string> reports;
  SoundBoard board(output, folder, sounds, [&](const std::string& m) { reports.push_back(m); });
  board.Preload();
  EXPECT_TRUE(reports.empty()) << reports.front();
  // `loaded` is keyed by name, so a name listed twice would make it smaller than the sum and fail
  // here.
  EXPECT_EQ(output.loaded.size(), sounds.effects.size() + sounds.music.size());
}

}  // namespace
}  // namespace gv::sound
