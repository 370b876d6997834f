// SPDX-License-Identifier: GPL-3.0-or-later
// The four property windows: opened from the Properties menu, every box written into the level.
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QScreen>

#include "editor/gob_prop.h"
#include "editor/window_places.h"
#include "editor/item_prop.h"
#include "tests/editor/mapsmith_test_support.h"
#include "tests/support/key_presses.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

using PropertyWindows = MapsmithTest;

// Finds the window by its object name among the main window's children. A missing window is
// recorded as a failure without stopping the test, and null is returned. The wait for exposure
// lets callers send keys and clicks to a window that is really on screen.
QWidget* OpenWindow(MapsmithTest& t, const char* menuItem, const char* windowName) {
  t.action(menuItem)->trigger();
  auto* w = t.window->findChild<QWidget*>(windowName);
  EXPECT_NE(w, nullptr) << windowName;
  if (w) {
    EXPECT_TRUE(gv::testing::WaitForExposed(w));
  }
  return w;
}

// Looks the box up by object name; a missing one is a recorded failure and a null result, not an
// exception.
QLineEdit* Box(QWidget* w, const char* name) {
  auto* box = w->findChild<QLineEdit*>(name);
  EXPECT_NE(box, nullptr) << name;
  return box;
}

// Types into a box as a user would: select all, then the keys one by one.
void Type(QLineEdit* box, const QString& text) {
  // Focus comes first, as the keys are meant to reach the box the way a user's would.
  box->setFocus();
  box->selectAll();
  // Emptying the box is an edit too, so the field behind it passes through 0 before the first
  // typed key arrives.
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
}

// Opens the windows one after another and leaves them open, which is why the later checks can find
// each again by name without triggering its menu item.
TEST_F(PropertyWindows, WindowsAreFixedToolWindowsWithTheirCaptions) {
  Open();
  struct Case {
    const char* item;
    const char* name;
    const char* caption;
    const char* frame;
    const char* frameCaption;
  };
  for (const Case& c : {Case{"mnuGobProp", "GobProp", "Gobbler Properties", "fGob", "&Gobbler"},
                        Case{"mnuGhostProp", "GhostProp", "Ghost Properties", "fGhost", "&Ghost"},
                        Case{"mnuItemProp", "ItemProp", "Item Properties", "fItem", "&Item"},
                        Case{"mnuLevelProp", "LevelProp", "Level Properties", "fLevel", "&Level"}}) {
    QWidget* w = OpenWindow(*this, c.item, c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), c.caption);
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowType(), Qt::Tool);
    // Equal minimum and maximum sizes are how Qt expresses a size the user cannot change.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << c.name << " has a fixed size";
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->findChild<QGroupBox*>(c.frame)->title(), c.frameCaption);
  }
  auto* gob = window->findChild<QWidget*>("GobProp");
  for (auto [name, text] : {std::pair{"oGobUp", "&Up"}, std::pair{"oGobDn", "&Down"}, std::pair{"oGobLf", "&Left"},
                            std::pair{"oGobRg", "&Right"}}) {
    EXPECT_EQ(gob->findChild<QRadioButton*>(name)->text(), text);
  }
  EXPECT_EQ(gob->findChild<QGroupBox*>("sfDirection")->title(), "Direction");
  EXPECT_EQ(gob->findChild<QGroupBox*>("sfTime")->title(), "Time");
  for (auto [name, text] : {std::pair{"lGobPos", "x, y"}, std::pair{"lGobPos1", ","}, std::pair{"lDelay", "Start Delay"},
                            std::pair{"lSickDelay", "Drunk Delay"}, std::pair{"lShield", "Shield"},
                            std::pair{"lDrunk", "Drunk"}}) {
    EXPECT_EQ(gob->findChild<QLabel*>(name)->text(), text);
  }
  auto* ghost = window->findChild<QWidget*>("GhostProp");
  for (auto [name, text] : {std::pair{"oGhostRed", "Red"}, std::pair{"oGhostCyan", "Cyan"},
                            std::pair{"oGhostGreen", "Green"}, std::pair{"oGhostYellow", "Yellow"}}) {
    EXPECT_EQ(ghost->findChild<QPushButton*>(name)->text(), text);
  }
  for (auto [name, text] : {std::pair{"lGhostPos", "x, y"}, std::pair{"lGhostDelay", "Start Delay"},
                            std::pair{"lGhostSickDelay", "Sick Delay"}}) {
    EXPECT_EQ(ghost->findChild<QLabel*>(name)->text(), text);
  }
  auto* item = window->findChild<QWidget*>("ItemProp");
  // Beer and Cherry in the first row, Berry and Life in the second.
  auto at = [item](const char* name) { return item->findChild<QPushButton*>(name)->geometry().center(); };
  // Equal heights of the centres mean one row; the comparisons after it put the beer row above the
  // berry row and beer left of cherry.
  EXPECT_EQ(at("oItemBeer").y(), at("oItemCherry").y());
  EXPECT_EQ(at("oItemBerry").y(), at("oItemLife").y());
  EXPECT_LT(at("oItemBeer").y(), at("oItemBerry").y());
  EXPECT_LT(at("oItemBeer").x(), at("oItemCherry").x());
  for (auto [name, text] : {std::pair{"lAppearTime", "Appear Time"}, std::pair{"lItemDelay", "Delay"},
                            std::pair{"lItemAmount", "Amount"}}) {
    EXPECT_EQ(item->findChild<QLabel*>(name)->text(), text);
  }
  EXPECT_EQ(window->findChild<QWidget*>("LevelProp")->findChild<QLabel*>("lLevelName")->text(), "Level Name");
}

