// SPDX-License-Identifier: GPL-3.0-or-later
// Replays: what recording costs a tick (a tick through the recorder beside the same tick through a
// bare host), and how fast --verify-replay plays a recorded game (ticks per second beside bare
// ticks on the same level). Figures read as ratios to their references.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/world/flow/quiet_host.h"
#include "game/world/flow/replay_flow.h"
#include "game/world/flow/tick.h"
#include "game/world/level/level_loader.h"
#include "game/world/replay/replay_recorder.h"
#include "game/world/replay/replay_store.h"
#include "game/world/rules/character_reset.h"
#include "game/world/rules/gobbler_moves.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

const fs::path kLevels = GV_LEVEL_DAT;
const fs::path kReplay = fs::path(GV_REPLAY_CORPUS) / "level-01.gvr";

// Delivered level 1, the characters on their start cells; a key now and then keeps the Gobbler going.
bool Ready(World& world) {
  InitGameData(world, {});
  world.session.levelFile = kLevels;
  world.random.seed(1);
  if (!LoadLevel(world, 1, nullptr).ok()) return false;
  ResetCharacters(world);
  return true;
}

void Tick(World& world, Host& host, long n) {
  if (n % 37 == 0) KeyDown(world, static_cast<ArrowKey>(n / 37 % 4));
  RunTick(world, host);
  host.EndOfTick();
  if (world.session.foodLeft <= 0 || world.session.gobblerDied) {
    world.session.gobblerDied = false;
    ResetCharacters(world);
  }
}

void BM_TickBare(benchmark::State& state) {
  World world;
  if (!Ready(world)) return state.SkipWithError("level 1 does not load");
  QuietHost host;
  long n = 0;
  for (auto _ : state) Tick(world, host, ++n);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickBare);

void BM_TickRecorded(benchmark::State& state) {
  World world;
  if (!Ready(world)) return state.SkipWithError("level 1 does not load");
  QuietHost quiet;
  ReplayRecorder host(quiet, world);
  long n = 0;
  for (auto _ : state) Tick(world, host, ++n);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TickRecorded);

// A whole recorded game of the test corpus, verified as --verify-replay does.
void BM_VerifyReplay(benchmark::State& state) {
  const FileResult<ReplayReading> read = ReadReplayFile(kReplay);
  if (!read.ok() || !read.value.ok()) return state.SkipWithError("the test replay cannot be read");
  long ticks = 0;
  for (auto _ : state) {
    const ReplayOutcome out = VerifyReplay(read.value.replay, kLevels);
    if (out.kind != ReplayOutcome::Kind::Reproduced) return state.SkipWithError(out.problem.message.c_str());
    ticks += out.played.ticks;
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifyReplay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gv

BENCHMARK_MAIN();
