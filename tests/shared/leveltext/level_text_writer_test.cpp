// SPDX-License-Identifier: GPL-3.0-or-later
// Levels written as text: every delivered level text and every record the text can hold comes back
// from the parser byte for byte; what it cannot hold is named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "shared/leveltext/level_rules.h"
#include "shared/leveltext/level_text.h"

namespace gv::levels {
namespace {

namespace fs = std::filesystem;

// Level records are written as text with WriteLevelText, read back with ParseLevelText and
// compared. ExpectRoundTrip is the shared check: records from the delivered files, single changes
// to Playable and seeded random records all go through it. Values the text has no form for must
// instead turn up in the writer's unwritable list. The last test edits written text to pin the
// parser's accepted forms and error wording, and shows that LevelProblems judges values apart from
// parsing.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string FirstError(const ParsedLevel& parsed) { return parsed.errors.empty() ? "" : parsed.errors.front(); }

// record -> text -> record gives the record back, and the text is stable.
void ExpectRoundTrip(const LevelRecord& level) {
  const WrittenLevel written = WriteLevelText(level);
  // A failing ASSERT leaves only this helper, not the test that called it, so a caller that should
  // stop has to check HasFailure() itself, as the random test does.
  ASSERT_TRUE(written.ok()) << written.unwritable.front();
  const ParsedLevel parsed = ParseLevelText(written.text);
  ASSERT_TRUE(parsed.ok()) << FirstError(parsed) << "\n" << written.text;
  EXPECT_EQ(EncodeLevel(parsed.record), EncodeLevel(level)) << written.text;
  EXPECT_EQ(WriteLevelText(parsed.record).text, written.text);
}

TEST(LevelTextWriter, EveryDeliveredLevelComesBackFromItsText) {
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(GV_SOURCE_DIR) / "assets/levels")) {
    // CMakeLists.txt shares its extension with the levels, so it has to be left out by name or the
    // parser would be handed a build file.
    if (entry.path().extension() != ".txt" || entry.path().filename() == "CMakeLists.txt") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const ParsedLevel original = ParseLevelText(ReadText(entry.path()));
    ASSERT_TRUE(original.ok()) << FirstError(original);
    ExpectRoundTrip(original.record);
    // The written text reads like the delivered one: starts in the map, no "at".
    const std::string text = WriteLevelText(original.record).text;
    EXPECT_EQ(text.find(" at "), std::string::npos) << text;
    ++seen;
  }
  // The lower bound keeps a nearly empty folder from passing with little checked, while more
  // levels can be added without touching the number.
  EXPECT_GE(seen, 12);
}

// Base record for tests that change one thing at a time. Walls (code 3) frame a field of pellets
// (code 1), and everyone stands where the map can show them: the Gobbler on an emptied cell, the
// ghosts on pellets. The literal 18 closes the frame only while kGridSize is 19.
LevelRecord Playable() {
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("Round Trip");
  for (int y = 0; y < kGridSize; ++y)
    for (int x = 0; x < kGridSize; ++x) level.cell(x, y) = (x == 0 || y == 0 || x == 18 || y == 18) ? 3 : 1;
  level.cell(9, 9) = 0;
  level.gobbler = {36, 60, 9, 9, -1, 0, 80, 24};
  for (std::size_t g = 0; g < 4; ++g) level.ghosts[g] = {static_cast<std::uint8_t>(5 + g), 5, 48, 90};
  // The order is appearTime, delay, amount, and appearTime includes the delay: 4200 with a delay
  // of 2400 leaves 1800 ticks of showing.
  level.items[1] = {2400 + 1800, 2400, 3};
  return level;
}

