// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/status_panels.h"

#include <QEvent>
#include <QPainter>
#include <QStatusBar>
#include <algorithm>

#include "editor/board_tools.h"
#include "editor/level_commands.h"

namespace gv {
namespace {

// Far more than the cells on and just off the board; a pointer far off shows a rare text.
constexpr int kMostPictures = 2048;

template <class Label>
Label* Panel(QStatusBar* bar, const char* name, const QString& text, const QString& tip) {
  auto* label = new Label(text, bar);
  label->setObjectName(QString::fromLatin1(name));
  label->setToolTip(tip);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

}  // namespace

PaintOnceLabel::PaintOnceLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

PaintOnceLabel::~PaintOnceLabel() = default;

QPixmap PaintOnceLabel::picture() {
  // The look as this label would paint itself now: in the colours of its window's state.
  const QPalette::ColorGroup group =
      !isEnabled() ? QPalette::Disabled : isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  Look look{font(), palette(), group, style(), devicePixelRatioF(), size()};
  if (!m_twin || !(look == m_look)) {
    m_pictures.clear();
    m_look = look;
    // A twin that paints as this label does: the same look, every colour group in the colours of
    // the one this label is in (the twin is in no window, so it paints as an inactive one).
    m_twin = std::make_unique<QLabel>();
    m_twin->setAttribute(Qt::WA_DontShowOnScreen);
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto r = static_cast<QPalette::ColorRole>(role);
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setBrush(g, r, palette().brush(group, r));
      }
    }
    m_twin->setPalette(colours);
    m_twin->setFont(font());
    m_twin->setStyle(style());
    m_twin->setFrameStyle(frameStyle());
    m_twin->setLineWidth(lineWidth());
    m_twin->setMidLineWidth(midLineWidth());
    m_twin->setAlignment(alignment());
    m_twin->setIndent(indent());
    m_twin->setMargin(margin());
    m_twin->setContentsMargins(contentsMargins());
    m_twin->setTextFormat(textFormat());
    m_twin->setFixedSize(size());
  }
  if (const auto found = m_pictures.constFind(text()); found != m_pictures.cend()) return *found;
  m_twin->setText(text());
  const qreal ratio = look.ratio;
  QPixmap painted((QSizeF(size()) * ratio).toSize());
  painted.setDevicePixelRatio(ratio);
  // The label's own background, which the status bar shows around and beneath it.
  painted.fill(palette().color(group, backgroundRole()));
  m_twin->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
  if (m_pictures.size() >= kMostPictures) m_pictures.clear();
  m_pictures.insert(text(), painted);
  return painted;
}

void PaintOnceLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture());
}

StatusPanels::StatusPanels(QStatusBar* bar)
    : m_position(Panel<PaintOnceLabel>(bar, "Panel1", "18, 18", "Mouse Position on Level Surfaces")),
      m_surface(Panel<QLabel>(bar, "Panel2", {}, "The level on the surface, and whether it has changes that are not in the level file")) {
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  // Wide enough for the cells just off the board, which the panel shows too; a far-off pointer's
  // longer text is clipped.
  m_position->setText("-99,-99");
  m_position->setMinimumWidth(std::max(50, m_position->sizeHint().width()));
  m_position->setText("18, 18");
  // Its picture covers it whole, so the status bar need not paint beneath it.
  m_position->setAttribute(Qt::WA_OpaquePaintEvent);
  bar->addWidget(m_position);
  bar->addWidget(m_surface, 1);
}

void StatusPanels::fixSizes() {
  m_position->setFixedSize(m_position->size());
  m_surface->setFixedSize(m_surface->size());
}

void StatusPanels::showCell(int x, int y) { m_position->setText(QString::fromStdString(CellPositionText(x, y))); }

void StatusPanels::showSurface(int origin, bool modified) {
  m_surface->setText(QString::fromStdString(SurfaceStatusText(origin, modified)));
}

}  // namespace gv
