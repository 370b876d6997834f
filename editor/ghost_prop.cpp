// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/ghost_prop.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/property_values.h"

namespace gv {
namespace {

// A push-button style option in the ghost's colour; the chosen one looks pressed in.
QPushButton* ColourOption(const char* name, const QString& caption, const QString& colour, bool darkText,
                          QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // RefreshGhostProp reads the choice back through isChecked, so the option must be checkable.
  button->setCheckable(true);
  // Both %1 places take the ghost's colour and %2 the caption's; the checked rule changes only
  // border and weight, so a chosen option keeps its colour.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 2px outset %1;"
                                       " padding: 3px 2px; min-width: 44px; }"
                                       "QPushButton:checked { border: 2px inset #404040; font-weight: bold; }")
                            .arg(colour, darkText ? QStringLiteral("black") : QStringLiteral("white")));
  return button;
}

}  // namespace

// One set of boxes serves all four ghosts: the functions given to each box look up SelectedGhost
// when they run, not when they are made here.
GhostProp::GhostProp(MapsmithState& state, LevelHistory& history, QWidget* parent)
    : PropertyWindow(state, history, "GhostProp", "Ghost Properties", parent) {
  // The returned function copies field and step because both parameters are gone when a box calls
  // it. Text for which BoxByte gives no value changes nothing.
  auto byteInto = [this](std::uint8_t GhostSetup::*field, const char* step) {
    return [this, field, step](std::string_view text) {
      if (const auto v = BoxByte(text)) storeInSelected(step, [&](GhostSetup& ghost) { ghost.*field = *v; });
    };
  };
  auto int16Into = [this](std::int16_t GhostSetup::*field, const char* step) {
    return [this, field, step](std::string_view text) {
      if (const auto v = BoxInt16(text)) storeInSelected(step, [&](GhostSetup& ghost) { ghost.*field = *v; });
    };
  };

  auto* fGhost = new QGroupBox("&Ghost", this);
  fGhost->setObjectName("fGhost");
  auto* fGhostColour = new QGroupBox("Colour", fGhost);
  fGhostColour->setObjectName("fGhostColour");
  // The order is a rule: place i stands for SelectedGhost i + 1, for ghosts[i] and for kNames[i]
  // in storeInSelected. Cyan and Yellow are bright, hence their dark text.
  m_colours = {ColourOption("oGhostRed", "Red", "rgb(255,0,0)", false, fGhostColour),
               ColourOption("oGhostCyan", "Cyan", "rgb(0,255,255)", true, fGhostColour),
               ColourOption("oGhostGreen", "Green", "rgb(0,128,0)", false, fGhostColour),
               ColourOption("oGhostYellow", "Yellow", "rgb(255,255,0)", true, fGhostColour)};
  auto* colourGroup = new QButtonGroup(this);
  auto* colourLayout = new QGridLayout(fGhostColour);
  colourLayout->setSpacing(2);
  for (std::size_t i = 0; i < m_colours.size(); ++i) {
    // A button group is exclusive by default, so choosing one colour releases the one before.
    colourGroup->addButton(m_colours[i]);
    // Two options to a row: Green, at i = 2, lands in row 1, column 0.
    colourLayout->addWidget(m_colours[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    connect(m_colours[i], &QPushButton::clicked, this, &GhostProp::RefreshGhostProp);
  }

  // Gives the number the level holds for a box, or nothing when SelectedGhost is outside 1 to 4.
  // The field type is left open because start cells are 8-bit and delays 16-bit.
  auto held = [this](auto GhostSetup::*field) {
    return [this, field]() -> std::optional<int> {
      const int g = m_state.SelectedGhost;
      if (g < 1 || g > 4) return std::nullopt;
      return m_state.WorkLevel.ghosts[static_cast<std::size_t>(g - 1)].*field;
    };
  };
  txtGhostPosX = numberBox("txtGhostPosX", 34, byteInto(&GhostSetup::startX, "Start x"), held(&GhostSetup::startX),
                           BoxField::StartCell);
  txtGhostPosY = numberBox("txtGhostPosY", 34, byteInto(&GhostSetup::startY, "Start y"), held(&GhostSetup::startY),
                           BoxField::StartCell);
  txtGhostDelay = numberBox("txtGhostDelay", 44, int16Into(&GhostSetup::moveDelay, "Start Delay"),
                            held(&GhostSetup::moveDelay));
  txtGhostSDelay = numberBox("txtGhostSDelay", 44, int16Into(&GhostSetup::sickMoveDelay, "Sick Delay"),
                             held(&GhostSetup::sickMoveDelay));

  QHBoxLayout* position = positionRow("lGhostPos", "lGhostPos1", txtGhostPosX, txtGhostPosY, fGhost);

  auto* delays = new QGridLayout;
  delays->addWidget(namedLabel("lGhostDelay", "Start Delay", fGhost), 0, 0);
  delays->addWidget(txtGhostDelay, 0, 1);
  delays->addWidget(namedLabel("lGhostSickDelay", "Sick Delay", fGhost), 1, 0);
  delays->addWidget(txtGhostSDelay, 1, 1);

  auto* frameLayout = new QVBoxLayout(fGhost);
  frameLayout->addWidget(fGhostColour);
  frameLayout->addLayout(position);
  frameLayout->addLayout(delays);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fGhost);
  fixSize();

  // Always opens on the red ghost.
  m_colours[0]->setChecked(true);
  // setChecked does not emit clicked, so the boxes have to be filled by a direct call.
  RefreshGhostProp();
  RefreshGhostProp();
}

// SelectedGhost counts from 1 and the array from 0: 3 gives 2, while 0 or 5 gives -1, which
// callers must test before indexing.
int GhostProp::selectedIndex() const {
  const int g = m_state.SelectedGhost;
  return (g >= 1 && g <= 4) ? g - 1 : -1;
}

// Without a selected ghost nothing is stored. The step text joins ghost and field: index 1 with
// "Start x" gives "Cyan Ghost Start x".
void GhostProp::storeInSelected(const char* step, const std::function<void(GhostSetup&)>& change) {
  const int i = selectedIndex();
  if (i < 0) return;
  static constexpr const char* kNames[] = {"Red", "Cyan", "Green", "Yellow"};
  store(QStringLiteral("%1 Ghost %2").arg(kNames[i], step),
        [&](LevelRecord& level) { change(level.ghosts[static_cast<std::size_t>(i)]); });
}

// The checked colour is left alone, so the window stays on the same ghost and only its numbers are
// read again.
void GhostProp::showLevel() {
  showWithoutStoring([this] { RefreshGhostProp(); });
}

void GhostProp::RefreshGhostProp() {
  // With Green checked, i is 2 and SelectedGhost becomes 3. If no option is checked, the earlier
  // selection stands.
  for (std::size_t i = 0; i < m_colours.size(); ++i) {
    if (m_colours[i]->isChecked()) {
      m_state.SelectedGhost = static_cast<std::int16_t>(i + 1);
      break;
    }
  }
  // SelectedGhost is set first, so the stores the filling triggers go to the same ghost.
  const int i = selectedIndex();
  // A copy, since filling the first box can already write to this ghost while the later boxes
  // still wait for their numbers. Without a selected ghost the boxes get a default setup.
  const GhostSetup shown = i >= 0 ? m_state.WorkLevel.ghosts[static_cast<std::size_t>(i)] : GhostSetup{};
  fillBox(txtGhostPosX, shown.startX);
  fillBox(txtGhostPosY, shown.startY);
  fillBox(txtGhostDelay, shown.moveDelay);
  fillBox(txtGhostSDelay, shown.sickMoveDelay);
}

}  // namespace gv
