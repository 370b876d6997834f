// SPDX-License-Identifier: GPL-3.0-or-later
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
// The locks inside each folder that tell a folder in use from one a killed run left behind: the
// editor's own, and the one every game started from the folder shares with it.
constexpr const char* kEditorLockName = "editor.lock";
constexpr const char* kLockName = "in-use.lock";

fs::path ToPath(const QString& text) { return fs::path(QFile::encodeName(text).toStdString()); }

// Locks `name` in the folder open as `dir` unless another holder has it: false when one has.
// A missing lock file counts as free; `missing` says whether it was.
bool Take(int dir, const char* name, Descriptor& lock, bool* missing = nullptr) {
  lock = Descriptor(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (missing) *missing = !lock.valid() && errno == ENOENT;
  if (!lock.valid()) return errno == ENOENT;
  return ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0;
}

// Removes `folder` when no process holds its locks, or, for a folder without them (an earlier
// version's), when it is old. The editor's lock first: while it is held no sweep touches the lock
// the games share, so that the editor alone can tell, as it ends, whether a game still runs.
bool RemoveUnlessHeld(const fs::path& folder, const struct stat& info) {
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!dir.valid()) return false;
  Descriptor editor, games;
  bool unlocked = false;
  if (!Take(dir.get(), kEditorLockName, editor) || !Take(dir.get(), kLockName, games, &unlocked)) return false;
  if (unlocked) {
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
    Descriptor editor(::open((path / kEditorLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // No O_CLOEXEC: the games started from here keep this lock.
    Descriptor games(::open((path / kLockName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!editor.valid() || !games.valid() || ::flock(editor.get(), LOCK_EX | LOCK_NB) != 0 ||
        ::flock(games.get(), LOCK_EX | LOCK_NB) != 0) {
      *problem = QString::fromLocal8Bit(std::strerror(errno));
      return nullptr;
    }
    made.setAutoRemove(false);
    return std::unique_ptr<TestPlayFolder>(new TestPlayFolder(made.path(), std::move(editor), std::move(games)));
  }
  ~TestPlayFolder() {
    // Still holding the editor's lock, which keeps sweeps away: the games' lock is free as soon as
    // this editor lets go of it, unless a game still plays from the folder. Such a folder is left
    // for a later start.
    m_games.reset();
    const fs::path path = ToPath(m_path);
    Descriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Descriptor games;
    if (dir.valid() && Take(dir.get(), kLockName, games)) {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  }
  const QString& path() const { return m_path; }
  QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

private:
  TestPlayFolder(QString path, Descriptor editor, Descriptor games)
      : m_path(std::move(path)), m_editor(std::move(editor)), m_games(std::move(games)) {}
  QString m_path;
  Descriptor m_editor;  // this editor's alone
  Descriptor m_games;   // shared with every game started from the folder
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
