// SPDX-License-Identifier: GPL-3.0-or-later
// The game without a window: nanoseconds per tick on a busy level, and the ticks per second of
// whole headless games, each beside a reference measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "bench/keep_playing.h"
#include "game/world/level/level_loader.h"
#include "game/world/flow/main_loop.h"
#include "game/world/flow/tick.h"
#include "game/world/rules/gobbler_moves.h"
#include "shared/levelfile/atomic_file.h"
#include "game/world/rules/character_reset.h"

namespace gv {
namespace {

namespace fs = std::filesystem;

// A busy level: corridors full of food, four shield pellets, four ghosts that decide every tick or
// every second tick, and items coming and going.
LevelRecord BusyLevel() {
  static const char* const kRows[kGridSize] = {
      "#########.#########", "#o.......#.......o#", "#.##.###.#.###.##.#", "#.................#",
      "#.##.#.#####.#.##.#", "#....#...#...#....#", "####.### # ###.####", "   #.#       #.#   ",
      "####.# ## ## #.####", "    .  #   #  .    ", "####.# ##### #.####", "   #.#       #.#   ",
      "####.# ##### #.####", "#........#........#", "#.##.###.#.###.##.#", "#o.#.....G.....#.o#",
      "##.#.#.#####.#.#.##", "#....#...#...#....#", "#########.#########",
  };
  LevelRecord level = BlankLevel();
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) {
      const char c = kRows[y][x];
      level.cell(x, y) = static_cast<std::uint8_t>(c == '#' ? FileCell::Wall1 : c == '.' ? FileCell::Food
                                                                            : c == 'o' ? FileCell::ShieldPellet
                                                                                       : FileCell::Empty);
    }
  }
  level.gobbler = GobblerSetup{.moveDelay = 3, .drunkMoveDelay = 8, .startX = 9, .startY = 15, .startDirX = -1,
                               .startDirY = 0, .shieldTime = 40, .drunkTime = 15};
  const std::uint8_t starts[4][2] = {{9, 7}, {8, 9}, {9, 9}, {10, 9}};
  for (std::size_t g = 0; g < 4; ++g) {
    level.ghosts[g] = GhostSetup{.startX = starts[g][0], .startY = starts[g][1],
                                 .moveDelay = static_cast<std::int16_t>(1 + g % 2), .sickMoveDelay = 3};
  }
  level.items = {ItemSetup{.appearTime = 60, .delay = 40, .amount = 30000}, ItemSetup{.appearTime = 50, .delay = 30, .amount = 30000},
                 ItemSetup{.appearTime = 80, .delay = 70, .amount = 30000}, ItemSetup{.appearTime = 20, .delay = 200, .amount = 30000}};
  return level;
}

// A program folder with a level.dat of the busy level, removed at the end.
class ProgramFolder {
public:
  ProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "gv-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    m_path = pattern;
    fs::create_directories(m_path / "gobbler" / "game");
    std::vector<std::uint8_t> bytes;
    const RecordBytes header = EncodeHeader(MakeGameHeader(1));
    const RecordBytes record = EncodeLevel(BusyLevel());
    bytes.insert(bytes.end(), header.begin(), header.end());
    bytes.insert(bytes.end(), record.begin(), record.end());
    if (!WriteFileAtomically(m_path / "gobbler" / "game" / "level.dat", bytes)) throw std::runtime_error("no level.dat");
  }
  ~ProgramFolder() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  const fs::path& path() const { return m_path; }

private:
  fs::path m_path;
};

// A window that shows nothing: every Present does nothing, every wait returns at once.
class NullHost : public Host {
public:
  explicit NullHost(World& world, long tickLimit = 0) : m_world(world), m_tickLimit(tickLimit) {}
  long ticks = 0;

  void Yield() override { Act(); }
  void WaitForEvents() override {
    if (m_nameEntryOpen) {
      m_nameEntryOpen = false;
      m_world.session.highScoreName = "bench";
      m_world.session.nameEntryDone = true;
    }
    m_world.session.newGameRequested = true;
  }
  void EndOfTick() override {
    if (++ticks == m_tickLimit) throw ProgramEnd{};
    Act();
  }
  void StartDrawing() override {}
  void SetViewSize(int) override {}
  bool IsPaused() override { return m_paused; }
  void SetPaused(bool paused) override { m_paused = paused; }
  void SetMenuState(MenuState) override {}
  void ShowStatus(const std::string& life, const std::string& score) override {
    benchmark::DoNotOptimize(life.data());
    benchmark::DoNotOptimize(score.data());
  }
  Problem LoadSchemes(const SchemeSet&) override { return {}; }
  void PresentTitle() override {}
  void PresentFrame(const Grid& layer) override { benchmark::DoNotOptimize(layer.cells.data()); }
  void WaitPauseStep() override { m_paused = false; }
  void PresentPause(int, int) override {}
  void PresentHallOfFame(const HighScoreTable&) override {}
  void OpenNameEntry() override { m_nameEntryOpen = true; }
  void ReportLevelNotLoaded(const Problem&) override {}
  void ReportHighScoresProblem(const Problem&) override {}

private:
  void Act() {
    // A key now and then, as a player would press them.
    if (m_keys() % 64 == 0) KeyDown(m_world, static_cast<ArrowKey>(m_keys() % 4));
  }

  World& m_world;
  long m_tickLimit;
  std::minstd_rand m_keys{12345};
  bool m_paused = false;
  bool m_nameEntryOpen = false;
};

// Reference: the loop itself, with nothing in it.
void BM_EmptyLoop(benchmark::State& state) {
  long n = 0;
  for (auto _ : state) {
    ++n;
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_EmptyLoop);

// Reference: copying one grid, the size of the frame's display layer.
void BM_CopyGrid(benchmark::State& state) {
  Grid from, to;
  from.Fill(CellFood);
  for (auto _ : state) {
    benchmark::DoNotOptimize(from.cells.data());
    to = from;
    benchmark::DoNotOptimize(to.cells.data());
  }
}
BENCHMARK(BM_CopyGrid);

// One tick on the busy level: actor layer and items, the Gobbler, four ghosts, the collisions,
// the display layer and the status texts; the host presents nothing.
void BM_RunTick(benchmark::State& state) {
  ProgramFolder folder;
  World world;
  InitGameData(world, folder.path());
  world.random.seed(1);
  if (!LoadLevel(world, 1, nullptr).ok()) {
    state.SkipWithError("the busy level does not load");
    return;
  }
  ResetCharacters(world);
  const Grid fullBoard = world.board;
  const std::int16_t fullFood = world.session.foodLeft;
  NullHost host(world);
  long decisions = 0;
  for (auto _ : state) {
    RunTick(world, host);
    bench::KeepPlaying(world, fullBoard, fullFood);
    decisions += world.ghost(1).stepCounter == 0;
  }
  state.counters["ghost1 decisions/tick"] =
      benchmark::Counter(static_cast<double>(decisions) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RunTick);

// Whole headless games, back to back: title, ticks, deaths, game over, name entry, High.dat.
void BM_HeadlessGames(benchmark::State& state) {
  ProgramFolder folder;
  const long ticksPerRun = state.range(0);
  long ticks = 0;
  for (auto _ : state) {
    World world;
    world.random.seed(7);
    NullHost host(world, ticksPerRun);
    try {
      MainLoop(world, host, folder.path());
    } catch (const ProgramEnd&) {
    }
    ticks += host.ticks;
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
  state.counters["s/tick"] = benchmark::Counter(static_cast<double>(ticks),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessGames)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gv

BENCHMARK_MAIN();
