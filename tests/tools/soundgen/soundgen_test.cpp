// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/soundgen/score.h"
#include "tools/soundgen/sound_catalog.h"
#include "tools/soundgen/synth.h"
#include "tools/soundgen/wav_file.h"

namespace gv::sound {
namespace {

// Checks the sound generator from the bottom up: note text, tunes, single tones, 16-bit conversion
// and WAV bytes, then the finished catalogue. The early tests build small inputs whose results can
// be worked out by hand, while the catalogue tests render everything through AllSounds and check
// limits on loudness, length and edges. No state passes between tests, so they can run in any
// order. Peak and Rms are measuring helpers for the catalogue tests.
TEST(NoteNotation, ParsesPitchesRestsLengthsAndBars) {
  const ParsedNotes parsed = ParseNotes("C4 A4/2 | F#5 Bb3/3  r/4\nG#2 c5");
  ASSERT_EQ(parsed.error, "");
  // Pairs of MIDI number and length in steps. A4 is 69, so C4 is 60 and Bb3 is 58; a rest is -1. A
  // token without a slash lasts one step, and the bar, the double blank and the line break add no
  // entry.
  const std::vector<std::pair<int, int>> expected = {{60, 1}, {69, 2}, {78, 1}, {58, 3}, {-1, 4}, {44, 1}, {72, 1}};
  ASSERT_EQ(parsed.notes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parsed.notes[i].midi, expected[i].first) << i;
    EXPECT_EQ(parsed.notes[i].steps, expected[i].second) << i;
  }
  EXPECT_EQ(StepCount(parsed.notes), 13);
}

TEST(NoteNotation, NamesTheFirstBadToken) {
  for (const char* bad : {"H4", "C", "C#", "C10", "C4/0", "C4/x", "C4/", "C4/999", "|C4", "r4", "C4/2/2"}) {
    // Good notes stand on both sides, so D4 has already parsed when the bad token turns up; the
    // result must still hold no notes.
    const ParsedNotes parsed = ParseNotes(std::string("D4 ") + bad + " E4");
    EXPECT_EQ(parsed.error, std::string("bad note \"") + bad + "\"") << bad;
    EXPECT_TRUE(parsed.notes.empty()) << bad;
  }
}

TEST(Tunes, VoicesMustBeOfOneLength) {
  Tune tune;
  tune.voices.push_back({"C4/4", Tone{}});
  tune.voices.push_back({"C4/3", Tone{}});
  EXPECT_EQ(RenderTune(tune).error, "voices of 4 and 3 steps");
  EXPECT_EQ(RenderTune(Tune{}).error, "a tune without notes");
  // The first voice still has four steps, so this tune also has unequal voices; the unreadable
  // note is the error that must be reported.
  tune.voices[1].notes = "C4 x";
  EXPECT_EQ(RenderTune(tune).error, "bad note \"x\"");
}

TEST(Tunes, ALoopIsExactlyItsStepsAndNotesRingingPastTheEndWrapToTheStart) {
  Tune tune;
  tune.stepsPerSecond = 10.0;
  Tone sine;
  sine.wave = Wave::Sine;
  sine.envelope = {0.001, 0.0, 1.0, 0.001};
  // A rest, then a note on the last step that rings for three steps: two of them wrap round.
  tune.voices.push_back({"r/3 A4", sine, 3.0});
  // At 10 steps a second the loop lasts 0.4 s. The note starts at 0.3 s and rings for 0.3 s: 0.1 s
  // fits before the end and the other 0.2 s lands on 0.0 to 0.2 s.
  const RenderedTune rendered = RenderTune(tune);
  ASSERT_EQ(rendered.error, "");
  ASSERT_EQ(rendered.samples.size(), static_cast<std::size_t>(SampleCount(0.4)));
  // Largest absolute sample in a half-open span of seconds. The first two spans below stop 0.01 s
  // short of the step borders, so fades and rounding there do not decide the result.
  auto loudness = [&](double from, double to) {
    float peak = 0.0f;
    for (int i = SampleCount(from); i < SampleCount(to); ++i) peak = std::max(peak, std::fabs(rendered.samples[i]));
    return peak;
  };
  EXPECT_GT(loudness(0.0, 0.19), 0.3f);   // the wrapped tail
  EXPECT_LT(loudness(0.21, 0.29), 1e-6f); // the rest that nothing reaches
  EXPECT_GT(loudness(0.3, 0.4), 0.3f);    // the note itself
}

TEST(Synth, TonesHaveTheirLengthAndPitch) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    Tone t;
    t.wave = wave;
    t.startHz = t.endHz = 441.0;
    t.seconds = 1.0;
    t.envelope = {0.0, 0.0, 1.0, 0.0};
    const Samples s = Render(t);
    ASSERT_EQ(s.size(), static_cast<std::size_t>(kSampleRate));
    // Each period crosses zero upwards once whatever the wave shape, so one second at 441 Hz gives
    // about 441. The tolerance covers a crossing gained or lost at the ends.
    int rising = 0;
    for (std::size_t i = 1; i < s.size(); ++i) rising += s[i - 1] < 0.0f && s[i] >= 0.0f;
    EXPECT_NEAR(rising, 441, 2) << static_cast<int>(wave);
  }
}

