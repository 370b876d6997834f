// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HScoreAsk: asks a player whose score made the hall of fame for a name. Modeless; whichever way
// it closes, it hands the typed text to the game.

#include <QWidget>

#include "game/world/state/world.h"

class QLabel;
class QLineEdit;

namespace gv {

class HScoreAsk final : public QWidget {
  Q_OBJECT
public:
  /// `heavyFamily` is the font family of the "Game Over" line.
  HScoreAsk(World& world, const QString& heavyFamily, QWidget* parent = nullptr);

  /// Shows the form with an empty name box that holds the keyboard focus.
  void Open();

protected:
  /// Stores the text in session.highScoreName and sets session.nameEntryDone; never refuses.
  void closeEvent(QCloseEvent* event) override;

private:
  World& m_world;
  QLineEdit* m_txtName;
};

}  // namespace gv
