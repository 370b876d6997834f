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

namespace {

// What each board code is called on the toolbar and in the Spreads menu.
std::string CodeName(std::int16_t code) {
  switch (code) {
    case 1: return "Food";
    case 2: return "Shield";
    case 3: return "Wall 1";
    case 4: return "Wall 2";
    default: return "Code " + std::to_string(code);
  }
}

}  // namespace

std::string PaintStepName(std::int16_t code) { return code == 0 ? "Erase" : "Paint " + CodeName(code); }

std::string SpreadStepName(std::int16_t code) { return "Spread " + (code == 0 ? std::string("Clear/Empty") : CodeName(code)); }

std::string CellPositionText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace gv