// Two boxes of one window show the two field widths: the delay is a signed 16-bit number, the
// position an unsigned byte. Text that does not fit leaves the field as it was.
TEST_F(PropertyWindows, BoxesStoreTheirLeadingNumberRoundedHalfToEven) {
  Open();
  QWidget* ghost = OpenWindow(*this, "mnuGhostProp", "GhostProp");
  QLineEdit* delay = Box(ghost, "txtGhostDelay");
  // A reference into the working level, so each store shows here without fetching the ghost again.
  const GhostSetup& red = window->state().WorkLevel.ghosts[0];
  struct Case {
    const char* text;
    int stored;
  };
  // The rows depend on their order, since a refused value shows what the row before stored:
  // "32768" leaves 32767, and "99999" and "1e40" leave -32768. Halves go to the even neighbour,
  // 7.5 to 8 and 6.5 to 6.
  for (const Case& c : {Case{"12abc", 12}, Case{"7.5", 8}, Case{"6.5", 6}, Case{"", 0}, Case{"  -40", -40},
                        Case{"2.5", 2}, Case{"3.5", 4}, Case{"1e3", 1000}, Case{"abc", 0}, Case{"+17x", 17},
                        Case{"32767", 32767}, Case{"32768", 32767}, Case{"-32768", -32768}, Case{"99999", -32768},
                        Case{"1e40", -32768}}) {
    // In Qt, setText reports a changed text but not a user's edit, so this passes only if the box
    // stores on changes made by the program as well.
    delay->setText(c.text);
    EXPECT_EQ(red.moveDelay, c.stored) << '"' << c.text << '"';
  }
  // Positions are bytes: what does not fit keeps the previous value.
  QLineEdit* x = Box(ghost, "txtGhostPosX");
  // The limit is the byte, not the board: 19 and 255 are stored although the last column is 18.
  // "256", "-1" and "300" all leave the 255 from before.
  for (const Case& c : {Case{"18", 18}, Case{"255", 255}, Case{"256", 255}, Case{"-1", 255}, Case{"300", 255},
                        Case{"19", 19}, Case{"0.5", 0}}) {
    x->setText(c.text);
    EXPECT_EQ(red.startX, c.stored) << '"' << c.text << '"';
  }
}

