// The contour-map window on a surfaceless EGL context: the control makes its engine at the first
// shown paint and draws the sensors, and a selection move of a shown window refits and repaints
// in the colours of the new selection, sensors and coloured surface alike.
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

#include "core/sensors/magnetic/MEGSensor.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

namespace {

class ContourMapOnEgl : public ::testing::TestWithParam<d3d11gl::GLProfile> {
 protected:
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(GetParam(), &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(provider.get());
    ASSERT_EQ(data.data->setSelect(0, 7), 1);
    // Distinct channel means, so that the sensors take different colours.
    const double values[] = {-3, 0, 5, 1, 0, 9};
    for (int c = 0; c < sensortest::kChannelCount; ++c) {
      double* s = data.data->getTrialqv(-1)->getChannel(c)->getDataWave();
      for (int k = 0; k < 8; ++k) s[k] = values[c] + 0.1 * k;
    }
  }
  void TearDown() override {
    face.reset();
    d3d11gl::setCurrentProvider(nullptr);
  }
  std::set<std::uint32_t> colours(CStaticContourMap3DWaveform& map) {
    CM3Dqv& e = *map.m_pM3D;
    std::set<std::uint32_t> out;
    for (std::uint32_t p : enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get()))
      out.insert(p & 0xFFFFFFu);
    return out;
  }

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  sensortest::DatasetList data;
  testsupport::MessageBoxRecorder boxes{IDOK};
  std::unique_ptr<CRend3DContourMapFaceqv> face = std::make_unique<CRend3DContourMapFaceqv>();
};

TEST_P(ContourMapOnEgl, TheFirstShownPaintMakesTheEngineAndDrawsTheSensors) {
  ASSERT_EQ(face->show3DContMapTimeDomainMeg(&data.list, nullptr, nullptr), 1);
  CStaticContourMap3DWaveform& map = face->megDialog()->m_map;
  EXPECT_EQ(map.m_iInitialized, 0);  // nothing painted yet
  ASSERT_EQ(map.paintFrame(), 1) << (boxes.count() ? boxes.last().toUtf8() : "");
  EXPECT_EQ(map.m_iInitialized, 1);
  ASSERT_NE(map.m_pM3D, nullptr);
  // More than the background: the sensors are drawn.
  EXPECT_GT(colours(map).size(), 1u);

  // A moved selection of the shown window refits the colours to it.
  const double fitBefore = map.m_dMegFitMax;
  ASSERT_EQ(data.data->setSelect(4, 7), 1);
  face->update3DCntmapWaveMeg(data.data);
  EXPECT_GT(map.m_dMegFitMax, fitBefore);
  EXPECT_EQ(map.m_llFitSelStart, 4);
  EXPECT_EQ(map.paintFrame(), 1);

  // Hidden, the window neither paints nor updates.
  testsupport::clickButton(*face->megDialog(), IDOK);
  EXPECT_EQ(map.paintFrame(), 0);
  EXPECT_EQ(face->update3DCntmapWaveMeg(data.data), 0);
}

// Seven MEG sensors on a cap (a top and a ring of six), each channel +(i + 1) over samples 0 to 3
// and -(i + 1) over samples 4 to 7.
struct CapDataset {
  CapDataset() {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 7, 8), 1);
    CMDTrialqv* trial = data->getMDTrial(0);
    for (int i = 0; i < 7; ++i) {
      const double a = (i - 1) * M_PI / 3;
      const double x = i == 0 ? 0 : 70 * std::cos(a), z = i == 0 ? 0 : 70 * std::sin(a), y = i == 0 ? 100 : 70;
      CMDChannelqv* channel = trial->getChannel(i);
      names[i] = "C" + std::to_string(i);
      channel->setChannelName(CString(names[i].c_str()), false);
      sensortest::giveSquid(*channel, {names[i].c_str(), 100, x, y, z});
      double* s = channel->getDataWave();
      for (int k = 0; k < 8; ++k) s[k] = (k < 4 ? 1 : -1) * (i + 1.0);
    }
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
    trial->setCurrentChannel(0);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  std::string names[7];
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
};

// Pixels whose red clearly exceeds their blue, and the other way round.
struct RedBlue {
  int red = 0, blue = 0;
};
RedBlue redBlue(CStaticContourMap3DWaveform& map) {
  CM3Dqv& e = *map.m_pM3D;
  RedBlue out;
  for (std::uint32_t p : enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get())) {
    const int r = int(p & 0xFF), b = int((p >> 16) & 0xFF);
    out.red += r > b + 40;
    out.blue += b > r + 40;
  }
  return out;
}

