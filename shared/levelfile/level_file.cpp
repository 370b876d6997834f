// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/level_file.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shared/levelfile/descriptor.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t RecordOffset(int record) { return kRecordSize * static_cast<std::size_t>(record - 1); }

// Reads one whole record with a single open of the file.
class RecordReader {
public:
  // Non-blocking, so that a fifo in the file's place cannot hang the program; only regular files are read.
  explicit RecordReader(const fs::path& path)
      : m_path(path), m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat info {};
    if (m_fd < 0) {
      m_status = StatusFromErrno(errno, FileProblem::ReadFailed, path);
    } else if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      m_status = FileStatus::Fail(FileProblem::ReadFailed, path, "not a regular file");
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~RecordReader() {
    if (m_fd >= 0) ::close(m_fd);
  }
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  const FileStatus& status() const { return m_status; }

  // Reads record `record` (1-based) into `out`; a record cut short by the end of the file is a ShortFile.
  FileStatus Read(int record, RecordBytes& out) const {
    if (m_fd < 0) return m_status;
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::pread(m_fd, out.data() + done, out.size() - done,
                                static_cast<off_t>(RecordOffset(record) + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return StatusFromErrno(errno, FileProblem::ReadFailed, m_path);
      if (n == 0) {
        return FileStatus::Fail(FileProblem::ShortFile, m_path,
                                record == 1 ? "the header is incomplete"
                                            : "level " + std::to_string(record - 1) + " is missing from the file");
      }
      done += static_cast<std::size_t>(n);
    }
    return FileStatus::Ok();
  }

private:
  fs::path m_path;
  int m_fd;
  FileStatus m_status;
};

FileStatus NoSuchLevel(const fs::path& file, int n, int count) {
  return FileStatus::Fail(FileProblem::NoSuchLevel, file,
                          "level " + std::to_string(n) + " requested, the file holds " + std::to_string(count));
}

// The whole file in memory, edited record by record and then written back atomically.
class FileImage {
public:
  FileImage(fs::path path, std::vector<std::uint8_t> bytes) : m_path(std::move(path)), m_bytes(std::move(bytes)) {
    // A file without its header (missing or empty) is made with the game's, as delivered files are.
    if (m_bytes.empty()) SetHeader(MakeGameHeader(0));
  }

  LevelFileHeader Header() const {
    return DecodeHeader(std::span<const std::uint8_t, kRecordSize>(m_bytes.data(), kRecordSize));
  }
  void SetHeader(const LevelFileHeader& header) { Put(1, EncodeHeader(header)); }

  bool Has(int record) const { return m_bytes.size() >= RecordOffset(record) + kRecordSize; }
  RecordBytes Get(int record) const {
    RecordBytes out;
    std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(RecordOffset(record)), kRecordSize, out.begin());
    return out;
  }
  // Writes a record, growing the file with zero bytes when it lies beyond the end.
  void Put(int record, const RecordBytes& bytes) {
    const std::size_t end = RecordOffset(record) + kRecordSize;
    if (m_bytes.size() < end) m_bytes.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(RecordOffset(record)));
  }

  const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

  // Levels first..last must all be present for records to be moved.
  FileStatus RequireLevels(int first, int last) const {
    for (int k = first; k <= last; ++k) {
      if (!Has(k + 1)) {
        return FileStatus::Fail(FileProblem::ShortFile, m_path,
                                "level " + std::to_string(k) + " is missing from the file");
      }
    }
    return FileStatus::Ok();
  }

private:
  fs::path m_path;
  std::vector<std::uint8_t> m_bytes;
};

// Every list needs at most the header and 32767 levels.
constexpr std::size_t kListBytes = kRecordSize * (32767 + 1);

// The names of levels 1..count as a list shows them: a level beyond the end of the file is blank.
std::vector<std::string> NamesOf(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> names;
  if (bytes.size() < kRecordSize) return names;
  const int count = DecodeHeader(bytes.first<kRecordSize>()).levelCount;
  names.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int k = 1; k <= count; ++k) {
    const std::size_t offset = RecordOffset(k + 1);
    if (bytes.size() < offset + kRecordSize) {
      names.resize(static_cast<std::size_t>(count), std::string(kTextFieldSize, ' '));
      break;
    }
    names.push_back(FieldText(DecodeLevel(bytes.subspan(offset).first<kRecordSize>()).name));
  }
  return names;
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

