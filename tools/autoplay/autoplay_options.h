// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of the autoplay tool and the table it prints. Standard library only.

#include <optional>
#include <string>
#include <vector>

#include "game/autoplay/difficulty_estimate.h"
#include "game/autoplay/player_profiles.h"

namespace gv::autoplay {

struct CommandLine {
  std::string levelFile;
  int firstLevel = 1;
  int lastLevel = 0;  // 0: the file's last level
  EstimateOptions estimate;
  /// The players, in the order given; empty: every profile.
  std::vector<const PlayerProfile*> profiles;
  bool help = false;
};

/// The profiles a command line plays: those it names, or all of them.
std::vector<const PlayerProfile*> ProfilesToPlay(const CommandLine& line);

/// The usage text, for --help and after a mistake.
std::string UsageText();

/// The options, or a sentence saying what is wrong with them.
struct ParsedCommandLine {
  CommandLine line;
  std::string error;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The figures of one player as a Markdown table, one row per level, below a line naming the
/// levels, the settings and the player.
std::string FiguresTable(const CommandLine& line, const PlayerProfile& player, const std::vector<LevelRecord>& levels,
                         const std::vector<LevelEstimate>& estimates);

}  // namespace gv::autoplay
