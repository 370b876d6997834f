// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/state/world.h"

#include "shared/datadir/program_layout.h"

namespace gv {

void InitGameData(World& world, const std::filesystem::path& programFolder) {
  for (int i = 1; i <= 5; ++i) {
    for (int j = 1; j <= 4; ++j) world.ghostCodes[i - 1][j - 1] = static_cast<std::int16_t>(10 * i + j);
  }
  for (int p = 1; p <= 2; ++p) {
    for (int d = 1; d <= 4; ++d) world.gobblerCodes[p - 1][d - 1] = static_cast<std::int16_t>(100 + 10 * (p - 1) + d);
  }

  // The program's data folder: gobbler/ beside it, or the install's own (see program_layout.h).
  world.session.imageFolder = ProgramFile(programFolder, kImageFolderName);
  // The program may have chosen the folder already (the user's own for an installed game).
  if (world.session.dataFolder.empty()) world.session.dataFolder = ProgramFile(programFolder, kGameDataFolderName);

  world.settings.bonusLifePoints = 1000;
  world.settings.lives = 5;
  world.settings.startingLevel = 1;
  world.settings.speed = 0;
  world.settings.ghostAggressiveness = 5;

  world.session.levelCount = 10;
  world.session.restartRequested = false;
}

}  // namespace gv
