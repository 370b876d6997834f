// SPDX-License-Identifier: GPL-3.0-or-later
// Mapsmith's level list with its pictures, for a pack of 1,000 levels (the delivered levels over and
// over, their schemes varied): every storage command rebuilds it. Measured: the pictures alone, at 3
// and 6 device pixels a cell (a screen of ratio 1 and one of ratio 2), once with the scheme
// pictures already shrunk and once from nothing (a fresh start); and the whole rebuild of the list
// widget. References in the same run: reading the same file's list (ListedLevelFile::Read), which
// each rebuild does anyway, and drawing the editor's surface once.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <random>

#include "editor/display/editor_drawing.h"
#include "editor/level_list_view.h"
#include "editor/level_thumbnails.h"
#include "shared/levelfile/level_file.h"
#include "shared/pictures/picture_library.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 1000;

std::vector<gv::LevelRecord> ThousandLevels() {
  std::vector<gv::LevelRecord> delivered;
  const auto header = gv::ReadLevelHeader(GV_LEVEL_DAT);
  for (int n = 1; header.ok() && n <= header.value.levelCount; ++n) {
    if (const auto level = gv::ReadLevel(GV_LEVEL_DAT, n); level.ok()) delivered.push_back(level.value);
  }
  std::vector<gv::LevelRecord> levels;
  if (delivered.empty()) return levels;
  for (int i = 0; i < kLevels; ++i) {
    gv::LevelRecord level = delivered[static_cast<std::size_t>(i) % delivered.size()];
    // Every one of the ten schemes of each kind comes up.
    level.schemes = {static_cast<std::uint8_t>(i % 10), static_cast<std::uint8_t>((i / 10) % 10),
                     static_cast<std::uint8_t>((i / 3) % 10), static_cast<std::uint8_t>((i / 7) % 10)};
    levels.push_back(level);
  }
  return levels;
}

const fs::path kImages = fs::path(GV_PROGRAM_DIR) / "gobbler" / "image";

gv::LevelThumbnails Thumbnails() {
  gv::PictureResult shield = gv::LoadPicture(kImages, "item\\Protect.bmp", QSize(22, 22), true);
  return gv::LevelThumbnails(kImages, shield.image);
}

void BM_ReadTheListReference(benchmark::State& state) {
  const auto levels = ThousandLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  const fs::path file = fs::temp_directory_path() / ("gv-list-bench-" + std::to_string(std::random_device()()) + ".gvpack");
  {
    std::ofstream out(file, std::ios::binary);
    const gv::RecordBytes header = gv::EncodeHeader(gv::MakeGameHeader(kLevels));
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    for (const gv::LevelRecord& level : levels) {
      const gv::RecordBytes record = gv::EncodeLevel(level);
      out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(gv::ListedLevelFile::Read(file));
  fs::remove(file);
}
BENCHMARK(BM_ReadTheListReference)->Unit(benchmark::kMillisecond);

// A second reference: the editor's surface drawn once, as every change of the working level does.
void BM_DrawTheSurfaceReference(benchmark::State& state) {
  const auto levels = ThousandLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  gv::EditorSprites sprites;
  gv::SchemePictures schemes;
  if (!gv::LoadEditorSprites(sprites, kImages).empty() || !gv::LoadSchemes(schemes, kImages, levels[0].schemes).empty()) {
    return state.SkipWithError("the program folder's pictures are missing");
  }
  for (auto _ : state) benchmark::DoNotOptimize(gv::RenderEditorSurface(levels[0], sprites, schemes, false));
}
BENCHMARK(BM_DrawTheSurfaceReference)->Unit(benchmark::kMillisecond);

// The 1,000 pictures at state.range(0) device pixels a cell, the scheme pictures already shrunk.
void BM_ThousandPictures(benchmark::State& state) {
  const auto levels = ThousandLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  const int cell = static_cast<int>(state.range(0));
  gv::LevelThumbnails thumbnails = Thumbnails();
  for (const gv::LevelRecord& level : levels) thumbnails.Draw(level, cell, cell / 3.0);
  for (auto _ : state) {
    for (const gv::LevelRecord& level : levels) benchmark::DoNotOptimize(thumbnails.Draw(level, cell, cell / 3.0));
  }
}
BENCHMARK(BM_ThousandPictures)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// The same from a fresh start: the scheme pictures loaded from disk and shrunk first.
void BM_ThousandPicturesFromAFreshStart(benchmark::State& state) {
  const auto levels = ThousandLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  const int cell = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gv::LevelThumbnails thumbnails = Thumbnails();
    for (const gv::LevelRecord& level : levels) benchmark::DoNotOptimize(thumbnails.Draw(level, cell, cell / 3.0));
  }
}
BENCHMARK(BM_ThousandPicturesFromAFreshStart)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond);

// The whole rebuild of lvlView after a storage command: 1,000 nodes with their names and pictures.
void BM_RebuildTheListWidget(benchmark::State& state) {
  const auto levels = ThousandLevels();
  if (levels.empty()) return state.SkipWithError("no delivered level.dat");
  std::vector<std::string> names;
  for (const gv::LevelRecord& level : levels) names.push_back(gv::FieldText(level.name));
  gv::LevelThumbnails thumbnails = Thumbnails();
  gv::LevelListView view(nullptr);
  view.setThumbnails(&thumbnails);
  view.resize(121, 418);
  view.show();
  view.showLevels(names, levels);
  for (auto _ : state) {
    view.showLevels(names, levels);
    // The list lays out and paints what shows, as after every command.
    view.repaint();
  }
}
BENCHMARK(BM_RebuildTheListWidget)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
