// SPDX-License-Identifier: GPL-3.0-or-later
// The scheme window: previews, the file dialog's filters, title and folder, and the picking rules.
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "editor/display/scheme_window.h"
#include "tests/editor/mapsmith_test_support.h"
#include "tests/support/key_presses.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

// Drives the scheme window from a click on a preview through the scripted file dialog to the
// level's scheme numbers, the toolbar icons and the drawing's pictures. A test opens the editor,
// sets up the level or the files on disk, opens the scheme window, queues the answers of the file
// dialog and then clicks. The answers have to be queued before the click, because the dialog is
// answered while the click is handled. Fixture pictures carry their scheme number in their colour,
// so one pixel tells which file was loaded.
class SchemeWindow : public MapsmithTest {
protected:
  frmMapsmithSchemes* OpenSchemes() {
    action("lvlSchemes")->trigger();
    auto* w = window->findChild<frmMapsmithSchemes*>("frmMapsmithSchemes");
    EXPECT_NE(w, nullptr);
    // EXPECT lets the helper go on after a failure, so the null check keeps the wait from using a
    // missing window.
    if (w) {
      EXPECT_TRUE(gv::testing::WaitForExposed(w));
    }
    QCoreApplication::processEvents();
    return w;
  }
  static SchemePreview* Preview(QWidget* w, const char* name) { return w->findChild<SchemePreview*>(name); }
  static void ClickPreview(QWidget* w, const char* name, QPoint at = {}) {
    SchemePreview* p = Preview(w, name);
    ASSERT_NE(p, nullptr) << name;
    // A null point stands for the middle of the preview. QPoint(0, 0) is null as well, so this
    // helper cannot click the top left pixel.
    QTest::mouseClick(p, Qt::LeftButton, {}, at.isNull() ? QPoint(p->width() / 2, p->height() / 2) : at);
  }
  QString SchemeFile(const std::string& name) const {
    return QString::fromStdString((folder->imageFolder() / "schemes" / name).string());
  }
  QImage ToolbarIcon(int k) const {
    // k counts from 1, as in ToolPicture(3): 1 is food, 3 is wall 1 and 4 is wall 2.
    return window->findChild<QToolBar*>("Toolbar")->actions()[k - 1]->icon().pixmap(QSize(22, 22)).toImage();
  }
};

TEST_F(SchemeWindow, LayoutAndPreviewsOfTheCurrentSchemes) {
  LevelRecord level = FixtureLevel("S", 0);
  // The order is background, food, wall 1, wall 2. Four different numbers make a swapped preview
  // show up as a wrong colour: background 3 is (50, 30, 60) and food 4 is (200, 140, 0).
  level.schemes = {3, 4, 5, 6};
  Open();
  window->state().WorkLevel = level;
  // The level was written straight into the state, so the test asks for the refresh itself before
  // it opens the window.
  ASSERT_EQ(window->RefreshToolbarImages(), "");
  frmMapsmithSchemes* w = OpenSchemes();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Set Schemes...");
  EXPECT_EQ(w->size(), QSize(422, 451));
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(w->windowType(), Qt::Tool);
  EXPECT_FALSE(w->isModal());

  EXPECT_EQ(Preview(w, "schBack")->geometry(), QRect(0, 0, 420, 420));
  EXPECT_EQ(Preview(w, "schFood")->geometry(), QRect(96, 104, 22, 22));
  EXPECT_EQ(Preview(w, "schWall1")->geometry(), QRect(192, 104, 22, 22));
  EXPECT_EQ(Preview(w, "schWall2")->geometry(), QRect(288, 104, 22, 22));
  for (auto [name, text] : {std::pair{"Label1", "Food"}, std::pair{"Label2", "Wall 1"}, std::pair{"Label3", "Wall 2"},
                            std::pair{"Label4", "NOTE: Adjust schemes by clicking on the picture"}}) {
    EXPECT_EQ(w->findChild<QLabel*>(name)->text(), text);
  }
  EXPECT_EQ(w->findChild<QPushButton*>("btnOK")->text(), "&OK");

  // The sampled points lie away from the corners, which the fixture paints white in its tiles.
  EXPECT_TRUE(PixelIs(Preview(w, "schBack")->picture(), 100, 300, BackgroundColour(3)));
  EXPECT_TRUE(PixelIs(Preview(w, "schFood")->picture(), 11, 11, FoodColour(4)));
  EXPECT_TRUE(PixelIs(Preview(w, "schWall1")->picture(), 11, 11, Wall1Colour(5)));
  EXPECT_TRUE(PixelIs(Preview(w, "schWall2")->picture(), 11, 11, Wall2Colour(6)));
  EXPECT_TRUE(dialogs.warnings.empty());

  // Opening it again only raises it.
  EXPECT_EQ(OpenSchemes(), w);
  w->findChild<QPushButton*>("btnOK")->click();
  // The search finds the window even when it is hidden, so this waits until it is no longer a
  // child of the editor at all.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return window->findChild<frmMapsmithSchemes*>() == nullptr; }));
}

