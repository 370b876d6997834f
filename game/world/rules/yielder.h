// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hand-over to the window system that the ghosts' history helpers make before their work, so
// that events are handled in the middle of a tick. The game flow's Host is one; rules run on their
// own (tests, benchmarks) use NoYield.

namespace gv {

/// Thrown by the waits and yields once the main window has closed; unwinds every loop of the game.
struct ProgramEnd {};

/// Hands control to the window system: pending events are handled, then it returns.
class Yielder {
public:
  virtual ~Yielder() = default;
  /// Handles every pending event, then returns at once. Throws ProgramEnd after the window closed.
  virtual void Yield() = 0;
};

/// A yielder that does nothing, for rules run on their own (tests, benchmarks).
class NoYield final : public Yielder {
public:
  void Yield() override {}
};

}  // namespace gv