TEST(LevelTextWriter, RecordsTheMapCannotShowComeBackThroughTheirSettings) {
  struct Case {
    const char* what;
    std::function<void(LevelRecord&)> change;
    const char* line;  // a line (part) the text must hold
  };
  // Item times are written in seconds when they are whole tenths at 240 ticks a second: 120 ticks
  // give 0.5s, 2424 give 10.1s. Others stay in ticks, so appearTime 1001 with delay 7 becomes
  // delay 7 show 994. In the map a ghost is a capital letter over a pellet and a small one over an
  // empty cell: with cell 6,5 emptied, the row reads R, then c.
  const Case cases[] = {
      {"a blank level, all zero", [](LevelRecord& l) { l = BlankLevel(); }, "gobbler  delay 0 drunk 0"},
      {"the Gobbler on a pellet", [](LevelRecord& l) { l.gobbler.startX = 3; }, " at 3 9"},
      {"the Gobbler off the board", [](LevelRecord& l) { l.gobbler.startX = 200; l.gobbler.startY = 255; }, " at 200 255"},
      {"a ghost off the board", [](LevelRecord& l) { l.ghosts[2].startX = 19; }, "ghost    green at 19 5"},
      {"a ghost on a wall", [](LevelRecord& l) { l.ghosts[1] = {0, 0, 48, 90}; }, "ghost    cyan at 0 0"},
      {"two ghosts on one cell", [](LevelRecord& l) { l.ghosts[3].startX = 5; }, "ghost    yellow at 5 5"},
      {"a ghost on the Gobbler", [](LevelRecord& l) { l.ghosts[0].startX = 9; l.ghosts[0].startY = 9; }, "ghost    red at 9 9"},
      {"a ghost on an empty cell", [](LevelRecord& l) { l.cell(6, 5) = 0; }, "#....Rc"},
      {"ghosts that differ", [](LevelRecord& l) { l.ghosts[3].moveDelay = 20; l.ghosts[1].sickMoveDelay = -7; }, "ghost    cyan sick -7"},
      {"a direction that is no face", [](LevelRecord& l) { l.gobbler.startDirX = 2; l.gobbler.startDirY = -3; }, "direction 2 -3"},
      {"extreme values", [](LevelRecord& l) { l.gobbler.moveDelay = -32768; l.gobbler.shieldTime = 32767; }, "delay -32768"},
      {"an odd tick count", [](LevelRecord& l) { l.items[0] = {1001, 7, 1000}; }, "beer     delay 7 show 994 amount 1000"},
      {"tenths of a second", [](LevelRecord& l) { l.items[3] = {2424 + 120, 120, 0}; }, "life     delay 0.5s show 10.1s amount 0"},
      {"an empty name", [](LevelRecord& l) { l.name = MakeTextField(""); }, "name     \"\""},
      {"a name with # and quotes", [](LevelRecord& l) { l.name = MakeTextField("\"No. #1\" \"x"); }, "name     \"\"No. #1\" \"x\""},
      {"a name with blanks in front", [](LevelRecord& l) { l.name = MakeTextField("  indented"); }, "\"  indented\""},
      {"the longest time an item can show", [](LevelRecord& l) { l.items[2] = {32000, 0, 1}; }, "cherry   delay 0s show 32000 amount 1"},
      {"a Latin-1 name of 32 bytes, written as UTF-8",
       [](LevelRecord& l) { l.name = MakeTextField("Caf\xe9 \xff 0123456789012345678901234"); }, "Caf\xc3\xa9 \xc3\xbf 01"},
      {"the unused first field", [](LevelRecord& l) { l.reserved = -300; }, "reserved -300\n"},
      {"an empty last column", [](LevelRecord& l) { l.cell(18, 4) = 0; }, "#................._"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelRecord level = Playable();
    c.change(level);
    ExpectRoundTrip(level);
    // The round trip would also pass if writer and parser agreed on some other notation; this
    // check pins the notation itself.
    EXPECT_NE(WriteLevelText(level).text.find(c.line), std::string::npos) << WriteLevelText(level).text;
  }
}

// Random records within what the text can hold: schemes 0..9, board codes 0..4, items that come.
TEST(LevelTextWriter, RandomRecordsComeBackByteForByte) {
  std::mt19937 random(12345);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int round = 0; round < 300; ++round) {
    LevelRecord level = BlankLevel();
    level.reserved = static_cast<std::int16_t>(pick(0, 1) ? 0 : pick(-32768, 32767));
    std::string name;
    for (int i = pick(0, 32); i > 0; --i) {
      const int c = pick(0x20, 0xff);
      name += static_cast<char>(c == 0x7f ? 'x' : c);  // any byte but the control ones
    }
    level.name = MakeTextField(name);
    for (auto& cell : level.board) cell = static_cast<std::uint8_t>(pick(0, 4));
    level.schemes = {static_cast<std::uint8_t>(pick(0, 9)), static_cast<std::uint8_t>(pick(0, 9)),
                     static_cast<std::uint8_t>(pick(0, 9)), static_cast<std::uint8_t>(pick(0, 9))};
    auto i16 = [&] { return static_cast<std::int16_t>(pick(-32768, 32767)); };
    // Half the draws stay on the board's 0..18; a plain 0..255 would put nearly every start off
    // the board and seldom try the map's own marks.
    auto u8 = [&] { return static_cast<std::uint8_t>(pick(0, 1) ? pick(0, 18) : pick(0, 255)); };
    // A braced list is evaluated left to right, so the draws reach the fields in a fixed order.
    // Directions from -2 to 2 give real faces and pairs that are none.
    level.gobbler = {i16(), i16(), u8(), u8(), static_cast<std::int16_t>(pick(-2, 2)), static_cast<std::int16_t>(pick(-2, 2)), i16(), i16()};
    for (GhostSetup& g : level.ghosts) g = {u8(), u8(), i16(), i16()};
    for (ItemSetup& item : level.items) {
      if (pick(0, 3) == 0) continue;  // none
      item.delay = static_cast<std::int16_t>(pick(0, 20000));
      // Starting at delay + 1 gives the item at least one tick to show, as the writer refuses
      // equal values. With delays of at most 20000 the range up to 32000 is never empty.
      item.appearTime = static_cast<std::int16_t>(pick(item.delay + 1, 32000));
      item.amount = static_cast<std::int16_t>(pick(0, 1000));
    }
    SCOPED_TRACE(round);
    ExpectRoundTrip(level);
    if (HasFailure()) return;
  }
}

