// SPDX-License-Identifier: GPL-3.0-or-later
// The arena at one device pixel ratio (QT_SCALE_FACTOR, set by ctest: 1, 1.25, 1.5, 2 and 3), on a
// screen large enough for every view: what the window shows, in device pixels, for every screen
// and view. The shortcuts the arena takes must give exactly what plain QPainter drawing gives, and
// both the crisp picture: every device pixel of the arena showing the picture pixel that
// nearest-neighbour scaling puts there, no band, no tear, no trail. ctest runs it on each platform
// the shortcuts can meet: offscreen, an X server (where what is shown is read back from the server,
// since a scroll there may move the server's pixels rather than the backing store's) and a Wayland
// compositor (whose shared buffer is the backing store itself).
#include <QBackingStore>
#include <QGuiApplication>
#include <QScreen>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStatusBar>
#include <QMenuBar>
#include <cmath>
#include <cstdlib>

#include "game/qt/drawing/arena_geometry.h"
#include "game/qt/drawing/screen_scaler.h"
#include "game/world/display/pause_path.h"
#include "tests/game/qt/support/window_fixture.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

using test::WindowFixture;

qreal RatioUnderTest() {
  const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
  return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// Qt's rounding of a logical edge to a device pixel (positive coordinates only), written out here
// so that the test does not lean on the arena's own arithmetic.
int Edge(qreal logical, qreal ratio) { return static_cast<int>(std::floor(logical * ratio + 0.5)); }

// What the window shows, in device pixels, opaque: on X what the server holds for the window, else
// the window's backing store as Qt holds it.
QImage BackingStore(QWidget& window) {
  QImage copy;
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    copy = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  } else {
    QPaintDevice* device = window.backingStore()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return {};
    copy = static_cast<QImage*>(device)->convertToFormat(QImage::Format_RGB32);
  }
  copy.setDevicePixelRatio(1);
  return copy;
}

// The arena's device pixels in the backing store, worked out from its logical place.
QRect ArenaInBackingStore(const frmMain& window, qreal ratio) {
  const QRect logical(window.arena()->mapTo(&window, QPoint(0, 0)), window.arena()->size());
  return QRect(QPoint(Edge(logical.left(), ratio), Edge(logical.top(), ratio)),
               QPoint(Edge(logical.left() + logical.width(), ratio) - 1, Edge(logical.top() + logical.height(), ratio) - 1));
}

// What the arena must show in `device` pixels: the picture scaled nearest-neighbour into all of
// them (the views), or into the largest whole multiple that fits, centred on black (full screen).
QImage CrispPicture(const QImage& picture, QSize device, bool fullScreen) {
  QImage shown(device, QImage::Format_RGB32);
  shown.fill(Qt::black);
  QRect at(QPoint(0, 0), device);
  if (fullScreen) {
    const int edge = 418 * std::max(1, std::min(device.width(), device.height()) / 418);
    at = QRect(std::max(0, (device.width() - edge) / 2), std::max(0, (device.height() - edge) / 2), edge, edge);
  }
  QImage scaled(at.size(), QImage::Format_RGB32);
  ScaleNearestPlain(picture.convertToFormat(QImage::Format_RGB32), scaled);
  QPainter painter(&shown);
  painter.drawImage(at.topLeft(), scaled);
  return shown;
}

// The first pixel in which two pictures of one size differ, for the message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) {
    return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " + std::to_string(b.width()) +
           "x" + std::to_string(b.height());
  }
  int count = 0;
  std::string first;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) | 0xFF000000u) == (b.pixel(x, y) | 0xFF000000u)) continue;
      if (count++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return count == 0 ? std::string() : std::to_string(count) + " pixels differ, " + first;
}

struct DensityFixture : WindowFixture {
  void SetUp() override {
    Start();
    ASSERT_TRUE(host->LoadSchemes(SchemeSet{}).ok());
    ratio = RatioUnderTest();
    ASSERT_DOUBLE_EQ(window->devicePixelRatioF(), ratio) << "QT_SCALE_FACTOR is not in force";
    // Where ctest names the platform, the run proves nothing on another one.
    if (const QByteArray expected = qgetenv("GV_EXPECTED_PLATFORM"); !expected.isEmpty()) {
      ASSERT_EQ(QGuiApplication::platformName().toStdString(), expected.toStdString());
    }
  }

