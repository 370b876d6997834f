// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys pressed as the window system delivers them, and what they did, for the window tests of
// both programs.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <string>
#include <vector>
#include "tests/support/patience.h"

namespace gv::testing {

/// Alt and `key`, delivered to the window of `window` as the window system delivers a key press.
inline void PressAlt(QWidget* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key, Qt::AltModifier); }

/// The object name of the widget that has the keyboard focus; empty when none has.
inline std::string FocusName() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
}

/// The object name of the menu that has popped up, which is closed again; empty when none has.
inline std::string OpenedMenu() {
  QWidget* popup = QApplication::activePopupWidget();
  if (popup == nullptr) return "";
  popup->close();
  return popup->objectName().toStdString();
}

/// Makes `window` the active window, then presses Alt and each key in turn: the menus they opened
/// ("" for a key that opened none), or nothing when the window could not be made active.
inline std::vector<std::string> MenusOpenedBy(QWidget* window, std::initializer_list<Qt::Key> keys) {
  window->activateWindow();
  if (!gv::testing::WaitForActive(window)) return {};
  std::vector<std::string> menus;
  for (Qt::Key key : keys) {
    PressAlt(window, key);
    menus.push_back(OpenedMenu());
  }
  return menus;
}

}  // namespace gv::testing
