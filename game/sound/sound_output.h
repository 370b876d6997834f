// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sound board needs from a sound device. The program chooses one at start:
// PulseSoundOutput, or SilentSoundOutput where no server answers; tests use a recording fake.

#include <filesystem>
#include <functional>
#include <string>

namespace gv::sound {

class SoundOutput {
public:
  /// Called by the output when a sound it was given turns out unplayable: its name and why.
  using FailureHandler = std::function<void(const std::string& name, const std::string& why)>;

  virtual ~SoundOutput() = default;
  /// Whether there is a device to play on. Asked once; false makes the board do nothing at all.
  virtual bool Available() = 0;
  /// Prepares a sound for quick playing; `loops` makes it repeat until stopped.
  virtual void Load(const std::string& name, const std::filesystem::path& file, bool loops) = 0;
  /// Plays a loaded sound from its start (again, when it is playing already).
  virtual void Play(const std::string& name) = 0;
  virtual void Stop(const std::string& name) = 0;
  /// 0 (silent) to 1 (as recorded).
  virtual void SetVolume(const std::string& name, double volume) = 0;
  virtual void SetFailureHandler(FailureHandler handler) = 0;
};

}  // namespace gv::sound
