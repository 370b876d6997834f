// SPDX-License-Identifier: GPL-3.0-or-later
// The level text format and the playability rules that levelc applies to every delivered level.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shared/leveltext/level_rules.h"
#include "shared/leveltext/level_text.h"

namespace gv::levels {
namespace {

constexpr const char* kSettings = R"(name     Test Level
schemes  1 2 3 4
gobbler  delay 36 drunk 60 shield 40 drunktime 20 face left
ghosts   delay 44 sick 88
ghost    red delay 40
beer     delay 10s show 7.5s amount 1
berry    delay 100 appear 350 amount 3
cherry   none
life     none
)";

// Nested ring corridors joined by one gap each, the ghosts in the middle.
constexpr const char* kRing = R"(map
###################
#........@........#
#.###############.#
#.#*............#.#
#.#.###########.#.#
#.#.#.........#.#.#
#.#.#.#######.#.#.#
#.#.#.#.....#.#.#.#
#.#.#.#.###.#.#.#.#
#.....#.rcgY#.....#
#.#.#.#.###.#.#.#.#
#.#.#.#.....#.#.#.#
#.#.#.###.###.#.#.#
#.#.#.........#.#.#
#.#.###########.#.#
#.#.............#.#
#.###############.#
#.................#
###################
)";

ParsedLevel Parse(const std::string& text) { return ParseLevelText(text); }

// Parses the shared settings followed by the given map. The check is EXPECT rather than ASSERT
// because ASSERT can only return from a void function, so after a failed parse the caller still
// gets the record and goes on. The message guards against an empty error list before taking its
// front.
LevelRecord Level(const std::string& map) {
  const ParsedLevel parsed = Parse(std::string(kSettings) + map);
  EXPECT_TRUE(parsed.ok()) << (parsed.errors.empty() ? "" : parsed.errors.front());
  return parsed.record;
}

// Replaces the character at (x, y) of a map text written as kRing is.
std::string WithCell(std::string map, int x, int y, char c) {
  // Cell (9, 9) is at 4 + 9 * 20 + 9 = 193. Both x and y must be 0 to 18; x = 19 would overwrite
  // the row's newline. One character replaces another, so every other offset and line number stays
  // put and calls can be nested.
  const std::size_t rowStart = 4 + static_cast<std::size_t>(y) * 20;  // "map\n", then 19 chars + '\n'
  map[rowStart + static_cast<std::size_t>(x)] = c;
  return map;
}

TEST(LevelTextTest, TranslatesEverySettingIntoTheRecord) {
  const LevelRecord level = Level(kRing);
  EXPECT_EQ(TrimmedFieldText(level.name), "Test Level");
  EXPECT_EQ(level.schemes, (SchemeSet{1, 2, 3, 4}));
  // The start (9, 1) comes from the map's '@', the direction (-1, 0) from "face left", and the
  // rest from the gobbler line.
  EXPECT_EQ(level.gobbler, (GobblerSetup{36, 60, 9, 1, -1, 0, 40, 20}));
  // Red takes its delay of 40 from its own line and its sick delay of 88 from the "ghosts" line;
  // the others take both values from "ghosts". The starts are the places of the letters in the
  // map's row 9.
  EXPECT_EQ(level.ghosts[0], (GhostSetup{8, 9, 40, 88}));
  EXPECT_EQ(level.ghosts[1], (GhostSetup{9, 9, 44, 88}));
  EXPECT_EQ(level.ghosts[3], (GhostSetup{11, 9, 44, 88}));
  // Seconds are 240 ticks; "show" counts from the delay, "appear" is the raw appear time.
  EXPECT_EQ(level.items[0], (ItemSetup{2400 + 1800, 2400, 1}));
  EXPECT_EQ(level.items[1], (ItemSetup{350, 100, 3}));
  // "none" leaves the item equal to a default-constructed one.
  EXPECT_EQ(level.items[2], ItemSetup{});
  EXPECT_EQ(level.cell(0, 0), static_cast<std::uint8_t>(FileCell::Wall1));
  EXPECT_EQ(level.cell(3, 3), static_cast<std::uint8_t>(FileCell::ShieldPellet));
  EXPECT_EQ(level.cell(9, 1), static_cast<std::uint8_t>(FileCell::Empty));  // under the Gobbler
  EXPECT_EQ(level.cell(8, 9), static_cast<std::uint8_t>(FileCell::Empty));  // under 'r'
  EXPECT_EQ(level.cell(11, 9), static_cast<std::uint8_t>(FileCell::Food));  // under 'Y'
}

