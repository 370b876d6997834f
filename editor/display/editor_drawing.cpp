// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/editor_drawing.h"

#include <QPainter>

#include "editor/board_tools.h"

namespace gv {
namespace {

// Loads the editor's pictures and composes the board in layers: background, cell pictures, then on
// request the gobbler and the ghosts. Loaded pictures are gathered in local arrays and handed over
// after the last one succeeds, so a failure cannot leave a mixed set. The whole-surface overload
// and RenderEditorSurface both end in the overload that takes an area, which keeps partial and
// full repaints alike. DrawCellMarks is a separate layer to be painted afterwards.
constexpr QSize kSpriteSize(kCellPixels, kCellPixels);

// Cell (2, 1) covers pixels 44 to 65 across and 22 to 43 down.
QRect CellRect(int x, int y) { return {kCellPixels * x, kCellPixels * y, kCellPixels, kCellPixels}; }

bool OnBoard(int x, int y) { return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize; }

// A null picture draws nothing, so the background stays visible in that cell.
void DrawCell(QPainter& painter, int x, int y, const QImage& picture) {
  if (!picture.isNull()) painter.drawImage(CellRect(x, y), picture);
}

}  // namespace

// LoadEditorSprites splits this list by position: 0 is the shield pellet, 1 to 4 the gobbler's
// directions, 5 to 8 the ghosts. Reordering it would put pictures in the wrong slots.
std::array<std::string_view, 9> EditorSpriteNames() {
  return {"item\\Protect.bmp",    "gob\\close_up.bmp",    "gob\\close_dn.bmp",     "gob\\close_lf.bmp",
          "gob\\close_rg.bmp",    "ghost\\gred_up.bmp",   "ghost\\gcyan_up.bmp",   "ghost\\ggreen_up.bmp",
          "ghost\\gyellow_up.bmp"};
}

std::string LoadEditorSprites(EditorSprites& sprites, const std::filesystem::path& imageFolder) {
  std::array<QImage, 9> loaded;
  const auto names = EditorSpriteNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    PictureResult picture = LoadPicture(imageFolder, names[i], kSpriteSize, /*keyed=*/true);
    if (!picture) return picture.error;
    loaded[i] = picture.image;
  }
  sprites.ShieldPelletSprite = loaded[0];
  for (std::size_t d = 0; d < 4; ++d) sprites.EditorGobblerSprites[d] = loaded[1 + d];
  for (std::size_t g = 0; g < 4; ++g) sprites.EditorGhostSprites[g] = loaded[5 + g];
  return {};
}

std::string LoadToolPictures(ToolPictures& tools, SchemePictures& drawing, const std::filesystem::path& imageFolder,
                             const SchemeSet& schemes) {
  const SchemeFileNames names = SchemeFileNamesFor(schemes);
  // The toolbar asks for the food and wall files under the scheme names the game uses.
  ToolPictures pictures;
  // Each index is one below the cell code it pictures, so wall 1, code 3, sits at 2. The shield
  // pellet alone does not depend on the schemes.
  const std::array<std::string, 4> bitmaps{names.food, "item\\protect.bmp", names.wall1, names.wall2};
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    PictureResult picture = LoadPicture(imageFolder, bitmaps[i], kSpriteSize, /*keyed=*/true);
    if (!picture) return picture.error;
    pictures[i] = std::move(picture.image);
  }
  PictureResult eraser = LoadKeyedIcon(imageFolder, "schemes\\erase.ico", kSpriteSize);
  if (!eraser) return eraser.error;
  pictures[4] = std::move(eraser.image);
  // This step writes to `drawing` directly, so it comes after all the other loads that can fail;
  // `tools` is replaced only once it has succeeded.
  if (std::string error = LoadSchemes(drawing, imageFolder, schemes); !error.empty()) return error;
  tools = std::move(pictures);
  return {};
}

// Rows count downward, so dirY -1 faces up. The result is one more than the index into
// EditorGobblerSprites.
int EditorGobblerDirection(int dirX, int dirY) {
  if (dirX == 0 && dirY == -1) return 1;
  if (dirX == 0 && dirY == 1) return 2;
  if (dirX == -1 && dirY == 0) return 3;
  return 4;
}

