// SPDX-License-Identifier: GPL-3.0-or-later
// The real game flow on the Qt host, offscreen: a player's game from the title through the
// configuration dialog, a life on a corridor level, the name entry and the hall of fame, with the
// menu states at each stage.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "game/world/flow/main_loop.h"
#include "game/qt/dialogs/name_entry_dialog.h"
#include "game/qt/dialogs/game_config_dialog.h"
#include "tests/support/level_fixtures.h"
#include "tests/game/qt/support/window_fixture.h"

namespace gv {
namespace {

using test::WindowFixture;

struct MenuStates {
  bool newGame, restart, pause;
  bool operator==(const MenuStates&) const = default;
};

TEST_F(WindowFixture, AGameThroughTheRealFlowFromTitleToHallOfFame) {
  std::filesystem::create_directories(folder.path() / "gobbler" / "game");
  gv::testing::WriteBytes(folder.path() / "gobbler" / "game" / "level.dat", gv::testing::LevelFileBytes({gv::testing::CaughtInACorridorLevel()}));
  const auto menus = [this] {
    return MenuStates{Action("NewGame")->isEnabled(), Action("RestartGame")->isEnabled(), Action("PauseGame")->isEnabled()};
  };
  const auto label = [this](const char* name) { return Child<QLabel>(name)->text(); };

  int stage = 0;
  std::vector<std::string> seen;
  QTimer script;
  script.setInterval(10);
  QObject::connect(&script, &QTimer::timeout, window.get(), [&] {
    switch (stage) {
      case 0:  // the title: fewer lives through the dialog, then New Game
        if (host->presenter().screen() != ScreenKind::Title) return;
        EXPECT_EQ(menus(), (MenuStates{true, false, false}));
        Action("Game_Configuration")->trigger();
        window->findChild<QSlider*>(QStringLiteral("sLife"))->setValue(0);
        window->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        QTest::keyClick(window->arena(), Qt::Key_F2);
        stage = 1;
        return;
      case 1:  // the life begins on the pause screen
        if (!(menus() == MenuStates{false, true, true}) || !host->IsPaused() ||
            host->presenter().screen() != ScreenKind::Pause) {
          return;
        }
        seen.push_back("paused at the start of the life");
        QTest::keyClick(window->arena(), Qt::Key_F3);
        stage = 2;
        return;
      case 2:  // caught after one pellet: with no life left the name entry opens
        if (auto* entry = window->findChild<HScoreAsk*>(); entry != nullptr && entry->isVisible()) {
          EXPECT_EQ(label("LifePanel"), QStringLiteral("LIFE : 0"));
          EXPECT_EQ(label("ScorePanel"), QStringLiteral("10"));
          EXPECT_EQ(menus(), (MenuStates{false, true, true})) << "the menus change once the result is in";
          auto* name = entry->findChild<QLineEdit*>(QStringLiteral("txtName"));
          QTest::keyClicks(name, QStringLiteral("Flow"));
          QTest::keyClick(name, Qt::Key_Return);
          stage = 3;
        }
        return;
      case 3:  // the hall of fame, ready for the next New Game
        if (host->presenter().screen() != ScreenKind::HallOfFame) return;
        EXPECT_EQ(menus(), (MenuStates{true, false, false}));
        EXPECT_EQ(label("LifePanel"), QStringLiteral("LIFE : 0")) << "the status bar keeps the last values";
        seen.push_back("hall of fame");
        window->close();
        stage = 4;
        return;
      default: return;
    }
  });
  script.start();
  // A guard for a game that never gets there, not a limit for a slow machine.
  QTimer::singleShot(300000, window.get(), [this] {
    ADD_FAILURE() << "the game did not reach the hall of fame";
    window->close();
  });

  EXPECT_THROW(MainLoop(world, *host, folder.path()), ProgramEnd);
  EXPECT_EQ(stage, 4);
  EXPECT_EQ(seen, (std::vector<std::string>{"paused at the start of the life", "hall of fame"}));
  const std::vector<std::uint8_t> high = gv::testing::ReadBytes(folder.path() / "gobbler" / "game" / "High.dat");
  ASSERT_GE(high.size(), 16u);
  EXPECT_EQ(std::vector<std::uint8_t>(high.begin(), high.begin() + 16),
            (std::vector<std::uint8_t>{'F', 'l', 'o', 'w', ' ', ' ', ' ', ' ', ' ', ' ', 1, 0, 1, 0, 0, 0}));
  EXPECT_EQ(world.settings.lives, 0);
}

// Every life begins paused; its status bar must already say whose life it is: a new game's first
// paused frame shows its lives and an empty score (not the blank of the title), a life after a
// death the lives left and the score so far, and a restarted game its own (not the dropped one's).
TEST_F(WindowFixture, EveryLifeBeginsWithItsOwnLivesAndScoreInTheStatusBar) {
  std::filesystem::create_directories(folder.path() / "gobbler" / "game");
  gv::testing::WriteBytes(folder.path() / "gobbler" / "game" / "level.dat", gv::testing::LevelFileBytes({gv::testing::CaughtInACorridorLevel()}));
  const auto status = [this] {
    return Child<QLabel>("LifePanel")->text().toStdString() + " | " + Child<QLabel>("ScorePanel")->text().toStdString();
  };
  const auto pausedAtALifesStart = [this] { return host->IsPaused() && host->presenter().screen() == ScreenKind::Pause; };
  int stage = 0;
  std::vector<std::string> seen;
  QTimer script;
  script.setInterval(10);
  QObject::connect(&script, &QTimer::timeout, window.get(), [&] {
    switch (stage) {
      case 0:
        if (host->presenter().screen() != ScreenKind::Title) return;
        EXPECT_EQ(status(), " | ") << "nothing before the first game";
        QTest::keyClick(window->arena(), Qt::Key_F2);
        stage = 1;
        return;
      case 1:  // the first life of the game, paused
        if (!pausedAtALifesStart()) return;
        seen.push_back("first life: " + status());
        QTest::keyClick(window->arena(), Qt::Key_F3);
        stage = 2;
        return;
      case 2:  // one pellet eaten, caught: the next life, paused
        if (!pausedAtALifesStart() || world.session.lives != 4) return;
        seen.push_back("second life: " + status());
        // Restart Game, yes; the dropped game's last tick runs when the pause ends.
        test::AnswerNextModal([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
        Action("RestartGame")->trigger();
        Action("PauseGame")->trigger();  // by the menu: the question just gave the window back
        stage = 3;
        return;
      case 3:  // the restarted game's first life, paused
        if (!pausedAtALifesStart() || world.session.lives != 5) return;
        seen.push_back("restarted: " + status());
        window->close();
        stage = 4;
        return;
      default: return;
    }
  });
  script.start();
  QTimer::singleShot(60000, window.get(), [this] {
    ADD_FAILURE() << "the game did not get through its lives";
    window->close();
  });
  EXPECT_THROW(MainLoop(world, *host, folder.path()), ProgramEnd);
  EXPECT_EQ(seen, (std::vector<std::string>{"first life: LIFE : 5 | ", "second life: LIFE : 4 | 10", "restarted: LIFE : 5 | "}));
}

}  // namespace
}  // namespace gv
