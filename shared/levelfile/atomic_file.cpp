// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/levelfile/descriptor.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

bool Injected(const AtomicWriteFaults& faults, AtomicWriteStep step) { return faults.failAt && faults.failAt(step); }

// The file a symbolic link points to, so that replacing it keeps the link.
fs::path ResolveTarget(const fs::path& path) {
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    fs::path resolved = fs::weakly_canonical(path, ec);
    if (!ec) return resolved;
  }
  return path;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// True when `name` is the file open as `fd`.
bool Names(const fs::path& name, int fd) {
  struct stat named {}, open {};
  return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
         named.st_ino == open.st_ino;
}

std::string TempPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp"; }

// A fresh temporary name beside the target, so that the rename stays on one file system.
class TempNames {
public:
  explicit TempNames(const fs::path& target)
      : m_folder(target.has_parent_path() ? target.parent_path() : fs::path(".")), m_prefix(TempPrefix(target)),
        m_pick(std::random_device()()) {}
  fs::path Next() { return m_folder / (m_prefix + std::to_string(m_pick() % 1000000000u)); }
  const fs::path& folder() const { return m_folder; }

private:
  fs::path m_folder;
  std::string m_prefix;
  std::mt19937 m_pick;
};

// Gives an unnamed (O_TMPFILE) file the name `name`; errno on failure, EEXIST when the name is taken.
int LinkUnnamed(int fd, const fs::path& name) {
  // Needs no /proc where the process may; the /proc path works for everyone else.
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  return errno;
}

// Keeps the old file's owner and group where the process may set them: root may set both, an
// ordinary user only a group it belongs to. The mode follows, since a change of owner may clear
// set-id bits. Returns 0, or the errno of a mode that could not be set.
int KeepOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid) {
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    }
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

