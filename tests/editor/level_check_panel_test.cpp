// SPDX-License-Identifier: GPL-3.0-or-later
// The Check Level window on its own: what it lists, and which cells a click marks.
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/level_check_panel.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

using levels::BoardCell;
using levels::IssueWeight;
using levels::LevelIssue;
using Cells = std::vector<BoardCell>;


// Collects the row texts in display order, so one comparison checks wording, order and number of
// rows together. An empty list widget gives an empty result.
QStringList Lines(QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// Clicks the middle of a row as a user would. The rectangle is in viewport coordinates, so the
// click goes to the viewport and not to the list itself. The row must exist, since item() gives
// null past the end.
void ClickRow(QListWidget* list, int row) {
  QListWidgetItem* item = list->item(row);
  const QRect r = list->visualItemRect(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

TEST(LevelCheckPanelTest, ListsProblemsFirstAndMarksTheCellsOfTheClickedOne) {
  LevelCheckPanel panel(nullptr);
  panel.show();
  ASSERT_TRUE(gv::testing::WaitForExposed(&panel));
  EXPECT_FALSE(panel.isModal());
  auto* list = panel.findChild<QListWidget*>("lstProblems");
  ASSERT_NE(list, nullptr);
  // A value that no finding below has: if it is still there later, no signal came, not even one
  // with an empty cell list.
  Cells marked{{99, 99}};
  QObject::connect(&panel, &LevelCheckPanel::cellsMarked, [&](const Cells& c) { marked = c; });

  // The advice is passed first and must come out last, while the two problems keep their order.
  // The texts arrive without a capital or a full stop, and the panel adds both.
  panel.showIssues({{IssueWeight::Advice, "the level has no name", {}},
                    {IssueWeight::Problem, "2 open cells cannot be reached from the Gobbler's start", {{5, 1}, {5, 2}}},
                    {IssueWeight::Problem, "the red ghost is walled in", {{7, 7}}}});
  EXPECT_EQ(Lines(list), (QStringList{"Problem: 2 open cells cannot be reached from the Gobbler's start.",
                                      "Problem: The red ghost is walled in.", "Advice: The level has no name."}));
  EXPECT_EQ(marked, (Cells{{99, 99}})) << "listing marks nothing";

  // Rows count in the displayed order: row 1 is the red ghost, which was third in the list passed
  // in.
  ClickRow(list, 1);
  EXPECT_EQ(marked, (Cells{{7, 7}}));
  ClickRow(list, 0);
  EXPECT_EQ(marked, (Cells{{5, 1}, {5, 2}}));

  // The surface changed: the chosen finding is still there with another count and more cells.
  panel.showIssues({{IssueWeight::Problem, "3 open cells cannot be reached from the Gobbler's start", {{5, 1}, {5, 2}, {5, 3}}},
                    {IssueWeight::Problem, "the red ghost is walled in", {{7, 7}}}});
  // The text went from "2 open cells" to "3 open cells", so the panel can't find the chosen
  // finding again by comparing whole lines.
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(marked, (Cells{{5, 1}, {5, 2}, {5, 3}}));
  // Down to one cell, in the singular, it is still the same finding.
  panel.showIssues({{IssueWeight::Problem, "1 open cell cannot be reached from the Gobbler's start", {{5, 3}}},
                    {IssueWeight::Problem, "the red ghost is walled in", {{7, 7}}}});
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(marked, (Cells{{5, 3}}));

  // Mended: the finding is gone, and so are its marks.
  panel.showIssues({{IssueWeight::Problem, "the red ghost is walled in", {{7, 7}}}});
  // The red ghost now stands in row 0, where the chosen finding was. Keeping the selection by row
  // number would mark {7, 7} here instead of clearing the marks.
  EXPECT_TRUE(marked.empty());
  EXPECT_EQ(list->currentRow(), -1);

  panel.showIssues({});
  EXPECT_EQ(Lines(list), QStringList{"No problems found."});
  // The message is an ordinary row of the list, so it must not be selectable like a finding.
  EXPECT_FALSE(list->item(0)->flags() & Qt::ItemIsSelectable);
}

TEST(LevelCheckPanelTest, TheDifficultyLineShowsProgressThenTheResult) {
  LevelCheckPanel panel(nullptr);
  // A child widget counts as visible only while its window is shown; without this the bar would
  // stay invisible even during progress.
  panel.show();
  auto* label = panel.findChild<QLabel*>("lblDifficulty");
  auto* bar = panel.findChild<QProgressBar*>("prgDifficulty");
  ASSERT_TRUE(label && bar);
  EXPECT_FALSE(bar->isVisible());
  panel.showDifficultyProgress(3, 20);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->value(), 3);
  EXPECT_EQ(bar->maximum(), 20);
  panel.showDifficulty("Difficulty: cleared in one life 40 %");
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(label->text(), "Difficulty: cleared in one life 40 %");
}

}  // namespace
}  // namespace gv
