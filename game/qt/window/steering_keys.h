// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys that steer the Gobbler: the arrow keys, and for players used to them W A S D and the
// numeric keypad's 8 4 6 2. They all do what the arrows do: queue a direction.

#include <QKeyEvent>
#include <optional>

#include "game/world/rules/gobbler_moves.h"

namespace gv {

/// The arrow a key press stands for, or nothing for a key that does not steer. The arrows steer
/// whatever modifier is held; the letters and the keypad digits only without Ctrl, Alt or Meta
/// (those are commands), and the digits only from the keypad (the number row does not steer).
std::optional<ArrowKey> SteeringArrow(int qtKey, Qt::KeyboardModifiers modifiers);

inline std::optional<ArrowKey> SteeringArrow(const QKeyEvent& event) {
  return SteeringArrow(event.key(), event.modifiers());
}

}  // namespace gv
