// SPDX-License-Identifier: GPL-3.0-or-later
// Commands on level.dat as a list read it: they act only on the file that was listed.
#include "shared/levelfile/level_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

using testing::DistinctLevel;
using testing::LevelFileBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

LevelRecord Named(std::string_view name) {
  LevelRecord level = DistinctLevel(static_cast<std::uint8_t>(name[0]));
  level.name = MakeTextField(name);
  return level;
}

class ListedLevelFileTest : public ::testing::Test {
protected:
  TempFolder folder;
  fs::path file = folder / "level.dat";
  LevelRecord A = Named("A"), B = Named("B"), C = Named("C");

  ListedLevelFile List() {
    auto listed = ListedLevelFile::Read(file);
    EXPECT_TRUE(listed.ok()) << listed.status.Message();
    return listed.value;
  }
};

TEST_F(ListedLevelFileTest, ReadsTheListAndWhatItWasReadFrom) {
  Bytes bytes = LevelFileBytes({A, B, C});
  WriteBytes(file, bytes);
  const ListedLevelFile listed = List();
  EXPECT_EQ(listed.list().levelCount, 3);
  EXPECT_EQ(listed.list().names, (std::vector<std::string>{FieldText(A.name), FieldText(B.name), FieldText(C.name)}));
  EXPECT_TRUE(listed.snapshot().exists);
  EXPECT_EQ(listed.snapshot().size, bytes.size());
  EXPECT_EQ(listed.snapshot().contentHash, ContentHash(bytes)) << "of the whole file";
  EXPECT_EQ(listed.fileSize(), bytes.size());
  EXPECT_EQ(listed.header(), MakeGameHeader(3));
  EXPECT_EQ(listed.ReadLevel(2).value, B);

  // The same rules as ReadLevelList: a count beyond the records lists blank names.
  WriteBytes(file, LevelFileBytes({A}));
  bytes = ReadBytes(file);
  bytes[0] = 3;
  WriteBytes(file, bytes);
  EXPECT_EQ(List().list().names, (std::vector<std::string>{FieldText(A.name), std::string(32, ' '), std::string(32, ' ')}));
  EXPECT_EQ(ReadLevelList(file).value.names, List().list().names);

  // A failed read still says what it found.
  fs::remove(file);
  auto missing = ListedLevelFile::Read(file);
  EXPECT_EQ(missing.status.problem, FileProblem::Missing);
  EXPECT_FALSE(missing.value.snapshot().exists);
  WriteBytes(file, Bytes(100, 0));
  auto shortFile = ListedLevelFile::Read(file);
  EXPECT_EQ(shortFile.status.problem, FileProblem::ShortFile);
  EXPECT_TRUE(shortFile.value.snapshot().exists);
}

TEST_F(ListedLevelFileTest, CommandsOnTheFileAsListedWork) {
  WriteBytes(file, LevelFileBytes({A, B, C}));
  ASSERT_TRUE(List().DeleteLevel(1).ok());
  ASSERT_TRUE(List().InsertLevel(3, A).ok());
  ASSERT_TRUE(List().SaveLevel(1, C).ok());
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({C, C, A}));
  ASSERT_TRUE(List().SwapLevels(3, 2).ok());
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({C, A, C}));
  ASSERT_TRUE(List().SwapLevels(1, 2).ok());
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({A, C, C}));
  EXPECT_EQ(List().SwapLevels(3, 4).problem, FileProblem::NoSuchLevel);
  EXPECT_EQ(List().SwapLevels(0, 1).problem, FileProblem::NoSuchLevel);
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({A, C, C}));

  // A file missing when listed is created, with the game's header.
  fs::remove(file);
  auto missing = ListedLevelFile::Read(file);
  ASSERT_TRUE(missing.value.InsertLevel(1).ok());
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({BlankLevel()}));
}

// What another program may do between the list read and a command.
struct OtherProgram {
  const char* what;
  std::function<void(const fs::path& file)> act;
  FileProblem expected;
  bool sameContents = false;  // the contents stay as listed: only the file's times, status or inode change
};

