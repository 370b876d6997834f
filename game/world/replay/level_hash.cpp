// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/replay/level_hash.h"

#include "shared/levelfile/atomic_file.h"

namespace gv {

// Hashes the level file after reading all of it into memory; a failed read passes its status on
// without a hash.
FileResult<std::uint64_t> LevelFileHash(const std::filesystem::path& levelFile) {
  FileResult<std::uint64_t> result;
  const FileResult<std::vector<std::uint8_t>> read = ReadWholeFile(levelFile);
  result.status = read.status;
  if (read.ok()) result.value = Fnv1a64(read.value);
  return result;
}

}  // namespace gv
