// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/highscores/high_score_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "shared/levelfile/atomic_file.h"
#include "tests/game/support/maze_fixture.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Checks the high-score file down to its bytes, along with the record and name formats it is built
// from. Each fixture test gets its own temporary data folder, puts a file there or leaves it out,
// and calls LoadHighScores and InsertHighScore on the fixture's world. Loading fills the table and
// lowestHighScore; inserting changes the file and leaves the table alone, so a test must load
// again to see the new entry there. The remaining tests cover files that are short, long, huge,
// unreadable or fail while being written.
class HighScoreTest : public ::testing::Test {
protected:
  HighScoreTest() {
    InitGameData(world, m_dir.path());
    testing::MakeDataFolder(m_dir.path());
  }
  // Worked out from the world at each call, so it follows a test that changes the data folder.
  fs::path File() const { return HighScoreFilePath(world); }
  Bytes FileBytes() const {
    auto read = ReadWholeFile(File());
    // EXPECT, because ASSERT returns without a value and so compiles only in void functions such
    // as WriteBytes.
    EXPECT_TRUE(read.ok()) << read.status.Message();
    return read.value;
  }
  void WriteBytes(const Bytes& bytes) const { ASSERT_TRUE(WriteFileAtomically(File(), bytes).ok()); }

  testing::TempFolder m_dir;
  World world;
};

