#include "editor/property_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include "editor/property_values.h"
#include "shared/widgets/access_keys.h"

namespace gv {

PropertyWindow::PropertyWindow(MapsmithState& state, const char* objectName, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(caption);
  // Closing the window destroys it, so the next opening fills it afresh.
  setAttribute(Qt::WA_DeleteOnClose);
  new AccessKeys(this);
}

QLineEdit* PropertyWindow::numberBox(const char* objectName, int width, std::function<void(std::string_view)> store) {
  auto* box = new QLineEdit(this);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setFixedWidth(width);
  connect(box, &QLineEdit::textChanged, this, [this, store = std::move(store)](const QString& text) {
    const QByteArray bytes = text.toUtf8();
    store(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    emit levelChanged();
  });
  return box;
}

void PropertyWindow::fillBox(QLineEdit* box, int value) { box->setText(QString::fromStdString(BoxText(value))); }

QLabel* PropertyWindow::namedLabel(const char* objectName, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  return label;
}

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
  layout()->setContentsMargins(4, 4, 4, 4);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
}

}  // namespace gv
