// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which rules the game plays by. A replay holds only the inputs of a game, so it reproduces the
// game only under the rules it was recorded with: a replay of other rules is refused, not played
// into a different game.

#include <cstdint>

namespace gv {

/// Bump whenever a change of the rules, the tick or the main flow can change how a game with the
/// same seed and the same inputs goes (then regenerate the test replays, see the README).
inline constexpr std::uint16_t kRulesVersion = 1;

}  // namespace gv