// The snapshot of the file open as `fd`, its whole contents read; `bytes` receives them. The status
// is taken before the read, so that a writer at work meanwhile leaves a snapshot that differs
// from the file's next one.
FileResult<LevelFileSnapshot> SnapshotOfOpen(int fd, const fs::path& file, std::vector<std::uint8_t>* bytes = nullptr) {
  FileResult<LevelFileSnapshot> result;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, file);
    return result;
  }
  auto read = ReadOpenFileStart(fd, file, kMaxWholeFileSize, /*mustFit=*/false);
  if (!read.ok()) {
    result.status = read.status;
    return result;
  }
  result.value = SnapshotOf(info, read.value);
  if (bytes != nullptr) *bytes = std::move(read.value);
  return result;
}

// The file is no longer as `listed`, now that it is `now`.
FileStatus ChangedSince(const fs::path& file, const LevelFileSnapshot& listed, const LevelFileSnapshot& now) {
  std::string detail;
  if (now.size == listed.size && now.contentHash == listed.contentHash) {
    detail = now.identity != listed.identity ? "it was replaced by a file of the same contents"
                                              : "its contents are the same, but it was touched or its permissions changed";
  }
  return FileStatus::Fail(FileProblem::Changed, file, std::move(detail));
}

// One read-modify-write of the whole file, under its lock from the first read to the last write.
// With `listed`, the file must still be the one that snapshot describes. `edit` changes the image;
// a missing file is created when `createWhenMissing`.
FileStatus Transact(const fs::path& file, const LevelFileSnapshot* listed, bool createWhenMissing,
                    const AtomicWriteFaults& faults, const std::function<FileStatus(FileImage&)>& edit) {
  auto lock = FileLock::Acquire(file);
  if (!lock.ok()) {
    if (lock.status.problem != FileProblem::Missing) return lock.status;
    if (listed && listed->exists) return FileStatus::Fail(FileProblem::Vanished, file);
    if (!createWhenMissing) return lock.status;
    // Nothing to lock: creating fails rather than replace a file that appears meanwhile.
    FileImage image(file, {});
    if (FileStatus edited = edit(image); !edited) return edited;
    return CreateFileAtomically(file, image.bytes(), faults);
  }
  if (listed && !listed->exists) {
    return FileStatus::Fail(FileProblem::Changed, file, "another program created it meanwhile");
  }
  const int fd = lock.value.descriptor();
  std::vector<std::uint8_t> bytes;
  const FileResult<LevelFileSnapshot> read = SnapshotOfOpen(fd, file, &bytes);
  if (!read.ok()) return read.status;
  if (read.value.size > kMaxWholeFileSize) {
    return FileStatus::Fail(FileProblem::ReadFailed, file, "the file is far too large");
  }
  if (listed && read.value != *listed) return ChangedSince(file, *listed, read.value);
  if (!bytes.empty() && bytes.size() < kRecordSize) {
    return FileStatus::Fail(FileProblem::ShortFile, file, "the header is incomplete");
  }
  FileImage image(file, std::move(bytes));
  if (FileStatus edited = edit(image); !edited) return edited;
  // Programs that do not take the lock (a copy over the file, a text editor, a sync tool) may have
  // written meanwhile: the file must still be the one read, in its place, when the new one replaces it.
  const BeforeRename unchanged = [&]() -> FileStatus {
    const FileResult<LevelFileSnapshot> now = SnapshotOfOpen(fd, file);
    struct stat named {};
    if (!now.ok() || ::stat(file.c_str(), &named) != 0 || IdentityOf(named) != lock.value.identity()) {
      return FileStatus::Fail(FileProblem::Changed, file);
    }
    if (now.value != read.value) return ChangedSince(file, read.value, now.value);
    return FileStatus::Ok();
  };
  return WriteFileAtomically(file, image.bytes(), faults, unchanged);
}

FileStatus SaveInto(FileImage& f, const fs::path& file, int n, const LevelRecord& level) {
  if (n < 1) return FileStatus::Fail(FileProblem::NoSuchLevel, file, "level " + std::to_string(n) + " requested");
  f.Put(n + 1, EncodeLevel(level));
  return FileStatus::Ok();
}

