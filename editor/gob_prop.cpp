// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/gob_prop.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

#include "editor/property_values.h"

namespace gv {

// The boxes come first and are placed in the frames afterwards. load must run last, as it uses the
// boxes and the four direction options.
GobProp::GobProp(MapsmithState& state, LevelHistory& history, QWidget* parent)
    : PropertyWindow(state, history, "GobProp", "Gobbler Properties", parent) {
  // Binds a box to one 8-bit field of the Gobbler. The inner function keeps its own copies of
  // field and step, as it outlives this call; text without a byte value leaves the level as it
  // was.
  auto byteInto = [this](std::uint8_t GobblerSetup::*field, const char* step) {
    return [this, field, step](std::string_view text) {
      // The change passed to store refers to v in this scope, so it has to run before store
      // returns.
      if (const auto v = BoxByte(text)) {
        store(QStringLiteral("Gobbler %1").arg(step), [&](LevelRecord& level) { level.gobbler.*field = *v; });
      }
    };
  };
  // The same binding for the 16-bit delays and times; only the parser and the field type differ.
  auto int16Into = [this](std::int16_t GobblerSetup::*field, const char* step) {
    return [this, field, step](std::string_view text) {
      if (const auto v = BoxInt16(text)) {
        store(QStringLiteral("Gobbler %1").arg(step), [&](LevelRecord& level) { level.gobbler.*field = *v; });
      }
    };
  };
  // There is a single Gobbler and so no selection to check: this always yields a number, read from
  // the working level at the time of the call.
  auto held = [this](auto GobblerSetup::*field) {
    return [this, field] { return std::optional<int>(m_state.WorkLevel.gobbler.*field); };
  };
  txtGobPosX = numberBox("txtGobPosX", 34, byteInto(&GobblerSetup::startX, "Start x"), held(&GobblerSetup::startX),
                         BoxField::StartCell);
  txtGobPosY = numberBox("txtGobPosY", 34, byteInto(&GobblerSetup::startY, "Start y"), held(&GobblerSetup::startY),
                         BoxField::StartCell);
  txtGobDelay = numberBox("txtGobDelay", 48, int16Into(&GobblerSetup::moveDelay, "Start Delay"),
                          held(&GobblerSetup::moveDelay));
  txtGobDDelay = numberBox("txtGobDDelay", 48, int16Into(&GobblerSetup::drunkMoveDelay, "Drunk Delay"),
                           held(&GobblerSetup::drunkMoveDelay));
  txtShieldTime = numberBox("txtShieldTime", 48, int16Into(&GobblerSetup::shieldTime, "Shield Time"),
                            held(&GobblerSetup::shieldTime));
  txtDrunkTime = numberBox("txtDrunkTime", 48, int16Into(&GobblerSetup::drunkTime, "Drunk Time"),
                           held(&GobblerSetup::drunkTime));

  auto* fGob = new QGroupBox("&Gobbler", this);
  fGob->setObjectName("fGob");

  QHBoxLayout* position = positionRow("lGobPos", "lGobPos1", txtGobPosX, txtGobPosY, fGob);

  auto* delays = new QGridLayout;
  delays->addWidget(namedLabel("lDelay", "Start Delay", fGob), 0, 0);
  delays->addWidget(txtGobDelay, 0, 1);
  delays->addWidget(namedLabel("lSickDelay", "Drunk Delay", fGob), 1, 0);
  delays->addWidget(txtGobDDelay, 1, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(position);
  left->addLayout(delays);
  left->addStretch();

  auto* sfDirection = new QGroupBox("Direction", fGob);
  sfDirection->setObjectName("sfDirection");
  oGobUp = new QRadioButton("&Up", sfDirection);
  oGobDn = new QRadioButton("&Down", sfDirection);
  oGobLf = new QRadioButton("&Left", sfDirection);
  oGobRg = new QRadioButton("&Right", sfDirection);
  auto* directionLayout = new QVBoxLayout(sfDirection);
  directionLayout->setSpacing(0);
  struct Option {
    QRadioButton* button;
    const char* name;
    int dirX;
    int dirY;
  };
  // Kept as a member because showLevel has to lift the group's exclusiveness for a moment.
  m_directions = new QButtonGroup(this);
  // Each option carries a unit step with y growing downwards, so Up is (0, -1). showLevel repeats
  // these pairs and load tests for them, so the three must agree.
  for (const Option& o : {Option{oGobUp, "oGobUp", 0, -1}, Option{oGobDn, "oGobDn", 0, 1},
                          Option{oGobLf, "oGobLf", -1, 0}, Option{oGobRg, "oGobRg", 1, 0}}) {
    o.button->setObjectName(QString::fromLatin1(o.name));
    directionLayout->addWidget(o.button);
    m_directions->addButton(o.button);
    // The option is captured by value, since the list it comes from ends with the loop. clicked is
    // used because setChecked does not emit it, so turning an option on from code does not call
    // chooseDirection again.
    connect(o.button, &QRadioButton::clicked, this,
            [this, o] { chooseDirection(o.button, o.dirX, o.dirY); });
  }

  auto* sfTime = new QGroupBox("Time", fGob);
  sfTime->setObjectName("sfTime");
  auto* timeLayout = new QGridLayout(sfTime);
  timeLayout->addWidget(namedLabel("lShield", "Shield", sfTime), 0, 0);
  timeLayout->addWidget(namedLabel("lDrunk", "Drunk", sfTime), 0, 1);
  timeLayout->addWidget(txtShieldTime, 1, 0);
  timeLayout->addWidget(txtDrunkTime, 1, 1);

  auto* frameLayout = new QGridLayout(fGob);
  frameLayout->addLayout(left, 0, 0);
  frameLayout->addWidget(sfDirection, 0, 1);
  // The time frame spans both columns, below the boxes and the directions.
  frameLayout->addWidget(sfTime, 1, 0, 1, 2);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fGob);
  fixSize();
  load();
}

// A click has already turned the option on; load has not, hence setChecked. Both halves go into
// one store, so going from Left to Up turns (-1, 0) straight into (0, -1) with no diagonal
// between.
void GobProp::chooseDirection(QRadioButton* option, int dirX, int dirY) {
  option->setChecked(true);
  store("Gobbler Direction", [dirX, dirY](LevelRecord& level) {
    level.gobbler.startDirX = static_cast<std::int16_t>(dirX);
    level.gobbler.startDirY = static_cast<std::int16_t>(dirY);
  });
}

void GobProp::load() {
  // Copied before the first fill, so that what one box stores cannot alter the numbers meant for
  // the next.
  const GobblerSetup gob = m_state.WorkLevel.gobbler;
  // Filling a box stores its number again, as typing would.
  fillBox(txtGobPosX, gob.startX);
  fillBox(txtGobPosY, gob.startY);
  fillBox(txtGobDelay, gob.moveDelay);
  fillBox(txtGobDDelay, gob.drunkMoveDelay);
  fillBox(txtShieldTime, gob.shieldTime);
  fillBox(txtDrunkTime, gob.drunkTime);
  // Each test reads the pair the previous one left, so a diagonal pair becomes the horizontal one.
  const GobblerSetup& now = m_state.WorkLevel.gobbler;
  // For (1, -1) the second test picks Right and stores (1, 0); the vertical tests then see 0 and
  // do nothing. A pair of (0, 0) passes all four tests and leaves every option off.
  if (now.startDirX == -1) chooseDirection(oGobLf, -1, 0);
  if (now.startDirX == 1) chooseDirection(oGobRg, 1, 0);
  if (now.startDirY == -1) chooseDirection(oGobUp, 0, -1);
  if (now.startDirY == 1) chooseDirection(oGobDn, 0, 1);
}

// Unlike load, this does not settle a diagonal pair: it shows the level as it is and never calls
// chooseDirection.
void GobProp::showLevel() {
  showWithoutStoring([this] {
    const GobblerSetup& gob = m_state.WorkLevel.gobbler;
    fillBox(txtGobPosX, gob.startX);
    fillBox(txtGobPosY, gob.startY);
    fillBox(txtGobDelay, gob.moveDelay);
    fillBox(txtGobDDelay, gob.drunkMoveDelay);
    fillBox(txtShieldTime, gob.shieldTime);
    fillBox(txtDrunkTime, gob.drunkTime);
    // The option of the stored pair, or none for a pair that is none of the four.
    m_directions->setExclusive(false);
    // An exclusive group refuses to release its checked button, so without lifting that rule the
    // old direction would stay on when no option fits.
    for (auto [option, dirX, dirY] : {std::tuple{oGobUp, 0, -1}, std::tuple{oGobDn, 0, 1}, std::tuple{oGobLf, -1, 0},
                                      std::tuple{oGobRg, 1, 0}}) {
      // Both halves must match: (0, 1) turns on Down alone, and (1, -1) turns on none.
      option->setChecked(gob.startDirX == dirX && gob.startDirY == dirY);
    }
    // Restored so that the next click again releases the other options.
    m_directions->setExclusive(true);
  });
}

}  // namespace gv
