// SPDX-License-Identifier: GPL-3.0-or-later
// A whole pack as one text: the delivered levels go through it byte for byte, every mistake is
// named with its level and its line in the whole file, and one level's text is a pack of one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "shared/leveltext/level_pack_text.h"
#include "shared/leveltext/level_text.h"

namespace gv::levels {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The delivered level texts, in file-name order (their order in level.dat).
std::vector<std::string> DeliveredTexts() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(GV_SOURCE_DIR) / "assets/levels")) {
    if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  for (const fs::path& file : files) texts.push_back(ReadText(file));
  return texts;
}

std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

TEST(LevelPackText, TheDeliveredLevelsComeBackByteForByte) {
  std::vector<LevelRecord> levels;
  std::string byHand;  // the delivered texts, each after a "level" line of its own
  for (const std::string& text : DeliveredTexts()) {
    const ParsedLevel parsed = ParseLevelText(text);
    ASSERT_TRUE(parsed.ok()) << Joined(parsed.errors);
    levels.push_back(parsed.record);
    byHand += "level   # comments may follow\n" + text;
  }
  ASSERT_GE(levels.size(), 12u);

  const WrittenPack written = WriteLevelPackText(levels);
  ASSERT_TRUE(written.ok()) << Joined(written.unwritable);
  for (const std::string& text : {written.text, byHand, "\xEF\xBB\xBF" + written.text}) {
    const ParsedPack parsed = ParseLevelPackText(text);
    ASSERT_TRUE(parsed.ok()) << Joined(parsed.errors);
    ASSERT_EQ(parsed.levels.size(), levels.size());
    for (std::size_t k = 0; k < levels.size(); ++k) EXPECT_EQ(EncodeLevel(parsed.levels[k]), EncodeLevel(levels[k])) << k + 1;
  }
  // Written again, the same text.
  EXPECT_EQ(WriteLevelPackText(ParseLevelPackText(written.text).levels).text, written.text);
  // A pack of none is a text of none, and says so when read.
  EXPECT_TRUE(WriteLevelPackText({}).ok());
  EXPECT_EQ(ParseLevelPackText(WriteLevelPackText({}).text).errors, std::vector<std::string>{"the text holds no level"});
}

TEST(LevelPackText, OneLevelsTextIsAPackOfOne) {
  const std::string text = DeliveredTexts().front();
  const ParsedPack parsed = ParseLevelPackText(text);
  ASSERT_TRUE(parsed.ok()) << Joined(parsed.errors);
  ASSERT_EQ(parsed.levels.size(), 1u);
  EXPECT_EQ(EncodeLevel(parsed.levels[0]), EncodeLevel(ParseLevelText(text).record));
}

TEST(LevelPackText, MistakesNameTheirLevelAndTheirLineInTheWholeFile) {
  const std::vector<std::string> texts = DeliveredTexts();
  // Level 2's "schemes" line made wrong; its line in the whole file is counted by hand.
  std::string second = texts[1];
  const std::size_t schemes = second.find("schemes");
  ASSERT_NE(schemes, std::string::npos);
  second.replace(schemes, second.find('\n', schemes) - schemes, "schemes  0 0 0 12");
  const std::string text = "# my pack\n\nlevel\n" + texts[0] + "level\n" + second;
  const int lineOfSchemes = 3 + static_cast<int>(std::count(texts[0].begin(), texts[0].end(), '\n')) + 1 +
                            static_cast<int>(std::count(second.begin(), second.begin() + schemes, '\n')) + 1;
  const ParsedPack parsed = ParseLevelPackText(text);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.errors[0], "level 2: line " + std::to_string(lineOfSchemes) + ": scheme numbers are 0..9, not \"12\"");
  for (const std::string& error : parsed.errors) EXPECT_EQ(error.rfind("level 2: ", 0), 0u) << error;

  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"", "the text holds no level"},
      {"# only a comment\n\n", "the text holds no level"},
      {"name Stray\nlevel\n" + texts[0], "the text holds statements before its first \"level\" line"},
      {"level 1\n" + texts[0], "line 1: \"level\" takes nothing after it"},
      {"level\n" + texts[0] + "level\n", "level 2: missing: name"},
      {"level\nmap\n", "level 1: line 2: the map needs 19 rows after \"map\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const ParsedPack p = ParseLevelPackText(c.text);
    EXPECT_FALSE(p.ok());
    EXPECT_NE(Joined(p.errors).find(c.error), std::string::npos) << Joined(p.errors);
  }
}

TEST(LevelPackText, WhatATextCannotHoldIsNamedWithItsLevel) {
  std::vector<LevelRecord> levels(3, ParseLevelText(DeliveredTexts().front()).record);
  levels[2].schemes.wall2 = 42;
  const WrittenPack written = WriteLevelPackText(levels);
  ASSERT_EQ(written.unwritable.size(), 1u);
  EXPECT_EQ(written.unwritable[0].rfind("level 3: ", 0), 0u) << written.unwritable[0];
}

}  // namespace
}  // namespace gv::levels
