// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/autoplay/autoplay_options.h"

#include <gtest/gtest.h>

#include "tests/support/level_fixtures.h"

namespace gv::autoplay {
namespace {

// Checks the autoplay tool's command line from the arguments to the printed table.
// ParseCommandLine returns the options in `line` and any complaint in `error`, ProfilesToPlay
// picks the players from those options, and FiguresTable sets the estimates out in rows. The tests
// share no state, and the estimates for the table are filled in by hand, so no game is played
// here.
TEST(AutoplayOptionsTest, ReadsEveryOption) {
  const ParsedCommandLine p = ParseCommandLine(
      {"--levels", "3-7", "levels.dat", "--seeds=20", "--first-seed", "201", "--lives", "2", "--speed", "-4", "--aggressiveness", "12", "--jobs", "3"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.line.levelFile, "levels.dat");
  EXPECT_EQ(p.line.firstLevel, 3);
  EXPECT_EQ(p.line.lastLevel, 7);
  EXPECT_EQ(p.line.estimate.games, 20);
  EXPECT_EQ(p.line.estimate.firstSeed, 201u);
  EXPECT_EQ(p.line.estimate.settings.lives, 2);
  EXPECT_EQ(p.line.estimate.settings.speed, -4);
  EXPECT_EQ(p.line.estimate.settings.ghostAggressiveness, 12);
  EXPECT_EQ(p.line.estimate.threads, 3);

  const ParsedCommandLine defaults = ParseCommandLine({"level.dat"});
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.line.firstLevel, 1);
  EXPECT_EQ(defaults.line.lastLevel, 0);  // the file's last
  EXPECT_EQ(defaults.line.estimate.games, 50);
  EXPECT_EQ(defaults.line.estimate.firstSeed, 1u);
  EXPECT_EQ(defaults.line.estimate.settings.lives, 5);
  EXPECT_EQ(defaults.line.estimate.settings.speed, 0);
  EXPECT_EQ(defaults.line.estimate.settings.ghostAggressiveness, 5);
  EXPECT_EQ(defaults.line.estimate.threads, 0);  // one per core

  // A single number names one level, so it sets the last level too instead of leaving the 0 that
  // means the end of the file.
  EXPECT_EQ(ParseCommandLine({"level.dat", "--levels", "4"}).line.lastLevel, 4);
  EXPECT_TRUE(ParseCommandLine({"--help"}).line.help);
}

TEST(AutoplayOptionsTest, PlaysTheProfilesItIsGivenInTheirOrderOrEveryOne) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> players;
  };
  // Without --profile every player is taken; otherwise the order of the options counts, wherever
  // the level file stands between them, and a player named twice is played once.
  const Case cases[] = {
      {{"level.dat"}, {"beginner", "casual", "expert"}},
      {{"level.dat", "--profile", "expert"}, {"expert"}},
      {{"level.dat", "--profile=casual"}, {"casual"}},
      {{"--profile", "expert", "level.dat", "--profile", "beginner"}, {"expert", "beginner"}},
      {{"level.dat", "--profile", "casual", "--profile", "casual"}, {"casual"}},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine p = ParseCommandLine(c.args);
    ASSERT_EQ(p.error, "");
    std::vector<std::string> players;
    for (const PlayerProfile* profile : ProfilesToPlay(p.line)) players.emplace_back(profile->name);
    EXPECT_EQ(players, c.players);
  }
  // The help names every player with what it stands for, in lines a terminal shows whole.
  std::string usage = UsageText();
  for (const PlayerProfile& profile : PlayerProfiles()) EXPECT_NE(usage.find(std::string(profile.name) + ": "), std::string::npos);
  std::size_t from = 0;
  // Each turn looks at one line, from `from` up to its newline, so nl - from is the length without
  // the newline. Lines that begin with "usage:" may be longer than 100.
  for (std::size_t nl; (nl = usage.find('\n', from)) != std::string::npos; from = nl + 1) {
    if (usage.compare(from, 6, "usage:") != 0) {
      EXPECT_LE(nl - from, 100u) << usage.substr(from, nl - from);
    }
  }
  std::string joined;  // the descriptions again, without the line breaks
  for (char c : usage) joined += c == '\n' ? ' ' : c;
  // Dropping one space of a pair until no pair is left shrinks the indent of a wrapped line to a
  // single space, so a description can be found whole, however it was broken.
  for (std::size_t i; (i = joined.find("  ")) != std::string::npos;) joined.erase(i, 1);
  for (const PlayerProfile& profile : PlayerProfiles()) {
    EXPECT_NE(joined.find(std::string(profile.name) + ": " + std::string(profile.standsFor)), std::string::npos) << joined;
  }
}

