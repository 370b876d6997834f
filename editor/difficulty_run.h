// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the difficulty estimate of the level on the surface off the interface thread: a change of the
// surface cancels the run under way and, after a short pause (painting comes in bursts), starts a
// new one. Progress and the result come back on the interface thread.

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <thread>

#include "editor/difficulty.h"

namespace gv {

class DifficultyRun : public QObject {
  Q_OBJECT
public:
  explicit DifficultyRun(DifficultyEstimator estimator, QObject* parent = nullptr);
  /// Stops the run under way and waits for it (the estimator honours a stop within moments).
  ~DifficultyRun() override;

  /// Estimates `level` after the pause, unless the last request (running, done or about to start)
  /// was of a level that plays the same. Cancels a run of another level at once. True when a new
  /// estimate was asked for.
  bool estimate(const LevelRecord& level);
  /// Stops the run under way, or the one about to start; nothing more is reported.
  void cancel();
  /// The pause between the last change and the start of a run.
  void setDelay(int milliseconds) { m_delay.setInterval(milliseconds); }
  bool running() const { return m_thread != nullptr; }

signals:
  /// Games done of the total, for the level last asked about.
  void progressed(int done, int total);
  /// The estimate of the level last asked about.
  void finished(const DifficultyFigures& figures);

private:
  void startRun();
  void stopThread();

  DifficultyEstimator m_estimator;
  QTimer m_delay;
  std::optional<LevelRecord> m_level;  // the level of the last request
  unsigned m_generation = 0;           // of the last request; older runs' reports are dropped
  std::unique_ptr<std::jthread> m_thread;
};

}  // namespace gv
