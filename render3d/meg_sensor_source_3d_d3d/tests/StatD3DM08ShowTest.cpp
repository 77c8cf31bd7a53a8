// The control's engine and frames: the engine made on the control's window (and refused
// without one), a frame of the sensors read back, a derived view's scene drawn with the
// control's shapes and camera, Escape resetting what the next frame turns, and the surface
// update choosing between keeping, recolouring and rebuilding the fans.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM07Operation.h"

#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64, kHeight = 48;

bool isIdentity(DirectX::FXMMATRIX m) {
  DirectX::XMFLOAT4X4 f;
  DirectX::XMStoreFloat4x4(&f, m);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(f.m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-6f) return false;
  return true;
}

// The control as a child of the engine test's window, without an engine until it makes one.
class StatD3DMOnWindow : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.ShowWindow(SW_SHOW);
    control = std::make_unique<CStatD3DMqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window,
                                1000));
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  void init() {
    ASSERT_EQ(control->snsSrc3Dinit(&window), 1) << (messages.count() ? messages.last().toUtf8() : "");
  }
  std::vector<std::uint32_t> frame() {
    CM3Dqv& e = *control->m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  static std::uint32_t rgb(std::uint32_t p) { return p & 0xFFFFFFu; }

  std::unique_ptr<CStatD3DMqv> control;
  sensortest::DatasetList data;
};

TEST_P(StatD3DMOnWindow, TheEngineIsMadeOnTheControlsWindowWithTheSensorCamera) {
  init();
  CM3Dqv* engine = control->m_pM3D;
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(control->m_iInitialized, 1);
  EXPECT_TRUE(engine->m_pd3dDevice);
  EXPECT_EQ(control->m_basicShape.m_pEngine, engine);
  EXPECT_EQ(control->m_rcClient, CRect(0, 0, kWidth, kHeight));
  EXPECT_FLOAT_EQ(engine->camera().eye().z, -512.0f);
  EXPECT_EQ(engine->arcBall().GetWidth(), kWidth);
  // A second call keeps the engine it has.
  init();
  EXPECT_EQ(control->m_pM3D, engine);
}

TEST_P(StatD3DMOnWindow, WithoutAWindowTheEngineIsKeptButNotInitialised) {
  CStatD3DMqv bare;
  EXPECT_EQ(bare.snsSrc3Dinit(&window), 0);
  EXPECT_EQ(bare.m_iInitialized, 0);
  EXPECT_NE(bare.m_pM3D, nullptr);
  EXPECT_EQ(bare.m_basicShape.m_pEngine, nullptr);
  ASSERT_GE(messages.count(), 1u);
  EXPECT_EQ(messages.texts()[0], CString("The window for 3D render (device) must be defined!"));
}

TEST_P(StatD3DMOnWindow, ASensorFrameIsClearedToTheBackgroundAndPresented) {
  // No engine, or an engine without a device: nothing is drawn or presented.
  EXPECT_EQ(control->rendSnsMeaData(nullptr), 0);
  EXPECT_EQ(control->showSns(), 0);
  control->setM3D(new CM3Dqv);
  EXPECT_EQ(control->rendSnsMeaData(nullptr), 0);

  init();
  control->m_pM3D->setClearColor255(0, 0, 64);
  control->m_iShowSnsInfo = 1;
  ASSERT_EQ(control->rendSnsMeaData(data.data), 1);
  EXPECT_EQ(control->m_pMEGData, data.data);  // a dataset given becomes the current one
  EXPECT_EQ(control->m_pTrial, data.data->getCurrentTrialPt());
  const std::vector<std::uint32_t> p = frame();
  ASSERT_EQ(p.size(), size_t(kWidth) * kHeight);
  for (size_t i = 0; i < p.size(); ++i) ASSERT_EQ(rgb(p[i]), 0x400000u) << "pixel " << i;
  EXPECT_EQ(control->showSns(), 1);

  // Without a dataset given, the binding is refreshed first.
  control->m_pMEGData = nullptr;
  control->setCbfGetMEGData(nullptr);
  control->m_pArrayMEData = &data.list;
  ASSERT_EQ(control->rendSnsMeaData(nullptr), 1);
  EXPECT_EQ(control->m_pMEGData, data.data);
}

