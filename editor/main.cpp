// Mapsmith, the level editor of Gobbler Vortex.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "editor/mapsmith_window.h"

int main(int argc, char* argv[]) {
  // Nothing is configured from outside: the program takes no options, Qt's own included.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication app(qtArgc, argv);
  // The program folder is the folder of the executable.
  gv::frmMapsmith window(QCoreApplication::applicationDirPath());
  if (const auto error = window.Start()) {
    std::fprintf(stderr, "Mapsmith: %s\n", error->toLocal8Bit().constData());
    QMessageBox::critical(nullptr, gv::kMapsmithTitle, *error + "\n\nMapsmith cannot start without it.");
    return 1;
  }
  return app.exec();
}
