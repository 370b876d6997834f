// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "game/sound/wav_check.h"

namespace gv::sound {

// Adds named 16-bit mono voices into one stream, in whole numbers throughout. Load stores a voice
// stopped and rewound, Play and Stop change its state, and Mix moves the positions on and writes
// the sum. They all share m_voices and take no lock, so their calls must not overlap. SetVolume
// reaches only names that are already loaded, so it has to follow Load. WavSamples makes the
// samples Load takes out of a file's bytes.
void SoundMixer::Load(const std::string& name, std::vector<std::int16_t> samples, bool loops) {
  // A name loaded again reuses its voice and keeps the volume set before, as only the other fields
  // are written.
  Voice& v = m_voices[name];
  v.samples = std::move(samples);
  v.loops = loops;
  v.playing = false;
  v.position = 0;
}

void SoundMixer::Play(const std::string& name) {
  const auto it = m_voices.find(name);
  // A voice without samples must not start: in Mix a looping one would add nothing and go round
  // forever.
  if (it == m_voices.end() || it->second.samples.empty()) return;
  it->second.playing = true;
  it->second.position = 0;
}

void SoundMixer::Stop(const std::string& name) {
  if (const auto it = m_voices.find(name); it != m_voices.end()) it->second.playing = false;
}

void SoundMixer::StopAll() {
  for (auto& [name, v] : m_voices) v.playing = false;
}

void SoundMixer::SetVolume(const std::string& name, double volume) {
  // Held in 256ths so that Mix can multiply integers: 0.3 becomes 77.
  if (const auto it = m_voices.find(name); it != m_voices.end())
    it->second.volume = static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 256));
}

bool SoundMixer::Playing() const {
  return std::any_of(m_voices.begin(), m_voices.end(), [](const auto& v) { return v.second.playing; });
}

bool SoundMixer::Playing(const std::string& name) const {
  const auto it = m_voices.find(name);
  return it != m_voices.end() && it->second.playing;
}

void SoundMixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  m_sum.assign(static_cast<std::size_t>(frames), 0);
  for (auto& [name, v] : m_voices) {
    if (!v.playing) continue;
    std::size_t done = 0;
    // A loop shorter than the request goes round within one call: 100 samples fill 250 frames as
    // 100, 100 and 50, and the next call goes on at 50.
    while (done < m_sum.size() && v.playing) {
      const std::size_t n = std::min(m_sum.size() - done, v.samples.size() - v.position);
      for (std::size_t i = 0; i < n; ++i) m_sum[done + i] += v.samples[v.position + i] * v.volume;
      done += n;
      v.position += n;
      if (v.position == v.samples.size()) {
        v.position = 0;
        v.playing = v.loops;
      }
    }
  }
  // Divided and clipped only after summing, so loud voices flatten instead of wrapping: 20000 +
  // 20000 gives 32767.
  for (std::size_t i = 0; i < m_sum.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::clamp(m_sum[i] / 256, -32768, 32767));
}

std::vector<std::int16_t> WavSamples(const std::vector<std::uint8_t>& bytes) {
  // The check has made sure that each chunk up to the data lies within the bytes, so the reads
  // below test no bounds.
  if (!CheckWavBytes(bytes).empty()) return {};
  // The check has walked the chunks already; walk them again for the format and the data.
  std::size_t at = 12;
  bool ours = false;
  auto read32 = [&](std::size_t p) {
    return static_cast<std::uint32_t>(bytes[p]) | static_cast<std::uint32_t>(bytes[p + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[p + 2]) << 16 | static_cast<std::uint32_t>(bytes[p + 3]) << 24;
  };
  auto read16 = [&](std::size_t p) { return static_cast<std::uint16_t>(bytes[p] | bytes[p + 1] << 8); };
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = read32(at + 4);
    const std::size_t body = at + 8;
    const std::string tag(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    if (tag == "fmt ") {
      ours = read16(body + 2) == 1 && read32(body + 4) == kWavRate && read16(body + 14) == 16;
    } else if (tag == "data") {
      if (!ours) return {};
      std::vector<std::int16_t> samples(size / 2);
      for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(read16(body + 2 * i));
      return samples;
    }
    at = body + size + (size & 1u);
  }
  return {};
}

}  // namespace gv::sound
