// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as High.dat to the hall of fame, and arbitrary UTF-8 as the typed name.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "game/world/highscores/high_score_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path& ScratchFolder() {
  static const fs::path folder = [] {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path f = base / ("gv-fuzz-hs-" + std::to_string(::getpid()));
    fs::create_directories(f / "gobbler" / "game");
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first half is the file, the second half the name typed at game over.
  const std::size_t fileSize = size / 2;
  gv::World world;
  gv::InitGameData(world, ScratchFolder());
  {
    std::ofstream out(gv::HighScoreFilePath(world), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(fileSize));
  }
  (void)gv::LoadHighScores(world);
  for (const gv::HighScoreEntry& entry : world.highScores) (void)gv::HighScoreNameText(entry);
  const std::string_view name(reinterpret_cast<const char*>(data + fileSize), size - fileSize);
  const std::int32_t score = world.lowestHighScore < INT32_MAX ? world.lowestHighScore + 1 : INT32_MAX;
  (void)gv::InsertHighScore(world, name, static_cast<std::int16_t>(size), score);
  (void)gv::LoadHighScores(world);
  return 0;
}
