// SPDX-License-Identifier: GPL-3.0-or-later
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

// The edges of the sum: clipping, the ends of sounds and loops at and across buffer boundaries,
// and the volume's rounding. Every voice of a case is loaded, given its volume, then played.
TEST(SoundMixer, EdgesOfTheSum) {
  struct Voice {
    Pcm samples;
    bool loops = false;
    double volume = 1.0;
  };
  struct Case {
    const char* what;
    std::vector<Voice> voices;
    std::vector<Pcm> mixes;  // what each Mix gives, of the length given
    bool playingAfter = false;
  };
  const std::vector<Case> cases = {
      {"the top: 32767 is kept, more clips to it",
       {{{30000, 30000, 30000}}, {{2766, 2767, 2768}}},
       {{32766, 32767, 32767}}},
      {"the bottom: -32768 is kept, less clips to it",
       {{{-30000, -30000, -30000}}, {{-2767, -2768, -2769}}},
       {{-32767, -32768, -32768}}},
      {"clipped once, after the sum of every voice", {{{30000}}, {{30000}}, {{-30000}}}, {{30000}}},
      {"an effect that ends with the buffer is over, and the next one is silent",
       {{{1, 2, 3}}},
       {{1, 2, 3}, {0, 0}}},
      {"an effect longer than the buffers goes on where it stopped", {{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}},
       {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 0, 0}}},
      {"a loop as long as the buffer starts it again", {{{1, 2, 3}, true}}, {{1, 2, 3}, {1, 2, 3}}, true},
      {"a loop shorter than the buffer wraps in it, again and again", {{{5, 6}, true}}, {{5, 6, 5, 6, 5}, {6, 5}},
       true},
      {"a loop of one sample", {{{7}, true}}, {{7, 7, 7}}, true},
      {"a loop and an effect: the effect ends, the loop goes on", {{{1, 2}, true}, {{10, 20, 30}}},
       {{11, 22, 31}, {2, 1, 2}}, true},
      {"half the volume is alike on both sides of zero", {{{301, -301, 1, -1}, false, 0.5}}, {{150, -150, 0, 0}}},
      {"the pause's 30 % is 77 of 256", {{{1000, -1000}, false, 0.3}}, {{300, -300}}},
      {"just under full volume rounds to full", {{{32767, -32768}, false, 0.999}}, {{32767, -32768}}},
      {"above 1 is as recorded", {{{1000}, false, 1.5}}, {{1000}}},
      {"below 0 is silent", {{{1000}, false, -0.5}}, {{0}}},
      {"a sound without samples never plays", {{{}}}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundMixer mixer;
    for (std::size_t i = 0; i < c.voices.size(); ++i) {
      const std::string name = "v" + std::to_string(i);
      mixer.Load(name, c.voices[i].samples, c.voices[i].loops);
      mixer.SetVolume(name, c.voices[i].volume);
      mixer.Play(name);
    }
    for (const Pcm& expected : c.mixes) EXPECT_EQ(Mix(mixer, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(mixer.Playing(), c.playingAfter);
  }
}

TEST(SoundMixer, PlayRestartsStopAndStopAllSilenceAndLoadStartsAfresh) {
  SoundMixer mixer;
  mixer.Load("a", {1, 2, 3, 4}, false);
  mixer.Load("b", {10, 20, 30, 40, 50, 60}, false);
  mixer.Play("a");
  mixer.Play("b");
  EXPECT_EQ(Mix(mixer, 2), (Pcm{11, 22}));
  mixer.Play("a");  // an effect played again while it sounds starts again
  EXPECT_EQ(Mix(mixer, 2), (Pcm{31, 42}));
  mixer.Stop("a");  // the other plays on
  EXPECT_FALSE(mixer.Playing("a"));
  EXPECT_TRUE(mixer.Playing("b"));
  EXPECT_EQ(Mix(mixer, 1), (Pcm{50}));
  mixer.Play("a");  // stopped, it starts from its beginning
  EXPECT_EQ(Mix(mixer, 2), (Pcm{61, 2}));
  EXPECT_FALSE(mixer.Playing("b")) << "b ended";
  mixer.StopAll();
  EXPECT_FALSE(mixer.Playing());
  EXPECT_EQ(Mix(mixer, 2), (Pcm{0, 0}));
  // Loaded again while it plays: stopped, and the new samples from their start when played.
  mixer.Play("b");
  EXPECT_EQ(Mix(mixer, 5), (Pcm{10, 20, 30, 40, 50}));
  mixer.Load("b", {7, 8}, false);
  EXPECT_FALSE(mixer.Playing("b"));
  EXPECT_EQ(Mix(mixer, 1), (Pcm{0}));
  mixer.Play("b");
  EXPECT_EQ(Mix(mixer, 3), (Pcm{7, 8, 0}));
  // A sound without samples is not played at all; a loop of none would never end.
  mixer.Load("empty", {}, true);
  mixer.Play("empty");
  EXPECT_FALSE(mixer.Playing("empty"));
  EXPECT_EQ(Mix(mixer, 2), (Pcm{0, 0}));
  // Names it does not know change nothing.
  mixer.Stop("unknown");
  mixer.SetVolume("unknown", 0);
  EXPECT_FALSE(mixer.Playing("unknown"));
}

TEST(SoundMixer, ReadsTheSamplesOfTheGamesWavFiles) {
  EXPECT_EQ(WavSamples(EncodeWav({1, -2, 32767}, 22050)), (Pcm{1, -2, 32767}));
  EXPECT_TRUE(WavSamples(EncodeWav({1, 2}, 44100)).empty());
  EXPECT_TRUE(WavSamples({'R', 'I', 'F', 'F'}).empty());
  // Chunks before the data are skipped with their pad byte; a longer format chunk is read too.
  std::vector<std::uint8_t> padded = EncodeWav({5, -6}, 22050);
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  padded.insert(padded.begin() + 36, list.begin(), list.end());
  EXPECT_EQ(WavSamples(padded), (Pcm{5, -6}));
  std::vector<std::uint8_t> longFormat = EncodeWav({9, 10}, 22050);
  longFormat[16] = 18;  // the format chunk's size, with two more bytes after its 16
  longFormat.insert(longFormat.begin() + 36, {0, 0});
  longFormat[4] = static_cast<std::uint8_t>(longFormat[4] + 2);
  EXPECT_EQ(WavSamples(longFormat), (Pcm{9, 10}));
}

}  // namespace
}  // namespace gv::sound
