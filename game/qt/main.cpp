// Gobbler: the game's program. Its whole life runs in the game flow, which the Qt host drives; the
// flow ends by the ProgramEnd that every wait throws once the window has closed.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "game/qt/command_line.h"
#include "game/world/flow/main_loop.h"
#include "game/qt/window/main_window.h"
#include "game/qt/host/qt_host.h"
#include "game/world/state/world.h"

namespace {

// Reads the options before any window exists, so that --help works without a display. Returns the
// exit code when the program stops here.
std::optional<int> ReadCommandLine(int argc, char** argv, const std::filesystem::path& programFolder,
                                   gv::RunOptions& options) {
  if (argc <= 1) return std::nullopt;
  int consoleArgc = 1;
  QCoreApplication console(consoleArgc, argv);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const gv::GameCommandLine line = gv::ParseGameCommandLine(arguments, programFolder / "gobbler" / "game" / "level.dat");
  std::fputs(line.output.toLocal8Bit().constData(), stdout);
  std::fputs(line.error.toLocal8Bit().constData(), stderr);
  options = line.options;
  return line.exitCode;
}

// The folder of the executable, found before any application object exists.
std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  gv::RunOptions options;
  if (const std::optional<int> exitCode = ReadCommandLine(argc, argv, ExecutableFolder(argv[0]), options)) return *exitCode;

  // The arena repaints a few 22-pixel cells per frame. Through X shared memory every such paint
  // first waits for the X server to finish reading the last one (a round trip per frame); sent over
  // the connection, a few cells cost less than that wait.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Qt's own options are not taken: the window is the same whatever the command line says.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("Gobbler Vortex"));
  // The data lies beside the executable.
  const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();

  gv::World world;
  world.random.seed(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  gv::frmMain window(world, programFolder);
  gv::QtHost host(window, world);
  try {
    gv::MainLoop(world, host, programFolder, options);
  } catch (const gv::ProgramEnd&) {
    return host.exitCode();
  }
  return 0;
}
