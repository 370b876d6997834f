// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/widgets/access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <vector>

namespace gv {
namespace {

// The caption whose underlined letter is the control's access key; empty when it has none.
QString CaptionOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->buddy() != nullptr ? label->text() : QString();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  return {};
}

bool TakesFocus(const QWidget* widget) {
  return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) != 0;
}

// The control of a frame that its access key focuses, as Qt's frame chooses it: the one that had
// the focus last, else a checked option, else the first in the focus chain that takes the focus.
QWidget* FirstControlOf(QGroupBox* group) {
  QWidget* last = group->focusWidget();
  if (last != nullptr && last != group) return last;
  QWidget* first = nullptr;
  for (QWidget* w = group->nextInFocusChain(); w != nullptr && w != group; w = w->nextInFocusChain()) {
    if (!group->isAncestorOf(w) || !TakesFocus(w)) continue;
    if (auto* option = qobject_cast<QRadioButton*>(w); option != nullptr && option->isChecked()) return w;
    if (first == nullptr) first = w;
  }
  return first;
}

// The control's own action for its access key, as Qt gives it when the key is not ambiguous.
void Act(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) {
    QWidget* buddy = label->buddy();
    if (buddy->focusPolicy() != Qt::NoFocus) buddy->setFocus(Qt::ShortcutFocusReason);
    if (auto* button = qobject_cast<QAbstractButton*>(buddy)) button->animateClick();
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->animateClick();
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    if (group->isCheckable()) group->setChecked(!group->isChecked());
    if (QWidget* first = FirstControlOf(group)) first->setFocus(Qt::ShortcutFocusReason);
  }
  control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

// Where the focus goes for a key several controls carry.
QWidget* FocusTargetOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->buddy();
  if (auto* group = qobject_cast<QGroupBox*>(control)) return FirstControlOf(group);
  return control;
}

}  // namespace

AccessKeys::AccessKeys(QWidget* window) : QObject(window), m_window(window) { qApp->installEventFilter(this); }

bool AccessKeys::Activate(QWidget* window, int key) {
  const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
  std::vector<QWidget*> carriers;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisible() || !widget->isEnabled()) continue;
    const QString caption = CaptionOf(widget);
    if (!caption.isEmpty() && QKeySequence::mnemonic(caption) == pressed) carriers.push_back(widget);
  }
  if (carriers.empty()) return false;
  if (carriers.size() == 1) {
    Act(carriers.front());
    return true;
  }
  // Several: the focus moves to the next of them after the one that holds it.
  std::size_t next = 0;
  for (std::size_t i = 0; i < carriers.size(); ++i) {
    QWidget* target = FocusTargetOf(carriers[i]);
    if (target != nullptr && target->hasFocus()) next = (i + 1) % carriers.size();
  }
  if (QWidget* target = FocusTargetOf(carriers[next])) target->setFocus(Qt::ShortcutFocusReason);
  window->setAttribute(Qt::WA_KeyboardFocusChange);
  return true;
}

bool AccessKeys::IsOurAccessKey(QObject* watched, const QKeyEvent& key) const {
  if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
  const int code = key.key();
  if (!((code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9))) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && widget->window() == m_window && QApplication::activeWindow() == m_window;
}

bool AccessKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
  auto& key = static_cast<QKeyEvent&>(*event);
  if (!IsOurAccessKey(watched, key)) return false;
  key.accept();
  if (type == QEvent::ShortcutOverride) {
    // Claimed before any shortcut is looked up, so the owner's menu bar never sees the key.
    m_claimedKey = key.key();
    Activate(m_window, key.key());
    return true;
  }
  // The press itself: acted on already when its override was claimed, and typed by no control.
  if (key.key() != m_claimedKey) Activate(m_window, key.key());
  m_claimedKey = 0;
  return true;
}

}  // namespace gv
