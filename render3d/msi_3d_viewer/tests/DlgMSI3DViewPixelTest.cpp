// The MSI 3D viewer window on EGL: the view inside it draws the sensor where its coil projects,
// on the subject's side, and a drag in the window turns the world through the view, the
// pointer converted from window to view coordinates.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "afxui/MouseInput.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "render3d/msi_3d_viewer/tests/MSI3DViewFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using msi3dtest::kSize;
using D = CDlgMSI3DViewqv;

// The frame helpers of the view tests, on the view inside the window (the fixture's own view
// is not used).
class MSI3DViewerPixels : public msi3dtest::ViewOnEgl {
 protected:
  void SetUp() override {
    msi3dtest::ViewOnEgl::SetUp();
    if (IsSkipped()) return;
    view.reset();
    for (int c = 1; c < sensortest::kChannelCount; ++c) data.data->setGoodChnl4Alltrials(c, 0);
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.kept.afterSensorSwitches[0] = 1;
    d.kept.afterSensorSwitches[1] = 0;
    d.sensors.coilSize3D = 12;
    d.electrodes.showSeegProbes = 0;
    data.data->setDisplaySettings(d);
    CSnsColourScale3D s;
    s.stdMin = 0;
    s.stdMax = 510;
    ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(data.data, 0, s));
    double* samples = data.data->getMDTrial(0)->getChannMEGData(0);
    for (int i = 0; i < 8; ++i) samples[i] = 300.5;
    dlg = static_cast<D*>(face->showDlgMSI3DView(&data.list, nullptr, nullptr, nullptr));
    ASSERT_NE(dlg, nullptr);
    dlg->m_view.m_iCoilShape = 1;
    dlg->m_view.MoveWindow(viewAt.x, viewAt.y, kSize, kSize, FALSE);
  }
  void TearDown() override {
    face.reset();
    msi3dtest::ViewOnEgl::TearDown();
  }
  void place(double x, double y, double z) {
    data.data->getMDTrial(0)->getChannel(0)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, x, y, z);
  }
  // One unlit frame of the view; rows from the bottom.
  std::vector<std::uint32_t> paintWindowView() {
    CStaticMSI3DViewqv& v = dlg->m_view;
    if (!v.m_pM3D) {
      EXPECT_EQ(v.paintMSI(), 1) << (messages.count() ? messages.last().toUtf8() : "");
      if (!v.m_pM3D) return {};
      CM3Dqv& e = *v.m_pM3D;
      e.setClearColor255(0, 0, 0);
      e.m_bShowXYZ = 0;
      for (MeLIGHT11& l : e.m_light.m_light.meLit) l.bOnOff = 0;
      e.m_light.m_light.globalAmbient = {0, 0, 0, 1};
    }
    EXPECT_EQ(v.paintMSI(), 1);
    CM3Dqv& e = *v.m_pM3D;
    return enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  }
  void project(double x, double y, double z, double& col, double& row) const {
    const CM3Dqv& e = *dlg->m_view.m_pM3D;
    DirectX::XMFLOAT4 clip;
    DirectX::XMStoreFloat4(&clip, DirectX::XMVector4Transform(DirectX::XMVectorSet(float(x), float(y), float(z), 1),
                                                              e.m_World * e.m_View * e.m_Projection));
    col = (clip.x / clip.w + 1) / 2 * kSize;
    row = (clip.y / clip.w + 1) / 2 * kSize;
  }
  void expectAtProjection(double x, double y, double z) {
    const std::vector<std::uint32_t> frame = paintWindowView();
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    double col = 0, row = 0, wantCol = 0, wantRow = 0;
    ASSERT_TRUE(centroid(frame, col, row));
    project(x, y, z, wantCol, wantRow);
    EXPECT_NEAR(col, wantCol, 2.0);
    EXPECT_NEAR(row, wantRow, 2.0);
  }
  void mouse(UINT message, CPoint p) { dlg->SendMessage(message, MK_LBUTTON, MAKELPARAM(p.x, p.y)); }

  const CPoint viewAt{6, 40};
  sensortest::DatasetList data;
  std::unique_ptr<CMSI3DViewFaceqv> face = std::make_unique<CMSI3DViewFaceqv>();
  D* dlg = nullptr;
};

TEST_P(MSI3DViewerPixels, TheViewInTheWindowDrawsTheSensorOnTheSubjectsSide) {
  // CTF (0, 80, 0), the subject's left, is display (80, 0, 0): right of the middle.
  place(80, 0, 0);
  expectAtProjection(80, 0, 0);
  const std::vector<std::uint32_t> frame = paintWindowView();
  double col = 0, row = 0;
  ASSERT_TRUE(centroid(frame, col, row));
  EXPECT_GT(col - kSize / 2.0, 20.0);
  EXPECT_NEAR(row, kSize / 2.0, 2.0);
}

TEST_P(MSI3DViewerPixels, ADragInTheWindowTurnsTheWorldOfTheView) {
  place(60, 30, 0);
  expectAtProjection(60, 30, 0);
  ASSERT_EQ(dlg->m_view.m_iMouseMode, 301);
  const DirectX::XMMATRIX before = dlg->m_view.m_pM3D->m_World;
  // Pressed inside the view (window coordinates), dragged, released.
  const CPoint down(viewAt.x + 100, viewAt.y + 100);
  mouse(WM_LBUTTONDOWN, down);
  EXPECT_EQ(dlg->m_view.m_ptAnchor, CPoint(100, 100));
  mouse(WM_MOUSEMOVE, CPoint(down.x + 40, down.y + 25));
  mouse(WM_LBUTTONUP, CPoint(down.x + 40, down.y + 25));
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  paintWindowView();
  const DirectX::XMMATRIX after = dlg->m_view.m_pM3D->m_World;
  float change = 0;
  for (int r = 0; r < 4; ++r)
    change += std::fabs(DirectX::XMVectorGetX(DirectX::XMVector4Length(DirectX::XMVectorSubtract(after.r[r], before.r[r]))));
  EXPECT_GT(change, 1e-3f);
  // The sensor follows the turned world.
  expectAtProjection(60, 30, 0);

  // Outside the view nothing is captured and the world stays.
  const DirectX::XMMATRIX kept = dlg->m_view.m_pM3D->m_World;
  mouse(WM_LBUTTONDOWN, CPoint(2, 2));
  mouse(WM_MOUSEMOVE, CPoint(60, 60));
  mouse(WM_LBUTTONUP, CPoint(60, 60));
  paintWindowView();
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(DirectX::XMVectorGetX(DirectX::XMVector4Length(
                  DirectX::XMVectorSubtract(dlg->m_view.m_pM3D->m_World.r[r], kept.r[r]))),
              0.0f);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MSI3DViewerPixels, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
