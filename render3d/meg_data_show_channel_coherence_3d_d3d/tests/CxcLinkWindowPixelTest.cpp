// The link window opened through the facade and drawn on EGL at 256 x 256, unlit: no link while
// the dataset's "Connect..." switch is off; after checking it (which applies the window) the
// link between the two sensors lies within 2 px of their projection in the one-material grey,
// and the view's information lines name the class.
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgWaveCxcCntmap.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/MEGDataShowChnlCohFace.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/tests/CxcLinkFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using cxclinktest::LinkData;
using cxclinktest::Position;
using D = CDlgWaveCxcCntmap;

constexpr int kSize = 256;
constexpr std::array<int, 3> kBackground = {30, 30, 30};
const std::vector<Position> kTwo = {{-60, 0, 50}, {60, 0, 50}};

class CxcLinkWindowPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    d = std::make_unique<LinkData>(kTwo);
    d->addClass(0, 2, [](int r, int c, int) { return r == c ? 1.0 : 0.8; });
    CDatasetDisplay display = d->data->getDisplaySettings();
    display.sensors.showConnect3D = 0;
    display.sensors.connectLineSize3D = 4.0;
    d->data->setDisplaySettings(display);
    face = std::make_unique<CMEGDataShowChnlCohFaceqv>();
  }
  void TearDown() override {
    face.reset();
    d.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // One unlit frame of the window's view; its pixels, rows bottom-up.
  std::vector<std::uint32_t> paint(CStaticCxcLink3D& v) {
    if (!v.m_pM3D) {
      EXPECT_EQ(v.snsSrc3Dinit(v.m_pWndOwner), 1) << (messages.count() ? messages.last().toUtf8() : "");
      v.m_iInitialized = 1;
    }
    CM3Dqv& e = *v.m_pM3D;
    e.setClearColor255(short(kBackground[0]), short(kBackground[1]), short(kBackground[2]));
    e.m_bShowXYZ = 0;
    for (MeLIGHT11& light : e.m_light.m_light.meLit) light.bOnOff = 0;
    e.m_light.setGlobalAmbient(1, 1, 1);
    EXPECT_EQ(v.paintFrame(), 1);
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  static std::array<int, 3> rgb(std::uint32_t p) { return {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)}; }
  static std::array<int, 2> project(CStaticCxcLink3D& v, const Position& p) {
    CM3Dqv& e = *v.m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(p[0]), float(p[1]),
                                                                                   float(p[2]), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    return {int((clip.x / clip.w + 1) / 2 * kSize), int((clip.y / clip.w + 1) / 2 * kSize)};
  }
  // Whether a pixel within 2 px of the point's projection has the colour, one step of rounding
  // allowed (the material is a fraction of 255).
  static bool near(CStaticCxcLink3D& v, const std::vector<std::uint32_t>& frame, const Position& p,
                   const std::array<int, 3>& colour) {
    const std::array<int, 2> at = project(v, p);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = at[0] + dx, y = at[1] + dy;
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) continue;
        const std::array<int, 3> got = rgb(frame[size_t(y) * kSize + size_t(x)]);
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && std::abs(got[size_t(k)] - colour[size_t(k)]) <= 1;
        if (same) return true;
      }
    return false;
  }

  std::unique_ptr<LinkData> d;
  std::unique_ptr<CMEGDataShowChnlCohFaceqv> face;
};

int notify(int, int) { return 1; }

TEST_P(CxcLinkWindowPixels, CheckingConnectAppliesAndDrawsTheLinkBetweenTheSensors) {
  ASSERT_EQ(face->showDlgMegWaveCxc3DAct(&d->list, &notify, nullptr), 1);
  CDlgMEGWaveCxcCntmap& w = *face->megWindow(0);
  CStaticCxcLink3D& v = w.m_view;
  v.MoveWindow(7, 7, kSize, kSize);
  // The load took the dataset's switch (off) and fitted the threshold to half of 0.8.
  EXPECT_EQ(testsupport::checkOf(w, D::IDC_SHOW_LINKS), 0);
  EXPECT_DOUBLE_EQ(v.lowLimit, 0.4);
  testsupport::setChecked(w, D::IDC_SHOW_SENSORS, 0);
  v.colourScale = 0;
  const Position middle = {0, 0, 50};
  std::vector<std::uint32_t> frame = paint(v);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_EQ(v.linkCount, 0);
  const std::array<int, 2> mid = project(v, middle);
  EXPECT_EQ(rgb(frame[size_t(mid[1]) * kSize + size_t(mid[0])]), kBackground);

  testsupport::setChecked(w, D::IDC_SHOW_LINKS, 1);
  EXPECT_EQ(d->data->getDisplaySettings().sensors.showConnect3D, 1);
  frame = paint(v);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_EQ(v.linkCount, 1);
  for (double f : {0.25, 0.5, 0.75}) {
    const Position p = {kTwo[0][0] + f * (kTwo[1][0] - kTwo[0][0]), 0, 50};
    EXPECT_TRUE(near(v, frame, p, {128, 128, 128})) << f;
  }
  EXPECT_EQ(rgb(frame[size_t(std::min(mid[1] + 30, kSize - 1)) * kSize + size_t(mid[0])]), kBackground);
  ASSERT_GE(v.m_infoLines.size(), 2u);
  EXPECT_EQ(v.m_infoLines[1].text.Left(12), CString("Active CxC T"));

  // "Refresh" makes the scene anew; the link is drawn as before.
  w.SendMessage(WM_COMMAND, D::ID_REFRESH);
  EXPECT_EQ(v.m_iInitialized, 1);
  frame = paint(v);
  EXPECT_EQ(v.linkCount, 1);
  EXPECT_TRUE(near(v, frame, middle, {128, 128, 128}));

  // A threshold above the link's value, applied, takes the link away.
  testsupport::typeInto(w, D::IDC_THRESHOLD, "0.85");
  testsupport::clickButton(w, D::IDC_APPLY);
  frame = paint(v);
  EXPECT_EQ(v.linkCount, 0);
  EXPECT_EQ(rgb(frame[size_t(mid[1]) * kSize + size_t(mid[0])]), kBackground);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CxcLinkWindowPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
