#include "shared/datadir/data_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserFolderName = "gobbler-vortex";

std::string SystemWords(int error) { return std::strerror(error); }

// A name in `folder` that no other process is likely to pick at the same moment.
fs::path FreshName(const fs::path& folder, const std::string& stem) {
  std::random_device entropy;
  return folder / ("." + stem + "." + std::to_string(::getpid()) + "." + std::to_string(entropy() % 1000000000u));
}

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

bool Exists(const fs::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Creates the missing folders of `folder` with mode 0700.
bool MakeFolders(const fs::path& folder, std::string& error) {
  fs::path built;
  for (const fs::path& part : folder) {
    built /= part;
    if (::mkdir(built.c_str(), 0700) == 0 || errno == EEXIST) continue;
    error = built.string() + ": " + SystemWords(errno);
    return false;
  }
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder.string() + ": not a folder";
    return false;
  }
  return true;
}

bool WriteAll(int fd, const std::vector<char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

fs::path UserGameFolder(const fs::path& dataHome) { return dataHome / kUserFolderName / "game"; }

bool CanCreateFilesIn(const fs::path& folder) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path probe = FreshName(folder, "write-probe");
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

SeedOutcome SeedFile(const fs::path& source, const fs::path& target, std::string* error) {
  auto fail = [&](std::string words) {
    if (error != nullptr) *error = std::move(words);
    return SeedOutcome::Failed;
  };
  if (Exists(target)) return SeedOutcome::Kept;

  std::ifstream in(source, std::ios::binary);
  if (!in) return Exists(source) ? fail(source.string() + ": cannot be read") : SeedOutcome::NoSource;
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return fail(source.string() + ": read error");

  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const fs::path temp = FreshName(folder, target.filename().string() + ".seed");
  Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) return fail(temp.string() + ": " + SystemWords(errno));
  auto failAndClean = [&](int errnum) {
    ::unlink(temp.c_str());
    return fail(target.string() + ": " + SystemWords(errnum));
  };
  if (!WriteAll(fd.get(), bytes)) return failAndClean(errno);
  if (::fsync(fd.get()) != 0) return failAndClean(errno);
  if (::close(fd.release()) != 0) return failAndClean(errno);

  // link() refuses to replace an existing name, unlike rename(): a copy that appeared meanwhile
  // (the other program starting at the same moment) is kept.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    SyncFolder(folder);
    return SeedOutcome::Copied;
  }
  const int linkError = errno;
  if (linkError == EEXIST) {
    ::unlink(temp.c_str());
    return SeedOutcome::Kept;
  }
  // File systems without hard links: a rename, after one more look.
  if (linkError == EPERM || linkError == EOPNOTSUPP || linkError == ENOSYS || linkError == EMLINK) {
    if (Exists(target)) {
      ::unlink(temp.c_str());
      return SeedOutcome::Kept;
    }
    if (::rename(temp.c_str(), target.c_str()) == 0) {
      SyncFolder(folder);
      return SeedOutcome::Copied;
    }
    return failAndClean(errno);
  }
  return failAndClean(linkError);
}

DataFolder PlanDataFolder(const fs::path& programFolder, const fs::path& dataHome,
                          bool (*canCreateFiles)(const fs::path&)) {
  const fs::path installed = programFolder / "gobbler" / "game";

  // While gobbler/game/ does not exist, the folder that would hold it decides.
  fs::path probe = installed;
  while (!Exists(probe) && probe != programFolder && probe.has_parent_path()) probe = probe.parent_path();
  if (canCreateFiles(probe)) return {installed, true, {}};

  if (dataHome.empty() || !dataHome.is_absolute()) {
    return {installed, false, "there is no data folder for this user (HOME is not set)"};
  }
  return {UserGameFolder(dataHome), false, {}};
}

DataFolder ChooseDataFolder(const fs::path& programFolder, const fs::path& dataHome,
                            bool (*canCreateFiles)(const fs::path&)) {
  DataFolder plan = PlanDataFolder(programFolder, dataHome, canCreateFiles);
  if (plan.portable || !plan.problem.empty()) return plan;
  const fs::path installed = programFolder / "gobbler" / "game";
  const fs::path& user = plan.folder;
  std::string error;
  if (!MakeFolders(user, error)) return {installed, false, "cannot create " + error};
  if (SeedFile(installed / "level.dat", user / "level.dat", &error) == SeedOutcome::Failed) {
    return {installed, false, "cannot copy the levels: " + error};
  }
  return plan;
}

std::string DescribeDataFolder(const DataFolder& choice) {
  const std::string folder = choice.folder.string();
  if (choice.portable) return "Levels and scores are kept beside the program, in " + folder + ".";
  if (choice.problem.empty()) return "Levels and scores are kept in your data folder, " + folder + ".";
  return "Levels are read from the installed folder " + folder + " and cannot be saved: " + choice.problem + ".";
}

}  // namespace gv
