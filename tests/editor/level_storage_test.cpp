// SPDX-License-Identifier: GPL-3.0-or-later
// The Level menu's commands through the pop-up menu, checked against the level file's bytes.
#include <sys/ioctl.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <unistd.h>

#include <QRegularExpression>

#include "editor/board_tools.h"
#include "shared/levelfile/level_file.h"
#include "tests/editor/mapsmith_test_support.h"

namespace gv::test {
namespace {

using LevelStorage = MapsmithTest;

// Encodes a level to the exact record the file should hold. The result is a vector so that it
// compares directly with what Record() cuts out of the file's bytes.
std::vector<std::uint8_t> Bytes(const LevelRecord& level) {
  const RecordBytes r = EncodeLevel(level);
  return {r.begin(), r.end()};
}

// Reads the level count from the first two bytes, low byte first: 05 00 gives 5, FF 7F gives
// 32767. The cast makes the value signed, as the count is 16 bits wide. The file must hold at
// least two bytes.
std::int16_t HeaderCount(const std::vector<std::uint8_t>& file) {
  return static_cast<std::int16_t>(file[0] | (file[1] << 8));
}

// The worked example: A, B, C, D with B selected.
TEST_F(LevelStorage, WorkedExampleThroughThePopUpMenu) {
  const auto abcd = LevelsABCD();
  const auto A = Bytes(abcd[0]), B = Bytes(abcd[1]), C = Bytes(abcd[2]), D = Bytes(abcd[3]);
  const auto blank = Bytes(BlankLevel());
  LevelRecord work = FixtureLevel("Work", 9);

  struct Case {
    const char* item;
    std::int16_t count;
    // Record 1 is the header, so level n sits in record n + 1 and entry i of this vector is
    // compared with record i + 2.
    std::vector<std::vector<std::uint8_t>> records;  // records 2.. afterwards
    // Length of the whole file in records, header included. It can exceed count + 1, because a
    // delete does not shorten the file.
    std::size_t fileRecords;
  };
  // An insert on four levels gives 1 header + 5 levels = 6 records. The delete moves C and D down
  // one place and lowers the count to 3, but the file stays 5 records long, so the last record
  // still holds the old D.
  for (const Case& c : {Case{"insAbove", 5, {A, blank, B, C, D}, 6}, Case{"insBelow", 5, {A, B, blank, C, D}, 6},
                        Case{"lvlDelete", 3, {A, C, D, D}, 5}, Case{"lvlSave", 4, {A, Bytes(work), C, D}, 5}}) {
    SCOPED_TRACE(c.item);
    Open(abcd);
    const std::vector<std::uint8_t> before = FileBytes();
    // Set only after Open, because the end of each pass destroys the window. Work differs from all
    // four levels, so a command that wrote the surface by mistake, or changed it, would show.
    window->state().WorkLevel = work;
    // Used by the save and delete rows. The insert rows must leave it unused, which the check for
    // no questions below confirms.
    dialogs.answers = {true};
    LevelCommand(2, c.item);

    const std::vector<std::uint8_t> after = FileBytes();
    EXPECT_EQ(HeaderCount(after), c.count);
    // Bytes 0 and 1 are left out because they hold the count, which three of the four commands
    // change. The other header bytes must survive every command.
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + 2, after.begin() + 461),
              std::vector<std::uint8_t>(before.begin() + 2, before.begin() + 461))
        << "magic and unused header bytes are kept";
    EXPECT_EQ(after.size(), c.fileRecords * kRecordSize);
    for (std::size_t i = 0; i < c.records.size(); ++i) {
      EXPECT_EQ(Record(after, static_cast<int>(i) + 2), c.records[i]) << "record " << i + 2;
    }
    // A rebuilt list has no clicked level, so the menu stays off until the next click. The tests
    // use this to tell whether a command rebuilt the list.
    EXPECT_FALSE(levelMenuEnabled()) << "the list was rebuilt";
    EXPECT_EQ(list()->topLevelItemCount(), c.count);
    EXPECT_EQ(window->state().ListedLevelCount, c.count);
    EXPECT_EQ(window->state().WorkLevel, work) << "the working level is not changed";
    EXPECT_TRUE(dialogs.warnings.empty());
    if (std::string(c.item) == "lvlSave") {
      ASSERT_EQ(dialogs.questions.size(), 1u);
      EXPECT_EQ(dialogs.questions[0].title, "Save Confirmation");
      EXPECT_EQ(dialogs.questions[0].text, "Do you want to save on level 2?");
      // The list pads names to 32 characters: 4 for "Work" and 28 spaces. The "<untitled>" check
      // further down follows the same rule with 10 + 22.
      EXPECT_EQ(list()->topLevelItem(1)->text(0), "Work" + QString(28, ' '));
    } else if (std::string(c.item) == "lvlDelete") {
      ASSERT_EQ(dialogs.questions.size(), 1u);
      EXPECT_EQ(dialogs.questions[0].title, "Delete Confirmation");
      EXPECT_EQ(dialogs.questions[0].text, "Do you want to delete level 2?");
      EXPECT_TRUE(dialogs.noIsDefault[0]) << "a slip of Return keeps the level";
    } else {
      EXPECT_TRUE(dialogs.questions.empty()) << "insert asks nothing";
    }
    // Asked questions add up in dialogs. Without this reset the save row would find the delete
    // row's question as well, and its check for exactly one would fail.
    dialogs = {};
    window.reset();
  }
}

