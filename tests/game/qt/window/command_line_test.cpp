// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line: what each option asks of the run, and a clear refusal of bad values.
#include "game/qt/command_line.h"

#include <gtest/gtest.h>

#include "game/world/flow/main_loop.h"
#include "game/world/replay/replay_store.h"
#include "tests/game/support/maze_fixture.h"
#include "tests/game/support/scripted_host.h"
#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// Runs ParseGameCommandLine on argument lists as the shell would hand them over, and checks the
// options, exit code, output and error text that come back. SetUp fills a folder with level files,
// good and bad, whose level.dat with three levels plays the part of the data folder's own. Most
// checks go through Parse, which supplies the program name and that level.dat; the tests of a
// short level.dat and of the program's name call the parser directly. The replay test first plays
// a whole game through RecordAGame, then feeds the recorded file back through the same parser.
class GameCommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    const LevelRecord level = testing::LevelFromMaze({"#####", "#G..#", "#####"});
    testing::WriteLevelFile(levels(), {level, level, level});
    testing::WriteLevelFile(folder / "two.dat", {level, level});
    auto refused = testing::LevelFileBytes({level});
    refused[2] = 'X';  // the magic
    testing::WriteBytes(folder / "refused.dat", refused);
    testing::WriteBytes(folder / "empty.dat", testing::LevelFileBytes({}));
    // Its count says 14, it holds 2 records: cut short.
    auto cut = testing::LevelFileBytes({level, level});
    // The first byte is the low end of the count: two records were written, so raising it from 2
    // to 14 leaves twelve levels counted but not held.
    cut[0] = 14;
    testing::WriteBytes(folder / "cut.dat", cut);
  }
  fs::path levels() const { return folder / "level.dat"; }
  // The list is taken by value, so putting the program name in front leaves the caller's arguments
  // alone. The parser expects that name first, and the error texts checked below begin with it.
  GameCommandLine Parse(QStringList args) {
    args.prepend(QStringLiteral("Gobbler"));
    return ParseGameCommandLine(args, levels());
  }
  // The result is the full path in the test's folder. An empty name gives the folder itself, which
  // one of the refused cases relies on.
  QString In(const char* name) const { return QString::fromStdString((folder / name).string()); }

  // GoogleTest builds a new fixture for each test, so each has its own folder and may overwrite
  // level.dat without disturbing the others.
  testing::TempFolder folder;
};

TEST_F(GameCommandLineTest, OptionsBecomeTheRunsOptions) {
  const GameCommandLine none = Parse({});
  EXPECT_FALSE(none.exitCode);
  EXPECT_TRUE(none.options.levelFile.empty());
  // Levels count from 1, so 0 stands for no --level given. A pack started without --level leaves
  // it at 0 too.
  EXPECT_EQ(none.options.startingLevel, 0);
  EXPECT_FALSE(none.options.startsAtOnce());

  // Level 2 is the last that two.dat holds, so this is the upper limit for the named file, not for
  // level.dat with its three levels.
  const GameCommandLine both = Parse({"--level-file", In("two.dat"), "--level", "2"});
  EXPECT_FALSE(both.exitCode) << both.error.toStdString();
  EXPECT_EQ(both.options.levelFile, folder / "two.dat");
  EXPECT_EQ(both.options.startingLevel, 2);
  EXPECT_TRUE(both.options.startsAtOnce());

  const GameCommandLine level = Parse({"--level=3"});
  EXPECT_FALSE(level.exitCode) << level.error.toStdString();
  EXPECT_EQ(level.options.startingLevel, 3) << "checked against the data folder's level.dat";
  EXPECT_TRUE(level.options.startsAtOnce());

  // A relative name is taken from the current folder: the game does not change folders, but the
  // name is kept absolute all the same.
  const fs::path here = fs::current_path();
  // The current folder belongs to the whole process, so it is put back straight after the parse.
  // Left in place, it would change how every later relative name is resolved.
  fs::current_path(folder.path());
  const GameCommandLine relative = Parse({"--level-file", "two.dat"});
  fs::current_path(here);
  EXPECT_EQ(relative.options.levelFile, folder / "two.dat");
  EXPECT_FALSE(relative.playsPack) << "a trial";

  // A pack: the full game, from its first level or from --level.
  const GameCommandLine pack = Parse({In("two.dat")});
  EXPECT_FALSE(pack.exitCode) << pack.error.toStdString();
  EXPECT_TRUE(pack.playsPack);
  EXPECT_EQ(pack.options.levelFile, folder / "two.dat");
  EXPECT_EQ(pack.options.startingLevel, 0);
  EXPECT_TRUE(pack.options.startsAtOnce());
  EXPECT_TRUE(pack.options.highScoreFile.empty()) << "named by the program, which knows the data folder";
  const GameCommandLine second = Parse({"--level", "2", In("two.dat")});
  EXPECT_FALSE(second.exitCode) << second.error.toStdString();
  EXPECT_EQ(second.options.startingLevel, 2);
  fs::current_path(folder.path());
  const GameCommandLine relativePack = Parse({"./two.dat"});
  fs::current_path(here);
  // Paths compare element by element as text, without looking at the disk, so this holds only if
  // the "./" has been dropped from the stored name.
  EXPECT_EQ(relativePack.options.levelFile, folder / "two.dat");
}

