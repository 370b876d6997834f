// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output of a game without a sound server: no device, so the board loads and plays nothing.

#include "game/sound/sound_output.h"

namespace gv::sound {

class SilentSoundOutput final : public SoundOutput {
public:
  bool Available() override { return false; }
  void Load(const std::string&, const std::filesystem::path&, bool) override {}
  void Play(const std::string&) override {}
  void Stop(const std::string&) override {}
  void SetVolume(const std::string&, double) override {}
  void SetFailureHandler(FailureHandler) override {}
};

}  // namespace gv::sound