TEST(Synth, EnvelopesStartAndEndInSilence) {
  Tone t;
  t.seconds = 0.2;
  t.envelope = {0.01, 0.05, 0.5, 0.05};
  const Samples s = Render(t);
  EXPECT_NEAR(s.front(), 0.0f, 1e-6f);
  EXPECT_LT(std::fabs(s.back()), 0.01f);
  EXPECT_EQ(Render(t), s) << "the same tone twice gives the same samples";
}

TEST(Synth, PcmRoundsAndClips) {
  // Full scale is 32767 on both sides, so -1 gives -32767. Half scale is 16383.5 and rounds to
  // 16384; values beyond 1 are clipped, not wrapped.
  const std::vector<std::int16_t> pcm = ToPcm16({0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f});
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 16384}));
}

TEST(WavFile, HeaderDescribesSixteenBitMonoPcm) {
  const std::vector<std::uint8_t> wav = EncodeWav({1, -2}, 22050);
  // Numbers are little-endian. The RIFF size 40 is 36 header bytes plus 4 data bytes, 0x5622 is
  // 22050, and 0xac44 is 44100 bytes a second at 2 bytes a sample.
  const std::vector<std::uint8_t> expected = {
      'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
      1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xac, 0, 0, 2, 0, 16, 0,
      'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 0xfe, 0xff};
  EXPECT_EQ(wav, expected);
}

float Peak(const Samples& s) {
  float peak = 0.0f;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  return peak;
}

double Rms(const Samples& s) {
  double sum = 0.0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

TEST(Catalog, EverySoundIsAudibleCleanAndShort) {
  const std::vector<SoundFile> all = AllSounds();
  std::set<std::string> names;
  for (const SoundFile& sound : all) {
    SCOPED_TRACE(sound.name);
    EXPECT_TRUE(names.insert(sound.name).second) << "twice";
    ASSERT_FALSE(sound.samples.empty());
    // This comes before the peak checks because std::max in Peak would pass over a NaN and let the
    // sound through.
    for (float v : sound.samples) ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(Peak(sound.samples), 0.1f);
    EXPECT_LE(Peak(sound.samples), 0.46f) << "headroom for several sounds at once";
    const double seconds = static_cast<double>(sound.samples.size()) / kSampleRate;
    if (sound.loops) {
      EXPECT_LE(seconds, 15.0);
      // The seam of the loop: the last sample runs on into the first without a click.
      EXPECT_LT(std::fabs(sound.samples.back() - sound.samples.front()), 0.05f);
    } else {
      EXPECT_LE(seconds, 2.0);
      EXPECT_LT(std::fabs(sound.samples.front()), 0.02f);
      EXPECT_LT(std::fabs(sound.samples.back()), 0.02f);
    }
  }
}

TEST(Catalog, PelletTonesDifferAndGhostPitchRises) {
  const std::vector<SoundFile> all = AllSounds();
  auto find = [&](const std::string& name) -> const Samples& {
    for (const SoundFile& s : all)
      if (s.name == name) return s.samples;
    ADD_FAILURE() << name;
    // Static, because the lambda returns a reference that must outlive the call after a failed
    // search.
    static const Samples none;
    return none;
  };
  EXPECT_NE(find("pellet1.wav"), find("pellet2.wav"));
  // Counts over the whole sound, not per second, so the length of a ghost sound affects the
  // comparison as well as its pitch.
  auto crossings = [](const Samples& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return n;
  };
  for (int i = 1; i < 4; ++i)
    EXPECT_GT(crossings(find("ghost" + std::to_string(i + 1) + ".wav")), crossings(find("ghost" + std::to_string(i) + ".wav")));
  EXPECT_LT(Rms(find("play_music.wav")), Rms(find("title_music.wav")) * 0.75) << "the in-game loop stays quiet";
}

}  // namespace
}  // namespace gv::sound
