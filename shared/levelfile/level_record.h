// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-disk records of level.dat and their byte-exact codec. Standard library only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gv {

inline constexpr int kGridSize = 19;
inline constexpr int kCellCount = kGridSize * kGridSize;
inline constexpr std::size_t kRecordSize = 461;
inline constexpr std::size_t kTextFieldSize = 32;

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

/// Board codes as the level file stores them.
enum class FileCell : std::uint8_t { Empty = 0, Food = 1, ShieldPellet = 2, Wall1 = 3, Wall2 = 4 };

/// A fixed 32-byte text field: one byte per character, right-padded with spaces.
using TextField = std::array<char, kTextFieldSize>;

/// Builds a text field from text: cut at 32 bytes, padded with spaces.
TextField MakeTextField(std::string_view text);
/// The 32 stored bytes, trailing spaces included.
std::string FieldText(const TextField& field);
/// The stored bytes with trailing spaces removed (other trailing bytes are kept).
std::string TrimmedFieldText(const TextField& field);

struct LevelFileHeader {
  std::int16_t levelCount = 0;
  TextField magic{};
  std::array<std::uint8_t, 427> unused{};
  bool operator==(const LevelFileHeader&) const = default;
};

struct SchemeSet {
  std::uint8_t background = 0;
  std::uint8_t food = 0;
  std::uint8_t wall1 = 0;
  std::uint8_t wall2 = 0;
  bool operator==(const SchemeSet&) const = default;
};

struct GobblerSetup {
  std::int16_t moveDelay = 0;
  std::int16_t drunkMoveDelay = 0;
  std::uint8_t startX = 0;
  std::uint8_t startY = 0;
  std::int16_t startDirX = 0;
  std::int16_t startDirY = 0;
  std::int16_t shieldTime = 0;
  std::int16_t drunkTime = 0;
  bool operator==(const GobblerSetup&) const = default;
};

struct GhostSetup {
  std::uint8_t startX = 0;
  std::uint8_t startY = 0;
  std::int16_t moveDelay = 0;
  std::int16_t sickMoveDelay = 0;
  bool operator==(const GhostSetup&) const = default;
};

struct ItemSetup {
  std::int16_t appearTime = 0;
  std::int16_t delay = 0;
  std::int16_t amount = 0;
  bool operator==(const ItemSetup&) const = default;
};

/// One level as stored: ghosts red, cyan, green, yellow; items beer, berry, cherry, life.
struct LevelRecord {
  std::int16_t reserved = 0;
  TextField name{};
  std::array<std::uint8_t, kCellCount> board{};
  SchemeSet schemes;
  GobblerSetup gobbler;
  std::array<GhostSetup, 4> ghosts{};
  std::array<ItemSetup, 4> items{};

  /// Board byte of column x, row y (both 0..18).
  std::uint8_t& cell(int x, int y) { return board[static_cast<std::size_t>(x + kGridSize * y)]; }
  std::uint8_t cell(int x, int y) const { return board[static_cast<std::size_t>(x + kGridSize * y)]; }
  bool operator==(const LevelRecord&) const = default;
};

/// The level the editor creates: all zero, named "<untitled>", the Gobbler facing right.
LevelRecord BlankLevel();

/// The magic text the game requires in the header.
inline constexpr std::string_view kLevelMagic = "GVLVL";
/// A header the game accepts: magic equal to "GVLVL" once trailing spaces are removed.
bool IsGameMagic(const LevelFileHeader& header);
/// A header as delivered with the game: the count, "GVLVL" padded with spaces, unused bytes zero.
LevelFileHeader MakeGameHeader(std::int16_t levelCount);

RecordBytes EncodeHeader(const LevelFileHeader& header);
LevelFileHeader DecodeHeader(std::span<const std::uint8_t, kRecordSize> bytes);
RecordBytes EncodeLevel(const LevelRecord& level);
LevelRecord DecodeLevel(std::span<const std::uint8_t, kRecordSize> bytes);

}  // namespace gv