TEST_F(LevelStorage, SelectAsksAndLoadsTheLevel) {
  Open();
  ClickLevel(3);
  dialogs.answers = {true};
  ClickMenuItem(levelMenu(), action("lvlSelect"));
  ASSERT_EQ(dialogs.questions.size(), 1u);
  EXPECT_EQ(dialogs.questions[0].title, "Load Confirmation");
  EXPECT_EQ(dialogs.questions[0].text, "Do you want to load level 3 to surface?\r\nYour current work will be overwriten");
  // The vector counts from 0 and the list from 1, so level 3 is element 2.
  EXPECT_EQ(window->state().WorkLevel, LevelsABCD()[2]);
  EXPECT_TRUE(levelMenuEnabled()) << "Select does not rebuild the list";
  EXPECT_EQ(window->SelectedLevelNumber(), 3);

  // Save As can follow at once and writes over the level just loaded.
  SetBoardCell(window->state().WorkLevel, 0, 0, 4);
  dialogs.answers = {true};
  action("lvlSave")->trigger();
  // Level 3 is record 4, after the header. The cell painted above makes the surface differ from
  // the loaded level, so a save that wrote nothing would fail here.
  EXPECT_EQ(Record(FileBytes(), 4), Bytes(window->state().WorkLevel));
}

