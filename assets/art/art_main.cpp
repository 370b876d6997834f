// Writes every picture of the game and the editor below the image folder given on the command line.
// Usage: artgen IMAGE_FOLDER [STAMP_FILE]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <cstdio>

#include "assets/art/art_catalog.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: artgen IMAGE_FOLDER [STAMP_FILE]\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  int written = 0;
  for (const gv::art::ArtFile& file : gv::art::AllPictures()) {
    const QString path = root.filePath(QString::fromStdString(file.path));
    if (!QDir().mkpath(QFileInfo(path).path())) {
      std::fprintf(stderr, "artgen: cannot create the folder of %s\n", qPrintable(path));
      return 1;
    }
    QImageWriter writer(path, file.kind == gv::art::PictureKind::Icon ? "ico" : "bmp");
    if (!writer.write(file.image)) {
      std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
      return 1;
    }
    ++written;
  }
  if (argc >= 3) {
    QFile stamp(QString::fromLocal8Bit(argv[2]));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      std::fprintf(stderr, "artgen: cannot write the stamp %s\n", argv[2]);
      return 1;
    }
    stamp.write(QByteArray::number(written) + " pictures\n");
  }
  std::printf("artgen: %d pictures written to %s\n", written, argv[1]);
  return 0;
}