  // The views under test: 0, 1, 2, and 3 for full screen.
  void ShowView(int view) {
    if (view < 3) {
      host->SetViewSize(view);
      ASSERT_EQ(window->viewMode(), view) << "the screen is too small for view " << view;
    } else {
      window->SetFullScreen(true);
      ASSERT_TRUE(gv::testing::WaitFor([&] { return window->size() == window->screen()->geometry().size(); }));
    }
    Settle();
  }

  // Every paint asked for has reached the backing store. A compositor may hold a paint back until
  // it has shown the last frame, for as long as a busy machine makes it take.
  void Settle() {
    window->FlushScreen();
    EXPECT_TRUE(gv::testing::WaitFor([&] { return !window->arena()->repaintPending(); })) << "a paint never came";
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QTest::qWait(Arena::kRepaintIntervalMs + 4);
    }
  }

  // The arena as it stands in the backing store now, checked against the crisp picture of what
  // the host presents; then painted again whole through plain QPainter drawing, which must leave
  // every pixel of the window as it was. `shortcut` is the way the arena must have taken.
  void ExpectShownExactly(const char* what, int view, Arena::Path shortcut) {
    SCOPED_TRACE(std::string(what) + ", view " + std::to_string(view) + ", ratio " + std::to_string(ratio));
    const QImage fast = BackingStore(*window);
    ASSERT_FALSE(fast.isNull());
    const QRect arena = ArenaInBackingStore(*window, ratio);
    ASSERT_TRUE(fast.rect().contains(arena));
    EXPECT_EQ(window->arena()->lastPath(), shortcut);
    const QImage expected = CrispPicture(host->presenter().picture(), arena.size(), view == 3);
    EXPECT_EQ(FirstDifference(fast.copy(arena), expected), "") << "the arena's pixels";

    // A repaint runs at once unless the compositor holds it back: then it runs when it may.
    window->arena()->AllowPaths(Arena::Plain);
    window->arena()->repaint();
    EXPECT_TRUE(gv::testing::WaitFor([&] { return window->arena()->lastPath() == Arena::Plain; }));
    EXPECT_EQ(FirstDifference(BackingStore(*window), fast), "") << "plain drawing against the shortcuts, whole window";
    window->arena()->AllowPaths(Arena::AllShortcuts);
    window->arena()->repaint();

    // Drawn into a picture of its own (a grab): in strips at a ratio of 1, else plainly; the same
    // either way.
    const QImage grabbed = window->arena()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(window->arena()->lastPath(), ratio == 1.0 ? Arena::Strips : Arena::Plain);
    const QImage expectedGrab = CrispPicture(host->presenter().picture(), grabbed.size(), view == 3);
    EXPECT_EQ(FirstDifference(grabbed, expectedGrab), "") << "a grab";
    window->arena()->AllowPaths(Arena::Plain);
    EXPECT_EQ(FirstDifference(window->arena()->grab().toImage().convertToFormat(QImage::Format_RGB32), grabbed), "")
        << "a grab drawn plainly";
    window->arena()->AllowPaths(Arena::AllShortcuts);
  }

  // The way a paint onto the window's backing store takes with every shortcut allowed.
  Arena::Path ShortcutFor() const {
    return window->arena()->CurrentGeometry().WholeFactor() > 0 ? Arena::DirectScaled : Arena::Direct;
  }

  qreal ratio = 1;
};

