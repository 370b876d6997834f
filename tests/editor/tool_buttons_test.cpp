// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar's tool buttons on a toolbar of their own, without the editor's window: one pressed at
// a time, the tool each sets, and the pictures of the level's schemes (kept when one is missing).
#include "editor/tool_buttons.h"

#include <QAction>
#include <QToolBar>
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"

namespace gv::test {
namespace {

// Keeps the toolbar, state and pictures as members, while each test makes its ToolButtons as a
// local, which is therefore destroyed before the bar and state it was given.
class ToolButtonsTest : public ::testing::Test {
protected:
  // Points the state at the fixture's images before a test calls Refresh().
  void SetUp() override { state.ImageFolder = folder.imageFolder(); }
  QAction* button(int k) const { return bar.findChild<QAction*>(QStringLiteral("Button%1").arg(k)); }
  // Returns all pressed buttons and not just one, so that two down at once, or none, fails the
  // comparison.
  std::vector<int> pressed() const {
    std::vector<int> down;
    for (int k = 1; k <= 5; ++k) {
      if (button(k)->isChecked()) down.push_back(k);
    }
    return down;
  }

  ProgramFolder folder;
  MapsmithState state;
  QToolBar bar;
  SchemePictures schemes;
};

TEST_F(ToolButtonsTest, OneIsPressedAtATimeAndEachSetsItsTool) {
  ToolButtons buttons(&bar, state);
  ASSERT_EQ(bar.actions().size(), 5);
  const char* const labels[] = {"Food", "Shield", "Wall 1", "Wall 2", "Erase"};
  for (int k = 1; k <= 5; ++k) {
    ASSERT_NE(button(k), nullptr) << k;
    EXPECT_EQ(bar.actions()[k - 1], button(k)) << "left to right";
    EXPECT_EQ(button(k)->text(), labels[k - 1]);
    EXPECT_TRUE(button(k)->toolTip().contains("Shift+drag")) << k;
  }
  EXPECT_EQ(pressed(), std::vector<int>{5}) << "Erase at start-up";
  // Indexed by button, from the left: the first four set tools 1 to 4 and Erase sets 0, so button
  // 3 gives tools[2], which is 3.
  const std::int16_t tools[] = {1, 2, 3, 4, 0};
  // Starts away from button 5, which is already down, so that each trigger is a real change, and
  // comes back to it last.
  for (int k : {3, 1, 4, 2, 5}) {
    SCOPED_TRACE(k);
    button(k)->trigger();
    EXPECT_EQ(state.CurrentTool, tools[k - 1]);
    EXPECT_EQ(pressed(), std::vector<int>{k});
  }
}

TEST_F(ToolButtonsTest, ThePicturesFollowTheSchemesAndStayWhenOneIsMissing) {
  ToolButtons buttons(&bar, state);
  EXPECT_TRUE(buttons.picture(1).isNull()) << "none before the first refresh";
  // In order: background 5, food 2, wall one 1, wall two 3. The shield and the eraser have no
  // scheme, so their expected colours take no number.
  state.WorkLevel.schemes = {5, 2, 1, 3};
  ASSERT_EQ(buttons.Refresh(schemes), "");
  EXPECT_TRUE(PixelIs(buttons.picture(1), 11, 11, FoodColour(2)));
  EXPECT_TRUE(PixelIs(buttons.picture(2), 11, 11, ShieldColour()));
  EXPECT_TRUE(PixelIs(buttons.picture(3), 11, 11, Wall1Colour(1)));
  EXPECT_TRUE(PixelIs(buttons.picture(4), 11, 11, Wall2Colour(3)));
  EXPECT_TRUE(PixelIs(buttons.picture(5), 11, 11, EraserColour()));
  EXPECT_TRUE(PixelIs(schemes.background, 200, 200, BackgroundColour(5)));
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(button(k)->icon().isNull()) << k;
  // Numbers on either side of 1 to 5 give a null image.
  EXPECT_TRUE(buttons.picture(0).isNull());
  EXPECT_TRUE(buttons.picture(6).isNull());

  const QImage food = buttons.picture(1);
  std::filesystem::remove(folder.imageFolder() / "schemes/6_food.bmp");
  // Only the food picture of scheme 6 is missing, but the background and both walls change too. A
  // refresh that applied what it could before failing would show background 0 here, not 5.
  state.WorkLevel.schemes = {0, 6, 0, 0};
  const std::string error = buttons.Refresh(schemes);
  EXPECT_NE(error.find("6_food.bmp"), std::string::npos) << error;
  EXPECT_EQ(buttons.picture(1), food);
  EXPECT_TRUE(PixelIs(schemes.background, 200, 200, BackgroundColour(5))) << "the scheme pictures stay too";
}

}  // namespace
}  // namespace gv::test
