// Sensor picking on an engine drawn on surfaceless EGL: a click on each projected sensor or
// electrode makes its channel current, the nearer of two overlapping sensors wins, a click on
// empty space changes nothing, and only what is drawn can be picked.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include "afxui/Wnd.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace DirectX;

constexpr int kWidth = 64, kHeight = 48;

class SensorPick : public enginetest::EngineOnProvider {
 protected:
  void SetUp() override {
    enginetest::EngineOnProvider::SetUp();
    if (IsSkipped()) return;
    engine.reset();
    window.ShowWindow(SW_SHOW);
    control = std::make_unique<CStatD3DMqv>();
    ASSERT_TRUE(control->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &window,
                                1000));
    ASSERT_EQ(control->snsSrc3Dinit(&window), 1);
    control->setCbfGetMEGData(&data.list);
    // The measuring MEG sensors apart in the view; the reference sensor (channel 1) is not drawn.
    place(0, -150, 60, 0);
    place(2, 140, 80, 50);
    place(5, 0, -120, -40);
    place(1, 0, 0, 0);
    CMMaterialqv grey;
    grey.initMaterialDAS(0.5f, 0.5f, 0.5f);
    CMBasicShapeqv& s = control->m_basicShape;
    ASSERT_EQ(s.makeMCube(40, 40, 40, &grey), 0);
    ASSERT_EQ(s.makeMSphere(40, 16, 16, &grey), 0);
    ASSERT_EQ(s.makeMTorus(16, 60, 16, 16, &grey), 0);
  }
  void TearDown() override {
    control.reset();
    enginetest::EngineOnProvider::TearDown();
  }
  CMDTrialqv* trial() { return data.data->getTrialqv(-1); }
  void place(int channel, double x, double y, double z) {
    trial()->getChannel(channel)->getMEGSensorqv()->getCoil(0)->setCoilPosition(x, y, z);
  }
  // The client pixel of a scene point under the engine's camera and world.
  CPoint projected(double x, double y, double z) {
    CM3Dqv& e = *control->m_pM3D;
    const XMMATRIX world = XMLoadFloat4x4(e.arcBall().getWorldMtxRT());
    const XMMATRIX wvp = XMMatrixMultiply(
        XMMatrixMultiply(world, XMLoadFloat4x4(&e.camera().viewMatrix())), XMLoadFloat4x4(&e.camera().projMatrix()));
    const XMVECTOR ndc = XMVector3TransformCoord(XMVectorSet(float(x), float(y), float(z), 1), wvp);
    const XMVECTOR p = XMVectorSet((XMVectorGetX(ndc) + 1) / 2 * kWidth, (1 - XMVectorGetY(ndc)) / 2 * kHeight, 0, 0);
    return CPoint(int(std::lround(XMVectorGetX(p))), int(std::lround(XMVectorGetY(p))));
  }
  int current() { return trial()->getCurntChnlIndx(); }

  std::unique_ptr<CStatD3DMqv> control;
  sensortest::DatasetList data;
};

struct Sensor {
  int channel;
  double x, y, z;
};
const Sensor kSensors[] = {{0, -150, 60, 0}, {2, 140, 80, 50}, {5, 0, -120, -40}};

TEST_P(SensorPick, AClickOnEachProjectedSensorPicksItWithBothRaysInTheWorldsTurn) {
  const Sensor* sensors = kSensors;
  for (int shape : {0, 1})
    for (bool viewRayOnce : {false, true})
      for (bool turned : {false, true}) {
        control->m_iCoilShape = shape;
        control->m_pM3D->arcBall().setRotateWorld(0, turned ? 30.0f : 0.0f, 0);
        for (int i = 0; i < 3; ++i) {
          const Sensor& s = sensors[i];
          trial()->setCurrentChannel(s.channel == 0 ? 2 : 0);
          const CPoint at = projected(s.x, s.y, s.z);
          const int picked = viewRayOnce ? control->pick3DSnsr01(at) : control->pick3DSnsr02(at);
          EXPECT_EQ(picked, 1) << "shape " << shape << " once " << viewRayOnce << " turned " << turned << " channel "
                               << s.channel;
          EXPECT_EQ(current(), s.channel) << "shape " << shape << " once " << viewRayOnce << " turned " << turned;
        }
      }
}

