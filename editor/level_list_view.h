// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lvlView: the level list as the designer sees it, one node per level in file order, each with a
// small picture of its maze beside its name.

#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "shared/levelfile/level_record.h"

namespace gv {

class LevelThumbnails;

/// Draws a node: the level's picture, device-pixel for device-pixel, and its name beside it,
/// wrapped into the picture's height.
class LevelNodeDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  /// The node's data role that holds its picture (a QImage).
  static constexpr int kPictureRole = Qt::UserRole + 1;

  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
  /// A picture made for another screen was painted on one of `devicePixelRatio` (the window moved).
  void pictureRatioChanged(qreal devicePixelRatio) const;
};

class LevelListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit LevelListView(QWidget* parent);

  /// Where the pictures of the levels come from (none: the nodes have no picture). Not owned.
  void setThumbnails(LevelThumbnails* thumbnails) { m_thumbnails = thumbnails; }

  /// One node per stored name, exactly as stored (trailing blanks included), with the picture of
  /// the level of the same place in `levels` (none where `levels` ends); the list is rebuilt whole,
  /// never edited node by node.
  void showLevels(const std::vector<std::string>& names, const std::vector<LevelRecord>& levels);
  /// The position (from 1) of the selected node, 0 when none is selected.
  int SelectedLevelNumber() const;
  /// Selects the node of level n (1..count).
  void selectLevel(int n);

  /// The picture node n (from 1) shows, null when it has none.
  QImage picture(int n) const;

private:
  // Draws every node's picture for the screen the list is on now.
  void drawPictures();

  LevelThumbnails* m_thumbnails = nullptr;
  std::vector<LevelRecord> m_levels;
  qreal m_pictureRatio = 0;  // the device pixel ratio the pictures were drawn for
};

}  // namespace gv
