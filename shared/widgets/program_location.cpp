// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/widgets/program_location.h"

#include <QCoreApplication>
#include <QFile>

#include "shared/datadir/data_folder.h"

namespace gv {

// Turns what Qt knows about the running process into filesystem paths and names; a
// QCoreApplication must exist before the folder or the layout is asked for.
std::filesystem::path ProgramFolderPath() {
  return std::filesystem::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

ProgramLayout ThisProgramLayout() { return ReadProgramLayout(ProgramFolderPath()); }

std::filesystem::path UserDataHome() { return DataHome(CurrentUserHome()); }

QString StartedAs(const char* argv0, const QString& fallback) {
  if (argv0 == nullptr) return fallback;
  // "/usr/games/mapsmith" gives "mapsmith"; a path ending in a slash has no last part and gives
  // the fallback.
  const QString name = QFile::decodeName(std::filesystem::path(argv0).filename().c_str());
  return name.isEmpty() ? fallback : name;
}

}  // namespace gv
