// The OpenGL sensor control on the sensor fixture, drawn into a compatibility target with the
// light off and the view turned so that the coil normals (along z) run along the screen's x.
#include "render3d/meg_sensor_source_3d_gl/Static3DM.h"

#include "afxui/Wnd.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/EglContextProvider.h"
#include "afxui/WndClass.h"
#include "dataset/megdata/MEGDataState.h"
#include "render3d/gl/GL4d.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(Static3DMColour, ThresholdClasses) {
  CStatic3DM02Coils c;
  const struct {
    double v;
    int want;
  } cases[] = {{5, 2}, {1.0001, 2}, {1, 0}, {0, 0}, {-1, 0}, {-1.0001, 1}, {-5, 1}};
  for (const auto& k : cases) EXPECT_EQ(c._c22setColor(k.v, 1, -1, 0, 0), k.want) << k.v;
}

// Screen (x, y) = world (z, y): a turn of 90 degrees about y.
void lookAlongX() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotated(90, 0, 1, 0);
}

void setSwitches(CMEGDataqv& data, int showSensors, int showDirection, double length) {
  CDatasetDisplay d = data.getDisplaySettings();
  d.sensors.showSensors = showSensors;
  d.kept.afterSensorSwitches[1] = showDirection;
  d.sensors.directionMarkSizes3D[0] = length;
  d.sensors.directionMarkSizes3D[1] = 1;
  d.sensors.coilSize3D = 2;
  data.setDisplaySettings(d);
}

// Measurement channels M1 (1, 2, 3), M2 (7, 8, 9), M3 (-1.5, 0.25, 10); reference R1 (4, 5, 6).
TEST(Static3DMSensors, DirectionLinesOfTheChosenChannels) {
  GLFID_SCENE_OR_SKIP(scene);
  std::unique_ptr<CMEGDataqv> data(sensortest::makeDataset());
  setSwitches(*data, 1, 1, 10);
  const struct {
    int allMeg;
    bool r1;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allMeg);
    CStatic3DM03Sns ctl;
    ctl.m_iAllMegChnl = c.allMeg;
    scene->clear();
    lookAlongX();
    EXPECT_EQ(ctl._p3D01Sensors(data.get(), nullptr), 1);
    scene->read();
    // Each line runs from the coil's z to z + 10 at the coil's y.
    EXPECT_TRUE(scene->lit(3 + 5, 2));
    EXPECT_TRUE(scene->lit(9 + 5, 8));
    EXPECT_FALSE(scene->lit(3 + 12, 2));
    EXPECT_FALSE(scene->lit(0, 2));
    EXPECT_EQ(scene->lit(6 + 5, 5), c.r1);
  }
}

// With the direction off nothing but the select mark appears; refusals draw nothing.
TEST(Static3DMSensors, SelectMarkAndRefusals) {
  GLFID_SCENE_OR_SKIP(scene);
  std::unique_ptr<CMEGDataqv> data(sensortest::makeDataset());
  setSwitches(*data, 1, 0, 10);
  CStatic3DM03Sns ctl;
  scene->clear();
  lookAlongX();
  EXPECT_EQ(ctl._p3D01Sensors(data.get(), nullptr), 1);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);
  ctl.m_iShowSelMark = 1;
  scene->clear();
  EXPECT_EQ(ctl._p3D01Sensors(data.get(), nullptr), 1);
  scene->read();
  // The cube of half-edge 2 around M1 (channel 0, current): screen x 1..5, y 0..4, white.
  EXPECT_EQ(scene->at(1, 2), (glfidtest::Rgb{255, 255, 255}));
  EXPECT_TRUE(scene->lit(5, 2));
  EXPECT_FALSE(scene->lit(15, 2));
  EXPECT_FALSE(scene->lit(9, 8));
  scene->clear();
  EXPECT_EQ(ctl._p3D01Sensors(nullptr, nullptr), 0);
  setSwitches(*data, 0, 1, 10);
  EXPECT_EQ(ctl._p3D01Sensors(data.get(), nullptr), 0);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);
  EXPECT_EQ(ctl.drawCoils(nullptr, 1, 1, 1, 1), 0);
}

// A sensor without coils: refused when only its first coil is drawn, passed (nothing drawn)
// when every coil is.
TEST(Static3DMSensors, SensorWithoutCoils) {
  CStatic3DM02Coils c;
  CMEGSensorqv empty;
  ASSERT_FALSE(empty.getCoil(0));
  const struct {
    int allCoils, want;
  } cases[] = {{0, 0}, {1, 1}};
  for (const auto& k : cases) {
    c.m_iShowAllCoils = k.allCoils;
    EXPECT_EQ(c.drawCoils(&empty, 1, 1, 1, 1), k.want) << k.allCoils;
  }
}

struct Probe : CStatic3DM03Sns {
  using CStatic3DM::_initSize;
  using CStatic3DM::_killOpenGL;
  using CStatic3DM::_initOpenGL;
};

TEST(Static3DMContext, SceneMadeResizedAndKilled) {
  Probe bare;
  EXPECT_EQ(bare._initSize(), 0);  // no scene
  std::string reason;
  auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, &reason);
  if (!provider) GTEST_SKIP() << reason;
  d3d11gl::setCurrentProvider(provider.get());
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP, 0, 0, 120, 100,
                              nullptr, 0));
  const struct {
    int height;
  } cases[] = {{80}, {0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    Probe ctl;
    ASSERT_TRUE(ctl.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, c.height), &parent, 1000));
    if (c.height == 0) {
      // An empty client area: 1 and the scene left alone.
      ctl.m_pGL = new CGL4dqv;
      EXPECT_EQ(ctl._initSize(), 1);
      EXPECT_EQ(ctl.m_bInitialized, 0);
    } else {
      EXPECT_EQ(ctl._initOpenGL(), 1);
      EXPECT_EQ(ctl.m_bInitialized, 1);
      ASSERT_NE(ctl.m_pGL, nullptr);
      EXPECT_EQ(ctl._initSize(), 1);
    }
    EXPECT_EQ(ctl._killOpenGL(), 1);
    EXPECT_EQ(ctl.m_pGL, nullptr);
    EXPECT_EQ(ctl.m_bInitialized, 0);
  }
  d3d11gl::setCurrentProvider(nullptr);
}

}  // namespace
