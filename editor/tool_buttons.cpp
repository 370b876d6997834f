// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/tool_buttons.h"

#include <QAction>
#include <QActionGroup>
#include <QPixmap>
#include <QToolBar>

#include "editor/board_tools.h"

namespace gv {

// Builds one checkable action per tool and ties it to the shared editor state. A press writes the
// tool into CurrentTool through a captured reference to the state, not to this object, so the
// state must outlive the actions. Refresh later gives the same actions their icons, picture i
// going to button i.
ToolButtons::ToolButtons(QToolBar* bar, MapsmithState& state) : m_state(state) {
  // The buttons stay pressed one at a time, so the designer always sees what the mouse paints;
  // Erase is the tool at start-up.
  auto* tools = new QActionGroup(bar);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const ToolButton b = kToolButtons[i];
    QAction* action = bar->addAction(QString::fromLatin1(b.label));
    action->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    action->setCheckable(true);
    action->setChecked(b.tool == m_state.CurrentTool);
    action->setToolTip(QString::fromStdString(ToolTipText(b.label, b.tool)));
    tools->addAction(action);
    QObject::connect(action, &QAction::triggered, action, [&state = m_state, tool = b.tool] { state.CurrentTool = tool; });
    m_buttons[i] = action;
  }
}

std::string ToolButtons::Refresh(SchemePictures& schemes) {
  if (std::string error = LoadToolPictures(m_pictures, schemes, m_state.ImageFolder, m_state.WorkLevel.schemes);
      !error.empty()) {
    return error;
  }
  // Reached only after a successful load, so a failure leaves the old icons in place.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setIcon(QPixmap::fromImage(m_pictures[i]));
  return {};
}

QImage ToolButtons::picture(int k) const {
  // k counts from 1: k = 5 reads index 4, and 0 or 6 gives a null image.
  if (k < 1 || k > 5) return {};
  return m_pictures[static_cast<std::size_t>(k - 1)];
}

}  // namespace gv
