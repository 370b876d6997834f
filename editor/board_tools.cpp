#include "editor/board_tools.h"

#include <cmath>

namespace gv {

int CellIndexOf(double pixel) {
  const double cell = std::floor(pixel / kCellPixels);
  // Far-off positions still give a whole number that no board has.
  if (cell < -1e6) return -1000000;
  if (cell > 1e6) return 1000000;
  return static_cast<int>(cell);
}

bool SetBoardCell(LevelRecord& level, int x, int y, std::int16_t code) {
  if (x < 0 || x >= kGridSize || y < 0 || y >= kGridSize) return false;
  const auto byte = static_cast<std::uint8_t>(code);
  if (level.cell(x, y) == byte) return false;
  level.cell(x, y) = byte;
  return true;
}

void SpreadBoard(LevelRecord& level, std::int16_t code) {
  for (int y = 0; y < kGridSize; ++y) {
    for (int x = 0; x < kGridSize; ++x) level.cell(x, y) = static_cast<std::uint8_t>(code);
  }
}

std::string CellPositionText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace gv
