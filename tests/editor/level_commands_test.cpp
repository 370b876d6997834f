// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_commands.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// The questions are compared to the letter, including the \r\n between the two lines. The level
// number is put in as it is, even 0.
TEST(LevelCommands, QuestionsAreWordForWord) {
  EXPECT_STREQ(kLoadQuestionTitle, "Load Confirmation");
  EXPECT_STREQ(kSaveQuestionTitle, "Save Confirmation");
  EXPECT_EQ(LoadQuestion(2), "Do you want to load level 2 to surface?\r\nYour current work will be overwriten");
  EXPECT_EQ(LoadQuestion(0), "Do you want to load level 0 to surface?\r\nYour current work will be overwriten");
  EXPECT_EQ(SaveQuestion(12), "Do you want to save on level 12?");
}

// Inserting above takes over the selected level's number, so 2 stays 2; inserting below takes the
// next, 2 + 1 = 3. Selection 0 means none.
TEST(LevelCommands, InsertPositionIsTheNewLevelsNumber) {
  EXPECT_EQ(InsertPosition(2, true), 2);
  EXPECT_EQ(InsertPosition(2, false), 3);
  EXPECT_EQ(InsertPosition(0, false), 1) << "no selection: Insert Below puts the level first";
  EXPECT_EQ(InsertPosition(0, true), std::nullopt) << "no selection: Insert Above does nothing";
}

}  // namespace
}  // namespace gv
