#include "shared/widgets/program_location.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

namespace gv {

namespace {
std::filesystem::path FromQt(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }
}  // namespace

std::filesystem::path ProgramFolderPath() { return FromQt(QCoreApplication::applicationDirPath()); }

std::filesystem::path UserDataHome() {
  return FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

}  // namespace gv
