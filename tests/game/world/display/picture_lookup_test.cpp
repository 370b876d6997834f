// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/world/display/picture_lookup.h"

#include <gtest/gtest.h>

namespace gv {
namespace {

// The expected picture of every code from -2 to 300, written out from the code table.
PictureRef Expected(int code) {
  // These kinds name no row or column, so the lookup must return the PictureRef defaults there
  // too.
  switch (code) {
    case 240: return {PictureKind::Food};
    case 241: return {PictureKind::ShieldPellet};
    case 242: return {PictureKind::Berry};
    case 243: return {PictureKind::Cherry};
    case 244: return {PictureKind::Life};
    case 245: return {PictureKind::Beer};
    case 250: return {PictureKind::Wall1};
    case 251: return {PictureKind::Wall2};
    default: break;
  }
  for (int g = 1; g <= 4; ++g) {
    for (int d = 1; d <= 4; ++d) {
      // Tens digit is the row, units digit the column: 23 gives row 2, column 3. Units of 0 or
      // above 4 match nothing.
      if (code == 10 * g + d) return {PictureKind::Ghost, g, d};
    }
    // 51 to 54 all share one picture, row 5 column 1, whichever g matched.
    if (code == 50 + g) return {PictureKind::SickGhost, 5, 1};
  }
  for (int d = 1; d <= 4; ++d) {
    if (code == 100 + d) return {PictureKind::Gobbler, 1, d};
    if (code == 110 + d) return {PictureKind::Gobbler, 2, d};
  }
  return {};
}

TEST(PictureLookup, EveryCodeHasThePictureOfTheTableAndOthersNone) {
  for (int code = -2; code <= 300; ++code) {
    const PictureRef got = PictureFor(static_cast<std::int16_t>(code));
    const PictureRef want = Expected(code);
    EXPECT_EQ(got.kind, want.kind) << code;
    EXPECT_EQ(got.row, want.row) << code;
    EXPECT_EQ(got.column, want.column) << code;
  }
  // The ends of the 16-bit range, far outside the loop above, must not wrap round into a valid
  // code.
  EXPECT_EQ(PictureFor(-32768).kind, PictureKind::None);
  EXPECT_EQ(PictureFor(32767).kind, PictureKind::None);
}

TEST(PictureLookup, CodesInsideTheRangesWithoutADirectionDrawNothing) {
  // The loop above covers these codes too, but here None is stated outright and does not depend on
  // Expected.
  for (std::int16_t code : {15, 20, 30, 40, 45, 50, 55, 100, 105, 110, 115}) {
    EXPECT_EQ(PictureFor(code).kind, PictureKind::None) << code;
  }
}

}  // namespace
}  // namespace gv
