// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's cell panel paints each text once and copies the picture later: what it shows
// must be what a plain label shows, pixel for pixel, in every state of its window and at every
// device pixel ratio (run again at QT_SCALE_FACTOR=2).
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/status_panels.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

class Panels : public ::testing::Test {
protected:
  QMainWindow window;
  QLabel* plain = new QLabel("18, 18");
  PaintOnceLabel* once = new PaintOnceLabel("18, 18", nullptr);

  void SetUp() override {
    for (QLabel* label : {plain, static_cast<QLabel*>(once)}) {
      label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      label->setFixedSize(64, label->sizeHint().height());
      window.statusBar()->addWidget(label);
    }
    once->setAttribute(Qt::WA_OpaquePaintEvent);
    window.setCentralWidget(new QWidget);
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(gv::testing::WaitForExposed(&window));
  }
  // Both labels as the status bar shows them.
  void ExpectSame(const char* state) {
    const QImage bar = window.statusBar()->grab().toImage();
    const qreal ratio = bar.devicePixelRatio();
    auto part = [&](QLabel* label) {
      const QRect r(label->geometry().topLeft() * ratio, label->size() * ratio);
      return bar.copy(r);
    };
    EXPECT_EQ(part(plain), part(once)) << state << ", text \"" << plain->text().toStdString() << "\" at ratio " << ratio;
  }
  void Show(const QString& text) {
    plain->setText(text);
    once->setText(text);
  }
};

TEST_F(Panels, EveryTextLooksAsAPlainLabelShowsIt) {
  window.activateWindow();
  ASSERT_TRUE(gv::testing::WaitForActive(&window));
  for (const char* text : {"18, 18", "5,12", "-1,4", "-99,-99", "22,7", "-1000000,-1000000", "5,12"}) {
    Show(text);
    ExpectSame("active");
  }
  // Another look: the pictures are painted anew in it.
  QPalette odd = window.palette();
  odd.setColor(QPalette::Window, QColor(200, 230, 200));
  odd.setColor(QPalette::WindowText, QColor(120, 0, 0));
  window.setPalette(odd);
  Show("3,3");
  ExpectSame("another palette");
  Show("5,12");
  ExpectSame("another palette, a text painted before in the old one");
  QFont big = window.font();
  big.setPointSize(big.pointSize() + 3);
  window.setFont(big);
  Show("5,12");
  ExpectSame("another font");
  window.setEnabled(false);
  Show("6,12");
  ExpectSame("disabled");
}

TEST_F(Panels, AnInactiveWindowsColoursAreKept) {
  // A palette whose inactive text differs, as some desktops' do.
  QPalette colours = window.palette();
  colours.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0, 0, 200));
  colours.setColor(QPalette::Active, QPalette::WindowText, QColor(200, 0, 0));
  window.setPalette(colours);
  QMainWindow other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(gv::testing::WaitForActive(&other));
  Show("7,7");
  ExpectSame("inactive");
  window.activateWindow();
  ASSERT_TRUE(gv::testing::WaitForActive(&window));
  Show("7,7");
  ExpectSame("active again");
}

TEST_F(Panels, ItHoldsABoundedNumberOfPictures) {
  for (int i = 0; i < 3000; ++i) {
    once->setText(QString::number(i));
    once->repaint();
  }
  EXPECT_GT(once->pictures(), 0);
  EXPECT_LE(once->pictures(), 2048);
}

}  // namespace
}  // namespace gv
