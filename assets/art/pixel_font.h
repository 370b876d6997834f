// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chunky 5 x 7 block font for the title and pause pictures, so that their lettering is pixel art
// like the sprites and does not depend on the fonts installed on the build machine.

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <string_view>

namespace gv::art {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;

/// How a text is drawn: each font pixel becomes a `block` x `block` square.
struct PixelTextStyle {
  int block = 2;
  int spacing = 1;           // empty font pixels between letters
  QColor top;                // fill colour of the glyph's top row
  QColor bottom;             // fill colour of its bottom row (a vertical gradient between the two)
  QColor outline;            // drawn `outlineWidth` pixels around every block; invalid for none
  int outlineWidth = 0;
  QColor shadow;             // a drop shadow `shadowOffset` pixels down and right; invalid for none
  int shadowOffset = 0;
};

/// Width in pixels of `text` drawn in `style` (outline and shadow not included).
int PixelTextWidth(std::string_view text, const PixelTextStyle& style);
/// Height in pixels of one line in `style`.
int PixelTextHeight(const PixelTextStyle& style);

/// Draws `text` with its top-left corner at `topLeft`. Unknown characters draw as blanks.
void DrawPixelText(QPainter& painter, QPoint topLeft, std::string_view text, const PixelTextStyle& style);
/// Draws `text` centred on the column `centreX`, with its top at `top`.
void DrawPixelTextCentred(QPainter& painter, int centreX, int top, std::string_view text,
                          const PixelTextStyle& style);

}  // namespace gv::art