FileStatus InsertInto(FileImage& f, const fs::path& file, int p, std::span<const LevelRecord> levels) {
  LevelFileHeader header = f.Header();
  const int c = header.levelCount;
  const int added = static_cast<int>(std::min<std::size_t>(levels.size(), 32768));
  if (c > 32767 - added) return FileStatus::Fail(FileProblem::CountFull, file);
  const int oldCount = std::max(c, 0);
  if (p < 1 || p > oldCount + 1) return NoSuchLevel(file, p, c);
  if (FileStatus present = f.RequireLevels(p, c); !present) return present;

  header.levelCount = static_cast<std::int16_t>(c + added);
  f.SetHeader(header);
  for (int k = c; k >= p; --k) f.Put(k + 1 + added, f.Get(k + 1));  // the last level moves first
  for (int i = 0; i < added; ++i) f.Put(p + 1 + i, EncodeLevel(levels[static_cast<std::size_t>(i)]));
  return FileStatus::Ok();
}

FileStatus InsertInto(FileImage& f, const fs::path& file, int p, const LevelRecord& level) {
  return InsertInto(f, file, p, std::span<const LevelRecord>(&level, 1));
}

FileStatus DeleteFrom(FileImage& f, const fs::path& file, int s) {
  LevelFileHeader header = f.Header();
  const int c = header.levelCount;
  if (s < 1 || s > c) return NoSuchLevel(file, s, c);
  if (FileStatus present = f.RequireLevels(s, c); !present) return present;

  header.levelCount = static_cast<std::int16_t>(c - 1);
  f.SetHeader(header);
  for (int k = s + 1; k <= c; ++k) f.Put(k, f.Get(k + 1));
  return FileStatus::Ok();
}

FileStatus SwapIn(FileImage& f, const fs::path& file, int a, int b) {
  const int c = f.Header().levelCount;
  if (a < 1 || a > c) return NoSuchLevel(file, a, c);
  if (b < 1 || b > c) return NoSuchLevel(file, b, c);
  for (int k : {a, b}) {
    if (FileStatus present = f.RequireLevels(k, k); !present) return present;
  }
  const RecordBytes first = f.Get(a + 1);
  f.Put(a + 1, f.Get(b + 1));
  f.Put(b + 1, first);
  return FileStatus::Ok();
}

}  // namespace

std::uint64_t ContentHash(std::span<const std::uint8_t> bytes) {
  // The standard library's hash of a byte string: fast, and good enough against chance, which is
  // all a change by another program is (any program that could aim at it could write the file).
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

LevelFileSnapshot SnapshotOf(const struct stat& info, std::span<const std::uint8_t> bytes) {
  LevelFileSnapshot snapshot;
  snapshot.exists = true;
  snapshot.identity = IdentityOf(info);
  snapshot.size = static_cast<std::uintmax_t>(info.st_size);
  snapshot.modified = Nanoseconds(info.st_mtim);
  snapshot.changed = Nanoseconds(info.st_ctim);
  snapshot.contentHash = ContentHash(bytes);
  return snapshot;
}

FileResult<LevelFileHeader> ReadLevelHeader(const fs::path& file) {
  FileResult<LevelFileHeader> result;
  RecordReader reader(file);
  RecordBytes bytes;
  result.status = reader.Read(1, bytes);
  if (result.ok()) result.value = DecodeHeader(bytes);
  return result;
}

FileResult<LevelRecord> ReadLevelRecord(const fs::path& file, int n) {
  FileResult<LevelRecord> result;
  if (n < 1) {
    result.status = FileStatus::Fail(FileProblem::NoSuchLevel, file, "level " + std::to_string(n) + " requested");
    return result;
  }
  RecordReader reader(file);
  RecordBytes bytes;
  result.status = reader.Read(n + 1, bytes);
  if (result.ok()) result.value = DecodeLevel(bytes);
  return result;
}

FileResult<LevelRecord> ReadLevel(const fs::path& file, int n) {
  FileResult<LevelRecord> result;
  RecordReader reader(file);
  RecordBytes bytes;
  result.status = reader.Read(1, bytes);
  if (!result.ok()) return result;
  const int count = DecodeHeader(bytes).levelCount;
  if (n < 1 || n > count) {
    result.status = NoSuchLevel(file, n, count);
    return result;
  }
  result.status = reader.Read(n + 1, bytes);
  if (result.ok()) result.value = DecodeLevel(bytes);
  return result;
}

FileResult<HeaderAndLevel> ReadHeaderAndLevel(const fs::path& file, int n) {
  FileResult<HeaderAndLevel> result;
  RecordReader reader(file);
  RecordBytes bytes;
  result.status = reader.Read(1, bytes);
  if (!result.ok()) return result;
  result.value.headerRead = true;
  result.value.header = DecodeHeader(bytes);
  if (n < 1 || n > result.value.header.levelCount) return result;
  result.status = reader.Read(n + 1, bytes);
  if (!result.ok()) return result;
  result.value.level = DecodeLevel(bytes);
  result.value.hasLevel = true;
  return result;
}

FileResult<LevelList> ReadLevelList(const fs::path& file) {
  FileResult<LevelList> result;
  RecordReader reader(file);
  RecordBytes bytes;
  result.status = reader.Read(1, bytes);
  if (!result.ok()) return result;
  result.value.levelCount = DecodeHeader(bytes).levelCount;
  const int count = result.value.levelCount;
  result.value.names.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int k = 1; k <= count; ++k) {
    const FileStatus read = reader.Read(k + 1, bytes);
    if (read.problem == FileProblem::ShortFile) {
      // The file ends here: every later level is missing too.
      result.value.names.resize(static_cast<std::size_t>(count), std::string(kTextFieldSize, ' '));
      break;
    }
    if (!read.ok()) {
      result.status = read;
      return result;
    }
    result.value.names.push_back(FieldText(DecodeLevel(bytes).name));
  }
  return result;
}

