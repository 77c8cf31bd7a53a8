// The contour map of 306 sensors in a 600 x 600 picture: rebuilding its grid (sensor list,
// interpolation records, values), painting the field, the lines, the elliptic clip and the
// sensor marks, and one animation frame (new values, lines traced again, painted). A map
// animates at 60 frames per second when a frame stays under 16 ms.
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/StaticContourMapqv.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace golden {
#include "display/contourmap/tests/data/ContourGoldens.inc"
}  // namespace golden

namespace {

constexpr INT64 kSamples = 1000;

// The reference layout with its dipole swelling and fading over the samples.
struct MapData {
  MapData() {
    data = new CMEGDataqv();
    data->initMEGData(1, golden::kGoldenSensors, 1);
    CMDTrialqv* t = data->getMDTrial(0);
    std::vector<double> v(kSamples);
    for (int i = 0; i < golden::kGoldenSensors; ++i) {
      CMDChannelqv* ch = t->getChannel(i);
      ch->setChannelType(100);
      CString name;
      name.Format("S%03d", i);
      ch->setChannelName(name, false);
      ch->_cleanTimeDataC(true);
      for (INT64 k = 0; k < kSamples; ++k) v[k] = golden::kGoldenValue[i] * (1.0 + 0.5 * ((k % 100) - 50) / 50.0);
      ch->addData(kSamples, v.data());
      ch->meg2DX = golden::kGoldenX[i];
      ch->meg2DY = golden::kGoldenY[i];
    }
    CTrialSensorLayout layout = t->getSensorLayout();
    layout.megLaidOut2D = 1;
    t->setSensorLayout(layout);
    data->checkInitChnlParam(t);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    list.addNewData(data);
    list.setCurrentSession(0);
    data->setSelect(0, 0);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

// Field and lines with the clip and the sensor marks; no texts.
void setUp(CStaticContourMapqv& map, MapData& d) {
  map.clientRect = RECT{0, 0, 600, 600};
  map.setDrawMEGData(&d.list);
  map.mapType = 2;
  map.showSensorNames = 0;
  map.showTimeInfo = 0;
}

void BM_RebuildGrid(benchmark::State& state) {
  MapData d;
  CStaticContourMapqv map;
  setUp(map, d);
  for (auto _ : state) {
    map.resetField();
    map.resetGrid();
    if (!map.rebuildMap()) state.SkipWithError("rebuild failed");
  }
}
BENCHMARK(BM_RebuildGrid)->Unit(benchmark::kMillisecond);

void BM_RebuildAndPaint(benchmark::State& state) {
  MapData d;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CStaticContourMapqv map;
  setUp(map, d);
  for (auto _ : state) {
    map.resetField();
    map.resetGrid();
    if (!map.rebuildMap() || !map.renderMap(&screen)) state.SkipWithError("map failed");
  }
}
BENCHMARK(BM_RebuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_AnimationFrame(benchmark::State& state) {
  MapData d;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CStaticContourMapqv map;
  setUp(map, d);
  map.rebuildMap();
  map.renderMap(&screen);
  for (auto _ : state) {
    d.data->nextSelect(1, true);
    map.updateForNewSelection();
    if (!map.renderMap(&screen)) state.SkipWithError("paint failed");
  }
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
