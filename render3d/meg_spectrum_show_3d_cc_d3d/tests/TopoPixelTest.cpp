// The topography control drawn on EGL: a patch takes its pairs' window colour (lights off,
// vertex colour as the emissive colour) and a link takes the material of its sign.
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/TopoFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Three sensors spanning one triangle in front of the eye (tilted away from it).
const std::vector<topotest::Position> kThree = {{-150, -110, -100}, {150, -110, -100}, {0, 110, 200}};

class TopoPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.ShowWindow(SW_SHOW);
    control = std::make_unique<CStatTopoMapSpctmCxC3Dqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window,
                                1000));
    control->m_pWndOwner = &window;
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // Binds the data and paints one frame; the frame's pixels.
  std::vector<std::uint32_t> paint(topotest::TopoData& d) {
    rnd.setDrawMEGData(&d.list);
    rnd.m_dColorLow = 0;
    rnd.m_dColorHigh = 1;
    control->setCbfGetMEGData(&d.list);
    control->renderer = &rnd;
    control->showSensors = 0;
    control->showInfo = 0;
    control->showPatchInfo = 0;
    control->m_dMaxMegFanDist = 1000;
    if (!control->m_pM3D) {
      EXPECT_EQ(control->snsSrc3Dinit(&window), 1) << (messages.count() ? messages.last().toUtf8() : "");
      control->m_iInitialized = 1;
    }
    CM3Dqv& e = *control->m_pM3D;
    e.setClearColor255(0, 0, 0);
    e.m_bShowXYZ = 0;
    configure(e);
    EXPECT_EQ(control->paintFrame(nullptr), 1);
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  void configure(CM3Dqv& e) {
    if (!lightsOff) return;
    for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
    e.m_light.setGlobalAmbient(0, 0, 0);
  }
  static std::array<int, 3> rgb(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }
  // The pixel where the point lands, read back rows from the bottom.
  std::uint32_t at(const std::vector<std::uint32_t>& frame, double x, double y, double z) {
    CM3Dqv& e = *control->m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    const int col = int((clip.x / clip.w + 1) / 2 * kWidth), row = int((clip.y / clip.w + 1) / 2 * kHeight);
    return frame[size_t(std::clamp(row, 0, kHeight - 1)) * kWidth + size_t(std::clamp(col, 0, kWidth - 1))];
  }

  bool lightsOff = false;
  CMEGSpctmCxC3DRndqv rnd;
  std::unique_ptr<CStatTopoMapSpctmCxC3Dqv> control;
};

TEST_P(TopoPixels, APatchTakesItsPairsWindowColour) {
  // Every pair of the reference row holds 0.55 before time 10 and -0.3 from there on.
  topotest::TopoData d(kThree, {0}, 20, 6, [](INT64, INT64, INT64 t, INT64) { return t < 10 ? 0.55 : -0.3; });
  control->showLinks = 0;
  control->m_iShowSurface = 1;
  control->m_iColorSurface = 1;
  control->m_iVtxColorMode = 3;  // the vertex colour is the emissive colour
  control->patchTimeWidth = 4;
  control->patchFreqHeight = 2;
  lightsOff = true;
  for (int64_t time : {0, 12, 3}) {
    rnd.m_nSelectTime = time;
    const std::vector<std::uint32_t> frame = paint(d);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    DirectX::XMFLOAT4 want{};
    ASSERT_EQ(rnd.drawSpctmContourmapStd(time, 0, time + 4, 2, d.cc->getSnsActCC(0, 1), 0, 0, nullptr, &want), 1);
    const std::array<int, 3> w = {int(std::lround(want.x * 255)), int(std::lround(want.y * 255)),
                                  int(std::lround(want.z * 255))};
    // The middle of the triangle and points half way to its corners.
    const double mid[3] = {0, -110.0 / 3, 0};
    for (double s : {0.0, 0.5})
      for (const auto& p : kThree) {
        const std::array<int, 3> got =
            rgb(at(frame, mid[0] + s * (p[0] - mid[0]), mid[1] + s * (p[1] - mid[1]), mid[2] + s * (p[2] - mid[2])));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], w[c], 2) << "time " << time << " channel " << c;
      }
    EXPECT_EQ(frame[0] & 0xFFFFFFu, 0u);  // nothing outside the patch
    EXPECT_EQ(control->patchesBuilt, 1);
  }
}

