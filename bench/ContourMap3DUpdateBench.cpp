// The time-domain 3D contour map following the waveform selection: 306 MEG sensors on a
// hemisphere of radius 100 mm, the shown MEG window on a surfaceless EGL context; each step moves
// the selection by one sample and updates the map (colour fit and sensor surface), alone and
// with one frame painted on llvmpipe, the painted frame with the control's coarse sensor meshes
// and with the engine's own (32 divisions), each with the sensors drawn in a few batched calls
// and beside it a call per mesh and sensor (the peer: the same picture). The goal is every
// update under 20 ms.
#include "afxui/Ui.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kSensors = 306;
constexpr INT64 kSamples = 400;

// Sensors spread evenly over the upper hemisphere (a Fibonacci lattice), normals outwards, each
// channel a slow wave whose phase follows its place.
CMEGDataqv* makeDataset() {
  auto* data = new CMEGDataqv;
  data->initMEGData(1, kSensors, kSamples);
  CMDTrialqv* trial = data->getMDTrial(0);
  const double golden = M_PI * (3.0 - std::sqrt(5.0));
  for (int c = 0; c < kSensors; ++c) {
    const double z = 1.0 - (c + 0.5) / kSensors, r = std::sqrt(1.0 - z * z), a = golden * c;
    const double nx = r * std::cos(a), ny = r * std::sin(a);
    CMDChannelqv* channel = trial->getChannel(c);
    char name[16];
    std::snprintf(name, sizeof name, "M%03d", c);
    channel->setChannelName(CString(name), false);
    channel->initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, 1.0, 1.0, 1.0, 0.0);
    CMEGSensorqv* sensor = channel->getMEGSensorqv();
    sensor->setSnsPos(CMEGSensor::hwNone, 0, 100 * nx, 100 * ny, 100 * z);
    sensor->setSnsOrn(CMEGSensor::hwNone, 0, nx, ny, z);
    double* normal = sensor->getCoil(0)->nmlDirXYZW;
    normal[0] = nx;
    normal[1] = ny;
    normal[2] = z;
    double* s = channel->getDataWave();
    for (INT64 k = 0; k < kSamples; ++k) s[k] = 100 * std::sin(0.05 * double(k) + 3 * nx) * (ny + 1.5);
  }
  data->checkInitChnlParam(trial);
  trial->setCurrentChannel(0);
  data->setSelect(0, 20);
  return data;
}

// range(0): 1 with the frame painted after each update, 0 for the update alone; range(1): the
// divisions of the sensor meshes (0: the engine's own); range(2): 1 for the batched sensors, 0
// for a call per mesh and sensor.
void BM_ContourMap3DUpdate306(benchmark::State& state) {
  const bool paint = state.range(0) != 0;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = makeDataset();
  list.addNewData(data);
  list.setCurrentSession(0);
  CRend3DContourMapFaceqv face;
  face.show3DContMapTimeDomainMeg(&list, nullptr, nullptr);
  CStaticContourMap3DWaveform& map = face.megDialog()->m_map;
  map.m_iColorSurface = 1;  // "Contour Act": the surface takes the values too
  map.m_iSnsMeshDivisions = int(state.range(1));
  map.m_iBatchSensors = int(state.range(2));
  if (!map.paintFrame()) {
    state.SkipWithError("the map's engine could not be made");
    return;
  }
  INT64 first = 0;
  int failed = 0;
  for (auto _ : state) {
    first = (first + 1) % (kSamples - 21);
    data->setSelect(first, first + 20);
    if (!face.update3DCntmapWaveMeg(data)) ++failed;
    if (paint) map.paintFrame();
  }
  state.counters["failed_updates"] = failed;
}
// 8: the control's own divisions.
BENCHMARK(BM_ContourMap3DUpdate306)
    ->Args({0, 8, 1})
    ->Args({1, 8, 1})
    ->Args({1, 8, 0})
    ->Args({1, 0, 1})
    ->Args({1, 0, 0})
    ->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  afxui::startApplication(&argc, argv, false);
  std::string reason;
  auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Core, &reason);
  if (!provider) {
    std::fprintf(stderr, "no OpenGL context: %s\n", reason.c_str());
    return 0;
  }
  d3d11gl::setCurrentProvider(provider.get());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  d3d11gl::setCurrentProvider(nullptr);
  return 0;
}
