#include "editor/test_play.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "shared/levelfile/atomic_file.h"
#include "shared/levelfile/descriptor.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderPrefix = "mapsmith-test-play-";
// The lock inside each folder that tells a folder in use from one a killed run left behind.
constexpr const char* kLockName = "in-use.lock";

fs::path ToPath(const QString& text) { return fs::path(QFile::encodeName(text).toStdString()); }

// Removes `folder` when no process holds its lock, or, for a folder without one, when it is old.
bool RemoveUnlessHeld(const fs::path& folder, const struct stat& info) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.valid()) return false;
  Descriptor lock(::openat(dir.get(), kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (lock.valid()) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) return false;  // an editor or a game uses it
  } else {
    if (errno != ENOENT) return false;
    const auto made = std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec));
    if (std::chrono::system_clock::now() - made < kUnlockedTestPlayFolderAge) return false;
  }
  // Private to this user, so nothing can be put into it meanwhile; links inside are removed, not followed.
  std::error_code ec;
  return fs::remove_all(folder, ec) > 0 && !ec;
}

}  // namespace

// A private folder (0700) for the play files, locked while in use. The lock's descriptor is
// inherited by every game started from it, so that the folder counts as in use for as long as any
// of them runs, even after this editor is gone.
class TestPlayFolder {
public:
  static std::unique_ptr<TestPlayFolder> Make(QString* problem) {
    QTemporaryDir made(QDir::tempPath() + "/" + kFolderPrefix + "XXXXXX");
    if (!made.isValid()) {
      *problem = made.errorString();
      return nullptr;
    }
    const fs::path path = ToPath(made.path());
    // No O_CLOEXEC: the games started from here keep the lock.
    Descriptor lock(::open((path / kLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!lock.valid() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
      *problem = QString::fromLocal8Bit(std::strerror(errno));
      return nullptr;
    }
    made.setAutoRemove(false);
    return std::unique_ptr<TestPlayFolder>(new TestPlayFolder(made.path(), std::move(lock)));
  }
  ~TestPlayFolder() {
    m_lock.reset();
    // Left for a later start when a game still plays from it.
    struct stat info {};
    if (::lstat(ToPath(m_path).c_str(), &info) == 0) RemoveUnlessHeld(ToPath(m_path), info);
  }
  const QString& path() const { return m_path; }
  QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

private:
  TestPlayFolder(QString path, Descriptor lock) : m_path(std::move(path)), m_lock(std::move(lock)) {}
  QString m_path;
  Descriptor m_lock;
};

TestPlay::TestPlay(QString gameProgram, Starter starter)
    : m_gameProgram(std::move(gameProgram)), m_starter(std::move(starter)) {}
TestPlay::TestPlay(TestPlay&&) noexcept = default;
TestPlay& TestPlay::operator=(TestPlay&&) noexcept = default;
TestPlay::~TestPlay() = default;

TestPlay::Starter TestPlay::DetachedStarter() {
  return [](const QString& program, const QStringList& arguments) {
    // Detached: closing the editor leaves the game running, and the other way round.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
  };
}

QString TestPlay::folder() const { return m_folder ? m_folder->path() : QString(); }

std::optional<QString> TestPlay::Play(const LevelRecord& level) {
  const QFileInfo game(m_gameProgram);
  if (!game.isFile() || !game.isExecutable()) {
    return QStringLiteral("The game was not found: %1 is missing or cannot be run.\n\n"
                          "Test Play starts the program Gobbler that lies beside Mapsmith.")
        .arg(QDir::toNativeSeparators(m_gameProgram));
  }
  if (!m_folder) {
    QString problem;
    m_folder = TestPlayFolder::Make(&problem);
    if (!m_folder) return QStringLiteral("Test Play could not make a folder for its level file: %1").arg(problem);
  }
  const QString file = m_folder->filePath(QStringLiteral("test-play-%1.dat").arg(++m_plays));
  std::vector<std::uint8_t> bytes;
  const RecordBytes header = EncodeHeader(MakeGameHeader(1));
  const RecordBytes record = EncodeLevel(level);
  bytes.insert(bytes.end(), header.begin(), header.end());
  bytes.insert(bytes.end(), record.begin(), record.end());
  const FileStatus written = CreateFileAtomically(ToPath(file), bytes);
  if (!written) {
    return QStringLiteral("Test Play could not write its level file.\n\n%1").arg(QString::fromStdString(written.Message()));
  }
  std::error_code ec;
  fs::permissions(ToPath(file), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  m_lastFile = file;
  if (!m_starter(m_gameProgram, {QStringLiteral("--level-file"), file, QStringLiteral("--level"), QStringLiteral("1")})) {
    return QStringLiteral("The game %1 could not be started.").arg(QDir::toNativeSeparators(m_gameProgram));
  }
  return std::nullopt;
}

QString GameProgramBeside(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("Gobbler")); }

int RemoveOrphanedTestPlayFolders(const QString& tempFolder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(ToPath(tempFolder), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path folder = it->path();
    if (folder.filename().string().rfind(kFolderPrefix, 0) != 0) continue;
    struct stat info {};
    // Only this user's own folders, and never a link that only looks like one.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) continue;
    if (RemoveUnlessHeld(folder, info)) ++removed;
  }
  return removed;
}

}  // namespace gv
