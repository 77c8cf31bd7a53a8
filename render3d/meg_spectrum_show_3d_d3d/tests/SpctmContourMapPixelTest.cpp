// The spectral contour map drawn on EGL: the hull over the sensors takes each channel's colour of
// its time-frequency window (lights off, vertex colour as the emissive colour), follows the
// window when it moves, still colours from the part inside when the window runs past the
// spectrum's end; and the sensors themselves take the colour of their window mean.
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"
#include "render3d/meg_spectrum_show_3d_d3d/tests/SpctmSensorDataset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

// Four sensors on a plane tilted away from the eye; every channel's spectrum is 40 before time
// index 10 and -70 from there on, so the whole surface takes one colour per window.
const std::vector<spctmmaptest::Position> kFour = {{-150, -110, -100}, {150, -110, -100}, {150, 110, 200},
                                                   {-150, 110, 200}};
double value(int, INT64 t, INT64) { return t < 10 ? 40.0 : -70.0; }

class SpctmContourMapPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.ShowWindow(SW_SHOW);
    rnd.setDrawMEGData(&d.list);
    rnd.m_nPolarity = 1;
    rnd.m_dColorLow = 0;
    rnd.m_dColorHigh = 100;
    control = std::make_unique<CStatContourMapSpctm3Dqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window,
                                1000));
    ASSERT_EQ(control->snsSrc3Dinit(&window), 1) << (messages.count() ? messages.last().toUtf8() : "");
    control->setCbfGetMEGData(&d.list);
    control->m_pRnd = &rnd;
    control->m_llWinWidth = 4;
    control->m_llWinHeight = 4;
    CM3Dqv& e = *control->m_pM3D;
    e.setClearColor255(0, 0, 0);
    e.m_bShowXYZ = 0;
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  std::vector<std::uint32_t> draw(bool sensors, bool surface, int style = 1) {
    CM3Dqv& e = *control->m_pM3D;
    CDatasetDisplay s = d.data->getDisplaySettings();
    s.sensors.showSensors = sensors;
    s.sensors.coilSize3D = 40;
    s.kept.afterSensorSwitches[1] = 0;  // no direction arrows
    d.data->setDisplaySettings(s);
    control->m_iShowSurface = surface;
    control->m_iColorSurface = 1;
    control->m_iSurfaceStyle = style;
    control->m_dMaxMegFanDist = 1000;
    control->updateMEGData();
    EXPECT_EQ(e.rendB(), 0);
    control->drawSpctmScene();
    e.rendE();
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // The renderer's colour of a constant spectrum of v, as 0..255 bytes.
  std::array<int, 3> expected(double v) {
    spctmmaptest::SpctmSensorDataset one({{0, 0, 0}}, 4, 4, [v](int, INT64, INT64) { return v; });
    CMEGSpctm3DRndqv r;
    r.setDrawMEGData(&one.list);
    r.m_dColorLow = rnd.m_dColorLow, r.m_dColorHigh = rnd.m_dColorHigh;
    float c[4] = {};
    EXPECT_EQ(r.drawSpctmContourmapStd(0, 0, 3, 3, one.trial->getChannel(0)->getSpctmChnl(false, 0), 0, 0, nullptr, c),
              1);
    return {int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255))};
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

  spctmmaptest::SpctmSensorDataset d{kFour, 25, 8, value};
  CMEGSpctm3DRndqv rnd;
  std::unique_ptr<CStatContourMapSpctm3Dqv> control;
};

