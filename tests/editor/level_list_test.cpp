// SPDX-License-Identifier: GPL-3.0-or-later
// The level list's storage commands without a window: what each does to the file, the outcome the
// window shows, and where the undo history's origin goes.
#include "editor/level_list.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "shared/levelfile/level_file.h"
#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using testing::DistinctLevel;
using testing::LevelFileBytes;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The initial is the seed for the level's content, so A, B, C and D can be told apart by their
// bytes as well as by their names.
LevelRecord Named(const char* name) {
  LevelRecord level = DistinctLevel(static_cast<std::uint8_t>(name[0]));
  level.name = MakeTextField(name);
  return level;
}

// Passes each name through the text field and back, as a name read from a record goes, so whatever
// the field does to a text applies to both sides of a comparison.
std::vector<std::string> NamesOf(std::initializer_list<const char*> names) {
  std::vector<std::string> out;
  for (const char* n : names) out.push_back(FieldText(MakeTextField(n)));
  return out;
}

class LevelList : public ::testing::Test {
protected:
  TempFolder folder;
  // The history is built from the state and the list from both, so the three must stay in this
  // order.
  MapsmithState state;
  LevelHistory history{state};
  LevelListController list{state, history};
  LevelRecord A = Named("A"), B = Named("B"), C = Named("C"), D = Named("D");

  void SetUp() override {
    // Naming the file reads nothing. The folder is still empty at this point, which the test for a
    // missing file relies on, and a test lists a file by calling Open or OpenFile.
    state.GameDataFolder = folder.path();
    list.setFile(state.LevelFile());
  }
  fs::path file() const { return folder / "level.dat"; }
  // Writes the file first and lists it afterwards. Written the other way round, the next command
  // would take the write for another program's change and refuse. A failed ASSERT here leaves only
  // this helper, not the test that called it.
  void OpenFile(const std::vector<LevelRecord>& levels) {
    WriteBytes(file(), LevelFileBytes(levels));
    const ListOutcome opened = list.Open();
    ASSERT_TRUE(opened.done);
    ASSERT_TRUE(opened.messages.empty());
  }
  // Takes the messages of all kinds, so it also serves as the explanation printed when a test
  // expects none.
  static std::string Said(const ListOutcome& outcome) {
    std::string all;
    for (const ListMessage& m : outcome.messages) all += m.text + "\n--\n";
    return all;
  }
};