TEST_P(SensorPick, ARingCoilIsTurnedAboutItsAxisSoItsHoleIsNotAHit) {
  // The ring is made about +Y; turned a quarter about x it faces the eye, and its centre is its
  // hole.
  control->m_iCoilShape = 2;
  CBscMagSnsqv* coil = trial()->getChannel(2)->getMEGSensorqv()->getCoil(0);
  coil->rotAxis[0] = 1;
  coil->rotAxis[1] = coil->rotAxis[2] = 0;
  coil->rotAngleRad = std::acos(0.0);
  for (bool viewRayOnce : {false, true}) {
    auto pick = [&](CPoint at) { return viewRayOnce ? control->pick3DSnsr01(at) : control->pick3DSnsr02(at); };
    trial()->setCurrentChannel(0);
    EXPECT_EQ(pick(projected(140, 80, 50)), 0) << viewRayOnce;
    EXPECT_EQ(pick(projected(140 + 26, 80, 50)), 1) << viewRayOnce;
    EXPECT_EQ(current(), 2);
  }
  // Unturned, the ring lies edge-on across the line of sight and its centre is hit.
  coil->rotAngleRad = 0;
  trial()->setCurrentChannel(0);
  EXPECT_EQ(control->pick3DSnsr02(projected(140, 80, 50)), 1);
  EXPECT_EQ(current(), 2);
}

TEST_P(SensorPick, TheNearerOfTwoOverlappingSensorsWinsAndEmptySpaceChangesNothing) {
  // Sensor 5 on the line from the eye to sensor 0, halfway there: both cover the same pixel.
  const XMFLOAT3 eye = control->m_pM3D->camera().eye();
  place(5, (-150 + eye.x) / 2, (60 + eye.y) / 2, (0 + eye.z) / 2);
  const CPoint at = projected(-150, 60, 0);
  trial()->setCurrentChannel(2);
  ASSERT_EQ(control->pick3DSnsr02(at), 1);
  EXPECT_EQ(current(), 5);
  // Behind the farther one now: sensor 0 wins.
  place(5, -150 + (-150 - eye.x) / 2, 60 + (60 - eye.y) / 2, (0 - eye.z) / 2);
  trial()->setCurrentChannel(2);
  ASSERT_EQ(control->pick3DSnsr02(at), 1);
  EXPECT_EQ(current(), 0);

  trial()->setCurrentChannel(2);
  EXPECT_EQ(control->pick3DSnsr02(CPoint(2, 2)), 0);
  EXPECT_EQ(control->pick3DSnsr01(CPoint(2, 2)), 0);
  EXPECT_EQ(current(), 2);
}