TEST_P(TopoPixels, AResetRebuildsTheFansWithTheCurrentRadiusOnTheNextPaint) {
  topotest::TopoData d(kThree, {0}, 8, 4, [](INT64, INT64, INT64, INT64) { return 0.55; });
  control->showLinks = 0;
  control->m_iShowSurface = 1;
  control->m_iColorSurface = 1;
  control->m_iVtxColorMode = 3;  // the vertex colour is the emissive colour
  lightsOff = true;
  const double centre[3] = {0, -110.0 / 3, 0};
  std::vector<std::uint32_t> frame = paint(d);
  ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
  EXPECT_NE(at(frame, centre[0], centre[1], centre[2]) & 0xFFFFFFu, 0u);
  // A radius below every distance: kept fans are only recoloured until the reset.
  control->m_dMaxMegFanDist = 10;
  EXPECT_EQ(control->paintFrame(nullptr), 1);
  EXPECT_EQ(control->m_pTriMegSnsVtx[0].used, 3);
  control->patchesBuilt = 0;
  EXPECT_EQ(control->paintFrame(nullptr), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(control->m_pTriMegSnsVtx[i].used, 1) << i;  // one vertex: nothing seen
  CM3Dqv& e = *control->m_pM3D;
  frame = enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  EXPECT_EQ(at(frame, centre[0], centre[1], centre[2]) & 0xFFFFFFu, 0u);
}

TEST_P(TopoPixels, ALinkTakesTheMaterialOfItsSign) {
  // Two sensors across the middle of the view; their pair's mean is v.
  const std::vector<topotest::Position> two = {{-150, 0, 50}, {150, 0, 50}};
  struct Case {
    double value, threshold;
    int coloured;
    int dominant;  // 0 red, 2 blue, -1 grey; -2 no link
  } cases[] = {{0.8, 0.6, 1, 0}, {-0.8, 0.6, 1, 2}, {0.0, 0.0, 1, 2}, {0.8, 0.6, 0, -1}, {0.5, 0.6, 1, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << " coloured " << c.coloured);
    topotest::TopoData d(two, {0, 1}, 4, 4, [&c](INT64, INT64, INT64, INT64) { return c.value; });
    d.cc->setTrialSpctmSelectTime(0, 3);
    d.cc->setTrialSpctmSelectFreq(0, 3);
    control->showLinks = 1;
    control->linkColor = c.coloured;
    control->linkThreshold = c.threshold;
    control->linkWidth = 20;
    const std::vector<std::uint32_t> frame = paint(d);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    EXPECT_EQ(control->linkCount, c.dominant == -2 ? 0 : 1);  // the pair once, in either order
    const std::array<int, 3> got = rgb(at(frame, 0, 0, 50));
    if (c.dominant == -2) {
      EXPECT_EQ(got, (std::array<int, 3>{0, 0, 0}));
    } else if (c.dominant == -1) {
      EXPECT_GT(got[0], 10);
      EXPECT_NEAR(got[0], got[1], 2);
      EXPECT_NEAR(got[1], got[2], 2);
    } else {
      EXPECT_GT(got[size_t(c.dominant)], 10);
      for (int k = 0; k < 3; ++k)
        if (k != c.dominant) EXPECT_LE(got[size_t(k)] * 4, got[size_t(c.dominant)]) << k;
    }
    EXPECT_EQ(frame[0] & 0xFFFFFFu, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, TopoPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