TEST_P(StatD3DMOnWindow, ADerivedViewDrawsItsSceneWithTheControlsShapesAndCamera) {
  init();
  CM3Dqv& e = *control->m_pM3D;
  e.setClearColor255(0, 0, 0);
  ASSERT_EQ(e.rendB(), 0);
  e.m_bShowXYZ = 0;
  CMMaterialqv red;
  red.initMaterialDAS(1, 0, 0);
  ASSERT_EQ(control->m_basicShape.makeMSphere(100, 16, 16, &red), 0);
  control->m_basicShape.fs02SphereDx11(DirectX::XMVectorSet(0, 0, 0, 1));
  e.rendE();
  const std::vector<std::uint32_t> p = frame();
  ASSERT_EQ(p.size(), size_t(kWidth) * kHeight);
  // A sphere 100 across, 512 in front of the eye with a 45 degree view, is about 11 pixels
  // across in the 48-pixel-high frame: the centre is drawn in red, the corners are not.
  const std::uint32_t centre = p[size_t(kHeight / 2) * kWidth + kWidth / 2];
  EXPECT_GT(int(centre & 0xFF), 60);
  EXPECT_EQ(int((centre >> 8) & 0xFF), 0);
  for (size_t i : {size_t(0), size_t(kWidth - 1), p.size() - 1, p.size() - kWidth}) EXPECT_EQ(rgb(p[i]), 0u);
  int drawn = 0;
  for (std::uint32_t v : p) drawn += rgb(v) != 0;
  EXPECT_GT(drawn, 50);
  EXPECT_LT(drawn, 200);
  EXPECT_EQ(control->showSns(), 1);
  EXPECT_EQ(control->releaseSnsCoilD3DAll(), 1);
}

TEST_P(StatD3DMOnWindow, EscapeResetsTheWorldTheNextFrameTurns) {
  init();
  CM3Dqv& e = *control->m_pM3D;
  e.arcBall().setRotateWorld(0, 90, 0);
  ASSERT_EQ(e.rendB(), 0);
  EXPECT_FALSE(isIdentity(e.m_World));
  MSG escape;
  escape.message = WM_KEYDOWN;
  escape.wParam = VK_ESCAPE;
  EXPECT_EQ(control->preTranslateMessage(&escape), 1);
  ASSERT_EQ(e.rendB(), 0);
  EXPECT_TRUE(isIdentity(e.m_World));
}

INSTANTIATE_TEST_SUITE_P(Profiles, StatD3DMOnWindow,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

TEST(StatD3DM08Show, SurfaceDrawingsTakeTheDatasetWhenNoneIsCurrent) {
  sensortest::DatasetList data;
  CStatD3DMqv c;
  c.m_pArrayMEData = &data.list;
  EXPECT_EQ(c.rendSnsCnt3D(), 0);
  EXPECT_EQ(c.m_pMEGData, data.data);
  c.m_pMEGData = nullptr;
  EXPECT_EQ(c.rendEltCnt3D(), 0);
  EXPECT_EQ(c.m_pMEGData, data.data);
}

TEST(StatD3DM08Show, FansAreKeptOnlyForTheSameTrialAndSelection) {
  sensortest::DatasetList data;
  CStatD3DMqv c;
  c.setCbfGetMEGData(&data.list);
  c.m_iSurfaceStyle = 0;
  EXPECT_EQ(c.checkSns3DRnd_SnsFan(data.data), 1);  // no surface shown: nothing to do
  EXPECT_EQ(c.checkSns3DRnd1(data.data), 1);
  c.m_iShowSurface = 1;
  c.m_iSnsType = 2;
  EXPECT_EQ(c.checkSns3DRnd_SnsFan(data.data), 0);

  // Plain fans made for this trial and the fitted selection stay as they are (1); any
  // difference sends them to be recoloured or rebuilt, which report on their own.
  ASSERT_EQ(data.data->setSelect(2, 5), 1);
  INT64 start = 0, end = 0;
  data.data->getSelect(start, end);
  c.m_llFitSelStart = start;
  c.m_llFitSelEnd = end;
  for (int kind : {0, 1}) {
    c.m_iSnsType = kind;
    CSnsFanPlainRec*& fans = kind == 0 ? c.m_pTriMegSnsVtx : c.m_pTriEegEltVtx;
    INT32& count = kind == 0 ? c.m_nTriMegSnsVtx : c.m_nTriEegEltVtx;
    fans = new CSnsFanPlainRec[sensortest::kChannelCount];
    count = sensortest::kChannelCount;
    EXPECT_EQ(c.checkSns3DRnd_SnsFan(data.data), 1) << kind;
    EXPECT_EQ(c.checkSns3DRnd1(data.data), 1) << kind;
    c.m_llFitSelEnd = end + 1;
    EXPECT_EQ(c.checkSns3DRnd_SnsFan(data.data), 0) << kind;
    c.m_llFitSelEnd = end;
    // Another dataset, or a fan array of another length: the ordered fans are rebuilt.
    CMEGDataqv* other = sensortest::makeDataset();
    EXPECT_EQ(c.checkSns3DRnd_SnsFan(other), 1) << kind;
    EXPECT_EQ(c.m_pMEGData, other);
    delete other;
    count = sensortest::kChannelCount - 1;
    EXPECT_EQ(c.checkSns3DRnd_SnsFan(data.data), 1) << kind;
    EXPECT_EQ(c.m_pMEGData, data.data);
    count = sensortest::kChannelCount;
  }
  // The owned fan arrays go with the control.
}

}  // namespace