// Plays a game on a copy of `levelFile` in a program folder of its own and answers with its replay.
fs::path RecordAGame(const fs::path& levelFile, const fs::path& programFolder) {
  // The program folder must be new for each call: copy_file throws when its target already exists.
  fs::create_directories(programFolder / "gobbler" / "game");
  fs::copy_file(levelFile, programFolder / "gobbler" / "game" / "level.dat");
  World world;
  // The seed is fixed so that each run plays the same game; the caller compares the score and the
  // tick count exactly.
  world.random.seed(4);
  testing::ScriptedHost host(world);
  host.AtYield(1, [&host] { host.PressNewGame(); });
  // Nobody is at the keyboard, so each yield lifts a pause that would hold the game up, and closes
  // the window once the name entry is done or a hall of fame has been shown. Without the close,
  // the loop would have no end here.
  host.onYield = [&world](testing::ScriptedHost& h) {
    if (h.paused()) h.TogglePause();
    if (world.session.nameEntryDone || h.hallOfFames > 0) h.Close();
  };
  // The main loop is left by the ProgramEnd exception, so the throw is the normal end of the
  // recorded game, and the replay is looked for only afterwards.
  EXPECT_THROW(MainLoop(world, host, programFolder), ProgramEnd);
  const std::vector<ReplayListing> kept = ListReplays(ReplayFolder(programFolder / "gobbler" / "game"));
  EXPECT_EQ(kept.size(), 1u);
  // The size check above does not stop the function, so an empty path is returned when no replay
  // was kept, and the caller's ASSERT ends the test there.
  return kept.empty() ? fs::path() : kept[0].file;
}