TEST_F(LevelList, TheWorkedExampleWithItsOutcomes) {
  // Put straight on the surface without a Select, so Save As has something to write that differs
  // from the four levels.
  state.WorkLevel = Named("Work");
  struct Case {
    const char* what;
    std::function<ListOutcome(LevelListController&)> run;
    std::vector<LevelRecord> after;
  };
  // Each command acts on level 2 of A, B, C, D, so one table shows its effect on the levels before
  // and after it.
  const Case cases[] = {
      {"Insert Above", [](LevelListController& l) { return l.InsertLevel(2, true); }, {A, BlankLevel(), B, C, D}},
      {"Insert Below", [](LevelListController& l) { return l.InsertLevel(2, false); }, {A, B, BlankLevel(), C, D}},
      {"Delete", [](LevelListController& l) { return l.DeleteLevel(2); }, {A, C, D}},
      {"Save As", [](LevelListController& l) { return l.SaveLevel(2); }, {A, Named("Work"), C, D}},
      {"Move Up", [](LevelListController& l) { return l.MoveLevel(2, true); }, {B, A, C, D}},
      {"Move Down", [](LevelListController& l) { return l.MoveLevel(2, false); }, {A, C, B, D}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case changed the file, so it is written and listed afresh to keep the cases
    // independent.
    OpenFile({A, B, C, D});
    const ListOutcome outcome = c.run(list);
    EXPECT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.listChanged);
    EXPECT_TRUE(outcome.messages.empty()) << Said(outcome);
    EXPECT_FALSE(list.levelMenuOpen()) << "closed until a level is clicked";
    EXPECT_EQ(state.ListedLevelCount, static_cast<int>(c.after.size()));
    ASSERT_EQ(list.names().size(), c.after.size());
    for (std::size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(list.names()[i], FieldText(c.after[i].name)) << i;
    const auto bytes = ReadBytes(file());
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      const RecordBytes record = EncodeLevel(c.after[i]);
      // Record 0 of the file is the header, so level i + 1 starts at (i + 1) * kRecordSize. For i
      // = 1, level 2 starts two records in. The failure text counts the header as record 1 and
      // therefore prints 3.
      EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + static_cast<std::ptrdiff_t>((i + 1) * kRecordSize)))
          << "record " << i + 2;
    }
    // Only a move keeps a level selected: the one moved, in its new place.
    const std::string what = c.what;
    // Level 2 becomes 1 when moved up and 3 when moved down. After the other commands the
    // selection is 0, meaning none.
    EXPECT_EQ(outcome.select, what == "Move Up" ? 1 : what == "Move Down" ? 3 : 0);
  }

  // Nothing selected: Save, Delete, Move and Insert Above do nothing and say nothing.
  OpenFile({A, B});
  const auto before = ReadBytes(file());
  // Besides selection 0, this covers the ends of a two-level list: level 1 cannot go up, level 2
  // cannot go down and level 3 does not exist. All the commands run before the loop checks the
  // first outcome.
  for (const ListOutcome& o : {list.SaveLevel(0), list.DeleteLevel(0), list.MoveLevel(0, false), list.InsertLevel(0, true),
                               list.MoveLevel(1, true), list.MoveLevel(2, false), list.LoadLevelToSurface(3)}) {
    EXPECT_FALSE(o.done);
    EXPECT_FALSE(o.listChanged);
    EXPECT_TRUE(o.messages.empty()) << Said(o);
  }
  EXPECT_EQ(ReadBytes(file()), before);
}

TEST_F(LevelList, TheListedFileIsAParameter) {
  OpenFile({A, B});
  const fs::path other = folder / "pack.dat";
  WriteBytes(other, LevelFileBytes({C}));
  // Only changes which file the controller works on. The names are still those of the first file
  // until LoadLevelList reads the new one.
  list.setFile(other);
  ASSERT_TRUE(list.LoadLevelList().done);
  EXPECT_EQ(list.names(), NamesOf({"C"}));
  ASSERT_TRUE(list.InsertLevel(1, false).done);
  ASSERT_TRUE(list.LoadLevelToSurface(1).done);
  EXPECT_EQ(state.WorkLevel, C);
  // The level inserted below 1 is blank and comes second. The surface took C from this file, not A
  // from the first one.
  EXPECT_EQ(ReadBytes(other), LevelFileBytes({C, BlankLevel()}));
  EXPECT_EQ(ReadBytes(file()), LevelFileBytes({A, B})) << "the first file is left alone";
  WriteBytes(other, LevelFileBytes({D}));  // another program
  // Level 1 still exists in the changed file, yet the save is refused, because it would overwrite
  // D, which the list has not shown. The refusal also lists the file anew, so D appears.
  const ListOutcome failed = list.SaveLevel(1);
  EXPECT_FALSE(failed.done);
  EXPECT_NE(Said(failed).find(other.string()), std::string::npos) << "its messages name it";
  EXPECT_EQ(list.names(), NamesOf({"D"}));
}

