// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/pictures/heavy_font.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include "shared/pictures/program_files.h"

namespace gv {

std::optional<QString> LoadHeavyFont(const std::filesystem::path& programFolder) {
  const std::filesystem::path file = ProgramFile(programFolder, kHeavyFontFile);
  const int id = QFontDatabase::addApplicationFont(QFile::decodeName(file.c_str()));
  if (id < 0) return std::nullopt;
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) return std::nullopt;
  // The font names itself both by its typographic family ("Lato", weight Black) and by its legacy
  // family ("Lato Black"); the legacy one selects the black weight without setting a weight.
  for (const QString& family : families)
    if (family.contains(QLatin1String("Black"), Qt::CaseInsensitive)) return family;
  return families.front();
}

}  // namespace gv
