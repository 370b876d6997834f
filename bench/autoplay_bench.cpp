// The automated player's cost: ticks per second of games it plays, beside bare RunTick on the same
// level in the same run. The player thinks only before the ticks in which the Gobbler steps, so
// its cost per tick is what the played figure loses against the bare one.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/autoplay/auto_player.h"
#include "game/autoplay/headless_game.h"
#include "game/autoplay/maze_graph.h"
#include "game/world/flow/tick.h"
#include "game/world/rules/character_reset.h"
#include "game/world/rules/gobbler_moves.h"

namespace gv::autoplay {
namespace {

// A level of the delivered kind: loops and corridors, a ghost house, two tunnels, four shields.
LevelRecord BenchLevel() {
  static const char* const kRows[kGridSize] = {
      "###################", "#........#........#", "#*##.###.#.###.##*#", "#.................#",
      "#.##.#.#####.#.##.#", "#....#...#...#....#", "####.###.#.###.####", "####.#.......#.####",
      "####.#.##.##.#.####", ".......#...#.......", "####.#.#####.#.####", "####.#.......#.####",
      "####.#.#####.#.####", "#........#........#", "#.##.###.#.###.##.#", "#*.#.....G.....#.*#",
      "##.#.#.#####.#.#.##", "#....#...#...#....#", "###################",
  };
  LevelRecord level = BlankLevel();
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const char c = kRows[y][x];
      level.cell(x, y) = static_cast<std::uint8_t>(c == '#' ? FileCell::Wall1 : c == '.' ? FileCell::Food
                                                                            : c == '*' ? FileCell::ShieldPellet
                                                                                       : FileCell::Empty);
    }
  }
  level.gobbler = GobblerSetup{.moveDelay = 34, .drunkMoveDelay = 56, .startX = 9, .startY = 15, .startDirX = -1,
                               .startDirY = 0, .shieldTime = 60, .drunkTime = 30};
  const std::uint8_t starts[4][2] = {{9, 7}, {8, 9}, {9, 9}, {10, 9}};
  for (std::size_t g = 0; g < 4; ++g) {
    level.ghosts[g] = GhostSetup{.startX = starts[g][0], .startY = starts[g][1], .moveDelay = 40, .sickMoveDelay = 80};
  }
  level.items = {ItemSetup{.appearTime = 9600, .delay = 7200, .amount = 2}, ItemSetup{.appearTime = 7200, .delay = 4800, .amount = 3},
                 ItemSetup{.appearTime = 12720, .delay = 10800, .amount = 2}, ItemSetup{}};
  return level;
}

// What the main loop does between lives and levels, kept cheap: the level goes on for ever.
void KeepPlaying(World& world, const Grid& fullBoard, std::int16_t fullFood) {
  if (world.session.gobblerDied) {
    world.session.gobblerDied = false;
    ResetCharacters(world);
  }
  if (world.session.foodLeft == 0) {
    world.board = fullBoard;
    world.session.foodLeft = fullFood;
  }
}

// Reference: one tick, the Gobbler steered by a key now and then as in the world's benchmark.
void BM_BareTick(benchmark::State& state) {
  World world;
  StartGame(world, BenchLevel(), PlaySettings{}, 1);
  const Grid fullBoard = world.board;
  const std::int16_t fullFood = world.session.foodLeft;
  HeadlessHost host;
  std::uint32_t keys = 12345;
  for (auto _ : state) {
    keys = keys * 1103515245u + 12345u;
    if ((keys >> 16) % 64 == 0) KeyDown(world, static_cast<ArrowKey>((keys >> 8) % 4));
    RunTick(world, host);
    KeepPlaying(world, fullBoard, fullFood);
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareTick);

// One tick with the player's look before it.
void BM_PlayedTick(benchmark::State& state) {
  const LevelRecord level = BenchLevel();
  World world;
  StartGame(world, level, PlaySettings{}, 1);
  const MazeGraph graph(world.board);
  AutoPlayer player(graph);
  const Grid fullBoard = world.board;
  const std::int16_t fullFood = world.session.foodLeft;
  HeadlessHost host;
  long decisions = 0;
  for (auto _ : state) {
    decisions += GobblerStepsNextTick(world) ? 1 : 0;
    player.BeforeTick(world);
    RunTick(world, host);
    KeepPlaying(world, fullBoard, fullFood);
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["decisions/tick"] =
      benchmark::Counter(static_cast<double>(decisions) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayedTick);

// One decision alone, at the start of a life (the player sees the whole maze ahead).
void BM_Decision(benchmark::State& state) {
  World world;
  StartGame(world, BenchLevel(), PlaySettings{}, 1);
  const MazeGraph graph(world.board);
  AutoPlayer player(graph);
  for (auto _ : state) benchmark::DoNotOptimize(player.Choose(world));
}
BENCHMARK(BM_Decision);

// Building the maze graph: once per level, shared by all its games.
void BM_MazeGraph(benchmark::State& state) {
  World world;
  StartGame(world, BenchLevel(), PlaySettings{}, 1);
  for (auto _ : state) {
    const MazeGraph graph(world.board);
    benchmark::DoNotOptimize(graph.Distance(0, 1));
  }
  state.SetLabel("once per level");
}
BENCHMARK(BM_MazeGraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gv::autoplay

BENCHMARK_MAIN();