TEST_F(LevelStorage, NoToEitherQuestionChangesNothing) {
  Open();
  LevelRecord work = FixtureLevel("Work", 7);
  window->state().WorkLevel = work;
  const auto before = FileBytes();
  for (const char* item : {"lvlSelect", "lvlSave"}) {
    dialogs.answers = {false};
    LevelCommand(2, item);
    // dialogs is not reset between the two passes, so the total is 1 after Select and 2 after Save
    // As.
    EXPECT_EQ(dialogs.questions.size(), item == std::string("lvlSelect") ? 1u : 2u);
    EXPECT_EQ(FileBytes(), before) << item;
    EXPECT_EQ(window->state().WorkLevel, work) << item;
    EXPECT_TRUE(levelMenuEnabled()) << item << ": the list was not rebuilt";
  }
  EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(LevelStorage, EdgesOfInsertAndDelete) {
  const auto abcd = LevelsABCD();
  {
    SCOPED_TRACE("Insert Below the last level moves nothing and writes record c + 2");
    Open(abcd);
    LevelCommand(4, "insBelow");
    const auto after = FileBytes();
    EXPECT_EQ(HeaderCount(after), 5);
    EXPECT_EQ(after.size(), 6 * kRecordSize);
    // With c = 4 levels, the old last level D stays in record 5 and the blank one goes into record
    // 6, which is c + 2.
    EXPECT_EQ(Record(after, 5), Bytes(abcd[3]));
    EXPECT_EQ(Record(after, 6), Bytes(BlankLevel()));
    EXPECT_EQ(list()->topLevelItem(4)->text(0), "<untitled>" + QString(22, ' '));
  }
  {
    SCOPED_TRACE("Insert Above the first level moves every level");
    Open(abcd);
    LevelCommand(1, "insAbove");
    const auto after = FileBytes();
    EXPECT_EQ(Record(after, 2), Bytes(BlankLevel()));
    // Level k, counted from 0, was in record k + 2 and must now be one record further on,
    // unchanged.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Record(after, k + 3), Bytes(abcd[static_cast<std::size_t>(k)]));
  }
  {
    SCOPED_TRACE("Delete the last level only lowers the count");
    Open(abcd);
    const auto before = FileBytes();
    dialogs.answers = {true};
    LevelCommand(4, "lvlDelete");
    auto after = FileBytes();
    EXPECT_EQ(HeaderCount(after), 3);
    // Putting the old count back lets the whole file be compared at once. Equality then proves
    // that the two count bytes were the only change, and that the deleted level's record is still
    // in place.
    after[0] = before[0];
    after[1] = before[1];
    EXPECT_EQ(after, before);
  }
  {
    SCOPED_TRACE("Deleting the only level leaves an empty list");
    Open({abcd[0]});
    dialogs.answers = {true};
    LevelCommand(1, "lvlDelete");
    EXPECT_EQ(HeaderCount(FileBytes()), 0);
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // An existing file with no levels leaves the menu off, unlike a start without any file, where
    // it is on.
    EXPECT_FALSE(levelMenuEnabled());
  }
}

TEST_F(LevelStorage, MoveUpAndDownSwapNeighboursInOneWriteAndKeepTheMovedLevelSelected) {
  const auto abcd = LevelsABCD();
  const auto A = Bytes(abcd[0]), B = Bytes(abcd[1]), C = Bytes(abcd[2]), D = Bytes(abcd[3]);
  struct Case {
    int clicked;
    const char* item;
    std::vector<std::vector<std::uint8_t>> records;  // records 2.. afterwards
    int selected;
  };
  // Each row swaps the clicked level with one neighbour, so the selection moves by one: D clicked
  // as level 4 and moved up becomes level 3. The last two rows cover both ends of the list.
  for (const Case& c : {Case{2, "lvlMoveUp", {B, A, C, D}, 1}, Case{2, "lvlMoveDown", {A, C, B, D}, 3},
                        Case{4, "lvlMoveUp", {A, B, D, C}, 3}, Case{1, "lvlMoveDown", {B, A, C, D}, 2}}) {
    SCOPED_TRACE(std::string(c.item) + " on level " + std::to_string(c.clicked));
    Open(abcd);
    const auto before = FileBytes();
    LevelCommand(c.clicked, c.item);
    const auto after = FileBytes();
    // Stops the test here on a wrong size, since the comparison below reads a full record from
    // after without checking its length.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kRecordSize, after.begin())) << "the header is kept";
    for (std::size_t i = 0; i < c.records.size(); ++i) EXPECT_EQ(Record(after, static_cast<int>(i) + 2), c.records[i]);
    EXPECT_EQ(window->SelectedLevelNumber(), c.selected) << "the moved level stays selected";
    // The letter is the name the clicked level had at the start. For level 4 it is D, looked for
    // at its new place.
    EXPECT_EQ(list()->topLevelItem(c.selected - 1)->text(0).trimmed(), QString(QChar("ABCD"[c.clicked - 1])));
    EXPECT_TRUE(levelMenuEnabled()) << "the next move needs no new click";
    EXPECT_TRUE(dialogs.questions.empty()) << "a move loses nothing, so it asks nothing";
    EXPECT_TRUE(dialogs.warnings.empty());
  }

  // The first level cannot go up nor the last one down; moving twice needs no second click.
  Open(abcd);
  ClickLevel(1);
  EXPECT_FALSE(action("lvlMoveUp")->isEnabled());
  EXPECT_TRUE(action("lvlMoveDown")->isEnabled());
  ClickMenuItem(levelMenu(), action("lvlMoveDown"));
  // Triggered without a click: the selection follows A from place 2 to 3 and then to 4, so each
  // call moves the same level.
  action("lvlMoveDown")->trigger();
  action("lvlMoveDown")->trigger();
  EXPECT_EQ(window->SelectedLevelNumber(), 4);
  EXPECT_FALSE(action("lvlMoveDown")->isEnabled());
  EXPECT_EQ(list()->topLevelItem(3)->text(0).trimmed(), "A");
  action("lvlMoveDown")->trigger();  // disabled: nothing happens
  EXPECT_EQ(Record(FileBytes(), 5), A);
  // Three swaps carried A past B, C and D, so B is now first, in record 2.
  EXPECT_EQ(Record(FileBytes(), 2), B);
}

TEST_F(LevelStorage, AMovedLevelTakesTheSurfacesOriginAlong) {
  Open();
  ClickLevel(2);
  dialogs.answers = {true};
  ClickMenuItem(levelMenu(), action("lvlSelect"));
  ASSERT_EQ(window->history().originLevel(), 2);
  LevelCommand(2, "lvlMoveUp");
  // The origin is a place in the list, not a copy of the level, so it has to be renumbered when
  // its level moves: here from 2 to 1.
  EXPECT_EQ(window->history().originLevel(), 1) << "the surface came from the level now listed first";
  LevelCommand(2, "lvlMoveUp");
  // Level 2 is now A. Moving it up pushes the origin's level back from 1 to 2, although the
  // command was not given on that level.
  EXPECT_EQ(window->history().originLevel(), 2) << "the level swapped with it moves down";
  EXPECT_FALSE(window->history().isModified());
}

TEST_F(LevelStorage, WithoutALevelFileInsertBelowCreatesIt) {
  Open({});
  ASSERT_TRUE(levelMenuEnabled());
  // Drops whatever was reported while starting without a file, so that the last check covers the
  // two insert commands alone.
  dialogs.warnings.clear();
  // With nothing selected, Insert Above does nothing and Insert Below puts the new level first.
  action("insAbove")->trigger();
  EXPECT_FALSE(std::filesystem::exists(folder->levelFile()));
  action("insBelow")->trigger();
  const auto bytes = FileBytes();
  ASSERT_EQ(bytes.size(), 2 * kRecordSize);
  // The game's header, so that the game plays the new file.
  const RecordBytes header = EncodeHeader(MakeGameHeader(1));
  EXPECT_EQ(Record(bytes, 1), std::vector<std::uint8_t>(header.begin(), header.end()));
  EXPECT_EQ(Record(bytes, 2), Bytes(BlankLevel()));
  EXPECT_EQ(list()->topLevelItemCount(), 1);
  EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(LevelStorage, SelectWithNothingSelectedLoadsABlankLevel) {
  Open({});
  window->state().WorkLevel = FixtureLevel("Work", 3);
  dialogs.answers = {true};
  action("lvlSelect")->trigger();
  ASSERT_EQ(dialogs.questions.size(), 1u);
  // With no selection the level number is 0, and the question shows it as it is.
  EXPECT_EQ(dialogs.questions[0].text, "Do you want to load level 0 to surface?\r\nYour current work will be overwriten");
  EXPECT_EQ(window->state().WorkLevel, BlankLevel());
  EXPECT_FALSE(std::filesystem::exists(folder->levelFile()));
  // Save As and Delete with nothing selected do nothing.
  dialogs.answers = {true};
  action("lvlSave")->trigger();
  action("lvlDelete")->trigger();
  EXPECT_FALSE(std::filesystem::exists(folder->levelFile()));
}

// Makes a file immutable for as long as it lives: even root cannot replace or change it then.
class ImmutableFile {
public:
  // Setting the flag needs root rights and a file system that supports it. Callers must check ok()
  // before relying on the protection.
  explicit ImmutableFile(const std::filesystem::path& file) : m_file(file) { m_ok = Set(FS_IMMUTABLE_FL); }
  ~ImmutableFile() {
    // Clears the flag only if this object set it. It must go before the file is deleted, since an
    // immutable file cannot be removed.
    if (m_ok) Set(0);
  }
  bool ok() const { return m_ok; }

private:
  // Changes the immutable bit alone and keeps the file's other attributes: pass FS_IMMUTABLE_FL to
  // set it, 0 to clear it. Returns false if opening, reading or writing the flags fails.
  bool Set(int flags) {
    // Opened for reading because an immutable file cannot be opened for writing, which would make
    // clearing the flag impossible.
    const int fd = ::open(m_file.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int current = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &current) == 0;
    if (done) {
      current = (current & ~FS_IMMUTABLE_FL) | flags;
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &current) == 0;
    }
    ::close(fd);
    return done;
  }
  std::filesystem::path m_file;
  bool m_ok = false;
};

struct FailingCommand {
  const char* item;
  const char* what;  // words the message must hold
};
// The numbers in these messages assume that level 2 of four is clicked. Insert Below therefore
// names level 3, the place the new level would have taken.
constexpr FailingCommand kFailingCommands[] = {{"lvlSave", "Level 2 was not saved"},
                                               {"insAbove", "No level was inserted as level 2"},
                                               {"insBelow", "No level was inserted as level 3"},
                                               {"lvlDelete", "Level 2 was not deleted"},
                                               {"lvlMoveUp", "Level 2 was not moved"},
                                               {"lvlMoveDown", "Level 2 was not moved"}};

// A command whose write fails says so, names the file, and leaves the file and the list as they were.
void ExpectFailureReported(LevelStorage& t, const FailingCommand& c, const std::vector<std::uint8_t>& before,
                           const char* reason) {
  // Guards the access to warnings[0] below. A failed ASSERT leaves only this helper, so the caller
  // still runs its cleanup.
  ASSERT_EQ(t.dialogs.warnings.size(), 1u) << c.item;
  const QString text = t.dialogs.warnings[0].text;
  EXPECT_TRUE(text.contains(c.what)) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(t.folder->levelFile().string()))) << text.toStdString();
  // reason is a regular expression, so a caller can list several wordings, split by |, for the
  // different ways a write can fail.
  EXPECT_TRUE(text.contains(QRegularExpression(reason, QRegularExpression::CaseInsensitiveOption))) << text.toStdString();
  EXPECT_EQ(t.FileBytes(), before) << c.item;
  // Callers must have opened the four fixture levels and run the command on level 2.
  EXPECT_EQ(t.list()->topLevelItemCount(), 4);
  EXPECT_TRUE(t.levelMenuEnabled()) << "the list was not rebuilt";
  EXPECT_EQ(t.window->SelectedLevelNumber(), 2) << "the selection stays";
}

