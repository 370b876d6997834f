// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's own mixer: every sound as 16-bit mono samples, one voice per sound, summed into one
// stream (the game has two, music and effects, each with its mixer). We mix ourselves because
// Qt 6.4's QSoundEffect (Debian 12) drops about every second play() of a sound on PulseAudio, and
// a game that misses every other pellet is no game; a stream per group of sounds also costs the
// server far less than a stream per sound. Standard library only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/sound/wav_check.h"

namespace gv::sound {

/// The one format of the game's sounds, and of the mixed stream.
inline constexpr int kMixRate = static_cast<int>(kWavRate);

class SoundMixer {
public:
  /// Keeps a sound's samples; `loops` makes it start again at its end until stopped.
  void Load(const std::string& name, std::vector<std::int16_t> samples, bool loops);
  /// Starts a loaded sound from its beginning (again, if it is playing).
  void Play(const std::string& name);
  void Stop(const std::string& name);
  /// Stops every sound.
  void StopAll();
  void SetVolume(const std::string& name, double volume);
  /// Fills `frames` samples with the sum of the playing sounds, clipped to 16 bits.
  void Mix(std::int16_t* out, int frames);
  /// Whether any sound is playing.
  bool Playing() const;
  /// Whether this sound is playing.
  bool Playing(const std::string& name) const;

private:
  struct Voice {
    std::vector<std::int16_t> samples;
    bool loops = false;
    bool playing = false;
    std::size_t position = 0;
    int volume = 256;  // of 256
  };
  std::map<std::string, Voice> m_voices;
  std::vector<std::int32_t> m_sum;
};

/// The samples of a WAV file's bytes that CheckWavBytes accepted and that hold 16-bit mono sound
/// at kMixRate; empty otherwise.
std::vector<std::int16_t> WavSamples(const std::vector<std::uint8_t>& bytes);

}  // namespace gv::sound