// The file's modification time, as a program that keeps it (cp -p, rsync -t, a sync tool) sets it back.
struct timespec ModifiedTime(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_mtim;
}
void SetModifiedTime(const fs::path& file, struct timespec when) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}
// Writes one byte at `offset` in place, keeping the file's modification time.
void PokeInPlace(const fs::path& file, std::size_t offset, char byte) {
  const struct timespec before = ModifiedTime(file);
  {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(offset));
    out.put(byte);
  }
  SetModifiedTime(file, before);
}

TEST_F(ListedLevelFileTest, AFileChangedByAnotherProgramIsLeftAlone) {
  const std::size_t boardCell = 2 * kRecordSize + 34 + 7;  // a cell of level 2's board
  const OtherProgram others[] = {
      {"deletes level 1", [](const fs::path& f) { ASSERT_TRUE(DeleteLevel(f, 1).ok()); }, FileProblem::Changed},
      {"inserts a level", [](const fs::path& f) { ASSERT_TRUE(InsertLevel(f, 1).ok()); }, FileProblem::Changed},
      {"saves a level under the same name",
       [this](const fs::path& f) {
         LevelRecord b = B;
         b.board[0] = 4;
         ASSERT_TRUE(SaveLevel(f, 2, b).ok());
       },
       FileProblem::Changed},
      {"renames a level in place (same file)",
       [](const fs::path& f) {
         std::fstream out(f, std::ios::binary | std::ios::in | std::ios::out);
         out.seekp(static_cast<std::streamoff>(kRecordSize + 2));
         out.put('Z');
       },
       FileProblem::Changed},
      {"renames a new file over it, without the lock",
       [this](const fs::path& f) {
         LevelRecord b = B;
         b.board[9] = 0;
         WriteBytes(folder / "new.dat", LevelFileBytes({A, b, C}));
         fs::rename(folder / "new.dat", f);
       },
       FileProblem::Changed},
      {"renames an identical copy over it",
       [this](const fs::path& f) {
         WriteBytes(folder / "copy.dat", ReadBytes(f));
         fs::rename(folder / "copy.dat", f);
       },
       FileProblem::Changed, true},
      {"renames twice, so that the file's inode comes back, with a board cell changed",
       [this, boardCell](const fs::path& f) {
         const struct timespec listedTime = ModifiedTime(f);
         fs::create_hard_link(f, folder / "kept.dat");  // the listed inode
         WriteBytes(folder / "new.dat", ReadBytes(f));
         fs::rename(folder / "new.dat", f);
         PokeInPlace(folder / "kept.dat", boardCell, 4);
         SetModifiedTime(folder / "kept.dat", listedTime);
         fs::rename(folder / "kept.dat", f);
       },
       FileProblem::Changed},
      {"rewrites a board cell in place, keeping the modification time",
       [boardCell](const fs::path& f) { PokeInPlace(f, boardCell, 4); }, FileProblem::Changed},
      {"truncates it and writes other levels of the same length (cp other.dat level.dat)",
       [this](const fs::path& f) { WriteBytes(f, LevelFileBytes({A, C, B})); }, FileProblem::Changed},
      {"truncates it and writes the same bytes back", [](const fs::path& f) { WriteBytes(f, ReadBytes(f)); },
       FileProblem::Changed, true},
      {"only touches it",
       [](const fs::path& f) {
         struct timespec later = ModifiedTime(f);
         later.tv_sec += 2;
         SetModifiedTime(f, later);
       },
       FileProblem::Changed, true},
      {"only changes its permissions",
       [](const fs::path& f) { fs::permissions(f, fs::perms::group_write, fs::perm_options::add); }, FileProblem::Changed,
       true},
      {"deletes the file", [](const fs::path& f) { fs::remove(f); }, FileProblem::Vanished},
      {"moves the file away", [this](const fs::path& f) { fs::rename(f, folder / "elsewhere.dat"); },
       FileProblem::Vanished},
  };
  struct Command {
    const char* what;
    std::function<FileStatus(const ListedLevelFile&)> run;
  };
  const Command commands[] = {
      {"Select", [](const ListedLevelFile& l) { return l.ReadLevel(1).status; }},
      {"Save As", [this](const ListedLevelFile& l) { return l.SaveLevel(1, C); }},
      {"Insert", [](const ListedLevelFile& l) { return l.InsertLevel(1); }},
      {"Delete", [](const ListedLevelFile& l) { return l.DeleteLevel(1); }},
      {"Move", [](const ListedLevelFile& l) { return l.SwapLevels(1, 2); }},
  };
  for (const OtherProgram& other : others) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(command.what) + " after another program " + other.what);
      for (const char* name : {"elsewhere.dat", "new.dat", "copy.dat", "kept.dat"}) fs::remove(folder / name);
      WriteBytes(file, LevelFileBytes({A, B, C}));
      const ListedLevelFile listed = List();
      other.act(file);
      const bool exists = fs::exists(file);
      const Bytes before = exists ? ReadBytes(file) : Bytes{};
      const FileStatus status = command.run(listed);
      EXPECT_EQ(status.problem, other.expected) << status.Message();
      EXPECT_NE(status.Message().find(file.string()), std::string::npos);
      // A change of the times, the status or the inode alone is said as such.
      EXPECT_EQ(status.detail.find("same contents") != std::string::npos ||
                    status.detail.find("contents are the same") != std::string::npos,
                other.sameContents)
          << status.Message();
      EXPECT_EQ(fs::exists(file), exists) << "nothing is created";
      if (exists) {
        EXPECT_EQ(ReadBytes(file), before) << "nothing is written";
      }
    }
  }
}

