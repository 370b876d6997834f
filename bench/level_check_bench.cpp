// SPDX-License-Identifier: GPL-3.0-or-later
// The level check, which the editor runs on every change of the surface while its window is open:
// on each delivered level, and on an open board (the largest region to flood). Reference measured in
// the same run: encoding the same record into its 461 bytes.

#include <benchmark/benchmark.h>

#include <vector>

#include "shared/levelfile/level_file.h"
#include "shared/leveltext/level_rules.h"

namespace {

std::vector<gv::LevelRecord> DeliveredLevels() {
  std::vector<gv::LevelRecord> levels;
  const auto header = gv::ReadLevelHeader(GV_LEVEL_DAT);
  for (int n = 1; header.ok() && n <= header.value.levelCount; ++n) {
    if (const auto level = gv::ReadLevel(GV_LEVEL_DAT, n); level.ok()) levels.push_back(level.value);
  }
  return levels;
}

void BM_EncodeRecordReference(benchmark::State& state) {
  const auto levels = DeliveredLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(gv::EncodeLevel(levels[i++ % levels.size()]));
}
BENCHMARK(BM_EncodeRecordReference);

void BM_CheckDeliveredLevel(benchmark::State& state) {
  const auto levels = DeliveredLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  std::size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(gv::levels::CheckLevel(levels[i++ % levels.size()]));
}
BENCHMARK(BM_CheckDeliveredLevel);

void BM_CheckOpenBoard(benchmark::State& state) {
  gv::LevelRecord level = gv::BlankLevel();
  level.board.fill(static_cast<std::uint8_t>(gv::FileCell::Food));
  for (auto _ : state) benchmark::DoNotOptimize(gv::levels::CheckLevel(level));
}
BENCHMARK(BM_CheckOpenBoard);

}  // namespace

BENCHMARK_MAIN();
