// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound files of the game, below gobbler/sound/ of the program folder (tools/soundgen writes
// them). The effects, then the two music loops.

#include <string>

#include "game/sound/sound_board.h"

namespace gv::sound {

inline const std::string kTitleMusic = "title_music.wav";
inline const std::string kPlayMusic = "play_music.wav";

/// Every sound the game plays.
inline SoundList GameSounds() {
  return {{"pellet1.wav", "pellet2.wav", "shield.wav", "ghost1.wav", "ghost2.wav", "ghost3.wav", "ghost4.wav",
           "warning.wav", "beer.wav", "berry.wav", "cherry.wav", "lifeitem.wav", "extralife.wav", "caught.wav",
           "cleared.wav", "start.wav"},
          {kTitleMusic, kPlayMusic}};
}

}  // namespace gv::sound
