// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing the working level: background, maze and, on request, the characters at their start cells.

#include <QImage>
#include <QRect>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/levelfile/level_record.h"
#include "shared/leveltext/level_rules.h"
#include "shared/pictures/picture_library.h"

class QPainter;

namespace gv {

/// The editor's fixed pictures, 22 x 22 and keyed.
struct EditorSprites {
  QImage ShieldPelletSprite;
  /// Mouth closed; up, down, left, right.
  std::array<QImage, 4> EditorGobblerSprites;
  /// Red, cyan, green, yellow; all facing up.
  std::array<QImage, 4> EditorGhostSprites;
};

/// The nine fixed pictures' file names, in loading order.
std::array<std::string_view, 9> EditorSpriteNames();

/// Loads the nine fixed pictures. On failure `sprites` is unchanged and the result names the file.
std::string LoadEditorSprites(EditorSprites& sprites, const std::filesystem::path& imageFolder);

/// The five pictures of the toolbar (SchemeList), 22 x 22 and keyed: 1 food, 2 shield pellet,
/// 3 wall 1, 4 wall 2 (the level's schemes), 5 the eraser icon.
using ToolPictures = std::array<QImage, 5>;

/// Loads the tool pictures for `schemes` and the drawing's scheme pictures, and replaces `tools` and
/// `drawing` only when every one of them loaded, so that the toolbar and the surface always show
/// the same schemes. On failure both are unchanged and the result names the file.
std::string LoadToolPictures(ToolPictures& tools, SchemePictures& drawing, const std::filesystem::path& imageFolder,
                             const SchemeSet& schemes);

/// The picture index 1..4 (up, down, left, right) of a start direction; a direction that is none of
/// the four units faces right, the way a new level faces.
int EditorGobblerDirection(int dirX, int dirY);

/// Composes the level onto `painter` over (0, 0)-(418, 418). An empty background shows black.
void DrawEditorSurface(QPainter& painter, const LevelRecord& level, const EditorSprites& sprites,
                       const SchemePictures& schemes, bool showChar);
/// The same composition drawn only over `area` (in pixels of the surface): the background there and
/// only the cells and characters it touches, so that a repaint of one cell costs one cell.
void DrawEditorSurface(QPainter& painter, const LevelRecord& level, const EditorSprites& sprites,
                       const SchemePictures& schemes, bool showChar, const QRect& area);

/// Marks cells over a drawn surface (the cells of a finding of the level check): a tinted square in
/// a frame that shows on every scheme. Cells off the board are skipped.
void DrawCellMarks(QPainter& painter, const std::vector<levels::BoardCell>& cells);

/// The colour of the marks' frame.
inline constexpr unsigned kCellMarkRgb = 0xFF00FF;

/// The same composition as a 418 x 418 picture.
QImage RenderEditorSurface(const LevelRecord& level, const EditorSprites& sprites, const SchemePictures& schemes,
                           bool showChar);

}  // namespace gv
