// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound device that records what it is asked, for the board's tests and the window's.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/sound/sound_output.h"

namespace gv::sound {

class RecordingSoundOutput final : public SoundOutput {
public:
  bool available = true;
  std::vector<std::string> calls;  // "available?", "play NAME", "stop NAME", "volume NAME PERCENT"
  std::map<std::string, bool> loaded;  // name -> loops
  FailureHandler failed;

  bool Available() override {
    calls.push_back("available?");
    return available;
  }
  void Load(const std::string& name, const std::filesystem::path&, bool loops) override { loaded[name] = loops; }
  void Play(const std::string& name) override { calls.push_back("play " + name); }
  void Stop(const std::string& name) override { calls.push_back("stop " + name); }
  void SetVolume(const std::string& name, double volume) override {
    calls.push_back("volume " + name + " " + std::to_string(static_cast<int>(volume * 100)));
  }
  void SetFailureHandler(FailureHandler handler) override { failed = std::move(handler); }
  /// The calls since the last Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

}  // namespace gv::sound
