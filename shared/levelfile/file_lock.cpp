// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/file_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>

namespace gv {

FileResult<FileLock> FileLock::Acquire(const std::filesystem::path& path, std::chrono::milliseconds patience) {
  FileResult<FileLock> result;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Non-blocking, so that a fifo in the file's place cannot hang the program.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat locked {};
    if (!fd.valid()) {
      result.status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
      return result;
    }
    if (::fstat(fd.get(), &locked) != 0 || !S_ISREG(locked.st_mode)) {
      result.status = FileStatus::Fail(FileProblem::ReadFailed, path, "not a regular file");
      return result;
    }
    // Polled rather than waited for, so that a holder that never lets go cannot hang the editor.
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        // A file system without locks: nothing to wait for, the check that follows still holds.
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) break;
        result.status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
        return result;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        result.status = FileStatus::Fail(FileProblem::Locked, path);
        return result;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
      if (errno == ENOENT) {
        result.status = FileStatus::Fail(FileProblem::Missing, path, "it was removed meanwhile");
        return result;
      }
      result.status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
      return result;
    }
    if (named.st_dev == locked.st_dev && named.st_ino == locked.st_ino) {
      result.value.m_fd = std::move(fd);
      result.value.m_identity = {static_cast<std::uint64_t>(locked.st_dev), static_cast<std::uint64_t>(locked.st_ino)};
      return result;
    }
    // The writer before us replaced the file while we waited: lock the new one.
    if (std::chrono::steady_clock::now() >= deadline) {
      result.status = FileStatus::Fail(FileProblem::Locked, path);
      return result;
    }
  }
}

}  // namespace gv
