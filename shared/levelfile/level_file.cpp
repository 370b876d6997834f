#include "shared/levelfile/level_file.h"

#include <algorithm>
#include <cerrno>
#include <functional>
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

LevelFileSnapshot SnapshotOf(const FileIdentity& identity, std::span<const std::uint8_t> bytes) {
  LevelFileSnapshot snapshot;
  snapshot.exists = true;
  snapshot.identity = identity;
  const std::size_t headerSize = std::min(bytes.size(), kRecordSize);
  snapshot.header.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(headerSize));
  snapshot.names = NamesOf(bytes);
  return snapshot;
}

FileIdentity IdentityOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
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
  auto bytes = ReadOpenFileStart(lock.value.descriptor(), file, kMaxWholeFileSize, /*mustFit=*/true);
  if (!bytes.ok()) return bytes.status;
  if (listed && SnapshotOf(lock.value.identity(), bytes.value) != *listed) {
    return FileStatus::Fail(FileProblem::Changed, file);
  }
  if (!bytes.value.empty() && bytes.value.size() < kRecordSize) {
    return FileStatus::Fail(FileProblem::ShortFile, file, "the header is incomplete");
  }
  FileImage image(file, std::move(bytes.value));
  if (FileStatus edited = edit(image); !edited) return edited;
  return WriteFileAtomically(file, image.bytes(), faults);
}

FileStatus SaveInto(FileImage& f, const fs::path& file, int n, const LevelRecord& level) {
  if (n < 1) return FileStatus::Fail(FileProblem::NoSuchLevel, file, "level " + std::to_string(n) + " requested");
  f.Put(n + 1, EncodeLevel(level));
  return FileStatus::Ok();
}

FileStatus InsertInto(FileImage& f, const fs::path& file, int p, const LevelRecord& level) {
  LevelFileHeader header = f.Header();
  const int c = header.levelCount;
  if (c >= 32767) return FileStatus::Fail(FileProblem::CountFull, file);
  const int oldCount = std::max(c, 0);
  if (p < 1 || p > oldCount + 1) return NoSuchLevel(file, p, c);
  if (FileStatus present = f.RequireLevels(p, c); !present) return present;

  header.levelCount = static_cast<std::int16_t>(c + 1);
  f.SetHeader(header);
  for (int k = c; k >= p; --k) f.Put(k + 2, f.Get(k + 1));  // the last level moves first
  f.Put(p + 1, EncodeLevel(level));
  return FileStatus::Ok();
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

}  // namespace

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

FileStatus DeleteLevel(const fs::path& file, int s, const AtomicWriteFaults& faults) {
  return Transact(file, nullptr, /*createWhenMissing=*/false, faults, [&](FileImage& f) { return DeleteFrom(f, file, s); });
}

FileResult<ListedLevelFile> ListedLevelFile::Read(const fs::path& file) {
  FileResult<ListedLevelFile> result;
  ListedLevelFile& listed = result.value;
  listed.m_file = file;
  // Non-blocking, so that a fifo in the file's place cannot hang the program.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!fd.valid()) {
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, file);
    listed.m_snapshot.exists = result.status.problem != FileProblem::Missing;
    return result;
  }
  listed.m_snapshot.exists = true;
  if (::fstat(fd.get(), &info) == 0) {
    listed.m_snapshot.identity = IdentityOf(info);
    listed.m_fileSize = static_cast<std::uintmax_t>(info.st_size);
  }
  auto bytes = ReadOpenFileStart(fd.get(), file, kListBytes, /*mustFit=*/false);
  if (!bytes.ok()) {
    result.status = bytes.status;
    return result;
  }
  listed.m_snapshot = SnapshotOf(listed.m_snapshot.identity, bytes.value);
  if (bytes.value.size() < kRecordSize) {
    result.status = FileStatus::Fail(FileProblem::ShortFile, file, "the header is incomplete");
    return result;
  }
  listed.m_list.levelCount = DecodeHeader(std::span<const std::uint8_t>(bytes.value).first<kRecordSize>()).levelCount;
  listed.m_list.names = listed.m_snapshot.names;
  return result;
}

LevelFileHeader ListedLevelFile::header() const {
  if (m_snapshot.header.size() < kRecordSize) return {};
  return DecodeHeader(std::span<const std::uint8_t>(m_snapshot.header).first<kRecordSize>());
}

FileResult<LevelRecord> ListedLevelFile::ReadLevel(int n) const {
  FileResult<LevelRecord> result;
  if (n < 1) {
    result.status = FileStatus::Fail(FileProblem::NoSuchLevel, m_file, "level " + std::to_string(n) + " requested");
    return result;
  }
  // No lock: every writer replaces the file whole, so one open reads one version of it.
  Descriptor fd(::open(m_file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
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
  if (::fstat(fd.get(), &info) != 0) {
    result.status = StatusFromErrno(errno, FileProblem::ReadFailed, m_file);
    return result;
  }
  const std::size_t needed = std::max(kListBytes, RecordOffset(n + 1) + kRecordSize);
  auto bytes = ReadOpenFileStart(fd.get(), m_file, needed, /*mustFit=*/false);
  if (!bytes.ok()) {
    result.status = bytes.status;
    return result;
  }
  if (SnapshotOf(IdentityOf(info), bytes.value) != m_snapshot) {
    result.status = FileStatus::Fail(FileProblem::Changed, m_file);
    return result;
  }
  const std::size_t offset = RecordOffset(n + 1);
  if (bytes.value.size() < offset + kRecordSize) {
    result.status = FileStatus::Fail(FileProblem::ShortFile, m_file,
                                     "level " + std::to_string(n) + " is missing from the file");
    return result;
  }
  result.value = DecodeLevel(std::span<const std::uint8_t>(bytes.value).subspan(offset).first<kRecordSize>());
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

FileStatus ListedLevelFile::DeleteLevel(int s, const AtomicWriteFaults& faults) const {
  return Transact(m_file, &m_snapshot, /*createWhenMissing=*/false, faults,
                  [&](FileImage& f) { return DeleteFrom(f, m_file, s); });
}

}  // namespace gv
