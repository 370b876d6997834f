// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/level_pack.h"

#include <system_error>

#include "shared/datadir/pack_files.h"
#include "shared/levelfile/game_refusals.h"
#include "shared/levelfile/level_file.h"

namespace gv {

// Judges a level file by its header and size, and tells packs from the data folder's own level
// file. PackRefusal stops at the first objection, so the size is read only once the header has
// passed, and GameRefusals is given both. PackToPlay pairs a level file with its hall of fame, and
// GameCaption names a pack only when a session has both paths.
std::string PackRefusal(const std::filesystem::path& file) {
  const FileResult<LevelFileHeader> header = ReadLevelHeader(file);
  if (!header.ok()) return header.status.Message();
  if (!IsGameMagic(header.value)) return file.string() + " is not a Gobbler Vortex level file.";
  if (header.value.levelCount < 1) return file.string() + " holds no level.";
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return file.string() + ": " + ec.message() + ".";
  const std::vector<std::string> refusals = GameRefusals(header.value, size);
  if (!refusals.empty()) return file.string() + ": " + refusals.front();
  return {};
}

LevelPack PackToPlay(const std::filesystem::path& dataFolder, const std::filesystem::path& file) {
  if (IsDataFolderLevelFile(dataFolder, file)) return {};
  const std::filesystem::path played = CanonicalPackPath(file);
  return {played, PackHighScoreFile(dataFolder, played)};
}

std::string GameCaption(const GameSession& session) {
  // A level file without a high score file counts as a trial and gets the plain caption.
  const bool trial = session.highScoreFile.empty();
  if (session.levelFile.empty() || trial || IsDataFolderLevelFile(session.dataFolder, session.levelFile)) {
    return kGameCaption;
  }
  return std::string(kGameCaption) + " - " + PackName(session.levelFile);
}

}  // namespace gv
