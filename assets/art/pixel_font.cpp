// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art/pixel_font.h"

#include "assets/art/art_common.h"

#include <array>
#include <cctype>

namespace gv::art {
namespace {

// Draws text as squares from a built-in table of letter shapes. DrawPixelText walks the text up to
// three times through ForEachBlock, for the shadow, the outline and the fill, and places a
// rectangle for each lit font pixel. The measuring functions use the same glyph size, spacing and
// block size as the walk, so centring agrees with what is drawn. Changing the advance in one place
// means changing it in the other.
struct Glyph {
  char ch;
  std::array<const char*, kGlyphHeight> rows;
};

// Upper-case letters only; lower-case text is drawn in capitals.
constexpr Glyph kGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
    {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
    {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
};

// Searches the table from the start and returns a pointer into it, or null for a character without
// a glyph. The space has no entry and takes this way too.
const Glyph* FindGlyph(char c) {
  // toupper is undefined for negative values, which a plain char can hold, hence the step through
  // unsigned char.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const Glyph& g : kGlyphs)
    if (g.ch == upper) return &g;
  return nullptr;
}

// One pass over every lit font pixel of the text.
template <class Fn>
void ForEachBlock(std::string_view text, const PixelTextStyle& style, Fn&& fn) {
  // With block 2 and spacing 1 a letter takes (5 + 1) * 2 = 12 pixels, so the second letter starts
  // at x = 12 and its third column at 16. The callback gets x in pixels but the row in font rows,
  // which the caller multiplies by the block size itself.
  const int advance = (kGlyphWidth + style.spacing) * style.block;
  int penX = 0;
  for (char c : text) {
    if (const Glyph* g = FindGlyph(c)) {
      for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
          if (g->rows[static_cast<std::size_t>(row)][col] == '#') fn(penX + col * style.block, row);
    }
    // Stands outside the glyph test, so a space or unknown character still takes up a full letter
    // width.
    penX += advance;
  }
}

}  // namespace

int PixelTextWidth(std::string_view text, const PixelTextStyle& style) {
  // Without this test the formula would give a negative width, as it takes off one gap.
  if (text.empty()) return 0;
  const int n = static_cast<int>(text.size());
  // The gap after the last letter does not count: two letters with block 2 and spacing 1 are (2 *
  // 6 - 1) * 2 = 22 pixels wide. The length is in bytes, so a multi-byte UTF-8 character counts as
  // several blanks, just as it is drawn.
  return (n * (kGlyphWidth + style.spacing) - style.spacing) * style.block;
}

// Text is a single line; a newline has no glyph and draws as a blank.
int PixelTextHeight(const PixelTextStyle& style) { return kGlyphHeight * style.block; }

void DrawPixelText(QPainter& painter, QPoint topLeft, std::string_view text, const PixelTextStyle& style) {
  painter.save();
  // Keeps the blocks hard-edged, so that their borders show no blended pixels.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  const int b = style.block;
  auto blockRect = [&](int x, int row, int grow, int offset) {
    // Turns a block position into a pixel rectangle. With b = 4 and grow = 1, it starts one pixel
    // further left and up and is 6 pixels wide and high, so the extra pixel shows on every side.
    return QRect(topLeft.x() + x - grow + offset, topLeft.y() + row * b - grow + offset, b + 2 * grow, b + 2 * grow);
  };
  // The shadow, the outline and the fill are separate passes over the whole text. Done letter by
  // letter, the outline of one letter could cover the fill of the letter before it.
  if (style.shadow.isValid() && style.shadowOffset > 0) {
    ForEachBlock(text, style, [&](int x, int row) {
      // The shadow grows by the outline width too, so it matches the outlined letter and not just
      // its fill.
      painter.fillRect(blockRect(x, row, style.outlineWidth, style.shadowOffset), style.shadow);
    });
  }
  if (style.outline.isValid() && style.outlineWidth > 0) {
    ForEachBlock(text, style, [&](int x, int row) {
      painter.fillRect(blockRect(x, row, style.outlineWidth, 0), style.outline);
    });
  }
  // Without a valid bottom colour, both ends of the gradient are the top colour and the letters
  // are flat.
  const QColor bottom = style.bottom.isValid() ? style.bottom : style.top;
  ForEachBlock(text, style, [&](int x, int row) {
    // Row 0 gives t = 0, row 3 gives 0.5 and row 6 gives 1, so the last row reaches the bottom
    // colour exactly. The test avoids a division by zero for a font one row high.
    const double t = kGlyphHeight > 1 ? static_cast<double>(row) / (kGlyphHeight - 1) : 0.0;
    painter.fillRect(blockRect(x, row, 0, 0), Mix(style.top, bottom, t));
  });
  painter.restore();
}

void DrawPixelTextCentred(QPainter& painter, int centreX, int top, std::string_view text,
                          const PixelTextStyle& style) {
  // A text 22 pixels wide centred on column 100 starts at 89. An odd width is rounded down before
  // it is subtracted. Outline and shadow do not shift the centre, as the width leaves them out.
  DrawPixelText(painter, QPoint(centreX - PixelTextWidth(text, style) / 2, top), text, style);
}

}  // namespace gv::art
