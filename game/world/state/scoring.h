// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What eating earns. Scores are kept in units of ten points: the status bar and the hall of fame
// show a kept score times kShownScorePerUnit.

namespace gv {

inline constexpr int kFoodUnits = 1;
inline constexpr int kShieldPelletUnits = 5;
inline constexpr int kBerryUnits = 20;
inline constexpr int kCherryUnits = 40;
/// A sick ghost eaten earns this times the number of ghosts eaten in a row so far, itself included.
inline constexpr int kSickGhostUnitsPerRow = 20;

/// The points one kept unit shows as.
inline constexpr int kShownScorePerUnit = 10;

}  // namespace gv