TEST_F(PropertyWindows, TypingStoresOnEveryKeystroke) {
  Open();
  QWidget* gob = OpenWindow(*this, "mnuGobProp", "GobProp");
  QLineEdit* x = Box(gob, "txtGobPosX");
  const GobblerSetup& g = window->state().WorkLevel.gobbler;
  // Any value but 0 would do; it makes the 0 stored by the emptied box distinguishable from what
  // was there.
  window->state().WorkLevel.gobbler.startX = 9;
  x->setFocus();
  x->selectAll();
  QTest::keyClick(x, Qt::Key_Delete);
  EXPECT_EQ(g.startX, 0) << "the empty box stores 0";
  QTest::keyClick(x, Qt::Key_1);
  EXPECT_EQ(g.startX, 1);
  QTest::keyClick(x, Qt::Key_2);
  // The whole text is read again after each key, so the field goes from 1 to 12.
  EXPECT_EQ(g.startX, 12);

  struct Case {
    const char* box;
    std::int16_t GobblerSetup::*field;
  };
  // The value rises by one per box, 300 to 303, so a box tied to its neighbour's field would be
  // caught. Being above 255, these numbers also show that the fields are wider than a byte.
  std::int16_t value = 300;
  for (const Case& c : {Case{"txtGobDelay", &GobblerSetup::moveDelay}, Case{"txtGobDDelay", &GobblerSetup::drunkMoveDelay},
                        Case{"txtShieldTime", &GobblerSetup::shieldTime}, Case{"txtDrunkTime", &GobblerSetup::drunkTime}}) {
    Type(Box(gob, c.box), QString::number(value));
    EXPECT_EQ(g.*(c.field), value) << c.box;
    ++value;
  }
  Type(Box(gob, "txtGobPosY"), "17");
  EXPECT_EQ(g.startY, 17);
}

// First opens the window on stored directions, then clicks the options. Opening alone can already
// change the level, because a diagonal is reduced to the option that is turned on.
TEST_F(PropertyWindows, GobblerDirectionOptions) {
  struct Case {
    std::int16_t dirX;
    std::int16_t dirY;
    const char* on;  // nullptr: none
    std::int16_t afterX;
    std::int16_t afterY;
  };
  // With both parts set, the horizontal one wins: (1, 1) turns on Right and becomes (1, 0), and
  // (-1, 1) becomes (-1, 0). A pair that matches no option, such as (0, 0) or (2, 5), turns none
  // on and stays as it is.
  for (const Case& c : {Case{0, 1, "oGobDn", 0, 1}, Case{0, -1, "oGobUp", 0, -1}, Case{-1, 0, "oGobLf", -1, 0},
                        Case{1, 0, "oGobRg", 1, 0}, Case{1, 1, "oGobRg", 1, 0}, Case{-1, -1, "oGobLf", -1, 0},
                        Case{-1, 1, "oGobLf", -1, 0}, Case{0, 0, nullptr, 0, 0}, Case{2, 5, nullptr, 2, 5}}) {
    SCOPED_TRACE(::testing::Message() << "(" << c.dirX << ", " << c.dirY << ")");
    LevelRecord level = FixtureLevel("Dir", 1);
    level.gobbler.startDirX = c.dirX;
    level.gobbler.startDirY = c.dirY;
    Open({level});
    // Must come before the window opens, as the options are filled from the working level at that
    // moment.
    window->state().WorkLevel = level;
    QWidget* gob = OpenWindow(*this, "mnuGobProp", "GobProp");
    // Looks at all four options, so a second one left on fails as surely as the right one left
    // off.
    for (const char* name : {"oGobUp", "oGobDn", "oGobLf", "oGobRg"}) {
      EXPECT_EQ(gob->findChild<QRadioButton*>(name)->isChecked(), c.on != nullptr && std::string(c.on) == name) << name;
    }
    EXPECT_EQ(window->state().WorkLevel.gobbler.startDirX, c.afterX);
    EXPECT_EQ(window->state().WorkLevel.gobbler.startDirY, c.afterY);
    // Destroys the main window and GobProp with it. Were GobProp still open, the next row would
    // only raise it and see the options of this row.
    window.reset();
  }

  Open();
  QWidget* gob = OpenWindow(*this, "mnuGobProp", "GobProp");
  struct Click {
    const char* option;
    std::int16_t x;
    std::int16_t y;
  };
  // Each click has to write both parts: Left after Down must turn (0, 1) into (-1, 0), not (-1,
  // 1).
  for (const Click& c : {Click{"oGobUp", 0, -1}, Click{"oGobDn", 0, 1}, Click{"oGobLf", -1, 0}, Click{"oGobRg", 1, 0}}) {
    QTest::mouseClick(gob->findChild<QRadioButton*>(c.option), Qt::LeftButton);
    EXPECT_EQ(window->state().WorkLevel.gobbler.startDirX, c.x) << c.option;
    EXPECT_EQ(window->state().WorkLevel.gobbler.startDirY, c.y) << c.option;
  }
}

