// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/dialogs/name_entry_dialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "game/qt/dialogs/window_place.h"
#include "shared/widgets/access_keys.h"

namespace gv {

// Collects a name for the high score list and passes it to the game through the session. Open
// shows an emptied form, and Enter or the window's own close button leads to closeEvent, the one
// place where the result is stored.
HScoreAsk::HScoreAsk(World& world, const QString& heavyFamily, QWidget* parent)
    : QWidget(parent, Qt::Window), m_world(world) {
  setObjectName(QStringLiteral("HScoreAsk"));
  setWindowTitle(QStringLiteral("Congratulations!"));

  auto* gameOver = new QLabel(QStringLiteral("Game Over"), this);
  gameOver->setObjectName(QStringLiteral("lGameOver"));
  gameOver->setAlignment(Qt::AlignCenter);
  QFont heavy(heavyFamily);
  heavy.setPixelSize(21);  // 15.75 points at 96 dots per inch
  heavy.setWeight(QFont::Black);
  gameOver->setFont(heavy);

  auto* congratulations = new QLabel(
      QStringLiteral("You have achieved yourself a worthy position on Gobbler Hall-of-Fame. Now type in your name "
                     "below so that you could be identified on the High Score list."),
      this);
  congratulations->setObjectName(QStringLiteral("lCongratulations"));
  // Without wrapping, the size hint would be as wide as the whole text on one line.
  congratulations->setWordWrap(true);

  m_txtName = new QLineEdit(this);
  m_txtName->setObjectName(QStringLiteral("txtName"));
  connect(m_txtName, &QLineEdit::returnPressed, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 8);
  layout->addWidget(gameOver);
  layout->addWidget(congratulations);
  layout->addWidget(m_txtName);
  // Takes the larger of each dimension, so a hint of 310 x 90 gives 310 x 104. The explicit resize
  // also keeps PlaceOnMainWindow from adjusting the size.
  resize(QSize(288, 104).expandedTo(sizeHint()));
  new AccessKeys(this);
}

void HScoreAsk::Open() {
  m_txtName->clear();
  // A form already on screen stays where the player moved it, though its text is still cleared.
  if (!isVisible()) PlaceOnMainWindow(*this);
  show();
  raise();
  activateWindow();
  m_txtName->setFocus(Qt::OtherFocusReason);
}

void HScoreAsk::closeEvent(QCloseEvent* event) {
  // The name is stored before the flag, so code that finds nameEntryDone set can read it; it may
  // be empty.
  m_world.session.highScoreName = m_txtName->text().toStdString();
  m_world.session.nameEntryDone = true;
  event->accept();
}

}  // namespace gv
