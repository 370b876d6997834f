// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's questions, messages and file choice, behind one seam so that tests can answer them.

#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace gv {

struct EditorDialogs {
  /// A Yes/No question without icon; true for Yes.
  std::function<bool(QWidget* parent, const QString& title, const QString& text)> askYesNo;
  /// A warning that a command or a picture failed.
  std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
  /// The file-open dialog: the chosen file's full path, or empty when cancelled.
  std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)> chooseFile;
  /// A Yes/No question without icon before something is lost; No is the default. True for Yes.
  std::function<bool(QWidget* parent, const QString& title, const QString& text)> confirmLoss;
  /// A warning that does not wait for an answer: the program goes on while it is shown.
  std::function<void(QWidget* parent, const QString& title, const QString& text)> inform;
  /// The file-save dialog, starting at `suggested` (a folder and a file name); it asks before an
  /// existing file is replaced. The chosen file's full path, or empty when cancelled.
  std::function<QString(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)>
      chooseSaveFile;
  /// The file-save dialog for a file to be made, which must not exist: it asks no question before
  /// an existing file, which the command then refuses. The chosen file's full path, or empty.
  std::function<QString(QWidget* parent, const QString& title, const QString& suggested, const QString& filter)>
      chooseNewFile;
};

/// Message boxes and Qt's file dialog.
EditorDialogs StandardEditorDialogs();

/// A picture error of the pictures library ("picture ... is missing from ...") as a sentence.
QString PictureProblem(const std::string& error);

/// The title of the editor's own messages.
inline constexpr const char* kMapsmithTitle = "Gobbler Vortex Mapsmith";

}  // namespace gv
