// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's help: a small browser window over the HTML pages in the program folder, with Back,
// Forward, Home and a find bar (Ctrl+F).

#include <QMainWindow>
#include <QUrl>

class QLineEdit;
class QTextBrowser;
class QToolBar;

namespace gv {

class HelpWindow final : public QMainWindow {
  Q_OBJECT
public:
  /// `home` is the contents page the Home button returns to.
  explicit HelpWindow(const QString& home, QWidget* parent = nullptr);

  /// Shows `page` (a local HTML file) and brings the window to the front.
  void ShowPage(const QString& page);

  QTextBrowser* browser() const { return m_browser; }

private:
  void FindNext(bool backwards);

  QString m_home;
  QTextBrowser* m_browser;
  QToolBar* m_findBar;
  QLineEdit* m_findText;
};

}  // namespace gv