TEST_F(LevelList, WithoutAFileTheListIsEmptyAndInsertBelowMakesOne) {
  const ListOutcome opened = list.Open();
  // The command fails because there is no file, but the list has still changed: it is now empty,
  // and the window has to show that.
  EXPECT_FALSE(opened.done);
  EXPECT_TRUE(opened.listChanged);
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_EQ(opened.messages[0].kind, ListMessage::Kind::Warning);
  // A result of 0 from rfind with start position 0 means that the text begins with these words.
  EXPECT_EQ(opened.messages[0].text.rfind("The level list could not be read.", 0), 0u) << opened.messages[0].text;
  EXPECT_NE(opened.messages[0].text.find("Insert Below on the Level menu creates the file."), std::string::npos);
  EXPECT_TRUE(list.names().empty());
  EXPECT_TRUE(list.levelMenuOpen()) << "so that Insert Below can make the file";

  // Below level 0 is the one insertion that works without a file: it creates the file with a
  // header and one blank level.
  const ListOutcome made = list.InsertLevel(0, false);
  EXPECT_TRUE(made.done);
  EXPECT_TRUE(made.messages.empty()) << Said(made);
  EXPECT_EQ(ReadBytes(file()), LevelFileBytes({BlankLevel()}));
  EXPECT_FALSE(list.levelMenuOpen());

  // A file that is there but unreadable as a list changes nothing and says why.
  WriteBytes(file(), std::vector<std::uint8_t>(100, 0));
  const ListOutcome broken = list.LoadLevelList();
  // Unlike a missing file, one that cannot be read leaves the former list in place. That list
  // holds the blank level inserted above, which is shown as <untitled>.
  EXPECT_FALSE(broken.listChanged);
  EXPECT_EQ(list.names(), NamesOf({"<untitled>"}));
}

TEST_F(LevelList, AFileAnotherProgramChangedIsSaidAndListedAnew) {
  OpenFile({A, B, C, D});
  ASSERT_TRUE(list.LoadLevelToSurface(2).done);
  // This is the file library's function, not the controller's command, so the controller does not
  // learn of the change. Level 2 is now C, and the save below would have replaced it with the
  // surface's work on B.
  ASSERT_TRUE(DeleteLevel(file(), 1).ok());  // the other program
  const auto theirs = ReadBytes(file());

  const ListOutcome outcome = list.SaveLevel(2);
  EXPECT_FALSE(outcome.done);
  EXPECT_EQ(ReadBytes(file()), theirs) << "nothing written";
  EXPECT_TRUE(outcome.listChanged);
  EXPECT_EQ(list.names(), NamesOf({"B", "C", "D"}));
  ASSERT_EQ(outcome.messages.size(), 1u);
  const std::string& said = outcome.messages[0].text;
  EXPECT_EQ(said.rfind("Level 2 was not saved.", 0), 0u) << said;
  EXPECT_NE(said.find("Another program changed the file " + file().string()), std::string::npos) << said;
  EXPECT_NE(said.find("Nothing was written; your work is still on the surface."), std::string::npos) << said;
  EXPECT_NE(said.find("The list now shows the level file as it is."), std::string::npos) << said;
  EXPECT_TRUE(history.isModified()) << "level 2 of the file no longer holds what the surface came from";

  // A file that went away lists as no file.
  fs::remove(file());
  // The file is gone, so there is nothing to relist. The names are emptied and the menu opens, as
  // when starting without a file.
  const ListOutcome vanished = list.DeleteLevel(1);
  EXPECT_NE(Said(vanished).find("no longer exists"), std::string::npos) << Said(vanished);
  EXPECT_TRUE(list.names().empty());
  EXPECT_TRUE(list.levelMenuOpen());
}

// The ways another program writes the file without Mapsmith's lock, each keeping the file's size.
struct OtherWriter {
  const char* what;
  // The folder gives the writers that rename a place for their scratch files. It is the one
  // holding the file itself, so the rename stays on one file system.
  std::function<void(const fs::path& file, const fs::path& folder)> write;
};

// Uses the system's time structure to keep the nanoseconds, so that a time put back later matches
// exactly.
struct timespec ModifiedTime(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0);
  return info.st_mtim;
}
void SetModifiedTime(const fs::path& file, struct timespec when) {
  // UTIME_OMIT leaves the access time as it is, so that only the modification time is set.
  const struct timespec times[2] = {{0, UTIME_OMIT}, when};
  EXPECT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}
// Changes one byte and then puts the modification time back. Size, inode and modification time all
// match what they were, so a check that compares only those would miss the change.
void ChangeACellInPlace(const fs::path& file) {
  const struct timespec kept = ModifiedTime(file);
  {
    // Opening for both reading and writing keeps the content. Opening for writing alone would
    // truncate the file.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Skips the header and level 1, so the byte lies 40 bytes into the record of level 2, the
    // level the commands below act on.
    out.seekp(static_cast<std::streamoff>(2 * kRecordSize + 40));
    out.put(static_cast<char>(4));
  }
  // Has to come after the block that closes the stream. A buffered byte written out later would
  // set a new modification time.
  SetModifiedTime(file, kept);
}