// Another program writes in place while a command builds the new file: the command must not rename
// its file over that change. The hook's moment is just before the rename, after the first check.
TEST_F(ListedLevelFileTest, AWriteInPlaceDuringACommandStopsItBeforeTheRename) {
  const std::size_t boardCell = 2 * kRecordSize + 34 + 7;
  struct Command {
    const char* what;
    std::function<FileStatus(const ListedLevelFile&, const AtomicWriteFaults&)> run;
  };
  const Command commands[] = {
      {"Save As", [this](const ListedLevelFile& l, const AtomicWriteFaults& f) { return l.SaveLevel(1, C, f); }},
      {"Insert", [](const ListedLevelFile& l, const AtomicWriteFaults& f) { return l.InsertLevel(1, BlankLevel(), f); }},
      {"Delete", [](const ListedLevelFile& l, const AtomicWriteFaults& f) { return l.DeleteLevel(1, f); }},
      {"Move", [](const ListedLevelFile& l, const AtomicWriteFaults& f) { return l.SwapLevels(1, 2, f); }},
      {"Save without a list", [this](const ListedLevelFile&, const AtomicWriteFaults& f) { return SaveLevel(file, 1, C, f); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.what);
    WriteBytes(file, LevelFileBytes({A, B, C}));
    const ListedLevelFile listed = List();
    Bytes theirs;
    const AtomicWriteFaults otherProgram{[&](AtomicWriteStep step) {
      if (step == AtomicWriteStep::Rename) {
        PokeInPlace(file, boardCell, 4);
        theirs = ReadBytes(file);
      }
      return false;
    }};
    const FileStatus status = command.run(listed, otherProgram);
    EXPECT_EQ(status.problem, FileProblem::Changed) << status.Message();
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ReadBytes(file), theirs) << "their change stands";
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1) << "no temporary is left behind";
  }
}

