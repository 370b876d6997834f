#pragma once
// A started frmMapsmith over a fixture program folder, with helpers that act as a user would.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "editor/level_surface.h"
#include "editor/mapsmith_window.h"
#include "tests/editor/editor_fixture.h"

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
    const auto error = window->Start();
    ASSERT_FALSE(error.has_value()) << error->toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    window.reset();
    folder.reset();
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
      ASSERT_TRUE(QTest::qWaitFor([&] { return menu("lvlInsert")->isVisible(); })) << "the Insert submenu did not open";
      ClickMenuItem(menu("lvlInsert"), target);
    } else {
      ClickMenuItem(levelMenu(), target);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !levelMenu()->isVisible(); }));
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
