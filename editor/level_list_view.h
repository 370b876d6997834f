// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lvlView: the level list as the designer sees it, one node per level in file order.

#include <QTreeWidget>
#include <string>
#include <vector>

namespace gv {

class LevelListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit LevelListView(QWidget* parent);

  /// One node per stored name, exactly as stored (trailing blanks included); the list is rebuilt
  /// whole, never edited node by node.
  void showNames(const std::vector<std::string>& names);
  /// The position (from 1) of the selected node, 0 when none is selected.
  int SelectedLevelNumber() const;
  /// Selects the node of level n (1..count).
  void selectLevel(int n);
};

}  // namespace gv
