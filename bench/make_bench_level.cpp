// Writes the level file that bench/gobbler_cpu.sh plays: the Gobbler runs for ever along an open
// row (it wraps at the edges), the four ghosts roam a row of their own, and a walled-in pellet keeps
// the level from being cleared, so a measurement sees steady play with no death and no pause.
//   make_bench_level OUT/level.dat
#include <cstdio>
#include <fstream>
#include <string_view>

#include "shared/levelfile/level_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT/level.dat\n", argv[0]);
    return 2;
  }
  using namespace gv;
  constexpr std::string_view rows[kGridSize] = {
      "###################", "###################", "###################", "###################",
      "###################", "#.#################", "###################", "###################",
      "%%%%%%%%%%%%%%%%%%%", "G                  ", "%%%%%%%%%%%%%%%%%%%", "###################",
      "R    C    N    Y   ", "###################", "###################", "###################",
      "###################", "###################", "###################"};
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("steady play");
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const char c = rows[y][static_cast<std::size_t>(x)];
      level.cell(x, y) = c == '#' ? 3 : c == '%' ? 4 : c == '.' ? 1 : 0;
      const auto ux = static_cast<std::uint8_t>(x);
      const auto uy = static_cast<std::uint8_t>(y);
      if (c == 'G') level.gobbler.startX = ux, level.gobbler.startY = uy;
      const std::string_view ghosts = "RCNY";
      if (const auto g = ghosts.find(c); g != std::string_view::npos) {
        level.ghosts[g].startX = ux;
        level.ghosts[g].startY = uy;
      }
    }
  }
  level.gobbler.startDirX = 1;
  level.gobbler.startDirY = 0;
  level.gobbler.moveDelay = 8;
  level.gobbler.drunkMoveDelay = 8;
  for (GhostSetup& ghost : level.ghosts) ghost.moveDelay = ghost.sickMoveDelay = 10;
  // Each bonus item comes and goes, so the frames show them too.
  for (ItemSetup& item : level.items) item = ItemSetup{.appearTime = 600, .delay = 300, .amount = 1000};

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (const RecordBytes& record : {EncodeHeader(MakeGameHeader(1)), EncodeLevel(level)}) {
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  }
  return out ? 0 : 1;
}
