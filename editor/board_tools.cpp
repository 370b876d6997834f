// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/board_tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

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

std::vector<BoardCell> CellsCrossed(double x0, double y0, double x1, double y1) {
  // Far-off points (a pointer grabbed far outside the surface) stay whole numbers no board has.
  for (double* v : {&x0, &y0, &x1, &y1}) *v = std::clamp(*v, -1e6, 1e6);
  const BoardCell first{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0))};
  const BoardCell last{static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1))};
  std::vector<BoardCell> cells{first};
  if (first == last) return cells;
  const double dx = x1 - x0, dy = y1 - y0;
  // No pointer crosses a board many times over between two reports; such a jump is only its ends.
  if (std::abs(last.x - first.x) + std::abs(last.y - first.y) > 16 * kGridSize) {
    cells.push_back(last);
    return cells;
  }
  // A walk from cell border to cell border along the line: at each step the border it meets first.
  const int stepX = dx > 0 ? 1 : -1, stepY = dy > 0 ? 1 : -1;
  const double inf = std::numeric_limits<double>::infinity();
  const double deltaX = dx != 0 ? 1.0 / std::abs(dx) : inf;
  const double deltaY = dy != 0 ? 1.0 / std::abs(dy) : inf;
  double nextX = dx != 0 ? (dx > 0 ? first.x + 1 - x0 : x0 - first.x) * deltaX : inf;
  double nextY = dy != 0 ? (dy > 0 ? first.y + 1 - y0 : y0 - first.y) * deltaY : inf;
  BoardCell at = first;
  while (at != last) {
    // Rounding must never carry the walk past the last cell's column or row.
    const bool alongX = at.y == last.y || (at.x != last.x && nextX < nextY);
    if (alongX) {
      at.x += stepX;
      nextX += deltaX;
    } else {
      at.y += stepY;
      nextY += deltaY;
    }
    cells.push_back(at);
  }
  return cells;
}

void FloodFill(LevelRecord& level, int x, int y, std::int16_t code) {
  if (x < 0 || x >= kGridSize || y < 0 || y >= kGridSize) return;
  const auto to = static_cast<std::uint8_t>(code);
  const std::uint8_t from = level.cell(x, y);
  if (from == to) return;
  std::vector<BoardCell> todo{{x, y}};
  level.cell(x, y) = to;
  while (!todo.empty()) {
    const BoardCell c = todo.back();
    todo.pop_back();
    for (const BoardCell n : {BoardCell{c.x + 1, c.y}, BoardCell{c.x - 1, c.y}, BoardCell{c.x, c.y + 1}, BoardCell{c.x, c.y - 1}}) {
      if (n.x < 0 || n.x >= kGridSize || n.y < 0 || n.y >= kGridSize || level.cell(n.x, n.y) != from) continue;
      level.cell(n.x, n.y) = to;
      todo.push_back(n);
    }
  }
}

void FillRectangle(LevelRecord& level, BoardCell a, BoardCell b, std::int16_t code) {
  const int left = std::max(std::min(a.x, b.x), 0), right = std::min(std::max(a.x, b.x), kGridSize - 1);
  const int top = std::max(std::min(a.y, b.y), 0), bottom = std::min(std::max(a.y, b.y), kGridSize - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) level.cell(x, y) = static_cast<std::uint8_t>(code);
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

std::string FillStepName(std::int16_t code) { return code == 0 ? "Erase Area" : "Fill " + CodeName(code); }

std::string RectangleStepName(std::int16_t code) { return code == 0 ? "Erase Rectangle" : "Rectangle " + CodeName(code); }

std::string ToolTipText(std::string_view label, std::int16_t code) {
  const std::string what = code == 0 ? "Erase cells" : std::string(label) + ": paint cells";
  return what + "\nClick or drag to paint cell by cell\nCtrl+click: fill the clicked area\nShift+drag: fill a rectangle";
}

std::string CellPositionText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace gv
