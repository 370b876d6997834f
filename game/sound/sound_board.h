// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sounds as the player hears them: effects and one music loop at a time, the two
// switches of the Option menu, and the quieter music of the pause. Problems with the files are
// told once and leave just that sound silent; without a sound device nothing happens at all.
// Standard library only: the device is behind SoundOutput.

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/sound/sound_output.h"

namespace gv::sound {

struct SoundList {
  std::vector<std::string> effects;
  std::vector<std::string> music;  // loops
};

class SoundBoard {
public:
  /// Shows the player a message (once per problem).
  using Report = std::function<void(const std::string& message)>;

  /// The music plays at this share of its volume while the game is paused.
  static constexpr double kPausedMusicVolume = 0.3;

  SoundBoard(SoundOutput& output, std::filesystem::path folder, SoundList sounds, Report report);

  /// Looks for a device once; with one, checks every file and loads the good ones. The files that
  /// cannot be played are named in one message.
  void Preload();

  /// Plays an effect, unless effects are switched off.
  void PlayEffect(const std::string& name);
  /// Chooses the loop to play ("" for none); the same loop again plays on undisturbed.
  void SetMusic(const std::string& name);
  /// The "Sound" switch: off stops the effects that are playing at once.
  void SetEffectsOn(bool on);
  /// The "Music" switch.
  void SetMusicOn(bool on);
  /// Paused, the music plays on quieter. Effects ring out: every life begins paused, and the sound
  /// of what led there (caught, cleared, a new game) should be heard to its end.
  void SetPaused(bool paused);
  /// Stops the effects that are playing: when the player pauses the game.
  void StopEffects();

  bool HasDevice() const { return m_device; }
  bool EffectsOn() const { return m_effectsOn; }
  bool MusicOn() const { return m_musicOn; }
  bool Paused() const { return m_paused; }
  /// The loop chosen for the screen (it plays when music is on and a device exists).
  const std::string& Music() const { return m_music; }

private:
  bool Playable(const std::string& name) const { return m_device && m_loaded.count(name) != 0; }
  void Failed(const std::string& name, const std::string& why);
  void StartMusic();
  void StopMusic();

  SoundOutput& m_output;
  std::filesystem::path m_folder;
  SoundList m_sounds;
  Report m_report;
  bool m_device = false;
  bool m_effectsOn = true;
  bool m_musicOn = true;
  bool m_paused = false;
  std::set<std::string> m_loaded;
  std::set<std::string> m_playingEffects;  // started and not stopped since (they may have ended)
  std::string m_music;                     // the chosen loop
  bool m_musicPlaying = false;
};

}  // namespace gv::sound
