// A tool window's access keys act in it while it is active, not in the menu bar of its owner.
#include "shared/widgets/access_keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace gv {
namespace {

class AccessKeysTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "access_keys_test";
    static char* argv[] = {name, nullptr};
    s_app = std::make_unique<QApplication>(argc, argv);
  }
  static void TearDownTestSuite() { s_app.reset(); }

  // An owner with a File and an Apply menu, and a tool window with two labels on N, a button on A,
  // a disabled button on Z and a frame on R holding two options, the second checked.
  AccessKeysTest() {
    owner.menuBar()->addMenu(QStringLiteral("&File"))->setObjectName(QStringLiteral("file"));
    owner.menuBar()->addMenu(QStringLiteral("&Apply"))->setObjectName(QStringLiteral("apply"));
    owner.resize(300, 200);
    tool = new QWidget(&owner, Qt::Tool);
    auto* layout = new QVBoxLayout(tool);
    const auto labelled = [&](const char* caption, const char* boxName) {
      auto* box = new QLineEdit(tool);
      box->setObjectName(QString::fromLatin1(boxName));
      auto* label = new QLabel(QString::fromLatin1(caption), tool);
      label->setBuddy(box);
      layout->addWidget(label);
      layout->addWidget(box);
      return box;
    };
    name = labelled("&Name", "name");
    labelled("&Number", "number");
    apply = new QPushButton(QStringLiteral("&Apply"), tool);
    apply->setObjectName(QStringLiteral("apply"));
    QObject::connect(apply, &QPushButton::clicked, [this] { ++applied; });
    layout->addWidget(apply);
    auto* zap = new QPushButton(QStringLiteral("&Zap"), tool);
    zap->setEnabled(false);
    layout->addWidget(zap);
    auto* frame = new QGroupBox(QStringLiteral("&Route"), tool);
    auto* inner = new QVBoxLayout(frame);
    for (const char* option : {"first", "second"}) {
      auto* button = new QRadioButton(QString::fromLatin1(option), frame);
      button->setObjectName(QString::fromLatin1(option));
      inner->addWidget(button);
    }
    frame->findChild<QRadioButton*>(QStringLiteral("second"))->setChecked(true);
    layout->addWidget(frame);
    new AccessKeys(tool);

    owner.show();
    tool->show();
    tool->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(tool));
    name->setFocus();
  }

  static std::string FocusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
  }
  static std::string OpenedMenu() {
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return "";
    popup->close();
    return popup->objectName().toStdString();
  }
  void PressAlt(QWidget* window, Qt::Key key) { QTest::keyClick(window->windowHandle(), key, Qt::AltModifier); }

  static std::unique_ptr<QApplication> s_app;
  QMainWindow owner;
  QWidget* tool = nullptr;
  QLineEdit* name = nullptr;
  QPushButton* apply = nullptr;
  int applied = 0;
};
std::unique_ptr<QApplication> AccessKeysTest::s_app;

TEST_F(AccessKeysTest, KeysActInTheActiveToolWindowInTurn) {
  const struct {
    Qt::Key key;
    const char* focus;
  } presses[] = {
      {Qt::Key_N, "number"},  // two labels carry N: the focus moves on from the one that has it
      {Qt::Key_N, "name"},
      {Qt::Key_R, "second"},  // a frame: its checked option
      {Qt::Key_Z, "second"},  // a disabled button: nothing
      {Qt::Key_F, "second"},  // no key of the window: nothing, and not the owner's File menu
  };
  for (const auto& p : presses) {
    PressAlt(tool, p.key);
    EXPECT_EQ(OpenedMenu(), "") << "Alt+" << char(p.key);
    EXPECT_EQ(FocusName(), p.focus) << "Alt+" << char(p.key);
  }
  name->setFocus();
  PressAlt(tool, Qt::Key_F);
  EXPECT_EQ(name->text(), QString()) << "nor is the letter typed";

  PressAlt(tool, Qt::Key_A);
  EXPECT_EQ(OpenedMenu(), "");
  EXPECT_TRUE(QTest::qWaitFor([this] { return applied == 1; })) << "the button is clicked";
}

TEST_F(AccessKeysTest, TheOwnersMenuKeysActWhileTheOwnerIsActive) {
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  PressAlt(&owner, Qt::Key_A);
  EXPECT_EQ(OpenedMenu(), "apply");
  EXPECT_EQ(applied, 0);
  PressAlt(&owner, Qt::Key_F);
  EXPECT_EQ(OpenedMenu(), "file");
}

}  // namespace
}  // namespace gv
