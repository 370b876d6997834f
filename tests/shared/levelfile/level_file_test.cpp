// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/levelfile/level_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/as_nobody.h"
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

// Runs the level file operations (insert, delete, save and the reads) on real files in a temporary
// folder and compares the results byte for byte. Named and DeliveredHeader make recognisable
// parts, FileOf joins them into a file image, and the fixture writes that image before an
// operation and serves as the expectation after it. Level numbers start at 1, and the header fills
// the first record, so level n begins at n * kRecordSize. The header's count and the number of
// records present are set independently, because many cases depend on the two disagreeing.
LevelRecord Named(std::string_view name) {
  LevelRecord level = DistinctLevel(static_cast<std::uint8_t>(name[0]));
  level.name = MakeTextField(name);
  return level;
}

// A delivered header: magic, spaces, and unused bytes that must survive every rewrite.
LevelFileHeader DeliveredHeader(std::int16_t count) {
  LevelFileHeader header = MakeGameHeader(count);
  // The values run from 0xA0 to 0xD1, so none is a zero or a space: a rewrite that cleared or
  // padded these bytes would show up in the comparison.
  for (std::size_t i = 0; i < header.unused.size(); ++i) header.unused[i] = static_cast<std::uint8_t>(0xA0 + i % 50);
  return header;
}