TEST(LevelFileSnapshot, TheHashCoversTheWholeFileAndTellsContentsApartWhereTheStatusIsTheSame) {
  struct stat info {};
  info.st_size = 3 * static_cast<off_t>(kRecordSize);
  info.st_ino = 7;
  const Bytes bytes = LevelFileBytes({DistinctLevel(1), DistinctLevel(2)});
  Bytes lastByte = bytes;
  lastByte.back() ^= 1;
  Bytes firstByte = bytes;
  firstByte.front() ^= 1;
  const LevelFileSnapshot listed = SnapshotOf(info, bytes);
  EXPECT_TRUE(listed.exists);
  EXPECT_EQ(listed.size, bytes.size());
  EXPECT_EQ(listed, SnapshotOf(info, Bytes(bytes)));
  EXPECT_NE(listed, SnapshotOf(info, lastByte));
  EXPECT_NE(listed, SnapshotOf(info, firstByte));
  // Each part of the file's status on its own.
  const std::function<void(struct stat&)> changes[] = {
      [](struct stat& s) { s.st_ctim.tv_nsec = 1; }, [](struct stat& s) { s.st_mtim.tv_sec = 1; },
      [](struct stat& s) { s.st_ino = 8; },          [](struct stat& s) { s.st_dev = 1; },
      [](struct stat& s) { s.st_size -= 1; },
  };
  for (const auto& change : changes) {
    struct stat other = info;
    change(other);
    EXPECT_NE(listed, SnapshotOf(other, bytes));
  }
}

TEST_F(ListedLevelFileTest, AFileCreatedAfterAListOfNoFileIsLeftAlone) {
  auto missing = ListedLevelFile::Read(file);
  ASSERT_FALSE(missing.value.snapshot().exists);
  WriteBytes(file, LevelFileBytes({A}));
  const Bytes theirs = ReadBytes(file);
  EXPECT_EQ(missing.value.InsertLevel(1).problem, FileProblem::Changed);
  EXPECT_EQ(missing.value.SaveLevel(1, B).problem, FileProblem::Changed);
  EXPECT_EQ(missing.value.ReadLevel(1).status.problem, FileProblem::Changed);
  EXPECT_EQ(ReadBytes(file), theirs);
}

// Two editors at once: the second command waits for the first one's lock, then sees its result.
TEST_F(ListedLevelFileTest, ACommandWaitsForAnotherWritersLockAndThenSeesItsChange) {
  WriteBytes(file, LevelFileBytes({A, B, C}));
  const ListedLevelFile mine = List();

  auto held = FileLock::Acquire(file);
  ASSERT_TRUE(held.ok());
  std::atomic<bool> started{false};
  FileStatus status;
  std::thread second([&] {
    started = true;
    status = mine.SaveLevel(1, C);  // waits: the other writer holds the lock
  });
  while (!started) std::this_thread::yield();
  // Most likely the second command is polling the lock by now; if not, it finds the new file anyway.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The other writer finishes its own read-modify-write (Delete level 1) while holding the lock.
  {
    Bytes replaced = LevelFileBytes({B, C});
    const Bytes old = ReadBytes(file);
    replaced.insert(replaced.end(), old.end() - static_cast<std::ptrdiff_t>(kRecordSize), old.end());
    ASSERT_TRUE(WriteFileAtomically(file, replaced).ok());
  }
  held.value = FileLock();  // lets go
  second.join();
  EXPECT_EQ(status.problem, FileProblem::Changed) << status.Message();
  EXPECT_EQ(ListedLevelFile::Read(file).value.list().levelCount, 2) << "the other writer's delete stands";
}

// The lock waited for while its holder replaced the file guards nothing; the one taken is on the
// file the path names when the wait ends, and a command without a list acts on that file.
TEST_F(ListedLevelFileTest, ALockWaitedForWhileTheFileWasReplacedIsTakenOnTheNewFile) {
  // The waiter: a bare lock, then a command of another editor, which has no list.
  for (const bool command : {false, true}) {
    SCOPED_TRACE(command ? "a command without a list" : "the lock");
    WriteBytes(file, LevelFileBytes({A, B, C}));
    auto held = FileLock::Acquire(file);
    ASSERT_TRUE(held.ok());
    std::atomic<bool> started{false};
    FileResult<FileLock> waited;
    FileStatus saved;
    std::thread second([&] {
      started = true;
      if (command) {
        saved = SaveLevel(file, 1, C);
      } else {
        waited = FileLock::Acquire(file);
      }
    });
    while (!started) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(WriteFileAtomically(file, LevelFileBytes({B, C})).ok());
    struct stat replaced {};
    ASSERT_EQ(::stat(file.c_str(), &replaced), 0);
    held.value = FileLock();
    second.join();
    if (command) {
      EXPECT_TRUE(saved.ok()) << saved.Message();
      EXPECT_EQ(ReadBytes(file), LevelFileBytes({C, C})) << "saved into the file the other writer left";
    } else {
      ASSERT_TRUE(waited.ok()) << waited.status.Message();
      EXPECT_EQ(waited.value.identity().inode, static_cast<std::uint64_t>(replaced.st_ino));
    }
  }
}

