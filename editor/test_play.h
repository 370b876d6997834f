// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test Play: the level on the surface goes into a private level file of its own, and the game starts
// on it beside the editor. Each play gets a fresh file, so a game still running keeps the level it
// was started with. The files' folder goes when the editor ends, unless a game started from it
// still runs; then, and after a run that was killed, a later start of the editor removes it.

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "shared/levelfile/level_record.h"

namespace gv {

class TestPlayFolder;

class TestPlay {
public:
  /// Starts `program` with `arguments`, detached from the editor; true when it started.
  using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

  /// `gameProgram` is the game's executable (Gobbler beside the editor's).
  explicit TestPlay(QString gameProgram, Starter starter = DetachedStarter());
  TestPlay(TestPlay&&) noexcept;
  TestPlay& operator=(TestPlay&&) noexcept;
  ~TestPlay();

  /// Writes `level` as level 1 of a new private level file and starts the game on it. The result
  /// is the reason when that failed (no game, no file), nothing when the game started.
  std::optional<QString> Play(const LevelRecord& level);

  /// The file the last play wrote (empty before the first).
  const QString& lastFile() const { return m_lastFile; }
  /// The private folder of the files (empty until the first play).
  QString folder() const;
  const QString& gameProgram() const { return m_gameProgram; }

  /// QProcess::startDetached.
  static Starter DetachedStarter();

private:
  QString m_gameProgram;
  Starter m_starter;
  std::unique_ptr<TestPlayFolder> m_folder;  // made on first use
  int m_plays = 0;
  QString m_lastFile;
};

/// The game's executable beside the editor's in `programFolder`.
QString GameProgramBeside(const QString& programFolder);

/// How old a Test Play folder without a lock (made by an earlier version, which did not lock its
/// folders) must be before a start of the editor takes it for a killed run's.
inline constexpr std::chrono::seconds kUnlockedTestPlayFolderAge{60};

/// Removes the Test Play folders of this user in `tempFolder` that no live process holds: the
/// editor that made a folder holds its lock, and so does every game started from it. Returns how
/// many were removed.
int RemoveOrphanedTestPlayFolders(const QString& tempFolder);

}  // namespace gv
