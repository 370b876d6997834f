// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/datadir/program_layout.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace gv {

namespace fs = std::filesystem;

namespace {

// Dropping '\r' as well lets a marker with CRLF line ends read the same; blanks inside the text
// stay.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The marker's data= line; empty when it has none or cannot be read.
fs::path MarkedDataFolder(const fs::path& marker) {
  std::ifstream in(marker);
  std::string line;
  fs::path data;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    const auto equals = line.find('=');
    if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != "data") continue;
    // No break here, so the last data= line wins, and a later empty one clears an earlier value.
    data = Trimmed(line.substr(equals + 1));
  }
  return data;
}

}  // namespace

ProgramLayout ReadProgramLayout(const fs::path& programFolder) {
  ProgramLayout layout{programFolder, programFolder / "gobbler", false};
  const fs::path marker = programFolder / kInstallMarker;
  struct stat st {};
  // lstat does not follow links, so even a dangling symbolic link counts as a marker.
  if (::lstat(marker.c_str(), &st) != 0) return layout;
  layout.installed = true;
  if (const fs::path data = MarkedDataFolder(marker); !data.empty()) {
    // With programs in /usr/libexec/gobbler-vortex, data=../../share/gobbler-vortex gives
    // /usr/share/gobbler-vortex. The ".." parts are folded as text, without consulting the disk.
    layout.dataRoot = (data.is_absolute() ? data : programFolder / data).lexically_normal();
  }
  return layout;
}

fs::path ProgramFile(const fs::path& programFolder, const char* relative) {
  // The marker is read anew on each call. An absolute `relative` would replace dataRoot entirely.
  return ReadProgramLayout(programFolder).dataRoot / fs::path(relative);
}

}  // namespace gv
