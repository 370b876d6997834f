// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_list_view.h"

namespace gv {

LevelListView::LevelListView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("lvlView");
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Stored names keep their trailing blanks; clip rather than elide them.
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LevelListView::showNames(const std::vector<std::string>& names) {
  clear();
  QList<QTreeWidgetItem*> nodes;
  for (const std::string& name : names) {
    // Names are single bytes, shown as Latin-1.
    auto* node = new QTreeWidgetItem(QStringList{QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))});
    node->setToolTip(0, node->text(0).trimmed());
    nodes.append(node);
  }
  addTopLevelItems(nodes);
}

int LevelListView::SelectedLevelNumber() const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    if (topLevelItem(i)->isSelected()) return i + 1;
  }
  return 0;
}

void LevelListView::selectLevel(int n) {
  if (n >= 1 && n <= topLevelItemCount()) setCurrentItem(topLevelItem(n - 1));
}

}  // namespace gv
