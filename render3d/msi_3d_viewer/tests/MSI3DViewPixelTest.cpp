// The MSI 3D view painted on EGL into a 256 x 256 frame with every light off: a sensor lands at
// the projection of its coil, a sensor on the subject's left (CTF +y) shows on the right of the
// frame as the eye in front of the face sees it, and one paint hands the engine exactly the
// overlay texts of its layers.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "d3d11gl/EglContextProvider.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

class MSI3DViewPixels : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.MoveWindow(0, 0, kSize, kSize, FALSE);
    window.ShowWindow(SW_SHOW);
    view = std::make_unique<CStaticMSI3DViewqv>();
    ASSERT_TRUE(
        view->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), &window, 1000));
    view->m_pWndOwner = &window;
    view->setCbfGetMEGData(&data.list);
    // Only channel 0 is drawn: the others are dropped by the sensor filter.
    for (int c = 1; c < sensortest::kChannelCount; ++c) data.data->setGoodChnl4Alltrials(c, 0);
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.kept.afterSensorSwitches[0] = 1;  // colour by value
    d.kept.afterSensorSwitches[1] = 0;  // no directions
    d.sensors.coilSize3D = 12;
    d.electrodes.showSeegProbes = 0;
    data.data->setDisplaySettings(d);
    CSnsColourScale3D s;
    s.stdMin = 0;
    s.stdMax = 510;
    ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 0, s));
    double* samples = data.data->getMDTrial(0)->getChannMEGData(0);
    for (int i = 0; i < 8; ++i) samples[i] = 300.5;  // positive entry 300: bright red
    view->m_iCoilShape = 1;                          // a sphere: its middle is covered
  }
  void TearDown() override {
    view.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  // The sensor's coil at a display position.
  void place(double x, double y, double z) {
    data.data->getMDTrial(0)->getChannel(0)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  }
  // Paints one frame (the first paint makes the scene; the lights are then turned off and it
  // is painted again); its pixels, rows from the bottom.
  std::vector<std::uint32_t> paint() {
    if (!view->m_pM3D) {
      EXPECT_EQ(view->paintMSI(), 1) << (messages.count() ? messages.last().toUtf8() : "");
      if (!view->m_pM3D) return {};
      CM3Dqv& e = *view->m_pM3D;
      e.setClearColor255(0, 0, 0);
      e.m_bShowXYZ = 0;
      for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
      e.m_light.m_light.globalAmbient = {0, 0, 0, 1};
    }
    EXPECT_EQ(view->paintMSI(), 1);
    CM3Dqv& e = *view->m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  // The centroid (column, row from the bottom) of the lit pixels; false when none is lit.
  static bool centroid(const std::vector<std::uint32_t>& frame, double& col, double& row) {
    double sx = 0, sy = 0, n = 0;
    for (int r = 0; r < kSize; ++r)
      for (int c = 0; c < kSize; ++c)
        if (frame[size_t(r) * kSize + size_t(c)] & 0xFFFFFFu) sx += c + 0.5, sy += r + 0.5, n += 1;
    if (n == 0) return false;
    col = sx / n;
    row = sy / n;
    return true;
  }
  // Where the point projects with the frame's world, view and projection (row from the bottom).
  void project(double x, double y, double z, double& col, double& row) const {
    const CM3Dqv& e = *view->m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    col = (clip.x / clip.w + 1) / 2 * kSize;
    row = (clip.y / clip.w + 1) / 2 * kSize;
  }

  sensortest::DatasetList data;
  std::unique_ptr<CStaticMSI3DViewqv> view;
};

TEST_P(MSI3DViewPixels, ASensorIsDrawnAtTheProjectionOfItsCoil) {
  // The world turned and moved, so that the world transform takes part.
  const double points[][3] = {{0, 0, 0}, {60, -40, 20}, {-80, 70, -30}};
  bool first = true;
  for (const auto& p : points) {
    place(p[0], p[1], p[2]);
    if (first) {
      paint();
      ASSERT_NE(view->m_pM3D, nullptr);
      view->m_pM3D->arcBall().setRotateWorld(20, -35, 10);
      first = false;
    }
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    double col = 0, row = 0, wantCol = 0, wantRow = 0;
    ASSERT_TRUE(centroid(frame, col, row)) << p[0] << " " << p[1] << " " << p[2];
    project(p[0], p[1], p[2], wantCol, wantRow);
    EXPECT_NEAR(col, wantCol, 2.0) << p[0] << " " << p[1] << " " << p[2];
    EXPECT_NEAR(row, wantRow, 2.0) << p[0] << " " << p[1] << " " << p[2];
    // The sensor's value colour: positive entry 300, red with a little green.
    const std::uint32_t middle = frame[size_t(std::lround(row - 0.5)) * kSize + size_t(std::lround(col - 0.5))];
    EXPECT_EQ(middle & 0xFF, 255u);
    EXPECT_EQ((middle >> 16) & 0xFF, 0u);
  }
}

TEST_P(MSI3DViewPixels, TheSubjectsLeftShowsOnTheRightSeenFromTheFront) {
  // CTF positions in millimetres (x nasion, y left ear, z up) and the side they show on, the
  // eye in front of the face: CTF (x, y, z) is display (y, z, -x).
  struct Case {
    double ctf[3];
    int right;  // +1 right half, -1 left half, 0 middle column
    int up;     // +1 upper half, -1 lower half, 0 middle row
  } cases[] = {
      {{0, 80, 0}, +1, 0},
      {{0, -80, 0}, -1, 0},
      {{0, 0, 80}, 0, +1},
      {{30, 50, -60}, +1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "CTF " << c.ctf[0] << " " << c.ctf[1] << " " << c.ctf[2]);
    place(c.ctf[1], c.ctf[2], -c.ctf[0]);
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    double col = 0, row = 0;
    ASSERT_TRUE(centroid(frame, col, row));
    const double half = kSize / 2.0;
    if (c.right == 0) {
      EXPECT_NEAR(col, half, 2.0);
    } else {
      EXPECT_GT((col - half) * c.right, 20.0);
    }
    if (c.up == 0) {
      EXPECT_NEAR(row, half, 2.0);
    } else {
      EXPECT_GT((row - half) * c.up, 20.0);
    }
  }
}

TEST_P(MSI3DViewPixels, APaintHandsTheEngineItsOverlayTexts) {
  data.data->getHeadLocationDataset()->setSensorLocation(0, 12, -3);
  view->m_iShowInfo = 1;
  // The volumetric network switched on before any renderer exists: drawn as nothing, no failure.
  view->m_iShowNeuronet = 1;
  place(0, 0, 0);
  std::vector<std::uint32_t> frame = paint();
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_EQ(view->getVICS3Drenderqv(0), nullptr);
  ASSERT_EQ(view->m_lastOverlay.size(), 2u);
  EXPECT_EQ(view->m_lastOverlay[0].text, CString("Wrt(0.0,0.0,0.0;0.0,0.0,0.0) "));
  EXPECT_EQ(view->m_lastOverlay[1].text, CString("Dewar(0,12,-3;0,0,0)"));
  EXPECT_EQ(view->m_lastOverlay[1].placement, 10u);

  // Without a dataset the frame is empty and only the world line is composed.
  CArrayMEDataSetqv empty;
  view->setCbfGetMEGData(&empty);
  frame = paint();
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  double col = 0, row = 0;
  EXPECT_FALSE(centroid(frame, col, row));
  ASSERT_EQ(view->m_lastOverlay.size(), 1u);
  EXPECT_EQ(view->m_lastOverlay[0].placement, 0u);
}

TEST_P(MSI3DViewPixels, EachDatasetSwitchShowsItsLayer) {
  // The MEG sensor on the left, an EEG electrode (channel 3) on the right.
  place(-60, 0, 0);
  CMDChannelqv* channel = data.data->getMDTrial(0)->getChannel(3);
  ASSERT_EQ(channel->setGeomType(CMDChannel::geomEEGElectrode), 1);
  CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
  ASSERT_NE(electrode, nullptr);
  electrode->position[0] = 60;
  electrode->position[1] = electrode->position[2] = 0;
  data.data->setGoodChnl4Alltrials(3, 1);
  double* samples = data.data->getMDTrial(0)->getChannMEGData(3);
  for (int i = 0; i < 8; ++i) samples[i] = 300.5;  // not black on the EEG scale
  CSnsColourScale3D s;
  s.stdMin = 0;
  s.stdMax = 510;
  ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 1, s));
  CDatasetDisplay d = data.data->getDisplaySettings();
  d.electrodes.size = 12;
  data.data->setDisplaySettings(d);
  struct Case {
    int sensors, electrodes;
  } cases[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sensors " << c.sensors << " electrodes " << c.electrodes);
    d = data.data->getDisplaySettings();
    d.sensors.showSensors = c.sensors;
    d.electrodes.showElectrodes = c.electrodes;
    data.data->setDisplaySettings(d);
    const std::vector<std::uint32_t> frame = paint();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    for (int side : {-1, 1}) {
      double col = 0, row = 0;
      project(side * 60.0, 0, 0, col, row);
      const bool lit = frame[size_t(row) * kSize + size_t(col)] & 0xFFFFFFu;
      EXPECT_EQ(lit, side < 0 ? c.sensors != 0 : c.electrodes != 0) << "side " << side;
    }
  }
}

