// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game window over a made-up program folder (pictures, help pages), shown on the offscreen
// platform, with the Qt host that the game flow would drive.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "game/qt/window/main_window.h"
#include "game/qt/host/qt_host.h"
#include "game/world/state/world.h"
#include "game/qt/window/arena.h"
#include "tests/game/qt/support/test_pictures.h"
#include "tests/game/sound/recording_sound_output.h"
#include "tests/support/patience.h"

namespace gv::test {

/// A fresh folder below the system's temporary folder, removed again at the end of the test.
class TempFolder {
public:
  TempFolder() {
    std::random_device seed;
    m_path = std::filesystem::temp_directory_path() / ("gv-ui-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  const std::filesystem::path& path() const { return m_path; }

private:
  std::filesystem::path m_path;
};

inline void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

/// Pumps events until `done` holds or about `ms` milliseconds have passed. The default limit is for
/// a paint or a window that never comes, not for a slow machine: a wait that ends returns at once.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 30000) {
  return gv::testing::WaitFor(done, ms);
}

/// Runs `answer` on the next modal dialog that opens (a Yes/No question), from inside its exec().
inline void AnswerNextModal(std::function<void(QMessageBox&)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      poll->stop();
      poll->deleteLater();
      answer(*box);
    }
  });
  poll->start();
}

struct WindowFixture : ::testing::Test {
  WindowFixture() {
    WriteImageFolder(folder.path() / "gobbler" / "image");
    WriteText(folder.path() / "gobbler" / "help" / "index.html",
              "<html><head><title>Gobbler Vortex Help</title></head><body><h1>Contents</h1>"
              "<p>Eat every pellet.</p><a href=\"using-help.html\">Using help</a></body></html>");
    WriteText(folder.path() / "gobbler" / "help" / "using-help.html",
              "<html><head><title>Using Help</title></head><body><h1>Using help</h1><p>Press Back.</p></body></html>");
    InitGameData(world, folder.path());
    world.random.seed(1);
    sound.available = false;  // no device unless a test gives one before Start()
    window = std::make_unique<frmMain>(world, folder.path(), sound);
    host = std::make_unique<QtHost>(*window, world);
  }
  ~WindowFixture() override {
    host.reset();
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  /// Start-up as the game does it: pictures, window shown, normal view, one yield.
  void Start() {
    host->StartDrawing();
    host->SetViewSize(0);
    window->activateWindow();
    ASSERT_TRUE(gv::testing::WaitForExposed(window.get()));
    ASSERT_TRUE(gv::testing::WaitForActive(window.get()));
    host->Yield();
  }

  QAction* Action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }
  template <typename T>
  T* Child(const char* name) const {
    return window->findChild<T*>(QString::fromLatin1(name));
  }

  TempFolder folder;
  World world;
  sound::RecordingSoundOutput sound;  // outlives the window
  std::unique_ptr<frmMain> window;
  std::unique_ptr<QtHost> host;
};

}  // namespace gv::test
