#pragma once
// Every read and write of level.dat. Record 1 is the header, record n + 1 holds level n.
// Reads open the file for one operation; writes replace the whole file atomically.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/levelfile/atomic_file.h"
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

/// Writes `level` as level n (record n + 1, n >= 1); creates the file when it is missing.
FileStatus SaveLevel(const std::filesystem::path& file, int n, const LevelRecord& level,
                     const AtomicWriteFaults& faults = {});

/// Inserts `level` so that it becomes level p (1..count + 1): the count grows by one and levels
/// p..count move one record towards the end. A missing file is created with a header holding the
/// count and zero bytes elsewhere.
FileStatus InsertLevel(const std::filesystem::path& file, int p, const LevelRecord& level = BlankLevel(),
                       const AtomicWriteFaults& faults = {});

/// Removes level s (1..count): the count shrinks by one and the following levels move one record
/// towards the front. The file keeps its length, so the former last record stays behind the end.
FileStatus DeleteLevel(const std::filesystem::path& file, int s, const AtomicWriteFaults& faults = {});

}  // namespace gv
