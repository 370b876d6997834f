// SPDX-License-Identifier: GPL-3.0-or-later
// A long randomized run of whole games: random keys, pauses, restarts and settings over several
// levels, with the world's invariants checked after every tick.

#include <gtest/gtest.h>

#include <random>

#include "game/world/flow/main_loop.h"
#include "game/world/display/picture_lookup.h"
#include "game/world/rules/gobbler_moves.h"
#include "tests/game/support/maze_fixture.h"

namespace gv {
namespace {

#ifdef GV_SANITIZED
// Drives MainLoop with a seeded player for a fixed number of ticks. SoakLevels builds the levels,
// the test writes them to a level file in a temporary folder, and SoakHost answers the loop's
// callbacks, changing the World they share. EndOfTick counts and checks each tick and ends the run
// by throwing ProgramEnd at kTicks. Broken rules are counted in failures instead of stopping the
// run, and the test expects that count to be zero.
constexpr long kTicks = 400'000;
#else
constexpr long kTicks = 1'200'000;
#endif

using testing::Maze;

std::vector<LevelRecord> SoakLevels() {
  std::vector<LevelRecord> levels;

  // A maze with corridors, four shield pellets and tunnels through all four borders.
  LevelRecord maze = testing::LevelFromMaze({
      "#########.#########",
      "#o.......#.......o#",
      "#.##.###.#.###.##.#",
      "#.................#",
      "#.##.#.#####.#.##.#",
      "#....#...#...#....#",
      "####.### # ###.####",
      "   #.#   1   #.#   ",
      "####.# ##2## #.####",
      "    .  #3 4#  .    ",
      "####.# ##### #.####",
      "   #.#       #.#   ",
      "####.# ##### #.####",
      "#........#........#",
      "#.##.###.#.###.##.#",
      "#o.#.....G.....#.o#",
      "##.#.#.#####.#.#.##",
      "#....#...#...#....#",
      "#########.#########",
  });
  maze.gobbler.startDirX = -1;
  maze.gobbler.moveDelay = 3;
  maze.gobbler.drunkMoveDelay = 9;
  maze.gobbler.shieldTime = 40;
  maze.gobbler.drunkTime = 15;
  // Each row is the normal delay, then the sick delay. The ghosts all differ, so they do not keep
  // stepping in the same ticks.
  const std::int16_t ghostDelays[4][2] = {{4, 9}, {5, 10}, {6, 12}, {3, 8}};
  for (std::size_t g = 0; g < 4; ++g) {
    maze.ghosts[g].moveDelay = ghostDelays[g][0];
    maze.ghosts[g].sickMoveDelay = ghostDelays[g][1];
  }
  // The fourth item has an appearTime (60) below its delay (900), the case in which an item shows
  // for a single frame.
  maze.items = {ItemSetup{.appearTime = 300, .delay = 200, .amount = 3}, ItemSetup{.appearTime = 150, .delay = 100, .amount = 5},
                ItemSetup{.appearTime = 400, .delay = 350, .amount = 2}, ItemSetup{.appearTime = 60, .delay = 900, .amount = 1}};
  levels.push_back(maze);

  // An open field: long lines of sight, a short shield, items that come back quickly.
  Maze field(19, std::string(19, '.'));
  // The field has no border wall, so actors can stand on columns and rows 0 and 18, the limits
  // that Inside checks.
  field[9] = ".........G.........";
  field[2][3] = field[2][15] = field[16][3] = field[16][15] = 'o';
  field[4].replace(4, 11, "###########");
  field[14].replace(4, 11, "%%%%%%%%%%%");
  field[0][0] = '1', field[0][18] = '2', field[18][0] = '3', field[18][18] = '4';
  LevelRecord open = testing::LevelFromMaze(field);
  open.gobbler.startDirY = 1;
  open.gobbler.moveDelay = 2;
  open.gobbler.shieldTime = 0;  // sick until eaten or the next life
  // The move delays come out as 2, 3, 4 and 5 for the four ghosts.
  for (std::size_t g = 0; g < 4; ++g) open.ghosts[g].moveDelay = static_cast<std::int16_t>(2 + g), open.ghosts[g].sickMoveDelay = 7;
  open.items = {ItemSetup{.appearTime = 5, .delay = 3, .amount = 100}, ItemSetup{.appearTime = 2, .delay = 8, .amount = 100},
                ItemSetup{.appearTime = 30, .delay = 1, .amount = 100}, ItemSetup{.appearTime = 1, .delay = 1, .amount = 100}};
  levels.push_back(open);

  // A crowded box: the ghosts meet the Gobbler often; zero and negative delays.
  LevelRecord box = testing::LevelFromMaze({
      "#######",
      "#1...2#",
      "#.o.o.#",
      "#..G..#",
      "#.o.o.#",
      "#3...4#",
      "#######",
  });
  box.gobbler.moveDelay = 0;
  box.gobbler.drunkMoveDelay = -7;
  box.gobbler.shieldTime = 12;
  // The conditional has the unsigned type of g, so -3 wraps to a huge value and the cast to int16
  // brings back -3. The other ghosts get 2, 3 and 4.
  for (std::size_t g = 0; g < 4; ++g) box.ghosts[g].moveDelay = static_cast<std::int16_t>(g == 0 ? -3 : 1 + g), box.ghosts[g].sickMoveDelay = 0;
  box.items = {ItemSetup{.appearTime = 3, .delay = 2, .amount = 30000}, ItemSetup{.appearTime = 3, .delay = 4, .amount = 30000},
               ItemSetup{.appearTime = 3, .delay = 6, .amount = 30000}, ItemSetup{.appearTime = 3, .delay = 8, .amount = 30000}};
  levels.push_back(box);

  // Walls in column 18 and row 18, no start direction, a ghost starting inside a wall, long delays.
  Maze edge(19, std::string(18, '.') + "#");
  edge[18] = std::string(19, '#');
  // One gap in the bottom wall, so row 18 also holds a cell that can be entered.
  edge[18][4] = '.';
  edge[9][9] = 'G';
  edge[1][1] = '1', edge[1][16] = '2', edge[16][1] = '3';
  edge[5].replace(2, 14, "##############");
  LevelRecord walls = testing::LevelFromMaze(edge);
  // Set in the record because a maze cell holds one character: a 4 in the drawing would replace
  // the wall the ghost has to start on.
  walls.ghosts[3].startX = 18, walls.ghosts[3].startY = 9;  // on the wall of column 18
  walls.ghosts[3].moveDelay = 2, walls.ghosts[3].sickMoveDelay = 4;
  walls.gobbler.moveDelay = 7;
  walls.gobbler.drunkMoveDelay = 1;
  walls.gobbler.drunkTime = 0;  // drunk until the next life
  // These sit at the ends of the int16 range. With a positive speed the first item's threshold
  // passes 32767, where the item counter stops, so the item cannot appear; the fourth covers a
  // negative delay.
  walls.items = {ItemSetup{.appearTime = 32767, .delay = 32767, .amount = 1}, ItemSetup{.appearTime = 10, .delay = 0, .amount = 32767},
                 ItemSetup{.appearTime = 0, .delay = 20, .amount = 50}, ItemSetup{.appearTime = 100, .delay = -5, .amount = 5}};
  levels.push_back(walls);
  return levels;
}

// Ghosts and items belong in the actor layer, so one of their codes on the board means that a
// layer was mixed up.
bool IsBoardCode(std::int16_t c) {
  return c == CellEmpty || c == CellFood || c == CellShieldPellet || c == CellWall1 || c == CellWall2;
}
bool Inside(int v) { return v >= 0 && v < kGridSize; }

// A player who presses keys at random, pauses, restarts and changes the settings; every game over
// leads to the name entry (when it qualifies) and a new game.
class SoakHost : public Host {
public:
  // Keeps a reference, so the world must outlive the host. The player has a generator of its own,
  // separate from world.random.
  SoakHost(World& world, std::uint32_t seed) : m_world(world), m_random(seed) {}

