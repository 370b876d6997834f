#include "editor/difficulty.h"

#include <cmath>
#include <cstdio>

namespace gv {

std::string DifficultyText(const DifficultyFigures& figures) {
  char text[200];
  std::snprintf(text, sizeof text,
                "Difficulty (the automated player, %d games): cleared in one life %d %%, first life lasts %.1f s on "
                "average.",
                figures.games, static_cast<int>(std::lround(100 * figures.clearedInOneLife)),
                figures.meanSecondsFirstLife);
  return text;
}

std::string DifficultyNotMeasuredText() {
  return "Difficulty: not measured while the level has problems; the automated player tries only playable levels.";
}

bool PlaysTheSame(const LevelRecord& a, const LevelRecord& b) {
  LevelRecord x = a;
  x.name = b.name;
  x.reserved = b.reserved;
  return x == b;
}

}  // namespace gv
