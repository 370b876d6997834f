#include "game/world/level/level_loader.h"

#include "shared/levelfile/level_file.h"

namespace gv {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

LoadLevelResult Fail(LoadLevelProblem problem, std::string message) { return {problem, std::move(message)}; }

std::string LevelName(int n) { return "Level " + std::to_string(n); }

LoadLevelResult FromFileStatus(const FileStatus& status, int n) {
  const std::string file = status.path.string();
  switch (status.problem) {
    case FileProblem::Missing:
      return Fail(LoadLevelProblem::FileMissing,
                  LevelName(n) + " cannot be played: the level file " + file + " does not exist.");
    case FileProblem::ShortFile:
      return Fail(LoadLevelProblem::FileTooShort, LevelName(n) + " cannot be played: the level file " + file +
                                                      " is too short (" + status.detail + ").");
    default:
      return Fail(LoadLevelProblem::FileUnreadable, LevelName(n) + " cannot be played: " + status.Message());
  }
}

bool InsideBoard(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

std::int16_t BoardCodeOf(std::uint8_t fileByte) {
  switch (fileByte) {
    case 1: return CellFood;
    case 2: return CellShieldPellet;
    case 3: return CellWall1;
    case 4: return CellWall2;
    default: return CellEmpty;
  }
}

}  // namespace

std::filesystem::path LevelFilePath(const World& world) { return world.session.dataFolder / "level.dat"; }

Step NormalisedStartDirection(std::int16_t dirX, std::int16_t dirY) {
  Step step{Sign(dirX), Sign(dirY)};
  if (step.dx != 0 && step.dy != 0) step.dy = 0;
  return step;
}

LoadLevelResult LoadLevel(World& world, std::int16_t n, const SchemeLoader& loadSchemes) {
  const std::filesystem::path file = LevelFilePath(world);

  const auto read = ReadHeaderAndLevel(file, n);
  if (!read.value.headerRead) return FromFileStatus(read.status, n);
  const LevelFileHeader& header = read.value.header;
  world.session.levelCount = header.levelCount;

  if (!IsGameMagic(header)) {
    return Fail(LoadLevelProblem::MagicRefused,
                LevelName(n) + " cannot be played: " + file.string() + " is not a Gobbler Vortex level file.");
  }
  if (n < 1 || n > header.levelCount) {
    return Fail(LoadLevelProblem::NoSuchLevel, LevelName(n) + " cannot be played: the level file " + file.string() +
                                                   " holds " + std::to_string(header.levelCount) + " levels.");
  }
  if (!read.ok()) return FromFileStatus(read.status, n);
  const LevelRecord& level = read.value.level;

  // Refused before anything changes: a later step would index outside the grids.
  bool inside = InsideBoard(level.gobbler.startX, level.gobbler.startY);
  for (const GhostSetup& ghost : level.ghosts) inside = inside && InsideBoard(ghost.startX, ghost.startY);
  if (!inside) {
    return Fail(LoadLevelProblem::StartOutsideBoard,
                LevelName(n) + " cannot be played: a start cell of the Gobbler or a ghost lies outside the board.");
  }

  world.session.foodLeft = 0;
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const std::int16_t code = BoardCodeOf(level.cell(x, y));
      world.board.at(x, y) = code;
      if (code == CellFood || code == CellShieldPellet) ++world.session.foodLeft;
    }
  }

  if (loadSchemes) {
    if (std::string failure = loadSchemes(level.schemes); !failure.empty()) {
      return Fail(LoadLevelProblem::SchemesFailed, LevelName(n) + " cannot be played: " + failure);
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
    const GhostSetup& s = level.ghosts[static_cast<std::size_t>(g - 1)];
    ghost.startX = s.startX;
    ghost.startY = s.startY;
    ghost.moveDelay = s.moveDelay;
    ghost.sickMoveDelay = s.sickMoveDelay;
  }

  for (int k = 1; k <= 4; ++k) {
    const ItemSetup& s = level.items[static_cast<std::size_t>(k - 1)];
    world.item(k) = ItemState{.amountLeft = s.amount,
                              .appearAfter = s.delay,
                              .ticks = 0,
                              .vanishAfter = s.appearTime,
                              .x = 0,
                              .y = 0,
                              .visible = false};
  }
  return {};
}

}  // namespace gv