TEST_F(DensityFixture, EveryScreenReachesTheWindowCrispAndWholeAtEveryView) {
  Grid layer;
  layer.Fill(CellFood);
  for (int i = 0; i < kGridSize; ++i) layer.at(i, (i * 7) % kGridSize) = CellWall1;
  for (int view : {0, 1, 2, 3}) {
    ShowView(view);

    host->PresentTitle();
    Settle();
    ExpectShownExactly("title", view, ShortcutFor());

    // A frame, then ticks that change a few cells each (the partial paints of play).
    host->PresentFrame(layer);
    Settle();
    Grid moving = layer;
    for (int step = 0; step < 40; ++step) {
      moving.at(step % 19, (step * 7) % 19) = static_cast<std::int16_t>(step % 3 == 0 ? CellWall2 : GhostCode(1 + step % 4, 1 + step % 4));
      moving.at((step * 5) % 19, 3) = CellEmpty;
      host->PresentFrame(moving);
      host->EndOfTick();
    }
    Settle();
    ExpectShownExactly("frames", view, ShortcutFor());

    // Pause steps one by one, each painted before the next, past a bounce off the right edge. Where
    // the geometry allows, the steps move the screen's pixels; nowhere may they leave a trail.
    const int scrollsBefore = window->arena()->scrolls();
    PausePath path;
    for (int step = 0; step < 120; ++step) {
      // Each step finds the one before on the screen, as the game's paced steps do.
      if (window->arena()->repaintPending()) {
        ASSERT_TRUE(gv::testing::WaitFor([&] { return !window->arena()->repaintPending(); }));
      }
      path.Advance();
      host->PresentPause(path.x, path.y);
      window->FlushScreen();
      QCoreApplication::processEvents();
    }
    Settle();
    const ArenaGeometry geometry = window->arena()->CurrentGeometry();
    QPoint by;
    QRect area;
    const bool scrollable = ShiftIsWholeLogicalPixels(geometry, QRect(0, 0, 201, 61), QPoint(1, 1), &by, &area);
    EXPECT_EQ(window->arena()->scrolls() > scrollsBefore, scrollable) << "view " << view;
    ExpectShownExactly("pause steps", view, ShortcutFor());

    host->PresentHallOfFame(HighScoreTable{});
    Settle();
    ExpectShownExactly("hall of fame", view, ShortcutFor());
  }
}

// The arena's arithmetic of device pixels against Qt's own: for rectangles at odd places in a
// window, the device pixels Qt lets a paint change are those that DeviceEdge names.
class ClipProbe final : public QWidget {
public:
  using QWidget::QWidget;
  QRegion clip;
  QTransform transform;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    clip = painter.paintEngine()->systemClip();
    transform = painter.deviceTransform();
  }
};

TEST(ArenaGeometryAgainstQt, TheDevicePixelsOfAPaintAreThoseBetweenTheRoundedEdges) {
  const qreal ratio = RatioUnderTest();
  QWidget top;
  top.resize(700, 700);
  auto* probe = new ClipProbe(&top);
  probe->setAttribute(Qt::WA_OpaquePaintEvent);
  top.show();
  ASSERT_TRUE(gv::testing::WaitForExposed(&top));
  for (const QPoint at : {QPoint(0, 0), QPoint(0, 19), QPoint(3, 23), QPoint(7, 41), QPoint(1, 1)}) {
    for (const QSize size : {QSize(418, 418), QSize(627, 627), QSize(419, 300)}) {
      probe->setGeometry(QRect(at, size));
      QCoreApplication::processEvents();
      for (const QRect& part : {QRect(QPoint(0, 0), size), QRect(22, 44, 22, 22), QRect(109, 179, 201, 61), QRect(5, 3, 1, 1),
                                QRect(0, 0, 1, size.height())}) {
        probe->repaint(part);
        const QTransform& t = probe->transform;
        ASSERT_DOUBLE_EQ(t.m11(), ratio);
        const QRect expected(QPoint(DeviceEdge(t.dx(), ratio, part.left()), DeviceEdge(t.dy(), ratio, part.top())),
                             QPoint(DeviceEdge(t.dx(), ratio, part.left() + part.width()) - 1,
                                    DeviceEdge(t.dy(), ratio, part.top() + part.height()) - 1));
        EXPECT_EQ(probe->clip, QRegion(expected)) << "at " << at.x() << "," << at.y() << " part " << part.x() << ","
                                                   << part.y() << " " << part.width() << "x" << part.height();
        // And the arena's own geometry for the widget finds the same device pixels.
        const ArenaGeometry g = ArenaGeometryFor(QPointF(t.dx(), t.dy()), size, ratio, ArenaFit::Fill);
        EXPECT_EQ(g.device.topLeft(), QPoint(DeviceEdge(t.dx(), ratio, 0), DeviceEdge(t.dy(), ratio, 0)));
      }
    }
  }
}

}  // namespace
}  // namespace gv
