// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmMapsmithSchemes: previews of the working level's four scheme pictures; clicking one picks a
// scheme file, which takes effect at once.

#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "editor/display/scheme_pick.h"
#include "editor/editor_dialogs.h"
#include "editor/mapsmith_state.h"
#include "editor/undo_commands.h"

class QLabel;
class QPushButton;

namespace gv {

/// What the scheme window needs from the main window.
struct SchemeWindowHost {
  /// Reloads the tool and scheme pictures from the working level; an error names the failed file.
  std::function<std::string()> RefreshToolbarImages;
  /// Tool picture k (1 food, 2 shield pellet, 3 wall 1, 4 wall 2, 5 eraser).
  std::function<QImage(int k)> ToolPicture;
};

/// A picture box that shows its picture at its own size from the top left corner.
class SchemePreview : public QWidget {
  Q_OBJECT
public:
  explicit SchemePreview(QWidget* parent);
  void setPicture(const QImage& picture);
  const QImage& picture() const { return m_picture; }

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QImage m_picture;
};

class frmMapsmithSchemes : public QWidget {
  Q_OBJECT
public:
  frmMapsmithSchemes(MapsmithState& state, LevelHistory& history, SchemeWindowHost host, const EditorDialogs& dialogs,
                     QWidget* parent);

  /// The click of one preview: choose a file and, when its name fits, set that scheme byte.
  void PickScheme(SchemeSlot slot);

  /// The folder the file dialog starts in.
  QString startFolder() const { return m_startFolder; }

  /// Shows the working level's schemes afresh (after Undo and Redo).
  void showLevel();

private:
  void showToolPictures();
  // The background picture of the working level's scheme number; null when it cannot be loaded.
  QImage backgroundPicture() const;

  MapsmithState& m_state;
  LevelHistory& m_history;
  SchemeWindowHost m_host;
  const EditorDialogs& m_dialogs;
  QString m_startFolder;
  SchemePreview* schBack;
  SchemePreview* schFood;
  SchemePreview* schWall1;
  SchemePreview* schWall2;
};

}  // namespace gv
