#include "editor/test_play.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <vector>

#include "shared/levelfile/atomic_file.h"

namespace gv {
namespace {

std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(QFile::encodeName(text).toStdString()); }

}  // namespace

TestPlay::TestPlay(QString gameProgram, Starter starter)
    : m_gameProgram(std::move(gameProgram)), m_starter(std::move(starter)) {}

TestPlay::Starter TestPlay::DetachedStarter() {
  return [](const QString& program, const QStringList& arguments) {
    // Detached: closing the editor leaves the game running, and the other way round.
    return QProcess::startDetached(program, arguments, QFileInfo(program).absolutePath());
  };
}

QString TestPlay::folder() const { return m_folder ? m_folder->path() : QString(); }

std::optional<QString> TestPlay::Play(const LevelRecord& level) {
  const QFileInfo game(m_gameProgram);
  if (!game.isFile() || !game.isExecutable()) {
    return QStringLiteral("The game was not found: %1 is missing or cannot be run.\n\n"
                          "Test Play starts the program Gobbler that lies beside Mapsmith.")
        .arg(QDir::toNativeSeparators(m_gameProgram));
  }
  if (!m_folder) {
    // QTemporaryDir makes the folder readable by its owner only.
    auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/mapsmith-test-play-XXXXXX"));
    if (!made->isValid()) {
      return QStringLiteral("Test Play could not make a folder for its level file: %1").arg(made->errorString());
    }
    m_folder = std::move(made);
  }
  const QString file = m_folder->filePath(QStringLiteral("test-play-%1.dat").arg(++m_plays));
  std::vector<std::uint8_t> bytes;
  const RecordBytes header = EncodeHeader(MakeGameHeader(1));
  const RecordBytes record = EncodeLevel(level);
  bytes.insert(bytes.end(), header.begin(), header.end());
  bytes.insert(bytes.end(), record.begin(), record.end());
  const FileStatus written = CreateFileAtomically(ToPath(file), bytes);
  if (!written) {
    return QStringLiteral("Test Play could not write its level file.\n\n%1").arg(QString::fromStdString(written.Message()));
  }
  std::error_code ec;
  std::filesystem::permissions(ToPath(file), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace, ec);
  m_lastFile = file;
  if (!m_starter(m_gameProgram, {QStringLiteral("--level-file"), file, QStringLiteral("--level"), QStringLiteral("1")})) {
    return QStringLiteral("The game %1 could not be started.").arg(QDir::toNativeSeparators(m_gameProgram));
  }
  return std::nullopt;
}

QString GameProgramBeside(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("Gobbler")); }

}  // namespace gv
