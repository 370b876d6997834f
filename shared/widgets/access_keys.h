// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The access keys of a modeless window (Alt and a caption's underlined letter) act in that window
// while it is active, as a form's keys do on the original platform. Qt lets the owner window's
// menu bar take the same keys whenever one of its tool windows is active, and then whichever of
// the two claimed the key first wins; Alt and a letter the window has no access key for would open
// the owner's menu or, in a text box, type the letter.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace gv {

class AccessKeys final : public QObject {
  Q_OBJECT
public:
  /// Takes over the access keys of `window` (a top-level widget), for as long as it lives.
  explicit AccessKeys(QWidget* window);

  /// What Alt and `key` does in `window`: the one control that carries it acts (a button is
  /// clicked, a label's buddy or the first control of a frame takes the focus); several take the
  /// focus in turn; none, nothing. True when a control carried the key.
  static bool Activate(QWidget* window, int key);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// True for a key event of Alt and a letter or digit, in this window while it is active.
  bool IsOurAccessKey(QObject* watched, const QKeyEvent& key) const;

  QWidget* m_window;
  int m_claimedKey = 0;  // the key whose press follows a claimed shortcut override
};

}  // namespace gv