using gv::testing::FocusName;
using gv::testing::OpenedMenu;
using gv::testing::PressAlt;

// The property windows and the main window share letters: L is Left in GobProp, the frame in
// LevelProp and the Level menu in the main window. The active window's meaning must win, and a
// letter it does not use must do nothing.
TEST_F(PropertyWindows, AccessKeysActInThePropertyWindowWhileItIsActive) {
  Open();
  ClickLevel(1);  // the Level menu is enabled, so Alt+L could open it
  // The click has opened the pop-up menu, and an open menu would take the keys meant for the
  // property windows.
  levelMenu()->hide();
  // With the menu disabled, Alt+L would open nothing anyway and the rows below would prove
  // nothing.
  ASSERT_TRUE(levelMenuEnabled());
  struct Case {
    const char* item;
    const char* name;
    Qt::Key key;
    const char* focus;   // the control with the focus afterwards
    const char* option;  // the direction option turned on, if any
  };
  // The windows stay open between rows, so the focus carries over. Alt+F expects oGobRg because
  // Alt+R left the focus there, and Alt+L in GhostProp and ItemProp expects the control that the
  // row before reached.
  for (const Case& c : {Case{"mnuGobProp", "GobProp", Qt::Key_G, "txtGobPosX", nullptr},
                        Case{"mnuGobProp", "GobProp", Qt::Key_U, "oGobUp", "oGobUp"},
                        Case{"mnuGobProp", "GobProp", Qt::Key_D, "oGobDn", "oGobDn"},
                        Case{"mnuGobProp", "GobProp", Qt::Key_L, "oGobLf", "oGobLf"},
                        Case{"mnuGobProp", "GobProp", Qt::Key_R, "oGobRg", "oGobRg"},
                        Case{"mnuGobProp", "GobProp", Qt::Key_F, "oGobRg", nullptr},  // no key of the window
                        Case{"mnuGhostProp", "GhostProp", Qt::Key_G, "oGhostRed", nullptr},
                        Case{"mnuGhostProp", "GhostProp", Qt::Key_L, "oGhostRed", nullptr},
                        Case{"mnuItemProp", "ItemProp", Qt::Key_I, "oItemBeer", nullptr},
                        Case{"mnuItemProp", "ItemProp", Qt::Key_L, "oItemBeer", nullptr},
                        Case{"mnuLevelProp", "LevelProp", Qt::Key_L, "txtLevelName", nullptr},
                        Case{"mnuLevelProp", "LevelProp", Qt::Key_P, "txtLevelName", nullptr}}) {
    SCOPED_TRACE(::testing::Message() << c.name << " Alt+" << char(c.key));
    QWidget* w = OpenWindow(*this, c.item, c.name);
    w->activateWindow();
    // Shortcuts go by the active window, so no key is sent until the window system has made this
    // one active.
    ASSERT_TRUE(gv::testing::WaitForActive(w));
    PressAlt(w, c.key);
    EXPECT_EQ(OpenedMenu(), "") << "a menu of the main window opened";
    EXPECT_EQ(FocusName(), c.focus);
    if (c.option != nullptr) {
      // A Qt button pressed by its shortcut takes the focus at once but is clicked a moment later,
      // hence the wait.
      ASSERT_TRUE(gv::testing::WaitFor([&] { return w->findChild<QRadioButton*>(c.option)->isChecked(); }));
    }
  }
  EXPECT_EQ(window->state().WorkLevel.gobbler.startDirX, 1) << "Right was the last direction chosen";
  EXPECT_EQ(window->state().WorkLevel.gobbler.startDirY, 0);

  // Back in the main window its menu keys open its menus.
  EXPECT_EQ(gv::testing::MenusOpenedBy(window.get(), {Qt::Key_L, Qt::Key_F, Qt::Key_P}),
            (std::vector<std::string>{"mnuLevel", "file", "properties"}));
}