TEST(AutoplayOptionsTest, SaysWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  // The numbers lie just outside their ranges, such as 11 for at most 10 and -21 for at least -20.
  // "5x" shows that a number with text after it is refused, and "5-3" that a range may not run
  // backwards.
  const Case cases[] = {
      {{}, "no level file given"},
      {{"a.dat", "b.dat"}, "only one level file"},
      {{"a.dat", "--fast"}, "unknown option --fast"},
      {{"a.dat", "--seeds"}, "--seeds needs a value"},
      {{"a.dat", "--seeds", "0"}, "--seeds takes a whole number from 1 to 100000, not \"0\""},
      {{"a.dat", "--first-seed", "0"}, "--first-seed takes a whole number from 1 to 1000000, not \"0\""},
      {{"a.dat", "--lives", "11"}, "from 0 to 10"},
      {{"a.dat", "--speed", "-21"}, "from -20 to 20"},
      {{"a.dat", "--aggressiveness", "5x"}, "from -50 to 50, not \"5x\""},
      {{"a.dat", "--jobs", ""}, "from 1 to 1024"},
      {{"a.dat", "--levels", "5-3"}, "--levels takes A-B"},
      {{"a.dat", "--levels", "0-3"}, "--levels takes A-B"},
      {{"a.dat", "--levels", "two"}, "--levels takes A-B"},
      {{"a.dat", "--profile", "pro"}, "--profile takes one of beginner, casual, expert, not \"pro\""},
      {{"a.dat", "--profile"}, "--profile needs a value"},
  };
  for (const Case& c : cases) {
    const ParsedCommandLine p = ParseCommandLine(c.args);
    // `says` is only part of the message. A command line that was wrongly accepted fails here as
    // well, since an empty error contains none of these texts.
    EXPECT_NE(p.error.find(c.says), std::string::npos) << "got: " << p.error;
  }
}

TEST(AutoplayOptionsTest, PrintsOneRowPerLevel) {
  CommandLine line;
  // Three levels counted from 4 give the "Levels 4-6" of the heading, and 10 games from the
  // default first seed 1 give "seeds 1-10".
  line.firstLevel = 4;
  line.estimate.games = 10;
  LevelRecord level = BlankLevel();
  // The bar in the name would end the table cell early, so the rows must show it as "\|".
  level.name = MakeTextField("Pipe | Dream");
  LevelEstimate played;
  played.games = 10;
  played.pellets = 150;
  played.clearedInOneLife = 0.35;
  played.cleared = 0.9;
  // 2.25 and 41.25 are exact in binary and lie halfway between two tenths; the rows expect the
  // even one, 2.2 and 41.2.
  played.meanLivesLost = 2.25;
  played.meanPelletsFirstLife = 97.4;
  played.meanSecondsFirstLife = 41.25;
  played.firstContactSeconds = 1.5;
  played.unfinished = 1;
  LevelEstimate unplayable;
  unplayable.playable = false;
  // The same figures without a first contact: only the last column may differ, showing "none" in
  // place of 1.5. With its unfinished count at 0, this level adds nothing to the 1 in the closing
  // note.
  LevelEstimate alone = played;
  alone.firstContactSeconds.reset();
  alone.unfinished = 0;

  // Levels and estimates are matched by position, so the second estimate, the unplayable one, must
  // appear in the row of level 5.
  const std::string table = FiguresTable(line, *FindPlayerProfile("casual"), {level, level, level}, {played, unplayable, alone});
  EXPECT_NE(table.find("Levels 4-6, 10 games a level (seeds 1-10), lives 5, speed 0, aggressiveness 5, player casual\n"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("| 4 | Pipe \\| Dream | 35 % | 90 % | 2.2 | 97 of 150 | 41.2 | 1.5 |\n"), std::string::npos) << table;
  EXPECT_NE(table.find("| 5 | Pipe \\| Dream | not playable"), std::string::npos) << table;
  EXPECT_NE(table.find("| 6 | Pipe \\| Dream | 35 % | 90 % | 2.2 | 97 of 150 | 41.2 | none |\n"), std::string::npos) << table;
  EXPECT_NE(table.find("1 games were stopped after 600 s"), std::string::npos) << table;
}

}  // namespace
}  // namespace gv::autoplay