TEST_F(SchemeWindow, AltOIsOkInTheWindowWhileItIsActive) {
  Open();
  frmMapsmithSchemes* w = OpenSchemes();
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(gv::testing::WaitForActive(w));
  // QPointer turns null when the window is destroyed. The wait below may run after that, when the
  // plain pointer w would dangle.
  const QPointer<frmMapsmithSchemes> open(w);
  gv::testing::PressAlt(w, Qt::Key_F);
  EXPECT_EQ(gv::testing::OpenedMenu(), "") << "Alt+F opened the File menu";
  gv::testing::PressAlt(w, Qt::Key_O);
  EXPECT_TRUE(gv::testing::WaitFor([&] { return open.isNull() || !open->isVisible(); })) << "Alt+O did not close the window";
}

TEST_F(SchemeWindow, PickingTable) {
  struct Case {
    const char* preview;
    const char* file;  // under the fixture's schemes folder
    SchemeSet after;
    const char* filter;
  };
  for (const Case& c : {
           Case{"schFood", "7_food.bmp", {0, 7, 0, 0}, "*_food.bmp (Food Scheme) (?_food.bmp)"},
           Case{"schBack", "12_back.bmp", {2, 0, 0, 0}, "*_back.bmp (Background Scheme) (?_back.bmp)"},
           Case{"schWall1", "x_wall.bmp", {0, 0, 0, 0}, "*_wall.bmp (Wall #1 Scheme) (?_wall.bmp)"},
           Case{"schWall2", "3_WALL2.BMP", {0, 0, 0, 3}, "*_wall2.bmp (Wall #2 Scheme) (?_wall2.bmp)"},
           Case{"schWall1", "8_wall.bmp", {0, 0, 8, 0}, "*_wall.bmp (Wall #1 Scheme) (?_wall.bmp)"},
       }) {
    SCOPED_TRACE(c.file);
    Open();
    // Starting from zeros makes a number that lands in the wrong slot visible in the comparison
    // with c.after.
    window->state().WorkLevel.schemes = {0, 0, 0, 0};
    frmMapsmithSchemes* w = OpenSchemes();
    dialogs.chosenFiles = {SchemeFile(c.file)};
    ClickPreview(w, c.preview);
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs[0].title, "Choose Schemes...");
    EXPECT_EQ(dialogs.fileDialogs[0].filter, c.filter);
    // The folder is expected with a slash at its end.
    EXPECT_EQ(dialogs.fileDialogs[0].folder,
              QString::fromStdString((folder->imageFolder() / "schemes").string()) + "/");
    EXPECT_EQ(window->state().WorkLevel.schemes, c.after);
    // The text after << is evaluated only when the check fails, so element 0 is read only from a
    // list that has one.
    EXPECT_TRUE(dialogs.warnings.empty()) << dialogs.warnings[0].text.toStdString();
    // The tool buttons and the drawing take the new pictures at once.
    EXPECT_TRUE(PixelIs(ToolbarIcon(1), 11, 11, FoodColour(c.after.food)));
    EXPECT_TRUE(PixelIs(ToolbarIcon(3), 11, 11, Wall1Colour(c.after.wall1)));
    EXPECT_TRUE(PixelIs(ToolbarIcon(4), 11, 11, Wall2Colour(c.after.wall2)));
    EXPECT_TRUE(PixelIs(window->schemePictures().background, 200, 200, BackgroundColour(c.after.background)));
    EXPECT_TRUE(PixelIs(Preview(w, "schFood")->picture(), 11, 11, FoodColour(c.after.food)));
    EXPECT_TRUE(PixelIs(Preview(w, "schWall2")->picture(), 11, 11, Wall2Colour(c.after.wall2)));
    // Each row gets a new editor and empty dialog records. Without this the count of file dialogs
    // would be 2 in the second row.
    window.reset();
    dialogs = {};
  }
}

TEST_F(SchemeWindow, TheBackgroundPreviewShowsThePickedFileItself) {
  Open();
  frmMapsmithSchemes* w = OpenSchemes();
  // A background from another folder: the preview shows that file, the level keeps only its number.
  QTemporaryDir elsewhere;
  QImage odd(418, 418, QImage::Format_RGB32);
  // Fixture backgrounds have 30 as their green part, so (1, 2, 3) can only come from this file.
  // Scheme 4 of the editor's own folder is (60, 30, 60).
  odd.fill(qRgb(1, 2, 3));
  const QString path = elsewhere.path() + "/4_back.bmp";
  ASSERT_TRUE(odd.save(path, "BMP"));
  dialogs.chosenFiles = {path};
  ClickPreview(w, "schBack", {10, 400});
  EXPECT_EQ(window->state().WorkLevel.schemes.background, 4);
  EXPECT_TRUE(PixelIs(Preview(w, "schBack")->picture(), 10, 10, qRgb(1, 2, 3)));
  EXPECT_TRUE(PixelIs(window->schemePictures().background, 10, 10, BackgroundColour(4)))
      << "the drawing loads scheme 4 from its own folder";
}