// The window edits one ghost at a time. SelectedGhost, counted from 1, decides which ghost fills
// the boxes and receives what is typed, so ghost 2 is ghosts[1].
TEST_F(PropertyWindows, GhostWindowOpensOnRedAndFollowsTheColourChosen) {
  LevelRecord level = FixtureLevel("Ghosts", 1);
  // No two fields share a value: red gets 1, 11, 100 and -1, yellow 4, 14, 400 and -4. A swapped
  // box or a wrong ghost therefore shows up.
  for (std::size_t g = 0; g < 4; ++g) {
    level.ghosts[g] = {static_cast<std::uint8_t>(g + 1), static_cast<std::uint8_t>(g + 11),
                       static_cast<std::int16_t>(100 * (g + 1)), static_cast<std::int16_t>(-(g + 1))};
  }
  Open();
  // Set ahead of opening, since the boxes are filled only on opening and on a change of colour.
  window->state().WorkLevel = level;
  QWidget* ghost = OpenWindow(*this, "mnuGhostProp", "GhostProp");
  auto boxes = [&] {
    return std::vector<QString>{Box(ghost, "txtGhostPosX")->text(), Box(ghost, "txtGhostPosY")->text(),
                                Box(ghost, "txtGhostDelay")->text(), Box(ghost, "txtGhostSDelay")->text()};
  };
  EXPECT_EQ(window->state().SelectedGhost, 1);
  EXPECT_TRUE(ghost->findChild<QPushButton*>("oGhostRed")->isChecked());
  EXPECT_EQ(boxes(), (std::vector<QString>{"1", "11", "100", "-1"}));

  QTest::mouseClick(ghost->findChild<QPushButton*>("oGhostCyan"), Qt::LeftButton);
  EXPECT_EQ(window->state().SelectedGhost, 2);
  EXPECT_EQ(boxes(), (std::vector<QString>{"2", "12", "200", "-2"}));
  // Typed while cyan is chosen, so only ghosts[1] may change.
  Type(Box(ghost, "txtGhostSDelay"), "77");
  Type(Box(ghost, "txtGhostPosY"), "3");
  EXPECT_EQ(window->state().WorkLevel.ghosts[1].sickMoveDelay, 77);
  EXPECT_EQ(window->state().WorkLevel.ghosts[1].startY, 3);
  EXPECT_EQ(window->state().WorkLevel.ghosts[0], level.ghosts[0]) << "the red ghost is untouched";

  QTest::mouseClick(ghost->findChild<QPushButton*>("oGhostYellow"), Qt::LeftButton);
  EXPECT_EQ(boxes(), (std::vector<QString>{"4", "14", "400", "-4"}));
  EXPECT_EQ(window->state().WorkLevel.ghosts[3], level.ghosts[3]) << "filling the boxes writes the same values back";
  // The option buttons show their colours.
  EXPECT_TRUE(ghost->findChild<QPushButton*>("oGhostGreen")->styleSheet().contains("rgb(0,128,0)"));
}

