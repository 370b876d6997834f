#pragma once
// Painting the board of the working level: cells under the mouse, single cells and spreads.

#include <cstdint>
#include <string>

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

/// The name of a painting step with tool `code`: "Paint Food", ..., "Erase".
std::string PaintStepName(std::int16_t code);
/// The name of a spread step with `code`: "Spread Clear/Empty", "Spread Food", ...
std::string SpreadStepName(std::int16_t code);

/// The status-bar text for a cell: "5,12", negative indices with their sign.
std::string CellPositionText(int x, int y);

}  // namespace gv