TEST_P(SensorPick, OnlyDrawnSensorsArePickedAndElectrodesFollowTheirOwnSwitch) {
  // The reference sensor at the origin is picked only with every MEG channel shown.
  const CPoint origin = projected(0, 0, 0);
  trial()->setCurrentChannel(0);
  EXPECT_EQ(control->pick3DSnsr02(origin), 0);
  control->m_iAllMegChnl = 1;
  EXPECT_EQ(control->pick3DSnsr02(origin), 1);
  EXPECT_EQ(current(), 1);

  // Hidden MEG sensors cannot be picked.
  CDatasetDisplay d = data.data->getDisplaySettings();
  d.sensors.showSensors = 0;
  data.data->setDisplaySettings(d);
  trial()->setCurrentChannel(0);
  EXPECT_EQ(control->pick3DSnsr02(projected(140, 80, 50)), 0);
  EXPECT_EQ(current(), 0);

  // An electrode is picked with the MEG sensors hidden; its own switch hides it.
  CMDChannelqv* e1 = trial()->getChannel(3);
  ASSERT_EQ(e1->setGeomType(CMDChannel::geomEEGElectrode), 1);
  e1->setChannelType(302);
  CEEGelectrodeqv* electrode = e1->getEegElectrode(0);
  ASSERT_NE(electrode, nullptr);
  electrode->position[0] = 60;
  electrode->position[1] = -30;
  electrode->position[2] = 0;
  control->m_iSnsType = 1;
  for (int shape : {1, 0}) {
    control->m_iEltShape = shape;
    trial()->setCurrentChannel(0);
    EXPECT_EQ(control->pick3DSnsr02(projected(60, -30, 0)), 1) << shape;
    EXPECT_EQ(current(), 3) << shape;
    trial()->setCurrentChannel(0);
    EXPECT_EQ(control->pick3DSnsr01(projected(60, -30, 0)), 1) << shape;
    EXPECT_EQ(current(), 3) << shape;
  }
  d = data.data->getDisplaySettings();
  d.electrodes.showElectrodes = 0;
  data.data->setDisplaySettings(d);
  trial()->setCurrentChannel(0);
  EXPECT_EQ(control->pick3DSnsr02(projected(60, -30, 0)), 0);
  EXPECT_EQ(current(), 0);

  // Another kind picks nothing; the pick object is made once and cleaned.
  control->m_iSnsType = 2;
  EXPECT_EQ(control->pick3DSnsr02(origin), 0);
  EXPECT_NE(control->m_pPick, nullptr);
  EXPECT_EQ(control->cleanD3DPick(), 1);
  EXPECT_EQ(control->m_pPick, nullptr);
}

TEST_P(SensorPick, FiducialMarksAreDrawnAtTheirPoints) {
  // One EEG fiducial far left of the centre, drawn in red on black.
  CFiducialqv* set = data.data->getFidWorkEeg();
  for (CFiduciaryPtqv& p : set->fidPt) p.isSet = 0;
  CFiduciaryPtqv& nasion = set->fidPt[CFiducial::kNasion];
  nasion.setFidPtPosition(-120, 0, 0);
  nasion.isSet = 1;
  const double red[4] = {1, 0, 0, 1};
  std::copy(red, red + 4, nasion.colorRGBA);
  set->setAllFiducialSize3D(40);
  set->showFids = 1;
  control->m_iSnsType = 1;
  CM3Dqv& e = *control->m_pM3D;
  e.setClearColor255(0, 0, 0);
  e.m_bShowXYZ = 0;
  ASSERT_EQ(e.rendB(), 0);
  EXPECT_EQ(control->rendSnsFidPts(), 1);
  e.rendE();
  const std::vector<std::uint32_t> p =
      enginetest::pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  ASSERT_EQ(p.size(), size_t(kWidth) * kHeight);
  auto at = [&](CPoint c) { return p[size_t(c.y) * kWidth + c.x] & 0xFFFFFFu; };
  // Lit, the mark is not a flat red; it is drawn where its point is and nowhere else.
  const std::uint32_t mark = at(projected(-120, 0, 0));
  EXPECT_GT(int(mark & 0xFF), 40);
  EXPECT_GE(int(mark & 0xFF), int((mark >> 16) & 0xFF));
  EXPECT_EQ(at(projected(0, 0, 0)), 0u);
  EXPECT_EQ(at(projected(120, 0, 0)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SensorPick, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

TEST(SensorPickWithoutEngine, NothingIsPicked) {
  sensortest::DatasetList data;
  CStatD3DMqv control;
  control.setCbfGetMEGData(&data.list);
  EXPECT_EQ(control.pick3DSnsr02(CPoint(1, 1)), 0);
  EXPECT_EQ(control.pick3DSnsr01(CPoint(1, 1)), 0);
  EXPECT_EQ(control.m_pPick, nullptr);
}

}  // namespace
