// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "game/qt/level_pack.h"
#include "shared/datadir/pack_files.h"
#include "game/world/flow/replay_flow.h"
#include "shared/levelfile/game_refusals.h"
#include "shared/levelfile/level_file.h"

namespace gv {
namespace {

// The name the program was started by, for the help, the version and the hints.
QString ProgramName(const QStringList& arguments) {
  // Only the last part of the path is kept; an empty list or an empty name falls back to the fixed
  // name.
  const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).fileName();
  return name.isEmpty() ? QStringLiteral("Gobbler") : name;
}

GameCommandLine Stop(const QString& program, int code, const QString& error) {
  GameCommandLine result;
  result.exitCode = code;
  // Passing both texts to a single arg call fills them in one pass, so a '%1' inside the error
  // text is not taken for a placeholder.
  result.error = QStringLiteral("%1: %2\nTry '%1 --help'.\n").arg(program, error);
  return result;
}

// Decodes the bytes of a path for messages, the reverse of the QFile::encodeName used on the names
// the user gives.
QString PathText(const std::filesystem::path& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

// Checks the arguments in a fixed order: syntax, help and version, combinations that exclude each
// other, the level file, the level number and last the replay, since later checks read the file
// that earlier ones settled. Wrong usage stops with status 2, a file or level that cannot be
// played with status 1. Help, version and a verified replay set status 0. If no exit code is set,
// options holds what the game should start with.
GameCommandLine ParseGameCommandLine(const QStringList& arguments, const std::filesystem::path& defaultLevelFile,
                                     const QString& whereFilesAre) {
  const QString program = ProgramName(arguments);
  // Binds the program name for the many returns below. The call inside needs gv:: because the
  // lambda's own name hides the function.
  const auto Stop = [&program](int code, const QString& error) { return gv::Stop(program, code, error); };
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Gobbler Vortex, a maze-chase arcade game: eat every pellet, dodge the four ghosts.\n\n"
      "With FILE, --level-file or --level a game starts at once. While the game plays a level\n"
      "file given with --level-file, the hall of fame is shown but never written:\n"
      "High.dat stays as it is. A level file the game cannot play whole, or a level it\n"
      "does not hold, is refused with exit status 1 before any window opens. A level\n"
      "pack given as FILE is played with the full game, its own hall of fame included,\n"
      "which is kept in the data folder.") +
      (whereFilesAre.isEmpty() ? QString() : QStringLiteral("\n\n") + whereFilesAre));
  // Our own help option: Qt's would offer --help-all with Qt's options, which this program does not take.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Displays version information."));
  const QCommandLineOption levelFile(QStringLiteral("level-file"),
                                     QStringLiteral("Plays the levels of <file> instead of the game's level.dat, "
                                                    "and leaves the hall of fame unwritten."),
                                     QStringLiteral("file"));
  const QCommandLineOption level(QStringLiteral("level"),
                                 QStringLiteral("Starts the game at level <n> (1 is the first level of the file)."),
                                 QStringLiteral("n"));
  const QCommandLineOption replay(QStringLiteral("replay"), QStringLiteral("Watches the replay <file>."),
                                  QStringLiteral("file"));
  const QCommandLineOption verifyReplay(QStringLiteral("verify-replay"),
                                        QStringLiteral("Plays the replay <file> without a window and prints "
                                                       "\"score S level L ticks T\", or why it cannot."),
                                        QStringLiteral("file"));
  parser.addOptions({help, version, levelFile, level, replay, verifyReplay});
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("A level pack to play from its first level (or from --level), with a "
                                              "hall of fame of its own (the game's level.dat keeps High.dat)."),
                               QStringLiteral("[file]"));
  // parse() reports a mistake to this function, where process() would print it and end the program
  // itself.
  if (!parser.parse(arguments)) return Stop(2, parser.errorText());

  GameCommandLine result;
  // Comes before the checks for conflicting options, so asking for help works beside them; an
  // option the parser does not know has already stopped above.
  if (parser.isSet(help)) {
    result.exitCode = 0;
    // Qt names the executable in its usage line as it was started, a path that may hold blanks;
    // the user typed the command's name.
    result.output = parser.helpText();
    const QString usage = QStringLiteral("Usage: ");
    const QString started = QCoreApplication::arguments().value(0);
    // Replaces only the path right after the prefix: "Usage: /opt/my games/gobbler [options]"
    // becomes "Usage: gobbler [options]". If the text starts in another way it is left as it is.
    if (!started.isEmpty() && result.output.startsWith(usage + started)) result.output.replace(usage.size(), started.size(), program);
    return result;
  }
  if (parser.isSet(version)) {
    result.exitCode = 0;
    result.output = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(GV_VERSION));
    return result;
  }
  const QStringList files = parser.positionalArguments();
  // Names the second file, the first one that is too many.
  if (files.size() > 1) return Stop(2, QStringLiteral("unexpected argument '%1'").arg(files.at(1)));
  if (!files.isEmpty() && parser.isSet(levelFile))
    return Stop(2, QStringLiteral("give a level file either as FILE or with --level-file, not both"));

  const bool replaying = parser.isSet(replay) || parser.isSet(verifyReplay);
  if (parser.isSet(replay) && parser.isSet(verifyReplay)) return Stop(2, QStringLiteral("--replay and --verify-replay exclude each other"));
  if (replaying && parser.isSet(level)) return Stop(2, QStringLiteral("--level cannot be used with a replay, which names its own"));

  // The level file that the --level and replay checks below read: the default, the pack or the one
  // from --level-file. Only the last two are also stored in options.
  std::filesystem::path played = defaultLevelFile;
  if (!files.isEmpty()) {
    // A pack, played with a hall of fame of its own.
    const QString given = files.front();
    // An empty argument, as from an unset shell variable in quotes, still counts as a file given.
    if (given.isEmpty()) return Stop(2, QStringLiteral("the name of the level file is empty"));
    played = CanonicalPackPath(std::filesystem::path(QFile::encodeName(given).toStdString()));
    if (const std::string refusal = PackRefusal(played); !refusal.empty()) return Stop(1, QString::fromStdString(refusal));
    result.options.levelFile = played;
    result.playsPack = true;
  }
  if (parser.isSet(levelFile)) {
    const QString given = parser.value(levelFile);
    if (given.isEmpty()) return Stop(2, QStringLiteral("--level-file needs the name of a level file"));
    std::error_code ec;
    // An absolute path keeps its meaning if the working directory changes later. The file need not
    // exist for this step; with the error code a failure is reported instead of thrown.
    played = std::filesystem::absolute(std::filesystem::path(QFile::encodeName(given).toStdString()), ec);
    if (ec) return Stop(2, QStringLiteral("--level-file: %1 cannot be used: %2").arg(given, QString::fromStdString(ec.message())));
    // The header must have been read before its magic and its level count mean anything, so the
    // checks run in this order and the first failure gives the message.
    const FileResult<LevelFileHeader> header = ReadLevelHeader(played);
    if (!header.ok()) return Stop(1, QStringLiteral("--level-file: %1").arg(QString::fromStdString(header.status.Message())));
    if (!IsGameMagic(header.value))
      return Stop(1, QStringLiteral("--level-file: %1 is not a Gobbler Vortex level file").arg(PathText(played)));
    if (header.value.levelCount < 1) return Stop(1, QStringLiteral("--level-file: %1 holds no level").arg(PathText(played)));
    // A file cut short would end the game at its first missing level: refused now, with the reason.
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(played, sizeError);
    // If the size cannot be found out, this check is skipped and the file is accepted on its
    // header alone.
    if (!sizeError) {
      const std::vector<std::string> refusals = GameRefusals(header.value, size);
      // There may be several reasons; the user sees the first.
      if (!refusals.empty())
        return Stop(1, QStringLiteral("--level-file: %1: %2").arg(PathText(played), QString::fromStdString(refusals.front())));
    }
    result.options.levelFile = played;
  }
  if (parser.isSet(level)) {
    bool number = false;
    const int n = parser.value(level).toInt(&number);
    // The upper limit is the largest std::int16_t, so the cast that stores the number below cannot
    // change it. Text that is not a number fails through the flag.
    if (!number || n < 1 || n > 32767)
      return Stop(2, QStringLiteral("--level needs a level number from 1 to 32767, not '%1'").arg(parser.value(level)));
    // A file that cannot be read now is the game's to report, as for any run.
    const FileResult<LevelFileHeader> header = ReadLevelHeader(played);
    // With 12 levels in the file, --level 12 passes and 13 is refused.
    if (header.ok() && IsGameMagic(header.value) && n > header.value.levelCount)
      return Stop(1, QStringLiteral("--level %1: %2 holds %3 levels").arg(n).arg(PathText(played)).arg(header.value.levelCount));
    // The level itself must be there, not only counted.
    if (header.ok() && IsGameMagic(header.value)) {
      // Reading the record finds a level that the header counts but that cannot be read, and the
      // message carries the reader's reason.
      const FileResult<LevelRecord> record = ReadLevel(played, n);
      if (!record.ok())
        return Stop(1, QStringLiteral("--level %1: %2").arg(n).arg(QString::fromStdString(record.status.Message())));
    }
    result.options.startingLevel = static_cast<std::int16_t>(n);
  }
  // The loop holds pointers so that the body can tell by address which option it has. The check
  // above lets at most one of the two be set, so at most one replay is handled.
  for (const QCommandLineOption* option : {&replay, &verifyReplay}) {
    if (!parser.isSet(*option)) continue;
    const QString given = parser.value(*option);
    const QString name = option->names().front();
    if (given.isEmpty()) return Stop(2, QStringLiteral("--%1 needs the name of a replay file").arg(name));
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(std::filesystem::path(QFile::encodeName(given).toStdString()), ec);
    if (ec) return Stop(2, QStringLiteral("--%1: %2 cannot be used: %3").arg(name, given, QString::fromStdString(ec.message())));
    if (option == &replay) {
      // Refused here, as a level file is, before any window opens.
      const ReplayToPlay toPlay = ReadReplayToPlay(file, played);
      if (!toPlay.problem.ok()) return Stop(1, QStringLiteral("--replay: %1").arg(QString::fromStdString(toPlay.problem.message)));
      result.options.replayFile = file;
      continue;
    }
    // Played at once, on the level file a game would play; nothing is written.
    std::string line;
    // The replay runs here, during parsing. The line receives either the result or the reason it
    // failed, and both outcomes set an exit code.
    const bool reproduced = VerifyReplayFile(file, played, line);
    result.exitCode = reproduced ? 0 : 1;
    if (reproduced) {
      result.output = QString::fromStdString(line) + QLatin1Char('\n');
    } else {
      // Written without Stop, because the command was used correctly and the hint to try --help
      // would not help.
      result.error = QStringLiteral("%1: %2\n").arg(program, QString::fromStdString(line));
    }
  }
  return result;
}

}  // namespace gv
