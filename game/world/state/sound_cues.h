// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player should hear: the rules record a cue where something audible happens, the frame
// hands the tick's cues to the Host, and the next tick starts a fresh list. Pure data, so tests and
// the automated player read them like any other state.

#include <array>
#include <cstdint>

namespace gv {

enum class SoundCue : std::uint8_t {
  Pellet,        // index: 0 or 1, the two tones that alternate
  ShieldPellet,
  GhostEaten,    // index: 1 for the first ghost of a shield, 2 for the next, ...
  SickWarning,   // the sick ghosts blink: the shield is running out
  Beer,
  Berry,
  Cherry,
  LifeItem,
  ExtraLife,     // the bonus life for points
  Caught,
  LevelCleared,
  GameStart,
};

struct CueEvent {
  SoundCue cue = SoundCue::Pellet;
  std::int16_t index = 0;
  bool operator==(const CueEvent&) const = default;
};

/// The cues of one tick, in the order the rules met them.
struct SoundCues {
  /// A tick meets a handful of events at most; more are dropped rather than grow the world.
  static constexpr int kCapacity = 12;

  std::array<CueEvent, kCapacity> list{};
  std::int16_t count = 0;
  /// Pellets eaten since the program started: picks the tone of the next one.
  std::int16_t pelletsEaten = 0;

  void Add(SoundCue cue, std::int16_t index = 0) {
    if (count < kCapacity) list[static_cast<std::size_t>(count++)] = {cue, index};
  }
  void Clear() { count = 0; }
  const CueEvent* begin() const { return list.data(); }
  const CueEvent* end() const { return list.data() + count; }
  bool operator==(const SoundCues&) const = default;
};

}  // namespace gv
