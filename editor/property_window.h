// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The common shape of the property windows: a fixed-size tool window beside the main window that
// writes every change straight into the working level, each edited box as one undo step.

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "editor/level_check.h"
#include "editor/mapsmith_state.h"
#include "editor/undo_commands.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace gv {

class PropertyWindow : public QWidget {
  Q_OBJECT
public:
  PropertyWindow(MapsmithState& state, LevelHistory& history, const char* objectName, const QString& caption,
                 QWidget* parent);
  ~PropertyWindow() override;

  /// Shows the working level's values afresh, storing nothing (after Undo and Redo).
  virtual void showLevel() = 0;
  /// Lets the editor's Undo and Redo keys work in this window too, also in its text boxes, which
  /// would otherwise take them for their own undo of typing.
  void useEditActions(const QList<QAction*>& actions);

protected:
  /// The value the level holds in a box's field now (nothing when the box names no ghost or item).
  using HeldValue = std::function<std::optional<int>()>;
  /// A text box whose every change (typing or filling) hands its text to `store`. A value that
  /// will not work as meant for `field` shows in the error colour, with the reason and the value
  /// `held` says the level holds (which may not be the one shown) as tool tip.
  QLineEdit* numberBox(const char* objectName, int width, std::function<void(std::string_view)> store, HeldValue held,
                       BoxField field = BoxField::Signed16);
  /// Shows `reason` on the box (the error colour and a tool tip), or takes it off when empty.
  static void showValueProblem(QLineEdit* box, const std::optional<std::string>& reason);
  /// Hands every change of a box's text to `handler`. The changes until the box loses focus or
  /// Return is pressed are one edit of it, stored as one undo step.
  void onEdit(QLineEdit* box, std::function<void(const QString&)> handler);
  /// Changes the working level as the undo step `step`, continuing the edit of the box being typed
  /// into, if any. Nothing is stored while the window shows the level afresh.
  void store(const QString& step, const std::function<void(LevelRecord&)>& change);
  /// Runs `fill` with storing switched off, and starts a fresh edit in every box afterwards.
  void showWithoutStoring(const std::function<void()>& fill);

  /// Sets a box's text to a number.
  static void fillBox(QLineEdit* box, int value);
  /// Fixes the window's size to what its layout needs.
  void fixSize();
  /// A label with the object name its control is known by.
  static QLabel* namedLabel(const char* objectName, const QString& text, QWidget* parent);
  /// The start-cell row: "x, y", the column box, ",", the row box.
  static QHBoxLayout* positionRow(const char* labelName, const char* commaName, QLineEdit* x, QLineEdit* y,
                                  QWidget* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;

  MapsmithState& m_state;
  LevelHistory& m_history;

private:
  struct Judged {
    BoxField field;
    HeldValue held;
  };
  // Shows in the box whether its text works as meant, and what the level holds when it does not.
  void judge(QLineEdit* box);

  QHash<QObject*, GestureId> m_edits;  // the open edit of each box
  QHash<QObject*, Judged> m_judged;    // the number boxes
  QObject* m_typingBox = nullptr;      // the box whose change is being stored
  bool m_showing = false;
  QList<QAction*> m_editActions;
};

}  // namespace gv
