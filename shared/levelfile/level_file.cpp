#include "shared/levelfile/level_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  // Loads the file; a missing or empty file gives an empty image when `createWhenMissing`.
  static FileResult<FileImage> Load(const fs::path& file, bool createWhenMissing) {
    FileResult<FileImage> result;
    result.value.m_path = file;
    auto bytes = ReadWholeFile(file);
    if (!bytes.ok()) {
      if (bytes.status.problem == FileProblem::Missing && createWhenMissing) return result;
      result.status = bytes.status;
      return result;
    }
    result.value.m_bytes = std::move(bytes.value);
    if (!result.value.m_bytes.empty() && result.value.m_bytes.size() < kRecordSize) {
      result.status = FileStatus::Fail(FileProblem::ShortFile, file, "the header is incomplete");
    }
    return result;
  }

  // A file without its header (missing or empty) reads as an all-zero header, as a fresh file would.
  LevelFileHeader Header() const {
    if (m_bytes.empty()) return LevelFileHeader{};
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

  FileStatus Commit(const AtomicWriteFaults& faults) const { return WriteFileAtomically(m_path, m_bytes, faults); }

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
  auto image = FileImage::Load(file, /*createWhenMissing=*/true);
  if (!image.ok()) return image.status;
  image.value.Put(n + 1, EncodeLevel(level));
  return image.value.Commit(faults);
}

FileStatus InsertLevel(const fs::path& file, int p, const LevelRecord& level, const AtomicWriteFaults& faults) {
  auto image = FileImage::Load(file, /*createWhenMissing=*/true);
  if (!image.ok()) return image.status;
  FileImage& f = image.value;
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
  return f.Commit(faults);
}

FileStatus DeleteLevel(const fs::path& file, int s, const AtomicWriteFaults& faults) {
  auto image = FileImage::Load(file, /*createWhenMissing=*/false);
  if (!image.ok()) return image.status;
  FileImage& f = image.value;
  LevelFileHeader header = f.Header();
  const int c = header.levelCount;
  if (s < 1 || s > c) return NoSuchLevel(file, s, c);
  if (FileStatus present = f.RequireLevels(s, c); !present) return present;

  header.levelCount = static_cast<std::int16_t>(c - 1);
  f.SetHeader(header);
  for (int k = s + 1; k <= c; ++k) f.Put(k, f.Get(k + 1));
  return f.Commit(faults);
}

}  // namespace gv
