// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>

namespace gv::sound {
namespace {

// Turns tone descriptions into float samples and offers the steps that follow: mixing, filtering,
// scaling and conversion to PCM. Render drives an oscillator by a phase that runs from 0 to 1 once
// per period, corrects the jumps of square and saw, and shapes the result with the envelope. No
// state outlives a call, so equal input gives equal output.
constexpr double kPi = 3.14159265358979323846;

// PolyBLEP: a small correction at each jump of a square or saw that keeps the harmonics above the
// Nyquist frequency from folding back as audible aliases.
double PolyBlep(double phase, double step) {
  // Just after the jump the correction climbs from -1 to 0; just before it, from 0 to 1. A square
  // at phase 0 thus gives 1 - 1 = 0, the middle of its edge.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Stages of zero length are skipped by the comparisons, so nothing divides by zero. The release
// scales whatever level is current: with length 0.1 and release 0.02, the level is halved at 0.09.
double EnvelopeAt(const Envelope& env, double t, double length) {
  double level;
  if (t < env.attack) {
    level = t / env.attack;
  } else if (t < env.attack + env.decay) {
    level = 1.0 - (1.0 - env.sustain) * (t - env.attack) / env.decay;
  } else {
    level = env.sustain;
  }
  const double releaseStart = length - env.release;
  if (env.release > 0.0 && t > releaseStart) level *= std::max(0.0, (length - t) / env.release);
  return level;
}

}  // namespace

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Samples Render(const Tone& tone) {
  const int count = SampleCount(tone.seconds);
  Samples out(static_cast<std::size_t>(count));
  double phase = 0.0;
  // Zero would stay zero through every xorshift step, leaving the noise constant.
  std::uint32_t noise = tone.noiseSeed ? tone.noiseSeed : 1;
  float held = 0.0f;  // noise is held for a period of the tone's pitch: higher pitch, brighter hiss
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    // Equal steps in time give equal pitch ratios: 440 to 880 Hz passes about 622 Hz halfway. Both
    // ends must be above zero.
    double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, along);
    if (tone.vibratoDepth > 0.0)
      hz *= std::pow(2.0, tone.vibratoDepth * std::sin(2.0 * kPi * tone.vibratoHz * t) / 12.0);
    // The cap of half a period per sample keeps phase below 1.5, so one subtraction is enough to
    // wrap it.
    const double step = std::min(hz / kSampleRate, 0.5);
    double value = 0.0;
    switch (tone.wave) {
      case Wave::Sine:
        value = std::sin(2.0 * kPi * phase);
        break;
      case Wave::Square: {
        value = phase < tone.duty ? 1.0 : -1.0;
        value += PolyBlep(phase, step);
        // Phase counted from the falling edge: phase 0.1 with duty 0.25 gives -0.15, wrapped to
        // 0.85.
        double falling = phase - tone.duty;
        if (falling < 0.0) falling += 1.0;
        value -= PolyBlep(falling, step);
        break;
      }
      case Wave::Triangle:
        // Its harmonics fall off fast enough that aliasing stays inaudible without correction.
        value = 4.0 * std::fabs(phase - 0.5) - 1.0;
        break;
      case Wave::Saw:
        value = 2.0 * phase - 1.0 - PolyBlep(phase, step);
        break;
      case Wave::Noise:
        value = held;
        break;
    }
    phase += step;
    if (phase >= 1.0) {
      phase -= 1.0;
      if (tone.wave == Wave::Noise) {
        // xorshift32: a fixed, portable stream of white noise.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        held = static_cast<float>(static_cast<double>(noise) / 2147483648.0 - 1.0);
      }
    }
    out[static_cast<std::size_t>(i)] =
        static_cast<float>(value * tone.volume * EnvelopeAt(tone.envelope, t, tone.seconds));
  }
  return out;
}

void MixAt(Samples& target, const Samples& source, int offset, double gain) {
  // A negative offset mixes from the start.
  const std::size_t start = static_cast<std::size_t>(std::max(offset, 0));
  if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
  for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += static_cast<float>(source[i] * gain);
}

// The offset must not be negative, as it is cast to unsigned. With 10 target samples, 4 source
// samples at offset 8 land on 8, 9, 0 and 1.
void MixWrapped(Samples& target, const Samples& source, int offset, double gain) {
  if (target.empty()) return;
  const std::size_t length = target.size();
  for (std::size_t i = 0; i < source.size(); ++i)
    target[(static_cast<std::size_t>(offset) + i) % length] += static_cast<float>(source[i] * gain);
}

void LowPass(Samples& samples, double cutoffHz) {
  // The share of the remaining distance covered per sample: about 0.25 for a 1000 Hz cutoff.
  const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
  double y = 0.0;
  for (float& s : samples) {
    y += a * (s - y);
    s = static_cast<float>(y);
  }
}

void Normalize(Samples& samples, double peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  // Silence has no peak to scale by and stays as it is.
  if (loudest <= 0.0f) return;
  const double gain = peak / loudest;
  for (float& s : samples) s = static_cast<float>(s * gain);
}

std::vector<std::int16_t> ToPcm16(const Samples& samples) {
  std::vector<std::int16_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double v = std::clamp(static_cast<double>(samples[i]), -1.0, 1.0);
    // Scaling by 32767 keeps both signs symmetric: -1.0 becomes -32767.
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0));
  }
  return out;
}

}  // namespace gv::sound