FileStatus WriteAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes, bool createOnly,
                           const AtomicWriteFaults& faults, const BeforeRename& beforeRename) {
  const fs::path path = ResolveTarget(requested);
  TempNames names(path);

  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && createOnly) {
    return FileStatus::Fail(FileProblem::Changed, requested, "another program created it meanwhile");
  }
  if (exists) {
    if (!S_ISREG(old.st_mode)) return FileStatus::Fail(FileProblem::WriteFailed, requested, "not a regular file");
    if (::access(path.c_str(), W_OK) != 0) return StatusFromErrno(errno, FileProblem::WriteFailed, requested);
  }
  RemoveOrphanedTemporaries(path);

  if (Injected(faults, AtomicWriteStep::CreateTemp)) return StatusFromErrno(EACCES, FileProblem::WriteFailed, requested);
  // Unnamed until its content is complete: a writer killed while writing leaves nothing behind.
  Descriptor fd(::open(names.folder().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  fs::path temp;  // the temporary's name once it has one
  if (!fd.valid()) {
    // File systems without unnamed files get a named temporary from the start.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      return StatusFromErrno(errno, FileProblem::WriteFailed, requested);
    }
    int error = EEXIST;
    for (int attempt = 0; attempt < 32 && !fd.valid(); ++attempt) {
      temp = names.Next();
      fd = Descriptor(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!fd.valid()) {
        error = errno;
        if (error != EEXIST) break;
        continue;
      }
      // A named temporary is unlocked for a moment after its open; a start-up sweep of orphans
      // that came in that moment has taken the name away, so the next name is tried.
      ::flock(fd.get(), LOCK_EX | LOCK_NB);
      if (!Names(temp, fd.get())) fd.reset();
    }
    if (!fd.valid()) return StatusFromErrno(error, FileProblem::WriteFailed, requested);
  }
  // Held until the end: a later write sees that this temporary's writer is still at work.
  ::flock(fd.get(), LOCK_EX | LOCK_NB);

  auto fail = [&](int error) {
    if (!temp.empty()) ::unlink(temp.c_str());
    return StatusFromErrno(error, FileProblem::WriteFailed, requested);
  };

  if (exists) {
    if (const int error = KeepOwnerAndMode(fd.get(), old); error != 0) return fail(error);
  }
  if (Injected(faults, AtomicWriteStep::Write)) return fail(ENOSPC);
  if (!WriteAll(fd.get(), bytes)) return fail(errno);
  if (Injected(faults, AtomicWriteStep::Flush)) return fail(EIO);
  if (::fsync(fd.get()) != 0) return fail(errno);

  if (createOnly) {
    // Linked straight in, which fails rather than replace a file another program made meanwhile.
    if (Injected(faults, AtomicWriteStep::Rename)) return fail(EBUSY);
    int error = 0;
    if (temp.empty()) {
      error = LinkUnnamed(fd.get(), path);
    } else {
      error = ::link(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
      ::unlink(temp.c_str());
      temp.clear();
    }
    if (error == EEXIST) return FileStatus::Fail(FileProblem::Changed, requested, "another program created it meanwhile");
    if (error != 0) return fail(error);
  } else {
    if (temp.empty()) {
      int error = EEXIST;
      for (int attempt = 0; attempt < 32 && error == EEXIST; ++attempt) {
        temp = names.Next();
        error = LinkUnnamed(fd.get(), temp);
      }
      if (error != 0) {
        temp.clear();
        return fail(error);
      }
    }
    if (Injected(faults, AtomicWriteStep::Rename)) return fail(EBUSY);
    if (beforeRename) {
      if (FileStatus still = beforeRename(); !still) {
        ::unlink(temp.c_str());
        return still;
      }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
  }
  fd.reset();

  // Make the new name durable; a failure here leaves the new content in place.
  Descriptor dir(::open(names.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return FileStatus::Ok();
}

}  // namespace

FileResult<std::vector<std::uint8_t>> ReadOpenFileStart(int fd, const fs::path& path, std::size_t limit,
                                                        bool mustFit) {
  FileResult<std::vector<std::uint8_t>> result;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = FileStatus::Fail(FileProblem::ReadFailed, path, "not a regular file");
    return result;
  }
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (mustFit && size > limit) {
    result.status = FileStatus::Fail(FileProblem::ReadFailed, path, "the file is far too large");
    return result;
  }
  result.value.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limit)));
  std::size_t done = 0;
  while (done < result.value.size()) {
    const ssize_t n = ::pread(fd, result.value.data() + done, result.value.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.value.resize(done);  // what could be read
      result.status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
      return result;
    }
    if (n == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(n);
  }
  result.value.resize(done);
  return result;
}

FileResult<std::vector<std::uint8_t>> ReadFileStart(const fs::path& path, std::size_t limit, bool mustFit) {
  // Non-blocking, so that a fifo in the file's place cannot hang the program; it is refused below.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    FileResult<std::vector<std::uint8_t>> result;
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
    return result;
  }
  return ReadOpenFileStart(fd.get(), path, limit, mustFit);
}

FileResult<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path) {
  return ReadFileStart(path, kMaxWholeFileSize, /*mustFit=*/true);
}

FileStatus WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                               const AtomicWriteFaults& faults, const BeforeRename& beforeRename) {
  return WriteAtomically(path, bytes, /*createOnly=*/false, faults, beforeRename);
}

FileStatus CreateFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes,
                                const AtomicWriteFaults& faults) {
  return WriteAtomically(path, bytes, /*createOnly=*/true, faults, {});
}

int RemoveOrphanedTemporaries(const fs::path& target, std::chrono::seconds minAge) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string prefix = TempPrefix(target);
  const auto now = std::chrono::system_clock::now();
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path name = it->path();
    if (name.filename().string().rfind(prefix, 0) != 0) continue;
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto modified = std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec));
    if (now - modified < minAge) continue;
    // A writer at work holds the lock; only a writer that is gone has let go of it.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0 || named.st_dev != info.st_dev || named.st_ino != info.st_ino) continue;
    if (::unlink(name.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace gv