TEST_F(LevelStorage, ReadOnlyLevelFileGivesAMessageAndStaysUnchanged) {
  for (const FailingCommand& c : kFailingCommands) {
    SCOPED_TRACE(c.item);
    // Read-only before the list is read: made so later, it is a change of the file that the next
    // command reports first (SharedFile tests).
    folder = std::make_unique<ProgramFolder>(LevelsABCD());
    const auto before = FileBytes();
    std::unique_ptr<ImmutableFile> immutable;
    if (::geteuid() == 0) {
      // Root writes through permission bits; an immutable file stops even root.
      immutable = std::make_unique<ImmutableFile>(folder->levelFile());
      if (!immutable->ok()) GTEST_SKIP() << "this file system cannot make files immutable";
    } else {
      // Replaces the whole mode, so the owner keeps read access, which the list needs, and loses
      // write access.
      std::filesystem::permissions(folder->levelFile(), std::filesystem::perms::owner_read);
    }
    StartWindow();
    dialogs.answers = {true};
    LevelCommand(2, c.item);
    ExpectFailureReported(*this, c, before, "not permitted|denied");
    // The flag has to come off before the next pass replaces the folder, because not even root can
    // delete an immutable file.
    immutable.reset();
    window.reset();
    dialogs = {};
  }
}

