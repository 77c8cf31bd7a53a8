// The link control drawn on EGL at 256 x 256, unlit (lights off, global ambient white, so a
// pixel shows its material's ambient colour): a link between two known sensors lies within
// 2 px of their projection in the exact colour of its table entry or material; the frame's
// information lines; the link limit; seed mode; the EEG twin on electrodes.
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/tests/CxcLinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

using cxclinktest::LinkData;
using cxclinktest::Position;

constexpr int kSize = 256;
constexpr std::array<int, 3> kBackground = {30, 30, 30};

// Two sensors across the middle of the view.
const std::vector<Position> kTwo = {{-60, 0, 50}, {60, 0, 50}};

class CxcLinkPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.DestroyWindow();
    enginetest::makeWindow(window, kSize, kSize);
    window.ShowWindow(SW_SHOW);
    make(std::make_unique<CStaticChnlCoh3DWaveqv>());
  }
  // The control on the window, replacing the one before.
  void make(std::unique_ptr<CStaticCxcLink3D> view) {
    control = std::move(view);
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), &window,
                                1000));
    control->m_pWndOwner = &window;
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // One frame of the control on the data; its pixels, rows bottom-up.
  std::vector<std::uint32_t> paint(LinkData& d, double lineWidth = 4.0) {
    CDatasetDisplay display = d.data->getDisplaySettings();
    display.sensors.connectLineSize3D = lineWidth;
    d.data->setDisplaySettings(display);
    control->setCbfGetMEGData(&d.list);
    if (!control->m_pM3D) {
      EXPECT_EQ(control->snsSrc3Dinit(&window), 1) << (messages.count() ? messages.last().toUtf8() : "");
      control->m_iInitialized = 1;
    }
    CM3Dqv& e = *control->m_pM3D;
    e.setClearColor255(short(kBackground[0]), short(kBackground[1]), short(kBackground[2]));
    e.m_bShowXYZ = 0;
    for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
    e.m_light.setGlobalAmbient(1, 1, 1);
    EXPECT_EQ(control->paintFrame(), 1);
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  static std::array<int, 3> rgb(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }
  // The pixel (column, row from the bottom) where the point lands.
  std::array<int, 2> project(const Position& p) {
    CM3Dqv& e = *control->m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(p[0]), float(p[1]),
                                                                                   float(p[2]), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    return {int((clip.x / clip.w + 1) / 2 * kSize), int((clip.y / clip.w + 1) / 2 * kSize)};
  }
  // Whether a pixel within 2 px of the point's projection has exactly the colour.
  bool near(const std::vector<std::uint32_t>& frame, const Position& p, const std::array<int, 3>& colour) {
    const std::array<int, 2> at = project(p);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = at[0] + dx, y = at[1] + dy;
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
        if (rgb(frame[size_t(y) * kSize + size_t(x)]) == colour) return true;
      }
    return false;
  }
  // Points a quarter, half and three quarters along the link of the two sensors.
  static std::vector<Position> along(const std::vector<Position>& s) {
    std::vector<Position> out;
    for (double f : {0.25, 0.5, 0.75})
      out.push_back({s[0][0] + f * (s[1][0] - s[0][0]), s[0][1] + f * (s[1][1] - s[0][1]),
                     s[0][2] + f * (s[1][2] - s[0][2])});
    return out;
  }
  static std::array<int, 3> colourOf(DWORD c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

  std::unique_ptr<CStaticCxcLink3D> control;
};

TEST_P(CxcLinkPixels, ALinkLiesOnItsProjectionInTheExactTableColour) {
  const CADRindex2Colorqv m;
  struct Case {
    int scale, polarity;
    double value;
    DWORD colour;
  } cases[] = {
      {2, 0, 0.75, m.hot256[128]},       {3, 0, 0.75, m.contour512[256]}, {4, 0, -0.6, m.contour768[153]},
      {5, 0, 1.2, m.contour1024[1023]},  {2, 1, 0.75, m.red256[128]},     {2, 1, -0.5, m.blue256[0]},
      {3, 1, -0.9, m.blueGreen256[204]}, {4, 1, -0.75, m.cold256[128]},  {5, 1, 0.75, m.hot768[384]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " polarity " << c.polarity << " value " << c.value);
    LinkData d(kTwo);
    d.addClass(0, 2, [&](int, int, int) { return c.value; });
    control->showSensors = 0;
    control->showInfo = 0;
    control->colourScale = c.scale;
    control->polarityView = c.polarity;
    control->lowLimit = 0.5;
    control->highLimit = 1.0;
    const std::vector<std::uint32_t> frame = paint(d);
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    EXPECT_EQ(control->linkCount, 1);
    for (const Position& p : along(kTwo)) EXPECT_TRUE(near(frame, p, colourOf(c.colour))) << p[0];
    // Nothing well above or below the link.
    const std::array<int, 2> mid = project({0, 0, 50});
    EXPECT_EQ(rgb(frame[size_t(std::min(mid[1] + 30, kSize - 1)) * kSize + size_t(mid[0])]), kBackground);
    EXPECT_EQ(rgb(frame[size_t(std::max(mid[1] - 30, 0)) * kSize + size_t(mid[0])]), kBackground);
  }
}