// Like the ghosts, items share one set of boxes, with SelectedItem counted from 1.
TEST_F(PropertyWindows, ItemWindowOpensOnBeerAndSetsTheChosenItem) {
  LevelRecord level = FixtureLevel("Items", 1);
  // Item 1 gets 10, 1 and 0, item 4 gets 40, 4 and 3, so the boxes tell which item they show.
  for (std::size_t k = 0; k < 4; ++k) {
    level.items[k] = {static_cast<std::int16_t>(10 * (k + 1)), static_cast<std::int16_t>(k + 1),
                      static_cast<std::int16_t>(k)};
  }
  Open();
  window->state().WorkLevel = level;
  QWidget* w = OpenWindow(*this, "mnuItemProp", "ItemProp");
  auto boxes = [&] {
    return std::vector<QString>{Box(w, "txtItemAppearTime")->text(), Box(w, "txtItemDelay")->text(),
                                Box(w, "txtItemAmount")->text()};
  };
  EXPECT_EQ(window->state().SelectedItem, 1);
  EXPECT_EQ(boxes(), (std::vector<QString>{"10", "1", "0"}));
  struct Case {
    const char* option;
    int item;
  };
  // Item numbers do not follow the layout: cherry stands beside beer but is item 3, and berry
  // below is item 2. Beer comes last because it is selected on opening, where clicking it would
  // change nothing.
  for (const Case& c : {Case{"oItemCherry", 3}, Case{"oItemBerry", 2}, Case{"oItemLife", 4}, Case{"oItemBeer", 1}}) {
    QTest::mouseClick(w->findChild<QPushButton*>(c.option), Qt::LeftButton);
    EXPECT_EQ(window->state().SelectedItem, c.item) << c.option;
    const ItemSetup& setup = level.items[static_cast<std::size_t>(c.item - 1)];
    EXPECT_EQ(boxes(), (std::vector<QString>{QString::number(setup.appearTime), QString::number(setup.delay),
                                             QString::number(setup.amount)}))
        << c.option;
  }
  QTest::mouseClick(w->findChild<QPushButton*>("oItemCherry"), Qt::LeftButton);
  Type(Box(w, "txtItemAppearTime"), "500");
  Type(Box(w, "txtItemDelay"), "-7.5");
  Type(Box(w, "txtItemAmount"), "3");
  // Cherry is item 3, hence index 2. The typed -7.5 lies halfway between -7 and -8 and goes to the
  // even -8.
  EXPECT_EQ(window->state().WorkLevel.items[2], (ItemSetup{500, -8, 3}));
  // The items not chosen during the typing keep their fixture values.
  for (std::size_t k : {0u, 1u, 3u}) EXPECT_EQ(window->state().WorkLevel.items[k], level.items[k]);
}

// Calls the method directly, without the boxes. Its first argument picks the field, 1 for
// appearTime, 2 for delay and 3 for amount, and the selected item says where the value goes.
TEST_F(PropertyWindows, SetItemPropReplacesOneFieldOfTheSelectedItem) {
  Open();
  action("mnuItemProp")->trigger();
  auto* w = window->findChild<ItemProp*>("ItemProp");
  ASSERT_NE(w, nullptr);
  window->state().SelectedItem = 2;
  w->SetItemProp(1, 11);
  w->SetItemProp(2, 22);
  w->SetItemProp(3, 33);
  w->SetItemProp(4, 44);  // names no field
  EXPECT_EQ(window->state().WorkLevel.items[1], (ItemSetup{11, 22, 33}));
  // Selections count from 1, so 0 stands for none; taken as an item it would mean index -1.
  window->state().SelectedItem = 0;
  const LevelRecord before = window->state().WorkLevel;
  w->SetItemProp(1, 99);
  EXPECT_EQ(window->state().WorkLevel, before) << "no item selected: nothing happens";
}

