// SPDX-License-Identifier: GPL-3.0-or-later
// The level list's pictures: each level's maze in its own schemes, a whole number of device pixels
// a cell on every screen density, painted pixel for pixel (never scaled), so that they stay sharp.
#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <cmath>

#include "editor/level_list_view.h"
#include "editor/level_thumbnails.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

int Distance(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

TEST(Thumbnails, AWholeNumberOfDevicePixelsACellAndNeverMoreThan57OfTheList) {
  const struct {
    qreal ratio;
    int cell;
  } cases[] = {{1, 3}, {1.25, 3}, {1.5, 4}, {1.75, 5}, {2, 6}, {2.5, 7}, {3, 9}, {0.5, 1}, {1.9999999, 6}};
  for (const auto& c : cases) {
    EXPECT_EQ(LevelThumbnails::CellPixels(c.ratio), c.cell) << c.ratio;
    EXPECT_LE(19 * c.cell / c.ratio, 57.0 + 1e-3) << c.ratio;
  }
}

TEST(Thumbnails, DrawsTheMazeWithTheLevelsSchemes) {
  ProgramFolder folder;
  QImage shield(22, 22, QImage::Format_ARGB32_Premultiplied);
  shield.fill(QColor(ShieldColour()));
  LevelThumbnails thumbnails(folder.imageFolder(), shield);
  LevelRecord level = BlankLevel();
  level.schemes = {1, 2, 3, 4};
  level.cell(0, 0) = 1;  // food
  level.cell(1, 0) = 2;  // shield pellet
  level.cell(2, 0) = 3;  // wall 1
  level.cell(3, 0) = 4;  // wall 2
  level.cell(4, 0) = 9;  // no code: empty, as in the game
  for (const int k : {3, 6}) {
    SCOPED_TRACE(k);
    const QImage picture = thumbnails.Draw(level, k, k / 3.0);
    ASSERT_EQ(picture.size(), QSize(19 * k, 19 * k));
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), k / 3.0);
    const auto middle = [&](int cx, int cy) { return picture.pixel(cx * k + k / 2, cy * k + k / 2); };
    EXPECT_LE(Distance(middle(0, 0), FoodColour(2)), 30);
    EXPECT_LE(Distance(middle(1, 0), ShieldColour()), 30);
    EXPECT_LE(Distance(middle(2, 0), Wall1Colour(3)), 30);
    EXPECT_LE(Distance(middle(3, 0), Wall2Colour(4)), 30);
    EXPECT_LE(Distance(middle(4, 0), BackgroundColour(1)), 30);
    EXPECT_LE(Distance(middle(9, 9), BackgroundColour(1)), 30);
  }
}

// The delegate paints the picture with each of its pixels on one device pixel, at every density a
// screen may have, and asks for new pictures when the list moves to a screen of another density.
TEST(LevelNodeDelegate, PaintsThePicturePixelForPixelAtEveryDensity) {
  ProgramFolder folder;
  LevelThumbnails thumbnails(folder.imageFolder(), {});
  LevelRecord level = FixtureLevel("Checker", 3);
  QTreeWidget tree;
  auto* node = new QTreeWidgetItem(QStringList{QStringLiteral("Checker")});
  tree.addTopLevelItem(node);
  LevelNodeDelegate delegate;
  const QModelIndex index = tree.model()->index(0, 0);
  for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) {
    SCOPED_TRACE(ratio);
    const QImage picture = thumbnails.Draw(level, LevelThumbnails::CellPixels(ratio), ratio);
    node->setData(0, LevelNodeDelegate::kPictureRole, QVariant());  // QImage's == ignores the density
    node->setData(0, LevelNodeDelegate::kPictureRole, picture);
    const QRect row(0, 7, 121, delegate.sizeHint(QStyleOptionViewItem(), index).height());
    QImage canvas(qCeil(130 * ratio), qCeil(80 * ratio), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    QSignalSpy asked(&delegate, &LevelNodeDelegate::pictureRatioChanged);
    {
      QPainter painter(&canvas);
      QStyleOptionViewItem option;
      option.initFrom(&tree);
      option.rect = row;
      option.widget = &tree;
      delegate.paint(&painter, option, index);
    }
    EXPECT_EQ(asked.count(), 0) << "a picture made for this density";
    const qreal side = picture.width() / ratio;
    EXPECT_LE(side, 57.0 + 1e-3);
    const int left = qRound((row.left() + 2 + (57 - side) / 2) * ratio);
    const int top = qRound((row.top() + (row.height() - side) / 2) * ratio);
    int wrong = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) wrong += canvas.pixel(left + x, top + y) != picture.pixel(x, y);
    }
    EXPECT_EQ(wrong, 0) << "of " << picture.width() * picture.height() << " pixels at (" << left << ", " << top << ")";

    // A picture of another density: painted all the same, and new ones are asked for.
    node->setData(0, LevelNodeDelegate::kPictureRole, QVariant());
    node->setData(0, LevelNodeDelegate::kPictureRole, thumbnails.Draw(level, 3, 1.0));
    QPainter painter(&canvas);
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.rect = row;
    delegate.paint(&painter, option, index);
    EXPECT_EQ(asked.count(), ratio == 1.0 ? 0 : 1);
  }
}

TEST(LevelListView, DrawsItsPicturesAgainForAScreenOfAnotherDensity) {
  ProgramFolder folder;
  LevelThumbnails thumbnails(folder.imageFolder(), {});
  LevelListView view(nullptr);
  view.setThumbnails(&thumbnails);
  view.resize(121, 418);
  const std::vector<LevelRecord> levels{FixtureLevel("One", 1), FixtureLevel("Two", 2)};
  view.showLevels({"One", "Two", "Three beyond the file's end"}, levels);
  const qreal start = view.devicePixelRatioF();
  ASSERT_EQ(view.picture(1).width(), 19 * LevelThumbnails::CellPixels(start));
  EXPECT_TRUE(view.picture(3).isNull()) << "a level missing from the file has no picture";
  for (const qreal ratio : {2.0, 1.25}) {
    SCOPED_TRACE(ratio);
    // The delegate found the list on a screen of that density (the window moved there).
    auto* delegate = qobject_cast<LevelNodeDelegate*>(view.itemDelegate());
    ASSERT_NE(delegate, nullptr);
    emit delegate->pictureRatioChanged(ratio);
    emit delegate->pictureRatioChanged(ratio);  // every node painted says so; one redraw follows
    ASSERT_TRUE(gv::testing::WaitFor([&] { return qFuzzyCompare(view.picture(1).devicePixelRatio(), ratio); }));
    EXPECT_EQ(view.picture(2), thumbnails.Draw(levels[1], LevelThumbnails::CellPixels(ratio), ratio));
    EXPECT_DOUBLE_EQ(view.picture(2).devicePixelRatio(), ratio);
  }
}

}  // namespace
}  // namespace gv::test
