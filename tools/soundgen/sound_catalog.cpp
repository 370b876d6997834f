// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/soundgen/sound_catalog.h"

#include <stdexcept>

#include "tools/soundgen/score.h"

namespace gv::sound {
namespace {

// Effects peak well below full scale so that a few of them at once, over the music, stay clear of
// clipping; the pellets, heard most often, are the quietest.
constexpr double kEffectPeak = 0.36;
constexpr double kPelletPeak = 0.26;
constexpr double kTitleMusicPeak = 0.45;
// The in-game loop sits under the effects.
constexpr double kPlayMusicPeak = 0.15;

Tone Blip(Wave wave, double startHz, double endHz, double seconds, double volume = 0.6) {
  Tone t;
  t.wave = wave;
  t.startHz = startHz;
  t.endHz = endHz;
  t.seconds = seconds;
  t.volume = volume;
  t.envelope = {0.003, 0.0, 1.0, seconds * 0.4};
  return t;
}

// Notes one after another, each `noteSeconds` long and ringing for `ring` of that.
Samples Arpeggio(const std::vector<int>& midiNotes, double noteSeconds, Wave wave, double duty = 0.5,
                 double ring = 1.0) {
  Samples out;
  int offset = 0;
  for (int midi : midiNotes) {
    Tone t = Blip(wave, MidiHz(midi), MidiHz(midi), noteSeconds * ring);
    t.duty = duty;
    MixAt(out, Render(t), offset);
    offset += SampleCount(noteSeconds);
  }
  return out;
}

Samples Finish(Samples s, double lowPassHz = 7000.0, double peak = kEffectPeak) {
  LowPass(s, lowPassHz);
  Normalize(s, peak);
  return s;
}

// Two short blips a fourth apart: eaten in a row they tick like a clock, "wa-ka".
Samples Pellet(double hz) {
  Tone t = Blip(Wave::Square, hz, hz * 0.82, 0.05);
  t.duty = 0.25;
  return Finish(Render(t), 7000.0, kPelletPeak);
}

// A bright rising sweep with a shimmer.
Samples Shield() {
  Tone t = Blip(Wave::Square, 260.0, 1300.0, 0.38);
  t.vibratoHz = 18.0;
  t.vibratoDepth = 0.6;
  t.duty = 0.3;
  Samples s = Render(t);
  Tone top = Blip(Wave::Triangle, 1300.0, 1560.0, 0.12, 0.4);
  MixAt(s, Render(top), SampleCount(0.3));
  return Finish(s);
}

// A gulp that sweeps up; each further ghost of one shield starts four semitones higher.
Samples GhostEaten(int index) {
  const double base = MidiHz(67 + 4 * index);
  Tone t = Blip(Wave::Square, base * 0.5, base * 2.0, 0.28);
  t.duty = 0.4;
  Samples s = Render(t);
  Tone click = Blip(Wave::Noise, 6000.0, 6000.0, 0.03, 0.3);
  MixAt(s, Render(click), 0);
  return Finish(s);
}

// A wobbling two-tone siren while the sick ghosts blink.
Samples Warning() {
  Samples s;
  for (int i = 0; i < 4; ++i) {
    const double hz = i % 2 == 0 ? 523.0 : 392.0;
    MixAt(s, Render(Blip(Wave::Triangle, hz, hz, 0.07)), SampleCount(0.075 * i));
  }
  return Finish(s);
}

// Beer: three bubbles sinking in pitch, then a low burp.
Samples Beer() {
  Samples s;
  const double bubbles[] = {1100.0, 900.0, 750.0};
  for (int i = 0; i < 3; ++i)
    MixAt(s, Render(Blip(Wave::Sine, bubbles[i], bubbles[i] * 1.6, 0.05)), SampleCount(0.06 * i));
  Tone burp = Blip(Wave::Saw, 110.0, 80.0, 0.22, 0.5);
  burp.vibratoHz = 30.0;
  burp.vibratoDepth = 1.5;
  MixAt(s, Render(burp), SampleCount(0.2));
  return Finish(s, 4000.0);
}

Samples Berry() { return Finish(Arpeggio({84, 88, 91}, 0.055, Wave::Triangle)); }

Samples Cherry() { return Finish(Arpeggio({79, 84, 88, 84, 91}, 0.045, Wave::Square, 0.25)); }

// The life item: a sparkle of falling and rising notes.
Samples LifeItem() { return Finish(Arpeggio({96, 91, 88, 91, 96, 100}, 0.04, Wave::Triangle)); }

// A bonus life for points: a fanfare up two octaves and a held top note.
Samples ExtraLife() {
  Samples s = Arpeggio({72, 76, 79, 84, 88, 91}, 0.07, Wave::Square, 0.5, 0.9);
  Tone held = Blip(Wave::Square, MidiHz(96), MidiHz(96), 0.35);
  held.vibratoHz = 6.0;
  held.vibratoDepth = 0.3;
  MixAt(s, Render(held), SampleCount(0.42));
  return Finish(s);
}

// Caught: a long wobbling fall, then two low thuds.
Samples Caught() {
  Tone fall = Blip(Wave::Square, 900.0, 90.0, 1.1, 0.6);
  fall.vibratoHz = 9.0;
  fall.vibratoDepth = 1.2;
  fall.envelope.release = 0.2;
  Samples s = Render(fall);
  for (int i = 0; i < 2; ++i)
    MixAt(s, Render(Blip(Wave::Sine, 120.0, 50.0, 0.14, 0.9)), SampleCount(1.15 + 0.18 * i));
  return Finish(s, 5000.0);
}

// Level cleared: a quick run up the major scale into a held chord.
Samples Cleared() {
  Samples s = Arpeggio({72, 74, 76, 77, 79, 81, 83}, 0.06, Wave::Square, 0.5, 0.95);
  for (int midi : {84, 88, 91}) {
    Tone chord = Blip(Wave::Triangle, MidiHz(midi), MidiHz(midi), 0.7, 0.45);
    chord.envelope.release = 0.4;
    MixAt(s, Render(chord), SampleCount(0.42));
  }
  return Finish(s);
}

// Game start: a short call and answer.
Samples Start() {
  Samples s = Arpeggio({67, 72, 76, 72, 79}, 0.11, Wave::Square, 0.25, 0.85);
  Samples answer = Arpeggio({74, 77, 83, 84}, 0.11, Wave::Square, 0.25, 0.85);
  MixAt(s, answer, SampleCount(0.66));
  Tone bass = Blip(Wave::Triangle, MidiHz(48), MidiHz(48), 0.6, 0.7);
  MixAt(s, Render(bass), 0);
  Tone bass2 = Blip(Wave::Triangle, MidiHz(43), MidiHz(43), 0.4, 0.7);
  MixAt(s, Render(bass2), SampleCount(0.66));
  Tone last = Blip(Wave::Triangle, MidiHz(48), MidiHz(48), 0.5, 0.7);
  MixAt(s, Render(last), SampleCount(1.1));
  return Finish(s);
}

Tone Instrument(Wave wave, double volume, Envelope envelope, double duty = 0.5) {
  Tone t;
  t.wave = wave;
  t.volume = volume;
  t.envelope = envelope;
  t.duty = duty;
  return t;
}

Samples RenderOrThrow(const Tune& tune, double peak, double lowPassHz) {
  RenderedTune rendered = RenderTune(tune);
  if (!rendered.error.empty()) throw std::runtime_error(rendered.error);
  LowPass(rendered.samples, lowPassHz);
  Normalize(rendered.samples, peak);
  return rendered.samples;
}

// The title and hall-of-fame loop: eight bars in A minor at 160 beats a minute, in eighths.
//   Am | F | C | G | Am | F | G | E
Samples TitleMusic() {
  Tune tune;
  tune.stepsPerSecond = 160.0 / 60.0 * 2.0;
  tune.voices.push_back({
      "A4 C5 E5/2 D5 C5 E5/2 | F5/2 E5 D5 C5/2 A4/2 | G4 C5 E5 G5 E5/2 C5/2 | D5/3 B4 G4/4 | "
      "A4 C5 E5/2 A5/2 G5 E5 | F5/2 A5/2 G5 F5 E5/2 | D5 E5 F5 G5 B4/2 D5/2 | E5/4 G#4/2 B4/2",
      Instrument(Wave::Square, 0.30, {0.004, 0.06, 0.7, 0.04}, 0.25), 0.92});
  tune.voices.push_back({
      "A2 A3 A2 A3 A2 A3 A2 A3 | F2 F3 F2 F3 F2 F3 F2 F3 | C3 C4 C3 C4 C3 C4 C3 C4 | G2 G3 G2 G3 G2 G3 G2 G3 | "
      "A2 A3 A2 A3 A2 A3 A2 A3 | F2 F3 F2 F3 F2 F3 F2 F3 | G2 G3 G2 G3 G2 G3 G2 G3 | E2 E3 E2 E3 E2 E3 G#2 B2",
      Instrument(Wave::Triangle, 0.45, {0.003, 0.05, 0.6, 0.03}), 0.8});
  // Off-beat hats and a kick on each beat.
  std::string hats, kicks;
  for (int bar = 0; bar < 8; ++bar) {
    hats += "r C9 r C9 r C9 r C9 | ";
    kicks += "C3/2 C3/2 C3/2 C3/2 | ";
  }
  tune.voices.push_back({hats, Instrument(Wave::Noise, 0.10, {0.001, 0.03, 0.0, 0.01}), 0.4});
  tune.voices.push_back({kicks, Instrument(Wave::Sine, 0.5, {0.002, 0.09, 0.0, 0.02}), 0.45, 0.3});
  return RenderOrThrow(tune, kTitleMusicPeak, 6000.0);
}

// The quiet in-game loop: soft arpeggios over long bass notes in D minor at 108 beats a minute.
//   Dm | Bb | C | A
Samples PlayMusic() {
  Tune tune;
  tune.stepsPerSecond = 108.0 / 60.0 * 2.0;
  tune.voices.push_back({
      "D4 F4 A4 D5 A4 F4 D4 F4 | Bb3 D4 F4 Bb4 F4 D4 Bb3 D4 | C4 E4 G4 C5 G4 E4 C4 E4 | A3 C#4 E4 A4 E4 C#4 A3 C#4",
      Instrument(Wave::Triangle, 0.35, {0.01, 0.12, 0.5, 0.08}), 0.95});
  tune.voices.push_back({"D2/8 | Bb1/8 | C2/8 | A1/8", Instrument(Wave::Sine, 0.6, {0.05, 0.4, 0.6, 0.3}), 0.98});
  tune.voices.push_back({"r/4 A5/4 | r/4 F5/4 | r/4 G5/4 | r/4 E5/4",
                         Instrument(Wave::Sine, 0.12, {0.15, 0.3, 0.5, 0.4}), 0.95});
  return RenderOrThrow(tune, kPlayMusicPeak, 3000.0);
}

}  // namespace

std::vector<SoundFile> AllSounds() {
  std::vector<SoundFile> all;
  all.push_back({"pellet1.wav", Pellet(MidiHz(76)), false});
  all.push_back({"pellet2.wav", Pellet(MidiHz(71)), false});
  all.push_back({"shield.wav", Shield(), false});
  for (int i = 0; i < 4; ++i) all.push_back({"ghost" + std::to_string(i + 1) + ".wav", GhostEaten(i), false});
  all.push_back({"warning.wav", Warning(), false});
  all.push_back({"beer.wav", Beer(), false});
  all.push_back({"berry.wav", Berry(), false});
  all.push_back({"cherry.wav", Cherry(), false});
  all.push_back({"lifeitem.wav", LifeItem(), false});
  all.push_back({"extralife.wav", ExtraLife(), false});
  all.push_back({"caught.wav", Caught(), false});
  all.push_back({"cleared.wav", Cleared(), false});
  all.push_back({"start.wav", Start(), false});
  all.push_back({"title_music.wav", TitleMusic(), true});
  all.push_back({"play_music.wav", PlayMusic(), true});
  return all;
}

}  // namespace gv::sound
