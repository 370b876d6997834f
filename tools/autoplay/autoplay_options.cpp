// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/autoplay/autoplay_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace gv::autoplay {
namespace {

// Turns the tool's arguments into a CommandLine and the finished estimates into a Markdown table.
// ParseCommandLine checks every value before storing it, so the functions that use the result do
// no range checks of their own. ProfilesToPlay then settles the list of players, and FiguresTable
// is called once for each player with that player's estimates. The small helpers up here parse
// numbers and format cells and usage lines; nothing is kept between calls.
std::optional<int> ParseInt(const std::string& word) {
  int value = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // The whole word must be the number: "12x" stops before the end, and a number too large for int
  // sets ec. A leading blank or plus sign is refused too.
  if (word.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Rounds to the nearest whole percent, so 199 of 200 games, 99.5, shows as 100 %.
std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + " %"; }

// The level's name as stored, with trailing spaces removed and the table's separator escaped.
std::string NameCell(const LevelRecord& level) {
  std::string name;
  for (char c : TrimmedFieldText(level.name)) {
    // Plain char may be signed, which would make bytes from 0x80 up negative; as unsigned they
    // compare correctly. Each such byte becomes one question mark, as do control characters.
    const auto u = static_cast<unsigned char>(c);
    if (c == '|') name += "\\|";
    else name += (u < 0x20 || u >= 0x7f) ? '?' : c;
  }
  return name;
}

// Words of `text` in lines of at most `width` characters, each indented by `indent` blanks.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // The extra 1 is the blank before the word. With an indent of 24 and a width of 100, a line
    // holds 76 characters; a longer word is not split but gets a line of its own.
    if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
      out += std::string(indent, ' ') + line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) out += std::string(indent, ' ') + line + "\n";
  return out;
}

}  // namespace

std::string UsageText() {
  std::string text =
      "usage: autoplay LEVELFILE [--profile NAME] [--levels A-B] [--seeds N] [--first-seed K] [--lives N] [--speed S] [--aggressiveness G] [--jobs N]\n"
      "Plays every level of LEVELFILE (a level.dat) N times with each automated player and prints,\n"
      "per player and level, the share cleared in one life and with all lives, the mean lives lost,\n"
      "the mean pellets eaten and seconds survived in the first life, and the earliest possible ghost\n"
      "contact.\n"
      "  --profile NAME      only this player (again for more); default every one of them:\n";
  // Built from the profile table, so a profile added there appears in the help without a change
  // here.
  for (const PlayerProfile& p : PlayerProfiles()) text += Wrapped(std::string(p.name) + ": " + std::string(p.standsFor), 24, 100);
  return text +
         "  --levels A-B        only levels A to B (or one level: --levels A); default all\n"
         "  --seeds N           games per level, seeds 1 to N (1..100000, default 50)\n"
         "  --first-seed K      seeds K to K+N-1 instead, another set of games (1..1000000)\n"
         "  --lives N           lives at the start of a game (0..10, default 5)\n"
         "  --speed S           the speed setting, added to every delay (-20..20, default 0)\n"
         "  --aggressiveness G  the ghosts' aggressiveness (-50..50, default 5)\n"
         "  --jobs N            threads that play (1..1024, default: one per core)\n"
         "  --help              this text\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine out;
  CommandLine& line = out.line;
  // Returns a copy of the result so far, so options read before the mistake stay set beside the
  // error. Callers must look at the error before using them.
  const auto fail = [&](std::string why) {
    out.error = std::move(why);
    return out;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Ends the parse at once, so help works without a level file and whatever follows it is not
    // checked. A mistake earlier on the line is still reported first.
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      return out;
    }
    // Matches only at position 0. A word with a single dash, other than -h, is therefore taken as
    // the level file.
    if (arg.rfind("--", 0) != 0) {
      if (!line.levelFile.empty()) return fail("only one level file, please: \"" + arg + "\"");
      line.levelFile = arg;
      continue;
    }
    // "--name value" or "--name=value".
    std::string name = arg, value;
    const auto eq = arg.find('=');
    if (eq != std::string::npos) name = arg.substr(0, eq);
    // The name is checked before a value is fetched, so an unknown option at the end of the line
    // is reported as unknown and not as lacking a value.
    if (name != "--profile" && name != "--levels" && name != "--seeds" && name != "--first-seed" && name != "--lives" && name != "--speed" &&
        name != "--aggressiveness" && name != "--jobs") {
      return fail("unknown option " + name);
    }
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next word even if it begins with a dash, which "--speed -5" needs. In "--seeds
      // --jobs" the value is "--jobs", and the number check refuses it.
      value = args[++i];
    } else {
      return fail(arg + " needs a value");
    }
    // Empty both for a word that is no number and for one out of range; range() words one message
    // that fits both.
    const auto number = [&](int lo, int hi) -> std::optional<int> {
      const auto v = ParseInt(value);
      if (!v || *v < lo || *v > hi) return std::nullopt;
      return v;
    };
    const auto range = [&](int lo, int hi) {
      return name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" + value + "\"";
    };
    if (name == "--profile") {
      const PlayerProfile* profile = FindPlayerProfile(value);
      if (profile == nullptr) {
        std::string names;
        for (const PlayerProfile& p : PlayerProfiles()) names += (names.empty() ? "" : ", ") + std::string(p.name);
        return fail("--profile takes one of " + names + ", not \"" + value + "\"");
      }
      // Compares addresses, so a profile named twice is played once, at the place where it was
      // first named.
      if (std::find(line.profiles.begin(), line.profiles.end(), profile) == line.profiles.end()) line.profiles.push_back(profile);
    } else if (name == "--levels") {
      const auto dash = value.find('-');
      // Without a dash, substr takes the whole value and the one number serves as both ends. "-3"
      // and "5-" leave an empty half, which ParseInt refuses.
      const auto a = ParseInt(value.substr(0, dash));
      const auto b = dash == std::string::npos ? a : ParseInt(value.substr(dash + 1));
      // Both ends are at least 1 from here on, which keeps a lastLevel of 0 free to mean that no
      // range was given.
      if (!a || !b || *a < 1 || *b < *a) return fail("--levels takes A-B with 1 <= A <= B, or one level number, not \"" + value + "\"");
      line.firstLevel = *a;
      line.lastLevel = *b;
    } else if (name == "--seeds") {
      const auto v = number(1, 100000);
      if (!v) return fail(range(1, 100000));
      line.estimate.games = *v;
    } else if (name == "--first-seed") {
      const auto v = number(1, 1000000);
      if (!v) return fail(range(1, 1000000));
      line.estimate.firstSeed = static_cast<std::uint32_t>(*v);
    } else if (name == "--lives") {
      const auto v = number(0, 10);
      if (!v) return fail(range(0, 10));
      // The range check above makes the narrowing cast lossless, as it does for the other
      // settings.
      line.estimate.settings.lives = static_cast<std::int16_t>(*v);
    } else if (name == "--speed") {
      const auto v = number(-20, 20);
      if (!v) return fail(range(-20, 20));
      line.estimate.settings.speed = static_cast<std::int16_t>(*v);
    } else if (name == "--aggressiveness") {
      const auto v = number(-50, 50);
      if (!v) return fail(range(-50, 50));
      line.estimate.settings.ghostAggressiveness = static_cast<std::int16_t>(*v);
    } else if (name == "--jobs") {
      const auto v = number(1, 1024);
      if (!v) return fail(range(1, 1024));
      line.estimate.threads = *v;
    }
  }
  // Checked only after the loop, since the level file may stand before, between or after the
  // options.
  if (line.levelFile.empty()) return fail("no level file given");
  return out;
}

