// The structural slice image of a 256^3 volume: composing one slice of each plane (beside NumPy
// slicing plus a table lookup, bench/SliceRenderPeer.py, run in the same process), and drawing
// the coronal slice at zoom 3 into a 1024 x 768 picture (beside QPainter drawing the same
// composed slice enlarged into a picture of the same size), the same draw through the plane view,
// and the full-screen grid of 15 x 15 coronal slices. Goals: composition under 1 ms and no
// slower than NumPy; the draws within 1.2 times QPainter and under 3 ms; the grid under 50 ms.
#include "bench/PythonPeer.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr int kN = 256;
std::map<int, double> oursBest;
double drawBest = 1e9, painterBest = 1e9, planeViewBest = 1e9, gridBest = 1e9, gridBuildBest = 1e9;

CAnaDataqv* volume() {
  static CAnaDataqv* v = [] {
    auto* a = new CAnaDataqv;
    WORD* block = new WORD[static_cast<size_t>(kN) * kN * kN];
    unsigned s = 1;
    for (size_t i = 0; i < static_cast<size_t>(kN) * kN * kN; ++i) block[i] = static_cast<WORD>((s = s * 1103515245u + 12345u) >> 16);
    a->setVoxels(block, kN, kN, kN);
    a->showMin2D = 100, a->showMax2D = 3000;
    a->planeX = a->planeY = a->planeZ = kN / 2;
    return a;
  }();
  return v;
}

// A memory DC on a picture of the given size.
struct Picture {
  Picture(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
  }
  CDC dc;
  CBitmap bitmap;
};

template <class F>
double timed(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Compose(benchmark::State& state) {
  const int plane = static_cast<int>(state.range(0));
  CAtmDta2DRndqv r;
  r.attachAnaData(volume());
  r.prepare2DisplayPlane(plane, kN / 2);
  for (auto _ : state) {
    const double t = timed([&] { r.prepare2DisplayPlane(plane, kN / 2); });
    oursBest[plane] = oursBest.count(plane) ? std::min(oursBest[plane], t) : t;
  }
}

void BM_PlaneDraw(benchmark::State& state) {
  CAtmDta2DRndqv r;
  r.attachAnaData(volume());
  r.highQualityScaling = 0;
  r.zoomCoronal = 3;
  r.imgLeft[1] = 128, r.imgTop[1] = 768;
  Picture picture(1024, 768);
  CDC& dc = picture.dc;
  for (auto _ : state) drawBest = std::min(drawBest, timed([&] { r.drawFidCntMriCoronal(&dc); }));
}

void BM_PlaneViewDraw(benchmark::State& state) {
  CAtmDta2DRndqv r;
  r.attachAnaData(volume());
  r.highQualityScaling = 0;
  r.setViewPlaneZoom(3, 10);
  r.imgLeft[1] = 128, r.imgTop[1] = 0;
  Picture picture(1024, 768);
  CDC& dc = picture.dc;
  const CRect window(0, 0, 1024, 768);
  r.prepare2DisplayCoronal(-1);
  for (auto _ : state) planeViewBest = std::min(planeViewBest, timed([&] { r.showStructImag2DPlane(&dc, window, 10); }));
}

// The cells are built once (timed apart), then the whole grid of 64 x 64 cells is drawn.
void BM_GridDraw(benchmark::State& state) {
  CAtmDta2DRndqv r;
  r.attachAnaData(volume());
  r.setFSColumnRow(-1, -1, 10, -1);
  r.overlayZoom = 0.25f;
  Picture picture(1024, 1024);
  CDC& dc = picture.dc;
  const CRect window(0, 0, 1024, 1024);
  for (int i = 0; i < 3; ++i) gridBuildBest = std::min(gridBuildBest, timed([&] { r.prepare2DisplayFSColonal(); }));
  for (auto _ : state) gridBest = std::min(gridBest, timed([&] { r.display2FS(dc.GetSafeHdc(), window, 10); }));
}

void BM_PainterDraw(benchmark::State& state) {
  CAtmDta2DRndqv r;
  r.attachAnaData(volume());
  r.prepare2DisplayCoronal(-1);
  // The composed slice as a top-down picture, the way QPainter takes it.
  QImage slice(kN, kN, QImage::Format_RGB32);
  for (int row = 0; row < kN; ++row)
    std::memcpy(slice.scanLine(kN - 1 - row), r.planePixels(10) + row * kN, kN * 4);
  QImage target(1024, 768, QImage::Format_RGB32);
  for (auto _ : state)
    painterBest = std::min(painterBest, timed([&] {
                             QPainter p(&target);
                             p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                             p.drawImage(QRect(128, 0, 768, 768), slice);
                           }));
}

std::map<std::string, double> peerSeconds() {
  std::ifstream in(SORAVEX_BENCH_DIR "/SliceRenderPeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  if (!in || !bench::runPython(script.str(), out)) return {};
  return bench::namedSeconds(out);
}

}  // namespace

BENCHMARK(BM_Compose)->Arg(10)->Arg(11)->Arg(12)->Iterations(300);
BENCHMARK(BM_PlaneDraw)->Iterations(100);
BENCHMARK(BM_PlaneViewDraw)->Iterations(100);
BENCHMARK(BM_GridDraw)->Iterations(20);
BENCHMARK(BM_PainterDraw)->Iterations(100);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto peer = peerSeconds();
  const std::pair<int, const char*> planes[] = {{10, "coronal"}, {11, "sagittal"}, {12, "axial"}};
  for (const auto& [code, name] : planes) {
    std::printf("compose %s 256^2 of 256^3: ours %.3f ms", name, oursBest[code] * 1e3);
    const auto it = peer.find(name);
    if (it != peer.end()) std::printf(", numpy %.3f ms (numpy/ours %.2f)\n", it->second * 1e3, it->second / oursBest[code]);
    else std::printf(", numpy did not run\n");
  }
  std::printf("coronal draw at zoom 3 into 1024 x 768: ours %.3f ms, QPainter %.3f ms (ours/QPainter %.2f)\n",
              drawBest * 1e3, painterBest * 1e3, drawBest / painterBest);
  std::printf("plane view coronal draw at zoom 3 into 1024 x 768: ours %.3f ms, QPainter %.3f ms (ours/QPainter %.2f)\n",
              planeViewBest * 1e3, painterBest * 1e3, planeViewBest / painterBest);
  std::printf("full-screen grid 15 x 15 coronal cells of 64 x 64: draw %.3f ms, building the cells %.3f ms\n",
              gridBest * 1e3, gridBuildBest * 1e3);
  benchmark::Shutdown();
  return 0;
}
