// SPDX-License-Identifier: GPL-3.0-or-later
// Atomic replacement: what a killed writer leaves behind, owners kept, creation that never replaces.
#include "shared/levelfile/atomic_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(".level.dat.tmp", 0) == 0) names.push_back(name);
  }
  return names;
}

// Runs a write of `bytes` in a child process that is killed (SIGKILL) when the write reaches `step`.
void KilledWrite(const fs::path& file, const Bytes& bytes, AtomicWriteStep step) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WriteFileAtomically(file, bytes, {[step](AtomicWriteStep s) {
                          if (s == step) ::raise(SIGKILL);
                          return false;
                        }});
    ::_exit(0);  // not reached at any step the write passes
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer was not killed";
}

void MakeOld(const fs::path& name) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

TEST(AtomicFile, AWriterKilledAtAnyStepLeavesTheOldFileAndNoLastingTemporary) {
  for (AtomicWriteStep step : {AtomicWriteStep::Write, AtomicWriteStep::Flush, AtomicWriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempFolder folder;
    const fs::path file = folder / "level.dat";
    const Bytes old(2 * 461, 7);
    WriteBytes(file, old);
    KilledWrite(file, Bytes(3 * 461, 9), step);
    EXPECT_EQ(ReadBytes(file), old) << "the old file is whole";

    // Until its content is complete the temporary has no name; killed just before the rename it
    // may have one, which the next write removes once it is clearly an orphan.
    const auto left = Temporaries(folder.path());
    EXPECT_EQ(left.size(), step == AtomicWriteStep::Rename ? 1u : 0u);
    for (const std::string& name : left) MakeOld(folder / name);
    ASSERT_TRUE(WriteFileAtomically(file, Bytes(461, 1)).ok());
    EXPECT_TRUE(Temporaries(folder.path()).empty());
    EXPECT_EQ(ReadBytes(file), Bytes(461, 1));
  }
}

TEST(AtomicFile, OnlyOrphansAreRemovedNeverAWritersTemporaryAtWork) {
  TempFolder folder;
  const fs::path file = folder / "level.dat";
  WriteBytes(file, Bytes(461, 1));
  struct Case {
    const char* name;
    bool old;
    bool locked;  // its writer is still at work
    bool removed;
  };
  const Case cases[] = {
      {".level.dat.tmp1", true, false, true},     // a killed writer's
      {".level.dat.tmp2", false, false, false},   // young: perhaps a writer that does not lock
      {".level.dat.tmp3", true, true, false},     // a slow writer still at work
      {".High.dat.tmp4", true, false, false},     // another file's
      {"level.dat.tmp5", true, false, false},     // not a temporary's name
  };
  std::vector<int> held;
  for (const Case& c : cases) {
    WriteBytes(folder / c.name, Bytes(10, 2));
    if (c.old) MakeOld(folder / c.name);
    if (c.locked) {
      const int fd = ::open((folder / c.name).c_str(), O_RDONLY);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      held.push_back(fd);
    }
  }
  EXPECT_EQ(RemoveOrphanedTemporaries(file), 1);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
  for (int fd : held) ::close(fd);
  EXPECT_EQ(RemoveOrphanedTemporaries(file), 1) << "its writer let go";
}

TEST(AtomicFile, OwnerGroupAndModeAreKept) {
  TempFolder folder;
  const fs::path file = folder / "level.dat";
  WriteBytes(file, Bytes(461, 1));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  const bool root = ::geteuid() == 0;
  const uid_t owner = root ? 4242 : ::geteuid();
  const gid_t group = root ? 4343 : ::getegid();
  ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
  ASSERT_TRUE(WriteFileAtomically(file, Bytes(461, 2)).ok());
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (!root) GTEST_SKIP() << "only root can show that another user's file stays theirs";
}

TEST(AtomicFile, CreatingNeverReplacesAFileThatAppearedMeanwhile) {
  TempFolder folder;
  const fs::path file = folder / "level.dat";
  ASSERT_TRUE(CreateFileAtomically(file, Bytes(461, 3)).ok());
  EXPECT_EQ(ReadBytes(file), Bytes(461, 3));
  const FileStatus again = CreateFileAtomically(file, Bytes(461, 4));
  EXPECT_EQ(again.problem, FileProblem::Changed);
  EXPECT_EQ(ReadBytes(file), Bytes(461, 3));
  EXPECT_TRUE(Temporaries(folder.path()).empty());
}

}  // namespace
}  // namespace gv
