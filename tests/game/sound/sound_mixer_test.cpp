#include <gtest/gtest.h>

#include "game/sound/sound_mixer.h"
#include "tools/soundgen/wav_file.h"

namespace gv::sound {
namespace {

using Pcm = std::vector<std::int16_t>;

Pcm Mix(SoundMixer& mixer, int frames) {
  Pcm out(static_cast<std::size_t>(frames), -1);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(SoundMixer, SumsPlayingSoundsClipsAndGoesSilentAtTheirEnd) {
  SoundMixer mixer;
  mixer.Load("a", {1000, 2000, 30000}, false);
  mixer.Load("b", {10, 20000, 30000, 5}, false);
  EXPECT_EQ(Mix(mixer, 3), (Pcm{0, 0, 0})) << "nothing plays until asked";
  mixer.Play("a");
  mixer.Play("b");
  mixer.Play("unknown");
  EXPECT_TRUE(mixer.Playing());
  EXPECT_EQ(Mix(mixer, 5), (Pcm{1010, 22000, 32767, 5, 0}));
  EXPECT_FALSE(mixer.Playing());
  mixer.Load("low", {-30000, -30000}, false);
  mixer.Load("lower", {-30000, 0}, false);
  mixer.Play("low");
  mixer.Play("lower");
  EXPECT_EQ(Mix(mixer, 2), (Pcm{-32768, -30000}));
}

TEST(SoundMixer, LoopsWrapAndPlayRestartsStopAndVolumeActAtOnce) {
  SoundMixer mixer;
  mixer.Load("loop", {100, 200, 300}, true);
  mixer.Play("loop");
  EXPECT_EQ(Mix(mixer, 7), (Pcm{100, 200, 300, 100, 200, 300, 100}));
  mixer.Play("loop");
  EXPECT_EQ(Mix(mixer, 2), (Pcm{100, 200})) << "from the start again";
  mixer.SetVolume("loop", 0.5);
  EXPECT_EQ(Mix(mixer, 2), (Pcm{150, 50}));
  mixer.Stop("loop");
  EXPECT_EQ(Mix(mixer, 2), (Pcm{0, 0}));
  EXPECT_FALSE(mixer.Playing());
}

TEST(SoundMixer, ReadsTheSamplesOfTheGamesWavFiles) {
  EXPECT_EQ(WavSamples(EncodeWav({1, -2, 32767}, 22050)), (Pcm{1, -2, 32767}));
  EXPECT_TRUE(WavSamples(EncodeWav({1, 2}, 44100)).empty());
  EXPECT_TRUE(WavSamples({'R', 'I', 'F', 'F'}).empty());
}

}  // namespace
}  // namespace gv::sound
