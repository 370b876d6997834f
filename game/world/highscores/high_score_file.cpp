// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/highscores/high_score_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gv {
namespace {

namespace fs = std::filesystem;

// Keeps the hall of fame as fixed-size records at the start of a file: the name's bytes, then the
// level and the score, both little-endian. Reading fills a short or missing file up with zero
// bytes, so every place of the world's table gets a value. InsertHighScore picks the place from
// the world's table but edits the file's bytes, so the table must have been read from that file
// first; the world's copy stays unchanged until the next read. Names arrive as UTF-8 and are
// stored one byte per character.
constexpr std::size_t kTableBytes = kHighScoreRecordSize * kHighScorePlaces;

FileStatus CreateEmptyFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return FileStatus::Ok();  // created meanwhile by someone else
    return StatusFromErrno(errno, FileProblem::WriteFailed, path);
  }
  ::close(fd);
  return FileStatus::Ok();
}

// The first ten places of `bytes`, zero bytes where the file ends early.
HighScoreTable DecodeTable(const std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, kTableBytes> padded{};
  std::copy_n(bytes.begin(), std::min(bytes.size(), kTableBytes), padded.begin());
  HighScoreTable table{};
  for (std::size_t i = 0; i < kHighScorePlaces; ++i) {
    table[i] = DecodeHighScore(std::span<const std::uint8_t, kHighScoreRecordSize>(
        padded.data() + i * kHighScoreRecordSize, kHighScoreRecordSize));
  }
  return table;
}

// Reads the table into the world (zeros where the file is missing or ends early).
FileStatus ReadTable(World& world) {
  FileResult<std::vector<std::uint8_t>> read = ReadFileStart(HighScoreFilePath(world), kTableBytes, /*mustFit=*/false);
  // The table and its lowest score are replaced even when the read failed, so a caller has to look
  // at the status before relying on them.
  world.highScores = DecodeTable(read.value);
  UpdateLowestHighScore(world);
  return read.status;
}

// One code point from UTF-8 at `text[i]`, advancing i; -1 for a byte that starts no valid sequence.
long NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  long value = 0;
  long minimum = 0;
  // The lead byte gives the length and the top bits, and each following byte adds six more. For C3
  // A9: 0x03, then 0x03 << 6 | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return -1;
  }
  if (i + length > text.size()) {
    ++i;
    return -1;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Only one byte is skipped, so a broken sequence gives -1 for that byte and decoding tries
      // again at the next.
      ++i;
      return -1;
    }
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses values written longer than needed, such as C0 80 for 0, values past the Unicode range,
  // and surrogates.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += length;
  return value;
}

void PutLe16(std::uint8_t* out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out[0] = static_cast<std::uint8_t>(u & 0xFF);
  out[1] = static_cast<std::uint8_t>(u >> 8);
}

void PutLe32(std::uint8_t* out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((u >> (8 * k)) & 0xFF);
}

}  // namespace

fs::path HighScoreFilePath(const World& world) {
  if (!world.session.highScoreFile.empty()) return world.session.highScoreFile;
  return world.session.dataFolder / "High.dat";
}

HighScoreRecordBytes EncodeHighScore(const HighScoreEntry& entry) {
  HighScoreRecordBytes bytes{};
  for (std::size_t i = 0; i < kHighScoreNameSize; ++i) bytes[i] = static_cast<std::uint8_t>(entry.name[i]);
  PutLe16(bytes.data() + 10, entry.level);
  PutLe32(bytes.data() + 12, entry.score);
  return bytes;
}

HighScoreEntry DecodeHighScore(std::span<const std::uint8_t, kHighScoreRecordSize> bytes) {
  HighScoreEntry entry;
  for (std::size_t i = 0; i < kHighScoreNameSize; ++i) entry.name[i] = static_cast<char>(bytes[i]);
  entry.level = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[10] | (bytes[11] << 8)));
  std::uint32_t score = 0;
  for (int k = 3; k >= 0; --k) score = (score << 8) | bytes[static_cast<std::size_t>(12 + k)];
  entry.score = static_cast<std::int32_t>(score);
  return entry;
}

