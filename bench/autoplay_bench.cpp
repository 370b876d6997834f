// SPDX-License-Identifier: GPL-3.0-or-later
// The automated player's cost: ticks per second of games it plays, beside bare RunTick on the same
// level in the same run. The player thinks only before the ticks in which the Gobbler steps, so
// its cost per tick is what the played figure loses against the bare one.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/autoplay/auto_player.h"
#include "game/autoplay/difficulty_estimate.h"
#include "game/autoplay/headless_game.h"
#include "game/autoplay/maze_graph.h"
#include "game/autoplay/player_profiles.h"
#include "bench/keep_playing.h"
#include "game/world/flow/tick.h"
#include "game/world/rules/character_reset.h"
#include "game/world/rules/gobbler_moves.h"

namespace gv::autoplay {
namespace {

// A delivered level from the middle of the curve (level 8, Arcade Nights): a busy maze, quick ghosts.
LevelRecord BenchLevel() {
  const LevelFileLevels file = ReadLevelsToPlay(GV_LEVEL_DAT, 8, 8);
  if (!file.problem.empty()) {
    std::fprintf(stderr, "autoplay_bench: %s\n", file.problem.c_str());
    std::exit(1);
  }
  return file.levels.front();
}

// Reference: one tick, the Gobbler steered by a key now and then as in the world's benchmark.
void BM_BareTick(benchmark::State& state) {
  World world;
  StartGame(world, BenchLevel(), PlaySettings{}, 1);
  const Grid fullBoard = world.board;
  const std::int16_t fullFood = world.session.foodLeft;
  QuietHost host;
  std::uint32_t keys = 12345;
  for (auto _ : state) {
    keys = keys * 1103515245u + 12345u;
    if ((keys >> 16) % 64 == 0) KeyDown(world, static_cast<ArrowKey>((keys >> 8) % 4));
    RunTick(world, host);
    bench::KeepPlaying(world, fullBoard, fullFood);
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
  QuietHost host;
  long decisions = 0;
  for (auto _ : state) {
    decisions += GobblerStepsNextTick(world) ? 1 : 0;
    player.BeforeTick(world);
    RunTick(world, host);
    bench::KeepPlaying(world, fullBoard, fullFood);
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["decisions/tick"] =
      benchmark::Counter(static_cast<double>(decisions) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayedTick);

// The same with each named player: what reaction time (a view of the ghosts kept every tick),
// foresight and mistakes add to the careful player's cost.
void BM_ProfilePlayedTick(benchmark::State& state) {
  const PlayerProfile& profile = PlayerProfiles()[static_cast<std::size_t>(state.range(0))];
  const LevelRecord level = BenchLevel();
  World world;
  StartGame(world, level, PlaySettings{}, 1);
  const MazeGraph graph(world.board);
  AutoPlayer player(graph, StyleOf(profile), 1);
  const Grid fullBoard = world.board;
  const std::int16_t fullFood = world.session.foodLeft;
  QuietHost host;
  for (auto _ : state) {
    player.BeforeTick(world);
    RunTick(world, host);
    if (world.session.gobblerDied) {
      // Another life at once: the benchmark measures playing, not the pause between lives.
      world.session.gobblerDied = false;
      ResetCharacters(world);
      player.NewLife();
    }
    bench::KeepPlaying(world, fullBoard, fullFood);
  }
  state.SetLabel(std::string(profile.name));
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProfilePlayedTick)->DenseRange(0, 2);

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
