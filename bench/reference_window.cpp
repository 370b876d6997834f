// SPDX-License-Identifier: GPL-3.0-or-later
// The reference of bench/gobbler_cpu.sh: about the least a Qt window can do that shows a moving
// picture — a 418 x 418 window woken 60 times a second by one repeating timer, repainting one
// 22-pixel square each time. The game's figures read as ratios to this one, measured in the same run.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class ReferenceWindow final : public QWidget {
public:
  ReferenceWindow() {
    setWindowTitle(QStringLiteral("Reference Window"));
    setFixedSize(418, 418);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      const QRect old = Square();
      m_step = (m_step + 1) % 19;
      update(old.united(Square()));
    });
    m_timer.start(1000 / 60);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.fillRect(Square(), Qt::yellow);
  }

private:
  QRect Square() const { return QRect(m_step * 22, 198, 22, 22); }

  QTimer m_timer;
  int m_step = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ReferenceWindow window;
  window.show();
  return QApplication::exec();
}