// The field holds 32 bytes padded with blanks, while the box shows the name without the padding
// and keeps whatever was typed, even past the cut.
TEST_F(PropertyWindows, LevelNameIsCutPaddedAndShownWithoutBlanks) {
  Open();
  window->state().WorkLevel.name = MakeTextField("Maze");
  QWidget* w = OpenWindow(*this, "mnuLevelProp", "LevelProp");
  QLineEdit* name = Box(w, "txtLevelName");
  EXPECT_EQ(name->text(), "Maze");
  const QString forty = "0123456789012345678901234567890123456789";
  name->setText(forty);
  // Of the 40 characters the first 32 are stored, ending in "01".
  EXPECT_EQ(FieldText(window->state().WorkLevel.name), forty.left(32).toStdString());
  EXPECT_EQ(name->text(), forty) << "the box goes on showing the whole text";
  Type(name, "Short");
  EXPECT_EQ(FieldText(window->state().WorkLevel.name), "Short" + std::string(27, ' '));
  name->setText(QString::fromUtf8("Café € 😀"));
  // Eight characters are stored, é as one byte and the euro sign and the emoji as one question
  // mark each, followed by 24 blanks. The emoji takes two UTF-16 units in the QString but must not
  // give two marks.
  EXPECT_EQ(FieldText(window->state().WorkLevel.name), "Caf\xe9 ? ?" + std::string(24, ' '));

  // Closing destroys the window; the next opening fills it afresh.
  w->close();
  // The closed window may still be found until the event loop has deleted it, and an opening in
  // that time could meet the old window instead of a fresh one.
  ASSERT_TRUE(gv::testing::WaitFor([&] { return window->findChild<QWidget*>("LevelProp") == nullptr; }));
  window->state().WorkLevel.name = MakeTextField("Again");
  w = OpenWindow(*this, "mnuLevelProp", "LevelProp");
  EXPECT_EQ(Box(w, "txtLevelName")->text(), "Again");
}

TEST_F(PropertyWindows, OpeningAnOpenWindowOnlyRaisesIt) {
  Open();
  QWidget* first = OpenWindow(*this, "mnuGobProp", "GobProp");
  // Changed behind the window's back, so that a refill on the second opening would put 55 in the
  // box.
  window->state().WorkLevel.gobbler.moveDelay = 55;
  QWidget* again = OpenWindow(*this, "mnuGobProp", "GobProp");
  EXPECT_EQ(first, again);
  EXPECT_EQ(Box(again, "txtGobDelay")->text(), "0") << "its contents are not refreshed";
  // Guards against a second window of the same name, which findChild alone would not reveal.
  EXPECT_EQ(window->findChildren<GobProp*>().size(), 1);
}

// After another level is loaded, the boxes still show the old one. That is harmless only while
// each box writes just its own field; a window that stored all its boxes would carry the old start
// cell into the new level.
TEST_F(PropertyWindows, AfterSelectTheOpenWindowWritesOnlyTheFieldTyped) {
  Open();
  QWidget* gob = OpenWindow(*this, "mnuGobProp", "GobProp");
  const std::vector<QString> before = {Box(gob, "txtGobPosX")->text(), Box(gob, "txtGobDelay")->text()};
  ClickLevel(3);
  dialogs.answers = {true};
  ClickMenuItem(levelMenu(), action("lvlSelect"));
  const LevelRecord loaded = LevelsABCD()[2];
  // Confirms that level 3, index 2, really was loaded; otherwise the stale boxes below would mean
  // nothing.
  ASSERT_EQ(window->state().WorkLevel, loaded);
  EXPECT_EQ((std::vector<QString>{Box(gob, "txtGobPosX")->text(), Box(gob, "txtGobDelay")->text()}), before);
  Type(Box(gob, "txtGobDelay"), "42");
  LevelRecord expected = loaded;
  expected.gobbler.moveDelay = 42;
  // Compares the whole record, so a stray write to any other field fails too.
  EXPECT_EQ(window->state().WorkLevel, expected);
}

TEST_F(PropertyWindows, ChangedStartCellShowsOnTheSurfaceAtOnce) {
  Open();
  action("showChar")->trigger();
  QWidget* gob = OpenWindow(*this, "mnuGobProp", "GobProp");
  Type(Box(gob, "txtGobPosX"), "10");
  Type(Box(gob, "txtGobPosY"), "4");
  // The repaint comes through the event loop, so the picture is taken until it fits. With 22
  // pixels a cell, the centre of cell (10, 4) is at (231, 99).
  ASSERT_TRUE(gv::testing::WaitFor([&] {
    return PixelIs(surface()->grab().toImage(), 22 * 10 + 11, 22 * 4 + 11, GobblerColour(4));
  }));
}

}  // namespace
}  // namespace gv::test

