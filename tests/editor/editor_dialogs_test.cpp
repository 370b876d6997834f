// SPDX-License-Identifier: GPL-3.0-or-later
// The real question box and file dialog behind the editor's dialog seam.
#include "editor/editor_dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/editor/editor_fixture.h"
#include "tests/support/patience.h"

namespace gv::test {
namespace {

// Runs `inspect` on the modal dialog once it is open (the dialog's own event loop runs meanwhile).
template <class Dialog>
void WhenOpen(std::function<void(Dialog*)> inspect) {
  // The timer has no parent and deletes itself after the first match. It has to be started before
  // the call that opens the dialog, since that call blocks until the dialog closes.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
    // The cast gives null while no modal dialog is open or when it is of another type, and polling
    // goes on.
    if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
      // Stopped before inspect runs, because inspect may wait in an event loop of its own, where
      // another tick would inspect the dialog a second time.
      poll->stop();
      poll->deleteLater();
      inspect(d);
    }
  });
  poll->start();
}

TEST(StandardEditorDialogs, QuestionBoxHasTheTitleTextYesAndNoAndNoIcon) {
  const EditorDialogs dialogs = StandardEditorDialogs();
  const QString text = "Do you want to load level 3 to surface?\r\nYour current work will be overwriten";
  for (bool yes : {false, true}) {
    bool inspected = false;
    WhenOpen<QMessageBox>([&](QMessageBox* box) {
      inspected = true;
      EXPECT_EQ(box->windowTitle(), "Load Confirmation");
      EXPECT_EQ(box->text(), text) << "CR LF and all";
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      // The click ends the dialog's event loop; without it askYesNo would not return.
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.askYesNo(nullptr, "Load Confirmation", text), yes);
    EXPECT_TRUE(inspected);
  }
}

TEST(StandardEditorDialogs, FileDialogShowsSchemeFilesWhateverTheirLetterCase) {
  QTemporaryDir dir;
  for (const char* name : {"2_Back.bmp", "3_back.BMP", "12_back.bmp", "2_food.bmp"}) {
    QImage(4, 4, QImage::Format_RGB32).save(dir.path() + "/" + name, "BMP");
  }
  // Qt takes the pattern from the last pair of parentheses, here ?_back.bmp. That leaves out
  // 12_back.bmp, with two characters in front, and 2_food.bmp.
  const QString filter = "*_back.bmp (Background Scheme) (?_back.bmp)";
  const EditorDialogs dialogs = StandardEditorDialogs();
  QStringList shown;
  WhenOpen<QFileDialog>([&](QFileDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Choose Schemes...");
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_EQ(d->nameFilters(), QStringList{filter});
    // These object names belong to Qt's own file dialog, so the search relies on that one being
    // used and not the platform's.
    auto* view = d->findChild<QAbstractItemView*>("listView");
    EXPECT_NE(view, nullptr);
    if (view == nullptr) {
      d->reject();
      return;
    }
    // The file system model reads the folder in the background, so the rows arrive some time after
    // the dialog opens.
    EXPECT_TRUE(gv::testing::WaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }));
    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
      shown << view->model()->index(r, 0, view->rootIndex()).data().toString();
    }
    // As a user would: type the name, press Open.
    auto* name = d->findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = d->findChild<QDialogButtonBox*>("buttonBox");
    if (name == nullptr || buttons == nullptr) {
      ADD_FAILURE() << "the dialog has no name box or buttons";
      d->reject();
      return;
    }
    name->setText("3_back.BMP");
    buttons->button(QDialogButtonBox::Open)->click();
    if (d->isVisible()) {
      ADD_FAILURE() << "Open did not close the dialog";
      // Rejecting lets chooseFile return, so a failure is reported instead of hanging the test
      // program.
      d->reject();
    }
  });
  const QString chosen = dialogs.chooseFile(nullptr, "Choose Schemes...", dir.path() + "/", filter);
  shown.sort();
  EXPECT_EQ(shown, (QStringList{"2_Back.bmp", "3_back.BMP"}));
  // Canonical paths are compared because the temporary folder may be reached through a symbolic
  // link.
  EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(dir.path() + "/3_back.BMP").canonicalFilePath());

  WhenOpen<QFileDialog>([](QFileDialog* d) { d->reject(); });
  EXPECT_EQ(dialogs.chooseFile(nullptr, "Choose Schemes...", dir.path() + "/", filter), QString()) << "cancelled";
}

}  // namespace
}  // namespace gv::test
