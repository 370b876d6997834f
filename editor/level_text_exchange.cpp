// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_text_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editor/level_text_files.h"

namespace gv {
namespace {

// Carries levels between text files and the caller, one at a time or as a whole pack. Each method
// asks for a file through the dialogs, keeps its folder for the next dialog, hands the path to the
// reader or writer, and warns with the reason when that fails. Imports return the levels read and
// put them nowhere themselves.
constexpr const char* kLevelTextFilter = "Level texts (*.txt);;All files (*)";

std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

}  // namespace

LevelTextExchange::LevelTextExchange(const EditorDialogs& dialogs, QString folder)
    : m_dialogs(dialogs), m_folder(std::move(folder)) {}

std::optional<LevelRecord> LevelTextExchange::Import(QWidget* parent) {
  const QString chosen = m_dialogs.chooseFile(parent, "Import Level", m_folder, kLevelTextFilter);
  if (chosen.isEmpty()) return std::nullopt;
  // Kept before the file is read, so the next dialog starts in this folder even after a failed
  // import.
  m_folder = QFileInfo(chosen).absolutePath();
  const ImportedLevel imported = ImportLevelText(ToPath(chosen));
  if (!imported.level) {
    m_dialogs.warn(parent, kMapsmithTitle,
                   "The level was not imported.\n\n" + QString::fromStdString(imported.problem) +
                       "\n\nThe surface is unchanged.");
  }
  // Empty after a failed read, as after a cancelled dialog; only the failure has been told by
  // then.
  return imported.level;
}

void LevelTextExchange::Export(QWidget* parent, const LevelRecord& level) {
  const QString suggested = QDir(m_folder).filePath(QString::fromStdString(LevelTextFileName(level)));
  const QString chosen = m_dialogs.chooseSaveFile(parent, "Export Level", suggested, kLevelTextFilter);
  if (chosen.isEmpty()) return;
  m_folder = QFileInfo(chosen).absolutePath();
  // An empty text means the export succeeded.
  if (const std::string problem = ExportLevelText(ToPath(chosen), level); !problem.empty()) {
    m_dialogs.warn(parent, kMapsmithTitle, "The level was not exported.\n\n" + QString::fromStdString(problem));
  }
}

}  // namespace gv

namespace gv {

std::vector<LevelRecord> LevelTextExchange::ImportAll(QWidget* parent) {
  const QString chosen = m_dialogs.chooseFile(parent, "Import All Levels", m_folder, kLevelTextFilter);
  if (chosen.isEmpty()) return {};
  m_folder = QFileInfo(chosen).absolutePath();
  ImportedPack imported = ImportPackText(ToPath(chosen));
  // The problem text decides, not the number of levels: with a problem, even levels already read
  // are dropped, so the caller never gets part of a pack.
  if (!imported.problem.empty()) {
    m_dialogs.warn(parent, kMapsmithTitle,
                   "No level was imported.\n\n" + QString::fromStdString(imported.problem) +
                       "\n\nThe level file and the list are unchanged.");
    return {};
  }
  // A member of a local is not moved on return by itself; std::move avoids copying every level,
  // which is why imported is not const.
  return std::move(imported.levels);
}

void LevelTextExchange::ExportAll(QWidget* parent, const std::vector<LevelRecord>& levels, const QString& packName) {
  // With folder /maps and pack name caves, the dialog suggests /maps/caves.txt.
  const QString suggested = QDir(m_folder).filePath(packName + QStringLiteral(".txt"));
  const QString chosen = m_dialogs.chooseSaveFile(parent, "Export All Levels", suggested, kLevelTextFilter);
  if (chosen.isEmpty()) return;
  m_folder = QFileInfo(chosen).absolutePath();
  if (const std::string problem = ExportPackText(ToPath(chosen), levels); !problem.empty()) {
    m_dialogs.warn(parent, kMapsmithTitle, "The levels were not exported.\n\n" + QString::fromStdString(problem));
  }
}

}  // namespace gv
