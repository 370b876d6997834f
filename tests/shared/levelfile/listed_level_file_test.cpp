// Commands on level.dat as a list read it: they act only on the file that was listed.
#include "shared/levelfile/level_file.h"

#include <gtest/gtest.h>
#include <sys/file.h>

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
  EXPECT_EQ(listed.snapshot().header, Bytes(bytes.begin(), bytes.begin() + kRecordSize));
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
};

TEST_F(ListedLevelFileTest, AFileChangedByAnotherProgramIsLeftAlone) {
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
  };
  for (const OtherProgram& other : others) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(command.what) + " after another program " + other.what);
      fs::remove(folder / "elsewhere.dat");
      WriteBytes(file, LevelFileBytes({A, B, C}));
      const ListedLevelFile listed = List();
      other.act(file);
      const bool exists = fs::exists(file);
      const Bytes before = exists ? ReadBytes(file) : Bytes{};
      const FileStatus status = command.run(listed);
      EXPECT_EQ(status.problem, other.expected) << status.Message();
      EXPECT_NE(status.Message().find(file.string()), std::string::npos);
      EXPECT_EQ(fs::exists(file), exists) << "nothing is created";
      if (exists) {
        EXPECT_EQ(ReadBytes(file), before) << "nothing is written";
      }
    }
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
