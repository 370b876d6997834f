// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten scheme sets: for each a 418 x 418 background and three keyed 22 x 22 pictures (food, the
// first wall and the second wall). Each set has its own mood; any food and walls stay readable over
// any background because every keyed picture carries a dark outline or a dark body.

#include <QImage>

namespace gv::art {

inline constexpr int kSchemeCount = 10;

struct SchemeArt {
  const char* mood;  // one word, for the contact sheet
  QImage background;
  QImage food;
  QImage wall1;
  QImage wall2;
};

/// Scheme set n, 0..9.
SchemeArt MakeScheme(int n);

}  // namespace gv::art
