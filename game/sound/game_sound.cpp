// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/sound/game_sound.h"

#include <algorithm>
#include <utility>

#include "game/sound/game_sounds.h"

namespace gv::sound {

// Turns each cue of a frame into a file name and hands it to the board, which also gets the list
// of names to preload. A name returned here therefore has to appear in GameSounds() as well.
std::string CueSoundName(const CueEvent& cue) {
  switch (cue.cue) {
    case SoundCue::Pellet: return cue.index % 2 == 0 ? "pellet1.wav" : "pellet2.wav";
    case SoundCue::ShieldPellet: return "shield.wav";
    // The clamp keeps the name within the four files: index 0 gives ghost1.wav, 6 gives
    // ghost4.wav.
    case SoundCue::GhostEaten: return "ghost" + std::to_string(std::clamp<int>(cue.index, 1, 4)) + ".wav";
    case SoundCue::SickWarning: return "warning.wav";
    case SoundCue::Beer: return "beer.wav";
    case SoundCue::Berry: return "berry.wav";
    case SoundCue::Cherry: return "cherry.wav";
    case SoundCue::LifeItem: return "lifeitem.wav";
    case SoundCue::ExtraLife: return "extralife.wav";
    case SoundCue::Caught: return "caught.wav";
    case SoundCue::LevelCleared: return "cleared.wav";
    case SoundCue::GameStart: return "start.wav";
  }
  // Reached only by a value that has no case above; the name is then empty.
  return {};
}

std::string MusicFor(MenuState state) { return state == MenuState::Playing ? kPlayMusic : kTitleMusic; }

GameSound::GameSound(SoundOutput& output, std::filesystem::path folder, SoundBoard::Report report)
    : m_board(output, std::move(folder), GameSounds(), std::move(report)) {}

void GameSound::PlayCues(const SoundCues& cues) {
  for (const CueEvent& cue : cues) m_board.PlayEffect(CueSoundName(cue));
}

}  // namespace gv::sound
