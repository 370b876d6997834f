// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting the board of the working level: cells under the mouse, single cells and spreads.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv {

/// Pixel size of one cell on the surface.
inline constexpr int kCellPixels = 22;
/// Side of the surface in pixels (19 cells of 22).
inline constexpr int kSurfacePixels = kGridSize * kCellPixels;

/// The cell index of a pixel coordinate, rounding toward minus infinity (-1 is cell -1).
int CellIndexOf(double pixel);

/// Writes `code` into cell (x, y); indices outside 0..18 are ignored. True when the cell changed.
bool SetBoardCell(LevelRecord& level, int x, int y, std::int16_t code);

/// Writes `code` into all 361 cells.
void SpreadBoard(LevelRecord& level, std::int16_t code);

/// A cell of the board by column and row (either may lie off the board).
struct BoardCell {
  int x = 0;
  int y = 0;
  bool operator==(const BoardCell&) const = default;
};

/// Every cell the straight line from (x0, y0) to (x1, y1) passes through, in order from the first
/// point's cell to the last point's, each one a side-neighbour of the one before. Coordinates are in
/// cells (pixel / kCellPixels). A line longer than the board many times over gives only its ends.
std::vector<BoardCell> CellsCrossed(double x0, double y0, double x1, double y1);

/// Writes `code` into the region of cell (x, y): the cells that hold the same code as it and are
/// joined to it through side-neighbours on the board. A cell off the board changes nothing.
void FloodFill(LevelRecord& level, int x, int y, std::int16_t code);

/// Writes `code` into every cell of the rectangle with corners `a` and `b` (in either order),
/// clipped to the board.
void FillRectangle(LevelRecord& level, BoardCell a, BoardCell b, std::int16_t code);

/// The name of a painting step with tool `code`: "Paint Food", ..., "Erase".
std::string PaintStepName(std::int16_t code);
/// The name of a spread step with `code`: "Spread Clear/Empty", "Spread Food", ...
std::string SpreadStepName(std::int16_t code);
/// The name of a flood fill with tool `code`: "Fill Food", ..., "Erase Area".
std::string FillStepName(std::int16_t code);
/// The name of a rectangle fill with tool `code`: "Rectangle Food", ..., "Erase Rectangle".
std::string RectangleStepName(std::int16_t code);

/// A toolbar button: its label and the tool it paints with.
struct ToolButton {
  const char* label;
  std::int16_t tool;
};
/// The toolbar's buttons, left to right.
inline constexpr ToolButton kToolButtons[] = {{"Food", 1}, {"Shield", 2}, {"Wall 1", 3}, {"Wall 2", 4}, {"Erase", 0}};

/// The tool tip of a toolbar button: what it paints and how the mouse paints with it.
std::string ToolTipText(std::string_view label, std::int16_t code);

/// The status-bar text for a cell: "5,12", negative indices with their sign.
std::string CellPositionText(int x, int y);

}  // namespace gv
