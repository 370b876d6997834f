// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/check_controller.h"

#include <algorithm>

#include "editor/difficulty_run.h"

namespace gv {

// Every route into the check ends in refresh(): a level change from the history, a new view, a new
// estimator or a direct call. It lists the issues in the view, then either cancels the difficulty
// run or asks it for an estimate. The run's reports come back later through the two lambdas in
// setEstimator, so they test m_view again before using it.
LevelCheckController::LevelCheckController(const MapsmithState& state, LevelHistory& history,
                                           std::function<std::string()> typedName, QObject* parent)
    : QObject(parent), m_state(state), m_typedName(std::move(typedName)) {
  connect(&history, &LevelHistory::levelChanged, this, &LevelCheckController::refresh);
}

// Stops and joins the run's thread before the view can go.
LevelCheckController::~LevelCheckController() = default;

void LevelCheckController::setEstimator(DifficultyEstimator estimator, int delayMs) {
  // Destroying the old run joins its thread, so the previous estimator cannot report into the new
  // setup.
  m_run.reset();
  if (estimator) {
    m_run = std::make_unique<DifficultyRun>(std::move(estimator));
    m_run->setDelay(delayMs);
    connect(m_run.get(), &DifficultyRun::progressed, this, [this](int done, int total) {
      if (m_view) m_view->showDifficultyProgress(done, total);
    });
    connect(m_run.get(), &DifficultyRun::finished, this, [this](const DifficultyFigures& figures) {
      if (m_view) m_view->showDifficulty(QString::fromStdString(DifficultyText(figures)));
    });
  }
  refresh();
}

void LevelCheckController::attach(CheckView* view) {
  m_view = view;
  refresh();
}

void LevelCheckController::detach() {
  m_view = nullptr;
  if (m_run) m_run->cancel();
}

void LevelCheckController::refresh() {
  if (!m_view) return;
  const std::vector<levels::LevelIssue> issues = levels::CheckLevel(m_state.WorkLevel, m_typedName());
  m_view->showIssues(issues);
  if (!m_run) return;
  const bool flawed = std::any_of(issues.begin(), issues.end(),
                                  [](const levels::LevelIssue& i) { return i.weight == levels::IssueWeight::Problem; });
  // Cancelling also makes the run forget its last level, so returning to a level measured earlier
  // starts a fresh estimate.
  if (flawed) {
    // A level the game cannot play as drawn would only keep the player running into its flaws.
    m_run->cancel();
    m_view->showDifficulty(QString::fromStdString(DifficultyNotMeasuredText()));
  } else if (m_run->estimate(m_state.WorkLevel)) {
    // A rename alone makes estimate() return false, and the line keeps the figures or progress it
    // shows.
    m_view->showDifficultyProgress(0, 0);
  }
}

}  // namespace gv
