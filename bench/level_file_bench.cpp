// SPDX-License-Identifier: GPL-3.0-or-later
// Level file: loading one level, and inserting or deleting in the middle of a 1,000-level file;
// the snapshot the editor takes of the whole file (a hash of its 461,461 bytes) and Select, which
// checks it. References measured in the same run: a bare open + read + close of one record, a memcpy
// of the whole file, and an atomic rewrite of the same file without any record moves (the floor of
// every atomic change).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "game/world/level/level_loader.h"
#include "shared/levelfile/level_file.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  fs::path program;
  fs::path file;
  std::vector<std::uint8_t> bytes;

  explicit Fixture(int levels) {
    program = fs::temp_directory_path() / ("gv-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(program / "gobbler" / "game");
    file = program / "gobbler" / "game" / "level.dat";
    const gv::RecordBytes header = gv::EncodeHeader(gv::MakeGameHeader(static_cast<std::int16_t>(levels)));
    bytes.assign(header.begin(), header.end());
    gv::LevelRecord level = gv::BlankLevel();
    for (int i = 0; i < gv::kCellCount; ++i) level.board[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 5);
    for (int k = 0; k < levels; ++k) {
      const gv::RecordBytes r = gv::EncodeLevel(level);
      bytes.insert(bytes.end(), r.begin(), r.end());
    }
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
  }
  ~Fixture() { fs::remove_all(program); }
};

void BM_ReadOneRecordReference(benchmark::State& state) {
  Fixture f(1000);
  std::uint8_t record[gv::kRecordSize];
  for (auto _ : state) {
    const int fd = ::open(f.file.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::pread(fd, record, sizeof record, 500 * static_cast<off_t>(gv::kRecordSize)));
    ::close(fd);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ReadOneRecordReference);

void BM_LoadLevel(benchmark::State& state) {
  Fixture f(1000);
  gv::World world;
  gv::InitGameData(world, f.program);
  for (auto _ : state) {
    auto result = gv::LoadLevel(world, 500, {});
    benchmark::DoNotOptimize(result);
    if (!result.ok()) state.SkipWithError(result.message.c_str());
  }
}
BENCHMARK(BM_LoadLevel);

void BM_CopyWholeFileReference(benchmark::State& state) {
  Fixture f(1000);
  std::vector<std::uint8_t> copy(f.bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), f.bytes.data(), f.bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_CopyWholeFileReference)->Unit(benchmark::kMicrosecond);

void BM_HashWholeFileOf1000(benchmark::State& state) {
  Fixture f(1000);
  for (auto _ : state) benchmark::DoNotOptimize(gv::ContentHash(f.bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.bytes.size()));
}
BENCHMARK(BM_HashWholeFileOf1000)->Unit(benchmark::kMicrosecond);

// Select in the editor: the whole file read and its snapshot compared, then one level decoded.
void BM_SelectFromAListOf1000(benchmark::State& state) {
  Fixture f(1000);
  const auto listed = gv::ListedLevelFile::Read(f.file);
  if (!listed.ok()) state.SkipWithError("no list");
  for (auto _ : state) {
    auto level = listed.value.ReadLevel(500);
    benchmark::DoNotOptimize(level);
    if (!level.ok()) state.SkipWithError(level.status.Message().c_str());
  }
}
BENCHMARK(BM_SelectFromAListOf1000)->Unit(benchmark::kMicrosecond);

void BM_AtomicRewriteReference(benchmark::State& state) {
  Fixture f(1000);
  for (auto _ : state) {
    if (!gv::WriteFileAtomically(f.file, f.bytes).ok()) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_AtomicRewriteReference)->Unit(benchmark::kMicrosecond);

void BM_InsertInTheMiddleOf1000(benchmark::State& state) {
  Fixture f(1000);
  for (auto _ : state) {
    if (!gv::InsertLevel(f.file, 500).ok()) state.SkipWithError("insert failed");
    state.PauseTiming();
    (void)gv::DeleteLevel(f.file, 500);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertInTheMiddleOf1000)->Unit(benchmark::kMicrosecond);

void BM_DeleteInTheMiddleOf1000(benchmark::State& state) {
  Fixture f(1000);
  for (auto _ : state) {
    if (!gv::DeleteLevel(f.file, 500).ok()) state.SkipWithError("delete failed");
    state.PauseTiming();
    (void)gv::InsertLevel(f.file, 500);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteInTheMiddleOf1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
