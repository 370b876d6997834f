// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam between the game's main flow and the window system. The Qt window implements it for
// play; tests implement it with a scripted fake. Every call runs on the game's one thread.

#include <cstdint>
#include <string>

#include "game/world/state/problem.h"
#include "game/world/rules/yielder.h"
#include "game/world/state/world.h"

namespace gv {

/// Which game commands the menu offers.
enum class MenuState {
  Title,     // New Game enabled; Restart Game and Pause disabled
  Playing,   // New Game disabled; Restart Game and Pause enabled
  GameOver,  // as at the title
  Watching,  // a replay plays: New Game and Pause enabled, Restart Game disabled
};

class Host : public Yielder {
public:
  /// The ticks per second that EndOfTick paces the game to.
  static constexpr int kTicksPerSecond = 240;

  /// Waits in the event loop, without spinning, until at least one event has been handled.
  virtual void WaitForEvents() = 0;
  /// The yield after a tick: handles events and returns when the next tick is due.
  virtual void EndOfTick() = 0;

  /// Window start-up: loads every fixed picture and shows the window (a missing picture ends the program).
  virtual void StartDrawing() = 0;
  /// View size 0 (418), 1 (627) or 2 (836 pixels).
  virtual void SetViewSize(int mode) = 0;

  /// The pause switch: the check mark of the Pause command.
  virtual bool IsPaused() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual void SetMenuState(MenuState state) = 0;
  /// Panels 1 (lives) and 3 (score) of the status bar.
  virtual void ShowStatus(const std::string& lifeText, const std::string& scoreText) = 0;

  /// Loads a level's four scheme pictures; on failure the previous ones stay and the problem names
  /// the picture.
  virtual Problem LoadSchemes(const SchemeSet& schemes) = 0;

  /// Shows the title picture.
  virtual void PresentTitle() = 0;
  /// Composes a game frame from the display layer over the level's background and presents it.
  virtual void PresentFrame(const Grid& displayLayer) = 0;
  /// Plays the cues of a frame (once per frame, right after it is presented). Hosts without sound
  /// leave it as it is.
  virtual void PlaySounds(const SoundCues& /*cues*/) {}
  /// The yield of the pause screen: handles events and returns when its next one-pixel step is due.
  virtual void WaitPauseStep() = 0;
  /// Shows the last game frame, frozen, with the pause picture's top-left corner at (x, y).
  virtual void PresentPause(int x, int y) = 0;
  /// Composes the hall of fame from the table and presents it.
  virtual void PresentHallOfFame(const HighScoreTable& table) = 0;

  /// Opens the name entry without waiting; when it closes it stores session.highScoreName and sets
  /// session.nameEntryDone.
  virtual void OpenNameEntry() = 0;

  /// Tells the player why a level cannot be played.
  virtual void ReportLevelNotLoaded(const Problem& why) = 0;
  /// Tells the player that the hall of fame could not be read or saved.
  virtual void ReportHighScoresProblem(const Problem& why) = 0;
  /// Tells the player why a replay cannot be watched, or that a game's replay could not be saved.
  /// Hosts that show nothing leave it as it is.
  virtual void ReportReplayProblem(const Problem& /*why*/) {}
};

}  // namespace gv