// The array reference takes exactly ten characters and the terminator, so a name padded to the
// wrong length does not compile.
Bytes Record(const char (&name)[11], std::int16_t level, std::int32_t score) {
  HighScoreEntry entry;
  for (std::size_t i = 0; i < 10; ++i) entry.name[i] = name[i];
  entry.level = level;
  entry.score = score;
  const HighScoreRecordBytes bytes = EncodeHighScore(entry);
  return Bytes(bytes.begin(), bytes.end());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A record takes 16 bytes: 10 for the name, 2 for the level and 4 for the score. An unused place
// is all zeros.
Bytes Empty(std::size_t records) { return Bytes(16 * records, 0); }

TEST(HighScoreRecord, IsTheNameThenTheLevelAndTheScoreLittleEndian) {
  // 258 is 0x0102, so its low byte 02 comes first; each byte of the score is different, so any
  // swap shows.
  const Bytes bytes = Record("Ann       ", 258, 0x01020304);
  EXPECT_EQ(bytes, (Bytes{'A', 'n', 'n', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 0x02, 0x01, 0x04, 0x03, 0x02, 0x01}));
  const Bytes negative = Record("xxxxxxxxxx", -2, -3);
  // Skips the ten name bytes. In two's complement -2 is FFFE and -3 is FFFFFFFD, stored low byte
  // first.
  EXPECT_EQ(Bytes(negative.begin() + 10, negative.end()), (Bytes{0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF}));
  HighScoreRecordBytes raw{};
  std::copy(negative.begin(), negative.end(), raw.begin());
  const HighScoreEntry back = DecodeHighScore(raw);
  EXPECT_EQ(back.level, -2);
  EXPECT_EQ(back.score, -3);
  EXPECT_EQ(EncodeHighScore(back), raw);
}

TEST(HighScoreName, IsTenLatin1CharactersCutOrPadded) {
  const auto stored = [](std::string_view utf8) {
    const auto name = StoredHighScoreName(utf8);
    return std::string(name.begin(), name.end());
  };
  EXPECT_EQ(stored(""), "          ");
  EXPECT_EQ(stored("Ann"), "Ann       ");
  EXPECT_EQ(stored("Bartholomew Roberts"), "Bartholome");
  EXPECT_EQ(stored("Zo\xC3\xAB"), "Zo\xEB       ") << "e with diaeresis is one Latin-1 byte";
  EXPECT_EQ(stored("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"),
            std::string(10, '\xE9'))
      << "ten characters, not ten bytes";
  EXPECT_EQ(stored("\xCE\xA9mega"), "?mega     ") << "Greek capital omega has no Latin-1 byte";
  EXPECT_EQ(stored("\xF0\x9F\x98\x80!"), "?!        ") << "one character beyond the BMP, one ?";
  // The literal is split because a hex escape takes all hex digits that follow, and b is one.
  EXPECT_EQ(stored("a\xFF" "b"), "a?b       ") << "a byte that is not UTF-8";
  EXPECT_EQ(stored("a\xC3"), "a?        ") << "a sequence cut short";
  // Each byte of an invalid form gets its own question mark, while the valid four-byte character
  // above gets one in total.
  EXPECT_EQ(stored("\xC0\xAF"), "??        ") << "an overlong form";
}

TEST(HighScoreName, ShowsAllTenCharactersWithZeroBytesAsBlanks) {
  HighScoreEntry entry;
  EXPECT_EQ(HighScoreNameText(entry), "          ");
  entry.name = StoredHighScoreName("Zo\xC3\xAB");
  EXPECT_EQ(HighScoreNameText(entry), "Zo\xC3\xAB       ");
}

TEST_F(HighScoreTest, TheFirstRunCreatesAnEmptyFileAndAnyPositiveScoreTakesPlaceOne) {
  ASSERT_FALSE(fs::exists(File()));
  EXPECT_TRUE(LoadHighScores(world).ok());
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(fs::file_size(File()), 0u);
  EXPECT_EQ(world.highScores, HighScoreTable{});
  EXPECT_EQ(world.lowestHighScore, 0);

  EXPECT_TRUE(InsertHighScore(world, "Ann", 3, 57).ok());
  EXPECT_EQ(world.highScores, HighScoreTable{}) << "insertion leaves the table alone";
  // The first insertion turns the empty file into ten full records, 160 bytes.
  EXPECT_EQ(FileBytes(), Concat({Record("Ann       ", 3, 57), Empty(9)}));
  EXPECT_TRUE(LoadHighScores(world).ok());
  EXPECT_EQ(world.highScores[0].score, 57);
  // Still 0 because the nine unused places count as scores of 0.
  EXPECT_EQ(world.lowestHighScore, 0);
}

TEST_F(HighScoreTest, AnEqualScoreGoesBelowTheOlderOnesAndTheTenthDropsOut) {
  const Bytes before = Concat({Record("five      ", 1, 500), Record("fourA     ", 2, 400), Record("fourB     ", 3, 400),
                               Record("three     ", 4, 300), Record("two       ", 5, 200), Record("one       ", 6, 100),
                               Record("ninety    ", 7, 90), Record("eighty    ", 8, 80), Record("seventy   ", 9, 70),
                               Record("sixty     ", 10, 60)});
  WriteBytes(before);
  ASSERT_TRUE(LoadHighScores(world).ok());
  EXPECT_EQ(world.lowestHighScore, 60);
  // 400 ties with places two and three, so the new entry takes place four and the entry with 60
  // drops out.
  ASSERT_TRUE(InsertHighScore(world, "new", 11, 400).ok());
  const Bytes expected = Concat({Record("five      ", 1, 500), Record("fourA     ", 2, 400), Record("fourB     ", 3, 400),
                                 Record("new       ", 11, 400), Record("three     ", 4, 300), Record("two       ", 5, 200),
                                 Record("one       ", 6, 100), Record("ninety    ", 7, 90), Record("eighty    ", 8, 80),
                                 Record("seventy   ", 9, 70)});
  EXPECT_EQ(FileBytes(), expected);
}

TEST_F(HighScoreTest, AScoreWithNoPlaceWritesNothing) {
  const Bytes before = Concat({Record("a         ", 1, 50), Empty(9)});
  WriteBytes(before);
  ASSERT_TRUE(LoadHighScores(world).ok());
  // An equal score goes below the older ones, so 0 cannot displace even an unused place.
  EXPECT_TRUE(InsertHighScore(world, "b", 1, 0).ok());
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(HighScoreTest, TheLowestScoreCountsNegativeEntries) {
  WriteBytes(Concat({Record("a         ", 1, 50), Record("b         ", 1, -7), Empty(8)}));
  ASSERT_TRUE(LoadHighScores(world).ok());
  // The minimum is taken over all places: -7 is below the zeros that follow it.
  EXPECT_EQ(world.lowestHighScore, -7);
  world.highScores.fill(HighScoreEntry{});
  // Place ten holds 3, yet the result is 0 from the places between, so the last place alone does
  // not decide it.
  world.highScores[9].score = 3;
  world.highScores[0].score = 5;
  UpdateLowestHighScore(world);
  EXPECT_EQ(world.lowestHighScore, 0);
}

TEST_F(HighScoreTest, AShortOrOddFileReadsWhatItHoldsAndZerosForTheRest) {
  Bytes bytes = Concat({Record("first     ", 2, 1000), Record("second    ", 3, 900)});
  // 13 bytes of the second record remain: the name, the level and one byte of the score.
  bytes.resize(16 + 13);  // the second record is cut in its score
  WriteBytes(bytes);
  ASSERT_TRUE(LoadHighScores(world).ok());
  EXPECT_EQ(world.highScores[0].score, 1000);
  EXPECT_EQ(world.highScores[1].level, 3);
  EXPECT_EQ(world.highScores[1].score, 0x84);  // 900 = 0x384: only its low byte is in the file
  for (std::size_t i = 2; i < 10; ++i) EXPECT_EQ(world.highScores[i], HighScoreEntry{});
  EXPECT_EQ(world.lowestHighScore, 0);

  // Inserting completes the ten places; the cut record moves down as read.
  ASSERT_TRUE(InsertHighScore(world, "mid", 9, 500).ok());
  const Bytes after = FileBytes();
  ASSERT_EQ(after.size(), 160u);
  EXPECT_EQ(Bytes(after.begin() + 16, after.begin() + 32), Record("mid       ", 9, 500));
  // The cut score was read as 0x84, which is 132, so 500 goes above it and the record is written
  // back with that value.
  EXPECT_EQ(Bytes(after.begin() + 32, after.begin() + 48), Record("second    ", 3, 0x84));
}

TEST_F(HighScoreTest, RecordsBeyondTheTenthAreNeverReadAndKept) {
  // The tail is one whole record and three loose bytes. Its score of 99999 would lead the table if
  // it were read.
  const Bytes tail = Concat({Record("eleventh  ", 1, 99999), Bytes{1, 2, 3}});
  Bytes bytes = Concat({Record("a         ", 1, 10), Empty(9), tail});
  WriteBytes(bytes);
  ASSERT_TRUE(LoadHighScores(world).ok());
  EXPECT_EQ(world.highScores[1].score, 0);
  ASSERT_TRUE(InsertHighScore(world, "top", 1, 20).ok());
  const Bytes after = FileBytes();
  // The tenth record is dropped, not pushed into the eleventh, so the length and the tail stay as
  // they were.
  ASSERT_EQ(after.size(), bytes.size());
  EXPECT_EQ(Bytes(after.begin() + 160, after.end()), tail);
}

TEST_F(HighScoreTest, AHugeFileIsReadFromItsStartAndNotRewritten) {
  {
    // The inner block closes the stream, which flushes the record before the file is resized.
    std::ofstream out(File(), std::ios::binary);
    const Bytes first = Record("giant     ", 4, 77);
    out.write(reinterpret_cast<const char*>(first.data()), static_cast<std::streamsize>(first.size()));
  }
  fs::resize_file(File(), 200ull * 1024 * 1024);  // sparse
  EXPECT_TRUE(LoadHighScores(world).ok());
  EXPECT_EQ(world.highScores[0].score, 77);
  // Loading needs just the first ten records, but an insertion must also keep everything behind
  // them; for a file this large it reports failure and leaves the file as it is.
  const FileStatus status = InsertHighScore(world, "x", 1, 100);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(fs::file_size(File()), 200ull * 1024 * 1024);
}

TEST_F(HighScoreTest, AFolderNamedHighDatIsReportedAndNeverReplaced) {
  fs::create_directory(File());
  const FileStatus load = LoadHighScores(world);
  EXPECT_FALSE(load.ok());
  EXPECT_FALSE(load.Message().empty());
  EXPECT_EQ(world.highScores, HighScoreTable{});
  // 100 would earn a place in the empty table, so the failure comes from the folder and not from
  // the score.
  EXPECT_FALSE(InsertHighScore(world, "x", 1, 100).ok());
  EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(HighScoreTest, AFifoNamedHighDatDoesNotHangTheGame) {
  // Opening a FIFO for reading normally blocks until a writer comes, and there is none here, so a
  // plain open would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
  EXPECT_FALSE(LoadHighScores(world).ok());
  EXPECT_FALSE(InsertHighScore(world, "x", 1, 100).ok());
}

TEST_F(HighScoreTest, AMissingDataFolderIsReported) {
  world.session.dataFolder = m_dir.path() / "no" / "such" / "folder";
  const FileStatus load = LoadHighScores(world);
  EXPECT_FALSE(load.ok());
  EXPECT_EQ(world.highScores, HighScoreTable{});
  EXPECT_FALSE(InsertHighScore(world, "x", 1, 100).ok());
  // Neither call may create the missing folders as a side effect.
  EXPECT_FALSE(fs::exists(world.session.dataFolder));
}

TEST_F(HighScoreTest, AFailedWriteLeavesTheOldFileWhole) {
  const Bytes before = Concat({Record("old       ", 1, 10), Empty(9)});
  for (AtomicWriteStep step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::Write, AtomicWriteStep::Flush,
                               AtomicWriteStep::Rename}) {
    // Written afresh for each step, so every failure starts from the same file.
    WriteBytes(before);
    ASSERT_TRUE(LoadHighScores(world).ok());
    // The callback returns true at the step that is to fail, one step per pass. Up to the rename
    // the new content is only in a temporary file, so the old one must survive all four.
    AtomicWriteFaults faults{[step](AtomicWriteStep s) { return s == step; }};
    EXPECT_FALSE(InsertHighScore(world, "new", 2, 20, faults).ok());
    EXPECT_EQ(FileBytes(), before);
    for (const auto& entry : fs::directory_iterator(File().parent_path())) {
      EXPECT_EQ(entry.path().filename(), "High.dat") << "no temporary file is left behind";
    }
  }
}

}  // namespace
}  // namespace gv
