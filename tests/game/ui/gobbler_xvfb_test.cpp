// The real Gobbler in an X server: a player's whole game, from the title to the hall of fame, on a
// level where the ghost soon catches the Gobbler after it has eaten one pellet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/level_fixtures.h"

namespace gv {
namespace {

namespace fs = std::filesystem;
using gv::testing::TempFolder;

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// A corridor: the Gobbler eats the pellet beside it and runs into the red ghost. The other ghosts
// are walled in; the walled-in pellet keeps the level from being cleared.
LevelRecord CorridorLevel() {
  const std::string_view wall = "###################";
  LevelRecord level = gv::testing::LevelFromAscii({wall, wall, wall, wall, wall, wall, wall, wall, wall,
                                                   "#G.              R#",
                                                   wall, wall,
                                                   "#C#N#Y#.###########",
                                                   wall, wall, wall, wall, wall, wall},
                                                  "corridor");
  level.gobbler.moveDelay = 6;
  level.gobbler.drunkMoveDelay = 6;
  for (GhostSetup& ghost : level.ghosts) {
    ghost.moveDelay = 12;
    ghost.sickMoveDelay = 12;
  }
  return level;
}

TEST(GobblerUnderXvfb, PlaysAGameToTheHallOfFameAndStoresTheName) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"}) {
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  TempFolder folder;
  const fs::path program = folder.path() / "Gobbler";
  // A copy, not a link: the program finds its data beside the file it was started from.
  fs::copy_file(GV_GOBBLER_BINARY, program);
  fs::create_directories(folder.path() / "gobbler" / "game");
  fs::copy(fs::path(GV_PROGRAM_DIR) / "gobbler" / "image", folder.path() / "gobbler" / "image", fs::copy_options::recursive);
  fs::copy(fs::path(GV_PROGRAM_DIR) / "gobbler" / "fonts", folder.path() / "gobbler" / "fonts", fs::copy_options::recursive);
  gv::testing::WriteBytes(folder.path() / "gobbler" / "game" / "level.dat", gv::testing::LevelFileBytes({CorridorLevel()}));

  const std::string shots = GV_XVFB_SHOTS;
  const std::string command = "xvfb-run -a -s '-screen 0 1280x1024x24' bash '" + std::string(GV_SOURCE_DIR) +
                              "/tests/game/ui/play_to_game_over.sh' '" + program.string() + "' '" + shots +
                              "' 'Xvfb Ace' > '" + shots + "/driver.log' 2>&1";
  fs::create_directories(shots);
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "see " << shots << "/driver.log and program.log";

  const std::vector<std::uint8_t> high = gv::testing::ReadBytes(folder.path() / "gobbler" / "game" / "High.dat");
  ASSERT_EQ(high.size(), 160u);
  // Place 1: the name padded to ten characters, level 1, one pellet (shown as 10).
  const std::vector<std::uint8_t> first = {'X', 'v', 'f', 'b', ' ', 'A', 'c', 'e', ' ', ' ', 1, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(high.begin(), high.begin() + 16), first);
  for (std::size_t place = 1; place < 10; ++place) {
    const auto record = high.begin() + static_cast<std::ptrdiff_t>(16 * place);
    EXPECT_EQ(std::vector<std::uint8_t>(record + 10, record + 16), std::vector<std::uint8_t>(6, 0)) << "place " << place + 1;
  }
}

}  // namespace
}  // namespace gv