  long ticks = 0;
  long gamesOver = 0;
  long failures = 0;

  void Yield() override { Act(); }
  void WaitForEvents() override {
    // An open name entry is answered first and the wait returns without asking for a new game, so
    // the game over is counted at a later wait, not twice.
    if (m_nameEntryOpen) {
      m_nameEntryOpen = false;
      // The second name has 14 characters, among them one with a Latin-1 byte and a euro sign
      // without one, so it is both cut to ten and given a question mark when stored.
      m_world.session.highScoreName = Pick(2) ? "soak" : "S\xC3\xB8ren \xE2\x82\xAC-Player";
      m_world.session.nameEntryDone = true;
      return;
    }
    if (m_atHallOfFame) ++gamesOver;
    // Title or hall of fame: new settings, then New Game.
    m_world.settings.lives = static_cast<std::int16_t>(Pick(11));
    // Gives 100 to 3000 in steps of 100: a pick of 0 makes 100 * 1, a pick of 29 makes 100 * 30.
    m_world.settings.bonusLifePoints = static_cast<std::int16_t>(100 * (1 + Pick(30)));
    m_world.settings.startingLevel = static_cast<std::int16_t>(1 + Pick(4));
    m_world.session.newGameRequested = true;
  }
  void EndOfTick() override {
    ++ticks;
    Check();
    // Comes after Check so that the last tick is checked too, and before Act so that no input
    // follows it. The exception unwinds MainLoop with ticks exactly at kTicks.
    if (ticks >= kTicks) throw ProgramEnd{};
    Act();
  }
  void StartDrawing() override {}
  void SetViewSize(int) override {}
  bool IsPaused() override { return m_paused; }
  void SetPaused(bool paused) override { m_paused = paused; }
  void SetMenuState(MenuState state) override { m_atHallOfFame = state == MenuState::GameOver; }
  void ShowStatus(const std::string& life, const std::string&) override {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (life.rfind("LIFE : ", 0) != 0) Fail("status text: " + life);
  }
  Problem LoadSchemes(const SchemeSet&) override { return {}; }
  void PresentTitle() override {}
  void PresentFrame(const Grid& layer) override {
    for (std::int16_t code : layer.cells) {
      // Every code but the empty one must have a picture; otherwise an actor or cell would vanish
      // from the screen unnoticed.
      if (code != CellEmpty && PictureFor(code).kind == PictureKind::None) Fail("display code " + std::to_string(code));
    }
  }
  void WaitPauseStep() override {
    // One chance in three at each wait, so a pause lasts three waits on average and cannot hold up
    // the run.
    if (Pick(3) == 0) m_paused = false;
  }
  void PresentPause(int x, int y) override {
    if (x < 0 || x > 218 || y < 0 || y > 358) Fail("pause picture outside the arena");
  }
  void PresentHallOfFame(const HighScoreTable&) override {}
  void OpenNameEntry() override { m_nameEntryOpen = true; }
  void ReportLevelNotLoaded(const Problem& why) override { Fail("level not loaded: " + why.message); }
  void ReportHighScoresProblem(const Problem& why) override { Fail("high scores: " + why.message); }

private:
  // The distribution includes both ends, hence n - 1; n must be at least 1. The standard leaves
  // its algorithm open, so the same seed can play a different run with another library.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