TEST_P(MSI3DViewPixels, RefreshAutofitAndEscapeKeepTheSceneUsable) {
  place(0, 0, 0);
  ASSERT_EQ(paint().size(), size_t(kSize) * kSize);

  // A rebuilding refresh makes the scene again on the view and marks the sources.
  EXPECT_EQ(view->m_cbfRefresh(true), 1);
  EXPECT_EQ(view->m_iSourceRefresh, 1);
  EXPECT_EQ(view->m_iInitialized, 1);
  EXPECT_EQ(view->_06restoreD3DDeviceMSI(), 1);
  double col = 0, row = 0;
  std::vector<std::uint32_t> frame = paint();
  ASSERT_TRUE(centroid(frame, col, row));
  EXPECT_NEAR(col, kSize / 2.0, 2.0);

  // Autofit takes the new client size for the back buffer.
  view->MoveWindow(0, 0, 128, 96, FALSE);
  view->SendMessage(WM_COMMAND, WPARAM(CStaticMSI3DViewqv::ID_VIEW_AUTOFIT), 0);
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_EQ(view->paintMSI(), 1);
  CM3Dqv& e = *view->m_pM3D;
  D3D11_TEXTURE2D_DESC desc{};
  e.m_pBackBuffer->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 128u);
  EXPECT_EQ(desc.Height, 96u);

  // Escape, through the view's message filter, resets a turned world.
  e.arcBall().setRotateWorld(30, 40, 50);
  MSG key;
  key.hwnd = view->GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = VK_ESCAPE;
  EXPECT_TRUE(view->PreTranslateMessage(&key));
  float r[3] = {1, 1, 1};
  e.arcBall().getRotateWorld(r[0], r[1], r[2]);
  EXPECT_EQ(r[0], 0.0f);
  EXPECT_EQ(r[1], 0.0f);
  EXPECT_EQ(r[2], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MSI3DViewPixels,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
