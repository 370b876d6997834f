// SPDX-License-Identifier: GPL-3.0-or-later
// The modeless dialogs: configuration, About, name entry, help, and the notices.
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTextBrowser>
#include <QToolBar>

#include "assets/art/about_pictures.h"
#include "game/qt/window/about_box.h"
#include "game/qt/window/help_window.h"
#include "game/qt/dialogs/name_entry_dialog.h"
#include "game/qt/dialogs/game_config_dialog.h"
#include "tests/support/key_presses.h"
#include "tests/game/qt/support/window_fixture.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

using test::WindowFixture;

// Drives the game's modeless windows through a real main window and checks what they show, what
// they write and how they close. A test calls Start(), triggers a menu action or calls the host,
// and then finds the opened window among the main window's children by type or object name.
// Settings and session values live in the shared world: a test sets them before opening a dialog
// and reads them back after it closes. Closed dialogs stay in the object tree and are shown again,
// so a pointer taken once is used across several openings. Key tests first wait for the window to
// be active, because focus and shortcuts depend on it.
struct ConfigFixture : WindowFixture {
  // The lookup by type also finds a dialog that was hidden earlier and is now shown again.
  // EXPECT_NE does not stop the test, so the caller can still receive null.
  frmGameConfig* OpenConfig() {
    Action("Game_Configuration")->trigger();
    auto* dialog = window->findChild<frmGameConfig*>();
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  // Searches from the main window down, so the dialog must have been opened once before; a hidden
  // dialog's sliders are still found. Gives null for an unknown name.
  QSlider* Slider(const char* name) { return window->findChild<QSlider*>(QString::fromLatin1(name)); }
  // The label must exist, since the result of the lookup is used at once.
  QString Box(const char* name) { return window->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
  // Goes through the button's own click(), so the dialog's handlers run without a mouse position
  // or an active window.
  void Click(const char* button) { window->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
};

TEST_F(ConfigFixture, OpensModelessBesideThePausedGameWithTheDefaults) {
  Start();
  host->SetMenuState(MenuState::Playing);
  frmGameConfig* dialog = OpenConfig();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(host->IsPaused()) << "Game Configuration pauses first";
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->isModal());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Game Configuration"));
  EXPECT_EQ(Box("txtLife"), QStringLiteral("5"));
  // The default setting of 1000 is slider position 10, and the box shows the position times a
  // thousand: "10,000".
  EXPECT_EQ(Box("txtPoint"), QStringLiteral("10,000"));
  EXPECT_EQ(Box("txtLevel"), QStringLiteral("1"));
  EXPECT_EQ(Box("txtAggressive"), QStringLiteral("5"));
  EXPECT_EQ(Box("txtSpeed"), QStringLiteral("0"));
  EXPECT_EQ(Slider("sSpeed")->value(), 0);
  // The game flow goes on yielding while the dialog is open.
  EXPECT_NO_THROW(host->Yield());
}

TEST_F(ConfigFixture, SlidersHaveTheirRangesStepsAndTicks) {
  Start();
  OpenConfig();
  // The page step is what Page Up and Page Down move by. The maximum of 10 for sLevel holds for
  // the level count Start() leaves; another count changes it, as
  // LevelSliderFollowsTheLevelCountAndKeepsAValidRange shows.
  const struct {
    const char* name;
    int minimum, maximum, page, tick;
  } rows[] = {{"sLife", 0, 10, 1, 1}, {"sPoint", 1, 30, 2, 5}, {"sLevel", 1, 10, 1, 1},
              {"sAggressive", -50, 50, 5, 10}, {"sSpeed", -20, 20, 5, 5}};
  for (const auto& r : rows) {
    QSlider* slider = Slider(r.name);
    ASSERT_NE(slider, nullptr) << r.name;
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    EXPECT_EQ(slider->minimum(), r.minimum) << r.name;
    EXPECT_EQ(slider->maximum(), r.maximum) << r.name;
    EXPECT_EQ(slider->singleStep(), 1) << r.name;
    EXPECT_EQ(slider->pageStep(), r.page) << r.name;
    EXPECT_EQ(slider->tickInterval(), r.tick) << r.name;
  }
}

TEST_F(ConfigFixture, ValueBoxesFollowTheSlidersAndOkWritesTheSettings) {
  Start();
  OpenConfig();
  // Four of the five values are the ends of their ranges, and all differ from the defaults, so a
  // box or setting that failed to follow would show.
  Slider("sLife")->setValue(0);
  Slider("sPoint")->setValue(30);
  Slider("sLevel")->setValue(7);
  Slider("sAggressive")->setValue(-50);
  Slider("sSpeed")->setValue(20);
  EXPECT_EQ(Box("txtLife"), QStringLiteral("0"));
  EXPECT_EQ(Box("txtPoint"), QStringLiteral("30,000"));
  EXPECT_EQ(Box("txtLevel"), QStringLiteral("7"));
  EXPECT_EQ(Box("txtAggressive"), QStringLiteral("-50"));
  EXPECT_EQ(Box("txtSpeed"), QStringLiteral("20")) << "the slider value, positive towards Fast";
  // The fields are lives, bonus points, starting level, speed and aggressiveness, in that order:
  // speed comes before aggressiveness, unlike the sliders.
  EXPECT_EQ(world.settings, (GameSettings{5, 1000, 1, 0, 5})) << "nothing changes before OK";
  Click("btnOK");
  // The dialog is hidden, not destroyed, so it can still be found here.
  EXPECT_FALSE(window->findChild<frmGameConfig*>()->isVisible());
  EXPECT_EQ(world.settings.lives, 0);
  // One slider step is 100 in the setting but 1,000 in the box: position 30 is stored as 3000 and
  // shown as "30,000".
  EXPECT_EQ(world.settings.bonusLifePoints, 3000);
  EXPECT_EQ(world.settings.startingLevel, 7);
  EXPECT_EQ(world.settings.ghostAggressiveness, -50);
  EXPECT_EQ(world.settings.speed, -20) << "Fast is a negative speed setting";

  // Reopened, the dialog shows the settings just made.
  OpenConfig();
  // The sign is turned on loading as well as on saving: the stored -20 comes back as 20.
  EXPECT_EQ(Slider("sSpeed")->value(), 20);
  EXPECT_EQ(Box("txtPoint"), QStringLiteral("30,000"));
  Slider("sSpeed")->setValue(-20);
  Click("btnOK");
  EXPECT_EQ(world.settings.speed, 20);
}

TEST_F(ConfigFixture, OkUnmovedChangesNothingAndCancelOrCloseDropTheSliders) {
  Start();
  // 2400 is a multiple of 100, so it survives the trip through the points slider (2400 to 24 to
  // 2400). A value such as 1249 would come back changed even with the slider unmoved.
  world.settings = GameSettings{3, 2400, 4, -7, 9};
  OpenConfig();
  Click("btnOK");
  EXPECT_EQ(world.settings, (GameSettings{3, 2400, 4, -7, 9}));

  OpenConfig();
  Slider("sLife")->setValue(9);
  Slider("sSpeed")->setValue(13);
  Click("btnCancel");
  EXPECT_EQ(world.settings, (GameSettings{3, 2400, 4, -7, 9}));
  OpenConfig();
  EXPECT_EQ(Slider("sLife")->value(), 3) << "reopened after Cancel it shows the settings";
  // The stored speed of -7 appears as 7, and the 13 set before Cancel is gone.
  EXPECT_EQ(Slider("sSpeed")->value(), 7);
  Slider("sLife")->setValue(1);
  // Closing the window by its frame must act like Cancel: the 1 just set on the slider never
  // reaches the settings.
  window->findChild<frmGameConfig*>()->close();
  EXPECT_EQ(world.settings.lives, 3);
}

// Choosing the menu entry while the dialog is still visible keeps the sliders as the player left
// them. Only an opening after OK, Cancel or close loads the settings again.
TEST_F(ConfigFixture, OpeningAgainBringsTheSameDialogWithItsSliders) {
  Start();
  frmGameConfig* first = OpenConfig();
  // 8 differs from the stored 5, so a reload on the second opening would be noticed.
  Slider("sLife")->setValue(8);
  frmGameConfig* second = OpenConfig();
  EXPECT_EQ(first, second);
  EXPECT_EQ(window->findChildren<frmGameConfig*>().size(), 1);
  EXPECT_EQ(Slider("sLife")->value(), 8);
}

TEST_F(ConfigFixture, LevelSliderFollowsTheLevelCountAndKeepsAValidRange) {
  Start();
  // The maximum is the level count but at least 1, and the starting level is cut down to it. With
  // 3 levels and a starting level of 5 the slider shows 3; with a count of 0 or -4 the range
  // shrinks to the single value 1.
  const struct {
    std::int16_t levelCount, startingLevel;
    int maximum, shown;
  } cases[] = {{10, 1, 10, 1}, {25, 20, 25, 20}, {3, 5, 3, 3}, {0, 1, 1, 1}, {-4, 2, 1, 1}};
  for (const auto& c : cases) {
    world.session.levelCount = c.levelCount;
    world.settings.startingLevel = c.startingLevel;
    OpenConfig();
    EXPECT_EQ(Slider("sLevel")->minimum(), 1);
    EXPECT_EQ(Slider("sLevel")->maximum(), c.maximum) << c.levelCount;
    EXPECT_EQ(Slider("sLevel")->value(), c.shown) << c.levelCount;
    EXPECT_EQ(Box("txtLevel"), QString::number(c.shown));
    // The dialog must be closed before the next case, because a visible one keeps its sliders and
    // would not take up the new count.
    Click("btnCancel");
  }
}

// 1249 becomes slider position 12, shown as "12,000". OK then writes 12 x 100 = 1200, so
// confirming without a move still changes a setting that is not a multiple of 100.
TEST_F(ConfigFixture, PointsSliderRoundsTheSettingToHundreds) {
  Start();
  world.settings.bonusLifePoints = 1249;
  OpenConfig();
  EXPECT_EQ(Slider("sPoint")->value(), 12);
  EXPECT_EQ(Box("txtPoint"), QStringLiteral("12,000"));
  Click("btnOK");
  EXPECT_EQ(world.settings.bonusLifePoints, 1200);
}

TEST_F(WindowFixture, AboutPausesAndClosesOnAClickAnywhereInsideIt) {
  Start();
  host->SetMenuState(MenuState::Playing);
  Action("About")->trigger();
  auto* about = window->findChild<frmAbout*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(host->IsPaused());
  EXPECT_TRUE(about->isVisible());
  EXPECT_FALSE(about->isModal());
  EXPECT_EQ(about->windowTitle(), QStringLiteral("About Gobbler Vortex"));
  EXPECT_EQ(about->size(), QSize(251, 348));
  EXPECT_EQ(about->palette().color(QPalette::Window), QColor(Qt::black));
  // Gathers the text of every label in the box, whatever its name; labels that hold a picture add
  // only empty strings.
  const QStringList texts = [about] {
    QStringList list;
    for (QLabel* label : about->findChildren<QLabel*>()) list << label->text();
    return list;
  }();
  EXPECT_TRUE(texts.contains(QStringLiteral("Gobbler Vortex")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Click anywhere inside the form to close the About box.")));

  // The ten pictures loaded at start-up, at their places, each with its tooltip; the white around a
  // character is left out, so the black background shows.
  const QPoint places[] = {{48, 12}, {174, 12}, {16, 72}, {208, 72}, {16, 136}, {208, 136}, {18, 192}, {207, 207}, {42, 291}, {180, 294}};
  // The object names count from 1 while both arrays count from 0: picture1 belongs at (48, 12).
  for (int i = 0; i < 10; ++i) {
    auto* picture = about->findChild<QLabel*>(QStringLiteral("picture%1").arg(i + 1));
    ASSERT_NE(picture, nullptr) << i;
    EXPECT_EQ(picture->geometry(), QRect(places[i], QSize(32, 32)));
    EXPECT_EQ(picture->toolTip(), QString::fromUtf8(art::kAboutPictures[i].tooltip));
    // Grabbing the label renders it with its background, so a left-out corner pixel comes out
    // black instead of white.
    const QImage shown = picture->grab().toImage();
    // Setting the alpha byte makes the comparison one of colour only, as qRgb() gives full alpha.
    EXPECT_EQ(shown.pixel(0, 0) | 0xFF000000u, qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(10, 10) | 0xFF000000u, qRgb(200, 200, 0));
  }

  // Its place is fixed: from the top-left corner of the screen, wherever the game is.
  EXPECT_EQ(about->pos(), window->screen()->geometry().topLeft() + QPoint(156, 129));

  // "Click anywhere inside the form to close the About box": on the background, a picture or a
  // text alike; a press taken out of the box before its release is no click.
  const struct {
    const char* where;  // a child's name, or empty for the background
    QPoint at;
  } clicks[] = {{"", QPoint(5, 330)}, {"picture1", QPoint(16, 16)}, {"picture8", QPoint(1, 1)},
                {"lblNotice", QPoint(20, 20)}, {"lblName", QPoint(70, 10)}, {"lblClose", QPoint(5, 5)}};
  for (const auto& click : clicks) {
    // The click at the end of each round closes the box, so it has to be opened again. In the
    // first round it is still open and the action leaves it so.
    Action("About")->trigger();
    ASSERT_TRUE(about->isVisible());
    // An empty name selects the box itself, so the mouse events go straight to its background.
    QWidget* target = *click.where != 0 ? about->findChild<QWidget*>(QString::fromLatin1(click.where)) : about;
    ASSERT_NE(target, nullptr) << click.where;
    QTest::mousePress(target, Qt::LeftButton, {}, click.at);
    // Mouse positions are relative to the target, so the point 20 pixels outside the box's corner
    // is converted first. For a child placed at (48, 12) in the box it becomes (-68, -32).
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(about, QPoint(-20, -20)));
    EXPECT_TRUE(about->isVisible()) << "released outside, pressed on " << click.where;
    QTest::mouseClick(target, Qt::LeftButton, {}, click.at);
    EXPECT_FALSE(about->isVisible()) << "a click on " << (*click.where != 0 ? click.where : "the background");
  }
  EXPECT_FALSE(about->findChild<QLabel*>(QStringLiteral("picture1"))->toolTip().isEmpty()) << "the pictures keep their tooltips";
  EXPECT_TRUE(host->IsPaused()) << "closing the box does not unpause";
}

// The windows the Parts give no place to open centred on the game's window, wherever it stands,
// and inside the screen; each time they open.
TEST_F(WindowFixture, DialogsAndToolWindowsOpenCentredOnTheGame) {
  Start();
  // The assertion for exposure leaves only this lambda, not the test. The wait comes first because
  // the window's frame is not reliably known before it is on screen.
  const auto centredOnTheGame = [this](QWidget& opened, const char* what) {
    ASSERT_TRUE(gv::testing::WaitForExposed(&opened)) << what;
    const QPoint offset = opened.frameGeometry().center() - window->frameGeometry().center();
    // Centres are whole pixels, so windows of odd and even sizes cannot always match exactly; two
    // pixels leave room for that.
    EXPECT_LE(std::abs(offset.x()), 2) << what << " across";
    EXPECT_LE(std::abs(offset.y()), 2) << what << " down";
    EXPECT_TRUE(window->screen()->availableGeometry().contains(opened.frameGeometry())) << what;
  };
  // The second place shows that the position is worked out at each opening: a dialog centred only
  // once would still stand at the first place.
  for (const QPoint place : {QPoint(300, 200), QPoint(700, 500)}) {
    window->move(place);
    // Lets the event loop deal with the move before a dialog takes its position from the window.
    QTest::qWait(20);
    // Closing the name entry sets this flag, so it is put back in each round.
    world.session.nameEntryDone = false;
    host->OpenNameEntry();
    auto* entry = window->findChild<HScoreAsk*>();
    ASSERT_NE(entry, nullptr);
    centredOnTheGame(*entry, "the name entry");
    entry->close();

    Action("Game_Configuration")->trigger();
    auto* config = window->findChild<frmGameConfig*>();
    ASSERT_NE(config, nullptr);
    centredOnTheGame(*config, "the configuration");
    config->close();

    Action("Content")->trigger();
    auto* help = window->findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    centredOnTheGame(*help, "the help");
    help->close();

    window->ShowNotice(QStringLiteral("A notice."));
    auto* notice = window->findChild<QMessageBox*>(QStringLiteral("Notice"));
    ASSERT_NE(notice, nullptr);
    centredOnTheGame(*notice, "a notice");
    notice->close();
    // Runs pending deleteLater() calls now, so that a notice which deletes itself on closing
    // cannot be found again by name in the second round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(WindowFixture, NameEntryStoresTheTextOnEnterOrOnTheCloseBox) {
  Start();
  world.session.nameEntryDone = false;
  host->OpenNameEntry();
  auto* form = window->findChild<HScoreAsk*>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Congratulations!"));
  // The application has a focus widget only while one of its windows is active, so the focus check
  // below has to wait for this.
  ASSERT_TRUE(gv::testing::WaitFor([form] { return QApplication::activeWindow() == form; }));
  auto* name = form->findChild<QLineEdit*>(QStringLiteral("txtName"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), name)
      << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() + " " + QApplication::focusWidget()->metaObject()->className() : "none");
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lGameOver"))->text(), QStringLiteral("Game Over"));
  EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("lCongratulations"))->text(),
            QStringLiteral("You have achieved yourself a worthy position on Gobbler Hall-of-Fame. Now type in your name "
                           "below so that you could be identified on the High Score list."));
  QTest::keyClicks(name, QStringLiteral("Alice Longname"));
  EXPECT_FALSE(world.session.nameEntryDone);
  // Escape would dismiss an ordinary QDialog. Here the form must stay open, as it goes away only
  // by storing a name.
  QTest::keyClick(name, Qt::Key_Escape);
  EXPECT_TRUE(form->isVisible()) << "keys other than Enter belong to the text box";
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(world.session.nameEntryDone);
  EXPECT_EQ(world.session.highScoreName, "Alice Longname");

  // Opened again, the box is empty; the close box stores what has been typed.
  world.session.nameEntryDone = false;
  // Emptied so that the name checked below can come only from this second entry.
  world.session.highScoreName.clear();
  host->OpenNameEntry();
  // The pointer from the first opening is still good: the same form is shown again with its text
  // cleared.
  EXPECT_TRUE(name->text().isEmpty());
  QTest::keyClicks(name, QStringLiteral("J"));
  // The letter travels as the event's text with an unknown key code, so the box must take it from
  // the text.
  QKeyEvent umlaut(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00F6"));
  QApplication::sendEvent(name, &umlaut);
  QTest::keyClicks(name, QStringLiteral("rg"));
  form->close();
  EXPECT_TRUE(world.session.nameEntryDone);
  // The umlaut U+00F6 is the two bytes C3 B6 in UTF-8, so four letters make five bytes. The escape
  // \xB6 ends before the r, which is no hexadecimal digit.
  EXPECT_EQ(world.session.highScoreName, std::string("J\xC3\xB6rg")) << "as typed, in UTF-8";

  // Enter at once stores the empty text.
  world.session.nameEntryDone = false;
  host->OpenNameEntry();
  // Key_Enter is the keypad's key and Key_Return, used above, the main one; both have to finish
  // the entry.
  QTest::keyClick(name, Qt::Key_Enter);
  EXPECT_TRUE(world.session.nameEntryDone);
  EXPECT_EQ(world.session.highScoreName, "");
}

using gv::testing::FocusName;
using gv::testing::OpenedMenu;
using gv::testing::PressAlt;

TEST_F(ConfigFixture, AccessKeysActInTheConfigurationWhileItIsActive) {
  Start();
  // The order matters: Alt+H changes nothing, so its row expects the focus that Alt+S left on
  // sSpeed. G and H also open menus of the main window, which must stay shut while the dialog is
  // active.
  const struct {
    Qt::Key key;
    const char* focus;  // the control that has the focus afterwards
  } cases[] = {{Qt::Key_L, "sLife"}, {Qt::Key_P, "sPoint"}, {Qt::Key_E, "sLevel"}, {Qt::Key_G, "sAggressive"},
               {Qt::Key_S, "sSpeed"}, {Qt::Key_H, "sSpeed"} /* no key of the dialog: nothing happens */};
  frmGameConfig* dialog = OpenConfig();
  ASSERT_TRUE(gv::testing::WaitForActive(dialog));
  for (const auto& c : cases) {
    PressAlt(dialog, c.key);
    EXPECT_EQ(OpenedMenu(), "") << "Alt+" << char(c.key) << " opened a menu of the main window";
    EXPECT_EQ(FocusName(), c.focus) << "Alt+" << char(c.key);
    EXPECT_TRUE(dialog->isVisible());
  }

  // Alt+L, then the slider's first value; Alt+O is OK.
  PressAlt(dialog, Qt::Key_L);
  // Sent to the native window and not to a widget, so Qt passes it to whatever has the focus. Home
  // moves a slider to its minimum, here 0.
  QTest::keyClick(dialog->windowHandle(), Qt::Key_Home);
  EXPECT_EQ(Box("txtLife"), QStringLiteral("0"));
  PressAlt(dialog, Qt::Key_O);
  EXPECT_EQ(OpenedMenu(), "") << "Alt+O opened the Option menu";
  ASSERT_TRUE(gv::testing::WaitFor([dialog] { return !dialog->isVisible(); }));
  EXPECT_EQ(world.settings.lives, 0);

  // Alt+C is Cancel.
  OpenConfig();
  ASSERT_TRUE(gv::testing::WaitForActive(dialog));
  PressAlt(dialog, Qt::Key_L);
  // End moves the lives slider to 10, so the 0 still stored after Alt+C shows that the change was
  // dropped.
  QTest::keyClick(dialog->windowHandle(), Qt::Key_End);
  PressAlt(dialog, Qt::Key_C);
  ASSERT_TRUE(gv::testing::WaitFor([dialog] { return !dialog->isVisible(); }));
  EXPECT_EQ(world.settings.lives, 0);
}

TEST_F(WindowFixture, TheMainWindowsMenuKeysActWhileItIsActive) {
  Start();
  // Also after a dialog with keys of the same letters has been open.
  Action("Game_Configuration")->trigger();
  auto* dialog = window->findChild<frmGameConfig*>();
  ASSERT_TRUE(gv::testing::WaitForActive(dialog));
  // The names come in the order of the keys. The configuration dialog is still open here, and its
  // own keys G and O must not get in the way.
  EXPECT_EQ(gv::testing::MenusOpenedBy(window.get(), {Qt::Key_G, Qt::Key_O, Qt::Key_H}),
            (std::vector<std::string>{"GameMenu", "Option", "Help"}));
}

TEST_F(WindowFixture, TheNameEntryLeavesAltAndALetterAlone) {
  Start();
  host->OpenNameEntry();
  auto* form = window->findChild<HScoreAsk*>();
  ASSERT_TRUE(gv::testing::WaitForActive(form));
  auto* name = form->findChild<QLineEdit*>(QStringLiteral("txtName"));
  QTest::keyClicks(name, QStringLiteral("Ann"));
  // These are the letters that open the three menus while the main window is active.
  for (Qt::Key key : {Qt::Key_G, Qt::Key_O, Qt::Key_H}) {
    PressAlt(form, key);
    EXPECT_EQ(OpenedMenu(), "");
  }
  EXPECT_EQ(name->text(), QStringLiteral("Ann")) << "an access key types no letter";
  EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowFixture, HelpShowsTheGamesPagesWithBackForwardHomeAndFind) {
  Start();
  // The key goes to the arena, so F1 has to work from where the player's keys arrive.
  QTest::keyClick(window->arena(), Qt::Key_F1);
  auto* help = window->findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("gobbler/help/index.html")));
  EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Eat every pellet.")));

