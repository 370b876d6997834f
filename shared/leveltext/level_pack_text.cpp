// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/leveltext/level_pack_text.h"

#include "shared/leveltext/level_text.h"

namespace gv::levels {
namespace {

// Converts between one text and the records of many levels. Parsing goes over the text twice: the
// first pass only finds the "level" lines and notes the byte range and first line number of what
// follows each, and the second hands each range to ParseLevelText and puts the level's number
// before its errors. Problems are collected rather than thrown, so one bad level does not hide
// those after it. Writing joins the output of WriteLevelText under "level" lines that the first
// pass recognizes.
constexpr std::string_view kLevelLine = "level";

// The words of a line outside a map: up to a '#', split at blanks.
std::vector<std::string_view> Words(std::string_view line) {
  // Dropping the comment first lets a line such as "level    # 3" come out as the single word
  // "level".
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && blank(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !blank(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

struct Section {
  std::size_t begin = 0;  // offset of its first line in the text
  std::size_t end = 0;
  int firstLine = 1;      // that line's number in the whole file
};

}  // namespace

ParsedPack ParseLevelPackText(std::string_view text) {
  ParsedPack pack;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

  // Cut the text at its "level" lines; a map never holds one, since its rows hold no letters of it.
  std::vector<Section> sections;
  int line = 1;
  bool statementsBefore = false;
  for (std::size_t start = 0; start <= text.size(); ++line) {
    const std::size_t newline = text.find('\n', start);
    const std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    const std::vector<std::string_view> words = Words(text.substr(start, end - start));
    if (!words.empty() && words[0] == kLevelLine) {
      // The section is still opened after this error, so the numbers of later levels stay right.
      if (words.size() > 1) pack.errors.push_back("line " + std::to_string(line) + ": \"level\" takes nothing after it");
      if (!sections.empty()) sections.back().end = start;
      sections.push_back({end, text.size(), line + 1});
    } else if (!words.empty() && sections.empty()) {
      statementsBefore = true;
    }
    if (newline == std::string_view::npos) break;
    start = end;
  }

  if (sections.empty()) {
    // No "level" line: the text of a single level.
    if (!statementsBefore) {
      pack.errors.push_back("the text holds no level");
      return pack;
    }
    sections.push_back({0, text.size(), 1});
  } else if (statementsBefore) {
    pack.errors.push_back("the text holds statements before its first \"level\" line");
  }
  // The header's count is a signed 16-bit number. Nothing is parsed past this point, so the levels
  // stay empty.
  if (sections.size() > 32767) {
    pack.errors.push_back("the text holds " + std::to_string(sections.size()) + " levels; a level file holds at most 32767");
    return pack;
  }

  for (std::size_t k = 0; k < sections.size(); ++k) {
    const Section& s = sections[k];
    const ParsedLevel parsed = ParseLevelText(text.substr(s.begin, s.end - s.begin), s.firstLine);
    for (const std::string& error : parsed.errors) pack.errors.push_back("level " + std::to_string(k + 1) + ": " + error);
    // Added even when the level had errors, so that index k keeps matching level k + 1.
    pack.levels.push_back(parsed.record);
  }
  return pack;
}

WrittenPack WriteLevelPackText(const std::vector<LevelRecord>& levels) {
  WrittenPack pack;
  pack.text = "# A Gobbler Vortex level pack of " + std::to_string(levels.size()) +
              (levels.size() == 1 ? " level" : " levels") +
              ". Each level begins with a line \"level\";\n# the rest is the level's text, as Export Level writes it.\n";
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const WrittenLevel written = WriteLevelText(levels[k]);
    for (const std::string& what : written.unwritable) pack.unwritable.push_back("level " + std::to_string(k + 1) + ": " + what);
    // The number stands behind a '#', so the parser ignores it and goes by position alone.
    pack.text += "\nlevel    # " + std::to_string(k + 1) + "\n" + written.text;
  }
  return pack;
}

}  // namespace gv::levels
