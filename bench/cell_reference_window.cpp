// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of bench/editor_cpu.sh: a window of Mapsmith's size that, at every move of the
// pointer into another 22-pixel cell, repaints that one cell (a background piece and a cell picture
// on it), and repaints itself whole at a key press, as Undo does in Mapsmith. What is left of
// Mapsmith's cost per move beside it is what the editor adds to repainting one cell.
//   cell_reference_window WIDTH HEIGHT
#include <QApplication>
#include <cstdlib>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kCell = 22;

class CellReferenceWindow final : public QWidget {
public:
  CellReferenceWindow(int width, int height) : m_background(width, height, QImage::Format_RGB32), m_cell(kCell, kCell, QImage::Format_ARGB32_Premultiplied) {
    setWindowTitle(QStringLiteral("Cell Reference Window"));
    setFixedSize(width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_background.fill(QColor(20, 30, 60));
    m_cell.fill(QColor(0, 80, 120));
  }

protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint cell(static_cast<int>(event->position().x()) / kCell, static_cast<int>(event->position().y()) / kCell);
    if (cell == m_at) return;
    m_at = cell;
    update(QRect(cell * kCell, QSize(kCell, kCell)));
  }
  void keyPressEvent(QKeyEvent*) override { update(); }
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& r : event->region()) {
      painter.drawImage(r, m_background, r);
      painter.drawImage(r.topLeft(), m_cell, QRect(QPoint(0, 0), r.size()));
    }
  }

private:
  QImage m_background;
  QImage m_cell;
  QPoint m_at{-1, -1};
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 547;
  const int height = argc > 2 ? std::atoi(argv[2]) : 520;
  CellReferenceWindow window(width > 0 ? width : 547, height > 0 ? height : 520);
  window.show();
  return QApplication::exec();
}
