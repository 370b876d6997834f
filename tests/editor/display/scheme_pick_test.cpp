// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/scheme_pick.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// Pins down two rules for picking a scheme file: which number a path yields for a slot, and which
// file filter that slot offers. Both are called without a window or a file on disk, so the paths
// are plain text.
TEST(PickedSchemeNumber, OneCharacterBeforeTheEnding) {
  struct Case {
    const char* path;
    SchemeSlot slot;
    std::optional<int> number;
  };
  for (const Case& c : {
           // In 12_back.bmp the character before the ending is 2, so the 1 is ignored. An x or a
           // slash in that place counts as 0, while a path with nothing before the ending, or with
           // another slot's ending, expects nullopt.
           Case{"/img/schemes/7_food.bmp", SchemeSlot::Food, 7},
           Case{"/img/schemes/12_back.bmp", SchemeSlot::Background, 2},
           Case{"/img/schemes/2_Back.bmp", SchemeSlot::Background, 2},
           Case{"/img/schemes/x_wall.bmp", SchemeSlot::Wall1, 0},
           Case{"/img/schemes/3_WALL2.BMP", SchemeSlot::Wall2, 3},
           Case{"/img/schemes/9_wall2.bmp", SchemeSlot::Wall2, 9},
           Case{"/img/schemes/9_wall2.bmp", SchemeSlot::Wall1, std::nullopt},
           Case{"/img/schemes/4_wall.bmp", SchemeSlot::Wall2, std::nullopt},
           Case{"/img/schemes/5_food.png", SchemeSlot::Food, std::nullopt},
           Case{"/img/schemes/5_back.bmp", SchemeSlot::Food, std::nullopt},
           Case{"/img/_back.bmp", SchemeSlot::Background, 0},
           Case{"_back.bmp", SchemeSlot::Background, std::nullopt},
           Case{"", SchemeSlot::Food, std::nullopt},
       }) {
    EXPECT_EQ(PickedSchemeNumber(c.path, c.slot), c.number) << c.path;
  }
}

TEST(PickRuleFor, FiltersWordForWord) {
  EXPECT_EQ(PickRuleFor(SchemeSlot::Background).filterText, "*_back.bmp (Background Scheme)");
  // The shown text has * but the pattern has ?, which matches exactly one character, so
  // 12_back.bmp does not fit it.
  EXPECT_EQ(PickRuleFor(SchemeSlot::Background).filterPattern, "?_back.bmp");
  EXPECT_EQ(PickRuleFor(SchemeSlot::Food).filterText, "*_food.bmp (Food Scheme)");
  EXPECT_EQ(PickRuleFor(SchemeSlot::Food).filterPattern, "?_food.bmp");
  EXPECT_EQ(PickRuleFor(SchemeSlot::Wall1).filterText, "*_wall.bmp (Wall #1 Scheme)");
  EXPECT_EQ(PickRuleFor(SchemeSlot::Wall1).filterPattern, "?_wall.bmp");
  EXPECT_EQ(PickRuleFor(SchemeSlot::Wall2).filterText, "*_wall2.bmp (Wall #2 Scheme)");
  EXPECT_EQ(PickRuleFor(SchemeSlot::Wall2).filterPattern, "?_wall2.bmp");
}

}  // namespace
}  // namespace gv