const OtherWriter kOtherWriters[] = {
    {"renames a changed copy over it",
     [](const fs::path& f, const fs::path& dir) {
       WriteBytes(dir / "new.dat", ReadBytes(f));
       // The copy is changed before the rename, so the listed path passes from the old content to
       // the new in one step and with a different inode.
       ChangeACellInPlace(dir / "new.dat");
       fs::rename(dir / "new.dat", f);
     }},
    {"renames twice, so that the inode comes back changed",
     [](const fs::path& f, const fs::path& dir) {
       // The hard link keeps the original inode alive while another file takes its path. The
       // original is then changed and renamed back, so the path ends up with the inode that was
       // listed but not with its content.
       fs::create_hard_link(f, dir / "kept.dat");
       WriteBytes(dir / "new.dat", ReadBytes(f));
       fs::rename(dir / "new.dat", f);
       ChangeACellInPlace(dir / "kept.dat");
       fs::rename(dir / "kept.dat", f);
     }},
    {"rewrites a cell in place", [](const fs::path& f, const fs::path&) { ChangeACellInPlace(f); }},
    {"truncates it and writes it anew", [](const fs::path& f, const fs::path&) {
       auto bytes = ReadBytes(f);
       // Flipping a bit is sure to change the byte, whatever it held. The modification time is not
       // put back here.
       bytes[2 * kRecordSize + 40] ^= 1;
       WriteBytes(f, bytes);
     }},
    {"only touches it",
     [](const fs::path& f, const fs::path&) {
       struct timespec later = ModifiedTime(f);
       // The content stays the same and only the time moves, by five seconds. That alone counts as
       // a change, so the commands refuse here too.
       later.tv_sec += 5;
       SetModifiedTime(f, later);
     }},
};

// Pairs each writer with each command, five by five. A command added to the controller that reads
// or writes a listed level belongs in this table, with the words its refusal begins with.
TEST_F(LevelList, EveryWayAnotherProgramWritesIsSaidAndListedAnewBeforeAnyCommandWrites) {
  struct Command {
    const char* what;
    std::function<ListOutcome(LevelListController&)> run;
    const char* said;
  };
  const Command commands[] = {
      {"Select", [](LevelListController& l) { return l.LoadLevelToSurface(2); }, "Level 2 could not be loaded."},
      {"Save As", [](LevelListController& l) { return l.SaveLevel(2); }, "Level 2 was not saved."},
      {"Insert", [](LevelListController& l) { return l.InsertLevel(2, true); }, "No level was inserted as level 2."},
      {"Delete", [](LevelListController& l) { return l.DeleteLevel(2); }, "Level 2 was not deleted."},
      {"Move", [](LevelListController& l) { return l.MoveLevel(2, true); }, "Level 2 was not moved."},
  };
  for (const OtherWriter& other : kOtherWriters) {
    for (const Command& command : commands) {
      SCOPED_TRACE(std::string(command.what) + " after another program " + other.what);
      OpenFile({A, B, C});
      // D is not in the file, so the comparison afterwards shows that a refused Select did not
      // replace the surface.
      state.WorkLevel = D;
      other.write(file(), folder.path());
      const auto theirs = ReadBytes(file());
      // The command runs on a list made before the other write. The refusal has to come before any
      // byte is written, which the comparison with their bytes checks.
      const ListOutcome outcome = command.run(list);
      EXPECT_FALSE(outcome.done);
      EXPECT_EQ(ReadBytes(file()), theirs) << "their change stands";
      EXPECT_EQ(state.WorkLevel, D) << "the surface keeps its work";
      EXPECT_TRUE(outcome.listChanged) << "listed anew";
      ASSERT_FALSE(outcome.messages.empty());
      EXPECT_EQ(outcome.messages[0].text.rfind(command.said, 0), 0u) << outcome.messages[0].text;
      EXPECT_NE(outcome.messages[0].text.find("Another program changed the file"), std::string::npos);
      // Listed anew, the same command goes through.
      EXPECT_TRUE(command.run(list).done) << Said(command.run(list));
    }
  }
}