TEST_F(GameCommandLineTest, AReplayIsWatchedOrVerifiedOnTheLevelsAGameWouldPlay) {
  LevelRecord runner = testing::LevelFromMaze({"#####", "#G..#", "#####"});
  runner.gobbler.startDirX = 1;  // eats both pellets by itself
  // This replaces the level.dat from SetUp before the game is recorded, so that the recording and
  // the later parses, which use levels(), see the same three levels.
  testing::WriteLevelFile(levels(), {runner, runner, runner});
  const fs::path replay = RecordAGame(levels(), folder / "program");
  ASSERT_FALSE(replay.empty());

  const GameCommandLine watch = Parse({"--replay", QString::fromStdString(replay.string())});
  EXPECT_FALSE(watch.exitCode) << watch.error.toStdString();
  EXPECT_EQ(watch.options.replayFile, replay);
  EXPECT_FALSE(watch.options.startsAtOnce()) << "no game: the replay";

  // The check is done within the parse itself: the result line is already in the output when the
  // call returns, with exit code 0.
  const GameCommandLine verified = Parse({"--verify-replay", QString::fromStdString(replay.string())});
  EXPECT_EQ(verified.exitCode, 0) << verified.error.toStdString();
  // Three levels of two pellets make six pellets, and 60 points over six is 10 for each.
  EXPECT_EQ(verified.output.toStdString(), "score 60 level 3 ticks 18\n") << "two pellets a level, three levels";
  EXPECT_TRUE(verified.error.isEmpty());

  // Other levels: those of --level-file when given, else the data folder's.
  const GameCommandLine elsewhere = Parse({"--level-file", In("two.dat"), "--verify-replay", QString::fromStdString(replay.string())});
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_TRUE(elsewhere.error.contains(QLatin1String("was recorded on other levels than those of"))) << elsewhere.error.toStdString();
  EXPECT_TRUE(elsewhere.error.startsWith(QLatin1String("Gobbler: ")));
  EXPECT_TRUE(elsewhere.output.isEmpty());

  auto bytes = testing::ReadBytes(replay);
  // Flipping a bit changes the byte whatever it held, where writing a fixed value might by chance
  // leave it as it was.
  bytes[bytes.size() / 2] ^= 1;
  testing::WriteBytes(folder / "damaged.gvr", bytes);
  const GameCommandLine damaged = Parse({"--verify-replay", In("damaged.gvr")});
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_TRUE(damaged.error.contains(QLatin1String("is damaged: its check does not match"))) << damaged.error.toStdString();
  // --replay refuses what it cannot play before any window opens.
  for (const QStringList& args : {QStringList{"--replay", In("damaged.gvr")},
                                  QStringList{"--level-file", In("two.dat"), "--replay", QString::fromStdString(replay.string())},
                                  QStringList{"--replay", In("missing.gvr")}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const GameCommandLine refused = Parse(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.error.startsWith(QLatin1String("Gobbler: --replay: "))) << refused.error.toStdString();
  }

  for (const QStringList& args : {QStringList{"--replay", In("a.gvr"), "--verify-replay", In("a.gvr")},
                                  QStringList{"--replay", In("a.gvr"), "--level", "2"}, QStringList{"--verify-replay="},
                                  QStringList{"--replay="}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const GameCommandLine refused = Parse(args);
    // None of these files exists, yet the code is 2 and not the 1 of a missing replay: clashing or
    // empty options are refused ahead of any complaint about the file.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.error.contains(QLatin1String("Try 'Gobbler --help'")));
  }
}

TEST_F(GameCommandLineTest, HelpAndVersionPrintAndStop) {
  const GameCommandLine help = Parse({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* part : {"--level-file <file>", "--level <n>", "--replay <file>", "--verify-replay <file>", "--version",
                           "never written", "[file]", "own hall of fame"})
    EXPECT_TRUE(help.output.contains(QLatin1String(part))) << part;
  // Qt's own help option brings --help-all along with it, so its absence from the text has to be
  // checked.
  EXPECT_FALSE(help.output.contains(QLatin1String("--help-all")));
  const GameCommandLine version = Parse({"-v"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.output.startsWith(QLatin1String("Gobbler ")));
}

TEST_F(GameCommandLineTest, BadValuesAreRefusedWithAReason) {
  struct Case {
    QStringList args;
    // 2 is for a command line that is wrong by itself, 1 for one that is well formed but asks for
    // something the files cannot give. So --level 0 gives 2, while --level 4 gives 1 because
    // level.dat holds three.
    int exitCode;
    const char* reason;
  };
  // A cut file named by the user is refused whole: --level 1 fails on cut.dat although that record
  // is there, and --level 5 gets the same message about the count rather than one about the level.
  const Case cases[] = {
      {{"--level", "0"}, 2, "from 1 to 32767, not '0'"},
      {{"--level", "-1"}, 2, "not '-1'"},
      {{"--level", "two"}, 2, "not 'two'"},
      {{"--level", "40000"}, 2, "not '40000'"},
      {{"--level", "4"}, 1, "holds 3 levels"},
      {{"--level-file", In("two.dat"), "--level", "3"}, 1, "two.dat holds 2 levels"},
      {{"--level"}, 2, "Missing value"},
      {{"--level-file", In("missing.dat")}, 1, "does not exist"},
      {{"--level-file", In("")}, 1, "could not be read. (not a regular file)"},  // the folder itself
      {{"--level-file", In("refused.dat")}, 1, "not a Gobbler Vortex level file"},
      {{"--level-file", In("empty.dat")}, 1, "holds no level"},
      {{"--level-file", In("cut.dat")}, 1, "counts 14 levels but the file holds only 2"},
      {{"--level-file", In("cut.dat"), "--level", "1"}, 1, "counts 14 levels but the file holds only 2"},
      {{"--level-file", In("cut.dat"), "--level", "5"}, 1, "counts 14 levels but the file holds only 2"},
      {{"--level-file="}, 2, "needs the name of a level file"},
      {{"--fullscreen"}, 2, "Unknown option 'fullscreen'"},
      {{In("two.dat"), In("level.dat")}, 2, "unexpected argument '"},
      {{In("two.dat"), "--level-file", In("two.dat")}, 2, "either as FILE or with --level-file, not both"},
      {{In("two.dat"), "--level", "3"}, 1, "two.dat holds 2 levels"},
      {{In("missing.dat")}, 1, "does not exist"},
      {{In("refused.dat")}, 1, "not a Gobbler Vortex level file"},
      {{In("empty.dat")}, 1, "holds no level"},
      {{In("cut.dat")}, 1, "counts 14 levels but the file holds only 2"},
      {{""}, 2, "the name of the level file is empty"},
  };
  for (const Case& c : cases) {
    const GameCommandLine line = Parse(c.args);
    // The trace adds the arguments to each failure below, since all cases share the same checks.
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(line.exitCode, c.exitCode);
    EXPECT_TRUE(line.error.contains(QLatin1String(c.reason))) << line.error.toStdString();
    EXPECT_TRUE(line.error.startsWith(QLatin1String("Gobbler: ")));
    EXPECT_TRUE(line.output.isEmpty());
  }
}

// The game's own level.dat, when it is cut short, is not refused whole (the game reports that
// when it reaches the missing level), but a --level it counts and does not hold is.
TEST_F(GameCommandLineTest, ALevelCountedButNotThereIsRefused) {
  // cut.dat stands here as the data folder's own file, which Parse cannot arrange. It counts 14
  // levels and holds 2, so level 2 passes and level 3, within the count but past the records, is
  // refused.
  const GameCommandLine there = ParseGameCommandLine({"Gobbler", "--level", "2"}, folder / "cut.dat");
  EXPECT_FALSE(there.exitCode) << there.error.toStdString();
  const GameCommandLine missing = ParseGameCommandLine({"Gobbler", "--level", "3"}, folder / "cut.dat");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.error.contains(QLatin1String("--level 3:"))) << missing.error.toStdString();
}

// The texts name the command the user typed, whatever the executable is called.
TEST_F(GameCommandLineTest, TextsUseTheNameTheProgramWasStartedBy) {
  // A full path and a bare name must give the same texts: only the last part of the path is shown.
  for (const QString& started : {QStringLiteral("/usr/games/gobbler-vortex"), QStringLiteral("gobbler-vortex")}) {
    SCOPED_TRACE(started.toStdString());
    const GameCommandLine help = ParseGameCommandLine({started, "--help"}, levels());
    EXPECT_TRUE(help.output.startsWith(QLatin1String("Usage: gobbler-vortex [options]"))) << help.output.toStdString();
    const GameCommandLine version = ParseGameCommandLine({started, "--version"}, levels());
    EXPECT_TRUE(version.output.startsWith(QLatin1String("gobbler-vortex "))) << version.output.toStdString();
    const GameCommandLine bad = ParseGameCommandLine({started, "--bogus"}, levels());
    EXPECT_TRUE(bad.error.startsWith(QLatin1String("gobbler-vortex: "))) << bad.error.toStdString();
    EXPECT_TRUE(bad.error.contains(QLatin1String("Try 'gobbler-vortex --help'."))) << bad.error.toStdString();
  }
}

}  // namespace
}  // namespace gv
