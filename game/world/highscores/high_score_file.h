// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hall of fame: ten 16-byte records in High.dat, read into the world's HighScoreTable.
// A file that cannot be created, read or written never stops the game: the routines answer with a
// status that the window can show, and the table holds what could be read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "game/world/state/world.h"
#include "shared/levelfile/atomic_file.h"
#include "shared/levelfile/file_status.h"

namespace gv {

inline constexpr std::size_t kHighScoreRecordSize = 16;
inline constexpr std::size_t kHighScorePlaces = 10;
inline constexpr std::size_t kHighScoreNameSize = 10;

using HighScoreRecordBytes = std::array<std::uint8_t, kHighScoreRecordSize>;

/// The hall of fame of what is played: a pack's own file, or High.dat in the game-data folder.
std::filesystem::path HighScoreFilePath(const World& world);

/// A record as stored: the name's 10 bytes, the level int16 LE at 10, the score int32 LE at 12.
HighScoreRecordBytes EncodeHighScore(const HighScoreEntry& entry);
HighScoreEntry DecodeHighScore(std::span<const std::uint8_t, kHighScoreRecordSize> bytes);

/// A typed name (UTF-8) as stored: one Latin-1 byte per character, "?" for a character Latin-1
/// cannot hold (and for each byte that is not UTF-8), cut to 10 characters or padded with blanks.
std::array<char, kHighScoreNameSize> StoredHighScoreName(std::string_view utf8);

/// A stored name as UTF-8 text for the screen: all 10 characters; zero bytes show as blanks.
std::string HighScoreNameText(const HighScoreEntry& entry);

/// Reads places 1..10 from High.dat into the table (a record missing or cut short by the end of the
/// file reads as zero bytes) and updates lowestHighScore. Creates an empty file when there is none.
/// On failure the table holds what could be read and the status says why.
FileStatus LoadHighScores(World& world);
/// As LoadHighScores, but touches nothing on disk: a missing file reads as an empty table.
FileStatus ReadHighScores(World& world);

/// lowestHighScore becomes the lowest score of places 1..10.
void UpdateLowestHighScore(World& world);

/// Writes the result into High.dat at the first place of the table whose score is lower, moving the
/// places below it down one; the tenth drops out. Leaves the table alone (load it again afterwards).
/// The file is replaced atomically, so a failure leaves the old file whole; an existing file that
/// cannot be read is never overwritten. Bytes beyond the ten places are kept.
FileStatus InsertHighScore(World& world, std::string_view nameUtf8, std::int16_t level, std::int32_t score,
                           const AtomicWriteFaults& faults = {});

}  // namespace gv
