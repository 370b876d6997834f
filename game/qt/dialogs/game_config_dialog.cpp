// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/qt/dialogs/game_config_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "game/world/display/status_text.h"
#include "game/qt/dialogs/window_place.h"
#include "shared/widgets/access_keys.h"

namespace gv {
namespace {

// Lets the player edit a copy of the game settings held in the slider positions. Open fills the
// sliders through Load when the dialog is hidden, each slider move redraws the value boxes, and
// only btnOK_Click writes the positions back to the World's settings. Two settings change form on
// the way: speed is negated and the bonus life score is divided by 100, so Load and btnOK_Click
// must stay exact inverses.
QSlider* MakeSlider(const QString& name, int minimum, int maximum, int pageStep, int tickEvery, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(minimum, maximum);
  slider->setSingleStep(1);
  slider->setPageStep(pageStep);
  slider->setTickInterval(tickEvery);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setMinimumWidth(169);
  return slider;
}

// The palette change shows only because the label fills its own background. The fixed width keeps
// the grid from shifting as the digits change.
QLabel* MakeValueBox(const QString& name, QWidget* parent) {
  auto* box = new QLabel(parent);
  box->setObjectName(name);
  box->setAlignment(Qt::AlignCenter);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setLineWidth(1);
  box->setFixedWidth(49);
  box->setAutoFillBackground(true);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::HighlightedText));
  box->setPalette(palette);
  return box;
}

}  // namespace

frmGameConfig::frmGameConfig(World& world, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_world(world) {
  setObjectName(QStringLiteral("frmGameConfig"));
  setWindowTitle(QStringLiteral("Game Configuration"));
  setModal(false);

  // These ranges also limit what can be saved, since a slider pulls a value outside its range to
  // the nearest end. The level maximum of 10 holds only until Load sets it from the level count.
  m_sLife = MakeSlider(QStringLiteral("sLife"), 0, 10, 1, 1, this);
  m_sPoint = MakeSlider(QStringLiteral("sPoint"), 1, 30, 2, 5, this);
  m_sLevel = MakeSlider(QStringLiteral("sLevel"), 1, 10, 1, 1, this);
  m_sAggressive = MakeSlider(QStringLiteral("sAggressive"), -50, 50, 5, 10, this);
  m_sSpeed = MakeSlider(QStringLiteral("sSpeed"), -20, 20, 5, 5, this);
  m_txtLife = MakeValueBox(QStringLiteral("txtLife"), this);
  m_txtPoint = MakeValueBox(QStringLiteral("txtPoint"), this);
  m_txtLevel = MakeValueBox(QStringLiteral("txtLevel"), this);
  m_txtAggressive = MakeValueBox(QStringLiteral("txtAggressive"), this);
  m_txtSpeed = MakeValueBox(QStringLiteral("txtSpeed"), this);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(7);
  grid->setVerticalSpacing(6);
  const struct {
    const char* caption;
    QSlider* slider;
    QLabel* box;
  } rows[] = {
      {"Number of &Lives", m_sLife, m_txtLife},
      {"&Points for bonus life", m_sPoint, m_txtPoint},
      {"Starting L&evel", m_sLevel, m_txtLevel},
      {"&Ghost Aggressiveness", m_sAggressive, m_txtAggressive},
      {"&Speed Adjustment", m_sSpeed, m_txtSpeed},
  };
  int row = 0;
  for (const auto& r : rows) {
    auto* caption = new QLabel(QString::fromUtf8(r.caption), this);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The buddy makes the caption's access key move the focus to its slider, as a label cannot
    // take it.
    caption->setBuddy(r.slider);
    grid->addWidget(caption, row, 0);
    grid->addWidget(r.slider, row, 1);
    grid->addWidget(r.box, row, 2);
    ++row;
  }
  // After the loop row is 5, so these two words sit directly under the speed slider, at its left
  // and right ends.
  auto* ends = new QHBoxLayout;
  ends->setContentsMargins(0, 0, 0, 0);
  ends->addWidget(new QLabel(QStringLiteral("Slow"), this));
  ends->addStretch(1);
  ends->addWidget(new QLabel(QStringLiteral("Fast"), this));
  grid->addLayout(ends, row, 1);

  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // Push buttons in a QDialog are auto-default, which would let Enter press one of them while a
  // slider has the focus.
  ok->setAutoDefault(false);
  cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Connected after the value boxes exist, because RefreshValueBoxes writes to all five whichever
  // slider moved.
  for (QSlider* slider : {m_sLife, m_sPoint, m_sLevel, m_sAggressive, m_sSpeed}) {
    connect(slider, &QSlider::valueChanged, this, &frmGameConfig::RefreshValueBoxes);
  }
  connect(ok, &QPushButton::clicked, this, &frmGameConfig::btnOK_Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  new AccessKeys(this);
}

void frmGameConfig::Open() {
  // Closing only hides the dialog, so positions left by a cancelled edit are still in the sliders
  // and are replaced here at the next opening.
  if (!isVisible()) {
    Load();
    PlaceOnMainWindow(*this);
  }
  show();
  raise();
  activateWindow();
}

void frmGameConfig::Load() {
  const GameSettings& s = m_world.settings;
  // Negated so that the right end means fast: a stored speed of -8 puts the slider at 8, and OK
  // stores -8 again.
  m_sSpeed->setValue(-s.speed);
  // A level file that counts no levels still leaves the slider a valid range; a starting level
  // beyond the count is shown at the last level.
  m_sLevel->setMaximum(std::max<int>(1, m_world.session.levelCount));
  // The maximum has to be set first, or a starting level of 15 in a pack of 20 would be cut to the
  // old limit.
  m_sLevel->setValue(std::clamp<int>(s.startingLevel, 1, m_sLevel->maximum()));
  // Rounds to the nearest step: a stored 1040 gives 10, which OK then saves as 1000. Anything that
  // rounds to 0 ends at the slider's minimum of 1.
  m_sPoint->setValue(static_cast<int>(std::lround(s.bonusLifePoints / 100.0)));
  m_sLife->setValue(s.lives);
  m_sAggressive->setValue(s.ghostAggressiveness);
  // valueChanged fires only on a real change, so settings that already match the sliders would
  // leave the boxes empty at the first opening.
  RefreshValueBoxes();
}

void frmGameConfig::RefreshValueBoxes() {
  m_txtLevel->setText(QString::number(m_sLevel->value()));
  m_txtLife->setText(QString::number(m_sLife->value()));
  // One slider step is 1000 points on screen but 100 in the setting: position 5 reads as five
  // thousand and is stored as 500.
  m_txtPoint->setText(QString::fromStdString(FormatGrouped(static_cast<long long>(m_sPoint->value()) * 1000)));
  m_txtSpeed->setText(QString::number(m_sSpeed->value()));
  m_txtAggressive->setText(QString::number(m_sAggressive->value()));
}

void frmGameConfig::btnOK_Click() {
  GameSettings& s = m_world.settings;
  s.speed = static_cast<std::int16_t>(-m_sSpeed->value());
  // A starting level beyond the level count was lowered by Load, so OK saves the lowered number
  // even if the slider was not touched.
  s.startingLevel = static_cast<std::int16_t>(m_sLevel->value());
  // The slider's top of 30 gives 3000, well inside 16 bits.
  s.bonusLifePoints = static_cast<std::int16_t>(m_sPoint->value() * 100);
  s.lives = static_cast<std::int16_t>(m_sLife->value());
  s.ghostAggressiveness = static_cast<std::int16_t>(m_sAggressive->value());
  close();
}

}  // namespace gv