TEST_P(SpctmContourMapPixels, TheSurfaceTakesTheChannelsColourOfTheWindowAndFollowsItsMoves) {
  CM3Dqv& e = *control->m_pM3D;
  for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
  e.m_light.setGlobalAmbient(0, 0, 0);
  control->m_iVtxColorMode = 3;  // the vertex colour is the emissive colour
  const std::array<int, 3> early = expected(40), late = expected(-70);
  ASSERT_NE(early, late);
  const struct {
    int64_t time;
    std::array<int, 3> colour;
  } windows[] = {{0, early}, {12, late}, {20, late} /* runs 10 points past the end */, {3, early}};
  for (int style : {1, 0})  // hull, fans
  for (const auto& w : windows) {
    rnd.m_nSelectTime = w.time;
    const std::vector<std::uint32_t> frame = draw(false, true, style);
    ASSERT_EQ(frame.size(), size_t(kWidth) * kHeight);
    int checked = 0;
    // The middle of the surface and points half way to its corners.
    for (double s : {0.0, 0.5})
      for (const auto& p : kFour) {
        const std::array<int, 3> got = rgb(at(frame, s * p.x, s * p.y, 50 + s * (p.z - 50)));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], w.colour[c], 2) << "style " << style << " time " << w.time << " channel " << c;
        ++checked;
      }
    EXPECT_EQ(checked, 8);
    EXPECT_EQ(frame[0] & 0xFFFFFFu, 0u);  // nothing outside the surface
  }
}

TEST_P(SpctmContourMapPixels, SensorsTakeTheColourOfTheirWindowMean) {
  // Lit sensors keep the hue of their entry: each pixel points nearer to its window's colour
  // than to the other window's.
  const std::array<int, 3> early = expected(40), late = expected(-70);
  auto angle = [](const std::array<int, 3>& u, const std::array<int, 3>& v) {
    double uv = 0, uu = 0, vv = 0;
    for (int c = 0; c < 3; ++c) uv += u[c] * v[c], uu += u[c] * u[c], vv += v[c] * v[c];
    return std::acos(uv / std::sqrt(uu * vv));
  };
  for (int64_t time : {0, 12, 3}) {
    rnd.m_nSelectTime = time;
    const std::vector<std::uint32_t> frame = draw(true, false);
    const std::array<int, 3>& mine = time < 10 ? early : late;
    const std::array<int, 3>& other = time < 10 ? late : early;
    for (const auto& p : kFour) {
      const std::array<int, 3> got = rgb(at(frame, p.x, p.y, p.z));
      EXPECT_LT(angle(got, mine), angle(got, other)) << "time " << time << " at " << p.x << ", " << p.y;
    }
  }
  // The surface colour stands in when the dataset does not colour by value: grey sensors.
  CDatasetDisplay s = d.data->getDisplaySettings();
  s.kept.afterSensorSwitches[0] = 0;
  d.data->setDisplaySettings(s);
  const std::vector<std::uint32_t> frame = draw(true, false);
  const std::array<int, 3> got = rgb(at(frame, kFour[0].x, kFour[0].y, kFour[0].z));
  EXPECT_NEAR(got[0], got[2], 8);
  EXPECT_GT(got[0], 10);
}

TEST_P(SpctmContourMapPixels, OnlyChannelsWithASpectrumSpanTheHull) {
  // A fifth sensor in the middle of the plane, without a spectrum: the hull is the two triangles
  // of the other four (it would be four with the middle one), all in the window's colour.
  std::vector<spctmmaptest::Position> five = kFour;
  five.push_back({0, 0, 50});
  spctmmaptest::SpctmSensorDataset three(five, 25, 8, value, {true, true, true, true, false});
  rnd.setDrawMEGData(&three.list);
  control->setCbfGetMEGData(&three.list);
  d.data = three.data;
  draw(false, true);
  CMVBqv* buf = control->m_cnvxHullMeg.m_pVtxBuf;
  ASSERT_NE(buf, nullptr);
  ASSERT_EQ(buf->m_nVtxUsed, 6);
  const std::array<int, 3> early = expected(40);
  const auto* v = static_cast<const float*>(buf->getBufPtr());
  for (int k = 0; k < 6; ++k) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(int(std::lround(v[12 * k + 8 + c] * 255)), early[size_t(c)]);
    EXPECT_FALSE(v[12 * k] == 0.0f && v[12 * k + 1] == 0.0f) << "the middle sensor is a corner";
  }
}

