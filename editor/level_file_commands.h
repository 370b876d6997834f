// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The File menu's commands on whole level files, beside the window: the file listed at start-up,
// New Level File, Open Level File and Open Recent (with the recent files), Export and Import All
// Levels, and what the window shows of the listed file: its caption and which Edit and Move
// commands the selection allows. The window asks for files in its dialogs and shows the outcomes;
// the level list does the storage. No widgets: its tests drive it without a window.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "editor/level_list.h"
#include "editor/mapsmith_state.h"
#include "editor/recent_files.h"

namespace gv {

/// What a file dialog shows: its title, where it starts (a folder, or a folder and a file name)
/// and its filter.
struct FileDialogText {
  QString title;
  QString start;
  QString filter;
};

/// The commands a selected level allows.
struct SelectionCommands {
  bool moveUp = false;
  bool moveDown = false;
  bool copy = false;
  bool paste = false;
  bool operator==(const SelectionCommands&) const = default;
};

/// Export All Levels: the levels to write (none: nothing to export) and the pack's name.
struct PackExport {
  ListOutcome outcome;
  std::vector<LevelRecord> levels;
  QString packName;
};

class LevelFileCommands {
public:
  /// Lists through `list`; `state` names the data folder's level.dat.
  LevelFileCommands(const MapsmithState& state, LevelListController& list);

  /// Where Open Recent is remembered between runs (none: only for this run).
  void setRecentSettings(std::unique_ptr<QSettings> settings);
  /// The files Open Recent offers, newest first.
  const QStringList& recentFiles() const { return m_recent.files(); }

  /// Start-up: lists `file` (empty: the data folder's level.dat), remembered when it opens.
  ListOutcome Start(const QString& file);
  /// The dialogs of Open Level File and New Level File, in the folder of the file listed.
  FileDialogText OpenDialog() const;
  FileDialogText NewDialog() const;
  /// Open Level File: lists `file`, remembered when it opens.
  ListOutcome Open(const QString& file);
  /// Open Recent: as Open; a file that is gone is taken off the list, and the warning says so.
  ListOutcome OpenRecent(const QString& file);
  /// New Level File: makes `file` with no level and lists it, remembered when made.
  ListOutcome New(const QString& file);

  /// Export All Levels: every level of the listed file; a file with none is said.
  PackExport ExportAll();
  /// Import All Levels: `levels` after the last level (none: nothing happens).
  ListOutcome ImportAll(const std::vector<LevelRecord>& levels);

  /// The caption: exactly kMapsmithTitle on the data folder's level.dat; any other file is named.
  QString Title() const;
  /// Move Up and Down, Copy and Paste with level s selected (0: none).
  SelectionCommands ForSelection(int s) const;

private:
  ListOutcome OpenListed(const QString& file, bool fromRecent);
  QString ListedFolder() const;

  const MapsmithState& m_state;
  LevelListController& m_list;
  RecentLevelFiles m_recent;
};

/// File > Open Recent's item for the i-th file (from 0): "&1 /home/ann/spring.gvpack".
QString RecentMenuCaption(int i, const QString& file);

}  // namespace gv