TEST_P(ContourMapOnEgl, ANewSelectionRepaintsInItsColours) {
  int sensorsOnly = 0;  // blue pixels of the sensors alone, over a grey surface
  for (const int surfaceColoured : {0, 1}) {
    SCOPED_TRACE(surfaceColoured ? "surface coloured by values" : "grey surface");
    CapDataset cap;
    CRend3DContourMapFaceqv faceOfCap;
    ASSERT_EQ(cap.data->setSelect(0, 3), 1);
    ASSERT_EQ(faceOfCap.show3DContMapTimeDomainMeg(&cap.list, nullptr, nullptr), 1);
    CStaticContourMap3DWaveform& map = faceOfCap.megDialog()->m_map;
    map.m_iColorSurface = surfaceColoured;
    ASSERT_EQ(map.paintFrame(), 1);
    const RedBlue before = redBlue(map);
    EXPECT_GT(before.red, 0);
    EXPECT_EQ(before.blue, 0);

    // The waveform view moves the selection and tells the map; the map's next paint shows the
    // values there.
    ASSERT_EQ(cap.data->setSelect(4, 7), 1);
    EXPECT_EQ(faceOfCap.update3DCntmapWaveMeg(cap.data), surfaceColoured);
    ASSERT_EQ(map.paintFrame(), 1);
    const RedBlue after = redBlue(map);
    EXPECT_EQ(after.red, 0);
    EXPECT_GT(after.blue, 0);
    // The coloured surface covers far more of the picture than the sensors alone.
    if (surfaceColoured)
      EXPECT_GT(after.blue, 3 * sensorsOnly);
    else
      sensorsOnly = after.blue;
  }
}

