// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_list_view.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <cmath>

#include "editor/level_thumbnails.h"

namespace gv {
namespace {

constexpr int kMargin = 2;  // around the picture
constexpr int kGap = 3;     // between the picture and the name

QImage PictureOf(const QModelIndex& index) { return index.data(LevelNodeDelegate::kPictureRole).value<QImage>(); }

// `text` in the lines that fit `space`: broken between words, or inside a word too long for a
// line; the last line that fits ends in an ellipsis when more would follow.
QStringList WrappedLines(const QString& text, const QFont& font, QSize space) {
  const QFontMetrics metrics(font);
  const int most = std::max(1, space.height() / std::max(1, metrics.lineSpacing()));
  QTextLayout layout(text, font);
  QTextOption wrap;
  wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(wrap);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(space.width());
    if (lines.size() == most - 1) {
      // The last line there is room for takes the rest, cut short.
      lines.append(metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, space.width()));
      break;
    }
    lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  return lines;
}

}  // namespace

QSize LevelNodeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize text = QStyledItemDelegate::sizeHint(option, index);
  return {text.width(), std::max(text.height(), kThumbnailPixels + 2 * kMargin)};
}

void LevelNodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // The row's background and selection, as the style draws them.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
  const QImage picture = PictureOf(index);
  int textLeft = opt.rect.left() + kMargin;
  if (!picture.isNull()) {
    const qreal side = picture.width() / picture.devicePixelRatio();
    // On a whole device pixel, so that each of the picture's pixels is one of the screen's.
    const auto snap = [ratio](qreal v) { return std::round(v * ratio) / ratio; };
    const QPointF at(snap(opt.rect.left() + kMargin + (kThumbnailPixels - side) / 2),
                     snap(opt.rect.top() + (opt.rect.height() - side) / 2));
    painter->drawImage(at, picture);
    if (!qFuzzyCompare(picture.devicePixelRatio(), ratio)) emit pictureRatioChanged(ratio);
  }
  if (opt.features.testFlag(QStyleOptionViewItem::HasDecoration) || !picture.isNull()) {
    textLeft = opt.rect.left() + kMargin + kThumbnailPixels + kGap;
  }

  // The name without its trailing blanks, in a smaller type, wrapped into the row.
  const QRect textRect(textLeft, opt.rect.top() + kMargin, std::max(0, opt.rect.right() - textLeft),
                       opt.rect.height() - 2 * kMargin);
  const bool selected = opt.state.testFlag(QStyle::State_Selected);
  const QPalette::ColorGroup group = opt.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  QFont font = opt.font;
  if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * 0.8);
  painter->save();
  painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(font);
  painter->setClipRect(textRect);
  const QStringList lines = WrappedLines(opt.text.trimmed(), font, textRect.size());
  const QFontMetrics metrics(font);
  qreal y = textRect.top() + (textRect.height() - metrics.lineSpacing() * lines.size()) / 2.0;
  for (const QString& line : lines) {
    painter->drawText(QPointF(textRect.left(), y + metrics.ascent()), line);
    y += metrics.lineSpacing();
  }
  painter->restore();
}

LevelListView::LevelListView(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("lvlView");
  setHeaderHidden(true);
  setRootIsDecorated(false);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Stored names keep their trailing blanks; clip rather than elide them.
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Every row has the picture's height: the view need not measure a thousand of them.
  setUniformRowHeights(true);
  auto* delegate = new LevelNodeDelegate(this);
  setItemDelegate(delegate);
  // Moved to a screen of another density: the pictures are drawn again for it, once.
  connect(delegate, &LevelNodeDelegate::pictureRatioChanged, this, [this](qreal ratio) {
    if (qFuzzyCompare(ratio, m_pictureRatio)) return;
    m_pictureRatio = ratio;
    QTimer::singleShot(0, this, &LevelListView::drawPictures);
  });
}

void LevelListView::showLevels(const std::vector<std::string>& names, const std::vector<LevelRecord>& levels) {
  clear();
  m_levels = levels;
  m_pictureRatio = devicePixelRatioF();
  const int cell = LevelThumbnails::CellPixels(m_pictureRatio);
  QList<QTreeWidgetItem*> nodes;
  nodes.reserve(static_cast<qsizetype>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // Names are single bytes, shown as Latin-1.
    auto* node = new QTreeWidgetItem(QStringList{QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))});
    node->setToolTip(0, node->text(0).trimmed());
    // Before the node joins the list, so that a thousand pictures cost no thousand updates.
    if (m_thumbnails != nullptr && i < m_levels.size()) {
      node->setData(0, LevelNodeDelegate::kPictureRole, m_thumbnails->Draw(m_levels[i], cell, m_pictureRatio));
    }
    nodes.append(node);
  }
  addTopLevelItems(nodes);
}

void LevelListView::drawPictures() {
  if (m_thumbnails == nullptr) return;
  const int cell = LevelThumbnails::CellPixels(m_pictureRatio);
  const int count = std::min(topLevelItemCount(), static_cast<int>(m_levels.size()));
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* node = topLevelItem(i);
    // Cleared first: a node keeps a new picture equal to its old one in every pixel, and QImage's
    // equality does not look at the density (1 and 1.25 both draw 3 pixels a cell).
    node->setData(0, LevelNodeDelegate::kPictureRole, QVariant());
    node->setData(0, LevelNodeDelegate::kPictureRole,
                  m_thumbnails->Draw(m_levels[static_cast<std::size_t>(i)], cell, m_pictureRatio));
  }
}

QImage LevelListView::picture(int n) const {
  if (n < 1 || n > topLevelItemCount()) return {};
  return PictureOf(indexFromItem(topLevelItem(n - 1)));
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
