// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>
#include <cstdio>
#include <sstream>

#include "shared/leveltext/level_text.h"

namespace gv::levels {
namespace {

constexpr std::array<const char*, 4> kGhostNames{"red", "cyan", "green", "yellow"};
constexpr std::array<const char*, 4> kItemNames{"beer", "berry", "cherry", "life"};
constexpr std::array<char, 4> kGhostMarks{'r', 'c', 'g', 'y'};
// The map character of each board code the text knows; the empty cell is a blank.
constexpr std::array<char, 5> kCellMarks{' ', '.', '*', '#', '%'};

bool Inside(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A tick count as its reader would like it: whole or tenth seconds where exact, else ticks.
std::string Ticks(int ticks) {
  if (ticks % kTicksPerSecond == 0) return std::to_string(ticks / kTicksPerSecond) + "s";
  if (ticks % (kTicksPerSecond / 10) == 0) {
    const int tenths = ticks / (kTicksPerSecond / 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "s";
  }
  return std::to_string(ticks);
}

std::string Face(const GobblerSetup& g) {
  if (g.startDirX == 0 && g.startDirY == -1) return "face up";
  if (g.startDirX == 0 && g.startDirY == 1) return "face down";
  if (g.startDirX == -1 && g.startDirY == 0) return "face left";
  if (g.startDirX == 1 && g.startDirY == 0) return "face right";
  return "direction " + std::to_string(g.startDirX) + " " + std::to_string(g.startDirY);
}

// The stored Latin-1 name as UTF-8, the encoding of the system's text editors.
std::string Utf8(const std::string& latin1) {
  std::string out;
  for (const char c : latin1) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

std::string At(std::uint8_t x, std::uint8_t y) { return " at " + std::to_string(x) + " " + std::to_string(y); }

class Writer {
public:
  explicit Writer(const LevelRecord& level) : m_level(level) {}

  WrittenLevel Run() {
    Name();
    Schemes();
    // The record's first field, which the game does not use; kept so that nothing is lost.
    if (m_level.reserved != 0) m_text << "reserved " << m_level.reserved << "\n";
    Map();  // first, since it decides which starts need "at"
    const GobblerSetup& g = m_level.gobbler;
    m_text << "gobbler  delay " << g.moveDelay << " drunk " << g.drunkMoveDelay << " shield " << g.shieldTime
           << " drunktime " << g.drunkTime << " " << Face(g) << (m_gobblerMarked ? "" : At(g.startX, g.startY)) << "\n";
    Ghosts();
    for (std::size_t k = 0; k < 4; ++k) Item(k);
    m_text << "map\n";
    for (const std::string& row : m_rows) m_text << row << "\n";
    return {m_text.str(), m_unwritable};
  }

private:
  void Cannot(const std::string& what) { m_unwritable.push_back(what); }

  void Name() {
    const std::string name = TrimmedFieldText(m_level.name);
    for (const char c : name) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7f) {
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", byte);
        Cannot("its name holds the control character " + std::string(code));
        break;
      }
    }
    // Quotes keep what the plain form would lose: nothing at all, blanks at either end, a '#'.
    const bool quoted = name.empty() || Blank(name.front()) || Blank(name.back()) || name.front() == '"' ||
                        name.find('#') != std::string::npos;
    m_text << "name     " << (quoted ? "\"" + Utf8(name) + "\"" : Utf8(name)) << "\n";
  }

  void Schemes() {
    const SchemeSet& s = m_level.schemes;
    for (const std::uint8_t n : {s.background, s.food, s.wall1, s.wall2}) {
      if (n > 9) Cannot("its scheme number " + std::to_string(n) + " lies outside 0..9");
    }
    m_text << "schemes  " << int(s.background) << " " << int(s.food) << " " << int(s.wall1) << " " << int(s.wall2) << "\n";
  }

  void Map() {
    for (int y = 0; y < kGridSize; ++y) {
      std::string& row = m_rows[static_cast<std::size_t>(y)];
      row.assign(kGridSize, ' ');
      for (int x = 0; x < kGridSize; ++x) {
        const std::uint8_t code = m_level.cell(x, y);
        if (code < kCellMarks.size()) {
          row[static_cast<std::size_t>(x)] = kCellMarks[code];
        } else {
          Cannot("its cell " + std::to_string(x) + "," + std::to_string(y) + " holds the code " + std::to_string(code) +
                 ", which has no map character");
        }
      }
    }
    // A start goes into the map where the cell can show it (the Gobbler on an empty cell, a ghost on
    // an empty or a food cell) and no other start took the cell; the others are given by "at".
    std::array<bool, kCellCount> taken{};
    const GobblerSetup& g = m_level.gobbler;
    if (Inside(g.startX, g.startY) && m_level.cell(g.startX, g.startY) == 0) {
      Mark(g.startX, g.startY, '@', taken);
      m_gobblerMarked = true;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const GhostSetup& ghost = m_level.ghosts[i];
      if (!Inside(ghost.startX, ghost.startY) || taken[static_cast<std::size_t>(ghost.startX + kGridSize * ghost.startY)]) continue;
      const std::uint8_t code = m_level.cell(ghost.startX, ghost.startY);
      if (code > 1) continue;
      Mark(ghost.startX, ghost.startY, code == 0 ? kGhostMarks[i] : static_cast<char>(kGhostMarks[i] - 'a' + 'A'), taken);
      m_ghostMarked[i] = true;
    }
    // An empty last cell is '_', so that an editor trimming trailing blanks keeps the row whole.
    for (std::string& row : m_rows) {
      if (row.back() == ' ') row.back() = '_';
    }
  }

  void Mark(int x, int y, char mark, std::array<bool, kCellCount>& taken) {
    m_rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = mark;
    taken[static_cast<std::size_t>(x + kGridSize * y)] = true;
  }

  void Ghosts() {
    const GhostSetup& first = m_level.ghosts[0];
    m_text << "ghosts   delay " << first.moveDelay << " sick " << first.sickMoveDelay << "\n";
    for (std::size_t i = 0; i < 4; ++i) {
      const GhostSetup& ghost = m_level.ghosts[i];
      std::string line;
      if (ghost.moveDelay != first.moveDelay) line += " delay " + std::to_string(ghost.moveDelay);
      if (ghost.sickMoveDelay != first.sickMoveDelay) line += " sick " + std::to_string(ghost.sickMoveDelay);
      if (!m_ghostMarked[i]) line += At(ghost.startX, ghost.startY);
      if (!line.empty()) m_text << "ghost    " << kGhostNames[i] << line << "\n";
    }
  }

  void Item(std::size_t k) {
    const ItemSetup& item = m_level.items[k];
    const std::string name = kItemNames[k];
    const std::string padded = name + std::string(9 - name.size(), ' ');
    if (item == ItemSetup{}) {
      m_text << padded << "none\n";
      return;
    }
    // What the text can say of an item: it waits, shows for some time, and comes a number of times.
    if (item.delay < 0 || item.appearTime <= item.delay || item.appearTime > 32000 || item.amount < 0 ||
        item.amount > 1000) {
      Cannot("the " + name + "'s delay " + std::to_string(item.delay) + ", appear time " +
             std::to_string(item.appearTime) + " and amount " + std::to_string(item.amount) +
             " are not a wait, a time shown (below 32000 ticks in all) and a count of at most 1000");
    }
    m_text << padded << "delay " << Ticks(item.delay) << " show " << Ticks(item.appearTime - item.delay) << " amount "
           << item.amount << "\n";
  }

  const LevelRecord& m_level;
  std::ostringstream m_text;
  std::vector<std::string> m_unwritable;
  std::array<std::string, kGridSize> m_rows;
  bool m_gobblerMarked = false;
  std::array<bool, 4> m_ghostMarked{};
};

}  // namespace

WrittenLevel WriteLevelText(const LevelRecord& level) { return Writer(level).Run(); }

}  // namespace gv::levels