TEST_P(ContourMapOnEgl, CoarserSensorMeshesDrawTheSamePicture) {
  CapDataset cap;
  CRend3DContourMapFaceqv faceOfCap;
  ASSERT_EQ(cap.data->setSelect(0, 3), 1);
  ASSERT_EQ(faceOfCap.show3DContMapTimeDomainMeg(&cap.list, nullptr, nullptr), 1);
  CStaticContourMap3DWaveform& map = faceOfCap.megDialog()->m_map;
  CDatasetDisplay d = cap.data->getDisplaySettings();
  d.kept.afterSensorSwitches[1] = 1;  // with their direction arrows
  cap.data->setDisplaySettings(d);
  std::vector<std::uint32_t> picture[2];
  for (const int divisions : {0, CStaticContourMap3DWaveform().m_iSnsMeshDivisions}) {
    map.m_iSnsMeshDivisions = divisions;
    ASSERT_EQ(map.paintFrame(), 1);
    CM3Dqv& e = *map.m_pM3D;
    picture[divisions ? 1 : 0] =
        enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // Far fewer triangles than the engine's 32 by 32 divisions.
  EXPECT_LT(map.m_basicShape.m_shapeTorus.meshTorus->m_indexCount, 32u * 32u * 6u / 10);
  ASSERT_EQ(picture[0].size(), picture[1].size());
  int shown = 0, differ = 0;
  for (size_t i = 0; i < picture[0].size(); ++i) {
    const std::uint32_t a = picture[0][i] & 0xFFFFFFu, b = picture[1][i] & 0xFFFFFFu;
    shown += a != 0;
    int most = 0;
    for (int k = 0; k < 24; k += 8) most = std::max(most, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
    differ += most > 24;
  }
  EXPECT_GT(shown, 1000);
  std::printf("coarse sensor meshes: %d of %d drawn pixels differ\n", differ, shown);
  EXPECT_LE(differ, 4 * 14);  // a few pixels at the rims of each of the 7 coils and 7 arrows
}

// The sensors drawn in a few batched calls paint the frame they paint a call per mesh and
// sensor, pixel for pixel: every coil shape, with direction arrows and the current sensor's mark,
// over the coloured surface, lit per vertex and per pixel.
TEST_P(ContourMapOnEgl, TheBatchedSensorsPaintTheFrameOfOneCallPerSensor) {
  struct Case {
    const char* name;
    int coilShape;
    int shading;
  };
  const Case cases[] = {{"tori per vertex", 2, 1}, {"cubes per vertex", 0, 1}, {"balls per pixel", 1, 2},
                        {"tori per pixel", 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapDataset cap;
    CRend3DContourMapFaceqv faceOfCap;
    ASSERT_EQ(cap.data->setSelect(0, 3), 1);
    ASSERT_EQ(faceOfCap.show3DContMapTimeDomainMeg(&cap.list, nullptr, nullptr), 1);
    CStaticContourMap3DWaveform& map = faceOfCap.megDialog()->m_map;
    CDatasetDisplay d = cap.data->getDisplaySettings();
    d.kept.afterSensorSwitches[1] = 1;  // with their direction arrows
    cap.data->setDisplaySettings(d);
    map.m_iColorSurface = 1;
    map.m_iCoilShape = c.coilShape;
    map.m_iShowMegSelMark = 1;
    ASSERT_EQ(map.paintFrame(), 1);
    map.m_pM3D->m_light.m_light.shadeType = c.shading;
    std::vector<std::uint32_t> picture[2];
    for (const int batched : {0, 1}) {
      map.m_iBatchSensors = batched;
      ASSERT_EQ(map.paintFrame(), 1);
      CM3Dqv& e = *map.m_pM3D;
      picture[batched] = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
    }
    ASSERT_EQ(picture[0].size(), picture[1].size());
    ASSERT_FALSE(picture[0].empty());
    std::set<std::uint32_t> shown(picture[0].begin(), picture[0].end());
    EXPECT_GT(shown.size(), 7u);  // the sensors in their colours over the surface
    size_t differ = 0;
    for (size_t i = 0; i < picture[0].size(); ++i) differ += picture[0][i] != picture[1][i];
    EXPECT_EQ(differ, 0u);
  }
}

// The coloured surface keeps its hull and buffer while the sensors stay: the frame after a
// selection move is, bit for bit, that of a window shown at the new selection; a moved sensor
// builds the hull anew.
TEST_P(ContourMapOnEgl, AMovedSelectionRecoloursTheKeptSurfaceAsAFreshOneDraws) {
  const auto picture = [](CStaticContourMap3DWaveform& map) {
    CM3Dqv& e = *map.m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  };
  CapDataset cap, fresh;
  CRend3DContourMapFaceqv faceOfCap, faceOfFresh;
  ASSERT_EQ(cap.data->setSelect(0, 3), 1);
  ASSERT_EQ(fresh.data->setSelect(4, 7), 1);
  ASSERT_EQ(faceOfCap.show3DContMapTimeDomainMeg(&cap.list, nullptr, nullptr), 1);
  ASSERT_EQ(faceOfFresh.show3DContMapTimeDomainMeg(&fresh.list, nullptr, nullptr), 1);
  CStaticContourMap3DWaveform& map = faceOfCap.megDialog()->m_map;
  CStaticContourMap3DWaveform& other = faceOfFresh.megDialog()->m_map;
  map.m_iColorSurface = other.m_iColorSurface = 1;
  ASSERT_EQ(map.paintFrame(), 1);
  const CMVBqv* buffer = map.m_cnvxHullMeg.m_pVtxBuf;
  ASSERT_NE(buffer, nullptr);
  const std::vector<R3> points = *map.m_cnvxHullMeg.m_pPoints;

  ASSERT_EQ(cap.data->setSelect(4, 7), 1);
  EXPECT_EQ(faceOfCap.update3DCntmapWaveMeg(cap.data), 1);
  ASSERT_EQ(map.paintFrame(), 1);
  EXPECT_EQ(map.m_cnvxHullMeg.m_pVtxBuf, buffer);
  ASSERT_EQ(other.paintFrame(), 1);
  const std::vector<std::uint32_t> kept = picture(map), made = picture(other);
  ASSERT_EQ(kept.size(), made.size());
  size_t differ = 0;
  for (size_t i = 0; i < kept.size(); ++i) differ += kept[i] != made[i];
  EXPECT_EQ(differ, 0u);

  // A sensor moved outwards: a hull of the new points.
  cap.data->getTrialqv(-1)->getChannel(0)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, 0, 130, 0);
  ASSERT_EQ(map.paintFrame(), 1);
  ASSERT_NE(map.m_cnvxHullMeg.m_pPoints, nullptr);
  ASSERT_EQ(map.m_cnvxHullMeg.m_pPoints->size(), points.size());
  bool moved = false;
  for (size_t i = 0; i < points.size(); ++i) moved = moved || (*map.m_cnvxHullMeg.m_pPoints)[i].y != points[i].y;
  EXPECT_TRUE(moved);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ContourMapOnEgl, ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