// The count in the header is taken as given, not derived from the records. Tests use this to build
// files that promise more levels than they hold, or fewer.
Bytes FileOf(const LevelFileHeader& header, const std::vector<LevelRecord>& records) {
  Bytes out;
  const RecordBytes h = EncodeHeader(header);
  out.insert(out.end(), h.begin(), h.end());
  for (const LevelRecord& r : records) {
    const RecordBytes b = EncodeLevel(r);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

class LevelFileTest : public ::testing::Test {
protected:
  // Must stay declared before file, whose initializer uses it: members are constructed in
  // declaration order.
  TempFolder folder;
  fs::path file = folder / "level.dat";
  LevelRecord A = Named("A"), B = Named("B"), C = Named("C"), D = Named("D");

  // Rewrites the whole file, so a test can call it again to undo what an earlier operation did.
  void WriteABCD() { WriteBytes(file, FileOf(DeliveredHeader(4), {A, B, C, D})); }
};

TEST_F(LevelFileTest, WorkedExampleGivesTheExactBytes) {
  struct Case {
    const char* command;
    std::function<FileStatus(const fs::path&)> run;
    std::int16_t count;
    std::vector<LevelRecord> records;
  };
  const LevelRecord blank = BlankLevel();
  LevelRecord work = Named("W");
  // Insert takes the number the new level will have, so "below B" (level 2) is 3. Delete moves C
  // and D one record forward and lowers the count to 3 but does not shorten the file, which is why
  // D's old record still stands at the end of the expected bytes.
  const Case cases[] = {
      {"insert above B", [](const fs::path& f) { return InsertLevel(f, 2); }, 5, {A, blank, B, C, D}},
      {"insert below B", [](const fs::path& f) { return InsertLevel(f, 3); }, 5, {A, B, blank, C, D}},
      {"delete B", [](const fs::path& f) { return DeleteLevel(f, 2); }, 3, {A, C, D, D}},
      {"save over B", [&](const fs::path& f) { return SaveLevel(f, 2, work); }, 4, {A, work, C, D}},
  };
  for (const Case& c : cases) {
    WriteABCD();
    const FileStatus status = c.run(file);
    ASSERT_TRUE(status.ok()) << c.command << ": " << status.Message();
    EXPECT_EQ(ReadBytes(file), FileOf(DeliveredHeader(c.count), c.records)) << c.command;
  }
}

TEST_F(LevelFileTest, InsertAndDeleteAtTheEnds) {
  // Insert below the last level moves nothing and writes the blank level right after it.
  WriteABCD();
  // 5 is count + 1, the highest number an insert accepts for four levels.
  ASSERT_TRUE(InsertLevel(file, 5).ok());
  EXPECT_EQ(ReadBytes(file), FileOf(DeliveredHeader(5), {A, B, C, D, BlankLevel()}));

  // Insert above the first level moves every level one record later.
  WriteABCD();
  ASSERT_TRUE(InsertLevel(file, 1).ok());
  EXPECT_EQ(ReadBytes(file), FileOf(DeliveredHeader(5), {BlankLevel(), A, B, C, D}));

  // Delete of the last level only lowers the count: the file keeps its length.
  WriteABCD();
  ASSERT_TRUE(DeleteLevel(file, 4).ok());
  EXPECT_EQ(ReadBytes(file), FileOf(DeliveredHeader(3), {A, B, C, D}));

  // Deleting the only level leaves a count of 0.
  WriteBytes(file, FileOf(DeliveredHeader(1), {A}));
  ASSERT_TRUE(DeleteLevel(file, 1).ok());
  EXPECT_EQ(ReadBytes(file), FileOf(DeliveredHeader(0), {A}));
}

// The delete leaves a count of 3 with four records in the file. The insert at 4 must go by the
// count and overwrite the leftover D; appending at the file's end instead would give five records
// and put the blank level outside the count.
TEST_F(LevelFileTest, InsertAfterDeleteReusesTheStaleRecordAndWritesNothingBeyond) {
  WriteABCD();
  ASSERT_TRUE(DeleteLevel(file, 1).ok());  // B, C, D, (D)
  ASSERT_TRUE(InsertLevel(file, 4).ok());  // B, C, D, blank
  EXPECT_EQ(ReadBytes(file), FileOf(DeliveredHeader(4), {B, C, D, BlankLevel()}));
}

// A file the editor creates is one the game accepts: its header holds the count and the magic.
TEST_F(LevelFileTest, AFileCreatedFromNothingGetsTheGamesHeader) {
  // The fixture creates the folder but not level.dat, so this insert starts from a missing file.
  ASSERT_TRUE(InsertLevel(file, 1).ok());
  EXPECT_EQ(ReadBytes(file), FileOf(MakeGameHeader(1), {BlankLevel()}));
  EXPECT_TRUE(IsGameMagic(ReadLevelHeader(file).value));

  // An empty file counts as a missing one.
  WriteBytes(file, {});
  ASSERT_TRUE(InsertLevel(file, 1).ok());
  EXPECT_EQ(ReadBytes(file), FileOf(MakeGameHeader(1), {BlankLevel()}));

  // Save into a missing file creates it too; the count stays as Save leaves it, at 0.
  fs::remove(file);
  ASSERT_TRUE(SaveLevel(file, 2, A).ok());
  Bytes expected = FileOf(MakeGameHeader(0), {});
  // Two records' length covers the header and the place of level 1, which is filled with zeros.
  // Level 2, the one saved, then starts at 2 * kRecordSize.
  expected.resize(2 * kRecordSize, 0);  // record 2 was never written
  const RecordBytes a = EncodeLevel(A);
  expected.insert(expected.end(), a.begin(), a.end());
  EXPECT_EQ(ReadBytes(file), expected);

  // An existing header is never touched but for its count, magic or no magic.
  LevelFileHeader foreign = DeliveredHeader(1);
  foreign.magic = MakeTextField("OTHER");
  WriteBytes(file, FileOf(foreign, {A}));
  ASSERT_TRUE(InsertLevel(file, 2).ok());
  // The count is the sole header field expected to differ; the foreign magic and the unused bytes
  // must come through the insert unchanged.
  foreign.levelCount = 2;
  EXPECT_EQ(ReadBytes(file), FileOf(foreign, {A, BlankLevel()}));
}

// The file holds four records but counts three. ReadLevelList and ReadLevel stop at the count,
// while ReadLevelRecord still reaches D in the fourth.
TEST_F(LevelFileTest, ReadsRespectTheHeaderCount) {
  WriteBytes(file, FileOf(DeliveredHeader(3), {A, B, C, D}));
  const auto list = ReadLevelList(file);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.value.levelCount, 3);
  ASSERT_EQ(list.value.names.size(), 3u);
  // Names come back as the full 32-character field, with their padding spaces kept.
  EXPECT_EQ(list.value.names[0], "A" + std::string(31, ' '));
  EXPECT_EQ(list.value.names[2], "C" + std::string(31, ' '));

  EXPECT_EQ(ReadLevel(file, 3).value, C);
  EXPECT_EQ(ReadLevel(file, 4).status.problem, FileProblem::NoSuchLevel);
  EXPECT_EQ(ReadLevel(file, 0).status.problem, FileProblem::NoSuchLevel);
  EXPECT_EQ(ReadLevelRecord(file, 4).value, D);  // the editor's own bound decides here
}

// The list is as long as the count says, even when records are missing: with a count of 3 and one
// record, names 2 and 3 are 32 spaces. A negative count is reported as it stands, with no names.
TEST_F(LevelFileTest, ListOfAShortFileNamesMissingLevelsBlankAndNegativeCountsListNothing) {
  WriteBytes(file, FileOf(DeliveredHeader(3), {A}));
  auto list = ReadLevelList(file);
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list.value.names.size(), 3u);
  EXPECT_EQ(list.value.names[1], std::string(32, ' '));

  WriteBytes(file, FileOf(DeliveredHeader(-5), {A}));
  list = ReadLevelList(file);
  ASSERT_TRUE(list.ok());
  EXPECT_EQ(list.value.levelCount, -5);
  EXPECT_TRUE(list.value.names.empty());
}

