#include "shared/levelfile/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gv {
namespace {

namespace fs = std::filesystem;

// Closes a descriptor on every path.
class Descriptor {
public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

private:
  int m_fd;
};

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

}  // namespace

FileResult<std::vector<std::uint8_t>> ReadFileStart(const fs::path& path, std::size_t limit, bool mustFit) {
  FileResult<std::vector<std::uint8_t>> result;
  // Non-blocking, so that a fifo in the file's place cannot hang the program; it is refused below.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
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
    const ssize_t n = ::read(fd.get(), result.value.data() + done, result.value.size() - done);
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

FileResult<std::vector<std::uint8_t>> ReadWholeFile(const fs::path& path) {
  return ReadFileStart(path, kMaxWholeFileSize, /*mustFit=*/true);
}

FileStatus WriteFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes,
                               const AtomicWriteFaults& faults) {
  const fs::path path = ResolveTarget(requested);
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return FileStatus::Fail(FileProblem::WriteFailed, requested, "not a regular file");
    if (::access(path.c_str(), W_OK) != 0) return StatusFromErrno(errno, FileProblem::WriteFailed, requested);
  }

  // A fresh name in the same folder, so that the rename stays on one file system.
  std::random_device entropy;
  std::mt19937 pick(entropy());
  fs::path temp;
  int raw = -1;
  for (int attempt = 0; attempt < 32 && raw < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".tmp" + std::to_string(pick() % 1000000000u));
    if (Injected(faults, AtomicWriteStep::CreateTemp)) {
      errno = EACCES;
      break;
    }
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (raw < 0 && errno != EEXIST) break;
  }
  if (raw < 0) return StatusFromErrno(errno, FileProblem::WriteFailed, requested);
  Descriptor fd(raw);

  auto fail = [&](int error) {
    ::unlink(temp.c_str());
    return StatusFromErrno(error, FileProblem::WriteFailed, requested);
  };

  if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) return fail(errno);
  if (Injected(faults, AtomicWriteStep::Write)) return fail(ENOSPC);
  if (!WriteAll(fd.get(), bytes)) return fail(errno);
  if (Injected(faults, AtomicWriteStep::Flush)) return fail(EIO);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (::close(fd.release()) != 0) return fail(errno);
  if (Injected(faults, AtomicWriteStep::Rename)) return fail(EBUSY);
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);

  // Make the rename itself durable; a failure here leaves the new content in place.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
  return FileStatus::Ok();
}

}  // namespace gv
