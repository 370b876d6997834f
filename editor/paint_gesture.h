// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the mouse does on the surface, without a window: a click or a drag paints cell by cell,
// Ctrl+click fills the clicked area, Shift+drag marks a rectangle that the release fills, and with
// No-Click Aid every move paints. Each event of the mouse comes in as a call and goes out as the
// change it makes, which the window hands to the undo history. Standard library only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/board_tools.h"
#include "editor/mapsmith_state.h"

namespace gv {

/// One change of the working level that an event of the mouse asks for.
struct PaintStep {
  /// The undo step's name: "Paint Food", "Erase Area", "Rectangle Wall 2".
  std::string name;
  std::function<void(LevelRecord&)> change;
  /// Steps of one stroke (one press-and-drag, one No-Click Aid run) make one undo step together;
  /// 0 is a step of its own.
  std::uint64_t stroke = 0;
};

/// The cells a rectangle covers, clipped to the board (corners inclusive).
struct CellRectangle {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CellRectangle&) const = default;
};

/// The keys held at a press that choose what the press does. Ctrl comes before Shift.
struct PressKeys {
  bool ctrl = false;
  bool shift = false;
};

class PaintGesture {
public:
  /// Hands out the stroke ids; each must differ from every id in use in the undo history.
  using StrokeSource = std::function<std::uint64_t()>;

  /// Paints with `state.CurrentTool` as it stands at each event.
  PaintGesture(const MapsmithState& state, StrokeSource newStroke);

  /// The first button went down over `cell`.
  std::optional<PaintStep> press(BoardCell cell, PressKeys keys);
  /// With a button held the pointer went on into `cell` (once for every cell crossed).
  std::optional<PaintStep> drag(BoardCell cell);
  /// The pointer moved over `cell`, with or without a button held.
  std::optional<PaintStep> move(BoardCell cell);
  /// The last button went up.
  std::optional<PaintStep> release();
  /// Escape: drops the rectangle being dragged; the rest of that drag paints nothing.
  void cancel();
  /// The pointer left the surface; a No-Click Aid run ends there unless a button is still held.
  void pointerLeft(bool buttonHeld);
  /// No-Click Aid turned on or off; either ends the run under way.
  void setNoClickAid(bool on);
  bool noClickAid() const { return m_noClickAid; }

  /// The rectangle being dragged, clipped to the board; nothing when none is, or it lies off the board.
  std::optional<CellRectangle> rectangle() const;
  /// A rectangle is being dragged (so Escape has something to drop).
  bool draggingRectangle() const { return m_drag == Drag::Rectangle; }

private:
  enum class Drag { None, Paint, Spent, Rectangle };  // Spent: a fill or a dropped rectangle
  std::optional<PaintStep> paint(BoardCell cell);

  const MapsmithState& m_state;
  StrokeSource m_newStroke;
  bool m_noClickAid = false;
  Drag m_drag = Drag::None;
  std::uint64_t m_stroke = 0;  // the stroke under way, 0 for none
  BoardCell m_corner;          // where a rectangle began
  BoardCell m_pointer;         // where the pointer is while a rectangle is dragged
};

}  // namespace gv
