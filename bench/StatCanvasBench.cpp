// The slice canvas painting the coronal slice of a 256^3 volume into a 768 x 768 control (zoom 3:
// clear, draw through the renderer, copy to the screen), beside QPainter enlarging the same
// composed slice into a picture of that size and copying it. Goal: the paint under 5 ms.
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/afxui.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/StatCanvas.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

namespace {

constexpr int kN = 256, kSide = 768;
constexpr UINT kHost = 59190;
const afxui::DialogTemplateRegistration registerHost({
    .id = kHost,
    .caption = "bench",
    .cx = 600,
    .cy = 600,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{5000, afxui::Control::Text, "", 0, 0, 100, 100}}});

// The volume is built on the first call and shared afterwards, so a benchmark function that the
// library calls again to settle its iteration count does not fill 16.7 million voxels anew. It is
// deliberately kept for the life of the process.
CAnaDataqv* volume() {
  static CAnaDataqv* v = [] {
    auto* a = new CAnaDataqv;
    WORD* block = new WORD[static_cast<size_t>(kN) * kN * kN];
    unsigned s = 1;
    // The fixed seed gives the same voxels on each run. The unsigned product wraps at 32 bits and
    // the shift keeps the top 12, so values lie in 0 to 4095; the first is 1103527590 >> 20 =
    // 1052. Some therefore fall outside the 100 to 3000 display range set below.
    for (size_t i = 0; i < static_cast<size_t>(kN) * kN * kN; ++i) block[i] = static_cast<WORD>((s = s * 1103515245u + 12345u) >> 20);
    a->setVoxels(block, kN, kN, kN);
    a->showMin2D = 100, a->showMax2D = 3000;
    a->planeX = a->planeY = a->planeZ = kN / 2;
    return a;
  }();
  return v;
}


void BM_CanvasPaint(benchmark::State& state) {
  CAtmDta2DRndqv renderer;
  renderer.attachAnaData(volume());
  renderer.highQualityScaling = 0;
  CDialog host(kHost);
  host.Create(kHost);
  host.ShowWindow(SW_SHOW);
  CStatCanvas canvas;
  canvas.SubclassDlgItem(5000, &host);
  canvas.MoveWindow(0, 0, kSide, kSide);
  canvas.renderer = &renderer;
  // One untimed paint first, so that one-time set-up is not counted in the loop.
  canvas._prepareMemoDraw();
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CBitmap shown;
  shown.CreateCompatibleBitmap(&screen, kSide, kSide);
  screen.SelectObject(&shown);
  for (auto _ : state) {
    canvas._prepareMemoDraw();
    screen.BitBlt(0, 0, kSide, kSide, canvas.memoDC, 0, 0, SRCCOPY);
    benchmark::DoNotOptimize(screen.GetPixel(kSide / 2, kSide / 2));
  }
  // The canvas is attached to a control of the host, so its drawing memory is released while that
  // window still exists.
  canvas._cleanMemoDraw();
  host.DestroyWindow();
}

void BM_QPainterPeer(benchmark::State& state) {
  QImage slice(kN, kN, QImage::Format_RGB32);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) slice.setPixel(x, y, qRgb(x, y, (x + y) & 0xFF));
  QImage memory(kSide, kSide, QImage::Format_RGB32), screen(kSide, kSide, QImage::Format_RGB32);
  for (auto _ : state) {
    memory.fill(Qt::black);
    {
      QPainter p(&memory);
      p.drawImage(QRect(0, 0, kSide, kSide), slice);
    }
    {
      // The first painter's block has closed, which ends its drawing before its image is read
      // here. Source mode copies the pixels without blending, as SRCCOPY does in the canvas
      // benchmark.
      QPainter p(&screen);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, memory);
    }
    benchmark::DoNotOptimize(screen.pixel(kSide / 2, kSide / 2));
  }
}

}  // namespace

BENCHMARK(BM_CanvasPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_QPainterPeer)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char** argv) {
  // The final 0 keeps a platform already chosen in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  afxui::startApplication(&argc, argv, false);
  AfxSetMessageBoxHandler([](const CString& text, UINT) {
    std::cerr << "message: " << text.toUtf8() << "\n";
    return IDOK;
  });
  // The application exists by now, which the windows and painters of the benchmarks need.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
