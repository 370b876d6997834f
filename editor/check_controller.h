// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The level check beside the window: while the Check Level window is open, the working level is
// checked at every change, and a level the game can play is handed to the automated player's
// difficulty run, whose progress and result the window shows. A change cancels the run under way.
// No widgets: the check window is a CheckView, which tests replace with a fake.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/difficulty.h"
#include "editor/mapsmith_state.h"
#include "editor/undo_commands.h"
#include "shared/leveltext/level_rules.h"

namespace gv {

class DifficultyRun;

/// What shows the check: the Check Level window.
class CheckView {
public:
  virtual ~CheckView() = default;
  /// Every finding of the check, for the level as it is now.
  virtual void showIssues(const std::vector<levels::LevelIssue>& issues) = 0;
  /// The difficulty line: a run under way (games done of total; 0 of 0 before the first game).
  virtual void showDifficultyProgress(int done, int total) = 0;
  /// The difficulty line as text: a result, or why there is none.
  virtual void showDifficulty(const QString& text) = 0;
};

class LevelCheckController : public QObject {
  Q_OBJECT
public:
  /// Checks `state.WorkLevel` after every change `history` makes. `typedName` gives the level name
  /// as typed in the Level Properties window, which may be longer than the stored one (empty when
  /// that window is closed).
  LevelCheckController(const MapsmithState& state, LevelHistory& history, std::function<std::string()> typedName,
                       QObject* parent = nullptr);
  ~LevelCheckController() override;

  /// How the difficulty line is estimated, after `delayMs` without a change; none: the line stays empty.
  void setEstimator(DifficultyEstimator estimator, int delayMs = 400);
  /// The check window opened: it shows the findings at once, and the estimate as it comes.
  void attach(CheckView* view);
  /// The check window closed: the run under way stops, and nothing more is shown.
  void detach();
  CheckView* view() const { return m_view; }
  /// Checks the level again (after a change the history does not see: the typed name).
  void refresh();

private:
  const MapsmithState& m_state;
  std::function<std::string()> m_typedName;
  CheckView* m_view = nullptr;
  std::unique_ptr<DifficultyRun> m_run;  // while an estimator is set
};

}  // namespace gv