  Action("HelponHelp")->trigger();
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("gobbler/help/using-help.html")));
  // The second help command turns the page in the open window instead of adding another.
  EXPECT_EQ(window->findChildren<HelpWindow*>().size(), 1);
  // The history holds index and then using-help: Back gives index, Forward gives using-help, and
  // Home goes to index again.
  help->findChild<QAction*>(QStringLiteral("HelpBack"))->trigger();
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("index.html")));
  help->findChild<QAction*>(QStringLiteral("HelpForward"))->trigger();
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("using-help.html")));
  help->findChild<QAction*>(QStringLiteral("HelpHome"))->trigger();
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("index.html")));

  ASSERT_TRUE(gv::testing::WaitFor([help] { return QApplication::activeWindow() == help; }));
  QTest::keyClick(help->browser(), Qt::Key_F, Qt::ControlModifier);
  auto* findBar = help->findChild<QToolBar*>(QStringLiteral("HelpFindBar"));
  ASSERT_TRUE(findBar->isVisible());
  auto* findText = help->findChild<QLineEdit*>(QStringLiteral("HelpFindText"));
  QTest::keyClicks(findText, QStringLiteral("pellet"));
  QTest::keyClick(findText, Qt::Key_Return);
  // A match is shown as the browser's selection, so the selected text tells whether the search
  // hit.
  EXPECT_EQ(help->browser()->textCursor().selectedText(), QStringLiteral("pellet"));
  QTest::keyClick(findText, Qt::Key_Escape);
  EXPECT_FALSE(findBar->isVisible());

  // The keys the help pages name: Alt+Left and Alt+Right.
  Action("HelponHelp")->trigger();
  ASSERT_TRUE(gv::testing::WaitFor([help] { return QApplication::activeWindow() == help; }));
  // Home left the window on index before using-help was opened, so one step back is index again.
  QTest::keyClick(help->browser(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("index.html")));
  QTest::keyClick(help->browser(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(help->browser()->source().toLocalFile().endsWith(QStringLiteral("using-help.html")));
}

TEST_F(WindowFixture, AMissingHelpPageGivesAMessageNotACrash) {
  // Taken away before Start(), so the page is missing from the start of the game.
  std::filesystem::remove(folder.path() / "gobbler" / "help" / "index.html");
  Start();
  Action("Content")->trigger();
  auto* notice = window->findChild<QMessageBox*>(QStringLiteral("Notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  EXPECT_FALSE(notice->isModal());
  EXPECT_TRUE(notice->text().contains(QStringLiteral("index.html")));
  // No help window is left behind, not even a hidden one; the notice takes its place.
  EXPECT_EQ(window->findChild<HelpWindow*>(), nullptr);
  EXPECT_NO_THROW(host->Yield());
}

TEST_F(WindowFixture, LevelAndHallOfFameProblemsAreShownWithoutStoppingTheFlow) {
  Start();
  Problem why;
  why.kind = ProblemKind::FileMissing;
  why.file = "/x/level.dat";
  why.level = 3;
  why.message = "Level 3 cannot be played: the level file /x/level.dat does not exist.";
  host->ReportLevelNotLoaded(why);
  auto* notice = window->findChild<QMessageBox*>(QStringLiteral("Notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  // The notice shows the problem's message word for word; the kind, file and level are not added
  // to it.
  EXPECT_EQ(notice->text().toStdString(), why.message);
  EXPECT_NO_THROW(host->Yield());
  Problem notSaved;
  notSaved.kind = ProblemKind::HighScoreNotSaved;
  notSaved.file = "/x/High.dat";
  notSaved.message = "The hall of fame could not be saved to /x/High.dat.";
  host->ReportHighScoresProblem(notSaved);
  // A second problem reuses the open notice and replaces its text, so the pointer taken above
  // stays good and messages do not pile up.
  EXPECT_EQ(window->findChildren<QMessageBox*>(QStringLiteral("Notice")).size(), 1);
  EXPECT_EQ(notice->text(), QStringLiteral("The hall of fame could not be saved to /x/High.dat."));
}

}  // namespace
}  // namespace gv
