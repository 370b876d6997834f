// SPDX-License-Identifier: GPL-3.0-or-later
// Test Play's private folders: a folder stays while its editor or a game started from it lives, and
// a later start of the editor removes those that killed runs left behind, and nothing else.
#include "editor/test_play.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/level_fixtures.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Decodes the path the way Qt decodes file names, so that the result names the same file in Qt
// calls.
QString Q(const fs::path& p) { return QFile::decodeName(p.c_str()); }

// Creates the file or cuts an existing one down to a single byte. The temporary stream closes at
// the end of the statement, so the content is written on return.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// Sets the modification time back by 600 seconds, ten minutes, and leaves the access time as it
// is. Call it last: creating a file inside a folder renews the folder's modification time.
void MakeOld(const fs::path& path) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Lays out one entry for each reason to remove or keep a folder, runs the removal, then releases
// the locks and runs it again. The returned count and the entries left on disk are checked
// separately, so a wrong removal shows by name.
TEST(TestPlayFolders, AStartRemovesOnlyThisUsersFoldersThatNoLiveProcessHolds) {
  TempFolder temp;
  const fs::path outside = temp / "outside.txt";
  Touch(outside);
  struct Case {
    const char* name;
    enum { Unheld, Held, EditorHeld, NoLockOld, NoLockYoung, Link, File } kind;
    bool removed;
  };
  const Case cases[] = {
      {"mapsmith-test-play-killed", Case::Unheld, true},
      {"mapsmith-test-play-game-plays", Case::Held, false},
      {"mapsmith-test-play-editor-lives", Case::EditorHeld, false},
      {"mapsmith-test-play-earlier", Case::NoLockOld, true},   // an earlier version's, long unused
      {"mapsmith-test-play-making", Case::NoLockYoung, false},  // perhaps being made this moment
      {"mapsmith-test-play-link", Case::Link, false},
      {"mapsmith-test-play-file", Case::File, false},
      {"another-program-folder", Case::Unheld, false},
  };
  std::vector<int> held;
  for (const Case& c : cases) {
    const fs::path p = temp / c.name;
    switch (c.kind) {
      case Case::Unheld:
      case Case::Held:
      case Case::EditorHeld:
        fs::create_directory(p);
        Touch(p / "editor.lock");
        Touch(p / "in-use.lock");
        Touch(p / "test-play-1.dat");
        fs::create_symlink(outside, p / "a-link");  // removed as a link, never followed
        if (c.kind != Case::Unheld) {
          // A flock belongs to the open file description, not to the process, so a fresh open of
          // the same file within this test still finds it locked. The descriptor has to stay open
          // in held for as long as the folder should count as in use.
          const int fd = ::open((p / (c.kind == Case::Held ? "in-use.lock" : "editor.lock")).c_str(), O_RDONLY);
          ASSERT_EQ(::flock(fd, LOCK_EX), 0);
          held.push_back(fd);
        }
        break;
      case Case::NoLockOld:
      case Case::NoLockYoung:
        fs::create_directory(p);
        Touch(p / "test-play-1.dat");
        if (c.kind == Case::NoLockOld) MakeOld(p);
        break;
      case Case::Link:
        // The target has both lock files and nobody holds them, so being a link is all that keeps
        // this entry.
        fs::create_directory(temp / "target");
        Touch(temp / "target" / "in-use.lock");
        Touch(temp / "target" / "editor.lock");
        fs::create_directory_symlink(temp / "target", p);
        break;
      case Case::File: Touch(p); break;
    }
  }
  // The two are the killed run's folder and the old one without locks.
  EXPECT_EQ(RemoveOrphanedTestPlayFolders(Q(temp.path())), 2);
  // symlink_status looks at the link itself; plain exists would follow it and report on the
  // target.
  for (const Case& c : cases) EXPECT_EQ(fs::exists(fs::symlink_status(temp / c.name)), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(temp / "target" / "in-use.lock"));
  // Closing the descriptors drops the locks, so the Held and EditorHeld folders go in the second
  // run. The young folder, the link, the file and the other program's folder still stay.
  for (int fd : held) ::close(fd);
  EXPECT_EQ(RemoveOrphanedTestPlayFolders(Q(temp.path())), 2) << "their holders let go";
}

