// SPDX-License-Identifier: GPL-3.0-or-later
// Both programs on a Wayland compositor: a headless weston of our own (its socket in a private
// runtime folder, screenshots through its screenshooter), Qt's wayland platform plugin, no X
// server to fall back to. Each program must start, show its picture (the game its title, Mapsmith
// the blank level's surface) and write nothing on stderr. Where no compositor can start, the tests
// are skipped with the reason.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using gv::testing::TempFolder;

QString Text(const fs::path& path) { return QString::fromStdString(path.string()); }

// A headless weston drawing with pixman, so that its screenshots hold the clients' pixels.
class Compositor {
public:
  /// Starts the compositor with its output at `scale` device pixels per logical pixel; empty when
  /// it runs, else why it could not start.
  QString Start(int scale = 1) {
    if (QStandardPathsFind("weston").isEmpty()) return QStringLiteral("weston is not installed (Debian package weston)");
    if (QStandardPathsFind("weston-screenshooter").isEmpty()) return QStringLiteral("weston-screenshooter is missing");
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    if (!QFileInfo::exists(plugin)) return QStringLiteral("Qt's wayland plugin is not installed (Debian package qt6-wayland)");
    if (!m_runtime.isValid()) return QStringLiteral("no temporary folder for the runtime folder");
    // Ours alone: the compositor and its clients refuse a runtime folder that others can enter.
    QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_socket = QStringLiteral("gv-wayland-%1").arg(QCoreApplication::applicationPid());
    m_weston.setProcessEnvironment(Environment());
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.setStandardOutputFile(m_runtime.filePath(QStringLiteral("weston.log")));
    // --debug opens the screenshooter to clients it did not start itself.
    m_weston.start(QStringLiteral("weston"),
                   {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                    QStringLiteral("--width=1280"), QStringLiteral("--height=1024"),
                    QStringLiteral("--scale=%1").arg(scale), QStringLiteral("--idle-time=0"),
                    QStringLiteral("--no-config"), QStringLiteral("--debug"), QStringLiteral("--socket=") + m_socket});
    if (!m_weston.waitForStarted(10000)) return QStringLiteral("weston does not start: ") + m_weston.errorString();
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(m_runtime.filePath(m_socket))) {
      if (m_weston.state() != QProcess::Running || waited.elapsed() > 20000) {
        return QStringLiteral("weston opened no socket; it said: ") + Log();
      }
      QThread::msleep(50);
    }
    return {};
  }

  ~Compositor() {
    if (m_weston.state() == QProcess::NotRunning) return;
    m_weston.terminate();
    if (!m_weston.waitForFinished(5000)) {
      m_weston.kill();
      m_weston.waitForFinished(5000);
    }
  }

  /// The environment of a client of this compositor and no other display.
  QProcessEnvironment Environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_runtime.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // The game plays silently, as it does without a sound server.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/gobbler-tests/native"));
    return environment;
  }

  /// The whole output as the compositor draws it.
  std::optional<QImage> Screenshot() {
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setProcessEnvironment(Environment());
    shooter.setWorkingDirectory(folder.path());
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) return std::nullopt;
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    if (files.isEmpty()) return std::nullopt;
    return QImage(QDir(folder.path()).filePath(files.first())).convertToFormat(QImage::Format_RGB32);
  }

  QString Log() const {
    QFile log(m_runtime.filePath(QStringLiteral("weston.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
  }

private:
  static QString QStandardPathsFind(const QString& program) {
    QProcess which;
    which.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v ") + program});
    which.waitForFinished(5000);
    return QString::fromLocal8Bit(which.readAllStandardOutput()).trimmed();
  }

  QTemporaryDir m_runtime;
  QString m_socket;
  QProcess m_weston;
};

// Whether `picture` stands somewhere in `shot`, magnified `k` times: every pixel a square of k x k
// (sampled every few pixels, the square's first and last pixel).
bool Shows(const QImage& shot, const QImage& picture, int k = 1) {
  const QSize size = picture.size() * k;
  for (int y = 0; y + size.height() <= shot.height(); ++y) {
    for (int x = 0; x + size.width() <= shot.width(); ++x) {
      if (shot.pixel(x + 200 * k, y + 200 * k) != picture.pixel(200, 200)) continue;
      bool same = true;
      for (int j = 0; j < picture.height() && same; j += 7) {
        for (int i = 0; i < picture.width() && same; i += 5) {
          same = shot.pixel(x + k * i, y + k * j) == picture.pixel(i, j) &&
                 shot.pixel(x + k * i + k - 1, y + k * j + k - 1) == picture.pixel(i, j);
        }
      }
      if (same) return true;
    }
  }
  return false;
}

// A program folder of its own with both programs, the built pictures and font, and one level.
fs::path LayOutPrograms(const TempFolder& folder) {
  fs::copy_file(GV_GOBBLER_BINARY, folder.path() / "Gobbler");
  fs::copy_file(GV_MAPSMITH_BINARY, folder.path() / "Mapsmith");
  fs::create_directories(folder.path() / "gobbler" / "game");
  for (const char* data : {"image", "fonts"}) {
    fs::copy(fs::path(GV_PROGRAM_DIR) / "gobbler" / data, folder.path() / "gobbler" / data, fs::copy_options::recursive);
  }
  const std::string_view wall = "###################";
  std::vector<std::string_view> rows(19, wall);
  rows[2] = "#G......R.........#";
  gv::testing::WriteBytes(folder.path() / "gobbler" / "game" / "level.dat",
                          gv::testing::LevelFileBytes({gv::testing::LevelFromAscii(rows, "wayland")}));
  return folder.path();
}

// Runs `program` on the compositor until a screenshot shows `picture`; then ends it. What it wrote
// on stderr lands in `errors`.
bool ShowsOnTheCompositor(Compositor& compositor, const fs::path& program, const QImage& picture, QString* errors,
                          const std::string& shot, int k = 1) {
  QProcess process;
  process.setProcessEnvironment(compositor.Environment());
  process.start(Text(program), {});
  if (!process.waitForStarted(10000)) return false;
  bool shown = false;
  QElapsedTimer waited;
  waited.start();
  std::optional<QImage> last;
  while (!shown && waited.elapsed() < 30000 && process.state() == QProcess::Running) {
    QThread::msleep(300);
    last = compositor.Screenshot();
    shown = last && Shows(*last, picture, k);
  }
  if (last) last->save(QString::fromStdString(shot));
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
  *errors = QString::fromLocal8Bit(process.readAllStandardError());
  return shown;
}

struct WaylandFixture : ::testing::Test {
  /// Starts the compositor at `scale`; false (the test skipped, with the reason) where it cannot.
  bool StartCompositor(int scale = 1) {
    const QString why = compositor.Start(scale);
    if (!why.isEmpty()) {
      skipped = "no Wayland compositor: " + why.toStdString();
      return false;
    }
    fs::create_directories(shots);
    return true;
  }
  Compositor compositor;
  TempFolder folder;
  const std::string shots = GV_WAYLAND_SHOTS;
  std::string skipped;
};

TEST_F(WaylandFixture, TheGameStartsAndShowsItsTitleWithNothingOnStderr) {
  if (!StartCompositor()) GTEST_SKIP() << skipped;
  const fs::path programs = LayOutPrograms(folder);
  const QImage title = QImage(Text(programs / "gobbler" / "image" / "title.bmp")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(title.isNull());
  QString errors;
  const std::string shot = shots + "/Gobbler.png";
  EXPECT_TRUE(ShowsOnTheCompositor(compositor, programs / "Gobbler", title, &errors, shot))
      << "no title on the compositor's output; see " << shot;
  EXPECT_EQ(errors.toStdString(), "");
}

// An output of twice the density, as a high-density laptop's: the window's buffer has two device
// pixels per logical one, and the title shows every pixel as a square of 2 x 2.
TEST_F(WaylandFixture, AtAnOutputScaleOfTwoTheTitleShowsMagnifiedWithNothingOnStderr) {
  if (!StartCompositor(2)) GTEST_SKIP() << skipped;
  const fs::path programs = LayOutPrograms(folder);
  const QImage title = QImage(Text(programs / "gobbler" / "image" / "title.bmp")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(title.isNull());
  QString errors;
  const std::string shot = shots + "/Gobbler-scale-2.png";
  EXPECT_TRUE(ShowsOnTheCompositor(compositor, programs / "Gobbler", title, &errors, shot, 2))
      << "no title at twice its size on the compositor's output; see " << shot;
  EXPECT_EQ(errors.toStdString(), "");
}

TEST_F(WaylandFixture, MapsmithStartsAndShowsTheBlankLevelsSurfaceWithNothingOnStderr) {
  if (!StartCompositor()) GTEST_SKIP() << skipped;
  const fs::path programs = LayOutPrograms(folder);
  // A blank level shows scheme 0's background and nothing over it.
  const QImage surface = QImage(Text(programs / "gobbler" / "image" / "schemes" / "0_back.bmp")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(surface.isNull());
  QString errors;
  const std::string shot = shots + "/Mapsmith.png";
  EXPECT_TRUE(ShowsOnTheCompositor(compositor, programs / "Mapsmith", surface, &errors, shot))
      << "no level surface on the compositor's output; see " << shot;
  EXPECT_EQ(errors.toStdString(), "");
}

// Desktops match a Wayland window with its menu entry by the application id the window gives:
// each program gives its entry's name (the protocol as the client logs it).
TEST_F(WaylandFixture, EachProgramGivesItsMenuEntrysNameAsItsApplicationId) {
  if (!StartCompositor()) GTEST_SKIP() << skipped;
  const fs::path programs = LayOutPrograms(folder);
  for (const auto& [program, id] : {std::pair{"Gobbler", "org.gobblervortex.gobbler"}, std::pair{"Mapsmith", "org.gobblervortex.mapsmith"}}) {
    QProcess process;
    QProcessEnvironment environment = compositor.Environment();
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    process.setProcessEnvironment(environment);
    process.start(Text(programs / program), {});
    ASSERT_TRUE(process.waitForStarted(10000)) << program;
    const QByteArray wanted = QByteArray("set_app_id(\"") + id + "\")";
    QByteArray log;
    QElapsedTimer waited;
    waited.start();
    while (!log.contains(wanted) && waited.elapsed() < 30000 && process.state() == QProcess::Running) {
      process.waitForReadyRead(200);
      log += process.readAllStandardError();
    }
    process.kill();
    process.waitForFinished(5000);
    EXPECT_TRUE(log.contains(wanted)) << program << " never said " << wanted.toStdString();
  }
}

}  // namespace
}  // namespace gv

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // for the processes
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
