// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/leveltext/level_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>

namespace gv::levels {
namespace {

// Splits at blanks, tabs and carriage returns; a run of them counts as one gap, so no empty word
// comes out, and a line of blanks gives an empty list, which Run skips.
std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\r') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it must be cleared before it collects the
      // next word.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// Cuts at the first '#', quoted or not. Text in which '#' can be data must therefore not pass
// through here whole: Name looks for quotes in the raw line first, and Map reads its rows straight
// from m_lines, where '#' is a wall.
std::string_view StripComment(std::string_view line) {
  const auto hash = line.find('#');
  return hash == std::string_view::npos ? line : line.substr(0, hash);
}

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return std::string(s.substr(first, last - first + 1));
}

// Takes the word only when all of it is a decimal number that fits an int. "12x" stops before the
// end, an empty word has no digits, and from_chars accepts no leading '+' or blank, so these give
// nullopt.
std::optional<int> ParseInt(const std::string& word) {
  int value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A tick count: plain ticks ("1800") or seconds ("7.5s").
std::optional<int> ParseTicks(const std::string& word) {
  if (!word.empty() && word.back() == 's') {
    // The number before the 's' must use up the whole stream, hence the eof test: "7.5s" gives 7.5
    // * 240 = 1800 ticks, while "7.5xs" and a lone "s" are refused.
    std::istringstream in(word.substr(0, word.size() - 1));
    double seconds = 0;
    // Far beyond any 16-bit tick count, so that the ticks fit in an int.
    if (!(in >> seconds) || !in.eof() || seconds < 0 || seconds > 1e6) return std::nullopt;
    // Rounds to the nearest tick, so that a product a hair below a whole number loses none;
    // "0.01s" is 2.4 and becomes 2 ticks.
    return static_cast<int>(std::lround(seconds * kTicksPerSecond));
  }
  // Plain ticks may come back negative or very large; the range is left to the caller.
  return ParseInt(word);
}

// The code points of UTF-8 text, or nothing when the bytes are not UTF-8 (then they are taken as
// Latin-1, one byte a character, as a file written in Latin-1 would be).
std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte's high bits tell how many continuation bytes follow: 0 to 3, or -1 for a byte
    // that cannot begin a character.
    const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
    // A sequence cut off by the end of the text is refused here, before the loop below would read
    // past it.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size()) return std::nullopt;
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3
    // A9 that is 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by the number of continuation bytes. C0 80 decodes to 0, below the 0x80 a
    // two-byte form must reach, and is refused.
    if (cp < kLeast[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out += cp;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// A name as the level file stores it: one Latin-1 byte a character; characters beyond Latin-1
// become '?', as the editor's name box makes them.
std::string StoredName(const std::string& text) {
  const auto decoded = DecodeUtf8(text);
  // Not UTF-8, so the bytes already are the stored form.
  if (!decoded) return text;
  std::string name;
  // Each code point yields one byte, so the length of the result is the length the 32-byte field
  // has to hold, whatever the UTF-8 text took.
  for (const char32_t cp : *decoded) name += cp <= 0xFF ? static_cast<char>(cp) : '?';
  return name;
}

constexpr int kInt16Min = -32768;
constexpr int kInt16Max = 32767;

// The position in these arrays is the index into the record's ghosts and items, and kGhostMarks
// follows the order of kGhostNames. The writer has its own copies, which must stay in the same
// order for a level to survive the round trip.
constexpr std::array<const char*, 4> kGhostNames{"red", "cyan", "green", "yellow"};
constexpr std::array<const char*, 4> kItemNames{"beer", "berry", "cherry", "life"};
constexpr std::array<char, 4> kGhostMarks{'r', 'c', 'g', 'y'};

// Reads one text, line by line, into m_out. Settings may be repeated or come in nearly any order,
// so statements note in m_seen what they were given and Finish judges completeness at the end. An
// error does not stop the parse; later lines are still checked. Use an instance for a single Run,
// which moves the result out.
class Parser {
public:
  Parser(std::string_view text, int firstLine) : m_firstLine(firstLine) {
    std::size_t start = 0;
    // The "<=" lets an empty text, or the end after a final newline, still yield one empty line.
    while (start <= text.size()) {
      const auto nl = text.find('\n', start);
      const auto end = nl == std::string_view::npos ? text.size() : nl;
      m_lines.emplace_back(text.substr(start, end - start));
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
  }

  ParsedLevel Run() {
    // Starting from a blank level gives fields that no statement sets, or whose value was refused,
    // a defined value.
    m_out.record = BlankLevel();
    // m_index is a member because Map moves it on over the rows it reads; the loop then goes on
    // with the line after the map.
    for (m_index = 0; m_index < m_lines.size(); ++m_index) {
      std::string_view raw = m_lines[m_index];
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      // Statement gets the words without the comment, but also the raw line, since a quoted name
      // may hold a '#'.
      const std::vector<std::string> words = SplitWords(StripComment(raw));
      if (words.empty()) continue;
      Statement(words, raw);
    }
    Finish();
    return std::move(m_out);
  }

private:
  void Error(const std::string& what) { m_out.errors.push_back("line " + LineNumber(m_index + 1) + ": " + what); }
  // Line n of this text as a line of the whole file it was cut from.
  std::string LineNumber(std::size_t n) const { return std::to_string(static_cast<long long>(n) + m_firstLine - 1); }
  void FinalError(const std::string& what) { m_out.errors.push_back(what); }

  void Statement(const std::vector<std::string>& w, std::string_view raw) {
    const std::string& key = w[0];
    if (key == "name") {
      // The first word is the keyword, so the first "name" in the raw line is the keyword itself,
      // and the 4 skips its letters.
      const std::string name = StoredName(Name(raw.substr(raw.find("name") + 4)));
      // Measured after StoredName, so an accented letter that takes two bytes in UTF-8 counts
      // once.
      if (name.size() > kTextFieldSize) Error("the name \"" + name + "\" is longer than 32 characters");
      for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          Error("the name holds a control character");
          break;
        }
      }
      m_out.record.name = MakeTextField(name);
      m_seen["name"] = true;
    } else if (key == "schemes") {
      Schemes(w);
    } else if (key == "gobbler") {
      Gobbler(w);
    } else if (key == "ghosts") {
      // Applies the whole line to each ghost in turn; single = false lets Ghost leave alone a
      // value that a ghost's own line has set.
      for (int g = 0; g < 4; ++g) Ghost(w, 1, g, false);
    } else if (key == "ghost") {
      if (w.size() < 2) return Error("\"ghost\" needs a colour: red, cyan, green or yellow");
      for (int g = 0; g < 4; ++g)
        if (w[1] == kGhostNames[static_cast<std::size_t>(g)]) return Ghost(w, 2, g, true);
      Error("unknown ghost colour \"" + w[1] + "\"");
    } else if (key == "reserved") {
      if (w.size() != 2) return Error("\"reserved\" needs one number");
      if (auto v = Int16(w[1], kInt16Min, kInt16Max, "the reserved field")) m_out.record.reserved = *v;
    } else if (key == "map") {
      Map();
    } else {
      for (int k = 0; k < 4; ++k)
        if (key == kItemNames[static_cast<std::size_t>(k)]) return Item(w, k);
      Error("unknown keyword \"" + key + "\"");
    }
  }

  // The name after "name": the rest of the line, or in quotes (which may hold '#', blanks at either
  // end, or nothing) up to the line's last quote.
  std::string Name(std::string_view rest) {
    const auto open = rest.find_first_not_of(" \t");
    if (open == std::string_view::npos || rest[open] != '"') {
      std::string name = Trim(StripComment(rest));
      if (name.empty()) Error("the name is empty");
      return name;
    }
    // Searching from the end lets the name hold quotes itself. It also means that a quote in a
    // comment behind the name belongs to the name: in "a" # "b" the name runs up to the quote
    // after b.
    const auto close = rest.rfind('"');
    if (close == open) {
      Error("the name's closing quote is missing");
      return {};
    }
    // Only blanks or a comment may follow the closing quote.
    if (!Trim(StripComment(rest.substr(close + 1))).empty()) Error("text after the quoted name");
    // An empty pair of quotes gives an empty name without an error, whereas a bare "name" is
    // refused above.
    return std::string(rest.substr(open + 1, close - open - 1));
  }

  void Schemes(const std::vector<std::string>& w) {
    if (w.size() != 5) return Error("\"schemes\" needs four numbers: background food wall1 wall2");
    // Collected here first, so that one bad number leaves the record's schemes untouched.
    std::array<std::uint8_t, 4> n{};
    for (std::size_t i = 0; i < 4; ++i) {
      const auto v = ParseInt(w[i + 1]);
      if (!v || *v < 0 || *v > 9) return Error("scheme numbers are 0..9, not \"" + w[i + 1] + "\"");
      n[i] = static_cast<std::uint8_t>(*v);
    }
    m_out.record.schemes = {n[0], n[1], n[2], n[3]};
    m_seen["schemes"] = true;
  }

  // Reads "key value" pairs; `values` says how many values each known key takes.
  template <class Fn>
  void Pairs(const std::vector<std::string>& w, std::size_t from, const std::map<std::string, int>& values, Fn&& fn) {
    // Each round takes one key and its values, then jumps behind them. An unknown key ends the
    // line, because how many values to skip is not known.
    for (std::size_t i = from; i < w.size();) {
      const auto known = values.find(w[i]);
      if (known == values.end()) {
        Error("unknown setting \"" + w[i] + "\" for \"" + w[0] + "\"");
        return;
      }
      const auto count = static_cast<std::size_t>(known->second);
      // The last value sits at i + count. For "gobbler at 3", i is 1 and count 2, so index 3 would
      // be needed in a list of 3 words.
      if (i + count >= w.size()) {
        Error("\"" + w[i] + "\" needs a value");
        return;
      }
      std::vector<std::string> args(w.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                    w.begin() + static_cast<std::ptrdiff_t>(i + 1 + count));
      fn(w[i], args);
      i += 1 + count;
    }
  }

  // Gives nullopt after reporting, and callers then leave the field as it was. The bounds must lie
  // within 16 bits, or the cast below would change the value.
  std::optional<std::int16_t> Int16(const std::string& word, int lo, int hi, const char* what) {
    const auto v = ParseInt(word);
    if (!v || *v < lo || *v > hi) {
      Error(std::string(what) + " must be " + std::to_string(lo) + ".." + std::to_string(hi) + ", not \"" + word + "\"");
      return std::nullopt;
    }
    return static_cast<std::int16_t>(*v);
  }

  void Gobbler(const std::vector<std::string>& w) {
    GobblerSetup& g = m_out.record.gobbler;
    // Values take any number their field holds; whether the game can play them is the rules' matter.
    Pairs(w, 1, {{"delay", 1}, {"drunk", 1}, {"shield", 1}, {"drunktime", 1}, {"face", 1}, {"direction", 2}, {"at", 2}},
          [&](const std::string& key, const std::vector<std::string>& a) {
            if (key == "face") {
              static const std::map<std::string, std::pair<int, int>> faces{
                  {"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
              const auto f = faces.find(a[0]);
              if (f == faces.end()) return Error("\"face\" is up, down, left or right, not \"" + a[0] + "\"");
              g.startDirX = static_cast<std::int16_t>(f->second.first);
              g.startDirY = static_cast<std::int16_t>(f->second.second);
            } else if (key == "direction") {
              const auto x = Int16(a[0], kInt16Min, kInt16Max, "a direction's x");
              const auto y = Int16(a[1], kInt16Min, kInt16Max, "a direction's y");
              // Both halves must be good, so a direction is never stored half changed.
              if (x && y) {
                g.startDirX = *x;
                g.startDirY = *y;
              }
            } else if (key == "at") {
              const auto x = Int16(a[0], 0, 255, "a start column");
              const auto y = Int16(a[1], 0, 255, "a start row");
              // Kept aside rather than written to the record, since the map may still follow;
              // Finish lets it win over the '@'.
              if (x && y) m_gobblerAt = {{static_cast<std::uint8_t>(*x), static_cast<std::uint8_t>(*y)}};
            } else if (key == "delay") {
              if (auto v = Int16(a[0], kInt16Min, kInt16Max, "the Gobbler's delay")) g.moveDelay = *v;
            } else if (key == "drunk") {
              if (auto v = Int16(a[0], kInt16Min, kInt16Max, "the drunk delay")) g.drunkMoveDelay = *v;
            } else if (key == "shield") {
              if (auto v = Int16(a[0], kInt16Min, kInt16Max, "the shield time")) g.shieldTime = *v;
            } else if (key == "drunktime") {
              if (auto v = Int16(a[0], kInt16Min, kInt16Max, "the drunk time")) g.drunkTime = *v;
            }
            // "direction" stands in for "face"; "at" for the map's '@'.
            m_seen["gobbler " + std::string(key == "direction" ? "face" : key)] = true;
          });
  }

  void Ghost(const std::vector<std::string>& w, std::size_t from, int g, bool single) {
    GhostSetup& ghost = m_out.record.ghosts[static_cast<std::size_t>(g)];
    const std::string name = kGhostNames[static_cast<std::size_t>(g)];
    std::map<std::string, int> keys{{"delay", 1}, {"sick", 1}};
    // A start belongs to one ghost, so "at" on a "ghosts" line is an unknown setting.
    if (single) keys["at"] = 2;
    Pairs(w, from, keys, [&](const std::string& key, const std::vector<std::string>& a) {
      // A "ghost COLOUR" line says where that ghost differs from "ghosts", in whichever order the
      // two lines come.
      const std::string own = name + " own " + key;
      if (key == "delay" || key == "sick") {
        const auto v = Int16(a[0], kInt16Min, kInt16Max, key == "delay" ? "a ghost's delay" : "a ghost's sick delay");
        // With "ghost red delay 30" and "ghosts delay 40", red ends at 30 either way: if its own
        // line comes first, the mark set below blocks the 40; if it comes second, it overwrites
        // it.
        if (v && (single || !m_seen[own])) (key == "delay" ? ghost.moveDelay : ghost.sickMoveDelay) = *v;
        if (single) m_seen[own] = true;
      } else if (key == "at") {
        const auto x = Int16(a[0], 0, 255, "a start column");
        const auto y = Int16(a[1], 0, 255, "a start row");
        if (x && y) {
          ghost.startX = static_cast<std::uint8_t>(*x);
          ghost.startY = static_cast<std::uint8_t>(*y);
          // Tells Map that this ghost has its start, so that a mark in the map neither replaces it
          // nor is required.
          m_placedAt[static_cast<std::size_t>(g)] = true;
        }
      }
      m_seen[name + " " + key] = true;
    });
  }

  void Item(const std::vector<std::string>& w, int k) {
    ItemSetup& item = m_out.record.items[static_cast<std::size_t>(k)];
    const std::string name = kItemNames[static_cast<std::size_t>(k)];
    // Set before the values are checked, so that a faulty line is not reported as missing as well.
    m_seen[name] = true;
    if (w.size() == 2 && w[1] == "none") {
      item = {};
      return;
    }
    // Gathered first and judged together, since "show" counts from the end of the delay while
    // "appear" counts from the same zero as the delay. "delay 2s show 8s" is 480 and 1920 ticks
    // and gives an appear time of 2400, the same as "delay 2s appear 10s".
    std::optional<int> delay, show, appear, amount;
    Pairs(w, 1, {{"delay", 1}, {"show", 1}, {"appear", 1}, {"amount", 1}},
          [&](const std::string& key, const std::vector<std::string>& a) {
            const auto v = key == "amount" ? ParseInt(a[0]) : ParseTicks(a[0]);
            if (!v || *v < 0) return Error("\"" + key + "\" of the " + name + " is not a count of ticks: \"" + a[0] + "\"");
            (key == "delay" ? delay : key == "show" ? show : key == "appear" ? appear : amount) = *v;
          });
    if (!delay || !amount || (!show && !appear)) return Error("the " + name + " needs delay, show (or appear) and amount, or \"none\"");
    if (show && appear) return Error("give the " + name + " either \"show\" or \"appear\", not both");
    const int appearTime = appear ? *appear : *delay + *show;
    // The game adds up to +20 of its speed setting to both thresholds, in 16 bits.
    if (appearTime > 32000 || *amount > 1000) return Error("the " + name + "'s times must stay below 32000 ticks (133 s)");
    // Together with the limit above this also bounds the delay, so the three casts below cannot
    // cut a value.
    if (appearTime <= *delay) return Error("the " + name + " would be shown for no time: its appear time must exceed its delay");
    item.delay = static_cast<std::int16_t>(*delay);
    item.appearTime = static_cast<std::int16_t>(appearTime);
    item.amount = static_cast<std::int16_t>(*amount);
  }

  void Map() {
    if (m_seen["map"]) return Error("a second map");
    m_seen["map"] = true;
    // The index of the first row counted from 0, which is also the number of the "map" line
    // counted from 1; m_mapLine relies on that.
    const std::size_t first = m_index + 1;
    if (first + kGridSize > m_lines.size()) {
      Error("the map needs 19 rows after \"map\"");
      // Ends Run's loop. m_mapLine stays 0, so Finish does not also complain about a missing '@'.
      m_index = m_lines.size();
      return;
    }
    int gobblers = 0;
    std::array<int, 4> ghosts{};
    for (int y = 0; y < kGridSize; ++y) {
      // Keeps Error on the row being read, and leaves Run at the last row when the loop ends.
      m_index = first + static_cast<std::size_t>(y);
      std::string_view row = m_lines[m_index];
      if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
      if (row.size() != static_cast<std::size_t>(kGridSize)) {
        Error("a map row has " + std::to_string(row.size()) + " characters, not 19");
        // A row of the wrong width is skipped whole: its cells stay as BlankLevel made them and
        // its marks are not counted.
        continue;
      }
      for (int x = 0; x < kGridSize; ++x) {
        const char c = row[static_cast<std::size_t>(x)];
        FileCell cell = FileCell::Empty;
        switch (c) {
          // Both mean an empty cell; '_' keeps one visible where trailing blanks might be trimmed.
          case ' ': case '_': break;
          case '.': cell = FileCell::Food; break;
          case '*': cell = FileCell::ShieldPellet; break;
          case '#': cell = FileCell::Wall1; break;
          case '%': cell = FileCell::Wall2; break;
          case '@':
            ++gobblers;
            // The cell under the '@' is stored as empty. With several, the last is kept, and
            // Finish reports the count.
            m_mapGobbler = {{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)}};
            break;
          default: {
            bool ghost = false;
            for (std::size_t g = 0; g < 4; ++g) {
              // The capital of a ghost's mark means that it starts on food: 'R' is red on a food
              // cell, 'r' red on an empty one.
              const bool onFood = c == static_cast<char>(kGhostMarks[g] - 'a' + 'A');
              if (c == kGhostMarks[g] || onFood) {
                ghost = true;
                ++ghosts[g];
                if (onFood) cell = FileCell::Food;
                // A start given by "at" has priority, but the mark has been counted already, so
                // two marks are an error even then.
                if (!m_placedAt[g]) {
                  m_out.record.ghosts[g].startX = static_cast<std::uint8_t>(x);
                  m_out.record.ghosts[g].startY = static_cast<std::uint8_t>(y);
                }
              }
            }
            if (!ghost) Error(std::string("unknown map character '") + c + "'");
          }
        }
        m_out.record.cell(x, y) = static_cast<std::uint8_t>(cell);
      }
    }
    m_gobblerMarks = gobblers;
    m_mapLine = first;
    for (std::size_t g = 0; g < 4; ++g) {
      // Judged as soon as the rows are read, so the "at" line of a ghost without a mark must stand
      // above the map. The Gobbler's is judged in Finish and may stand below it.
      if (ghosts[g] > 1 || (ghosts[g] == 0 && !m_placedAt[g]))
        Error(std::string("the ") + kGhostNames[g] + " ghost needs exactly one start: one '" + kGhostMarks[g] +
              "' in the map, or \"ghost " + kGhostNames[g] + " at X Y\"");
    }
  }

  void Finish() {
    // The Gobbler's start: "gobbler at X Y" wherever it stands, else the map's one '@'.
    if (m_mapLine > 0) {
      if (m_gobblerMarks > 1 || (m_gobblerMarks == 0 && !m_gobblerAt)) {
        // Added directly, because m_index has left the map by now and Error would name the wrong
        // line.
        m_out.errors.push_back("line " + LineNumber(m_mapLine) + ": the map must hold exactly one '@' (the Gobbler), not " +
                               std::to_string(m_gobblerMarks) + ", or \"gobbler at X Y\" give its start");
      }
    }
    // With neither source the record keeps the start BlankLevel gave it.
    if (const auto at = m_gobblerAt ? m_gobblerAt : m_mapGobbler) {
      m_out.record.gobbler.startX = (*at)[0];
      m_out.record.gobbler.startY = (*at)[1];
    }
    // These names must match the m_seen keys letter for letter. "reserved" and the "at" settings
    // are optional and so not listed.
    for (const char* required : {"name", "schemes", "map", "gobbler delay", "gobbler drunk", "gobbler shield",
                                 "gobbler drunktime", "gobbler face"})
      if (!m_seen[required]) FinalError(std::string("missing: ") + required);
    // Either a "ghosts" line or the ghost's own line sets these keys, so four complete "ghost"
    // lines need no "ghosts" line.
    for (const char* ghost : kGhostNames)
      for (const char* key : {"delay", "sick"})
        if (!m_seen[std::string(ghost) + " " + key])
          FinalError(std::string("missing: the ") + ghost + " ghost's " + key + " (\"ghosts " + key + " N\")");
    for (const char* item : kItemNames)
      if (!m_seen[item]) FinalError(std::string("missing: a line for the ") + item + " (\"" + item + " none\" for none)");
  }

  int m_firstLine = 1;
  // Views into the caller's text, which must outlive the parser.
  std::vector<std::string_view> m_lines;
  std::size_t m_index = 0;
  ParsedLevel m_out;
  // Keys are a keyword ("map", "beer"), an owner with a setting ("gobbler delay", "red sick"), or
  // "red own sick" for a value from that ghost's own line. Looking up an absent key adds it as
  // false, which reads as not seen.
  std::map<std::string, bool> m_seen;
  std::array<bool, 4> m_placedAt{};
  std::optional<std::array<std::uint8_t, 2>> m_gobblerAt;   // from "gobbler at X Y"
  std::optional<std::array<std::uint8_t, 2>> m_mapGobbler;  // from the map's '@'
  int m_gobblerMarks = 0;
  std::size_t m_mapLine = 0;  // the line of "map", counted from 1, once its 19 rows were read
};

}  // namespace

ParsedLevel ParseLevelText(std::string_view text, int firstLine) {
  // Some editors begin a UTF-8 file with a byte order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The mark has to go first, or it would stick to the first word and make it an unknown keyword.
  return Parser(text, firstLine).Run();
}

}  // namespace gv::levels
