// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The synthesizer of the game's sounds: band-limited oscillators, envelopes, a one-pole filter and
// mixing into float buffers. Deterministic: the same call gives the same samples on every machine.

#include <cstdint>
#include <vector>

namespace gv::sound {

/// Every sound of the game is mono at this rate.
inline constexpr int kSampleRate = 22050;

/// Samples in [-1, 1] (mixes may run past that until they are normalized).
using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain as a level of the peak.
struct Envelope {
  double attack = 0.005;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.02;
};

/// One note or sweep: its pitch glides exponentially from startHz to endHz over its length.
struct Tone {
  Wave wave = Wave::Square;
  double startHz = 440.0;
  double endHz = 440.0;
  double seconds = 0.1;
  double volume = 0.5;
  Envelope envelope;
  double duty = 0.5;          // Square only: the share of a period spent high
  double vibratoHz = 0.0;     // pitch wobble, as a rate...
  double vibratoDepth = 0.0;  // ...and a depth in semitones
  std::uint32_t noiseSeed = 1;
};

/// The number of samples in `seconds`, rounded.
int SampleCount(double seconds);

/// Renders one tone; its length is exactly SampleCount(tone.seconds).
Samples Render(const Tone& tone);

/// Adds `source` × gain into `target` from sample `offset` on, growing `target` as needed.
void MixAt(Samples& target, const Samples& source, int offset, double gain = 1.0);

/// Like MixAt, but what runs past the end of `target` wraps round to its start: for seamless loops.
void MixWrapped(Samples& target, const Samples& source, int offset, double gain = 1.0);

/// A gentle one-pole low-pass filter that rounds off the oscillators' edges.
void LowPass(Samples& samples, double cutoffHz);

/// Scales the samples so that the loudest one reaches `peak`.
void Normalize(Samples& samples, double peak);

/// Rounds to 16-bit PCM, clipping anything beyond full scale.
std::vector<std::int16_t> ToPcm16(const Samples& samples);

/// The frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiHz(double note);

}  // namespace gv::sound
