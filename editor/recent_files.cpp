// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/recent_files.h"

#include <QFile>
#include <QFileInfo>

#include "shared/datadir/pack_files.h"

namespace gv {
namespace {

// Keeps the list of opened level files in memory, newest first, and mirrors it in the settings.
// The constructor filters what was saved; Add, and Remove when it found something, write the whole
// list back. Loading and adding match two names of one file with SameLevelFile, while Remove
// compares the path text.
constexpr const char* kKey = "recentLevelFiles";

std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

}  // namespace

RecentLevelFiles::RecentLevelFiles(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {
  if (!m_settings) return;
  // Whatever another version or a hand edit left there: absolute names only, none twice, at most eight.
  const QStringList stored = m_settings->value(QLatin1String(kKey)).toStringList();
  // The saved order is newest first, so the limit drops the oldest, and of two names for one file
  // the newer entry stays.
  for (const QString& file : stored) {
    if (m_files.size() >= kMaxFiles) break;
    if (file.isEmpty() || !QFileInfo(file).isAbsolute()) continue;
    bool twice = false;
    for (const QString& kept : m_files) twice = twice || SameLevelFile(ToPath(kept), ToPath(file));
    if (!twice) m_files.append(file);
  }
}

void RecentLevelFiles::Add(const QString& file) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  // Backwards, so that removing an entry does not shift the ones still to be checked.
  for (qsizetype i = m_files.size() - 1; i >= 0; --i) {
    if (SameLevelFile(ToPath(m_files[i]), ToPath(absolute))) m_files.removeAt(i);
  }
  m_files.prepend(absolute);
  while (m_files.size() > kMaxFiles) m_files.removeLast();
  Save();
}

void RecentLevelFiles::Remove(const QString& file) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  // By name: a file that is gone has no other name to compare.
  if (m_files.removeAll(absolute) > 0) Save();
}

void RecentLevelFiles::Save() {
  if (!m_settings) return;
  m_settings->setValue(QLatin1String(kKey), m_files);
  // Writes now rather than when Qt next gets to it.
  m_settings->sync();
}

std::unique_ptr<QSettings> MapsmithSettings() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("gobbler-vortex"),
                                     QStringLiteral("mapsmith"));
}

}  // namespace gv
