// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tool_windows.h"

#include <QScreen>
#include <QWidget>

#include "editor/check_controller.h"
#include "editor/ghost_prop.h"
#include "editor/gob_prop.h"
#include "editor/item_prop.h"
#include "editor/level_check_panel.h"
#include "editor/level_prop.h"
#include "editor/level_surface.h"
#include "editor/property_values.h"
#include "editor/window_places.h"

namespace gv {
namespace {

// Creates the editor's tool windows on demand and holds them in QPointers, which turn null when a
// window is destroyed, so the next opening builds a fresh one. A new window gets its actions and
// connections, is placed beside the main window and then brought to the front. After Undo or Redo,
// showLevel passes the change on to the windows that are open.
void BringUp(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

ToolWindows::ToolWindows(QWidget* main, MapsmithState& state, LevelHistory& history, LevelCheckController& check,
                         LevelSurface* surface, const EditorDialogs& dialogs, SchemeWindowHost schemeHost)
    : m_main(main), m_state(state), m_history(history), m_check(check), m_surface(surface), m_dialogs(dialogs),
      m_schemeHost(std::move(schemeHost)) {}

ToolWindows::~ToolWindows() {
  // They work on the main window's state, so they go before it.
  for (QWidget* tool : all()) delete tool;
}

// Call this before opening a window: the lists are handed over only when a window is created, so a
// later call does not reach those already open.
void ToolWindows::setActions(QList<QAction*> editActions, QList<QAction*> checkActions) {
  m_editActions = std::move(editActions);
  m_checkActions = std::move(checkActions);
}

// Entries of closed windows are null. A window left out here would be missed by placement,
// closeAll and the destructor.
std::array<QWidget*, 6> ToolWindows::all() const {
  return {m_gobProp, m_ghostProp, m_itemProp, m_levelProp, m_schemeWindow, m_checkPanel};
}

void ToolWindows::placeBeside(QWidget* tool) {
  std::vector<QRect> taken;
  for (QWidget* other : all()) {
    if (other && other != tool && other->isVisible()) taken.push_back(other->frameGeometry());
  }
  // Before its first showing a window's frame is not known; the main window's is the best guess.
  tool->adjustSize();
  // The main window's frame margins stand in for the tool's: a main window of 800x600 in a frame
  // of 816x639 adds 16x39.
  const QSize frame = tool->size() + (m_main->frameGeometry().size() - m_main->size());
  tool->move(ToolWindowPlace(m_main->frameGeometry(), frame, taken, m_main->screen()->availableGeometry()));
}

template <class Window>
void ToolWindows::openProperties(QPointer<Window>& window) {
  if (!window) {
    window = new Window(m_state, m_history, m_main);
    window->useEditActions(m_editActions);
    placeBeside(window);
    if constexpr (std::is_same_v<Window, LevelProp>) {
      // A name too long for its field changes nothing stored, but the check has to say so.
      QObject::connect(window, &LevelProp::nameTyped, &m_check, &LevelCheckController::refresh);
      // Queued, so the refresh runs from the event loop after the window's destructor has
      // finished, not in the middle of it.
      QObject::connect(window, &QObject::destroyed, &m_check, &LevelCheckController::refresh, Qt::QueuedConnection);
    }
  }
  BringUp(window);
}

void ToolWindows::openGobProp() { openProperties(m_gobProp); }
void ToolWindows::openGhostProp() { openProperties(m_ghostProp); }
void ToolWindows::openItemProp() { openProperties(m_itemProp); }
void ToolWindows::openLevelProp() { openProperties(m_levelProp); }

void ToolWindows::openSchemes() {
  if (!m_schemeWindow) {
    m_schemeWindow = new frmMapsmithSchemes(m_state, m_history, m_schemeHost, m_dialogs, m_main);
    m_schemeWindow->addActions(m_editActions);
    placeBeside(m_schemeWindow);
  }
  BringUp(m_schemeWindow);
}

void ToolWindows::openCheck() {
  if (!m_checkPanel) {
    m_checkPanel = new LevelCheckPanel(m_main);
    m_checkPanel->addActions(m_editActions + m_checkActions);
    QObject::connect(m_checkPanel, &LevelCheckPanel::cellsMarked, m_surface, &LevelSurface::setMarkedCells);
    // The marks belong to the window: they go with it, and so does the estimate under way.
    QObject::connect(m_checkPanel, &QObject::destroyed, m_surface, [this] {
      // This also runs when the destructor deletes the panel, so m_check must still exist then;
      // the connection itself ends with m_surface, its context object.
      m_surface->setMarkedCells({});
      m_check.detach();
    });
    m_check.attach(m_checkPanel);
    placeBeside(m_checkPanel);
  }
  BringUp(m_checkPanel);
}

void ToolWindows::showLevel(bool schemesChanged) {
  if (schemesChanged && m_schemeWindow) m_schemeWindow->showLevel();
  // The scheme window is no PropertyWindow, so it is handled apart, above.
  for (PropertyWindow* window :
       std::array<PropertyWindow*, 4>{m_gobProp.data(), m_ghostProp.data(), m_itemProp.data(), m_levelProp.data()}) {
    if (window) window->showLevel();
  }
}

void ToolWindows::closeAll() {
  for (QWidget* tool : all()) {
    // Unlike the destructor's delete, close() sends a close event, which a window can refuse.
    if (tool) tool->close();
  }
}

LevelCheckPanel* ToolWindows::checkPanel() const { return m_checkPanel.data(); }

std::string ToolWindows::typedLevelName() const {
  if (!m_levelProp) return {};
  return NameBytesFromCodePoints(m_levelProp->typedName().toStdU32String());
}

}  // namespace gv
