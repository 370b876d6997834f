// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the levels of a level file with the automated player and prints how hard each one is.
// Usage: autoplay LEVELFILE [--profile NAME] [--levels A-B] [--seeds N] [--first-seed K] [--lives N] [--speed S] [--aggressiveness G] [--jobs N]

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/autoplay/autoplay_options.h"

int main(int argc, char** argv) {
  using namespace gv::autoplay;
  const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (parsed.line.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "autoplay: %s\n%s", parsed.error.c_str(), UsageText().c_str());
    return 2;
  }
  CommandLine line = parsed.line;

  // The whole file unless --levels narrows it.
  LevelFileLevels file = ReadLevelsToPlay(line.levelFile, line.firstLevel, line.lastLevel > 0 ? line.lastLevel : line.firstLevel);
  if (file.problem.empty() && line.lastLevel == 0) {
    line.lastLevel = file.levelCount;
    file = ReadLevelsToPlay(line.levelFile, line.firstLevel, line.lastLevel);
  }
  if (!file.problem.empty()) {
    std::fprintf(stderr, "autoplay: %s\n", file.problem.c_str());
    return 1;
  }

  const std::vector<const PlayerProfile*> profiles = ProfilesToPlay(line);
  std::vector<PlayerStyle> players;
  for (const PlayerProfile* p : profiles) players.push_back(StyleOf(*p));
  const auto start = std::chrono::steady_clock::now();
  const auto estimates = EstimateLevelsByPlayer(file.levels, players, line.estimate);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!estimates) return 1;
  for (std::size_t p = 0; p < profiles.size(); ++p) {
    if (p > 0) std::fputs("\n", stdout);
    std::fputs(FiguresTable(line, *profiles[p], file.levels, (*estimates)[p]).c_str(), stdout);
  }
  std::fprintf(stderr, "autoplay: %zu levels, %zu players, %d games each, in %.1f s\n", file.levels.size(), profiles.size(),
               line.estimate.games, seconds);
  return 0;
}
