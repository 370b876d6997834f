// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/datadir/data_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace gv {

namespace fs = std::filesystem;

namespace {

// Decides which folder holds the levels and scores, and prepares it. The plan prefers the folder
// beside a program that is not installed, then the user's data folder, and falls back to reading
// levels with a stated reason why nothing can be saved. Planning leaves nothing behind; choosing
// carries the plan out by making the folders and copying the delivered levels in, and turns a
// failure there into the same read-only fallback. The checks on the file system can be replaced by
// the caller. The last two functions put the outcome into words for the player.
constexpr const char* kUserFolderName = "gobbler-vortex";

std::string SystemWords(int error) { return std::strerror(error); }

// A name in `folder` that no other process is likely to pick at the same moment.
fs::path FreshName(const fs::path& folder, const std::string& stem) {
  std::random_device entropy;
  // Gives a hidden name such as .level.dat.seed.4711.123456. A clash is still possible, so the
  // callers open it with O_EXCL.
  return folder / ("." + stem + "." + std::to_string(::getpid()) + "." + std::to_string(entropy() % 1000000000u));
}

// Owns one file descriptor and closes it on every way out of a scope. A negative value means none
// is held. Copying is barred because two owners would close the same number twice.
class Descriptor {
public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  // Hands the descriptor to the caller, who must close it; the destructor then does nothing.
  int release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
  }

private:
  int m_fd;
};

bool Exists(const fs::path& path) {
  // lstat does not follow links, so a dangling link counts as existing and its name as taken.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Creates the missing folders of `folder` with mode 0700.
bool MakeFolders(const fs::path& folder, std::string& error) {
  fs::path built;
  for (const fs::path& part : folder) {
    built /= part;
    // An existing name is accepted here even if it is a file; the check after the loop makes sure
    // that the last one really is a folder.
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
  // write() may take fewer bytes than asked or be interrupted by a signal, so the rest is offered
  // again until all is out.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  // Flushes the folder's entry for a new name, so that it survives a crash. This is best effort: a
  // failure is ignored, as the file itself is already in place.
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

bool IsAbsolute(const std::optional<std::string>& path) { return path && !path->empty() && path->front() == '/'; }

int WriteAccess(const fs::path& folder) {
  // Creating a file needs both write and search permission on the folder. The error number is
  // returned rather than a yes or no, so that the player can be told the reason.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::optional<std::uintmax_t> FreeBytes(const fs::path& folder) {
  struct statvfs st {};
  if (::statvfs(folder.c_str(), &st) != 0) return std::nullopt;
  // Counts the blocks open to ordinary users, not those reserved for root.
  return static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
}

// Fills each check the caller left null with the real one, so a test can replace just those it
// needs.
FolderChecks WithDefaults(FolderChecks checks) {
  if (checks.canCreateFiles == nullptr) checks.canCreateFiles = CanCreateFilesIn;
  if (checks.writeAccess == nullptr) checks.writeAccess = WriteAccess;
  if (checks.freeBytes == nullptr) checks.freeBytes = FreeBytes;
  return checks;
}

fs::path Delivered(const ProgramLayout& layout) { return layout.dataRoot / kGameDataFolderName; }

// Room for the folders, a hall of fame and the atomic rewrite of a small level file, beside the
// copy of the delivered levels.
constexpr std::uintmax_t kRoomBesideTheCopy = 64 * 1024;

// Why the user's game folder could not be made, written and given its levels; empty when it can.
// Decided from what exists, without creating anything.
std::string UserFolderProblem(const fs::path& folder, const fs::path& deliveredLevels, const FolderChecks& checks) {
  fs::path existing = folder;
  while (!Exists(existing) && existing.has_relative_path()) existing = existing.parent_path();
  // Names the ancestor that is at fault too, as in "cannot create /a/b/game: /a: Permission
  // denied".
  const std::string where = existing == folder ? folder.string() + ": " : "cannot create " + folder.string() + ": " + existing.string() + ": ";
  struct stat st {};
  if (::stat(existing.c_str(), &st) != 0) return where + SystemWords(errno);
  if (!S_ISDIR(st.st_mode)) return where + "not a folder";
  if (const int error = checks.writeAccess(existing); error != 0) return where + SystemWords(error);
  // With no level.dat yet and delivered levels of 10000 bytes, 65536 + 10000 = 75536 bytes must be
  // free. If the free space cannot be found out, this check is passed over.
  std::uintmax_t needed = kRoomBesideTheCopy;
  if (!Exists(folder / "level.dat")) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(deliveredLevels, ec);
    if (!ec) needed += size;
  }
  if (const std::optional<std::uintmax_t> room = checks.freeBytes(existing); room && *room < needed) {
    return where + SystemWords(ENOSPC);
  }
  return {};
}

// The folder read when nothing can be saved: the user's own levels where an earlier run left
// them (they are the ones the user edits), otherwise the delivered levels.
DataFolder ReadOnly(const ProgramLayout& layout, const fs::path& user, std::string problem) {
  struct stat st {};
  if (!user.empty() && ::stat((user / "level.dat").c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    return {user, false, std::move(problem)};
  }
  return {Delivered(layout), false, std::move(problem)};
}

}  // namespace

UserHome CurrentUserHome() {
  UserHome user;
  if (const char* value = std::getenv("XDG_DATA_HOME")) user.xdgDataHome = value;
  if (const char* value = std::getenv("HOME")) user.home = value;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no size, hence the fallback. The loop below doubles
  // the buffer while the entry does not fit, and stops at 1 MiB.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (found != nullptr && found->pw_dir != nullptr) user.accountHome = found->pw_dir;
  return user;
}

// An absolute XDG_DATA_HOME wins, then HOME, then the home in the account entry; relative or empty
// values are passed over. HOME=/home/u gives /home/u/.local/share. An empty path means that no
// home was found.
fs::path DataHome(const UserHome& user) {
  if (IsAbsolute(user.xdgDataHome)) return *user.xdgDataHome;
  std::optional<std::string> home = user.home;
  if (!IsAbsolute(home)) home = user.accountHome;
  if (!IsAbsolute(home)) return {};
  return fs::path(*home) / ".local" / "share";
}

fs::path UserGameFolder(const fs::path& dataHome) { return dataHome / kUserFolderName / "game"; }

// Really creates a file and removes it, which also catches what permission bits do not show, such
// as a read-only file system. Only a name clash is worth another try.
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

// Writes a complete copy under a temporary name and then gives it the target's name, so that no
// reader sees half a file. An existing target is kept, since it may hold the user's own edits.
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

  // The temporary file must lie in the target's folder, because neither link() nor rename() works
  // across file systems.
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const fs::path temp = FreshName(folder, target.filename().string() + ".seed");
  Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) return fail(temp.string() + ": " + SystemWords(errno));
  auto failAndClean = [&](int errnum) {
    ::unlink(temp.c_str());
    return fail(target.string() + ": " + SystemWords(errnum));
  };
  if (!WriteAll(fd.get(), bytes)) return failAndClean(errno);
  // The bytes must reach the disk before the name does, or a crash could leave an empty or partial
  // file under the final name.
  if (::fsync(fd.get()) != 0) return failAndClean(errno);
  // Closed by hand because close() can still report a write error, which the destructor would
  // ignore.
  if (::close(fd.release()) != 0) return failAndClean(errno);

  // link() refuses to replace an existing name, unlike rename(): a copy that appeared meanwhile
  // (the other program starting at the same moment) is kept.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    SyncFolder(folder);
    return SeedOutcome::Copied;
  }
  // Kept at once, because the unlink calls below may change errno.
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

