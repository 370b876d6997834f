// SPDX-License-Identifier: GPL-3.0-or-later
// Compiles level texts into the delivered level.dat: a header with the game's magic, then one record
// per level in the order the texts are given. Refuses any level that would not be playable.
// Usage: levelc OUTPUT LEVEL.txt...

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shared/levelfile/atomic_file.h"
#include "shared/levelfile/level_record.h"
#include "shared/leveltext/level_rules.h"
#include "shared/leveltext/level_text.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: levelc OUTPUT LEVEL.txt...\n");
    return 2;
  }
  std::vector<gv::LevelRecord> levels;
  bool failed = false;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
      failed = true;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const gv::levels::ParsedLevel parsed = gv::levels::ParseLevelText(text.str());
    for (const std::string& e : parsed.errors) std::fprintf(stderr, "%s: %s\n", argv[i], e.c_str());
    if (!parsed.ok()) {
      failed = true;
      continue;
    }
    for (const std::string& p : gv::levels::LevelProblems(parsed.record)) {
      std::fprintf(stderr, "%s: %s\n", argv[i], p.c_str());
      failed = true;
    }
    levels.push_back(parsed.record);
  }
  if (failed) return 1;
  if (levels.size() > 32767) {
    std::fprintf(stderr, "levelc: too many levels\n");
    return 1;
  }

  std::vector<std::uint8_t> bytes;
  const auto header = gv::EncodeHeader(gv::MakeGameHeader(static_cast<std::int16_t>(levels.size())));
  bytes.insert(bytes.end(), header.begin(), header.end());
  for (const gv::LevelRecord& level : levels) {
    const auto record = gv::EncodeLevel(level);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  const gv::FileStatus status = gv::WriteFileAtomically(argv[1], bytes);
  if (!status) {
    std::fprintf(stderr, "levelc: %s\n", status.Message().c_str());
    return 1;
  }
  std::printf("levelc: %zu levels written to %s\n", levels.size(), argv[1]);
  return 0;
}
