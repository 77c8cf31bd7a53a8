// The spectrogram surface of the spectrum 3D view: 1000 time points x 200 frequencies drawn
// into its vertex set (199 strips, about 398k vertices, joined into one strip) as the window
// rebuilds it after a colour or scale change, buffers reused. Polarity and absolute-value
// drawings at the standard level, and the professional level with the grid normals. The goal
// is every rebuild under 20 ms. Beside them, in the same run, NumPy builds the same polarity
// surface (positions, table colours, height-field normals, strips joined) vectorised; its
// time is the counter numpy_ms of the polarity row.
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"

#include "PythonPeer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr INT64 kTime = 1000;
constexpr INT64 kFreq = 200;

struct Data {
  Data() {
    auto* data = new CMEGDataqv();
    data->initMEGData(1, 1, 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    CMDTrialqv* trial = data->getMDTrial(0);
    trial->setCurrentChannel(0);
    CSpctmTrialqv* spectrum = trial->getSpctmTrial(true, 0);
    spectrum->setSpctmTimePtFreqPt(kTime, kFreq, 1);
    spectrum->getSumChnlSpctmData(0)->checkInit(kTime, kFreq);
    std::vector<double> v(size_t(kTime * kFreq));
    for (INT64 t = 0; t < kTime; ++t)
      for (INT64 f = 0; f < kFreq; ++f) v[size_t(t * kFreq + f)] = std::sin(0.01 * t * (1 + f % 7)) * std::cos(0.05 * f);
    trial->getChannel(0)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(v.data(), v.data(), v.data(), kTime, kFreq, 1,
                                                                    1, 0);
  }
  CArrayMEDataSetqv list;
};

// The peer: the polarity surface of the same values, best of 20 builds, in seconds.
const char* kPeer = R"(
import time, numpy as np
T, F = 1000, 200
t = np.arange(T)[:, None]; f = np.arange(F)[None, :]
v = np.sin(0.01 * t * (1 + f % 7)) * np.cos(0.05 * f)
neg = np.random.randint(0, 1 << 24, 256).astype(np.uint32); pos = neg[::-1].copy()
best = 1e9
for _ in range(20):
    s = time.perf_counter()
    vv = v[:T - 1, :]
    idx = np.minimum((256 * np.abs(vv)).astype(np.int64), 255)
    ent = np.where(vv < 0, neg[idx], pos[idx])
    col = np.stack([(ent & 255) / 255.0, ((ent >> 8) & 255) / 255.0, ((ent >> 16) & 255) / 255.0,
                    np.ones(ent.shape)], -1).astype(np.float32)
    x = (np.arange(T - 1) - T // 2)[:, None] * np.ones((1, F))
    z = np.ones((T - 1, 1)) * ((np.arange(F) - F // 2) * 0.1)[None, :]
    pos4 = np.stack([x, vv, z, np.ones(vv.shape)], -1).astype(np.float32)
    dt = v[1:, :] - v[:-1, :]
    df = np.empty_like(vv); df[:, :-1] = vv[:, 1:] - vv[:, :-1]; df[:, -1] = df[:, -2]
    n = np.stack([-dt, np.ones(vv.shape), -df / 0.1, np.zeros(vv.shape)], -1)
    n /= np.linalg.norm(n[..., :3], axis=-1, keepdims=True)
    vert = np.concatenate([pos4, n.astype(np.float32), col], -1)  # (T-1, F, 12)
    strips = np.stack([vert[:, :-1], vert[:, 1:]], 1).transpose(2, 0, 1, 3).reshape(F - 1, 2 * (T - 1), 12)
    joined = np.concatenate([strips[:, :1], strips, strips[:, -1:]], 1).reshape(-1, 12)[1:-1]
    best = min(best, time.perf_counter() - s)
print('polarity', best)
)";

double peerSeconds() {
  static const double seconds = [] {
    std::string out;
    if (!bench::runPython(kPeer, out)) return -1.0;
    const auto m = bench::namedSeconds(out);
    const auto it = m.find("polarity");
    return it == m.end() ? -1.0 : it->second;
  }();
  return seconds;
}

void draw(benchmark::State& state, int polarity, int level) {
  static Data data;
  CMEGSpctm3DRndqv r;
  r.setDrawMEGData(&data.list);
  r.m_nPolarity = polarity;
  r.m_nLevel = level;
  r.m_dColorLow = 0.0;
  r.m_dColorHigh = 1.0;
  COneSpctm3DVtx vtx;
  if (!r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0)) {
    state.SkipWithError("the surface was not drawn");
    return;
  }
  for (auto _ : state) {
    r.drawOneSpctmColumnStd(&vtx, CRect(), 0, 0);
    benchmark::DoNotOptimize(vtx.m_combined.getBufPtr());
  }
  state.counters["vertices"] = double(vtx.m_combined.m_nVtxUsed);
  state.counters["goal_ms"] = 20;
  if (polarity && level == 1) state.counters["numpy_ms"] = peerSeconds() * 1e3;
}

void BM_SpectrogramPolarity(benchmark::State& s) { draw(s, 1, 1); }
void BM_SpectrogramAbsolute(benchmark::State& s) { draw(s, 0, 1); }
void BM_SpectrogramPolarityProfessional(benchmark::State& s) { draw(s, 1, 2); }
void BM_SpectrogramAbsoluteProfessional(benchmark::State& s) { draw(s, 0, 2); }

BENCHMARK(BM_SpectrogramPolarity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectrogramAbsolute)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectrogramPolarityProfessional)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpectrogramAbsoluteProfessional)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
