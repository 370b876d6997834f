// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/level_prop.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/property_values.h"

namespace gv {

// Ties one text box to the name of the working level, in both directions. Typing takes two paths:
// textChanged judges the raw text and announces it with nameTyped, while the handler given to
// onEdit turns the text into a name field and stores it. showLevel() goes the other way, filling
// the box from the working level without storing.
LevelProp::LevelProp(MapsmithState& state, LevelHistory& history, QWidget* parent)
    : PropertyWindow(state, history, "LevelProp", "Level Properties", parent) {
  auto* fLevel = new QGroupBox("&Level", this);
  fLevel->setObjectName("fLevel");
  auto* lLevelName = new QLabel("Level Name", fLevel);
  lLevelName->setObjectName("lLevelName");
  txtLevelName = new QLineEdit(fLevel);
  txtLevelName->setObjectName("txtLevelName");
  txtLevelName->setMinimumWidth(170);
  auto* row = new QHBoxLayout(fLevel);
  row->addWidget(lLevelName);
  row->addWidget(txtLevelName);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fLevel);
  fixSize();

  connect(txtLevelName, &QLineEdit::textChanged, this,
          [this](const QString& text) {
            showValueProblem(txtLevelName, NameProblem(text.toStdU32String()));
            emit nameTyped();
          });
  // Filled before onEdit attaches the storing handler, so this first text cannot reach it.
  showLevel();
  onEdit(txtLevelName, [this](const QString& text) {
    // toStdU32String gives one element per code point, so a character that QString holds as two
    // surrogates is converted as one.
    const TextField name = NameFieldFromCodePoints(text.toStdU32String());
    store("Level Name", [&](LevelRecord& level) { level.name = name; });
  });
}

QString LevelProp::typedName() const { return txtLevelName->text(); }

void LevelProp::showLevel() {
  // Names are single bytes; the box shows them as Latin-1, without the trailing blanks.
  showWithoutStoring([this] { txtLevelName->setText(QString::fromLatin1(TrimmedFieldText(m_state.WorkLevel.name))); });
}

}  // namespace gv