TEST_F(LevelStorage, FailingWriteStepsGiveAMessageAndLeaveTheFile) {
  for (AtomicWriteStep step : {AtomicWriteStep::CreateTemp, AtomicWriteStep::Write, AtomicWriteStep::Flush,
                               AtomicWriteStep::Rename}) {
    for (const FailingCommand& c : kFailingCommands) {
      SCOPED_TRACE(c.item);
      Open();
      const auto before = FileBytes();
      // Installed after Open and on this window only, so every pass starts without faults. The
      // function returns true for the one step that is to fail; the lambda copies step, so it
      // holds no reference to the loop variable.
      window->setWriteFaults({[step](AtomicWriteStep s) { return s == step; }});
      dialogs.answers = {true};
      LevelCommand(2, c.item);
      ExpectFailureReported(*this, c, before, "could not be written|denied");
      // No temporary file is left behind.
      int files = 0;
      for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder->levelFile().parent_path())) ++files;
      // The one file is the level file itself. A leftover temporary file beside it would make this
      // 2.
      EXPECT_EQ(files, 1);
      window.reset();
      dialogs = {};
    }
  }
}

TEST_F(LevelStorage, SelectOfAVanishedFileSaysSoAndKeepsTheWork) {
  Open();
  ClickLevel(2);
  levelMenu()->hide();
  // Removed after the click, so the window still lists four levels with level 2 selected and
  // learns of the loss only when the command runs.
  std::filesystem::remove(folder->levelFile());
  const LevelRecord work = window->state().WorkLevel;
  dialogs.answers = {true};
  action("lvlSelect")->trigger();
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains("Level 2 could not be loaded"));
  EXPECT_TRUE(dialogs.warnings[0].text.contains("no longer exists")) << dialogs.warnings[0].text.toStdString();
  EXPECT_EQ(window->state().WorkLevel, work);
  EXPECT_EQ(list()->topLevelItemCount(), 0) << "the list shows the file as it is: none";
  EXPECT_TRUE(levelMenuEnabled()) << "as at a start without a file, Insert Below can make one";
}

TEST_F(LevelStorage, FullCountRefusesInsertWithAMessage) {
  folder = std::make_unique<ProgramFolder>();
  // 32767 is the largest count a signed 16-bit header field can hold. One more insert would need
  // 32768, which does not fit, so the command has to refuse before writing.
  WriteBytes(folder->levelFile(), LevelFileBytes(32767, LevelsABCD()));
  StartWindow();
  const auto before = FileBytes();
  ClickLevel(1);
  levelMenu()->hide();
  action("insAbove")->trigger();
  ASSERT_EQ(dialogs.warnings.size(), 1u);
  EXPECT_TRUE(dialogs.warnings[0].text.contains("32767"));
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace gv::test