std::vector<const PlayerProfile*> ProfilesToPlay(const CommandLine& line) {
  if (!line.profiles.empty()) return line.profiles;
  std::vector<const PlayerProfile*> all;
  // The loop variable must be a reference: the stored address has to be that of the table entry,
  // not of a copy that dies with each turn.
  for (const PlayerProfile& p : PlayerProfiles()) all.push_back(&p);
  return all;
}

std::string FiguresTable(const CommandLine& line, const PlayerProfile& player, const std::vector<LevelRecord>& levels,
                         const std::vector<LevelEstimate>& estimates) {
  const EstimateOptions& o = line.estimate;
  // The last level comes from the number of records, not from lastLevel: starting at 3 with 5
  // records gives 3-7. Seeds work alike: 50 games from seed 101 give 101-150.
  std::string out = "Levels " + std::to_string(line.firstLevel) + "-" +
                    std::to_string(line.firstLevel + static_cast<int>(levels.size()) - 1) + ", " +
                    std::to_string(o.games) + " games a level (seeds " + std::to_string(o.firstSeed) + "-" +
                    std::to_string(o.firstSeed + static_cast<std::uint32_t>(o.games) - 1) + "), lives " +
                    std::to_string(o.settings.lives) + ", speed " + std::to_string(o.settings.speed) +
                    ", aggressiveness " + std::to_string(o.settings.ghostAggressiveness) + ", player " +
                    std::string(player.name) + "\n\n";
  out += "| Level | Name | Cleared in one life | Cleared with all lives | Lives lost | Pellets eaten, first life "
         "| Seconds survived, first life | First possible contact, s |\n";
  out += "|---:|---|---:|---:|---:|---:|---:|---:|\n";
  int unfinished = 0;
  // Entry i of estimates and of levels describe the same level, numbered firstLevel + i, so levels
  // must be at least as long as estimates.
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    const LevelEstimate& e = estimates[i];
    out += "| " + std::to_string(line.firstLevel + static_cast<int>(i)) + " | " + NameCell(levels[i]) + " | ";
    if (!e.playable) {
      // The message fills the third column and five empty cells follow, which keeps the row at
      // eight columns like the header.
      out += "not playable: a start cell lies outside the board | | | | | |\n";
      continue;
    }
    out += Percent(e.clearedInOneLife) + " | " + Percent(e.cleared) + " | " + Fixed(e.meanLivesLost, 1) + " | " +
           Fixed(e.meanPelletsFirstLife, 0) + " of " + std::to_string(e.pellets) + " | " +
           Fixed(e.meanSecondsFirstLife, 1) + " | " + (e.firstContactSeconds ? Fixed(*e.firstContactSeconds, 1) : "none") +
           " |\n";
    // Summed over all playable levels of this player; the note below the table appears only when
    // the sum is not zero.
    unfinished += e.unfinished;
  }
  if (unfinished > 0) {
    out += "\n" + std::to_string(unfinished) + " games were stopped after " + Fixed(o.maxSecondsPerGame, 0) +
           " s of game time and count as not cleared.\n";
  }
  return out;
}

}  // namespace gv::autoplay
