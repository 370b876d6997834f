// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File > Open Recent: the level files opened last, newest first, kept in the user's settings
// between runs. No widgets: the window builds its menu from files().

#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

namespace gv {

class RecentLevelFiles {
public:
  /// How many files the list keeps.
  static constexpr int kMaxFiles = 8;

  /// Remembers in `settings`, which it keeps; without settings only for this run (tests).
  explicit RecentLevelFiles(std::unique_ptr<QSettings> settings = nullptr);

  /// The files, newest first, as absolute paths.
  const QStringList& files() const { return m_files; }
  /// `file` was opened: it goes first, once (two names of one file count as one), and the oldest
  /// beyond kMaxFiles drops out.
  void Add(const QString& file);
  /// `file` is gone or cannot be opened: it leaves the list.
  void Remove(const QString& file);

private:
  void Save();

  std::unique_ptr<QSettings> m_settings;
  QStringList m_files;
};

/// The settings Mapsmith keeps for its user (QSettings' native place: ~/.config/gobbler-vortex/).
std::unique_ptr<QSettings> MapsmithSettings();

}  // namespace gv
