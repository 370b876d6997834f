// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/window/steering_keys.h"

namespace gv {

// Narrows in three passes, so the order of the switches carries the rule. Arrow keys return before
// the modifiers are looked at: Ctrl+Left steers, while Ctrl+A falls through to the mask and gives
// nothing. Shift is not in the mask, so Shift+W still steers. Digits come last, behind the keypad
// test.
std::optional<ArrowKey> SteeringArrow(int qtKey, Qt::KeyboardModifiers modifiers) {
  switch (qtKey) {
    case Qt::Key_Left: return ArrowKey::Left;
    case Qt::Key_Up: return ArrowKey::Up;
    case Qt::Key_Right: return ArrowKey::Right;
    case Qt::Key_Down: return ArrowKey::Down;
    default: break;
  }
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
  switch (qtKey) {
    case Qt::Key_A: return ArrowKey::Left;
    case Qt::Key_W: return ArrowKey::Up;
    case Qt::Key_D: return ArrowKey::Right;
    case Qt::Key_S: return ArrowKey::Down;
    default: break;
  }
  if (!(modifiers & Qt::KeypadModifier)) return std::nullopt;
  switch (qtKey) {
    case Qt::Key_4: return ArrowKey::Left;
    case Qt::Key_8: return ArrowKey::Up;
    case Qt::Key_6: return ArrowKey::Right;
    case Qt::Key_2: return ArrowKey::Down;
    default: return std::nullopt;
  }
}

}  // namespace gv