void DrawEditorSurface(QPainter& painter, const LevelRecord& level, const EditorSprites& sprites,
                       const SchemePictures& schemes, bool showChar) {
  DrawEditorSurface(painter, level, sprites, schemes, showChar, QRect(0, 0, kSurfacePixels, kSurfacePixels));
}

void DrawEditorSurface(QPainter& painter, const LevelRecord& level, const EditorSprites& sprites,
                       const SchemePictures& schemes, bool showChar, const QRect& area) {
  // An area wholly off the surface gives an empty intersection and returns before the painter's
  // state is touched.
  const QRect part = area & QRect(0, 0, kSurfacePixels, kSurfacePixels);
  if (part.isEmpty()) return;
  painter.save();
  // Cells that reach beyond the area are drawn whole and clipped, so that every pixel comes out as
  // in the whole picture.
  painter.setClipRect(part, Qt::IntersectClip);
  if (schemes.background.isNull()) {
    painter.fillRect(part, Qt::black);
  } else if (schemes.background.size() == QSize(kSurfacePixels, kSurfacePixels)) {
    painter.drawImage(part.topLeft(), schemes.background, part);
  } else {
    // A background of another size is stretched over the whole surface and left to the clip, so a
    // partial repaint scales it exactly as a full one does.
    painter.drawImage(QRect(0, 0, kSurfacePixels, kSurfacePixels), schemes.background);
  }

  // QRect::right() is the last pixel inside, so x 22 with width 22 ends at 43 and gives column 1
  // alone. As `part` lies within the surface, the indices stay within 0 to 18.
  const int left = part.left() / kCellPixels, right = part.right() / kCellPixels;
  const int top = part.top() / kCellPixels, bottom = part.bottom() / kCellPixels;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      switch (level.cell(x, y)) {
        case 1: DrawCell(painter, x, y, schemes.food); break;
        case 2: DrawCell(painter, x, y, sprites.ShieldPelletSprite); break;
        case 3: DrawCell(painter, x, y, schemes.wall1); break;
        case 4: DrawCell(painter, x, y, schemes.wall2); break;
        // Code 0 and unknown codes leave the background showing.
        default: break;
      }
    }
  }

  if (showChar) {
    auto inPart = [&](int x, int y) { return OnBoard(x, y) && x >= left && x <= right && y >= top && y <= bottom; };
    const GobblerSetup& gob = level.gobbler;
    if (inPart(gob.startX, gob.startY)) {
      const int d = EditorGobblerDirection(gob.startDirX, gob.startDirY);
      DrawCell(painter, gob.startX, gob.startY, sprites.EditorGobblerSprites[static_cast<std::size_t>(d - 1)]);
    }
    // Ghosts come after the gobbler and in array order, so on a shared start cell the later
    // picture lies on top.
    for (std::size_t g = 0; g < level.ghosts.size(); ++g) {
      const GhostSetup& ghost = level.ghosts[g];
      if (inPart(ghost.startX, ghost.startY)) DrawCell(painter, ghost.startX, ghost.startY, sprites.EditorGhostSprites[g]);
    }
  }
  painter.restore();
}

QImage RenderEditorSurface(const LevelRecord& level, const EditorSprites& sprites, const SchemePictures& schemes,
                           bool showChar) {
  QImage image(kSurfacePixels, kSurfacePixels, QImage::Format_RGB32);
  QPainter painter(&image);
  DrawEditorSurface(painter, level, sprites, schemes, showChar);
  return image;
}

void DrawCellMarks(QPainter& painter, const std::vector<levels::BoardCell>& cells) {
  // fromRgb ignores the alpha bits, which are zero in this constant, so the frame is opaque; only
  // the tint is made translucent.
  const QColor frame = QColor::fromRgb(kCellMarkRgb);
  QColor tint = frame;
  tint.setAlpha(90);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const levels::BoardCell& c : cells) {
    if (!OnBoard(c.x, c.y)) continue;
    const QRect cell = CellRect(c.x, c.y);
    painter.fillRect(cell.adjusted(2, 2, -2, -2), tint);
    // A dark line outside the coloured one keeps the frame visible on light and on coloured schemes.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so shrinking by 1
    // keeps the line on pixels 0 and 21 of the cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(frame, 2));
    // The two-pixel pen straddles its rectangle and covers pixels 1 to 2 and 19 to 20, just inside
    // the dark line.
    painter.drawRect(cell.adjusted(2, 2, -2, -2));
  }
  painter.restore();
}

}  // namespace gv
