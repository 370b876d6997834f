// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The undo history of the level on the surface. Every change to WorkLevel is one step of it: one
// command holds the whole record before and after, so that any edit, however large, is one cheap
// step, and undoing it is a plain copy back.

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <QUndoStack>
#include <cstdint>
#include <functional>

#include "editor/mapsmith_state.h"

namespace gv {

/// Why the working level changed, for what has to follow.
enum class LevelChangeKind {
  Edit,     // a tool, a spread, a property box or a scheme pick; whoever made it shows it already
  Load,     // Select put a level of the file (or a blank one) on the surface
  History,  // Undo or Redo: every window that shows values of the level shows them afresh
};

/// A gesture that several changes continue as one step: one press-and-drag, one No-Click Aid run,
/// one edit of a property box. 0 is no gesture: the change is a step of its own.
using GestureId = std::uint64_t;

class LevelHistory;

/// One step: the working level before and after, and for Select also the level it came from.
class LevelChangeCommand : public QUndoCommand {
public:
  LevelChangeCommand(LevelHistory& history, const QString& text, const LevelRecord& before, const LevelRecord& after,
                     LevelChangeKind kind, GestureId gesture);
  /// Select also moves the surface's origin (the level of the file it came from).
  void setOrigins(int before, int after);

  void undo() override;
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

  /// Level numbers moved in the file; `renumber` maps an old number to the new one (0: gone).
  void Renumber(const std::function<int(int)>& renumber);

private:
  LevelHistory& m_history;
  LevelRecord m_before;
  LevelRecord m_after;
  LevelChangeKind m_kind;
  GestureId m_gesture;
  bool m_setsOrigin = false;
  int m_originBefore = 0;
  int m_originAfter = 0;
  bool m_done = false;  // redone at least once: later redos come from the Redo command
};

/// The working level's undo stack, and where the surface came from: the level of the file it was
/// loaded from or saved to, and whether it has changes that are not in the file.
class LevelHistory : public QObject {
  Q_OBJECT
public:
  explicit LevelHistory(MapsmithState& state, QObject* parent = nullptr);

  /// Applies `change` to a copy of the working level. When that changed anything it becomes one
  /// step named `text`, which continues the previous step when both belong to the same `gesture`.
  /// True when the level changed.
  bool Change(const QString& text, const std::function<void(LevelRecord&)>& change, GestureId gesture = 0);
  /// A gesture no step belongs to yet.
  GestureId NewGesture() { return ++m_lastGesture; }

  /// Select: `level` goes on the surface as one step. It came from level `origin` of the file (0:
  /// a blank level, in no file), so the surface holds nothing unsaved.
  void Load(const QString& text, const LevelRecord& level, int origin);
  /// Save As wrote the surface as level n.
  void Saved(int n);
  /// Levels of the file moved (Insert, Delete): every origin follows `renumber` (0: the level is
  /// gone, so the surface is no longer in the file).
  void Renumber(const std::function<int(int)>& renumber);
  /// The file changed under the surface: what it holds may no longer be there.
  void ForgetSaved();
  /// Another level file is listed: the surface came from none of its levels. What it holds
  /// unsaved stays unsaved; a surface with nothing unsaved is still in the file it came from.
  void LeaveFile();

  QUndoStack* stack() { return &m_stack; }
  /// The level of the file the surface came from, or was last saved to; 0 for none.
  int originLevel() const { return m_origin; }
  /// The surface has changes that are not in the file.
  bool isModified() const { return !m_stack.isClean(); }
  const LevelRecord& level() const { return m_state.WorkLevel; }

signals:
  /// The working level changed from `before` to what WorkLevel holds now.
  void levelChanged(const LevelRecord& before, LevelChangeKind kind);
  /// The origin or the modified state changed.
  void surfaceStateChanged();

private:
  friend class LevelChangeCommand;
  void Apply(const LevelRecord& level, LevelChangeKind kind);
  void SetOrigin(int origin);

  MapsmithState& m_state;
  QUndoStack m_stack;
  int m_origin = 0;
  GestureId m_lastGesture = 0;
};

}  // namespace gv