// TMPDIR for one test: the folders go where the test can see them all.
class PrivateTempPath {
public:
  // Reads the old value in the initializers, before the body overwrites it.
  explicit PrivateTempPath(const fs::path& folder) : m_had(qEnvironmentVariableIsSet("TMPDIR")), m_old(qgetenv("TMPDIR")) {
    qputenv("TMPDIR", folder.c_str());
  }
  ~PrivateTempPath() {
    if (m_had) {
      qputenv("TMPDIR", m_old);
    } else {
      qunsetenv("TMPDIR");
    }
  }

private:
  // Tells a variable that was unset from one that was empty, since qgetenv gives an empty array
  // for both.
  bool m_had;
  QByteArray m_old;
};

TEST(TestPlayFolders, AGameStartedFromAFolderKeepsItUntilTheGameEnds) {
  TempFolder temp;
  // Declared after temp, so TMPDIR is restored before the folder it names is deleted.
  const PrivateTempPath tmpdir(temp.path());
  // A stand-in for the game that tells its process id and then plays for a while.
  const fs::path game = temp / "Gobbler";
  const fs::path pidFile = temp / "game.pid";
  // exec puts sleep in the shell's place under the same process id, so the id written to the file
  // is that of the process that goes on running, and the signal below ends it.
  std::ofstream(game) << "#!/bin/sh\necho $$ > '" << pidFile.string() << "'\nexec sleep 60\n";
  fs::permissions(game, fs::perms::owner_all);

  QString folder;
  {
    TestPlay play(Q(game));
    ASSERT_FALSE(play.Play(BlankLevel()).has_value());
    folder = play.folder();
    ASSERT_TRUE(gv::testing::WaitFor([&] { return fs::exists(pidFile); }));
  }
  std::ifstream in(pidFile);
  pid_t pid = 0;
  in >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(QDir(folder).exists()) << "the game still plays from it, though its editor is gone";
  EXPECT_EQ(RemoveOrphanedTestPlayFolders(Q(temp.path())), 0);
  EXPECT_TRUE(QDir(folder).exists());

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
  // has reaped still counts as existing, so this also waits for that.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return ::kill(pid, 0) != 0; })) << "the game ended";
  EXPECT_EQ(RemoveOrphanedTestPlayFolders(Q(temp.path())), 1);
  EXPECT_FALSE(QDir(folder).exists());
}

TEST(TestPlayFolders, AFolderNoGamePlaysFromGoesWithItsEditor) {
  TempFolder temp;
  const PrivateTempPath tmpdir(temp.path());
  const fs::path game = temp / "Gobbler";
  std::ofstream(game) << "#!/bin/sh\n";
  fs::permissions(game, fs::perms::owner_all);
  QString folder;
  {
    // The second argument takes the place of the real launch: it reports success and starts
    // nothing, so no game ever holds the folder.
    TestPlay play(Q(game), [](const QString&, const QStringList&) { return true; });
    ASSERT_FALSE(play.Play(BlankLevel()).has_value());
    folder = play.folder();
    EXPECT_TRUE(folder.startsWith(Q(temp.path())));
    EXPECT_EQ(RemoveOrphanedTestPlayFolders(Q(temp.path())), 0) << "its editor holds it";
    // A new play object in its place (as tests do) lets the old folder go.
    play = TestPlay(Q(game), [](const QString&, const QStringList&) { return true; });
    EXPECT_FALSE(QDir(folder).exists());
    ASSERT_FALSE(play.Play(BlankLevel()).has_value());
    // Read again, because the new object makes a folder of its own and the last check must look at
    // that one.
    folder = play.folder();
  }
  EXPECT_FALSE(QDir(folder).exists());
}

}  // namespace
}  // namespace gv