TEST_F(SchemeWindow, CancelOtherEndingsAndLabelsChangeNothing) {
  Open();
  frmMapsmithSchemes* w = OpenSchemes();
  const LevelRecord before = window->state().WorkLevel;
  ClickPreview(w, "schFood");  // cancelled: no file chosen
  // None of these fits the slot clicked for it: a wall file and a PNG for food, then a background
  // for wall 2. With the cancelled click that makes four file dialogs.
  dialogs.chosenFiles = {SchemeFile("5_wall.bmp"), SchemeFile("5_food.png"), SchemeFile("5_back.bmp")};
  ClickPreview(w, "schFood");
  ClickPreview(w, "schFood");
  ClickPreview(w, "schWall2");
  EXPECT_EQ(window->state().WorkLevel, before);
  EXPECT_EQ(dialogs.fileDialogs.size(), 4u);
  // A click on a label lying on the background is not a click on the background.
  auto* label = w->findChild<QLabel*>("Label1");
  // Qt hands a mouse event that a widget ignores to its parent, so a label could pass its click
  // on. The unchanged count shows that no file dialog came of it.
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialogs.fileDialogs.size(), 4u);
  EXPECT_TRUE(dialogs.warnings.empty());
}

TEST_F(SchemeWindow, PickedNumberWithoutFilesIsStoredAndThePicturesStay) {
  Open();
  // The files go after the editor has opened, so they are missed only when their numbers are
  // picked. remove() does not fail on an unknown name, so the spelling has to match what the
  // fixture writes, with the capital B in 7_Back.bmp.
  std::filesystem::remove(folder->imageFolder() / "schemes" / "6_wall.bmp");
  std::filesystem::remove(folder->imageFolder() / "schemes" / "7_Back.bmp");
  frmMapsmithSchemes* w = OpenSchemes();
  QTemporaryDir elsewhere;
  QImage tile(22, 22, QImage::Format_RGB32);
  tile.fill(Qt::red);
  // The picked files do exist, but in another folder. The pick therefore yields a number, and it
  // is loading that number from the editor's own folder that fails.
  ASSERT_TRUE(tile.save(elsewhere.path() + "/6_wall.bmp", "BMP"));
  ASSERT_TRUE(tile.save(elsewhere.path() + "/7_back.bmp", "BMP"));

  struct Case {
    const char* preview;
    const char* file;
    const char* missing;
  };
  // The background first: once wall 1 names a missing file, every later refresh names that file.
  for (const Case& c : {Case{"schBack", "7_back.bmp", "7_Back.bmp"}, Case{"schWall1", "6_wall.bmp", "6_wall.bmp"}}) {
    dialogs.warnings.clear();
    const QImage backPreview = Preview(w, "schBack")->picture();
    dialogs.chosenFiles = {elsewhere.path() + "/" + c.file};
    ClickPreview(w, c.preview, std::string(c.preview) == "schBack" ? QPoint(10, 400) : QPoint());
    // In the second round background 7 and wall 6 are both missing, yet one warning is expected,
    // and it names the wall file.
    ASSERT_EQ(dialogs.warnings.size(), 1u) << c.file;
    EXPECT_TRUE(dialogs.warnings[0].text.contains(c.missing, Qt::CaseInsensitive)) << dialogs.warnings[0].text.toStdString();
    EXPECT_EQ(Preview(w, "schBack")->picture(), backPreview) << "the preview is not updated";
    // The editor keeps drawing the previous pictures (scheme 0) and stays usable.
    EXPECT_TRUE(PixelIs(window->schemePictures().background, 200, 200, BackgroundColour(0)));
    EXPECT_TRUE(PixelIs(window->schemePictures().wall1, 11, 11, Wall1Colour(0)));
    EXPECT_TRUE(PixelIs(window->ToolPicture(3), 11, 11, Wall1Colour(0)));
    // Paints at once, so the drawing code runs with the pictures that were kept.
    surface()->repaint();
  }
  EXPECT_EQ(window->state().WorkLevel.schemes, (SchemeSet{7, 0, 6, 0})) << "the numbers are stored";
}

TEST_F(SchemeWindow, MissingBackgroundWhenOpeningShowsAnEmptyPreviewAndSaysSo) {
  Open();
  window->state().WorkLevel.schemes.background = 9;
  // Removing the file before the window opens makes the window's own loading of the background
  // meet the gap.
  std::filesystem::remove(folder->imageFolder() / "schemes" / "9_Back.bmp");
  frmMapsmithSchemes* w = OpenSchemes();
  ASSERT_NE(w, nullptr);
  // The warning may come after the window is shown, so the test waits for it instead of checking
  // at once.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return !dialogs.warnings.empty(); }));
  EXPECT_TRUE(dialogs.warnings[0].text.contains("9_back.bmp", Qt::CaseInsensitive));
  EXPECT_TRUE(Preview(w, "schBack")->picture().isNull());
  EXPECT_TRUE(window->isVisible()) << "the editor goes on";
  // Picking a background that exists mends it.
  dialogs.chosenFiles = {SchemeFile("1_Back.bmp")};
  ClickPreview(w, "schBack", {10, 400});
  EXPECT_TRUE(PixelIs(Preview(w, "schBack")->picture(), 10, 10, BackgroundColour(1)));
}

}  // namespace
}  // namespace gv::test
