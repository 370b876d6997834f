// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's tool windows: the four property windows, the scheme window and the check
// window. Each opens once, beside the main window, and is only brought to the front when opened
// again; closing one destroys it; they all go with the main window.

#include <QList>
#include <QPointer>
#include <array>
#include <string>

#include "editor/display/scheme_window.h"
#include "editor/editor_dialogs.h"
#include "editor/mapsmith_state.h"
#include "editor/undo_commands.h"

class QAction;
class QWidget;

namespace gv {

class GhostProp;
class GobProp;
class ItemProp;
class LevelCheckController;
class LevelCheckPanel;
class LevelProp;
class LevelSurface;
class PropertyWindow;

class ToolWindows {
public:
  /// The windows belong to `main` and work on `state` through `history`; the check window shows
  /// `check` and marks its findings on `surface`. `editActions` (Undo, Redo) work in every window,
  /// `checkActions` besides them in the check window.
  ToolWindows(QWidget* main, MapsmithState& state, LevelHistory& history, LevelCheckController& check,
              LevelSurface* surface, const EditorDialogs& dialogs, SchemeWindowHost schemeHost);
  ~ToolWindows();
  void setActions(QList<QAction*> editActions, QList<QAction*> checkActions);

  void openGobProp();
  void openGhostProp();
  void openItemProp();
  void openLevelProp();
  void openSchemes();
  void openCheck();

  /// After Undo and Redo: every open window shows the level as it is now (the scheme window only
  /// when the schemes changed).
  void showLevel(bool schemesChanged);
  /// Closes every open window.
  void closeAll();
  LevelCheckPanel* checkPanel() const;
  /// The level name as typed in the Level Properties window (empty while it is closed).
  std::string typedLevelName() const;

private:
  template <class Window>
  void openProperties(QPointer<Window>& window);
  // Places a window beside the main one, where no other tool window is, before it first opens.
  void placeBeside(QWidget* tool);
  std::array<QWidget*, 6> all() const;

  QWidget* m_main;
  MapsmithState& m_state;
  LevelHistory& m_history;
  LevelCheckController& m_check;
  LevelSurface* m_surface;
  const EditorDialogs& m_dialogs;
  SchemeWindowHost m_schemeHost;
  QList<QAction*> m_editActions;
  QList<QAction*> m_checkActions;
  QPointer<GobProp> m_gobProp;
  QPointer<GhostProp> m_ghostProp;
  QPointer<ItemProp> m_itemProp;
  QPointer<LevelProp> m_levelProp;
  QPointer<frmMapsmithSchemes> m_schemeWindow;
  QPointer<LevelCheckPanel> m_checkPanel;
};

}  // namespace gv
