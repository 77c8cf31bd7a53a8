// The contour-map window on a surfaceless EGL context: the control makes its engine at the first
// shown paint and draws the sensors, and a selection move of a shown window refits and repaints.
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"

#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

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

INSTANTIATE_TEST_SUITE_P(Profiles, ContourMapOnEgl, ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
