// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Import Level and Export Level, and their whole-pack forms, beside the window: the file
// dialogs, the folder they last went to, and what the designer is told when a file cannot be read
// or written.

#include <QString>
#include <optional>
#include <vector>

#include "editor/editor_dialogs.h"
#include "shared/levelfile/level_record.h"

class QWidget;

namespace gv {

class LevelTextExchange {
public:
  /// Asks through `dialogs`, which must outlive this object; the first dialog opens in `folder`.
  LevelTextExchange(const EditorDialogs& dialogs, QString folder);

  /// Import: the level of the chosen level text; nothing when cancelled or refused (then said why).
  std::optional<LevelRecord> Import(QWidget* parent);
  /// Export: `level` as a level text into the chosen file; a failure is said.
  void Export(QWidget* parent, const LevelRecord& level);
  /// Import All Levels: the levels of the chosen text of levels; none when cancelled or refused
  /// (then said why).
  std::vector<LevelRecord> ImportAll(QWidget* parent);
  /// Export All Levels: `levels` as one text into the chosen file, suggested after `packName`; a
  /// failure is said.
  void ExportAll(QWidget* parent, const std::vector<LevelRecord>& levels, const QString& packName);

private:
  const EditorDialogs& m_dialogs;
  QString m_folder;  // where Import and Export last went
};

}  // namespace gv
