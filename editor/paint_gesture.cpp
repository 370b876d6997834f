// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/paint_gesture.h"

#include <algorithm>

namespace gv {
namespace {

bool OnBoard(BoardCell c) { return c.x >= 0 && c.x < kGridSize && c.y >= 0 && c.y < kGridSize; }

}  // namespace

PaintGesture::PaintGesture(const MapsmithState& state, StrokeSource newStroke)
    : m_state(state), m_newStroke(std::move(newStroke)) {}

std::optional<PaintStep> PaintGesture::press(BoardCell cell, PressKeys keys) {
  const std::int16_t tool = m_state.CurrentTool;
  if (keys.ctrl) {
    // A fill is a step of its own; the drag that follows paints nothing.
    m_drag = Drag::Spent;
    m_stroke = 0;
    if (!OnBoard(cell) || m_state.WorkLevel.cell(cell.x, cell.y) == static_cast<std::uint8_t>(tool)) return std::nullopt;
    return PaintStep{FillStepName(tool), [cell, tool](LevelRecord& level) { FloodFill(level, cell.x, cell.y, tool); }, 0};
  }
  if (keys.shift) {
    m_drag = Drag::Rectangle;
    m_stroke = 0;
    m_corner = m_pointer = cell;
    return std::nullopt;
  }
  // A press starts a stroke that its drag continues; under No-Click Aid it goes on with the run.
  m_drag = Drag::Paint;
  if (!m_noClickAid || m_stroke == 0) m_stroke = m_newStroke();
  return paint(cell);
}

std::optional<PaintStep> PaintGesture::drag(BoardCell cell) {
  if (m_drag != Drag::Paint) return std::nullopt;
  return paint(cell);
}

std::optional<PaintStep> PaintGesture::move(BoardCell cell) {
  if (m_drag == Drag::Rectangle) {
    m_pointer = cell;
    return std::nullopt;
  }
  if (!m_noClickAid || m_drag == Drag::Spent) return std::nullopt;
  if (m_stroke == 0) m_stroke = m_newStroke();
  return paint(cell);
}

std::optional<PaintStep> PaintGesture::release() {
  std::optional<PaintStep> step;
  if (m_drag == Drag::Rectangle) {
    if (const std::optional<CellRectangle> cells = rectangle()) {
      const std::int16_t tool = m_state.CurrentTool;
      const BoardCell a{cells->left, cells->top}, b{cells->right, cells->bottom};
      step = PaintStep{RectangleStepName(tool), [a, b, tool](LevelRecord& level) { FillRectangle(level, a, b, tool); }, 0};
    }
  }
  // A press-and-drag ends with the last button; a No-Click Aid run goes on.
  if (m_drag != Drag::Paint || !m_noClickAid) m_stroke = 0;
  m_drag = Drag::None;
  return step;
}

void PaintGesture::cancel() {
  if (m_drag == Drag::Rectangle) m_drag = Drag::Spent;
}

void PaintGesture::pointerLeft(bool buttonHeld) {
  if (!buttonHeld) m_stroke = 0;
}

void PaintGesture::setNoClickAid(bool on) {
  m_noClickAid = on;
  m_stroke = 0;
}

std::optional<CellRectangle> PaintGesture::rectangle() const {
  if (m_drag != Drag::Rectangle) return std::nullopt;
  CellRectangle r{std::max(std::min(m_corner.x, m_pointer.x), 0), std::max(std::min(m_corner.y, m_pointer.y), 0),
                  std::min(std::max(m_corner.x, m_pointer.x), kGridSize - 1),
                  std::min(std::max(m_corner.y, m_pointer.y), kGridSize - 1)};
  if (r.left > r.right || r.top > r.bottom) return std::nullopt;
  return r;
}

std::optional<PaintStep> PaintGesture::paint(BoardCell cell) {
  const std::int16_t tool = m_state.CurrentTool;
  // A cell that already holds the tool's code changes nothing, so it asks for no step.
  if (!OnBoard(cell) || m_state.WorkLevel.cell(cell.x, cell.y) == static_cast<std::uint8_t>(tool)) return std::nullopt;
  return PaintStep{PaintStepName(tool), [cell, tool](LevelRecord& level) { SetBoardCell(level, cell.x, cell.y, tool); },
                   m_stroke};
}

}  // namespace gv
