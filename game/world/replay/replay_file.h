// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replay file: small, versioned, binary, little-endian, written and read field by field.
//
//   offset  size   field
//   0       8      magic "GVREPLAY"
//   8       2      format version (kReplayFormatVersion)
//   10      2      rules version (kRulesVersion of the recording program)
//   12      1 + n  program version: its length n (at most 255), then n bytes of UTF-8
//           8      recorded at: int64, seconds since 1970-01-01 UTC
//           1 + m  pack: the level file's name, length m, then m bytes of UTF-8
//           8      the level file's hash (FNV-1a 64 of all its bytes, level_hash.h)
//           10     settings at New Game: lives, bonusLifePoints, startingLevel, speed,
//                  ghostAggressiveness (int16 each)
//           4      seed of the world's generator at New Game (uint32)
//           2      starting level (int16)
//           8      carried over: bonusProgress, ghostsEatenInRow, the Gobbler's stepCounter, the
//                  pellets eaten so far (int16 each)
//           4×50   per ghost, red to yellow: stepCounter, memoryX, memoryY, historyX[0..10],
//                  historyY[0..10] (int16 each)
//           10     result: score int32, level int16, ticks uint32
//           11     hall of fame: 1 when the result took a place (else 0), then the place's name
//                  as High.dat stores it (10 bytes)
//           4      number of events k (uint32)
//           9·k    events: tick uint32, yield uint16, input uint8 (ReplayInput), value int16
//           8      check: FNV-1a 64 of every byte before it
//
// A file is refused as damaged when it is cut short, longer than its fields, fails its check, or
// holds a value no recording writes (an unknown input, a direction outside 0..4, events out of
// order or after the game's last tick, more ticks than kMaxReplayTicks). A newer format version is
// refused as such.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/world/replay/replay.h"

namespace gv {

inline constexpr std::uint16_t kReplayFormatVersion = 1;
inline constexpr char kReplayMagic[8] = {'G', 'V', 'R', 'E', 'P', 'L', 'A', 'Y'};
/// The most events a replay holds; a game with more is not recorded.
inline constexpr std::uint32_t kMaxReplayEvents = 2'000'000;
/// The size of an event in the file.
inline constexpr std::size_t kReplayEventBytes = 9;
/// No replay file is larger: the fields, two texts of 255 bytes and kMaxReplayEvents events.
inline constexpr std::size_t kMaxReplayBytes = 1024 + kReplayEventBytes * kMaxReplayEvents;

/// Why a file cannot be read as a replay.
enum class ReplayFault {
  None,
  Damaged,      // not a replay, cut short, or altered
  NewerFormat,  // a format version this program does not know
};

struct ReplayReading {
  Replay replay;
  ReplayFault fault = ReplayFault::None;
  std::string detail;  // what exactly is wrong, for the message
  bool ok() const { return fault == ReplayFault::None; }
};

/// The file's bytes (texts longer than 255 bytes are cut).
std::vector<std::uint8_t> EncodeReplay(const Replay& replay);

/// Reads a replay from a file's bytes. Never reads outside `bytes`, whatever they hold.
ReplayReading DecodeReplay(std::span<const std::uint8_t> bytes);

}  // namespace gv
