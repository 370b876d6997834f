// SPDX-License-Identifier: GPL-3.0-or-later
// Composing and presenting a game frame, each beside a plain copy of the same amount of pixels.
// Read the figures as ratios: BM_ComposeFrame / BM_MemcpyFrame418, BM_Present200 / BM_Memcpy836,
// BM_PresentRatio125 / BM_Memcpy523, BM_PresentThreeTimes / BM_Memcpy1254.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/qt/drawing/frame_compositor.h"
#include "game/qt/drawing/screen_scaler.h"
#include "shared/pictures/picture_library.h"

namespace gv {
namespace {

// Draws a filled disc centred on (11, 11) over white and keys the white out, so no picture files
// are needed. Blue stays at 60, so no disc pixel can be pure white and pass for background.
QImage Sprite(int seed) {
  QImage image(kCellPixels, kCellPixels, QImage::Format_RGB32);
  image.fill(qRgb(255, 255, 255));
  for (int y = 0; y < kCellPixels; ++y) {
    for (int x = 0; x < kCellPixels; ++x) {
      const int dx = x - 11;
      const int dy = y - 11;
      // The seed sets both size and colour: seed 7 gives a squared radius of 67 and, as * binds
      // before &, red 280 & 255 = 24 and green 630 & 255 = 118. The squared radius stays below
      // 100, so the disc ends within 9 pixels of the centre on each axis.
      if (dx * dx + dy * dy <= 60 + seed % 40) image.setPixel(x, y, qRgb(seed * 40 & 255, seed * 90 & 255, 60));
    }
  }
  return ApplyWhiteKey(image);
}

FramePictures Pictures() {
  FramePictures p;
  p.background = QImage(kArenaPixels, kArenaPixels, QImage::Format_RGB32);
  for (int y = 0; y < kArenaPixels; ++y) {
    for (int x = 0; x < kArenaPixels; ++x) p.background.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
  }
  int seed = 0;
  // The list holds pointers, so the sprites land in p itself. The seed runs on through the ghosts
  // and the Gobbler below, so neighbouring pictures differ.
  for (QImage* image : {&p.food, &p.wall1, &p.wall2, &p.shieldPellet, &p.berry, &p.cherry, &p.life, &p.beer}) *image = Sprite(++seed);
  for (auto& row : p.ghosts) {
    for (auto& image : row) image = Sprite(++seed);
  }
  for (auto& row : p.gobbler) {
    for (auto& image : row) image = Sprite(++seed);
  }
  return p;
}

// Every one of the 361 cells holds a picture: walls, pellets, items, ghosts and the Gobbler.
Grid FullLayer() {
  const std::int16_t codes[] = {CellWall1, CellWall2, CellFood, CellFood, CellShieldPellet, CellBerry,
                                GhostCode(1, 3), SickGhostCode(2), GobblerCode(1, 4), CellWall1, CellFood};
  Grid layer;
  // Eleven codes do not divide a row of 19, so the pattern shifts from row to row: cell 19 takes
  // code 19 % 11 = 8, the Gobbler.
  for (std::size_t i = 0; i < layer.cells.size(); ++i) layer.cells[i] = codes[i % std::size(codes)];
  return layer;
}

// Copies edge x edge pixels of four bytes, so edge 418 moves 698,896 bytes a turn. Both buffers
// are allocated and filled before the timing starts.
void MemcpyOf(benchmark::State& state, int edge) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(edge) * edge, 0x00123456u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    // Together with the escaped pointer above, this makes the compiler treat the copied bytes as
    // read; otherwise it could drop the memcpy.
    benchmark::ClobberMemory();
  }
}

void BM_MemcpyFrame418(benchmark::State& state) { MemcpyOf(state, 418); }
void BM_Memcpy627(benchmark::State& state) { MemcpyOf(state, 627); }
void BM_Memcpy836(benchmark::State& state) { MemcpyOf(state, 836); }