TEST_F(ListedLevelFileTest, ALockThatIsNeverReleasedEndsTheWaitWithLocked) {
  WriteBytes(file, LevelFileBytes({A}));
  const int other = ::open(file.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  const auto lock = FileLock::Acquire(file, std::chrono::milliseconds(50));
  EXPECT_EQ(lock.status.problem, FileProblem::Locked);
  EXPECT_NE(lock.status.Message().find("locked"), std::string::npos);
  ::close(other);
  EXPECT_TRUE(FileLock::Acquire(file, std::chrono::milliseconds(50)).ok());
}

}  // namespace
}  // namespace gv

namespace gv {
namespace {

// Levels carried from another file (Paste, Import All) go in with one write, under the same check
// as every other command; the list's own records are the file's as it was read.
TEST_F(ListedLevelFileTest, SeveralLevelsGoInWithOneWriteAndTheListedRecordsAreTheFiles) {
  WriteBytes(file, LevelFileBytes({A, B, C}));
  const ListedLevelFile listed = List();
  EXPECT_EQ(listed.levels(), (std::vector<LevelRecord>{A, B, C}));
  const LevelRecord D = Named("D"), E = Named("E");
  const std::vector<LevelRecord> carried{D, E};
  struct Case {
    int p;
    std::vector<LevelRecord> after;
  };
  for (const Case& c : {Case{1, {D, E, A, B, C}}, Case{2, {A, D, E, B, C}}, Case{4, {A, B, C, D, E}}}) {
    SCOPED_TRACE(c.p);
    WriteBytes(file, LevelFileBytes({A, B, C}));
    ASSERT_TRUE(List().InsertLevels(c.p, carried).ok());
    EXPECT_EQ(ReadBytes(file), LevelFileBytes(c.after));
    EXPECT_EQ(List().levels(), c.after);
  }
  WriteBytes(file, LevelFileBytes({A, B, C}));
  EXPECT_EQ(List().InsertLevels(5, carried).problem, FileProblem::NoSuchLevel);
  // A changed file is not written, as for any command.
  const ListedLevelFile old = List();
  WriteBytes(file, LevelFileBytes({A, B}));
  EXPECT_EQ(old.InsertLevels(1, carried).problem, FileProblem::Changed);
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({A, B}));

  // The count stops at 32767: the levels that would pass it are refused together.
  Bytes nearlyFull = LevelFileBytes({A});
  nearlyFull[0] = 0xFE;  // 32766, the records beyond the first missing: only an append is possible
  nearlyFull[1] = 0x7F;
  WriteBytes(file, nearlyFull);
  EXPECT_EQ(List().InsertLevels(32767, carried).problem, FileProblem::CountFull);
  EXPECT_EQ(ReadBytes(file), nearlyFull);
  // A count beyond the records lists only the records present.
  EXPECT_EQ(List().levels(), std::vector<LevelRecord>{A});
}

TEST_F(ListedLevelFileTest, ANewLevelFileHasTheGamesHeaderAndNeverReplacesOne) {
  ASSERT_TRUE(CreateLevelFile(file).ok());
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({}));
  EXPECT_TRUE(List().levels().empty());
  WriteBytes(file, LevelFileBytes({A}));
  EXPECT_EQ(CreateLevelFile(file).problem, FileProblem::Changed);
  EXPECT_EQ(ReadBytes(file), LevelFileBytes({A}));
  EXPECT_NE(CreateLevelFile(folder / "no-such-folder" / "new.gvpack").problem, FileProblem::None);
}

}  // namespace
}  // namespace gv