TEST_F(LevelList, TheSurfacesOriginFollowsItsLevelThroughEveryCommand) {
  OpenFile({A, B, C, D});
  // Selecting level 1 makes it the surface's origin. The origin is a position in the file, so each
  // command that shifts A has to shift it as well.
  ASSERT_TRUE(list.LoadLevelToSurface(1).done);
  struct Step {
    const char* what;
    std::function<ListOutcome()> run;
    int origin;  // afterwards
  };
  // The steps build on each other. From A, B, C, D the moves give B, A, C, D, then B, C, A, D,
  // then B, A, C, D. Two insertions put a blank level on either side of A, and the deletions
  // remove B and the blank below A. That leaves blank, A, C, D, with A at 2.
  const Step steps[] = {
      {"level 1 moves down", [&] { return list.MoveLevel(1, false); }, 2},
      {"the level below it moves up", [&] { return list.MoveLevel(3, true); }, 3},
      {"it moves up again", [&] { return list.MoveLevel(3, true); }, 2},
      {"a level is inserted above it", [&] { return list.InsertLevel(2, true); }, 3},
      {"one is inserted below it", [&] { return list.InsertLevel(3, false); }, 3},
      {"a level above it is deleted", [&] { return list.DeleteLevel(1); }, 2},
      {"a level below it is deleted", [&] { return list.DeleteLevel(3); }, 2},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(s.run().done) << s.what;
    EXPECT_EQ(history.originLevel(), s.origin) << s.what;
    // Moving the origin is not an edit. The surface still equals its level, so none of the steps
    // may mark it as modified.
    EXPECT_FALSE(history.isModified()) << s.what;
    EXPECT_FALSE(list.SurfaceHasUnsavedWork()) << s.what << ": the file holds the surface at its origin";
  }
  // Undo takes the Select back to the blank level; Redo puts the surface back on its level, which has moved.
  history.stack()->undo();
  EXPECT_EQ(history.originLevel(), 0);
  history.stack()->redo();
  // The Select was made at level 1, but Redo returns to 2. The positions kept in the history have
  // to follow the file's changes even while they are not the current one.
  EXPECT_EQ(history.originLevel(), 2);
  EXPECT_EQ(state.WorkLevel, A);

  // Selecting another level and moving the first: undoing that Select returns to the first, where it is now.
  ASSERT_TRUE(list.LoadLevelToSurface(1).done);
  // The surface now comes from the blank level at 1, which this move pushes down to 2. A, held
  // only in the history, goes to 1, where the undo finds it.
  ASSERT_TRUE(list.MoveLevel(2, true).done);  // A, at 2, goes to 1
  EXPECT_EQ(history.originLevel(), 2);
  history.stack()->undo();
  EXPECT_EQ(history.originLevel(), 1);
  EXPECT_EQ(state.WorkLevel, A);

  // Deleted, the surface's level is in no file any more: closing would lose it.
  ASSERT_TRUE(list.DeleteLevel(1).done);
  EXPECT_EQ(history.originLevel(), 0);
  EXPECT_TRUE(history.isModified());
  EXPECT_TRUE(list.SurfaceHasUnsavedWork());
}

TEST_F(LevelList, SavedWorkIsUnsavedOnceAnotherProgramChangesItsLevel) {
  OpenFile({A, B});
  EXPECT_FALSE(list.SurfaceHasUnsavedWork()) << "a blank surface from no level";
  state.WorkLevel = C;
  // Saving also makes level 2 the surface's origin, so later questions about unsaved work compare
  // the surface with that level.
  ASSERT_TRUE(list.SaveLevel(2).done);
  EXPECT_EQ(history.originLevel(), 2);
  EXPECT_FALSE(list.SurfaceHasUnsavedWork());
  // Written behind the controller's back. The answer changes without the file being listed again,
  // so it comes from the file as it is now.
  ASSERT_TRUE(SaveLevel(file(), 2, D).ok());
  EXPECT_TRUE(list.SurfaceHasUnsavedWork());
  ASSERT_TRUE(SaveLevel(file(), 2, C).ok());
  // Level 2 holds C again and the work counts as saved, although the file was written twice since
  // it was listed. The content decides here, whereas a storage command would refuse.
  EXPECT_FALSE(list.SurfaceHasUnsavedWork());
  fs::remove(file());
  EXPECT_TRUE(list.SurfaceHasUnsavedWork());
}

