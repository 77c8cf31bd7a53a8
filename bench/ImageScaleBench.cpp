// Two-pass bilinear scaling of a 256 x 256 picture to 1024 x 1024 (beside Pillow's bilinear
// resize, bench/ImageScalePeer.py, run in the same process), and the cached drawer's redraw of
// the same picture into a 1024 x 1024 DC. Goals: the scale under 15 ms, the redraw under 2 ms.
#include "bench/PythonPeer.h"

#include "afxui/DC.h"
#include "anatomy/image_process_basic/Basic2PassScale.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Best times in seconds, written by the two benchmarks and read by main once
// RunSpecifiedBenchmarks has returned. The minimum is kept, since other work on the machine can
// only lengthen an iteration; 1e9 is a start value that the first iteration replaces.
double scaleBest = 1e9, redrawBest = 1e9;

// The seed is fixed, so both benchmarks scale identical pixels in every run. The lowest byte of s
// is left out because the low bits of such a generator repeat after few steps. The first step
// gives s = 0x41C67EA6, so the first pixel is 0x7E, 0xC6, 0x41.
std::vector<RGBQUAD> picture() {
  std::vector<RGBQUAD> p(256 * 256);
  unsigned s = 1;
  for (auto& q : p) {
    s = s * 1103515245u + 12345u;
    q = RGBQUAD{BYTE(s >> 8), BYTE(s >> 16), BYTE(s >> 24), 0};
  }
  return p;
}

template <class F>
double timed(F f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Scale(benchmark::State& state) {
  const auto src = picture();
  std::vector<RGBQUAD> dst(1024 * 1024);
  CBasic2PassScaleRgbq s;
  // The scaler and the zero-filled target are made before the loop, so neither construction nor
  // first-touch page faults of dst enter the time.
  for (auto _ : state) scaleBest = std::min(scaleBest, timed([&] { s.Scale(src.data(), 256, 256, dst.data(), 1024, 1024); }));
}

void BM_CachedRedraw(benchmark::State& state) {
  const auto src = picture();
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 1024, 1024);
  dc.SelectObject(&bitmap);
  CBitmapHighQualityDrawqv d;
  // An untimed first draw with the same arguments as the timed ones, so that the loop measures
  // repeats alone.
  d.drawHighQualityImage(dc.GetSafeHdc(), src.data(), 256, 256, 1024, 1024, 0, 0, 1, 10);
  for (auto _ : state)
    redrawBest = std::min(redrawBest, timed([&] {
                            d.drawHighQualityImage(dc.GetSafeHdc(), src.data(), 256, 256, 1024, 1024, 0, 0, 1, 10);
                          }));
}

std::map<std::string, double> peerSeconds() {
  std::ifstream in(SORAVEX_BENCH_DIR "/ImageScalePeer.py");
  std::stringstream script;
  script << in.rdbuf();
  std::string out;
  // A missing script or a failed Python run gives an empty map, which main reports as a peer that
  // did not run.
  if (!in || !bench::runPython(script.str(), out)) return {};
  return bench::namedSeconds(out);
}

}  // namespace

BENCHMARK(BM_Scale)->Iterations(30);
BENCHMARK(BM_CachedRedraw)->Iterations(100);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto peer = peerSeconds();
  std::printf("two-pass scale 256^2 to 1024^2: ours %.3f ms", scaleBest * 1e3);
  const auto it = peer.find("bilinear");
  if (it != peer.end())
    std::printf(", Pillow bilinear %.3f ms (ours/Pillow %.2f)\n", it->second * 1e3, scaleBest / it->second);
  else
    std::printf(", Pillow did not run\n");
  std::printf("cached redraw 1024^2: ours %.3f ms\n", redrawBest * 1e3);
  benchmark::Shutdown();
  return 0;
}
