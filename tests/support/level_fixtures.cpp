// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/level_fixtures.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace gv::testing {

// Turns maze text into level records, encodes records as level files and gives tests a place on
// disk to keep them. Each character sets a cell or a start position, x along the row and y down
// the rows, and CaughtInACorridorLevel sets the delays on top of such a maze. LevelFileBytes joins
// header and levels into one vector, which WriteBytes can put in a TempFolder. Unusable maze text
// or a failed write throws, so a broken fixture does not pass unnoticed.
LevelRecord LevelFromAscii(const std::vector<std::string_view>& rows, std::string_view name) {
  if (rows.size() > static_cast<std::size_t>(kGridSize)) throw std::invalid_argument("more than 19 rows");
  LevelRecord level;
  level.name = MakeTextField(name);
  level.gobbler.startDirX = 1;
  for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
    const std::string_view row = rows[static_cast<std::size_t>(y)];
    if (row.size() > static_cast<std::size_t>(kGridSize)) throw std::invalid_argument("row longer than 19");
    for (int x = 0; x < static_cast<int>(row.size()); ++x) {
      const auto ux = static_cast<std::uint8_t>(x);
      const auto uy = static_cast<std::uint8_t>(y);
      switch (row[static_cast<std::size_t>(x)]) {
        case '#': level.cell(x, y) = 3; break;
        case '%': level.cell(x, y) = 4; break;
        case '.': level.cell(x, y) = 1; break;
        case 'o': level.cell(x, y) = 2; break;
        // Nothing is stored here, nor past the end of a short row, so such cells keep what a new
        // LevelRecord holds.
        case ' ':
        case '-': break;
        case 'G': level.gobbler.startX = ux; level.gobbler.startY = uy; break;
        case 'R': level.ghosts[0].startX = ux; level.ghosts[0].startY = uy; break;
        case 'C': level.ghosts[1].startX = ux; level.ghosts[1].startY = uy; break;
        case 'N': level.ghosts[2].startX = ux; level.ghosts[2].startY = uy; break;
        case 'Y': level.ghosts[3].startX = ux; level.ghosts[3].startY = uy; break;
        default: throw std::invalid_argument("unknown maze character");
      }
    }
  }
  return level;
}

LevelRecord CaughtInACorridorLevel() {
  const std::string_view wall = "###################";
  // In row 9 the Gobbler stands in column 1, the pellet in column 2 and the red ghost in column
  // 17; the pellet in row 11, column 7, has walls all round.
  LevelRecord level = LevelFromAscii({wall, wall, wall, wall, wall, wall, wall, wall, wall, "#G.              R#", wall,
                                      wall, "#C#N#Y#.###########", wall, wall, wall, wall, wall, wall},
                                     "corridor");
  level.gobbler.moveDelay = level.gobbler.drunkMoveDelay = 6;
  for (GhostSetup& ghost : level.ghosts) ghost.moveDelay = ghost.sickMoveDelay = 12;
  return level;
}

LevelRecord DistinctLevel(std::uint8_t seed) {
  RecordBytes bytes;
  // The sum wraps at 256: seed 250 gives 250, 1, 8. As 7 shares no factor with 256, a value comes
  // back only after 256 bytes.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return DecodeLevel(bytes);
}

std::vector<std::uint8_t> LevelFileBytes(const std::vector<LevelRecord>& levels) {
  std::vector<std::uint8_t> out;
  const RecordBytes header = EncodeHeader(MakeGameHeader(static_cast<std::int16_t>(levels.size())));
  out.insert(out.end(), header.begin(), header.end());
  for (const LevelRecord& level : levels) {
    const RecordBytes bytes = EncodeLevel(level);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

TempFolder::TempFolder() {
  std::random_device entropy;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_path = base / ("gv-test-" + std::to_string(entropy()));
    // False means the folder already exists, so another name is drawn; other errors throw from the
    // call itself.
    if (std::filesystem::create_directory(m_path)) return;
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // Undo any read-only modes a test set, so that the folder can go.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // An entry gets its modes back before increment() steps into it, so a closed subfolder can be
    // opened by then.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  }
  std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(m_path, ec);
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write fixture " + file.string());
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  // A file that cannot be opened reads as an empty vector, without an exception.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace gv::testing