// Counts characters, not bytes: a longer name is cut, a shorter one keeps its trailing spaces, and
// an invalid byte or a code point above 0xFF becomes '?'.
std::array<char, kHighScoreNameSize> StoredHighScoreName(std::string_view utf8) {
  std::array<char, kHighScoreNameSize> name;
  name.fill(' ');
  std::size_t i = 0;
  for (std::size_t n = 0; n < kHighScoreNameSize && i < utf8.size(); ++n) {
    const long cp = NextCodePoint(utf8, i);
    name[n] = cp >= 0 && cp <= 0xFF ? static_cast<char>(static_cast<unsigned char>(cp)) : '?';
  }
  return name;
}

std::string HighScoreNameText(const HighScoreEntry& entry) {
  std::string text;
  for (char c : entry.name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      text.push_back(' ');
    } else if (byte < 0x80) {
      text.push_back(c);
    } else {
      // A byte from 0x80 up becomes two UTF-8 bytes, undoing the storing: 0xE9 gives C3 A9.
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

void UpdateLowestHighScore(World& world) {
  // Looks through the whole table, since the records in a file need not be in order.
  world.lowestHighScore = world.highScores[0].score;
  for (const HighScoreEntry& entry : world.highScores) {
    if (entry.score < world.lowestHighScore) world.lowestHighScore = entry.score;
  }
}

FileStatus ReadHighScores(World& world) {
  const FileStatus status = ReadTable(world);
  // A missing file counts as an empty table and, unlike in LoadHighScores, is not created.
  return status.problem == FileProblem::Missing ? FileStatus::Ok() : status;
}

FileStatus LoadHighScores(World& world) {
  FileStatus status = ReadTable(world);
  if (status.problem == FileProblem::Missing) status = CreateEmptyFile(HighScoreFilePath(world));
  return status;
}

FileStatus InsertHighScore(World& world, std::string_view nameUtf8, std::int16_t level, std::int32_t score,
                           const AtomicWriteFaults& faults) {
  std::size_t place = kHighScorePlaces;
  for (std::size_t i = 0; i < kHighScorePlaces; ++i) {
    // Strictly less puts a tie below the older entry: 40 entered into 50, 40, 30 takes the third
    // place. A score of 0 finds no place in an all-zero table.
    if (world.highScores[i].score < score) {
      place = i;
      break;
    }
  }
  if (place == kHighScorePlaces) return FileStatus::Ok();  // no place for it: nothing to write

  const fs::path path = HighScoreFilePath(world);
  FileResult<std::vector<std::uint8_t>> read = ReadWholeFile(path);
  // Any failure but a missing file stops here, because writing would replace entries that could
  // not be read.
  if (!read.ok() && read.status.problem != FileProblem::Missing) return read.status;
  std::vector<std::uint8_t> bytes = read.ok() ? std::move(read.value) : std::vector<std::uint8_t>{};
  // Only lengthens: bytes after the table in a longer file stay and are written back.
  if (bytes.size() < kTableBytes) bytes.resize(kTableBytes, 0);

  // Goes from the bottom up so that each record is copied before it is overwritten; the last place
  // drops out.
  for (std::size_t i = kHighScorePlaces - 1; i > place; --i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>((i - 1) * kHighScoreRecordSize), kHighScoreRecordSize,
                bytes.begin() + static_cast<std::ptrdiff_t>(i * kHighScoreRecordSize));
  }
  HighScoreEntry entry;
  entry.name = StoredHighScoreName(nameUtf8);
  entry.level = level;
  entry.score = score;
  const HighScoreRecordBytes record = EncodeHighScore(entry);
  std::copy(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(place * kHighScoreRecordSize));
  return WriteFileAtomically(path, bytes, faults);
}

}  // namespace gv
