// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the level file that bench/gobbler_cpu.sh plays: the Gobbler runs for ever along an open
// row (it wraps at the edges), the four ghosts roam a row of their own, and a walled-in pellet keeps
// the level from being cleared, so a measurement sees steady play with no death and no pause.
//   make_bench_level OUT/level.dat [GOBBLER_DELAY GHOST_DELAY]
//   make_bench_level OUT/level.dat corridor
//   make_bench_level OUT/level.dat pellets
// The step delays default to those of the delivered levels (36 and 46 ticks). The corridor level
// is the opposite: the red ghost waits in the Gobbler's row, so every life ends at once and a game
// soon reaches the name entry and the hall of fame. The pellets level is the steady one with the
// Gobbler's row full of pellets: its first lap is a run of pellet sounds.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "shared/levelfile/level_record.h"

int main(int argc, char** argv) {
  const bool corridor = argc == 3 && std::string_view(argv[2]) == "corridor";
  const bool pellets = argc == 3 && std::string_view(argv[2]) == "pellets";
  if (argc != 2 && argc != 4 && !corridor && !pellets) {
    std::fprintf(stderr, "usage: %s OUT/level.dat [GOBBLER_DELAY GHOST_DELAY | corridor | pellets]\n", argv[0]);
    return 2;
  }
  const auto delay = [&](int i, int fallback) {
    return static_cast<std::int16_t>(argc == 4 ? std::atoi(argv[i]) : corridor ? 8 : fallback);
  };
  const std::int16_t gobblerDelay = delay(2, 36);
  const std::int16_t ghostDelay = delay(3, 46);
  using namespace gv;
  constexpr std::string_view steadyRows[kGridSize] = {
      "###################", "###################", "###################", "###################",
      "###################", "#.#################", "###################", "###################",
      "%%%%%%%%%%%%%%%%%%%", "G                  ", "%%%%%%%%%%%%%%%%%%%", "###################",
      "R    C    N    Y   ", "###################", "###################", "###################",
      "###################", "###################", "###################"};
  constexpr std::string_view corridorRows[kGridSize] = {
      "###################", "###################", "###################", "###################",
      "###################", "#.#################", "###################", "###################",
      "###################", "#G.             R##", "###################", "###################",
      "#C#N#Y#############", "###################", "###################", "###################",
      "###################", "###################", "###################"};
  const auto& rows = corridor ? corridorRows : steadyRows;
  LevelRecord level = BlankLevel();
  level.name = MakeTextField("steady play");
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      char c = rows[y][static_cast<std::size_t>(x)];
      if (pellets && c == ' ' && y == 9) c = '.';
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
  level.gobbler.moveDelay = gobblerDelay;
  level.gobbler.drunkMoveDelay = gobblerDelay;
  for (GhostSetup& ghost : level.ghosts) ghost.moveDelay = ghost.sickMoveDelay = ghostDelay;
  // Each bonus item comes and goes, so the frames show them too.
  if (!corridor) {
    for (ItemSetup& item : level.items) item = ItemSetup{.appearTime = 600, .delay = 300, .amount = 1000};
  }

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  for (const RecordBytes& record : {EncodeHeader(MakeGameHeader(1)), EncodeLevel(level)}) {
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
  }
  return out ? 0 : 1;
}