void BM_ComposeFrame(benchmark::State& state) {
  const FramePictures pictures = Pictures();
  FrameCompositor compositor;
  // Done before the loop, so that whatever the compositor prepares from the pictures stays out of
  // the time per frame.
  compositor.SetPictures(pictures);
  const Grid layer = FullLayer();
  QImage frame;
  for (auto _ : state) {
    compositor.Compose(layer, frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
}

// Takes the same pictures and layer as BM_ComposeFrame, so the two figures differ only by the way
// of drawing.
void BM_ComposeFrameWithPainter(benchmark::State& state) {
  const FramePictures pictures = Pictures();
  const Grid layer = FullLayer();
  QImage frame;
  for (auto _ : state) {
    ComposeFrameWithPainter(pictures, layer, frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
}

QImage ComposedFrame() {
  FrameCompositor compositor;
  compositor.SetPictures(Pictures());
  QImage frame;
  compositor.Compose(FullLayer(), frame);
  return frame;
}

// Scales one composed frame to a square of the given edge, reusing the target image. From 418
// pixels, 627 is one and a half times and 836 twice.
void Present(benchmark::State& state, int edge) {
  const QImage frame = ComposedFrame();
  QImage shown(edge, edge, QImage::Format_RGB32);
  for (auto _ : state) {
    ScaleNearest(frame, shown);
    benchmark::DoNotOptimize(shown.constBits());
  }
}

void BM_Present100(benchmark::State& state) { Present(state, 418); }
void BM_Present150(benchmark::State& state) { Present(state, 627); }
void BM_Present200(benchmark::State& state) { Present(state, 836); }
// At device pixel ratios other than 1: the normal view at 1.25 (523 x 522 device pixels, no whole
// multiple) and at 3, or 150 % at 2 (1254, three times).
void BM_Memcpy523(benchmark::State& state) { MemcpyOf(state, 523); }
void BM_PresentRatio125(benchmark::State& state) {
  const QImage frame = ComposedFrame();
  // Not square, so Present cannot serve here. The 523 x 523 reference copies just one row more,
  // about 0.2 %.
  QImage shown(523, 522, QImage::Format_RGB32);
  for (auto _ : state) {
    ScaleNearest(frame, shown);
    benchmark::DoNotOptimize(shown.constBits());
  }
}
void BM_Memcpy1254(benchmark::State& state) { MemcpyOf(state, 1254); }
void BM_PresentThreeTimes(benchmark::State& state) { Present(state, 1254); }
// Full screen on a 3840 x 2160 screen: the arena five times as large.
void BM_Memcpy2090(benchmark::State& state) { MemcpyOf(state, 2090); }
// Six times would need 2508 rows, more than the screen's 2160.
void BM_PresentFullScreen4K(benchmark::State& state) { Present(state, 2090); }

// The plain way: a scaled drawImage without smoothing.
void BM_Present200WithPainter(benchmark::State& state) {
  const QImage frame = ComposedFrame();
  QImage shown(836, 836, QImage::Format_RGB32);
  for (auto _ : state) {
    // Made anew each turn, so the painter's setup and end() count in the figure.
    QPainter painter(&shown);
    painter.drawImage(QRect(0, 0, 836, 836), frame);
    painter.end();
    benchmark::DoNotOptimize(shown.constBits());
  }
}

// Benchmarks run in the order registered here, which keeps each one close to its reference.
BENCHMARK(BM_MemcpyFrame418);
BENCHMARK(BM_ComposeFrame);
BENCHMARK(BM_ComposeFrameWithPainter);
BENCHMARK(BM_Present100);
BENCHMARK(BM_Memcpy627);
BENCHMARK(BM_Present150);
BENCHMARK(BM_Memcpy836);
BENCHMARK(BM_Present200);
BENCHMARK(BM_Present200WithPainter);
BENCHMARK(BM_Memcpy523);
BENCHMARK(BM_PresentRatio125);
BENCHMARK(BM_Memcpy1254);
BENCHMARK(BM_PresentThreeTimes);
BENCHMARK(BM_Memcpy2090);
BENCHMARK(BM_PresentFullScreen4K);

}  // namespace
}  // namespace gv

int main(int argc, char** argv) {
  // Must come before the application object, which picks its platform when constructed. A platform
  // already set in the environment wins; offscreen needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Qt has already taken its own options out of argv; this takes out the benchmark flags.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