FileStatus SaveLevel(const fs::path& file, int n, const LevelRecord& level, const AtomicWriteFaults& faults) {
  if (n < 1) return FileStatus::Fail(FileProblem::NoSuchLevel, file, "level " + std::to_string(n) + " requested");
  return Transact(file, nullptr, /*createWhenMissing=*/true, faults,
                  [&](FileImage& f) { return SaveInto(f, file, n, level); });
}

FileStatus InsertLevel(const fs::path& file, int p, const LevelRecord& level, const AtomicWriteFaults& faults) {
  return Transact(file, nullptr, /*createWhenMissing=*/true, faults,
                  [&](FileImage& f) { return InsertInto(f, file, p, level); });
}

FileStatus CreateLevelFile(const fs::path& file, const AtomicWriteFaults& faults) {
  const RecordBytes header = EncodeHeader(MakeGameHeader(0));
  return CreateFileAtomically(file, header, faults);
}

FileStatus DeleteLevel(const fs::path& file, int s, const AtomicWriteFaults& faults) {
  return Transact(file, nullptr, /*createWhenMissing=*/false, faults, [&](FileImage& f) { return DeleteFrom(f, file, s); });
}

FileStatus SwapLevels(const fs::path& file, int a, int b, const AtomicWriteFaults& faults) {
  return Transact(file, nullptr, /*createWhenMissing=*/false, faults,
                  [&](FileImage& f) { return SwapIn(f, file, a, b); });
}

FileResult<ListedLevelFile> ListedLevelFile::Read(const fs::path& file) {
  FileResult<ListedLevelFile> result;
  ListedLevelFile& listed = result.value;
  listed.m_file = file;
  // Non-blocking, so that a fifo in the file's place cannot hang the program.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, file);
    listed.m_snapshot.exists = result.status.problem != FileProblem::Missing;
    return result;
  }
  listed.m_snapshot.exists = true;
  std::vector<std::uint8_t> bytes;
  FileResult<LevelFileSnapshot> read = SnapshotOfOpen(fd.get(), file, &bytes);
  if (!read.ok()) {
    result.status = read.status;
    return result;
  }
  listed.m_snapshot = read.value;
  listed.m_fileSize = read.value.size;
  listed.m_header.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kRecordSize)));
  if (bytes.size() < kRecordSize) {
    result.status = FileStatus::Fail(FileProblem::ShortFile, file, "the header is incomplete");
    return result;
  }
  listed.m_list.levelCount = DecodeHeader(std::span<const std::uint8_t>(bytes).first<kRecordSize>()).levelCount;
  listed.m_list.names = NamesOf(std::span<const std::uint8_t>(bytes).first(std::min(bytes.size(), kListBytes)));
  // The listed levels themselves, from the same read, for what shows them (the list's pictures).
  const int count = std::min<int>(listed.m_list.levelCount, static_cast<int>(bytes.size() / kRecordSize) - 1);
  listed.m_levels.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int k = 1; k <= count; ++k) {
    listed.m_levels.push_back(
        DecodeLevel(std::span<const std::uint8_t>(bytes).subspan(RecordOffset(k + 1)).first<kRecordSize>()));
  }
  return result;
}

