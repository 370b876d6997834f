// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/property_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "editor/property_values.h"
#include "shared/widgets/access_keys.h"

namespace gv {

// Turns typing in a property window's boxes into changes of the working level and marks values
// that will not work. A box's textChanged runs the handler given to onEdit while m_typingBox names
// that box, so a store call made from the handler joins the box's open gesture. Number boxes are
// judged afterwards by a second connection on the same signal. Refilling goes through
// showWithoutStoring, whose m_showing flag holds back handlers and store but not the judging.
PropertyWindow::PropertyWindow(MapsmithState& state, LevelHistory& history, const char* objectName,
                               const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_history(history) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
  // Closing the window destroys it, so the next opening fills it afresh.
  setAttribute(Qt::WA_DeleteOnClose);
  new AccessKeys(this);
}

PropertyWindow::~PropertyWindow() {
  // The boxes outlive this part of the window and still report their focus leaving them.
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    // The QWidget destructor deletes the boxes only after m_edits and m_judged are gone, so a late
    // signal or tool tip event would reach destroyed hashes.
    box->disconnect(this);
    box->removeEventFilter(this);
  }
}

QLineEdit* PropertyWindow::numberBox(const char* objectName, int width, std::function<void(std::string_view)> store,
                                     HeldValue held, BoxField field) {
  auto* box = new QLineEdit(this);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setFixedWidth(width);
  // Connected before the judging below: Qt runs slots in connection order, so the new text has
  // been handed to store by the time judge asks held().
  onEdit(box, [store = std::move(store)](const QString& text) {
    const QByteArray bytes = text.toUtf8();
    store(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
  m_judged.insert(box, {field, std::move(held)});
  // Judged on every change, also when the box is filled from the level, and again when its tool tip
  // is shown, since the level may have changed under it meanwhile.
  connect(box, &QLineEdit::textChanged, this, [this, box] { judge(box); });
  box->installEventFilter(this);
  return box;
}

void PropertyWindow::judge(QLineEdit* box) {
  const auto judged = m_judged.constFind(box);
  // useEditActions also filters boxes that numberBox did not make; they are not in m_judged and
  // keep their own tool tip.
  if (judged == m_judged.cend()) return;
  const QByteArray bytes = box->text().toUtf8();
  std::optional<std::string> reason =
      BoxValueProblem(judged->field, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (reason) {
    if (const std::optional<int> value = judged->held()) *reason += "\nThe level holds " + std::to_string(*value) + ".";
  }
  showValueProblem(box, reason);
}

void PropertyWindow::showValueProblem(QLineEdit* box, const std::optional<std::string>& reason) {
  const bool wrong = reason.has_value();
  if (box->property("valueProblem").toBool() == wrong && box->toolTip() == QString::fromStdString(reason.value_or(""))) return;
  box->setProperty("valueProblem", wrong);
  box->setToolTip(QString::fromStdString(reason.value_or("")));
  // Starts from the parent's palette, since the box's own may still carry the error colours; this
  // is how they come off again.
  QPalette palette = box->parentWidget() ? box->parentWidget()->palette() : QPalette();
  if (wrong) {
    palette.setColor(QPalette::Base, QColor::fromRgb(kValueProblemRgb));
    palette.setColor(QPalette::Text, Qt::black);
  }
  box->setPalette(palette);
}

void PropertyWindow::onEdit(QLineEdit* box, std::function<void(const QString&)> handler) {
  connect(box, &QLineEdit::editingFinished, this, [this, box] { m_edits.remove(box); });
  connect(box, &QLineEdit::textChanged, this, [this, box, handler = std::move(handler)](const QString& text) {
    if (m_showing) return;
    m_typingBox = box;
    handler(text);
    m_typingBox = nullptr;
  });
}

void PropertyWindow::store(const QString& step, const std::function<void(LevelRecord&)>& change) {
  if (m_showing) return;
  GestureId gesture = 0;
  if (m_typingBox != nullptr) {
    auto edit = m_edits.find(m_typingBox);
    // Typing 12 arrives as 1 and then 12: the first change opens a gesture, the second finds it,
    // and both reach the history under one id.
    if (edit == m_edits.end()) edit = m_edits.insert(m_typingBox, m_history.NewGesture());
    gesture = edit.value();
  }
  m_history.Change(step, change, gesture);
}

void PropertyWindow::showWithoutStoring(const std::function<void()>& fill) {
  m_showing = true;
  fill();
  m_showing = false;
  // After Undo or Redo has refilled the boxes, the next key must not continue a gesture from
  // before.
  m_edits.clear();
}

void PropertyWindow::useEditActions(const QList<QAction*>& actions) {
  m_editActions = actions;
  addActions(actions);
  // Qt keeps one entry per filter object, so number boxes are not filtered twice. Plain boxes made
  // after this call are left out.
  for (QLineEdit* box : findChildren<QLineEdit*>()) box->installEventFilter(this);
}

bool PropertyWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip) judge(qobject_cast<QLineEdit*>(watched));
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QAction* action : m_editActions) {
      // Left unaccepted, the key goes on to the window's Undo or Redo instead of the box.
      if (action->shortcuts().contains(pressed)) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// setText emits textChanged when the text differs, so outside showWithoutStoring this stores the
// number as typing would.
void PropertyWindow::fillBox(QLineEdit* box, int value) { box->setText(QString::fromStdString(BoxText(value))); }

QLabel* PropertyWindow::namedLabel(const char* objectName, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

// The row is returned without a parent; the layout it is added to takes ownership.
QHBoxLayout* PropertyWindow::positionRow(const char* labelName, const char* commaName, QLineEdit* x, QLineEdit* y,
                                         QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->addWidget(namedLabel(labelName, "x, y", parent));
  row->addWidget(x);
  row->addWidget(namedLabel(commaName, ",", parent));
  row->addWidget(y);
  row->addStretch();
  return row;
}

void PropertyWindow::fixSize() {
  // Small windows beside the main one: tight margins and spacing.
  for (QLayout* l : findChildren<QLayout*>()) {
    l->setContentsMargins(6, 4, 6, 4);
    if (l->spacing() > 4) l->setSpacing(4);
  }
  // The loop has also reached the window's own layout, so its narrower margins must be set
  // afterwards. That layout has to exist by now.
  layout()->setContentsMargins(4, 4, 4, 4);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
}

}  // namespace gv
