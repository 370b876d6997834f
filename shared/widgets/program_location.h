// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the running program is, how it was laid out and where the user's data belongs, as paths for
// the pure libraries (shared/datadir decides from them where level.dat and High.dat live).

#include <QString>
#include <filesystem>

#include "shared/datadir/program_layout.h"

namespace gv {

/// The folder of the running executable; a link to the executable (games/gobbler-vortex) leads to
/// the folder of the real one, where the install marker or gobbler/ lies.
std::filesystem::path ProgramFolderPath();

/// The running program's layout: installed or portable, and its data folder.
ProgramLayout ThisProgramLayout();

/// The user's data home by the XDG rules: $XDG_DATA_HOME, by default ~/.local/share; empty when
/// the environment names none. Not QStandardPaths: it takes "/" for an unset HOME, which gives
/// "//.local/share", and a relative XDG_DATA_HOME as it stands.
std::filesystem::path UserDataHome();

/// The name the program was started by (the last part of argv[0]), for --help, --version and
/// error hints; `fallback` when argv[0] is missing or empty.
QString StartedAs(const char* argv0, const QString& fallback);

}  // namespace gv
