// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Check Level window: every finding of the level check for the level on the surface, and the
// automated player's estimate of how hard it is. Clicking a finding marks its cells on the surface.

#include <QWidget>
#include <vector>

#include "editor/check_controller.h"
#include "shared/leveltext/level_rules.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;

namespace gv {

class LevelCheckPanel : public QWidget, public CheckView {
  Q_OBJECT
public:
  explicit LevelCheckPanel(QWidget* parent);

  /// Lists `issues` (problems first). A finding that was chosen stays chosen while the level still
  /// has it, and its cells are marked afresh; otherwise the marks go.
  void showIssues(const std::vector<levels::LevelIssue>& issues) override;
  const std::vector<levels::LevelIssue>& issues() const { return m_issues; }

  /// The difficulty line: an estimate in progress (games done of total), or its result as text.
  void showDifficultyProgress(int done, int total) override;
  void showDifficulty(const QString& text) override;

signals:
  /// The cells of the chosen finding (empty: nothing chosen).
  void cellsMarked(const std::vector<levels::BoardCell>& cells);

private:
  void choose(int row);

  QListWidget* lstProblems = nullptr;
  QLabel* lblDifficulty = nullptr;
  QProgressBar* prgDifficulty = nullptr;
  std::vector<levels::LevelIssue> m_issues;  // in the list's order
  int m_chosen = -1;
};

}  // namespace gv
