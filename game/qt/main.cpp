// SPDX-License-Identifier: GPL-3.0-or-later
// Gobbler: the game's program. Its whole life runs in the game flow, which the Qt host drives; the
// flow ends by the ProgramEnd that every wait throws once the window has closed.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "assets/art/app_icons.h"
#include "game/qt/command_line.h"
#include "game/world/flow/main_loop.h"
#include "game/qt/window/main_window.h"
#include "game/qt/host/qt_host.h"
#include "game/qt/replay/replay_controls.h"
#include "game/sound/pulse_sound_output.h"
#include "game/sound/silent_sound_output.h"
#include "game/world/state/world.h"
#include "shared/datadir/data_folder.h"
#include "shared/datadir/pack_files.h"
#include "shared/widgets/program_location.h"

namespace {

// Reads the options before any window exists, so that --help works without a display. Returns the
// exit code when the program stops here.
std::optional<int> ReadCommandLine(int argc, char** argv, gv::RunOptions& options, bool& playsPack) {
  if (argc <= 1) return std::nullopt;
  int consoleArgc = 1;
  QCoreApplication console(consoleArgc, argv);
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Where the files would be, found without creating anything.
  const gv::DataFolder plan = gv::PlanDataFolder(gv::ThisProgramLayout(), gv::UserDataHome());
  const gv::GameCommandLine line = gv::ParseGameCommandLine(arguments, plan.folder / "level.dat",
                                                            QString::fromStdString(gv::DescribeDataFolder(plan)));
  std::fputs(line.output.toLocal8Bit().constData(), stdout);
  std::fputs(line.error.toLocal8Bit().constData(), stderr);
  options = line.options;
  playsPack = line.playsPack;
  return line.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  gv::RunOptions options;
  bool playsPack = false;
  if (const std::optional<int> exitCode = ReadCommandLine(argc, argv, options, playsPack)) return *exitCode;
  // The sound server is asked now, on libpulse's thread, while the window system starts up.
  auto pulse = std::make_unique<gv::sound::PulseSoundOutput>();

  // The arena repaints a few 22-pixel cells per frame. Through X shared memory every such paint
  // first waits for the X server to finish reading the last one (a round trip per frame); sent over
  // the connection, a few cells cost less than that wait.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
  // Qt's own options are not taken: the window is the same whatever the command line says.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("Gobbler Vortex"));
  // Lets the desktop match the window with its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.gobblervortex.gobbler"));
  // Every window of the game carries the icon of its menu entry: the same drawing at the same sizes.
  QIcon icon;
  for (const int size : gv::art::kAppIconSizes) icon.addPixmap(QPixmap::fromImage(gv::art::GameIcon(size)));
  QApplication::setWindowIcon(icon);
  // The pictures lie beside the executable; level.dat and High.dat too, or for an installed game
  // in the user's data folder (Mapsmith decides the same way, so both use the same files). A trial
  // of another level file leaves the data folder as it finds it: nothing is created or seeded. A
  // pack keeps its hall of fame there.
  const std::filesystem::path programFolder = gv::ProgramFolderPath();
  const gv::ProgramLayout layout = gv::ReadProgramLayout(programFolder);
  const bool trial = !options.levelFile.empty() && !playsPack;
  const gv::DataFolder data =
      trial ? gv::PlanDataFolder(layout, gv::UserDataHome()) : gv::ChooseDataFolder(layout, gv::UserDataHome());
  if (playsPack) options.highScoreFile = gv::PackHighScoreFile(data.folder, options.levelFile);
  const QString program = gv::StartedAs(argc > 0 ? argv[0] : nullptr, QStringLiteral("Gobbler"));
  if (!data.writable()) std::fprintf(stderr, "%s: %s\n", qPrintable(program), gv::DescribeDataFolder(data).c_str());

  // With no server answering the game plays silently, without a word, and never asks again; a
  // server that answers now and goes away later is connected to again by the output itself.
  std::unique_ptr<gv::sound::SoundOutput> soundOutput;
  if (pulse->Available()) soundOutput = std::move(pulse);
  else soundOutput = std::make_unique<gv::sound::SilentSoundOutput>();
  pulse.reset();  // its thread ends

  gv::World world;
  world.session.dataFolder = data.folder;
  world.random.seed(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  gv::frmMain window(world, programFolder, *soundOutput);
  gv::QtHost host(window, world);
  new gv::ReplayControls(window, host, world);  // the window owns it
  // Told in the window, once it shows (at the flow's first yield): a trial of another level file
  // never keeps scores anyway, while a pack keeps its own beside High.dat.
  if (!data.writable() && !trial) {
    const QString notice = QString::fromStdString(gv::ScoresNotKeptNotice(data));
    QTimer::singleShot(0, &window, [&window, notice] { window.ShowNotice(notice); });
  }
  try {
    gv::MainLoop(world, host, programFolder, options);
  } catch (const gv::ProgramEnd&) {
    return host.exitCode();
  }
  return 0;
}
