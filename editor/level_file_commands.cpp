// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "editor/editor_dialogs.h"
#include "shared/datadir/pack_files.h"

namespace gv {
namespace {

// Carries out the commands on whole level files by passing each to the level list and noting a
// file as recent only once its outcome is done. The list and the state are held by reference and
// must outlive this object. The caption and the allowed commands are worked out from them at each
// call, so the window has to ask again after the list or the selection changes. Paths change
// between Qt and std::filesystem form only in the two helpers at the top.
std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

QString FromPath(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

// `others` lands inside the parentheses right after the pack extension, so it must begin with a
// space: " *.dat" adds a second pattern, "" adds none.
QString PackFilter(const char* others) {
  return QStringLiteral("Level packs (*.%1%2);;All files (*)").arg(QLatin1String(kPackExtension), QLatin1String(others));
}

}  // namespace

LevelFileCommands::LevelFileCommands(const MapsmithState& state, LevelListController& list)
    : m_state(state), m_list(list) {}

void LevelFileCommands::setRecentSettings(std::unique_ptr<QSettings> settings) {
  // The whole recent list is replaced, so this belongs before Start, whose Add would otherwise go
  // to the discarded one.
  m_recent = RecentLevelFiles(std::move(settings));
}

ListOutcome LevelFileCommands::Start(const QString& file) {
  // The file is set before it is read and stays the listed one even when Open fails, so Insert
  // Below can create a missing file. OpenListed, in contrast, keeps the old file when the new one
  // cannot be read.
  m_list.setFile(file.isEmpty() ? m_state.LevelFile() : ToPath(file));
  ListOutcome opened = m_list.Open();
  if (opened.done) m_recent.Add(FromPath(m_list.file()));
  return opened;
}

QString LevelFileCommands::ListedFolder() const { return FromPath(m_list.file().parent_path()); }

FileDialogText LevelFileCommands::OpenDialog() const {
  return {QStringLiteral("Open Level File"), ListedFolder(), PackFilter(" *.dat")};
}

FileDialogText LevelFileCommands::NewDialog() const {
  const QString name = QStringLiteral("new-levels.%1").arg(QLatin1String(kPackExtension));
  return {QStringLiteral("New Level File"), QDir(ListedFolder()).filePath(name), PackFilter("")};
}

ListOutcome LevelFileCommands::Open(const QString& file) { return OpenListed(file, /*fromRecent=*/false); }

ListOutcome LevelFileCommands::OpenRecent(const QString& file) { return OpenListed(file, /*fromRecent=*/true); }

// QFileInfo::exists follows symbolic links, so a link with a missing target counts as not there;
// the isSymLink test keeps such an entry in the recent list.
ListOutcome LevelFileCommands::OpenListed(const QString& file, bool fromRecent) {
  ListOutcome outcome = m_list.OpenFile(ToPath(file));
  if (outcome.done) {
    m_recent.Add(file);
  } else if (fromRecent && !QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
    // Only a file that is gone leaves the list: one that failed to read may be back next time.
    m_recent.Remove(file);
    // The note joins the last warning, so the user gets one message and not two.
    if (!outcome.messages.empty()) outcome.messages.back().text += "\n\nIt is taken off File > Open Recent.";
  }
  return outcome;
}

ListOutcome LevelFileCommands::New(const QString& file) {
  ListOutcome outcome = m_list.NewFile(ToPath(file));
  if (outcome.done) m_recent.Add(file);
  return outcome;
}

PackExport LevelFileCommands::ExportAll() {
  PackExport pack;
  pack.outcome = m_list.AllLevels(pack.levels);
  if (!pack.outcome.done) {
    // A failed read must not leave levels behind, since the caller takes an empty list to mean
    // that nothing is to be written. An empty file also leaves the list empty, but there the
    // outcome stays done and carries a warning.
    pack.levels.clear();
  } else if (pack.levels.empty()) {
    pack.outcome.messages.push_back(
        {ListMessage::Kind::Warning,
         QStringLiteral("%1 holds no level, so there is nothing to export.").arg(FromPath(m_list.file())).toStdString()});
  }
  pack.packName = QString::fromStdString(PackName(m_list.file()));
  return pack;
}

ListOutcome LevelFileCommands::ImportAll(const std::vector<LevelRecord>& levels) {
  // An empty pack never reaches the level file.
  if (levels.empty()) return {};
  return m_list.AppendLevels(levels);
}

QString LevelFileCommands::Title() const {
  const std::filesystem::path& file = m_list.file();
  return SameLevelFile(file, m_state.LevelFile())
             ? QString::fromLatin1(kMapsmithTitle)
             : QStringLiteral("%1 - %2").arg(QLatin1String(kMapsmithTitle), FromPath(file.filename()));
}

SelectionCommands LevelFileCommands::ForSelection(int s) const {
  // The first level has none above it, the last none below; Copy takes the clicked level, Paste
  // goes in below it, or first into an empty list.
  return {s > 1, s > 0 && s < m_state.ListedLevelCount, s > 0, m_list.canPasteBelow(s)};
}

QString RecentMenuCaption(int i, const QString& file) {
  // A '&' of the path is shown, not taken for an access key.
  QString caption = file;
  caption.replace(QLatin1Char('&'), QLatin1String("&&"));
  // The path is filled in last, so a "%1" or "%2" inside it is not taken for a placeholder.
  return QStringLiteral("&%1 %2").arg(i + 1).arg(caption);
}

}  // namespace gv