namespace gv::test {
namespace {

// Opens six tool windows in turn without closing any, so each placement has to deal with those
// already there.
TEST_F(PropertyWindows, ToolWindowsOpenBesideTheMainWindowAndOnTheScreen) {
  Open();
  // The available area leaves out panels and docks, which a tool window should not lie under.
  const QRect screen = window->screen()->availableGeometry();
  std::vector<QWidget*> opened;
  for (auto [item, name] : {std::pair{"mnuGobProp", "GobProp"}, std::pair{"mnuGhostProp", "GhostProp"},
                            std::pair{"mnuItemProp", "ItemProp"}, std::pair{"mnuLevelProp", "LevelProp"},
                            std::pair{"lvlSchemes", "frmMapsmithSchemes"}, std::pair{"mnuCheckLevel", "LevelCheck"}}) {
    action(item)->trigger();
    auto* tool = window->findChild<QWidget*>(name);
    ASSERT_NE(tool, nullptr) << name;
    ASSERT_TRUE(gv::testing::WaitForExposed(tool)) << name;
    const QRect frame = tool->frameGeometry();
    // A window larger than the screen cannot lie inside it and is let off.
    EXPECT_TRUE(screen.contains(frame) || frame.size().width() > screen.width() || frame.size().height() > screen.height())
        << name << " lies off the screen";
    // Beside the main window wherever the screen has room for it, clear of the windows open before.
    bool room = false;
    // Tries the right side, then the left. QRect::right() is the last pixel inside, so one is
    // added: a frame from 100 that is 500 wide ends at 599, and the tool window starts at 600 plus
    // the gap.
    for (int x : {window->frameGeometry().right() + 1 + kToolWindowGap, window->frameGeometry().left() - kToolWindowGap - frame.width()}) {
      room = room || screen.contains(QRect(QPoint(x, window->frameGeometry().top()), frame.size()));
    }
    // Room is measured against the main window alone, so only the first window is held to leaving
    // it uncovered; later ones also have to keep clear of each other.
    if (room && opened.empty()) {
      EXPECT_FALSE(frame.intersects(window->frameGeometry())) << name << " covers the surface";
    }
    if (!room) {
      // The distance adds the horizontal and vertical offsets, and 2 allows for halves lost when
      // odd sizes are centred.
      EXPECT_LE((frame.center() - window->frameGeometry().center()).manhattanLength(), 2) << name << " is centred";
    }
    opened.push_back(tool);
    // The list already holds the new window, which is why it is skipped; it would always intersect
    // itself.
    for (QWidget* before : opened) {
      if (before != tool && room) {
        EXPECT_FALSE(frame.intersects(before->frameGeometry())) << name;
      }
    }
  }
  // Opening one again leaves it where it is.
  QWidget* gob = opened.front();
  // Taken after the other windows have opened, so the comparison covers only the second trigger of
  // the menu item.
  const QPoint at = gob->pos();
  action("mnuGobProp")->trigger();
  EXPECT_EQ(gob->pos(), at);
}

TEST_F(PropertyWindows, AMessageOpensCentredOnTheMainWindow) {
  Open();
  // Uses the real dialogs. The call has to return while the message is still open, or the lines
  // after it would not run until someone answered.
  StandardEditorDialogs().inform(window.get(), "Title", "A notice that does not wait for an answer.");
  auto* box = window->findChild<QWidget*>("informBox");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(gv::testing::WaitForExposed(box));
  // The same 2 pixels of slack as for a centred tool window, for sizes that do not halve evenly.
  EXPECT_LE((box->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(), 2);
  box->close();
}

}  // namespace
}  // namespace gv::test