DataFolder PlanDataFolder(const ProgramLayout& layout, const fs::path& dataHome, const FolderChecks& given) {
  const FolderChecks checks = WithDefaults(given);
  // An installed program skips this branch, so its delivered folder can be read from but is not
  // chosen for saving.
  if (!layout.installed) {
    const fs::path own = Delivered(layout);
    // While gobbler/game/ does not exist, the folder that would hold it decides.
    fs::path probe = own;
    while (!Exists(probe) && probe != layout.programFolder && probe.has_relative_path()) probe = probe.parent_path();
    if (checks.canCreateFiles(probe)) return {own, true, {}};
  }
  if (dataHome.empty() || !dataHome.is_absolute()) {
    return ReadOnly(layout, {}, "there is no data folder for this user (neither XDG_DATA_HOME nor HOME names one)");
  }
  const fs::path user = UserGameFolder(dataHome);
  if (std::string problem = UserFolderProblem(user, Delivered(layout) / "level.dat", checks); !problem.empty()) {
    return ReadOnly(layout, user, std::move(problem));
  }
  return {user, false, {}};
}

DataFolder ChooseDataFolder(const ProgramLayout& layout, const fs::path& dataHome, const FolderChecks& checks) {
  DataFolder plan = PlanDataFolder(layout, dataHome, checks);
  // A portable or read-only plan needs no preparation and is returned before anything is created.
  if (plan.portable || !plan.writable()) return plan;
  const fs::path& user = plan.folder;
  std::string error;
  if (!MakeFolders(user, error)) return ReadOnly(layout, user, "cannot create " + error);
  // A missing source is not a failure, and neither is a level file already there; the plan stands
  // in both cases.
  if (SeedFile(Delivered(layout) / "level.dat", user / "level.dat", &error) == SeedOutcome::Failed) {
    return ReadOnly(layout, user, "cannot copy the levels: " + error);
  }
  return plan;
}

std::string DescribeDataFolder(const DataFolder& choice) {
  const std::string folder = choice.folder.string();
  if (choice.portable) return "Levels and scores are kept beside the program, in " + folder + ".";
  if (choice.writable()) return "Levels and scores are kept in your data folder, " + folder + ".";
  return "Levels are read from " + folder + "; levels and scores cannot be saved: " + choice.problem + ".";
}

// Meant for a choice that carries a problem, as the text quotes it as the reason.
std::string ScoresNotKeptNotice(const DataFolder& choice) {
  return "Gobbler Vortex cannot keep your scores: " + choice.problem + ".\n\nYou can play the levels of " +
         choice.folder.string() + ", but the hall of fame will not remember the scores of this session.";
}

}  // namespace gv