TEST_P(SpctmContourMapPixels, TheHullTakesTheRenderersNewSettingsAtTheNextDraw) {
  // What the display-parameter dialog applies to the shared renderer (polarity view, scale
  // size, level, colour range) reaches a hull already built, with nothing else changed.
  struct Case {
    const char* name;
    void (*change)(CMEGSpctm3DRndqv&);
  };
  const Case cases[] = {
      {"polarity view off", [](CMEGSpctm3DRndqv& r) { r.m_nPolarity = 0; }},
      {"scale size 256", [](CMEGSpctm3DRndqv& r) { r.m_nScaleSize = 256; }},
      {"colour range", [](CMEGSpctm3DRndqv& r) { r.m_dColorHigh = 300; }},
  };
  rnd.m_nSelectTime = 12;  // every value -70
  for (const Case& c : cases) {
    rnd.m_nPolarity = 1, rnd.m_nScaleSize = 765, rnd.m_dColorHigh = 100;
    draw(false, true);
    CMVBqv* buf = control->m_cnvxHullMeg.m_pVtxBuf;
    ASSERT_NE(buf, nullptr) << c.name;
    ASSERT_GT(buf->m_nVtxUsed, 0) << c.name;
    const float before = static_cast<const float*>(buf->getBufPtr())[8];
    c.change(rnd);
    float want[4] = {};
    ASSERT_EQ(rnd.drawSpctmContourmapStd(12, 0, 16, 4, d.trial->getChannel(0)->getSpctmChnl(false, 0), 0, 0, nullptr,
                                         want),
              1);
    ASSERT_NE(want[0], before) << c.name << ": the change must move the colour";
    draw(false, true);
    buf = control->m_cnvxHullMeg.m_pVtxBuf;
    ASSERT_NE(buf, nullptr) << c.name;
    const auto* v = static_cast<const float*>(buf->getBufPtr());
    for (int64_t k = 0; k < buf->m_nVtxUsed; ++k)
      for (int ch = 0; ch < 3; ++ch) EXPECT_FLOAT_EQ(v[12 * k + 8 + ch], want[ch]) << c.name << " vertex " << k;
  }
}

TEST_P(SpctmContourMapPixels, TheFirstPaintMakesTheEngine) {
  control->cleanM3D();
  ASSERT_EQ(control->m_pM3D, nullptr);
  EXPECT_EQ(control->paintFrame(), 1);
  EXPECT_NE(control->m_pM3D, nullptr);
  CM3Dqv* engine = control->m_pM3D;
  EXPECT_EQ(control->paintFrame(), 1);
  EXPECT_EQ(control->m_pM3D, engine);  // kept afterwards
  // Hidden, nothing is painted.
  control->ShowWindow(SW_HIDE);
  EXPECT_EQ(control->paintFrame(), 0);
}

TEST_P(SpctmContourMapPixels, SensorFansSearchOnlyChannelsWithASpectrum) {
  // Channel 1, visible but without a spectrum, lies nearest to channel 0: the fans take neither
  // it as a centre nor as anyone's neighbour, and channel 0's fan reaches the others instead.
  spctmmaptest::SpctmSensorDataset gap({kFour[0], {-130, -110, -100}, kFour[1], kFour[2], kFour[3]}, 25, 8, value,
                                       {true, false, true, true, true});
  rnd.setDrawMEGData(&gap.list);
  control->setCbfGetMEGData(&gap.list);
  control->m_iShowSurface = 1;
  control->m_iColorSurface = 1;
  control->m_iSurfaceStyle = 0;
  control->m_dMaxMegFanDist = 1000;
  control->updateMEGData();
  CM3Dqv& e = *control->m_pM3D;
  EXPECT_EQ(e.rendB(), 0);
  control->drawSpctmScene();
  e.rendE();
  const CSnsFanData4ContourMapx& fans = control->m_snsFanMeg;
  ASSERT_GT(fans.m_nFanFilled, 0);
  bool sawCentre0 = false;
  for (int i = 0; i < fans.m_nFanFilled; ++i) {
    const CSnsData1Fanx* fan = fans.fan(i);
    ASSERT_NE(fan, nullptr);
    EXPECT_NE(fan->m_iChannel, 1);
    for (INT32 k = 0; k < fan->m_nNeighbor; ++k) EXPECT_NE(int(fan->m_neighbors[k]), 1) << "fan of " << fan->m_iChannel;
    if (fan->m_iChannel == 0) {
      sawCentre0 = true;
      EXPECT_GE(fan->m_nNeighbor, 1);
    }
  }
  EXPECT_TRUE(sawCentre0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SpctmContourMapPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
