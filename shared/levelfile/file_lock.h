// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An advisory lock on a file that writers replace by renaming a new file over it.

#include <chrono>
#include <cstdint>
#include <filesystem>

#include "shared/levelfile/descriptor.h"
#include "shared/levelfile/file_status.h"

namespace gv {

/// How long a command waits for another program's lock before it gives up: every holder keeps it
/// for one command, far shorter than this.
inline constexpr std::chrono::milliseconds kLockPatience{3000};

/// The identity of a file on its file system.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

/// An exclusive advisory lock (flock) on the file a path names, held for the object's life. A
/// lock on a file that another writer has meanwhile replaced guards nothing, so the lock is only
/// taken as held once the path still names the locked file.
class FileLock {
public:
  FileLock() = default;

  /// Opens `path` for reading and locks it, waiting up to `patience` for other holders. A missing
  /// file gives FileProblem::Missing, a lock not granted in time FileProblem::Locked.
  static FileResult<FileLock> Acquire(const std::filesystem::path& path,
                                      std::chrono::milliseconds patience = kLockPatience);

  /// The locked file, open for reading from its start.
  int descriptor() const { return m_fd.get(); }
  const FileIdentity& identity() const { return m_identity; }

private:
  Descriptor m_fd;
  FileIdentity m_identity;
};

}  // namespace gv
