// SPDX-License-Identifier: GPL-3.0-or-later
// Mapsmith, the level editor of Gobbler Vortex.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <cstdio>

#include "assets/art/app_icons.h"
#include "editor/mapsmith_window.h"
#include "editor/recent_files.h"
#include "shared/datadir/data_folder.h"
#include "shared/widgets/program_location.h"

namespace {

// --help and --version, a level file to open, and refusing anything else. Runs on a console
// application, so that it works without a display. Returns the exit code when the program should
// stop here; `file` receives the level file given, made absolute.
std::optional<int> HandleCommandLine(int argc, char* argv[], QString& file) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (arguments.size() <= 1) return std::nullopt;

  int consoleArgc = 1;
  QCoreApplication console(consoleArgc, argv);
  // The help, the version and the hints name the command the user typed.
  const QByteArray program = gv::StartedAs(argv[0], QStringLiteral("Mapsmith")).toLocal8Bit();
  QCoreApplication::setApplicationName(QStringLiteral("Mapsmith"));
  QCoreApplication::setApplicationVersion(QStringLiteral(GV_VERSION));
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Mapsmith, the level editor of Gobbler Vortex: paints the mazes and tunes the levels "
                     "of the level file that the game plays.\n\n") +
      QString::fromStdString(gv::DescribeDataFolder(gv::PlanDataFolder(gv::ThisProgramLayout(), gv::UserDataHome()))));
  // Our own help option: Qt's would offer --help-all with options this program does not take.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A level file to open instead of the game's level.dat; one that does "
                                              "not exist yet is made by the first level put into it."),
                               QStringLiteral("[file]"));
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.constData(), qPrintable(parser.errorText()),
                 program.constData());
    return 2;
  }
  if (parser.isSet(help)) {
    // Qt names the executable in its usage line as it was started, a path that may hold blanks;
    // the user typed the command's name.
    QString text = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const QString started = QCoreApplication::arguments().value(0);
    if (!started.isEmpty() && text.startsWith(usage + started)) text.replace(usage.size(), started.size(), QString::fromLocal8Bit(program));
    std::fputs(qPrintable(text), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("%s %s\n", program.constData(), GV_VERSION);
    return 0;
  }
  const QStringList files = parser.positionalArguments();
  if (files.size() == 1 && !files.front().isEmpty()) {
    file = QFileInfo(files.front()).absoluteFilePath();
    return std::nullopt;
  }
  std::fprintf(stderr, "%s: unexpected argument '%s'\nTry '%s --help'.\n", program.constData(),
               qPrintable(files.value(files.size() > 1 ? 1 : 0)), program.constData());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QString file;
  if (const std::optional<int> exitCode = HandleCommandLine(argc, argv, file)) return *exitCode;
  // Painting repaints a cell and the position panel at every move. Through X shared memory each
  // such paint first waits for the X server to finish reading the last one (a round trip per
  // piece); sent over the connection, a few cells cost less than that wait.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Qt's own options are not taken either: the window is the same whatever the command line says.
  int qtArgc = argc > 0 ? 1 : 0;
  QApplication app(qtArgc, argv);
  // Lets the desktop match the window with its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.gobblervortex.mapsmith"));
  // Every window of the editor carries the icon of its menu entry: the same drawing at the same sizes.
  QIcon icon;
  for (const int size : gv::art::kAppIconSizes) icon.addPixmap(QPixmap::fromImage(gv::art::EditorIcon(size)));
  QApplication::setWindowIcon(icon);
  // The program folder is the folder of the executable; level.dat lies there or, for an installed
  // program, in the user's data folder (the game decides the same way).
  const gv::DataFolder data = gv::ChooseDataFolder(gv::ThisProgramLayout(), gv::UserDataHome());
  if (!data.writable()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(gv::StartedAs(argv[0], QStringLiteral("Mapsmith"))),
                 gv::DescribeDataFolder(data).c_str());
  }
  gv::frmMapsmith window(QCoreApplication::applicationDirPath());
  window.setGameDataFolder(QFile::decodeName(data.folder.c_str()));
  window.setLevelFile(file);
  window.setRecentSettings(gv::MapsmithSettings());
  if (const auto error = window.Start()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(gv::StartedAs(argv[0], QStringLiteral("Mapsmith"))),
                 error->toLocal8Bit().constData());
    QMessageBox::critical(nullptr, gv::kMapsmithTitle, *error + "\n\nMapsmith cannot start without it.");
    return 1;
  }
  // Saving into level.dat would fail on every command; say why once, before the first attempt.
  if (!data.problem.empty() && file.isEmpty()) {
    QMessageBox::warning(&window, gv::kMapsmithTitle, QString::fromStdString(gv::DescribeDataFolder(data)));
  }
  return app.exec();
}
