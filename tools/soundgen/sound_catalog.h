// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every sound of the game, synthesized: the effects and the two music loops, each under the file
// name the game loads it by (below gobbler/sound/).

#include <string>
#include <vector>

#include "tools/soundgen/synth.h"

namespace gv::sound {

struct SoundFile {
  std::string name;  // e.g. "pellet1.wav"
  Samples samples;
  bool loops = false;  // music: made to repeat without a seam
};

/// All sounds, in a fixed order. Throws std::runtime_error if a tune's note data is bad (a fault
/// of this program, caught by its tests).
std::vector<SoundFile> AllSounds();

}  // namespace gv::sound
