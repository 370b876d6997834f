// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player is told when something cannot be done: which kind of trouble, the file, the
// level and the picture concerned (when any), and the sentence that says it all. The level loader,
// the hall of fame and the Host's picture loading answer with it; the Host's two report calls take it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "shared/levelfile/file_status.h"

namespace gv {

enum class ProblemKind {
  None,
  FileMissing,           // level.dat does not exist
  FileUnreadable,        // it exists but cannot be read
  MagicRefused,          // its header is not a game level file
  NoSuchLevel,           // the level number is not among the file's levels
  FileTooShort,          // the file ends before the header or the level's record
  StartOutsideBoard,     // the Gobbler's or a ghost's start cell lies outside 0..18
  PictureFailed,         // a picture could not be loaded
  HighScoresUnreadable,  // High.dat could not be read (or created)
  HighScoreNotSaved,     // a result could not be written into High.dat
  ReplayNotSaved,        // a game's replay could not be written
  ReplayUnreadable,      // a replay file cannot be read
  ReplayDamaged,         // a file is not a replay, or it is cut short or altered
  ReplayNewerFormat,     // a replay of a format version this program does not know
  ReplayRulesDiffer,     // a replay recorded by a program version whose rules differ
  ReplayOtherLevels,     // a replay recorded on other levels than those of the level file played
  ReplayDiffers,         // a replay that does not play as it was recorded
  NoReplay,              // no replay is kept for a place of the hall of fame
};

struct Problem {
  ProblemKind kind = ProblemKind::None;
  std::filesystem::path file;  // the file concerned; empty when none
  std::int16_t level = 0;      // the level concerned; 0 when none
  std::string picture;         // the picture file concerned; empty when none
  std::string message;         // the sentence for the player: what, which, why

  /// No problem: what was asked for was done.
  bool ok() const { return kind == ProblemKind::None; }
};

/// A file operation's failure told as `lead` followed by the file's own sentence (the path and why).
inline Problem ProblemFromFile(ProblemKind kind, const std::string& lead, const FileStatus& status) {
  Problem p;
  p.kind = kind;
  p.file = status.path;
  p.message = lead + " " + status.Message();
  return p;
}

}  // namespace gv
