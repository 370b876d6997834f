// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// frmAbout: the black About box with the ten character pictures around its edge. A click anywhere
// inside it, on its pictures and texts too, closes it.

#include <QDialog>
#include <QImage>
#include <QString>
#include <vector>

namespace gv {

/// One character picture of the About box and the tooltip that names its character.
struct AboutPicture {
  QImage image;  // 32 x 32
  QString tooltip;
};

class frmAbout final : public QDialog {
  Q_OBJECT
public:
  /// `pictures` are placed in order at the ten places around the edge; `heavyFamily` is the font
  /// family of the product name.
  frmAbout(const std::vector<AboutPicture>& pictures, const QString& heavyFamily, QWidget* parent = nullptr);

  /// Shows the box at its place on the screen, or brings it to the front.
  void Open();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Press(const QMouseEvent& event);
  /// A button released at `at` (in the box's coordinates).
  void Release(const QMouseEvent& event, QPoint at);

  bool m_pressed = false;
};

}  // namespace gv