TEST_P(CxcLinkPixels, MaterialScalesAndTheThreshold) {
  struct Case {
    int scale;
    double value, low;
    std::array<int, 3> colour;  // {-1, ..} no link
  } cases[] = {
      {0, -0.8, 0.5, {128, 128, 128}},  // one material
      {1, 0.8, 0.5, {230, 0, 0}},       // positive
      {1, 0.0, 0.0, {0, 0, 230}},       // zero is negative
      {1, 0.4, 0.5, {-1, 0, 0}},        // below the threshold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " value " << c.value);
    LinkData d(kTwo);
    d.addClass(0, 2, [&](int, int, int) { return c.value; });
    control->showSensors = 0;
    control->showInfo = 0;
    control->colourScale = c.scale;
    control->lowLimit = c.low;
    const std::vector<std::uint32_t> frame = paint(d);
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    const std::array<int, 2> mid = project({0, 0, 50});
    if (c.colour[0] < 0) {
      EXPECT_EQ(control->linkCount, 0);
      EXPECT_EQ(rgb(frame[size_t(mid[1]) * kSize + size_t(mid[0])]), kBackground);
      continue;
    }
    EXPECT_EQ(control->linkCount, 1);
    // The materials are fractions of 255 (0.5, 0.9): one step of rounding either way.
    const std::array<int, 3> got = rgb(frame[size_t(mid[1]) * kSize + size_t(mid[0])]);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], c.colour[size_t(k)], 1) << k;
  }
}

TEST_P(CxcLinkPixels, TheInformationLinesOfAFrameAreHandedOverInOrder) {
  LinkData d(kTwo);
  CSnsCohDataqv* data = d.addClass(0, 3, [](int r, int c, int t) { return r == c ? 1.0 : 0.6 + 0.1 * t; }, 0, 1);
  data->computeInfo = "coh 8-12 Hz";
  data->getSnsCohRange(data->valueMin, data->valueMax, false, 0, 0, 1);
  control->m_iShowMegSelMark = 1;
  d.trial()->setCurrentChannel(1);
  paint(d);
  ASSERT_EQ(control->m_infoLines.size(), 4u);
  const auto& l = control->m_infoLines;
  EXPECT_EQ(l[0].text, CString("Wrt(0.0,0.0,0.0;0.0,0.0,0.0) "));
  EXPECT_EQ(l[0].placement, 0u);
  EXPECT_EQ(l[1].text, CString("Active CxC Type:coh 8-12 Hz; Connect:1->100"));
  EXPECT_EQ(l[1].placement, 2u);
  EXPECT_EQ(l[1].colour, control->infoColour);
  CString third;
  third.Format("2x2->3\t(%0.3f %0.3f %0.3f)", data->valueMin, data->valueMean, data->valueMax);
  EXPECT_EQ(l[2].text, third);
  EXPECT_EQ(l[2].placement, 8u);
  EXPECT_EQ(l[3].text, CString("S1:(60.0000;0.0000;50.0000)"));
  EXPECT_EQ(l[3].placement, 10u);
  // Without the mark the dewar line; at the link limit line 2 takes the limit colour.
  control->m_iShowMegSelMark = 0;
  control->maxLinks = 1;
  paint(d);
  ASSERT_EQ(control->m_infoLines.size(), 4u);
  EXPECT_EQ(control->m_infoLines[1].colour, control->limitColour);
  EXPECT_EQ(control->m_infoLines[3].text.Left(6), CString("Dewar("));
  // A class without data: nothing drawn and not even the first line.
  control->cohClass = 2;
  paint(d);
  EXPECT_TRUE(control->m_infoLines.empty());
}

TEST_P(CxcLinkPixels, TheLinkLimitStopsLinkingButNotTheSensors) {
  // Thirty sensors on a ring, every pair 0.9 and the threshold 0: 29 + 28 + 27 + 16 links.
  std::vector<Position> ring;
  for (int i = 0; i < 30; ++i) ring.push_back({80 * std::cos(i * 0.2094), 80 * std::sin(i * 0.2094), 60});
  LinkData d(ring);
  d.addClass(0, 2, [](int, int, int) { return 0.9; });
  control->lowLimit = -0.2;
  paint(d);
  EXPECT_EQ(control->linkCount, 100);
  EXPECT_EQ(control->lowLimit, 0.0);  // raised and kept
  EXPECT_EQ(control->drawLinksAllPairs(), 1);  // the sensors after the limit are still drawn
  control->showSensors = 0;
  EXPECT_EQ(control->drawLinksAllPairs(), 0);
  EXPECT_EQ(control->linkCount, 100);
  control->maxLinks = 1000;
  EXPECT_EQ(control->drawLinksAllPairs(), 1);
  EXPECT_EQ(control->linkCount, 30 * 29 / 2);
}