TEST_F(LevelList, WhatTheGameRefusesIsToldOnceAsANotice) {
  auto bytes = LevelFileBytes({A, B});
  // Damages the first character of the magic text. The levels can still be listed, so the designer
  // gets a notice and not a warning.
  bytes[2] = 'X';  // the magic
  WriteBytes(file(), bytes);
  const ListOutcome opened = list.Open();
  ASSERT_EQ(opened.messages.size(), 1u);
  EXPECT_EQ(opened.messages[0].kind, ListMessage::Kind::Notice);
  EXPECT_NE(opened.messages[0].text.find("The game will not play all levels of " + file().string()), std::string::npos);
  // The insertion writes to the same file, which the game still refuses, and the reload after it
  // reads that file again. Neither repeats the notice that Open gave.
  EXPECT_TRUE(list.InsertLevel(1, true).messages.empty()) << "not told again";
  EXPECT_TRUE(list.LoadLevelList().messages.empty());
}

TEST_F(LevelList, StartUpRemovesTheNewFileOfARunKilledJustBeforeItsRename) {
  WriteBytes(file(), LevelFileBytes({A, B}));
  const auto listed = ReadBytes(file());
  // A writer killed at the last moment: its new file is whole, named, and no longer locked.
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    (void)WriteFileAtomically(file(), LevelFileBytes({C, D}), {[](AtomicWriteStep step) {
                                // Ends the process at the step of the rename. _exit runs no
                                // destructors or exit handlers, so nothing cleans up the new file,
                                // and the system drops any lock the process held. Status 0 shows
                                // that this point was reached. The exit with 1 below means that it
                                // was not.
                                if (step == AtomicWriteStep::Rename) ::_exit(0);
                                return false;
                              }});
    ::_exit(1);
  }
  int status = 0;
  // Waits until the child has ended, so that its locks are gone and its file is complete before
  // the folder is searched.
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Beside it: a temporary that a writer at work holds, and another file's.
  WriteBytes(folder / ".level.dat.tmp-at-work", {1, 2, 3});
  const int atWork = ::open((folder / ".level.dat.tmp-at-work").c_str(), O_RDONLY);
  // A lock from flock belongs to this opening of the file, so another opening meets it even within
  // the same process. The descriptor stays open until the end, since closing it would release the
  // lock and make the file look abandoned.
  ASSERT_EQ(::flock(atWork, LOCK_EX), 0);
  // Named after a different level file, so start-up on level.dat has to leave it, even though
  // nobody holds a lock on it.
  WriteBytes(folder / ".High.dat.tmp7", {4});
  std::vector<fs::path> killed;
  for (const auto& e : fs::directory_iterator(folder.path())) {
    const std::string name = e.path().filename().string();
    // The name of the child's file is not known beforehand, so it is found by its prefix, leaving
    // out the locked one made above.
    if (name.rfind(".level.dat.tmp", 0) == 0 && name != ".level.dat.tmp-at-work") killed.push_back(e.path());
  }
  ASSERT_EQ(killed.size(), 1u);
  // The header and two levels make three records, so the leftover is complete. It is removed for
  // being abandoned, not for being damaged.
  EXPECT_EQ(fs::file_size(killed[0]), 3 * kRecordSize) << "a whole copy";

  // Opening the list does the cleaning. The level file must keep A and B, and the leftover's C and
  // D must not be taken over.
  ASSERT_TRUE(list.Open().done);
  EXPECT_FALSE(fs::exists(killed[0]));
  EXPECT_TRUE(fs::exists(folder / ".level.dat.tmp-at-work"));
  EXPECT_TRUE(fs::exists(folder / ".High.dat.tmp7"));
  EXPECT_EQ(ReadBytes(file()), listed);
  ::close(atWork);
}

}  // namespace
}  // namespace gv

