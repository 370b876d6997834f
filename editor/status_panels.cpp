// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/status_panels.h"

#include <QLabel>
#include <QStatusBar>

#include "editor/board_tools.h"
#include "editor/level_commands.h"

namespace gv {
namespace {

QLabel* Panel(QStatusBar* bar, const char* name, const QString& text, const QString& tip) {
  auto* label = new QLabel(text, bar);
  label->setObjectName(QString::fromLatin1(name));
  label->setToolTip(tip);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  return label;
}

}  // namespace

StatusPanels::StatusPanels(QStatusBar* bar)
    : m_position(Panel(bar, "Panel1", "18, 18", "Mouse Position on Level Surfaces")),
      m_surface(Panel(bar, "Panel2", {}, "The level on the surface, and whether it has changes that are not in the level file")) {
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  m_position->setMinimumWidth(50);
  bar->addWidget(m_position);
  bar->addWidget(m_surface, 1);
}

void StatusPanels::showCell(int x, int y) { m_position->setText(QString::fromStdString(CellPositionText(x, y))); }

void StatusPanels::showSurface(int origin, bool modified) {
  m_surface->setText(QString::fromStdString(SurfaceStatusText(origin, modified)));
}

}  // namespace gv
