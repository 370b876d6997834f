// SPDX-License-Identifier: GPL-3.0-or-later
// Records the test replays: real games of the automated player on a level file, each with the
// result it must reach. Usage: replaycorpus LEVELFILE FOLDER

#include <cstdio>

#include "tools/replaycorpus/replay_corpus.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: replaycorpus LEVELFILE FOLDER\n"
               "Records real games of the automated player on the levels of LEVELFILE into FOLDER\n"
               "(its old replays go), with the result each must reach in FOLDER/expected.txt.\n",
               stderr);
    return 2;
  }
  std::string problem;
  const std::vector<gv::corpus::RecordedGame> games = gv::corpus::RecordCorpus(argv[1], argv[2], problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "replaycorpus: %s\n", problem.c_str());
    return 1;
  }
  for (const gv::corpus::RecordedGame& game : games) {
    const gv::ReplayResult& r = game.replay.result;
    std::printf("%-26s from level %2d: score %7lld, level %2d, %7u ticks, %zu inputs\n", game.spec.name.c_str(),
                game.spec.startingLevel, 10LL * r.score, r.level, r.ticks, game.replay.events.size());
  }
  std::printf("%zu replays in %s\n", games.size(), argv[2]);
  return 0;
}
