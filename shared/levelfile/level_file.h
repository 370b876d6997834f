// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every read and write of level.dat. Record 1 is the header, record n + 1 holds level n.
// Reads open the file for one operation; writes replace the whole file atomically, each under an
// advisory lock on the file for its whole read-modify-write. A file the editor creates gets the
// game's header ("GVLVL"); an existing file's header is never changed but for its count.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "shared/levelfile/atomic_file.h"
#include "shared/levelfile/file_lock.h"
#include "shared/levelfile/file_status.h"
#include "shared/levelfile/level_record.h"

namespace gv {

/// The file's level count and the stored names of its levels, in file order.
struct LevelList {
  std::int16_t levelCount = 0;
  /// One 32-byte name per level 1..levelCount (empty when the count is 0 or less); a level whose
  /// record lies beyond the end of the file is listed with a blank name.
  std::vector<std::string> names;
};

/// Reads record 1.
FileResult<LevelFileHeader> ReadLevelHeader(const std::filesystem::path& file);

/// Reads record n + 1 whatever the header's count says (the editor bounds n by its own list).
FileResult<LevelRecord> ReadLevelRecord(const std::filesystem::path& file, int n);

/// Reads level n, which must lie in 1..levelCount of the header read in the same operation.
FileResult<LevelRecord> ReadLevel(const std::filesystem::path& file, int n);

/// The header and one level, read through one open of the file.
struct HeaderAndLevel {
  bool headerRead = false;  // false when the header itself could not be read
  LevelFileHeader header;
  bool hasLevel = false;    // n lay in 1..levelCount and its record was read
  LevelRecord level;
};

/// Reads the header and, when n lies in 1..levelCount, level n, so that a writer replacing the file
/// in between cannot pair one file's header with another's record. A failure to read the level's
/// record leaves `headerRead` true.
FileResult<HeaderAndLevel> ReadHeaderAndLevel(const std::filesystem::path& file, int n);

/// Reads the header's count and the names of levels 1..count.
FileResult<LevelList> ReadLevelList(const std::filesystem::path& file);

/// Writes `level` as level n (record n + 1, n >= 1); creates the file when it is missing, with a
/// game header of count 0.
FileStatus SaveLevel(const std::filesystem::path& file, int n, const LevelRecord& level,
                     const AtomicWriteFaults& faults = {});

/// Inserts `level` so that it becomes level p (1..count + 1): the count grows by one and levels
/// p..count move one record towards the end. A missing or empty file is created with a game header.
FileStatus InsertLevel(const std::filesystem::path& file, int p, const LevelRecord& level = BlankLevel(),
                       const AtomicWriteFaults& faults = {});

/// Makes a new level file with the game's header and no level; fails with FileProblem::Changed
/// when the file exists (or appears meanwhile): an existing file is never replaced.
FileStatus CreateLevelFile(const std::filesystem::path& file, const AtomicWriteFaults& faults = {});

/// Removes level s (1..count): the count shrinks by one and the following levels move one record
/// towards the front. The file keeps its length, so the former last record stays behind the end.
FileStatus DeleteLevel(const std::filesystem::path& file, int s, const AtomicWriteFaults& faults = {});

/// Swaps levels a and b (both 1..count): one atomic write, the count and every other record unchanged.
FileStatus SwapLevels(const std::filesystem::path& file, int a, int b, const AtomicWriteFaults& faults = {});

/// What a level list was read from, enough to tell any later change of the file by any means: an
/// atomic replace (even one that gets the old inode number back), a rewrite in place, a truncation,
/// a touch. The change time moves on with every write and every change of the file's status, and no
/// program can set it back; the hash catches a rewrite within the clock's granularity.
struct LevelFileSnapshot {
  bool exists = false;  // false: the file was missing when the list was read
  FileIdentity identity;
  std::uintmax_t size = 0;
  std::int64_t modified = 0;  // st_mtim, in nanoseconds
  std::int64_t changed = 0;   // st_ctim, in nanoseconds
  std::uint64_t contentHash = 0;  // ContentHash of the whole contents
  bool operator==(const LevelFileSnapshot&) const = default;
};

/// A hash of a file's contents for its snapshot (not stable across builds: snapshots live in memory
/// only). Hashing 1,000 levels takes well under a millisecond (bench/level_file_bench).
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes);

/// The snapshot of a file whose status is `info` (from fstat) and whose whole contents are `bytes`.
LevelFileSnapshot SnapshotOf(const struct stat& info, std::span<const std::uint8_t> bytes);

/// level.dat as a level list read it. Its commands first check, under the file's lock, that the
/// file is still the one listed (the same snapshot), and check again just before the new file takes
/// its place; when it is not they change nothing and say so: FileProblem::Changed, or
/// FileProblem::Vanished for a file that is gone. A file that was missing when listed is created by
/// Save and Insert, unless another program has created it meanwhile (Changed).
class ListedLevelFile {
public:
  ListedLevelFile() = default;

  /// Reads the list through one open of the file. A failed read still records what it found (no
  /// file, a file too short for its header), so that the commands can check against that.
  static FileResult<ListedLevelFile> Read(const std::filesystem::path& file);

  const std::filesystem::path& file() const { return m_file; }
  const LevelList& list() const { return m_list; }
  const LevelFileSnapshot& snapshot() const { return m_snapshot; }
  /// The header as listed (all zero when the file had none).
  LevelFileHeader header() const;
  /// The file's size in bytes when it was listed.
  std::uintmax_t fileSize() const { return m_fileSize; }

  /// The records of levels 1..count as listed, from the same read; fewer when the file ends early.
  const std::vector<LevelRecord>& levels() const { return m_levels; }

  /// Reads record n + 1 (the caller bounds n by the list).
  FileResult<LevelRecord> ReadLevel(int n) const;
  FileStatus SaveLevel(int n, const LevelRecord& level, const AtomicWriteFaults& faults = {}) const;
  FileStatus InsertLevel(int p, const LevelRecord& level = BlankLevel(), const AtomicWriteFaults& faults = {}) const;
  /// Inserts `levels` so that the first becomes level p (1..count + 1), in one write: the count
  /// grows by their number (CountFull past 32767) and levels p..count move behind them.
  FileStatus InsertLevels(int p, std::span<const LevelRecord> levels, const AtomicWriteFaults& faults = {}) const;
  FileStatus DeleteLevel(int s, const AtomicWriteFaults& faults = {}) const;
  FileStatus SwapLevels(int a, int b, const AtomicWriteFaults& faults = {}) const;

private:
  std::filesystem::path m_file;
  LevelList m_list;
  LevelFileSnapshot m_snapshot;
  std::vector<std::uint8_t> m_header;  // record 1 as listed, fewer bytes in a file that short
  std::vector<LevelRecord> m_levels;
  std::uintmax_t m_fileSize = 0;
};

}  // namespace gv
