// SPDX-License-Identifier: GPL-3.0-or-later
// A tool window's access keys act in it while it is active, not in the menu bar of its owner.
#include "shared/widgets/access_keys.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "tests/support/key_presses.h"
#include "tests/support/patience.h"

namespace gv {
namespace {

using testing::FocusName;
using testing::OpenedMenu;
using testing::PressAlt;

class AccessKeysTest : public ::testing::Test {
protected:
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
    EXPECT_TRUE(gv::testing::WaitForActive(tool));
    name->setFocus();
  }

  QMainWindow owner;
  QWidget* tool = nullptr;
  QLineEdit* name = nullptr;
  QPushButton* apply = nullptr;
  int applied = 0;
};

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
  EXPECT_TRUE(gv::testing::WaitFor([this] { return applied == 1; })) << "the button is clicked";
}

TEST_F(AccessKeysTest, TheOwnersMenuKeysActWhileTheOwnerIsActive) {
  EXPECT_EQ(testing::MenusOpenedBy(&owner, {Qt::Key_A, Qt::Key_F}), (std::vector<std::string>{"apply", "file"}));
  EXPECT_EQ(applied, 0);
}

}  // namespace
}  // namespace gv
