// SPDX-License-Identifier: GPL-3.0-or-later
// Painting in Mapsmith, one pointer move at a time, on Qt's offscreen platform: the real window
// with No-Click Aid and with a button held, each move into the next cell of a path through the
// board, so that every move paints a cell. The reference, measured in the same run: a window of
// the same size that repaints the 22-pixel cell under the pointer. Read BM_NoClickAid and BM_Drag
// as ratios to BM_ReferenceRepaintsTheCell. The X server's share, which both pay alike, is left out
// here; bench/editor_cpu.sh measures the real programs under Xvfb.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "editor/mapsmith_window.h"
#include "editor/level_surface.h"

namespace gv {
namespace {

constexpr int kCell = 22;

// The centres of the 361 cells, row by row, each row the other way round from the last.
std::vector<QPoint> Path() {
  std::vector<QPoint> path;
  for (int y = 0; y < 19; ++y) {
    for (int i = 0; i < 19; ++i) path.emplace_back(kCell * (y % 2 == 0 ? i : 18 - i) + 11, kCell * y + 11);
  }
  return path;
}

class CellReference final : public QWidget {
public:
  explicit CellReference(QSize size) : m_background(size, QImage::Format_RGB32), m_cell(kCell, kCell, QImage::Format_ARGB32_Premultiplied) {
    setFixedSize(size);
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

// Mapsmith over the build's program folder, its level file in a folder of its own.
struct Editor {
  QTemporaryDir data;
  std::unique_ptr<frmMapsmith> window;
  LevelSurface* surface = nullptr;

  Editor() {
    // No file in its folder: the message about it is answered by no one.
    EditorDialogs quiet;
    quiet.askYesNo = quiet.confirmLoss = [](QWidget*, const QString&, const QString&) { return false; };
    quiet.warn = quiet.inform = [](QWidget*, const QString&, const QString&) {};
    quiet.chooseFile = quiet.chooseSaveFile = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); };
    window = std::make_unique<frmMapsmith>(QStringLiteral(GV_PROGRAM_DIR), quiet);
    window->setGameDataFolder(data.path());
    window->setDifficultyEstimator({});
    if (window->Start() || !QTest::qWaitForWindowExposed(window.get())) return;
    surface = window->findChild<LevelSurface*>("lvlSurface");
    window->state().CurrentTool = 3;
  }
  QPoint InWindow(QPoint p) const { return surface->mapTo(window.get(), p); }
};

void Sweep(benchmark::State& state, QWindow* window, const std::function<QPoint(QPoint)>& place,
           const std::function<void()>& afterPass) {
  const std::vector<QPoint> path = Path();
  std::size_t i = 0;
  for (auto _ : state) {
    QTest::mouseMove(window, place(path[i]));
    QCoreApplication::processEvents();  // the repaint
    if (++i == path.size()) {
      i = 0;
      state.PauseTiming();
      afterPass();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
  }
}

void BM_ReferenceRepaintsTheCell(benchmark::State& state) {
  Editor sizing;  // the same size as Mapsmith's window
  CellReference reference(sizing.window->size());
  reference.show();
  if (!QTest::qWaitForWindowExposed(&reference)) return state.SkipWithError("no window");
  Sweep(state, reference.windowHandle(), [](QPoint p) { return p; }, [] {});
}
BENCHMARK(BM_ReferenceRepaintsTheCell)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_NoClickAid(benchmark::State& state) {
  Editor editor;
  if (!editor.surface) return state.SkipWithError("Mapsmith did not start");
  editor.window->findChild<QAction*>("NoClickAid")->trigger();
  // After each pass the pass is undone, so that the next one paints again.
  Sweep(state, editor.window->windowHandle(), [&](QPoint p) { return editor.InWindow(p); },
        [&] { editor.window->history().stack()->undo(); });
}
BENCHMARK(BM_NoClickAid)->Unit(benchmark::kMicrosecond)->MinTime(2);

void BM_Drag(benchmark::State& state) {
  Editor editor;
  if (!editor.surface) return state.SkipWithError("Mapsmith did not start");
  QWindow* window = editor.window->windowHandle();
  QTest::mousePress(window, Qt::LeftButton, {}, editor.InWindow({11, 11}));
  Sweep(state, window, [&](QPoint p) { return editor.InWindow(p); },
        [&] { editor.window->history().stack()->undo(); });
  QTest::mouseRelease(window, Qt::LeftButton, {}, editor.InWindow({11, 11}));
}
BENCHMARK(BM_Drag)->Unit(benchmark::kMicrosecond)->MinTime(2);

}  // namespace
}  // namespace gv

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
