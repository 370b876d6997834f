// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/sound_board.h"

#include <utility>

#include "game/sound/wav_check.h"

namespace gv::sound {

// Sits between the game's sound requests and an output device, tracking which sounds are usable,
// which loop is chosen and whether it is playing. Preload fills the set of loaded names, and a
// later failure takes a name out again. The music choice, switches and pause are remembered even
// while nothing can play, so StartMusic can apply them later.
SoundBoard::SoundBoard(SoundOutput& output, std::filesystem::path folder, SoundList sounds, Report report)
    : m_output(output), m_folder(std::move(folder)), m_sounds(std::move(sounds)), m_report(std::move(report)) {}

void SoundBoard::Preload() {
  m_device = m_output.Available();
  if (!m_device) return;
  m_output.SetFailureHandler([this](const std::string& name, const std::string& why) { Failed(name, why); });
  std::string problems;
  auto load = [&](const std::string& name, bool loops) {
    const std::filesystem::path file = m_folder / name;
    const std::string why = CheckWavFile(file);
    if (!why.empty()) {
      problems += "\n" + file.string() + " " + why + ".";
      return;
    }
    // Inserted before Load, because an output may call the failure handler from inside Load, and
    // Failed ignores names that are not in the set.
    m_loaded.insert(name);
    m_output.Load(name, file, loops);
  };
  for (const std::string& name : m_sounds.effects) load(name, false);
  for (const std::string& name : m_sounds.music) load(name, true);
  if (!problems.empty() && m_report)
    m_report("These sounds cannot be played; the game goes on without them:\n" + problems);
  // A loop chosen before preloading could not start then, so it starts here.
  if (!m_music.empty()) StartMusic();
}

void SoundBoard::Failed(const std::string& name, const std::string& why) {
  // A sound the device refuses is told once and then left silent.
  if (m_loaded.erase(name) == 0) return;
  m_playingEffects.erase(name);
  if (name == m_music) m_musicPlaying = false;
  if (m_report)
    m_report("This sound cannot be played; the game goes on without it:\n\n" + (m_folder / name).string() + " " + why + ".");
}

void SoundBoard::PlayEffect(const std::string& name) {
  if (!m_effectsOn || !Playable(name)) return;
  m_output.Play(name);
  m_playingEffects.insert(name);
}

void SoundBoard::StopEffects() {
  // Effects that ended by themselves are still in this set; only a stop or a failure removes them.
  for (const std::string& name : m_playingEffects)
    if (Playable(name)) m_output.Stop(name);
  m_playingEffects.clear();
}

void SoundBoard::StartMusic() {
  if (m_musicPlaying || !m_musicOn || !Playable(m_music)) return;
  // The volume goes first, so a loop started during a pause begins quiet.
  m_output.SetVolume(m_music, m_paused ? kPausedMusicVolume : 1.0);
  m_output.Play(m_music);
  m_musicPlaying = true;
}

void SoundBoard::StopMusic() {
  if (m_musicPlaying && Playable(m_music)) m_output.Stop(m_music);
  m_musicPlaying = false;
}

void SoundBoard::SetMusic(const std::string& name) {
  if (name == m_music) return;
  // Stops before the name changes, since StopMusic stops whatever m_music holds.
  StopMusic();
  m_music = name;
  StartMusic();
}

void SoundBoard::SetEffectsOn(bool on) {
  m_effectsOn = on;
  if (!on) StopEffects();
}

void SoundBoard::SetMusicOn(bool on) {
  m_musicOn = on;
  if (on) StartMusic();
  else StopMusic();
}

void SoundBoard::SetPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (m_musicPlaying && Playable(m_music)) m_output.SetVolume(m_music, paused ? kPausedMusicVolume : 1.0);
}

}  // namespace gv::sound
