// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every picture of the game and the editor below the image folder given on the command line,
// or, with --icons, the two programs' desktop icons as a hicolor theme tree.
// Usage: artgen IMAGE_FOLDER [STAMP_FILE]
//        artgen --icons ICON_FOLDER GAME_ID EDITOR_ID [STAMP_FILE]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cstdio>
#include <string_view>
#include <utility>

#include "assets/art/app_icons.h"
#include "assets/art/art_catalog.h"

namespace {

// Runs the generator from the command line and reports the result through the exit code: 0 for
// success, 1 for a file or folder that could not be written, 2 for missing arguments. The first
// argument selects between the icon tree and the picture folder. Both paths create folders as
// needed, stop at the first failure, and write the optional stamp after the last image. Files
// written before a failure stay on disk.
bool WriteStamp(const char* file, int written) {
  QFile stamp(QString::fromLocal8Bit(file));
  if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "artgen: cannot write the stamp %s\n", file);
    return false;
  }
  // Opened with Truncate, so the new count replaces the old text instead of following it.
  stamp.write(QByteArray::number(written) + " pictures\n");
  return true;
}

// ICON_FOLDER/<n>x<n>/apps/<id>.png for every size of both icons.
int WriteIcons(int argc, char** argv) {
  // The program name, --icons, the folder and the two ids make five arguments; a stamp file would
  // be the sixth.
  if (argc < 5) {
    std::fprintf(stderr, "usage: artgen --icons ICON_FOLDER GAME_ID EDITOR_ID [STAMP_FILE]\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[2]));
  int written = 0;
  for (const int size : gv::art::kAppIconSizes) {
    // arg replaces both %1 markers at once, so size 16 gives 16x16/apps.
    const QString folder = root.filePath(QStringLiteral("%1x%1/apps").arg(size));
    // mkpath also succeeds when the folder already exists, so repeated runs work.
    if (!QDir().mkpath(folder)) {
      std::fprintf(stderr, "artgen: cannot create %s\n", qPrintable(folder));
      return 1;
    }
    const std::pair<const char*, QImage> icons[] = {{argv[3], gv::art::GameIcon(size)},
                                                    {argv[4], gv::art::EditorIcon(size)}};
    for (const auto& [id, image] : icons) {
      const QString path = QDir(folder).filePath(QString::fromLocal8Bit(id) + ".png");
      QImageWriter writer(path, "png");
      if (!writer.write(image)) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return 1;
      }
      ++written;
    }
  }
  if (argc >= 6 && !WriteStamp(argv[5], written)) return 1;
  std::printf("artgen: %d icons written to %s\n", written, argv[2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt looks up its image format plugins through the application object's library paths; the core
  // application needs no display.
  QCoreApplication app(argc, argv);
  // Tested before anything else, as --icons would otherwise be taken for the name of the image
  // folder.
  if (argc >= 2 && std::string_view(argv[1]) == "--icons") return WriteIcons(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: artgen IMAGE_FOLDER [STAMP_FILE]\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  int written = 0;
  // The loop keeps the returned list alive until it ends, so the references into it stay valid.
  for (const gv::art::ArtFile& file : gv::art::AllPictures()) {
    const QString path = root.filePath(QString::fromStdString(file.path));
    // The listed paths contain subfolders such as gob/ and ghost/, so the file's parent folder is
    // created rather than just the root.
    if (!QDir().mkpath(QFileInfo(path).path())) {
      std::fprintf(stderr, "artgen: cannot create the folder of %s\n", qPrintable(path));
      return 1;
    }
    // The format is given explicitly from the picture's kind and does not depend on the file
    // extension.
    QImageWriter writer(path, file.kind == gv::art::PictureKind::Icon ? "ico" : "bmp");
    if (!writer.write(file.image)) {
      std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
      return 1;
    }
    ++written;
  }
  if (argc >= 3 && !WriteStamp(argv[2], written)) return 1;
  std::printf("artgen: %d pictures written to %s\n", written, argv[1]);
  return 0;
}
