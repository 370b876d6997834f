// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tool windows open: beside the main window and on the screen.
#include "editor/window_places.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// Each case gives a main window and the places already taken, and names the corner expected for a
// 210 by 190 tool window.
TEST(ToolWindowPlace, BesideTheMainWindowBelowTheOthersAndOnTheScreen) {
  const QRect screen(0, 0, 1024, 768);
  const QRect main(100, 50, 550, 520);
  const QSize tool(210, 190);
  // QRect::right() is the last column inside, 649 here, so the 1 leads to the first free column,
  // 650, before the gap.
  const int right = main.right() + 1 + kToolWindowGap;
  struct Case {
    const char* what;
    QRect main;
    std::vector<QRect> taken;
    QPoint place;
  };
  // In the last case the centre is 500,50, which gives 395,-45; the negative y is moved to 0.
  const std::vector<Case> cases = {
      {"the first: at the right, level with the top", main, {}, {right, 50}},
      {"the second: below the first",
       main, {QRect(QPoint(right, 50), tool)}, {right, 50 + 190 + kToolWindowGap}},
      {"the right full: at the left",
       QRect(250, 50, 500, 520), {QRect(QPoint(758, 0), QSize(210, 768))}, {250 - kToolWindowGap - 210, 50}},
      {"no room at the right of a window near the screen's edge: at its left",
       QRect(700, 0, 300, 500), {}, {700 - kToolWindowGap - 210, 0}},
      {"no room on either side: centred on the main window",
       QRect(0, 0, 1024, 700), {}, {1024 / 2 - 105, 350 - 95}},
      {"centred, but kept on the screen", QRect(-200, -300, 1400, 700), {}, {395, 0}},
  };
  for (const Case& c : cases) {
    const QPoint at = ToolWindowPlace(c.main, tool, c.taken, screen);
    EXPECT_EQ(at, c.place) << c.what << ": " << at.x() << "," << at.y();
    // Checks the whole tool window, not just its corner.
    EXPECT_TRUE(screen.contains(QRect(at, tool))) << c.what;
  }
  // A screen that does not start at 0, 0 (a second monitor).
  const QRect second(1920, 0, 1280, 1024);
  // Room must be measured up to x 3200, not against the width of 1280 alone.
  EXPECT_EQ(ToolWindowPlace(QRect(2000, 100, 550, 520), tool, {}, second), QPoint(2000 + 550 + kToolWindowGap, 100));
}

}  // namespace
}  // namespace gv