TEST_F(LevelFileTest, FailuresSayWhyAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes content;  // empty vector with `missing` means no file at all
    bool missing;
    std::function<FileStatus()> run;
    FileProblem expected;
  };
  const Bytes abcd = FileOf(DeliveredHeader(4), {A, B, C, D});
  const Bytes shortHeader(100, 0);
  // 32767 is the largest 16-bit signed count, so one more would overflow. This file also lacks
  // nearly all its levels, so expecting CountFull fixes the order of the checks: the full count is
  // reported before the missing records.
  const Bytes countFull = FileOf(DeliveredHeader(32767), {A});
  // Levels 3 to 6 are counted but absent. Asking for level 4 is therefore ShortFile and not
  // NoSuchLevel, which is kept for numbers outside the count.
  const Bytes countBeyondRecords = FileOf(DeliveredHeader(6), {A, B});
  const Case cases[] = {
      {"read header, no file", {}, true, [&] { return ReadLevelHeader(file).status; }, FileProblem::Missing},
      {"read level, no file", {}, true, [&] { return ReadLevel(file, 1).status; }, FileProblem::Missing},
      {"delete, no file", {}, true, [&] { return DeleteLevel(file, 1); }, FileProblem::Missing},
      {"list, short header", shortHeader, false, [&] { return ReadLevelList(file).status; }, FileProblem::ShortFile},
      {"save, short header", shortHeader, false, [&] { return SaveLevel(file, 1, A); }, FileProblem::ShortFile},
      {"insert, short header", shortHeader, false, [&] { return InsertLevel(file, 1); }, FileProblem::ShortFile},
      {"read level beyond the end", countBeyondRecords, false, [&] { return ReadLevel(file, 4).status; },
       FileProblem::ShortFile},
      {"insert, levels missing", countBeyondRecords, false, [&] { return InsertLevel(file, 1); },
       FileProblem::ShortFile},
      {"delete, levels missing", countBeyondRecords, false, [&] { return DeleteLevel(file, 1); },
       FileProblem::ShortFile},
      {"insert at 32767", countFull, false, [&] { return InsertLevel(file, 1); }, FileProblem::CountFull},
      {"insert beyond count + 1", abcd, false, [&] { return InsertLevel(file, 6); }, FileProblem::NoSuchLevel},
      {"insert at 0", abcd, false, [&] { return InsertLevel(file, 0); }, FileProblem::NoSuchLevel},
      {"delete beyond count", abcd, false, [&] { return DeleteLevel(file, 5); }, FileProblem::NoSuchLevel},
      {"delete 0", abcd, false, [&] { return DeleteLevel(file, 0); }, FileProblem::NoSuchLevel},
      {"save 0", abcd, false, [&] { return SaveLevel(file, 0, A); }, FileProblem::NoSuchLevel},
  };
  for (const Case& c : cases) {
    // Each case starts without the previous one's file; removing a file that is not there is no
    // error for fs::remove.
    fs::remove(file);
    if (!c.missing) WriteBytes(file, c.content);
    const FileStatus status = c.run();
    EXPECT_EQ(status.problem, c.expected) << c.what << ": " << status.Message();
    EXPECT_NE(status.Message().find(file.string()), std::string::npos) << c.what << " names the file";
    // A refused operation on a missing file must not create one as a side effect.
    if (c.missing) {
      EXPECT_FALSE(fs::exists(file)) << c.what;
    } else {
      EXPECT_EQ(ReadBytes(file), c.content) << c.what;
    }
  }
}

