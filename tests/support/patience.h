// SPDX-License-Identifier: GPL-3.0-or-later
// How long a window test waits for what must come about: far longer than it ever takes, so that only
// a hang fails the wait and a busy machine merely makes it longer. Qt's own default limit (5 s) is
// a guess made for a quiet machine.
#pragma once

#include <QTest>

#include <utility>

namespace gv::testing {

inline constexpr int kPatienceMs = 60000;

/// Processes events until `done` holds; false only after kPatienceMs (or `ms`) without it.
template <typename Done>
bool WaitFor(Done&& done, int ms = kPatienceMs) {
  return QTest::qWaitFor(std::forward<Done>(done), ms);
}

/// Until the window is shown on the screen.
template <typename Window>
bool WaitForExposed(Window* window) {
  return QTest::qWaitForWindowExposed(window, kPatienceMs);
}

/// Until the window is the active one (where the platform has no activation: until it is shown).
template <typename Window>
bool WaitForActive(Window* window) {
  return QTest::qWaitForWindowActive(window, kPatienceMs);
}

}  // namespace gv::testing
