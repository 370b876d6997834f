// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/undo_commands.h"

namespace gv {
namespace {

// The command id of steps that continue a gesture; steps without a gesture never merge.
constexpr int kGestureStep = 1;

}  // namespace

LevelChangeCommand::LevelChangeCommand(LevelHistory& history, const QString& text, const LevelRecord& before,
                                       const LevelRecord& after, LevelChangeKind kind, GestureId gesture)
    : QUndoCommand(text), m_history(history), m_before(before), m_after(after), m_kind(kind), m_gesture(gesture) {}

void LevelChangeCommand::setOrigins(int before, int after) {
  m_setsOrigin = true;
  m_originBefore = before;
  m_originAfter = after;
}

void LevelChangeCommand::undo() {
  m_history.Apply(m_before, LevelChangeKind::History);
  if (m_setsOrigin) m_history.SetOrigin(m_originBefore);
}

void LevelChangeCommand::redo() {
  // The first redo is the change itself, made by whoever pushed it; later ones are Redo.
  m_history.Apply(m_after, m_done ? LevelChangeKind::History : m_kind);
  m_done = true;
  if (m_setsOrigin) m_history.SetOrigin(m_originAfter);
}

int LevelChangeCommand::id() const { return m_gesture != 0 ? kGestureStep : -1; }

bool LevelChangeCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = dynamic_cast<const LevelChangeCommand*>(other);
  if (next == nullptr || next->m_gesture != m_gesture || next->m_setsOrigin || m_setsOrigin) return false;
  m_after = next->m_after;
  // A gesture that ends where it began (typed and deleted again) leaves no step behind.
  setObsolete(m_after == m_before);
  return true;
}

void LevelChangeCommand::Renumber(const std::function<int(int)>& renumber) {
  if (!m_setsOrigin) return;
  if (m_originBefore > 0) m_originBefore = renumber(m_originBefore);
  if (m_originAfter > 0) m_originAfter = renumber(m_originAfter);
}

LevelHistory::LevelHistory(MapsmithState& state, QObject* parent) : QObject(parent), m_state(state) {
  connect(&m_stack, &QUndoStack::cleanChanged, this, &LevelHistory::surfaceStateChanged);
}

bool LevelHistory::Change(const QString& text, const std::function<void(LevelRecord&)>& change, GestureId gesture) {
  LevelRecord after = m_state.WorkLevel;
  change(after);
  if (after == m_state.WorkLevel) return false;
  m_stack.push(new LevelChangeCommand(*this, text, m_state.WorkLevel, after, LevelChangeKind::Edit, gesture));
  return true;
}

void LevelHistory::Load(const QString& text, const LevelRecord& level, int origin) {
  // Nothing to undo: the surface already holds that level (at start-up, the blank one).
  if (level == m_state.WorkLevel && origin == m_origin) {
    m_stack.setClean();
    return;
  }
  auto* command = new LevelChangeCommand(*this, text, m_state.WorkLevel, level, LevelChangeKind::Load, 0);
  command->setOrigins(m_origin, origin);
  m_stack.push(command);
  m_stack.setClean();
}

void LevelHistory::Saved(int n) {
  SetOrigin(n);
  m_stack.setClean();
}

void LevelHistory::Renumber(const std::function<int(int)>& renumber) {
  for (int i = 0; i < m_stack.count(); ++i) {
    // The stack hands its commands out read-only; they are ours, created non-const.
    if (const auto* command = dynamic_cast<const LevelChangeCommand*>(m_stack.command(i))) {
      const_cast<LevelChangeCommand*>(command)->Renumber(renumber);
    }
  }
  if (m_origin > 0) {
    const int renumbered = renumber(m_origin);
    if (renumbered == 0) m_stack.resetClean();
    SetOrigin(renumbered);
  }
}

void LevelHistory::ForgetSaved() { m_stack.resetClean(); }

void LevelHistory::LeaveFile() {
  for (int i = 0; i < m_stack.count(); ++i) {
    if (const auto* command = dynamic_cast<const LevelChangeCommand*>(m_stack.command(i))) {
      const_cast<LevelChangeCommand*>(command)->Renumber([](int) { return 0; });
    }
  }
  SetOrigin(0);
}

void LevelHistory::Apply(const LevelRecord& level, LevelChangeKind kind) {
  const LevelRecord before = m_state.WorkLevel;
  m_state.WorkLevel = level;
  emit levelChanged(before, kind);
}

void LevelHistory::SetOrigin(int origin) {
  if (origin == m_origin) return;
  m_origin = origin;
  emit surfaceStateChanged();
}

}  // namespace gv
