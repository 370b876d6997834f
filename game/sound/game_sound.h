// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's sound as the window and the Host use it: the cues of each frame played as effects,
// the music of each screen, the two switches of the Option menu and the pause, on the output the
// program chose at start.

#include <filesystem>
#include <string>

#include "game/sound/sound_board.h"
#include "game/sound/sound_output.h"
#include "game/world/flow/host.h"
#include "game/world/state/sound_cues.h"

namespace gv::sound {

/// The effect a cue plays: pellet1/2 by tone, ghost1..4 by the ghost's number (the fourth and
/// every later one of a shield sound alike).
std::string CueSoundName(const CueEvent& cue);

/// The loop of a screen: the title's at the title and the hall of fame, the quiet one in a game.
std::string MusicFor(MenuState state);

class GameSound {
public:
  /// `output` plays (it outlives this); `folder` holds the sound files; `report` shows the player
  /// a problem with them.
  GameSound(SoundOutput& output, std::filesystem::path folder, SoundBoard::Report report);

  /// Start-up: asks the output for a device once and preloads every sound.
  void Preload() { m_board.Preload(); }
  void PlayCues(const SoundCues& cues);
  void SetScreen(MenuState state) { m_board.SetMusic(MusicFor(state)); }
  void SetEffectsOn(bool on) { m_board.SetEffectsOn(on); }
  void SetMusicOn(bool on) { m_board.SetMusicOn(on); }
  void SetPaused(bool paused) { m_board.SetPaused(paused); }
  /// The player paused the game: what is playing stops.
  void StopEffects() { m_board.StopEffects(); }

  const SoundBoard& board() const { return m_board; }

private:
  SoundBoard m_board;
};

}  // namespace gv::sound
