// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's command line: a level pack to play (FILE), --level-file and --level for a trial of
// other levels (Mapsmith's Test Play uses them), --replay and --verify-replay for a recorded game,
// --help and --version.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "game/world/flow/main_loop.h"

namespace gv {

struct GameCommandLine {
  /// What the run is asked to do.
  RunOptions options;
  /// options.levelFile is a pack given as FILE: played with the hall of fame of its own, which the
  /// program names once it knows the data folder (see PackHighScoreFile).
  bool playsPack = false;
  /// Set when the program stops here (help, version, a bad option) with this exit code.
  std::optional<int> exitCode;
  /// What to print: `output` on standard output, `error` on standard error.
  QString output;
  QString error;
};

/// Reads `arguments` (the first is the name the program was started by, which the help, the
/// version and the hints use). `defaultLevelFile` is the level file played
/// when --level-file is not given: --level is checked against the level count of the file played,
/// when that file can be read, and must be there. A level file given (FILE or --level-file) must
/// be one the game plays whole (not cut short, see GameRefusals). --verify-replay plays the replay
/// here, without a window, and stops with its line (exit 0) or the reason it cannot (exit 1).
/// `whereFilesAre`, a sentence, ends the help text.
GameCommandLine ParseGameCommandLine(const QStringList& arguments, const std::filesystem::path& defaultLevelFile,
                                     const QString& whereFilesAre = {});

}  // namespace gv
