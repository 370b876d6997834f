// Gobbler: the game's program. Its whole life runs in the game flow, which the Qt host drives; the
// flow ends by the ProgramEnd that every wait throws once the window has closed.
#include <QApplication>
#include <chrono>
#include <filesystem>

#include "game/world/flow/main_loop.h"
#include "game/qt/window/main_window.h"
#include "game/qt/host/qt_host.h"
#include "game/world/state/world.h"

int main(int /*argc*/, char** argv) {
  // The arena repaints a few 22-pixel cells per frame. Through X shared memory every such paint
  // first waits for the X server to finish reading the last one (a round trip per frame); sent over
  // the connection, a few cells cost less than that wait.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Nothing is configured from the command line, Qt's own options included.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("Gobbler Vortex"));
  // The data lies beside the executable; nothing is configured from outside.
  const std::filesystem::path programFolder = QCoreApplication::applicationDirPath().toStdString();

  gv::World world;
  world.random.seed(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  gv::frmMain window(world, programFolder);
  gv::QtHost host(window, world);
  try {
    gv::MainLoop(world, host, programFolder);
  } catch (const gv::ProgramEnd&) {
    return host.exitCode();
  }
  return 0;
}
