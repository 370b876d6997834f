// SPDX-License-Identifier: GPL-3.0-or-later
// The game's window on a screen of 1024 x 768 (the offscreen platform's, set by ctest): a view
// that does not fit is not offered, the window stays inside the screen, and full screen gives the
// window back where it was.
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <functional>

#include "game/qt/dialogs/window_place.h"
#include "tests/game/qt/support/window_fixture.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

using test::WindowFixture;

struct SmallScreen : WindowFixture {
  void SetUp() override {
    Start();
    ASSERT_EQ(window->screen()->availableGeometry().size(), QSize(1024, 768)) << "the test needs its 1024 x 768 screen";
  }
  // The window and its frame.
  QRect Framed() const { return window->frameGeometry(); }
  QRect Area() const { return window->screen()->availableGeometry(); }
  // Lets queued events through before a check that nothing changed.
  void Settle() { QTest::qWait(30); }
  // Waits for `done`, which a step brings about; the limit is for a hang.
  static bool Until(const std::function<bool()>& done) { return gv::testing::WaitFor(done); }
};

TEST_F(SmallScreen, AViewTooLargeForTheScreenIsNotOfferedAndItsKeyDoesNothing) {
  // 836 pixels of arena with the menu bar and the status bar are more than 768; 627 fit.
  EXPECT_TRUE(Action("view100")->isEnabled());
  EXPECT_TRUE(Action("view150")->isEnabled());
  EXPECT_FALSE(Action("view200")->isEnabled());
  EXPECT_TRUE(Action("fullScreen")->isEnabled());
  EXPECT_TRUE(window->ViewFits(1));
  EXPECT_FALSE(window->ViewFits(2));

  QTest::keyClick(window->arena(), Qt::Key_F7);
  Settle();
  EXPECT_EQ(window->arena()->size(), QSize(418, 418)) << "F7 is ignored";
  EXPECT_TRUE(Action("view100")->isChecked());

  QTest::keyClick(window->arena(), Qt::Key_F6);
  Until([&] { return window->arena()->size() == QSize(627, 627); });
  EXPECT_EQ(window->arena()->size(), QSize(627, 627));
  EXPECT_TRUE(Action("view150")->isChecked());
  EXPECT_TRUE(Area().contains(Framed()));

  // The game's own call for the largest view gets the largest that fits.
  host->SetViewSize(2);
  Settle();  // a view it did not ask for would show by now
  EXPECT_EQ(window->viewMode(), 1);
  EXPECT_EQ(window->arena()->size(), QSize(627, 627));
  EXPECT_TRUE(Action("view150")->isChecked());
  EXPECT_FALSE(Action("view200")->isChecked());
}

TEST_F(SmallScreen, TheWindowIsKeptInsideTheScreenWhenAViewEnlargesIt) {
  // Placed low and to the right, the normal view fits; 150 % would reach beyond the screen's
  // right and bottom edges, so the window moves in.
  const QPoint low(Area().right() - Framed().width() - 10, Area().bottom() - Framed().height() - 10);
  window->move(low);
  Until([&] { return window->pos() == low; });
  ASSERT_TRUE(Area().contains(Framed()));
  QTest::keyClick(window->arena(), Qt::Key_F6);
  Until([&] { return window->arena()->size() == QSize(627, 627) && Area().contains(Framed()); });
  EXPECT_EQ(window->arena()->size(), QSize(627, 627));
  EXPECT_TRUE(Area().contains(Framed())) << Framed().x() << "," << Framed().y() << " " << Framed().width() << "x"
                                         << Framed().height();
  // Back to the normal view: it fits where it stands, and stays there.
  const QPoint at = window->pos();
  QTest::keyClick(window->arena(), Qt::Key_F5);
  Until([&] { return window->arena()->size() == QSize(418, 418); });
  Settle();  // a move would show by now
  EXPECT_EQ(window->pos(), at);
}

TEST_F(SmallScreen, LeavingFullScreenGivesTheWindowBackItsPlaceAndSize) {
  QTest::keyClick(window->arena(), Qt::Key_F6);
  window->move(123, 45);
  Until([&] { return window->arena()->size() == QSize(627, 627) && window->pos() == QPoint(123, 45); });
  Settle();
  const QRect before = window->geometry();
  const QRect framedBefore = Framed();
  const auto leave = [&](const std::function<void()>& how, const char* what) {
    QTest::keyClick(window->arena(), Qt::Key_F11);
    ASSERT_TRUE(gv::testing::WaitFor([&] { return window->isFullScreen(); })) << what;
    Settle();
    how();
    ASSERT_TRUE(gv::testing::WaitFor([&] { return !window->isFullScreen(); })) << what;
    Until([&] { return window->geometry() == before && Framed() == framedBefore; });
    EXPECT_EQ(window->geometry(), before) << what;
    EXPECT_EQ(Framed(), framedBefore) << what;
  };
  leave([&] { QTest::keyClick(window->arena(), Qt::Key_Escape); }, "Escape");
  leave([&] { QTest::keyClick(window->arena(), Qt::Key_F11); }, "F11");
  leave([&] { Action("fullScreen")->trigger(); }, "the menu item");
  leave([&] { QTest::keyClick(window->arena(), Qt::Key_F6); }, "the view it had");
}

TEST(CentredPlace, CentresOnTheOwnerAndKeepsInsideTheArea) {
  const QRect area(0, 0, 1024, 768);
  const QMargins frame(1, 20, 1, 1);
  const struct {
    QSize size;
    QRect owner;
    QPoint at;
  } cases[] = {
      {{200, 100}, {100, 100, 420, 480}, {209, 280}},   // centred: both centres agree
      {{300, 200}, {800, 600, 420, 160}, {722, 547}},   // would leave the bottom right: moved in
      {{300, 200}, {-300, -100, 420, 300}, {0, 0}},     // would leave the top left: moved in
      {{2000, 900}, {100, 100, 420, 480}, {0, 0}},      // larger than the area: its top-left corner shows
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CentredPlace(c.size, frame, c.owner, area), c.at) << c.size.width() << " at " << c.owner.x();
  }
}

}  // namespace
}  // namespace gv