  void Fail(const std::string& what) {
    // Counts every failure but reports the first five, so a rule broken in each tick does not
    // flood the output.
    if (++failures <= 5) ADD_FAILURE() << "tick " << ticks << ": " << what;
  }

  // One roll out of 1000 picks at most one action: 60 values press a key, 1 toggles the pause, 2
  // change the speed (-20 to 20) and 2 the aggressiveness (-50 to 50). A restart needs 999 and
  // then 1 in 20, so 1 roll in 20,000, or about 60 in 1.2 million; more would cut games short
  // before they end.
  void Act() {
    const int roll = Pick(1000);
    if (roll < 60) KeyDown(m_world, static_cast<ArrowKey>(Pick(4)));
    else if (roll < 61) m_paused = !m_paused;
    else if (roll < 63) m_world.settings.speed = static_cast<std::int16_t>(Pick(41) - 20);
    else if (roll < 65) m_world.settings.ghostAggressiveness = static_cast<std::int16_t>(Pick(101) - 50);
    else if (roll == 999 && Pick(20) == 0) m_world.session.restartRequested = true;
  }

  void Check() {
    const World& w = m_world;
    int pellets = 0;
    for (std::int16_t c : w.board.cells) {
      if (!IsBoardCode(c)) Fail("board code " + std::to_string(c));
      pellets += (c == CellFood || c == CellShieldPellet) ? 1 : 0;
    }
    // foodLeft counts shield pellets as well as food, so a change to either on the board has to
    // change it too.
    if (w.session.foodLeft != pellets) Fail("foodLeft " + std::to_string(w.session.foodLeft) + " for " + std::to_string(pellets));
    for (std::int16_t c : w.actorLayer.cells) {
      if (c >= 100 && c <= 114) Fail("a Gobbler code in the actor layer");
      const bool item = c >= CellBerry && c <= CellBeer;
      // Accepts 11, 21, 31 and 41, one for each healthy ghost, and 51 to 54 for sick ones. A code
      // such as 12 fails, because this layer ignores the ghost's direction.
      const bool ghost = (c >= 11 && c <= 41 && c % 10 == 1) || (c >= 51 && c <= 54);
      if (c != CellEmpty && !item && !ghost) Fail("actor code " + std::to_string(c));
    }
    if (!Inside(w.gobbler.x) || !Inside(w.gobbler.y)) Fail("the Gobbler outside the board");
    for (const GhostState& g : w.ghosts) {
      if (!Inside(g.x) || !Inside(g.y)) Fail("a ghost outside the board");
      // Standing still gives 0 and a straight step 1; a diagonal gives 2 and a double step 4, and
      // both fail.
      if (g.dirX * g.dirX + g.dirY * g.dirY > 1) Fail("a ghost direction that is no unit step");
    }
    for (const ItemState& item : w.items) {
      // A hidden item's position is not checked. Items are placed in columns and rows 0 to 17
      // only, so 18 is an error even though it is inside the board.
      if (item.visible && (!Inside(item.x) || !Inside(item.y) || item.x == 18 || item.y == 18)) Fail("an item outside 0..17");
      if (item.amountLeft < 0) Fail("amountLeft below 0");
    }
    if (w.session.score < 0) Fail("negative score");
  }

  World& m_world;
  std::mt19937 m_random;
  bool m_paused = false;
  bool m_nameEntryOpen = false;
  bool m_atHallOfFame = false;
};

TEST(Soak, AMillionTicksOfRandomPlayKeepEveryInvariant) {
  testing::TempFolder dir;
  testing::WriteLevelFile(testing::MakeDataFolder(dir.path()) / "level.dat", SoakLevels());
  World world;
  world.random.seed(4242);
  SoakHost host(world, 777);
  EXPECT_THROW(MainLoop(world, host, dir.path()), ProgramEnd);
  EXPECT_EQ(host.ticks, kTicks);
  EXPECT_EQ(host.failures, 0);
  // Guards the test itself: a run stuck in one game or at the title could keep every rule and
  // prove little.
  EXPECT_GT(host.gamesOver, 10) << "the run should cover many whole games";
  RecordProperty("gamesOver", static_cast<int>(host.gamesOver));
  std::cout << "games over: " << host.gamesOver << "\n";
}

}  // namespace
}  // namespace gv
