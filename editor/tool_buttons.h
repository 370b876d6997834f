// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The toolbar's tool buttons beside the window: one pressed at a time, each choosing what the mouse
// paints, and showing the working level's schemes.

#include <QImage>
#include <array>
#include <string>

#include "editor/display/editor_drawing.h"
#include "editor/mapsmith_state.h"

class QAction;
class QToolBar;

namespace gv {

class ToolButtons {
public:
  /// Adds the buttons (Button1 .. Button5, as kToolButtons) to `bar`, which owns them; a press
  /// makes its tool `state`'s CurrentTool, whose button starts pressed.
  ToolButtons(QToolBar* bar, MapsmithState& state);

  /// Renews the five pictures and `schemes` from the working level's schemes. On failure all
  /// pictures stay as they were and the result names the file.
  std::string Refresh(SchemePictures& schemes);
  /// Picture k (1 food, 2 shield pellet, 3 wall 1, 4 wall 2, 5 eraser); none for any other k.
  QImage picture(int k) const;

private:
  MapsmithState& m_state;
  std::array<QAction*, 5> m_buttons{};
  ToolPictures m_pictures;  // SchemeList
};

}  // namespace gv
