// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMapsmith: the editor's main window. It creates the actions, menus, toolbar, list, surface and
// status bar, opens the tool windows, and forwards events to what lives beside it: the painting
// gesture (paint_gesture.h), the tool buttons (tool_buttons.h), the level list and its storage
// commands (level_list.h), the commands on whole level files (level_file_commands.h), the level
// check (check_controller.h) and the undo history (undo_commands.h).

#include <QImage>
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "editor/check_controller.h"
#include "editor/display/editor_drawing.h"
#include "editor/editor_dialogs.h"
#include "editor/level_file_commands.h"
#include "editor/level_list.h"
#include "editor/level_text_exchange.h"
#include "editor/mapsmith_state.h"
#include "editor/level_thumbnails.h"
#include "editor/paint_gesture.h"
#include "editor/test_play.h"
#include "editor/undo_commands.h"

class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;

namespace gv {

class LevelListView;
class LevelSurface;
class StatusPanels;
class ToolButtons;
class ToolWindows;
class LevelCheckPanel;

class frmMapsmith : public QMainWindow {
  Q_OBJECT
public:
  /// `programFolder` holds gobbler/image/ and gobbler/game/ (the folder of the executable).
  /// setGameDataFolder() before Start() puts the level file elsewhere.
  explicit frmMapsmith(const QString& programFolder, EditorDialogs dialogs = StandardEditorDialogs(),
                       QWidget* parent = nullptr);
  ~frmMapsmith() override;

  /// Start-up: folders, fixed pictures, window, level list, a blank level. The error of a missing
  /// fixed picture, which ends the program, comes back as text.
  std::optional<QString> Start();
  /// The folder of level.dat, when it is not the program folder's gobbler/game/.
  void setGameDataFolder(const QString& folder) { m_gameDataFolder = folder; }
  /// The level file Start() lists instead of level.dat (`Mapsmith FILE`).
  void setLevelFile(const QString& file) { m_startFile = file; }
  /// Where File > Open Recent is remembered between runs (by default only for this run).
  void setRecentSettings(std::unique_ptr<QSettings> settings);

  /// The position (from 1) of the selected level, 0 when none is selected.
  int SelectedLevelNumber() const;
  /// The Level menu's commands on the selected level, their outcome shown.
  /// Puts level n (0: a blank level) onto the surface; false when nothing changed.
  bool LoadLevelToSurface(int n);
  void SaveLevel();
  void InsertLevel(bool above);
  void DeleteLevel();
  /// Swaps the selected level with the one above (`up`) or below it; the moved level stays selected.
  void MoveLevel(bool up);

  /// File > Import Level: a level text onto the surface, as one undo step.
  void ImportLevel();
  /// File > Export Level: the surface's level as a level text.
  void ExportLevel();
  /// File > Import All Levels: the levels of a text of levels after the last level.
  void ImportAllLevels();
  /// File > Export All Levels: every level of the file as one text.
  void ExportAllLevels();

  /// File > New Level File: a file with no level, listed from then on.
  void NewLevelFile();
  /// File > Open Level File: another level file listed; the surface keeps its work.
  void OpenLevelFile();
  /// File > Open Recent: `file` listed; one that is gone leaves the menu.
  void OpenRecentFile(const QString& file);
  /// The files File > Open Recent offers, newest first.
  QStringList recentFiles() const { return m_files.recentFiles(); }

  /// Edit > Copy Level: the selected level, kept for Paste.
  void CopyLevel();
  /// Edit > Paste Level Below: the copied level below the selected one.
  void PasteLevelBelow();

  /// The picture of level n (from 1) in the list.
  QImage LevelPicture(int n) const;

  /// Renews the five tool pictures and the scheme pictures from the working level's schemes. On
  /// failure all pictures stay as they were and the result names the file.
  std::string RefreshToolbarImages();
  /// Tool picture k (1 food, 2 shield pellet, 3 wall 1, 4 wall 2, 5 eraser).
  QImage ToolPicture(int k) const;