// Where two statements say one thing, the more particular one holds, whichever comes first.
TEST(LevelTextTest, TheMoreParticularOfTwoStatementsHoldsInEitherOrder) {
  // Has no "ghosts" line, unlike kSettings, so that each case can place that line before or after
  // the statement it competes with.
  const std::string head = "name A\nschemes 1 2 3 4\ngobbler delay 36 drunk 60 shield 40 drunktime 20 face left\n"
                           "beer none\nberry none\ncherry none\nlife none\n";
  struct Case {
    const char* what;
    std::string before;  // lines before the map
    std::string after;   // lines after it
    std::function<void(const LevelRecord&)> check;
  };
  // The map marks red at (8, 9) and the Gobbler at (9, 1), so a start of (1, 1) or (3, 1) can only
  // have come from the "at" statement.
  const Case cases[] = {
      {"a ghost's delay before \"ghosts\"", "ghost red delay 40\nghosts delay 44 sick 88\n", "",
       [](const LevelRecord& l) {
         EXPECT_EQ(l.ghosts[0].moveDelay, 40);
         EXPECT_EQ(l.ghosts[0].sickMoveDelay, 88);
         EXPECT_EQ(l.ghosts[1].moveDelay, 44);
       }},
      {"a ghost's delay after \"ghosts\"", "ghosts delay 44 sick 88\nghost red delay 40\n", "",
       [](const LevelRecord& l) { EXPECT_EQ(l.ghosts[0].moveDelay, 40); }},
      {"a ghost's sick delay before \"ghosts\", after the map", "", "ghost cyan sick 99\nghosts delay 44 sick 88\n",
       [](const LevelRecord& l) {
         // Precedence holds value by value: cyan's own line gives only the sick delay, so its move
         // delay still comes from "ghosts", and green, with no line of its own, gets 88.
         EXPECT_EQ(l.ghosts[1].sickMoveDelay, 99);
         EXPECT_EQ(l.ghosts[1].moveDelay, 44);
         EXPECT_EQ(l.ghosts[2].sickMoveDelay, 88);
       }},
      {"\"ghost at\" before the map's mark", "ghost red at 1 1\nghosts delay 44 sick 88\n", "",
       [](const LevelRecord& l) { EXPECT_EQ(BoardCell(l.ghosts[0].startX, l.ghosts[0].startY), BoardCell(1, 1)); }},
      {"\"ghost at\" after the map's mark", "ghosts delay 44 sick 88\n", "ghost red at 1 1\n",
       [](const LevelRecord& l) { EXPECT_EQ(BoardCell(l.ghosts[0].startX, l.ghosts[0].startY), BoardCell(1, 1)); }},
      {"\"gobbler at\" beside the map's @", "ghosts delay 44 sick 88\ngobbler at 3 1\n", "",
       [](const LevelRecord& l) { EXPECT_EQ(BoardCell(l.gobbler.startX, l.gobbler.startY), BoardCell(3, 1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed ASSERT ends the whole test, so the cases after it do not run. The message is
    // evaluated only on failure, so front() is not called on the empty list of a good parse.
    const ParsedLevel parsed = Parse(head + c.before + kRing + c.after);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    c.check(parsed.record);
  }
  // Two ways of giving one item's time are refused, not resolved.
  const ParsedLevel both = Parse(head + "ghosts delay 44 sick 88\nberry delay 100 show 50 appear 150 amount 1\n" + kRing);
  ASSERT_FALSE(both.ok());
  EXPECT_NE(both.errors.front().find("either \"show\" or \"appear\", not both"), std::string::npos) << both.errors.front();
}

// Seconds become the nearest whole tick, not the tick below: 4.1 s is 984 ticks, though 4.1 * 240
// comes out a hair below 984 in binary.
TEST(LevelTextTest, SecondsBecomeTheNearestTick) {
  struct Case {
    const char* delay;
    int ticks;
  };
  // 0.003 s is 0.72 of a tick and rounds up to 1, while 0.001 s is 0.24 and rounds down to 0,
  // which is still a valid delay. A number without "s" is taken as ticks as it stands.
  for (const Case& c : {Case{"4.1s", 984}, Case{"2.05s", 492}, Case{"0.003s", 1}, Case{"0.001s", 0}, Case{"0.5s", 120},
                        Case{"0s", 0}, Case{"10", 10}}) {
    SCOPED_TRACE(c.delay);
    // The settings already hold a beer line, so this also relies on the later one setting the
    // delay. An appear time of 30000 is above every delay in the table and below the tick limit,
    // so no other rule refuses the line.
    const ParsedLevel parsed =
        Parse(std::string(kSettings) + "beer delay " + c.delay + " appear 30000 amount 1\n" + kRing);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    EXPECT_EQ(parsed.record.items[0].delay, c.ticks);
  }
}

TEST(LevelTextTest, ReportsEachMistakeWithItsLine) {
  struct Case {
    std::string text;
    std::string expected;  // part of the first error
  };
  const std::string map = kRing;
  // Some cases sit right at a limit: an appear time equal to its delay (300 and 300) is refused
  // like a smaller one, and 1001 is one more than the largest amount taken. For the beer, 40 s +
  // 120 s is 9600 + 28800 = 38400 ticks, though each part alone would fit.
  const Case cases[] = {
      {std::string(kSettings) + "colour 3\n" + map, "line 10: unknown keyword \"colour\""},
      {std::string(kSettings) + WithCell(map, 5, 0, '?'), "unknown map character '?'"},
      {std::string(kSettings) + map.substr(0, 4) + map.substr(5), "line 11: a map row has 18 characters"},
      {std::string(kSettings) + WithCell(map, 3, 1, '@'), "exactly one '@'"},
      {std::string(kSettings) + WithCell(map, 9, 9, '.'), "the cyan ghost needs exactly one start"},
      {std::string(kSettings) + "ghost blue delay 3\n" + map, "unknown ghost colour \"blue\""},
      {std::string(kSettings) + "beer delay 40s show 120s amount 1\n" + map, "below 32000 ticks"},
      {std::string(kSettings) + "berry delay 400 appear 300 amount 1\n" + map, "must exceed its delay"},
      {"name A\n" + map, "missing: schemes"},
      {std::string(kSettings) + WithCell(map, 7, 9, 'r'), "the red ghost needs exactly one start"},
      {std::string(kSettings) + "name A\x7f\n" + map, "line 10: the name holds a control character"},
      {std::string(kSettings) + "beer delay -1s show 1s amount 1\n" + map, "\"delay\" of the beer is not a count of ticks: \"-1s\""},
      {std::string(kSettings) + "beer delay 10 show 5 amount -1\n" + map, "\"amount\" of the beer is not a count of ticks"},
      {std::string(kSettings) + "beer delay 10 show 5 amount 1001\n" + map, "below 32000 ticks"},
      {std::string(kSettings) + "berry delay 300 appear 300 amount 1\n" + map, "must exceed its delay"},
      {std::string(kSettings) + map + map, "line 30: a second map"},
  };
  for (const Case& c : cases) {
    const ParsedLevel parsed = Parse(c.text);
    ASSERT_FALSE(parsed.ok()) << c.expected;
    bool found = false;
    // The expected text may be in any of the errors, so a mistake that brings further messages
    // with it passes whatever their order.
    for (const std::string& e : parsed.errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.expected << "\", first error: " << parsed.errors.front();
  }
}

// The largest values each statement takes, and the line ends other systems write.
TEST(LevelTextTest, TakesEveryValueUpToItsLimit) {
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const LevelRecord&)> check;
  };
  // Cases that set the name or schemes cut the matching lines out of kSettings first, so each
  // statement is given once. The scheme case also puts the name after the other settings, which
  // shows that their order is free.
  const Case cases[] = {
      {"an appear time of 32000 ticks and 1000 items", std::string(kSettings) + "beer delay 100 appear 32000 amount 1000\n" + kRing,
       [](const LevelRecord& l) { EXPECT_EQ(l.items[0], (ItemSetup{32000, 100, 1000})); }},
      {"a start at column and row 255", std::string(kSettings) + "ghost cyan at 255 255\ngobbler at 255 255\n" + kRing,
       [](const LevelRecord& l) {
         // The reader takes starts far outside the 19 by 19 board; it is LevelProblems that
         // reports them.
         EXPECT_EQ(BoardCell(l.gobbler.startX, l.gobbler.startY), BoardCell(255, 255));
         EXPECT_EQ(BoardCell(l.ghosts[1].startX, l.ghosts[1].startY), BoardCell(255, 255));
       }},
      {"scheme 9", "schemes 9 9 9 9\n" + std::string(kSettings).substr(std::string(kSettings).find("gobbler")) + "name A\n" + kRing,
       [](const LevelRecord& l) { EXPECT_EQ(l.schemes, (SchemeSet{9, 9, 9, 9})); }},
      {"a name of 32 characters", "name " + std::string(32, 'n') + "\n" + std::string(kSettings).substr(std::string(kSettings).find('\n') + 1) + kRing,
       [](const LevelRecord& l) { EXPECT_EQ(TrimmedFieldText(l.name), std::string(32, 'n')); }},
      {"no newline after the map's last row", std::string(kSettings) + std::string(kRing).substr(0, std::string(kRing).size() - 1),
       [](const LevelRecord& l) { EXPECT_EQ(l.cell(18, 18), static_cast<std::uint8_t>(FileCell::Wall1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedLevel parsed = Parse(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front();
    c.check(parsed.record);
  }
  // Lines ended CR LF read the same, the map's rows as well.
  std::string crlf;
  // Both branches must be std::string, since the conditional needs one common type for the
  // two-character and one-character results.
  for (const char ch : std::string(kSettings) + kRing) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  const ParsedLevel windows = Parse(crlf);
  ASSERT_TRUE(windows.ok()) << windows.errors.front();
  EXPECT_EQ(windows.record, Level(kRing));
}

// The baseline for the tests below: kRing has no problems of its own, so whatever they find comes
// from their own change.
TEST(LevelRulesTest, AcceptsAPlayableLevel) {
  EXPECT_TRUE(LevelProblems(Level(kRing)).empty());
}

TEST(LevelRulesTest, FindsCellsThatCannotBeReached) {
  // Wall off the food cell (1, 17) in the bottom-left corner.
  std::string map = WithCell(WithCell(kRing, 1, 16, '#'), 2, 17, '#');
  // The corner's other two neighbours, (0, 17) and (1, 18), are border walls, so these two new
  // walls isolate exactly one cell. The rest of the outer corridor is still reached the other way
  // round.
  const auto problems = LevelProblems(Level(map));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "1 open cell cannot be reached from the Gobbler's start");
}

TEST(LevelRulesTest, CountsBorderTunnelsAsPassages) {
  // Cut the pocket off inside, then open it through the left and right borders.
  std::string map = WithCell(WithCell(kRing, 1, 16, '#'), 2, 17, '#');
  // A step left from (0, 17) comes out at (18, 17), next to the corridor cell (17, 17), so the
  // corner is joined again. Both borders must be open, and the two new openings count as cells to
  // be reached too.
  map = WithCell(WithCell(map, 0, 17, '.'), 18, 17, '.');
  EXPECT_TRUE(LevelProblems(Level(map)).empty());
  // The wrap works for rows too: a hole in the bottom border alone leads onto the top wall.
  map = WithCell(WithCell(kRing, 1, 16, '#'), 2, 17, '#');
  // Here the way leads from (1, 17) down through (1, 18), out at (1, 0) and on to (1, 1).
  map = WithCell(WithCell(map, 1, 18, '.'), 1, 0, '.');
  EXPECT_TRUE(LevelProblems(Level(map)).empty());
}

TEST(LevelRulesTest, FindsBadStartsAndTimings) {
  struct Case {
    void (*change)(LevelRecord&);
    std::string expected;
  };
  // The changes are made to the parsed record, not to the text, because the reader refuses some of
  // them itself, such as an appear time equal to its delay. Several values are the first bad one:
  // row 19 is just past the last row, 18, and a sick delay of 44 only equals the normal delay.
  const Case cases[] = {
      {[](LevelRecord& l) { l.gobbler.startX = 0; }, "the Gobbler starts on a wall"},
      {[](LevelRecord& l) { l.gobbler.startY = 19; }, "the Gobbler starts outside the board"},
      {[](LevelRecord& l) { l.gobbler.startDirY = 1; }, "start direction"},
      {[](LevelRecord& l) { l.ghosts[2].startX = 30; }, "the green ghost starts outside the board"},
      {[](LevelRecord& l) { l.ghosts[1].startX = 6; }, "the cyan ghost starts on a wall"},
      {[](LevelRecord& l) {
         // Wall in the red ghost: its row neighbours become walls.
         l.cell(7, 9) = 3;
         // Red stands at (8, 9), with walls already above and below it. This cell is also cyan's
         // start, so the level gets more than one problem.
         l.cell(9, 9) = 3;
       },
       "the red ghost is walled in"},
      {[](LevelRecord& l) { l.ghosts[3].sickMoveDelay = 44; }, "must be slower while sick"},
      {[](LevelRecord& l) { l.gobbler.shieldTime = 20; }, "the shield lasts 20 steps or less"},
      {[](LevelRecord& l) {
         for (auto& c : l.board)
           if (c == 1 || c == 2) c = 0;
       },
       "no pellet"},
      {[](LevelRecord& l) { l.items[3] = {100, 100, 1}; }, "the life would vanish as soon as it appears"},
      {[](LevelRecord& l) { l.name = MakeTextField("<untitled>"); }, "no name"},
  };
  for (const Case& c : cases) {
    // Parsed afresh for each case, so one change does not carry over into the next.
    LevelRecord level = Level(kRing);
    c.change(level);
    const auto problems = LevelProblems(level);
    bool found = false;
    // A change may cause other problems as well, so it is enough that one of them holds the
    // expected text.
    for (const std::string& p : problems) found = found || p.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.expected << "\"";
  }
}

}  // namespace
}  // namespace gv::levels
