// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as level.dat to every reader, to LoadLevel, to the editor's checked
// commands and to the writers.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/world/level/level_loader.h"
#include "shared/levelfile/game_refusals.h"
#include "shared/levelfile/level_file.h"

namespace {

namespace fs = std::filesystem;

// One scratch program folder per process, on a memory file system where there is one.
const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("gv-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(f / "gobbler" / "game");
    return f;
  }();
  return folder;
}

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gv::World world;
  gv::InitGameData(world, ScratchFolder());
  const fs::path file = gv::LevelFilePath(world);
  Write(file, data, size);

  const int n = size > 0 ? static_cast<int>(data[0] % 8) - 1 : 1;
  (void)gv::ReadLevelHeader(file);
  (void)gv::ReadLevelList(file);
  (void)gv::ReadLevel(file, n);
  (void)gv::ReadLevelRecord(file, n);
  const gv::Problem loaded = gv::LoadLevel(world, static_cast<std::int16_t>(n), [](const gv::SchemeSet&) {
    return gv::Problem();
  });
  if (loaded.ok() && (world.gobbler.startX > 18 || world.gobbler.startY > 18)) __builtin_trap();

  // The editor's view of the file: the list as read, what the game refuses in it, the checked reads.
  const auto listed = gv::ListedLevelFile::Read(file);
  (void)gv::GameRefusals(listed.value.header(), listed.value.fileSize());
  (void)listed.value.ReadLevel(n);
  if (size % 5 == 0) {
    (void)listed.value.SaveLevel(n, gv::BlankLevel());
    return 0;
  }

  switch (size % 3) {
    case 0: (void)gv::InsertLevel(file, n); break;
    case 1: (void)gv::DeleteLevel(file, n); break;
    default: (void)gv::SaveLevel(file, n, gv::BlankLevel()); break;
  }
  (void)gv::ReadLevelList(file);
  return 0;
}