LevelFileHeader ListedLevelFile::header() const {
  if (m_header.size() < kRecordSize) return {};
  return DecodeHeader(std::span<const std::uint8_t>(m_header).first<kRecordSize>());
}

FileResult<LevelRecord> ListedLevelFile::ReadLevel(int n) const {
  FileResult<LevelRecord> result;
  if (n < 1) {
    result.status = FileStatus::Fail(FileProblem::NoSuchLevel, m_file, "level " + std::to_string(n) + " requested");
    return result;
  }
  // No lock: a writer that replaces the file leaves this open on one version of it, and any other
  // change shows in the snapshot.
  Descriptor fd(::open(m_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) {
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, m_file);
    if (result.status.problem == FileProblem::Missing) {
      result.status = m_snapshot.exists ? FileStatus::Fail(FileProblem::Vanished, m_file) : result.status;
    }
    return result;
  }
  if (!m_snapshot.exists) {
    result.status = FileStatus::Fail(FileProblem::Changed, m_file, "another program created it meanwhile");
    return result;
  }
  std::vector<std::uint8_t> bytes;
  const FileResult<LevelFileSnapshot> read = SnapshotOfOpen(fd.get(), m_file, &bytes);
  if (!read.ok()) {
    result.status = read.status;
    return result;
  }
  if (read.value != m_snapshot) {
    result.status = ChangedSince(m_file, m_snapshot, read.value);
    return result;
  }
  const std::size_t offset = RecordOffset(n + 1);
  if (bytes.size() < offset + kRecordSize) {
    result.status = FileStatus::Fail(FileProblem::ShortFile, m_file,
                                     "level " + std::to_string(n) + " is missing from the file");
    return result;
  }
  result.value = DecodeLevel(std::span<const std::uint8_t>(bytes).subspan(offset).first<kRecordSize>());
  return result;
}

FileStatus ListedLevelFile::SaveLevel(int n, const LevelRecord& level, const AtomicWriteFaults& faults) const {
  if (n < 1) return FileStatus::Fail(FileProblem::NoSuchLevel, m_file, "level " + std::to_string(n) + " requested");
  return Transact(m_file, &m_snapshot, /*createWhenMissing=*/true, faults,
                  [&](FileImage& f) { return SaveInto(f, m_file, n, level); });
}

FileStatus ListedLevelFile::InsertLevel(int p, const LevelRecord& level, const AtomicWriteFaults& faults) const {
  return Transact(m_file, &m_snapshot, /*createWhenMissing=*/true, faults,
                  [&](FileImage& f) { return InsertInto(f, m_file, p, level); });
}

FileStatus ListedLevelFile::InsertLevels(int p, std::span<const LevelRecord> levels,
                                         const AtomicWriteFaults& faults) const {
  return Transact(m_file, &m_snapshot, /*createWhenMissing=*/true, faults,
                  [&](FileImage& f) { return InsertInto(f, m_file, p, levels); });
}

FileStatus ListedLevelFile::DeleteLevel(int s, const AtomicWriteFaults& faults) const {
  return Transact(m_file, &m_snapshot, /*createWhenMissing=*/false, faults,
                  [&](FileImage& f) { return DeleteFrom(f, m_file, s); });
}

FileStatus ListedLevelFile::SwapLevels(int a, int b, const AtomicWriteFaults& faults) const {
  return Transact(m_file, &m_snapshot, /*createWhenMissing=*/false, faults,
                  [&](FileImage& f) { return SwapIn(f, m_file, a, b); });
}

}  // namespace gv
