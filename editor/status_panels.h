// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status bar: the cell under the mouse (Panel1) and the level on the surface with
// its unsaved state (Panel2).

#include <QString>

class QLabel;
class QStatusBar;

namespace gv {

class StatusPanels {
public:
  /// Adds both panels to `bar`.
  explicit StatusPanels(QStatusBar* bar);

  /// The cell under the mouse: "5,12", negative indices with their sign.
  void showCell(int x, int y);
  /// The level the surface came from (0: none) and whether it has unsaved changes.
  void showSurface(int origin, bool modified);

private:
  QLabel* m_position;
  QLabel* m_surface;
};

}  // namespace gv
