// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/window/help_window.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QToolBar>

#include "game/qt/dialogs/window_place.h"

namespace gv {

// Builds a separate top-level window around one text browser, whose history drives the Back and
// Forward buttons. The Home button goes through ShowPage like an outside caller, while links
// followed inside the browser do not. The find bar starts hidden; its buttons and the Return key
// lead to FindNext, which searches the page on show from the browser's text cursor.
HelpWindow::HelpWindow(const QString& home, QWidget* parent) : QMainWindow(parent, Qt::Window), m_home(home) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Gobbler Vortex Help"));
  resize(640, 560);

  m_browser = new QTextBrowser(this);
  m_browser->setObjectName(QStringLiteral("HelpBrowser"));
  // Web links go to the desktop's own browser instead of replacing the help page here.
  m_browser->setOpenExternalLinks(true);
  setCentralWidget(m_browser);

  QToolBar* navigation = addToolBar(QStringLiteral("Navigation"));
  navigation->setObjectName(QStringLiteral("HelpNavigation"));
  navigation->setMovable(false);
  QAction* back = navigation->addAction(QStringLiteral("&Back"), m_browser, &QTextBrowser::backward);
  back->setObjectName(QStringLiteral("HelpBack"));
  back->setShortcut(QKeySequence::Back);
  QAction* forward = navigation->addAction(QStringLiteral("&Forward"), m_browser, &QTextBrowser::forward);
  forward->setObjectName(QStringLiteral("HelpForward"));
  forward->setShortcut(QKeySequence::Forward);
  QAction* homeAction = navigation->addAction(QStringLiteral("&Home"), this, [this] { ShowPage(m_home); });
  homeAction->setObjectName(QStringLiteral("HelpHome"));
  // No history exists yet, and the browser's signals below take over once there is some.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Gobbler Vortex Help") : title);
  });

  m_findBar = new QToolBar(QStringLiteral("Find"), this);
  m_findBar->setObjectName(QStringLiteral("HelpFindBar"));
  m_findBar->setMovable(false);
  addToolBar(Qt::BottomToolBarArea, m_findBar);
  m_findBar->addWidget(new QLabel(QStringLiteral("Find: "), m_findBar));
  m_findText = new QLineEdit(m_findBar);
  m_findText->setObjectName(QStringLiteral("HelpFindText"));
  m_findBar->addWidget(m_findText);
  m_findBar->addAction(QStringLiteral("&Previous"), this, [this] { FindNext(true); });
  m_findBar->addAction(QStringLiteral("&Next"), this, [this] { FindNext(false); });
  QAction* hide = m_findBar->addAction(QStringLiteral("Close"), m_findBar, &QWidget::hide);
  hide->setShortcut(Qt::Key_Escape);
  // Escape hides the bar only while the focus is inside it.
  hide->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  m_findBar->hide();
  connect(m_findText, &QLineEdit::returnPressed, this, [this] { FindNext(false); });

  auto* find = new QAction(QStringLiteral("&Find"), this);
  find->setObjectName(QStringLiteral("HelpFind"));
  find->setShortcut(QKeySequence::Find);
  connect(find, &QAction::triggered, this, [this] {
    // Shown first, because a hidden field cannot take the focus; selecting the old text lets
    // typing replace it.
    m_findBar->show();
    m_findText->setFocus(Qt::ShortcutFocusReason);
    m_findText->selectAll();
  });
  // The action is in no menu or toolbar, so its shortcut works only once the window itself holds
  // it.
  addAction(find);
}

void HelpWindow::ShowPage(const QString& page) {
  const QUrl url = QUrl::fromLocalFile(page);
  // Setting the same address again would not read the file anew, so the page is reloaded instead.
  if (m_browser->source() == url) {
    m_browser->reload();
  } else {
    m_browser->setSource(url);
  }
  // An open window stays where the player put it; only a hidden one is placed.
  if (!isVisible()) PlaceOnMainWindow(*this);
  show();
  raise();
  activateWindow();
}

void HelpWindow::FindNext(bool backwards) {
  const QString text = m_findText->text();
  if (text.isEmpty()) return;
  QTextDocument::FindFlags flags;
  if (backwards) flags |= QTextDocument::FindBackward;
  // A match becomes the selection, so the next call goes on from there. With a single match, a
  // second call fails here, wraps and selects the same match again.
  if (!m_browser->find(text, flags)) {
    // Wrap round once from the other end of the page.
    QTextCursor cursor = m_browser->textCursor();
    cursor.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    m_browser->setTextCursor(cursor);
    m_browser->find(text, flags);
  }
}

}  // namespace gv
