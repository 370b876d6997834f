#include "editor/gob_prop.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/property_values.h"

namespace gv {

GobProp::GobProp(MapsmithState& state, QWidget* parent) : PropertyWindow(state, "GobProp", "Gobbler Properties", parent) {
  auto byteInto = [this](std::uint8_t GobblerSetup::*field) {
    return [this, field](std::string_view text) {
      if (const auto v = BoxByte(text)) m_state.WorkLevel.gobbler.*field = *v;
    };
  };
  auto int16Into = [this](std::int16_t GobblerSetup::*field) {
    return [this, field](std::string_view text) {
      if (const auto v = BoxInt16(text)) m_state.WorkLevel.gobbler.*field = *v;
    };
  };
  txtGobPosX = numberBox("txtGobPosX", 34, byteInto(&GobblerSetup::startX));
  txtGobPosY = numberBox("txtGobPosY", 34, byteInto(&GobblerSetup::startY));
  txtGobDelay = numberBox("txtGobDelay", 48, int16Into(&GobblerSetup::moveDelay));
  txtGobDDelay = numberBox("txtGobDDelay", 48, int16Into(&GobblerSetup::drunkMoveDelay));
  txtShieldTime = numberBox("txtShieldTime", 48, int16Into(&GobblerSetup::shieldTime));
  txtDrunkTime = numberBox("txtDrunkTime", 48, int16Into(&GobblerSetup::drunkTime));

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
  auto* directions = new QButtonGroup(this);
  for (const Option& o : {Option{oGobUp, "oGobUp", 0, -1}, Option{oGobDn, "oGobDn", 0, 1},
                          Option{oGobLf, "oGobLf", -1, 0}, Option{oGobRg, "oGobRg", 1, 0}}) {
    o.button->setObjectName(QString::fromLatin1(o.name));
    directionLayout->addWidget(o.button);
    directions->addButton(o.button);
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
  frameLayout->addWidget(sfTime, 1, 0, 1, 2);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(fGob);
  fixSize();
  load();
}

void GobProp::chooseDirection(QRadioButton* option, int dirX, int dirY) {
  option->setChecked(true);
  m_state.WorkLevel.gobbler.startDirX = static_cast<std::int16_t>(dirX);
  m_state.WorkLevel.gobbler.startDirY = static_cast<std::int16_t>(dirY);
  emit levelChanged();
}

void GobProp::load() {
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
  if (now.startDirX == -1) chooseDirection(oGobLf, -1, 0);
  if (now.startDirX == 1) chooseDirection(oGobRg, 1, 0);
  if (now.startDirY == -1) chooseDirection(oGobUp, 0, -1);
  if (now.startDirY == 1) chooseDirection(oGobDn, 0, 1);
}

}  // namespace gv
