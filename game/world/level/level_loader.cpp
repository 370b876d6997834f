// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/level/level_loader.h"

#include <string>

#include "shared/levelfile/level_file.h"

namespace gv {
namespace {

// Takes one level from the file to the world, refusing it before anything is overwritten.
// LoadLevel drives the path: ReadLevel checks the record and turns each refusal into a Problem,
// the scheme loader runs next, and ApplyLevel comes last because it has no way to fail or undo.
// Only levelCount is stored ahead of that, so it can change even when the level is refused.
int Sign(int v) { return (v > 0) - (v < 0); }

std::string LevelName(int n) { return "Level " + std::to_string(n); }

Problem Refused(ProblemKind kind, const std::filesystem::path& file, std::int16_t n, const std::string& why) {
  Problem p;
  p.kind = kind;
  p.file = file;
  p.level = n;
  p.message = LevelName(n) + " cannot be played: " + why;
  return p;
}

// Missing and short files get kinds of their own; every other file problem becomes FileUnreadable
// with the status's own message.
Problem FromFileStatus(const FileStatus& status, std::int16_t n) {
  const std::string file = status.path.string();
  switch (status.problem) {
    case FileProblem::Missing:
      return Refused(ProblemKind::FileMissing, status.path, n, "the level file " + file + " does not exist.");
    case FileProblem::ShortFile:
      return Refused(ProblemKind::FileTooShort, status.path, n,
                     "the level file " + file + " is too short (" + status.detail + ").");
    default: return Refused(ProblemKind::FileUnreadable, status.path, n, status.Message());
  }
}

bool InsideBoard(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

// A byte that matches none of the four listed cells becomes an empty square, so no unknown code
// reaches the board.
std::int16_t BoardCodeOf(std::uint8_t fileByte) {
  switch (static_cast<FileCell>(fileByte)) {
    case FileCell::Food: return CellFood;
    case FileCell::ShieldPellet: return CellShieldPellet;
    case FileCell::Wall1: return CellWall1;
    case FileCell::Wall2: return CellWall2;
    default: return CellEmpty;
  }
}

}  // namespace

std::filesystem::path LevelFilePath(const World& world) {
  if (!world.session.levelFile.empty()) return world.session.levelFile;
  return world.session.dataFolder / "level.dat";
}

Step NormalisedStartDirection(std::int16_t dirX, std::int16_t dirY) {
  Step step{Sign(dirX), Sign(dirY)};
  // The horizontal axis wins: (5, -3) has the signs (1, -1) and becomes (1, 0), while (0, -7)
  // stays vertical as (0, -1).
  if (step.dx != 0 && step.dy != 0) step.dy = 0;
  return step;
}

bool StartCellsOnBoard(const LevelRecord& level) {
  bool inside = InsideBoard(level.gobbler.startX, level.gobbler.startY);
  for (const GhostSetup& ghost : level.ghosts) inside = inside && InsideBoard(ghost.startX, ghost.startY);
  return inside;
}

LevelReading ReadLevel(const std::filesystem::path& file, std::int16_t n) {
  LevelReading reading;
  const auto read = ReadHeaderAndLevel(file, n);
  // Without a header there is neither a magic nor a count to judge, so levelCount stays empty.
  if (!read.value.headerRead) {
    reading.problem = FromFileStatus(read.status, n);
    return reading;
  }
  const LevelFileHeader& header = read.value.header;
  reading.levelCount = header.levelCount;

  // The order decides which reason is given. The magic comes first, since the count of some other
  // kind of file means nothing. The level number comes before the read status, so a number outside
  // the count is reported as NoSuchLevel even if reading that record failed too.
  if (!IsGameMagic(header)) {
    reading.problem = Refused(ProblemKind::MagicRefused, file, n, file.string() + " is not a Gobbler Vortex level file.");
  } else if (n < 1 || n > header.levelCount) {
    reading.problem = Refused(ProblemKind::NoSuchLevel, file, n,
                              "the level file " + file.string() + " holds " + std::to_string(header.levelCount) + " levels.");
  } else if (!read.ok()) {
    reading.problem = FromFileStatus(read.status, n);
  } else if (!StartCellsOnBoard(read.value.level)) {
    // Applying it would index outside the grids.
    reading.problem = Refused(ProblemKind::StartOutsideBoard, file, n,
                              "a start cell of the Gobbler or a ghost lies outside the board.");
  } else {
    reading.record = read.value.level;
  }
  return reading;
}

void ApplyLevel(World& world, const LevelRecord& level) {
  world.session.foodLeft = 0;
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const std::int16_t code = BoardCodeOf(level.cell(x, y));
      world.board.at(x, y) = code;
      // Shield pellets count as food: 150 food cells and 4 shield pellets give a foodLeft of 154.
      if (code == CellFood || code == CellShieldPellet) ++world.session.foodLeft;
    }
  }

  GobblerState& gob = world.gobbler;
  const GobblerSetup& setup = level.gobbler;
  const Step dir = NormalisedStartDirection(setup.startDirX, setup.startDirY);
  gob.moveDelay = setup.moveDelay;
  gob.drunkMoveDelay = setup.drunkMoveDelay;
  gob.startX = setup.startX;
  gob.startY = setup.startY;
  gob.startDirX = static_cast<std::int16_t>(dir.dx);
  gob.startDirY = static_cast<std::int16_t>(dir.dy);
  gob.shieldTime = setup.shieldTime;
  gob.drunkTime = setup.drunkTime;

  for (int g = 1; g <= 4; ++g) {
    GhostState& ghost = world.ghost(g);
    // The world numbers ghosts from 1 and the record from 0, so ghost 1 takes ghosts[0]; items
    // below do the same.
    const GhostSetup& s = level.ghosts[static_cast<std::size_t>(g - 1)];
    ghost.startX = s.startX;
    ghost.startY = s.startY;
    ghost.moveDelay = s.moveDelay;
    ghost.sickMoveDelay = s.sickMoveDelay;
  }

  for (int k = 1; k <= 4; ++k) {
    const ItemSetup& s = level.items[static_cast<std::size_t>(k - 1)];
    // Replacing the whole state also resets ticks, position and visibility, so no item stays on
    // show from the level before.
    world.item(k) = ItemState{.amountLeft = s.amount,
                              .appearAfter = s.delay,
                              .ticks = 0,
                              .vanishAfter = s.appearTime,
                              .x = 0,
                              .y = 0,
                              .visible = false};
  }
}

Problem LoadLevel(World& world, std::int16_t n, const SchemeLoader& loadSchemes) {
  const LevelReading reading = ReadLevel(LevelFilePath(world), n);
  if (reading.levelCount) world.session.levelCount = *reading.levelCount;
  if (!reading.problem.ok()) return reading.problem;
  // An empty loader tests false, and the level is then applied without loading pictures.
  if (loadSchemes) {
    if (Problem pictures = loadSchemes(reading.record.schemes); !pictures.ok()) {
      // The loader is given only the schemes, so the level number and the message's usual
      // beginning are added here.
      pictures.level = n;
      pictures.message = LevelName(n) + " cannot be played: " + pictures.message;
      return pictures;
    }
  }
  ApplyLevel(world, reading.record);
  return {};
}

}  // namespace gv