TEST_P(CxcLinkPixels, SeedModeLinksTheSeedRowOnly) {
  // Seed 1 of three; only pairs with the seed are linked, never the seed with itself.
  LinkData d({{-60, 0, 50}, {60, 0, 50}, {0, 60, 50}});
  CSnsCohDataqv* data = d.addClass(0, 2, [](int, int, int) { return 0.9; });
  data->currentRow = 1;
  control->allSensors = 0;
  control->showInfo = 0;
  control->colourScale = 1;
  const std::vector<std::uint32_t> frame = paint(d);
  EXPECT_EQ(control->linkCount, 2);
  EXPECT_TRUE(near(frame, {0, 0, 50}, {230, 0, 0}) || near(frame, {0, 0, 50}, {229, 0, 0}));  // 0-1 through the seed
  EXPECT_EQ(rgb(frame[size_t(project({-30, 30, 50})[1]) * kSize + size_t(project({-30, 30, 50})[0])]),
            kBackground);  // no 0-2 link
  // With the dataset's link switch off only the seed's sensor is drawn.
  CDatasetDisplay display = d.data->getDisplaySettings();
  display.sensors.showConnect3D = 0;
  d.data->setDisplaySettings(display);
  EXPECT_EQ(control->drawLinksSeed(), 0);
  EXPECT_EQ(control->linkCount, 0);
  // The limit bounds the seed's links too, a limit of 0 included.
  display.sensors.showConnect3D = 1;
  d.data->setDisplaySettings(display);
  for (INT64 limit : {1, 0}) {
    control->maxLinks = limit;
    EXPECT_EQ(control->drawLinksSeed(), 0);
    EXPECT_EQ(control->linkCount, limit);
  }
}

TEST_P(CxcLinkPixels, ASensorOnTheSubjectsLeftIsDrawnOnTheViewersRight) {
  // A head frame point (x to the nasion, y to the left ear) shows at display (y, z, -x): a link
  // from the midline to the left ear lies right of the image centre, looking at the face.
  const std::vector<Position> half = {{0, 0, 50}, {70, 0, 50}};
  LinkData d(half);
  d.addClass(0, 2, [](int, int, int) { return 0.9; });
  control->showSensors = 0;
  control->showInfo = 0;
  control->colourScale = 0;
  const std::vector<std::uint32_t> frame = paint(d, 8.0);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  const int row = project({35, 0, 50})[1];
  int left = 0, right = 0;
  for (int x = 0; x < kSize; ++x)
    if (rgb(frame[size_t(row) * kSize + size_t(x)]) != kBackground) (x < kSize / 2 - 2 ? left : right) += 1;
  EXPECT_GT(right, kSize / 8);
  EXPECT_EQ(left, 0);
}

TEST_P(CxcLinkPixels, TheEegControlLinksElectrodes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  LinkData d({{nan, 0, 0}, {nan, 0, 0}});
  for (int c = 0; c < 2; ++c) {
    CMDChannelqv* channel = d.trial()->getChannel(c);
    ASSERT_EQ(channel->setGeomType(CMDChannel::geomEEGElectrode), 1);
    CEEGelectrodeqv* e = channel->getEegElectrode(0);
    ASSERT_NE(e, nullptr);
    for (int k = 0; k < 3; ++k) e->position[k] = kTwo[size_t(c)][size_t(k)];
  }
  d.addClass(0, 2, [](int, int, int) { return 0.8; });
  make(std::make_unique<CStaticEegCxc3DWaveqv>());
  control->colourScale = 2;
  control->polarityView = 1;
  control->m_iShowEegSelMark = 1;
  d.trial()->setCurrentChannel(1);
  const std::vector<std::uint32_t> frame = paint(d);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_EQ(control->linkCount, 1);
  const CADRindex2Colorqv m;
  for (const Position& p : along(kTwo)) EXPECT_TRUE(near(frame, p, colourOf(m.red256[153]))) << p[0];
  ASSERT_EQ(control->m_infoLines.size(), 4u);
  EXPECT_EQ(control->m_infoLines[3].text, CString("S1:(60.0000;0.0000;50.0000)"));
  EXPECT_NE(control->getNetworkStatistics(true).Find("Total Connections: 2 "), -1);
  // The MEG control finds no sensor on these channels.
  CStaticChnlCoh3D meg;
  meg.setCbfGetMEGData(&d.list);
  EXPECT_EQ(meg.getNetworkStatistics(true), CString("No network connection"));
}

INSTANTIATE_TEST_SUITE_P(Profiles, CxcLinkPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