TEST_F(LevelFileTest, AFailedWriteAtAnyStepLeavesTheOldFileByteIdentical) {
  const AtomicWriteStep steps[] = {AtomicWriteStep::CreateTemp, AtomicWriteStep::Write, AtomicWriteStep::Flush,
                                   AtomicWriteStep::Rename};
  // Each operation passes the fault hook on to its atomic write, so all three are tried against a
  // failure at each listed step.
  const std::function<FileStatus(const AtomicWriteFaults&)> operations[] = {
      [&](const AtomicWriteFaults& f) { return InsertLevel(file, 2, BlankLevel(), f); },
      [&](const AtomicWriteFaults& f) { return DeleteLevel(file, 2, f); },
      [&](const AtomicWriteFaults& f) { return SaveLevel(file, 2, A, f); },
  };
  for (const auto& operation : operations) {
    for (AtomicWriteStep step : steps) {
      WriteABCD();
      const Bytes before = ReadBytes(file);
      // Returning true from the hook makes that step fail, while the process lives on and has to
      // clean up after itself.
      const FileStatus status = operation({[step](AtomicWriteStep s) { return s == step; }});
      EXPECT_FALSE(status.ok());
      EXPECT_EQ(ReadBytes(file), before) << "step " << static_cast<int>(step);
      // No temporary file is left behind.
      EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
  }
}

TEST_F(LevelFileTest, PermissionProblemsAreReportedAsSuch) {
  WriteABCD();
  // A failure to create the temporary file is reported as a permission problem.
  const FileStatus status =
      InsertLevel(file, 1, BlankLevel(), {[](AtomicWriteStep s) { return s == AtomicWriteStep::CreateTemp; }});
  EXPECT_EQ(status.problem, FileProblem::PermissionDenied);

  // A file its owner may only read. Root writes through any mode bits, so as root the owner is nobody.
  fs::permissions(file, fs::perms::owner_read);
  const Bytes before = ReadBytes(file);
  // The problem is turned into text because AsNobody hands its result back as an optional string;
  // the direct call uses the same form so that one comparison serves both.
  const auto save = [&] { return std::to_string(static_cast<int>(SaveLevel(file, 1, B).problem)); };
  std::string why;
  const std::optional<std::string> saved =
      ::geteuid() == 0 ? testing::AsNobody(folder.path(), save, why) : std::optional<std::string>(save());
  // No result means the save could not be tried as another user. Running it as root instead would
  // prove nothing, so the case is skipped with the reason.
  if (!saved) GTEST_SKIP() << "the read-only case, as root, " << why;
  EXPECT_EQ(*saved, std::to_string(static_cast<int>(FileProblem::PermissionDenied)));
  EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(LevelFileTest, AFifoOrAFolderInTheFilesPlaceIsRefusedWithoutWaiting) {
  // Opening a FIFO for reading normally blocks until a writer opens it. None ever does here, so an
  // operation that waited would hang the test rather than fail it.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(ReadLevelHeader(file).status.problem, FileProblem::ReadFailed);
  EXPECT_EQ(ReadLevelList(file).status.problem, FileProblem::ReadFailed);
  EXPECT_EQ(InsertLevel(file, 1).problem, FileProblem::ReadFailed);
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_EQ(ReadLevel(file, 1).status.problem, FileProblem::ReadFailed);
  // Save and insert create a missing file, so they must tell "nothing there" from "something else
  // there" and leave the folder in place.
  EXPECT_EQ(SaveLevel(file, 1, A).problem, FileProblem::ReadFailed);
  EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(LevelFileTest, HeaderAndLevelComeFromOneRead) {
  WriteABCD();
  auto read = ReadHeaderAndLevel(file, 3);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value.header, DeliveredHeader(4));
  EXPECT_TRUE(read.value.hasLevel);
  EXPECT_EQ(read.value.level, C);

  // Level 5 of 4 is no error here, unlike in ReadLevel: the status is ok and hasLevel tells the
  // caller that no level came with the header.
  read = ReadHeaderAndLevel(file, 5);  // beyond the count: the header alone
  EXPECT_TRUE(read.ok());
  EXPECT_TRUE(read.value.headerRead);
  EXPECT_FALSE(read.value.hasLevel);

  WriteBytes(file, FileOf(DeliveredHeader(4), {A}));  // the count promises more than the file holds
  // Level 2 is within the count of 4 but not in the file. The read fails, yet the header it
  // already got stays usable, so a caller must check headerRead apart from the status.
  read = ReadHeaderAndLevel(file, 2);
  EXPECT_EQ(read.status.problem, FileProblem::ShortFile);
  EXPECT_TRUE(read.value.headerRead);
  EXPECT_EQ(read.value.header.levelCount, 4);
}

TEST_F(LevelFileTest, WritesKeepTheFilesModeAndASymbolicLink) {
  WriteABCD();
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The write puts a new file in the old one's place, so the mode has to be carried over
  // explicitly.
  ASSERT_TRUE(InsertLevel(file, 1).ok());
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  const fs::path real = folder / "real.dat";
  const fs::path link = folder / "link.dat";
  // Restores four levels after the insert above, then moves the file away so that the link leads
  // to real.dat.
  WriteABCD();
  fs::rename(file, real);
  fs::create_symlink(real, link);
  // The write has to follow the link to its target. A rename onto the link's own path would turn
  // it into a regular file and leave real.dat with its count of 4.
  ASSERT_TRUE(DeleteLevel(link, 1).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadLevelHeader(real).value.levelCount, 3);
}

}  // namespace
}  // namespace gv