  MapsmithState& state() { return m_state; }
  /// The undo history of the working level and where the surface came from.
  LevelHistory& history() { return m_history; }
  /// The level list: the listed file and the storage commands.
  LevelListController& levelList() { return m_list; }
  const SchemePictures& schemePictures() const { return m_schemes; }
  /// Test Play: where the level goes and how the game is started (tests replace the starter).
  TestPlay& testPlay() { return m_testPlay; }
  /// How the check window's difficulty line is estimated (none: the line stays empty); tests give
  /// their own estimator and pause.
  void setDifficultyEstimator(DifficultyEstimator estimator, int delayMs = 400) {
    m_check.setEstimator(std::move(estimator), delayMs);
  }
  /// The Check Level window while it is open.
  LevelCheckPanel* checkPanel() const;
  /// Test hook: makes steps of the level file's atomic writes fail.
  void setWriteFaults(AtomicWriteFaults faults) { m_list.setWriteFaults(std::move(faults)); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void createActions();
  void createMenus();
  void createToolBar();
  void createCentralWidgets();
  void createStatusBar();

  // A storage command's outcome: the list as read anew, the selection, the messages.
  void showOutcome(const ListOutcome& outcome);
  void setLevelMenuEnabled(bool enabled);
  void updateMoveActions();
  void showRecentFiles();
  // A file command's outcome: the recent files and the caption, then as for the storage commands.
  void showFileOutcome(const ListOutcome& outcome);
  void lvlViewNodeClick(QTreeWidgetItem* item);
  void lvlSelectClick();
  void lvlSaveClick();

  // Hands a change the mouse asked for to the history, and shows the rectangle being dragged.
  void paintStep(const std::optional<PaintStep>& step);
  void workLevelChanged(const LevelRecord& before, LevelChangeKind kind);
  // The tools and every open window show the whole working level afresh.
  void showWholeLevel(const LevelRecord& before);
  void showSurfaceState();
  void reportPictureFailure(const std::string& error);
  // The level name as typed in the Level Properties window, when it is open.
  std::string typedLevelName() const;

  QString m_programFolder;
  QString m_gameDataFolder;
  QString m_startFile;
  std::unique_ptr<LevelThumbnails> m_thumbnails;
  EditorDialogs m_dialogs;
  MapsmithState m_state;
  LevelHistory m_history{m_state};
  LevelListController m_list{m_state, m_history};
  LevelFileCommands m_files{m_state, m_list};
  LevelCheckController m_check{m_state, m_history, [this] { return typedLevelName(); }};
  PaintGesture m_painting{m_state, [this] { return m_history.NewGesture(); }};
  EditorSprites m_sprites;
  SchemePictures m_schemes;
  LevelTextExchange m_texts;
  TestPlay m_testPlay;

  QToolBar* Toolbar = nullptr;
  std::unique_ptr<ToolButtons> m_toolButtons;
  LevelListView* lvlView = nullptr;
  LevelSurface* lvlSurface = nullptr;
  std::unique_ptr<StatusPanels> m_status;

  QMenu* mnuLevel = nullptr;
  QMenu* mnuRecent = nullptr;
  QAction* fileNew = nullptr;
  QAction* fileOpen = nullptr;
  QAction* fileImportAll = nullptr;
  QAction* fileExportAll = nullptr;
  QAction* editCopy = nullptr;
  QAction* editPaste = nullptr;
  QAction* fileTestPlay = nullptr;
  QAction* exitAction = nullptr;
  QAction* fileImport = nullptr;
  QAction* fileExport = nullptr;
  QAction* editUndo = nullptr;
  QAction* editRedo = nullptr;
  QAction* lvlSelect = nullptr;
  QAction* lvlSave = nullptr;
  QAction* insAbove = nullptr;
  QAction* insBelow = nullptr;
  QAction* lvlDelete = nullptr;
  QAction* lvlMoveUp = nullptr;
  QAction* lvlMoveDown = nullptr;
  QAction* showChar = nullptr;
  QAction* lvlSchemes = nullptr;
  QAction* mnuGobProp = nullptr;
  QAction* mnuGhostProp = nullptr;
  QAction* mnuItemProp = nullptr;
  QAction* mnuLevelProp = nullptr;
  QAction* NoClickAid = nullptr;
  QAction* cancelRectangle = nullptr;
  QAction* mnuCheckLevel = nullptr;
  std::array<QAction*, 5> m_spreads{};  // spreadempty, spreadfood, spreadshiel, spreadwall1, spreadwall2

  std::unique_ptr<ToolWindows> m_tools;  // the property, scheme and check windows
};

}  // namespace gv
