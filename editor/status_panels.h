// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's status bar: the cell under the mouse (Panel1) and the level on the surface with
// its unsaved state (Panel2).

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <memory>

class QStatusBar;

namespace gv {

/// A label that paints each of its texts once: the first time a text is shown a twin label of the
/// same look paints it into a picture, and every later paint of that text copies the picture. The
/// cell panel shows a new text at nearly every move of the mouse, where laying out and drawing the
/// text anew would cost more than painting the cell itself.
class PaintOnceLabel : public QLabel {
  Q_OBJECT
public:
  PaintOnceLabel(const QString& text, QWidget* parent);
  ~PaintOnceLabel() override;
  /// How many pictures it holds (a bounded number; all go when the look changes).
  int pictures() const { return static_cast<int>(m_pictures.size()); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // Everything that decides how a text looks; the pictures hold for one look.
  struct Look {
    QFont font;
    QPalette palette;
    QPalette::ColorGroup group = QPalette::Active;
    const QStyle* style = nullptr;
    qreal ratio = 0;
    QSize size;
    bool operator==(const Look&) const = default;
  };
  QPixmap picture();

  std::unique_ptr<QLabel> m_twin;  // never shown: paints the texts as this label would
  QHash<QString, QPixmap> m_pictures;
  Look m_look;
};

class StatusPanels {
public:
  /// Adds both panels to `bar`.
  explicit StatusPanels(QStatusBar* bar);
  /// Fixes the panels at the sizes the shown window gave them: a label whose size is fixed asks no
  /// new layout of the window when its text changes, which at every cell the pointer enters would
  /// cost more than painting the cell.
  void fixSizes();

  /// The cell under the mouse: "5,12", negative indices with their sign.
  void showCell(int x, int y);
  /// The level the surface came from (0: none) and whether it has unsaved changes.
  void showSurface(int origin, bool modified);

private:
  PaintOnceLabel* m_position;
  QLabel* m_surface;
};

}  // namespace gv
