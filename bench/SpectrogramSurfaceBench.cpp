// The spectrogram surface of the spectrum 3D view: 1000 time points x 200 frequencies drawn
// into its vertex set (199 strips, about 398k vertices, joined into one strip) as the window
// rebuilds it after a colour or scale change, buffers reused. Polarity and absolute-value
// drawings at the standard level, and the professional level with the grid normals. The goal
// is every rebuild under 20 ms.
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/OneSpctm3DVtx.h"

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
