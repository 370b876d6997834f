// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_check_panel.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/level_check.h"
#include "shared/widgets/access_keys.h"

namespace gv {
namespace {

// What a finding is about, without its counts: "3 open cells ..." is still the chosen finding when
// painting makes it "4 open cells ..." or "1 open cell ...".
std::string Topic(std::string message) {
  // With the digits gone, "3 open cells" becomes " open cells", and the loop drops the "s" at
  // offset 4 to leave " open cell", which is also what "1 open cell" gives. Findings that differ
  // only in their numbers therefore share a topic.
  std::erase_if(message, [](char c) { return c >= '0' && c <= '9'; });
  for (std::size_t at = message.find("cells"); at != std::string::npos; at = message.find("cells", at)) message.erase(at + 4, 1);
  return message;
}

}  // namespace

LevelCheckPanel::LevelCheckPanel(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("LevelCheck"));
  setWindowTitle(QStringLiteral("Check Level"));
  // Closing the window deletes the panel, so a pointer to it must not be used after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  new AccessKeys(this);

  auto* lblProblems = new QLabel(QStringLiteral("&Findings (click one to mark its cells):"), this);
  lblProblems->setObjectName(QStringLiteral("lblProblems"));
  lstProblems = new QListWidget(this);
  lstProblems->setObjectName(QStringLiteral("lstProblems"));
  lstProblems->setWordWrap(true);
  lstProblems->setMinimumSize(360, 160);
  lblProblems->setBuddy(lstProblems);
  lblDifficulty = new QLabel(this);
  lblDifficulty->setObjectName(QStringLiteral("lblDifficulty"));
  lblDifficulty->setWordWrap(true);
  prgDifficulty = new QProgressBar(this);
  prgDifficulty->setObjectName(QStringLiteral("prgDifficulty"));
  prgDifficulty->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblProblems);
  layout->addWidget(lstProblems, 1);
  layout->addWidget(lblDifficulty);
  layout->addWidget(prgDifficulty);

  // This signal fires only when the row changes, so a click on the current row needs the second
  // connection. A click on a new row reaches choose through both and emits the same cells twice.
  connect(lstProblems, &QListWidget::currentRowChanged, this, &LevelCheckPanel::choose);
  // A second click on the chosen finding marks its cells again (after the surface changed them).
  connect(lstProblems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { choose(lstProblems->row(item)); });
}

void LevelCheckPanel::showIssues(const std::vector<levels::LevelIssue>& issues) {
  // Read before m_issues is replaced, because m_chosen is an index into the old findings.
  const std::string chosen = m_chosen >= 0 ? Topic(m_issues[static_cast<std::size_t>(m_chosen)].message) : std::string();
  m_issues = issues;
  // A stable partition keeps the given order within problems and within advice. Row numbers and
  // m_issues indexes must stay the same, so the rows are added in this order.
  std::stable_partition(m_issues.begin(), m_issues.end(),
                        [](const levels::LevelIssue& i) { return i.weight == levels::IssueWeight::Problem; });
  // Without the block, clear and setCurrentRow would call choose in the middle of the rebuild. It
  // silences only the list, so this panel's own cellsMarked still goes out.
  const QSignalBlocker quiet(lstProblems);
  lstProblems->clear();
  m_chosen = -1;
  for (const levels::LevelIssue& issue : m_issues) {
    auto* item = new QListWidgetItem(QString::fromLatin1(IssueLine(issue)), lstProblems);
    if (issue.weight == levels::IssueWeight::Problem) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
    }
  }
  if (m_issues.empty()) {
    auto* none = new QListWidgetItem(QStringLiteral("No problems found."), lstProblems);
    // A row without flags cannot be selected, and choose would find its row 0 outside the empty
    // m_issues.
    none->setFlags(Qt::NoItemFlags);
  }
  // The first finding with the same topic is taken when several share it.
  const auto again = std::find_if(m_issues.begin(), m_issues.end(),
                                  [&](const levels::LevelIssue& i) { return !chosen.empty() && Topic(i.message) == chosen; });
  if (again != m_issues.end()) {
    m_chosen = static_cast<int>(again - m_issues.begin());
    lstProblems->setCurrentRow(m_chosen);
    emit cellsMarked(again->cells);
  } else if (!chosen.empty()) {
    // The chosen finding is gone, so its marks are cleared. When nothing was chosen, no signal is
    // sent.
    emit cellsMarked({});
  }
}

// Row -1 means the list has no current row; like a row past the findings, it drops the choice and
// clears the marks.
void LevelCheckPanel::choose(int row) {
  if (row < 0 || row >= static_cast<int>(m_issues.size())) {
    m_chosen = -1;
    emit cellsMarked({});
    return;
  }
  m_chosen = row;
  emit cellsMarked(m_issues[static_cast<std::size_t>(row)].cells);
}

void LevelCheckPanel::showDifficultyProgress(int done, int total) {
  lblDifficulty->setText(QStringLiteral("Difficulty: the automated player is trying the level…"));
  // A total of 0 makes Qt show a busy bar without a percentage.
  prgDifficulty->setRange(0, total);
  prgDifficulty->setValue(done);
  prgDifficulty->setVisible(true);
}

void LevelCheckPanel::showDifficulty(const QString& text) {
  lblDifficulty->setText(text);
  prgDifficulty->setVisible(false);
}

}  // namespace gv
