// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started frmMapsmith over a fixture program folder, with helpers that act as a user would.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <filesystem>
#include <memory>

#include "editor/level_surface.h"
#include "editor/mapsmith_window.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/patience.h"

namespace gv::test {

class MapsmithTest : public ::testing::Test {
public:
  /// Starts the editor over a folder holding these levels (none: no level.dat).
  void Open(const std::vector<LevelRecord>& levels = LevelsABCD()) {
    folder = std::make_unique<ProgramFolder>(levels);
    StartWindow();
  }
  void StartWindow() {
    window = std::make_unique<frmMapsmith>(folder->path(), dialogs.Seam());
    const QString file = QString::fromStdString(folder->levelFile().string());
    // On a second file: one that does not exist yet is given as at `Mapsmith FILE`, any other is
    // opened from the File menu after the start on level.dat.
    const bool openLater = SecondFileMode() && std::filesystem::exists(folder->levelFile());
    if (SecondFileMode() && !openLater) window->setLevelFile(file);
    const std::size_t told = dialogs.warnings.size() + dialogs.notices.size();
    const auto error = window->Start();
    ASSERT_FALSE(error.has_value()) << error->toStdString();
    ASSERT_TRUE(gv::testing::WaitForExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(gv::testing::WaitForActive(window.get()));
    if (openLater) {
      ASSERT_EQ(dialogs.warnings.size() + dialogs.notices.size(), told) << "the decoy level.dat is a sound file";
      dialogs.chosenFiles.push_front(file);
      window->OpenLevelFile();
      ASSERT_EQ(window->levelList().file(), folder->levelFile());
      dialogs.fileDialogs.clear();
    }
  }
  void TearDown() override {
    window.reset();
    if (folder && SecondFileMode()) {
      EXPECT_EQ(ReadBytes(folder->dataLevelFile()), ProgramFolder::DecoyBytes()) << "level.dat stays as it was";
    }
    folder.reset();
  }
  /// The caption of the main window on the level file under test.
  static QString MainTitle() {
    return SecondFileMode() ? QStringLiteral("Gobbler Vortex Mapsmith - second.gvpack")
                            : QStringLiteral("Gobbler Vortex Mapsmith");
  }

  QTreeWidget* list() const { return window->findChild<QTreeWidget*>("lvlView"); }
  LevelSurface* surface() const { return window->findChild<LevelSurface*>("lvlSurface"); }
  QAction* action(const char* name) const { return window->findChild<QAction*>(name); }
  QMenu* menu(const char* name) const { return window->findChild<QMenu*>(name); }
  QMenu* levelMenu() const { return menu("mnuLevel"); }
  bool levelMenuEnabled() const { return levelMenu()->menuAction()->isEnabled(); }

  /// Clicks the node of level n in the list; the Level menu pops up.
  void ClickLevel(int n) {
    QTreeWidgetItem* node = list()->topLevelItem(n - 1);
    ASSERT_NE(node, nullptr) << "level " << n;
    const QPoint centre = list()->visualItemRect(node).center();
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre);
  }

  /// Clicks an item of an open pop-up menu.
  static void ClickMenuItem(QMenu* popup, QAction* item) {
    ASSERT_TRUE(popup->isVisible()) << popup->objectName().toStdString() << " is not open";
    const QRect r = popup->actionGeometry(item);
    ASSERT_TRUE(r.isValid());
    QTest::mouseClick(popup, Qt::LeftButton, {}, r.center());
  }

  /// Clicks level n and chooses `item` (under Insert when `insert`) from the pop-up Level menu.
  void LevelCommand(int n, const char* item) {
    ClickLevel(n);
    ASSERT_TRUE(levelMenu()->isVisible());
    QAction* target = action(item);
    if (target == action("insAbove") || target == action("insBelow")) {
      ClickMenuItem(levelMenu(), menu("lvlInsert")->menuAction());
      ASSERT_TRUE(gv::testing::WaitFor([&] { return menu("lvlInsert")->isVisible(); })) << "the Insert submenu did not open";
      ClickMenuItem(menu("lvlInsert"), target);
    } else {
      ClickMenuItem(levelMenu(), target);
    }
    ASSERT_TRUE(gv::testing::WaitFor([&] { return !levelMenu()->isVisible(); }));
  }

  // Mouse events go to the window at the surface's pixel, as the window system delivers them; the
  // window finds the surface (or, with a button held, its grab) itself.
  QPoint InWindow(QPoint pixel) const { return surface()->mapTo(window.get(), pixel); }
  void Press(QPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(window->windowHandle(), button, {}, InWindow(pixel));
  }
  void Release(QPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(window->windowHandle(), button, {}, InWindow(pixel));
  }
  void Move(QPoint pixel) { QTest::mouseMove(window->windowHandle(), InWindow(pixel)); }
  QString PositionText() const { return window->findChild<QLabel*>("Panel1")->text(); }

  std::vector<std::uint8_t> FileBytes() const { return ReadBytes(folder->levelFile()); }

  std::unique_ptr<ProgramFolder> folder;
  ScriptedDialogs dialogs;
  std::unique_ptr<frmMapsmith> window;
};

}  // namespace gv::test