namespace gv {
namespace {

// Opening another file: the list moves to it only when it can be read; the surface's origin is
// forgotten for another file and kept for the same one; what was unsaved stays unsaved.
TEST_F(LevelList, OpeningAnotherFileMovesTheListAndTheSurfaceKeepsItsWork) {
  OpenFile({A, B, C});
  const fs::path other = folder / "other.gvpack";
  WriteBytes(other, LevelFileBytes({D}));
  ASSERT_TRUE(list.LoadLevelToSurface(2).done);
  ASSERT_EQ(history.originLevel(), 2);

  struct Refused {
    fs::path file;
    const char* said;
  };
  WriteBytes(folder / "short.gvpack", std::vector<std::uint8_t>(40, 0));
  // Three ways for a file to be unreadable: it is missing, it is shorter than a header, or it is a
  // folder. Each must leave the file, the names and the origin as they were.
  for (const Refused& r : {Refused{folder / "missing.gvpack", "does not exist"},
                           Refused{folder / "short.gvpack", "the header is incomplete"},
                           Refused{folder.path(), "not a regular file"}}) {
    SCOPED_TRACE(r.file.string());
    const ListOutcome refused = list.OpenFile(r.file);
    EXPECT_FALSE(refused.done);
    EXPECT_FALSE(refused.listChanged);
    EXPECT_NE(Said(refused).find(r.said), std::string::npos) << Said(refused);
    EXPECT_NE(Said(refused).find("The list still shows " + file().string()), std::string::npos) << Said(refused);
    EXPECT_EQ(list.file(), file());
    EXPECT_EQ(list.names(), NamesOf({"A", "B", "C"}));
    EXPECT_EQ(history.originLevel(), 2);
  }

  // The same file again (by another name): a fresh list, the same origin.
  ASSERT_TRUE(list.OpenFile(folder / "." / "level.dat").done);
  EXPECT_EQ(history.originLevel(), 2);

  const ListOutcome opened = list.OpenFile(other);
  EXPECT_TRUE(opened.done);
  EXPECT_TRUE(opened.listChanged);
  EXPECT_TRUE(opened.messages.empty()) << Said(opened);
  EXPECT_EQ(list.names(), NamesOf({"D"}));
  EXPECT_EQ(state.ListedLevelCount, 1);
  EXPECT_EQ(state.WorkLevel, B) << "the surface keeps its level";
  // Level 2 of the other file would be a different level, so the origin becomes 0. Unlike after a
  // deletion, the surface does not count as unsaved, because the first file still holds B.
  EXPECT_EQ(history.originLevel(), 0);
  EXPECT_FALSE(history.isModified()) << "level 2 of the first file still holds it";
  EXPECT_FALSE(list.SurfaceHasUnsavedWork());
  // Undo of the Select in the other file: the origins of the history are gone with the file.
  history.stack()->undo();
  // An origin of 2 brought back by the undo would point into the wrong file, where a level of that
  // number need not even exist.
  EXPECT_EQ(history.originLevel(), 0);
}

TEST_F(LevelList, CopyPasteAndTheWholePackCheckTheFileLikeEveryCommand) {
  OpenFile({A, B, C});
  EXPECT_FALSE(list.hasCopiedLevel());
  EXPECT_FALSE(list.canPasteBelow(1));
  EXPECT_FALSE(list.CopyLevel(0).done) << "nothing selected";
  EXPECT_FALSE(list.CopyLevel(4).done) << "no such level";
  // Copies C, the last level. It is pasted above the surface's level later, so the paste also
  // tests how the origin moves.
  ASSERT_TRUE(list.CopyLevel(3).done);
  EXPECT_TRUE(list.canPasteBelow(1));
  EXPECT_FALSE(list.canPasteBelow(0)) << "a list with levels pastes below the level selected";

  // The surface came from level 2; a paste above it moves it to 3.
  ASSERT_TRUE(list.LoadLevelToSurface(2).done);
  const ListOutcome pasted = list.PasteLevelBelow(1);
  EXPECT_TRUE(pasted.done);
  // The selection moves to the pasted level, one below the level it was pasted under. B shifts
  // from 2 to 3 and takes the surface's origin along.
  EXPECT_EQ(pasted.select, 2);
  EXPECT_EQ(ReadBytes(file()), LevelFileBytes({A, C, B, C}));
  EXPECT_EQ(history.originLevel(), 3);

  std::vector<LevelRecord> all;
  ASSERT_TRUE(list.AllLevels(all).done);
  EXPECT_EQ(all, (std::vector<LevelRecord>{A, C, B, C}));
  const ListOutcome appended = list.AppendLevels({D, A});
  EXPECT_TRUE(appended.done);
  // The file held four levels before, so the first of the two added is level 5, and that one is
  // selected.
  EXPECT_EQ(appended.select, 5);
  EXPECT_EQ(ReadBytes(file()), LevelFileBytes({A, C, B, C, D, A}));
  EXPECT_FALSE(list.AppendLevels({}).done) << "nothing to add";

  // Another program changed the file: Copy, Paste and the whole pack refuse, say so and list it anew.
  WriteBytes(file(), LevelFileBytes({D}));
  const ListOutcome copy = list.CopyLevel(2);
  EXPECT_FALSE(copy.done);
  EXPECT_NE(Said(copy).find("Level 2 was not copied."), std::string::npos) << Said(copy);
  EXPECT_EQ(list.names(), NamesOf({"D"}));
  WriteBytes(file(), LevelFileBytes({A}));
  const ListOutcome exported = list.AllLevels(all);
  EXPECT_FALSE(exported.done);
  EXPECT_NE(Said(exported).find("The levels were not exported."), std::string::npos) << Said(exported);
  WriteBytes(file(), LevelFileBytes({B}));
  EXPECT_FALSE(list.PasteLevelBelow(1).done);
  EXPECT_EQ(ReadBytes(file()), LevelFileBytes({B}));
  // A count beyond the records: the whole pack cannot be exported.
  auto cut = LevelFileBytes({A, B});
  // Byte 0 belongs to the header's level count, which now says 5 while only two level records
  // follow.
  cut[0] = 5;
  WriteBytes(file(), cut);
  // Lists the damaged file first, so the export fails for the missing records and not because the
  // file has changed.
  ASSERT_TRUE(list.LoadLevelList().listChanged);
  const ListOutcome shortPack = list.AllLevels(all);
  EXPECT_FALSE(shortPack.done);
  // Levels 1 and 2 are there, so 3 is the first one missing. The export is refused as a whole and
  // does not hand over the two levels as if they were the pack.
  EXPECT_NE(Said(shortPack).find("level 3 is missing from the file"), std::string::npos) << Said(shortPack);
}

TEST_F(LevelList, ANewFileIsMadeAndListedAndAnExistingOneIsNeverReplaced) {
  OpenFile({A});
  const fs::path made = folder / "made.gvpack";
  const ListOutcome created = list.NewFile(made);
  EXPECT_TRUE(created.done);
  EXPECT_EQ(list.file(), made);
  EXPECT_TRUE(list.names().empty());
  // An empty list needs no selection for a paste, so the answer depends only on whether a level
  // was copied. Here none was, and both sides are false.
  EXPECT_TRUE(list.canPasteBelow(0) == list.hasCopiedLevel());
  const ListOutcome again = list.NewFile(file());
  EXPECT_FALSE(again.done);
  EXPECT_NE(Said(again).find("exists already"), std::string::npos) << Said(again);
  // The existing file keeps its bytes and the list stays on the file made before, so a refused New
  // changes nothing.
  EXPECT_EQ(ReadBytes(file()), LevelFileBytes({A}));
  EXPECT_EQ(list.file(), made);
  // The parent folder does not exist, and NewFile reports the failure instead of creating it.
  const ListOutcome nowhere = list.NewFile(folder / "no folder" / "x.gvpack");
  EXPECT_FALSE(nowhere.done);
  EXPECT_NE(Said(nowhere).find("No level file was made."), std::string::npos) << Said(nowhere);
}

}  // namespace
}  // namespace gv