TEST(LevelTextWriter, NamesWhatTheTextCannotHold) {
  struct Case {
    const char* what;
    std::function<void(LevelRecord&)> change;
    const char* said;
  };
  // Each change breaks one rule. The newline is reported as 0x0A, and appearTime 100 with delay
  // 100 leaves 100 - 100 = 0 ticks to show, which is reported through the delay.
  const Case cases[] = {
      {"an unknown board code", [](LevelRecord& l) { l.cell(4, 7) = 9; }, "cell 4,7 holds the code 9"},
      {"a scheme beyond 9", [](LevelRecord& l) { l.schemes.wall2 = 12; }, "scheme number 12"},
      {"a control character in the name", [](LevelRecord& l) { l.name[3] = '\n'; }, "control character 0x0A"},
      {"an item that never shows", [](LevelRecord& l) { l.items[2] = {100, 100, 1}; }, "the cherry's delay 100"},
      {"a negative item delay", [](LevelRecord& l) { l.items[0] = {100, -5, 1}; }, "the beer's delay -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelRecord level = Playable();
    c.change(level);
    const WrittenLevel written = WriteLevelText(level);
    // One change must bring exactly one complaint. It is an ASSERT because the next check reads
    // entry 0.
    ASSERT_EQ(written.unwritable.size(), 1u);
    EXPECT_NE(written.unwritable[0].find(c.said), std::string::npos) << written.unwritable[0];
  }
}

TEST(LevelTextWriter, TheParserTakesTheNewFormsAndStillNamesLines) {
  const std::string settings = WriteLevelText(Playable()).text;
  const std::string map = settings.substr(settings.find("map\n"));
  const std::string head = settings.substr(0, settings.find("map\n"));
  struct Case {
    std::string text;
    std::string error;  // part of an error, or empty when the text is fine
  };
  std::string noGobbler = map;
  noGobbler[noGobbler.find('@')] = ' ';
  const Case cases[] = {
      {head + "gobbler at 4 4\n" + noGobbler, ""},
      {head + noGobbler, "line 9: the map must hold exactly one '@'"},
      {"name \"unclosed\n" + head.substr(head.find('\n') + 1) + map, "line 1: the name's closing quote is missing"},
      {"name \"a\" b\n" + head.substr(head.find('\n') + 1) + map, "line 1: text after the quoted name"},
      {head + "gobbler direction 1\n" + map, "line 9: \"direction\" needs a value"},
      {head + "gobbler at 4 256\n" + map, "a start row must be 0..255"},
      {head + "gobbler delay 40000\n" + map, "the Gobbler's delay must be -32768..32767"},
      {"name \"a\tb\"\n" + head.substr(head.find('\n') + 1) + map, "line 1: the name holds a control character"},
      {head + "beer delay 1e9s show 1s amount 1\n" + map, "\"delay\" of the beer is not a count of ticks"},
  };
  for (const Case& c : cases) {
    const ParsedLevel parsed = ParseLevelText(c.text);
    if (c.error.empty()) {
      EXPECT_TRUE(parsed.ok()) << FirstError(parsed);
      EXPECT_EQ(parsed.record.gobbler.startX, 4);
      continue;
    }
    bool found = false;
    for (const std::string& e : parsed.errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << c.error << "\", first error: " << FirstError(parsed);
  }
  // Names are UTF-8, as text editors write them, or Latin-1 when they are not UTF-8; the record
  // holds Latin-1. A byte order mark in front is skipped.
  struct Name {
    std::string text;
    std::string stored;
  };
  const std::string rest = head.substr(head.find('\n') + 1) + map;
  // Valid UTF-8 becomes Latin-1, with '?' for the check mark, which Latin-1 lacks; broken, cut-off
  // or overlong sequences are kept byte for byte. The last name is 33 bytes of UTF-8 but 32
  // characters, so the length limit must apply after the conversion.
  for (const Name& n : {Name{"Caf\xc3\xa9 \xe2\x9c\x93", "Caf\xe9 ?"}, Name{"Caf\xe9", "Caf\xe9"},
                        Name{"\xc3\x28 broken", "\xc3\x28 broken"}, Name{"\xe2\x82", "\xe2\x82"},
                        Name{"\xc0\xaf overlong", "\xc0\xaf overlong"},
                        Name{std::string(33, 'x').replace(0, 2, "\xc3\xa9"), "\xe9" + std::string(31, 'x')}}) {
    const ParsedLevel parsed = ParseLevelText("name " + n.text + "\n" + rest);
    ASSERT_TRUE(parsed.ok()) << FirstError(parsed);
    EXPECT_EQ(TrimmedFieldText(parsed.record.name), n.stored);
    ExpectRoundTrip(parsed.record);
  }
  const ParsedLevel bom = ParseLevelText("\xEF\xBB\xBF" + settings);
  EXPECT_TRUE(bom.ok()) << FirstError(bom);
  EXPECT_EQ(bom.record, Playable());

  // Values the text now takes are still judged by the rules levelc applies.
  LevelRecord slow = Playable();
  // Both values fit the text's 16-bit range, yet LevelProblems has to report each of them, which
  // makes two problems.
  slow.gobbler.moveDelay = 1001;
  slow.ghosts[2].sickMoveDelay = 5000;
  const auto problems = LevelProblems(slow);
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_TRUE(LevelProblems(Playable()).empty()) << LevelProblems(Playable()).front();
}

}  // namespace
}  // namespace gv::levels
