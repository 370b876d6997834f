// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/difficulty_run.h"

#include <QMetaObject>

namespace gv {

DifficultyRun::DifficultyRun(DifficultyEstimator estimator, QObject* parent)
    : QObject(parent), m_estimator(std::move(estimator)) {
  m_delay.setSingleShot(true);
  m_delay.setInterval(400);
  connect(&m_delay, &QTimer::timeout, this, &DifficultyRun::startRun);
}

DifficultyRun::~DifficultyRun() { stopThread(); }

bool DifficultyRun::estimate(const LevelRecord& level) {
  if (m_level && PlaysTheSame(*m_level, level)) return false;
  stopThread();
  ++m_generation;
  m_level = level;
  m_delay.start();
  return true;
}

void DifficultyRun::cancel() {
  m_delay.stop();
  stopThread();
  ++m_generation;
  m_level.reset();
}

void DifficultyRun::stopThread() {
  if (!m_thread) return;
  m_thread->request_stop();
  m_thread->join();
  m_thread.reset();
}

void DifficultyRun::startRun() {
  if (!m_level) return;
  stopThread();
  const unsigned generation = m_generation;
  const LevelRecord level = *m_level;
  // Reports go through the event loop to this object; a report of an older run is dropped there.
  m_thread = std::make_unique<std::jthread>([this, generation, level](std::stop_token stop) {
    const auto progress = [this, generation](int done, int total) {
      QMetaObject::invokeMethod(
          this,
          [this, generation, done, total] {
            if (generation == m_generation) emit progressed(done, total);
          },
          Qt::QueuedConnection);
    };
    const std::optional<DifficultyFigures> figures = m_estimator(level, progress, stop);
    if (!figures) return;
    QMetaObject::invokeMethod(
        this,
        [this, generation, figures = *figures] {
          if (generation != m_generation) return;
          // The run is over: its thread has nothing left to do but end.
          stopThread();
          emit finished(figures);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace gv
