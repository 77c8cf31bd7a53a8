// The source localisation views painted on the shared compatibility context: the fit sphere's
// yellow axes, the selector box, the sensors and the picked sensor of a 3D view looking down -z
// from 200 units, the slice view's buffer and crosshair, the information text, drags and both
// context menus answered by script.
#include "source/meg_source_process/StaticMEGSrcLct.h"

#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/megdata/MEGDataState.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegFimaFaceqv.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/tests/GlViewTest.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "source/dipole/DipoleFace.h"
#include "testsupport/MenuAnswer.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using testsupport::MenuAnswer;

constexpr int kSize = 100;          // the 3D view's client size
constexpr double kDistance = 200;   // the camera's distance from the origin
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The pixel of the world point (x, y, z) under the 45-degree projection of the view.
CPoint project(double x, double y, double z = 0) {
  const double half = (kDistance - z) * std::tan(22.5 * M_PI / 180);
  return CPoint(int(std::lround(kSize / 2.0 + x / half * kSize / 2)), int(std::lround(kSize / 2.0 - y / half * kSize / 2)));
}

// Whether a pixel within `radius` of `at` differs from black.
bool litNear(const CBitmap& seen, CPoint at, int radius) {
  for (int y = at.y - radius; y <= at.y + radius; ++y)
    for (int x = at.x - radius; x <= at.x + radius; ++x)
      if (seen.pixel(x, y) != kBlack) return true;
  return false;
}

int countOf(const CBitmap& seen, COLORREF colour, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += seen.pixel(x, y) == colour;
  return n;
}

// The fixture dataset with M1 (channel 0) at (-30, 0, 0), M2 (2) at (30, 0, 0) with its normal
// along +y, M3 (5) at (0, 30, 0) and the reference R1 (1) at the origin; coil size 6 and
// direction lines of length 20 and width 3, switched by `orientation`.
std::unique_ptr<CMEGDataqv> sensorData(int orientation) {
  std::unique_ptr<CMEGDataqv> data(sensortest::makeDataset());
  CMDTrialqv* trial = data->getTrialqv(-1);
  const struct {
    int channel;
    double x, y;
  } places[] = {{0, -30, 0}, {2, 30, 0}, {5, 0, 30}, {1, 0, 0}};
  for (const auto& p : places) trial->getChannel(p.channel)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, p.x, p.y, 0);
  double* normal = trial->getChannel(2)->getMEGSensorqv()->getCoil(0)->nmlDirXYZW;
  normal[0] = normal[2] = 0;
  normal[1] = 1;
  CDatasetDisplay d = data->getDisplaySettings();
  d.sensors.coilSize3D = 6;
  d.sensors.directionMarkSizes3D[0] = 20;
  d.sensors.directionMarkSizes3D[1] = 3;
  d.kept.afterSensorSwitches[1] = orientation;
  data->setDisplaySettings(d);
  return data;
}

// A 3D view of kSize x kSize in a shown window on the shared context, without the text.
class View3D : public glviewtest::OnSharedContext {
 protected:
  void SetUp() override {
    OnSharedContext::SetUp();
    if (IsSkipped()) return;
    window = std::make_unique<glviewtest::ViewWindow>(kSize + 20, kSize + 20);
    ASSERT_TRUE(view.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, kSize), window.get(), 24006));
    view.m_piMode = &mode;
    view.m_pbShowSphere = &showSphere;
    view.m_iShowInfo = 0;
  }
  void TearDown() override {
    view.DestroyWindow();
    window.reset();
    OnSharedContext::TearDown();
  }
  // Paints the view (making its scene the first time) with the camera at kDistance.
  CBitmap& paint() {
    afxui::renderWindow(&view, seen);
    if (view.scene()) view.scene()->setTranslate(0, 0, -kDistance);
    afxui::renderWindow(&view, seen);
    return seen;
  }

  std::unique_ptr<glviewtest::ViewWindow> window;
  CStaticMEGSrcLct3Dqv view;
  int mode = 0;
  bool showSphere = true;
  CBitmap seen;
};

// ---- primitives, on a one-unit-per-pixel orthographic target ----

TEST(MegSrcLctPrimitives, AxesAndWireBoxCoverTheirExtents) {
  GLFID_SCENE_OR_SKIP(scene);
  CGLmaterialqv1Face material;
  const double centre[3] = {5, -3, 0};
  scene->clear();
  ASSERT_EQ(megsrclct::drawAxes(material, centre, 10), 1);
  scene->read();
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{5, -3}, {-4, -3}, {14, -3}, {5, -12}, {5, 6}})
    EXPECT_EQ(scene->at(x, y), (glfidtest::Rgb{255, 255, 0})) << x << "," << y;
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-9, -3}, {19, -3}, {5, -17}, {5, 11}, {12, 4}})
    EXPECT_FALSE(scene->lit(x, y)) << x << "," << y;

  scene->clear();
  ASSERT_EQ(megsrclct::drawGLWireBox(material, 0, 0, 0, 12), 1);
  scene->read();
  EXPECT_EQ(scene->at(12, 0), (glfidtest::Rgb{255, 255, 255}));
  EXPECT_EQ(scene->at(0, -12), (glfidtest::Rgb{255, 255, 255}));
  EXPECT_FALSE(scene->lit(0, 0)) << "only the outline";
  EXPECT_FALSE(scene->lit(20, 0));
}

// ---- the 3D frame ----

// The axes appear only with "Show Sphere" on and a fit facade attached: three yellow lines of
// length 2r crossing at the fit sphere's centre.
TEST_F(View3D, SphereAxesOfLengthTwoRadiiCrossAtTheCentre) {
  CMegFimaFaceqv fit;
  CMEGFwdInvDataqv* package = fit.getMagFwdInvsPkgqv(true);
  if (!package) GTEST_SKIP() << "the fit facade has no package yet";
  package->setSphereXYZR(20, -10, 0, 40);
  const struct {
    bool show;
    bool withFit;
    bool axes;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  const CPoint c = project(20, -10);
  const int inside = project(20 + 32, -10).x - c.x, outside = project(20 + 50, -10).x - c.x;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.show << k.withFit);
    showSphere = k.show;
    view.m_pFitFace = k.withFit ? &fit : nullptr;
    paint();
    const COLORREF on = k.axes ? kYellow : kBlack;
    EXPECT_EQ(seen.pixel(c.x, c.y), on);
    EXPECT_EQ(seen.pixel(c.x - inside, c.y), on);
    EXPECT_EQ(seen.pixel(c.x + inside, c.y), on);
    EXPECT_EQ(seen.pixel(c.x, c.y - inside), on);
    EXPECT_EQ(seen.pixel(c.x, c.y + inside), on);
    for (const CPoint p : {CPoint(c.x - outside, c.y), CPoint(c.x + outside, c.y), CPoint(c.x, c.y - outside),
                           CPoint(c.x, c.y + outside), CPoint(c.x + inside, c.y + inside)})
      EXPECT_EQ(seen.pixel(p.x, p.y), kBlack) << p.x << "," << p.y;
  }
}

// The selector box of +-20 around the origin: its front face's edge is drawn, its middle is
// empty, and a hidden selector draws nothing.
TEST_F(View3D, SelectorBoxIsDrawnWhileShown) {
  C3DSelectqv select;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 40;
  view.m_p3DSelect = &select;
  paint();
  EXPECT_TRUE(litNear(seen, project(20, 0, 20), 1));
  EXPECT_TRUE(litNear(seen, project(-20, -10, 20), 1));
  EXPECT_TRUE(litNear(seen, project(0, 20, 20), 1));
  EXPECT_FALSE(litNear(seen, project(0, 0), 3));
  EXPECT_FALSE(litNear(seen, project(35, 0), 3));
  select.m_bShown = 0;
  paint();
  EXPECT_EQ(countOf(seen, kBlack, 0, 0, kSize, kSize), kSize * kSize);
}

// The white box marks the current channel while "highlight channel" is set; with the
// orientation switch on every sensor's direction line runs along its coil normal (M2's up the
// screen, the others towards the camera); nothing else is drawn.
TEST_F(View3D, SensorsDrawTheHighlightBoxAndTheDirectionLines) {
  const struct {
    bool highlight;
    int current;
    int orientation;
    bool boxAtM1, boxAtM2;
  } cases[] = {
      {true, 0, 0, true, false},
      {true, 2, 0, false, true},
      {false, 0, 0, false, false},
      {false, 0, 1, false, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.highlight << k.current << k.orientation);
    auto data = sensorData(k.orientation);
    data->getTrialqv(-1)->setCurrentChannel(k.current);
    view.setData(data.get());
    view.m_bHighlightChannel = k.highlight;
    paint();
    const bool line = k.orientation == 1;
    EXPECT_EQ(litNear(seen, project(-30, 0), 3), k.boxAtM1 || line);
    EXPECT_EQ(litNear(seen, project(30, 0), 3), k.boxAtM2 || line);
    EXPECT_EQ(litNear(seen, project(0, 30), 3), line) << "M3";
    EXPECT_EQ(litNear(seen, project(30, 17), 1), line) << "the upper part of M2's line";
    EXPECT_FALSE(litNear(seen, project(30, 24), 1)) << "M2's line ends at length 20";
    EXPECT_FALSE(litNear(seen, project(0, 0), 3)) << "the reference channel is not drawn";
    if (k.boxAtM1) EXPECT_EQ(countOf(seen, kWhite, 20, 40, 45, 60), countOf(seen, kWhite, 0, 0, kSize, kSize));
    view.setData(nullptr);
  }
}

// The first three points of the current fiducial set, when the set is shown: blue, green and
// red, a sphere for shape 1 and a cube otherwise; points not set are not drawn.
TEST_F(View3D, FiducialMarkersInTheirColours) {
  auto data = sensorData(0);
  view.m_bHighlightChannel = false;
  CFiducialqv& fids = *data->getHeadLocationDataset()->getCurntFiducailPts();
  const double places[3][2] = {{-30, 0}, {30, 0}, {0, 30}};
  for (int k = 0; k < 3; ++k) {
    fids.fidPt[k].setFidPtPosition(places[k][0], places[k][1], 0);
    fids.fidPt[k].isSet = k < 2;
    fids.fidPt[k].ptShape = k == 0 ? 1 : 2;
  }
  fids.size3D = 5;
  view.setData(data.get());
  for (const int shown : {1, 0}) {
    fids.showFids = shown;
    paint();
    const CPoint blue = project(-30, 0), green = project(30, 0);
    const COLORREF b = seen.pixel(blue.x, blue.y), g = seen.pixel(green.x, green.y);
    EXPECT_EQ(GetBValue(b) > 0 && GetRValue(b) == 0 && GetGValue(b) == 0, shown == 1);
    EXPECT_EQ(GetGValue(g) > 0 && GetRValue(g) == 0 && GetBValue(g) == 0, shown == 1);
    EXPECT_FALSE(litNear(seen, project(0, 30), 4)) << "the third point is not set";
    if (shown) {
      // The cube's square outline reaches its corners; the sphere's does not.
      EXPECT_TRUE(litNear(seen, project(30 + 4.5, 4.5), 0));
      EXPECT_FALSE(litNear(seen, project(-30 + 4.5, 4.5), 0));
    } else {
      EXPECT_EQ(countOf(seen, kBlack, 0, 0, kSize, kSize), kSize * kSize);
    }
  }
  view.setData(nullptr);
}

// Selection picking names the measurement channel under the point; the reference channel at
// the origin and the background give -1. With a callback the pick becomes the current channel.
std::vector<std::pair<int, int>> g_picks;
void recordPick(int channel, int code) { g_picks.emplace_back(channel, code); }

TEST_F(View3D, PickingNamesTheProjectedSensor) {
  auto data = sensorData(0);
  view.setData(data.get());
  EXPECT_EQ(view.pickSensor(project(30, 0)), -1) << "no scene before the first paint";
  paint();
  const struct {
    CPoint at;
    int channel;
  } cases[] = {{project(30, 0), 2}, {project(0, 30), 5}, {project(-30, 0), 0}, {project(0, 0), -1}, {CPoint(3, 3), -1}};
  for (const auto& k : cases) EXPECT_EQ(view.pickSensor(k.at), k.channel) << k.at.x << "," << k.at.y;
  EXPECT_EQ(data->getTrialqv(-1)->getCurntChnlIndx(), 0) << "no callback: the current channel stays";

  g_picks.clear();
  view.m_pPickCallback = recordPick;
  EXPECT_EQ(view.pickSensor(project(0, 30)), 5);
  EXPECT_EQ(view.pickSensor(CPoint(3, 3)), -1);
  ASSERT_EQ(g_picks.size(), 1u);
  EXPECT_EQ(g_picks[0], std::make_pair(5, -1));
  EXPECT_EQ(data->getTrialqv(-1)->getCurntChnlIndx(), 5);
  view.setData(nullptr);
  EXPECT_EQ(view.pickSensor(project(0, 30)), -1) << "no dataset";
}

// Two sensors on one line of sight: the nearer one is picked, whichever channel it is.
TEST_F(View3D, PickingTakesTheNearestOfOverlappingSensors) {
  // Both points lie on the ray from the camera through (30, 0, 0).
  const double nearPoint[3] = {30, 0, 0}, farPoint[3] = {36, 0, -40};
  const struct {
    int nearChannel, farChannel;
  } cases[] = {{2, 5}, {5, 2}};
  for (const auto& k : cases) {
    auto data = sensorData(0);
    CMDTrialqv* trial = data->getTrialqv(-1);
    trial->getChannel(k.nearChannel)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, nearPoint[0], nearPoint[1], nearPoint[2]);
    trial->getChannel(k.farChannel)->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, 0, farPoint[0], farPoint[1], farPoint[2]);
    view.setData(data.get());
    paint();
    EXPECT_EQ(view.pickSensor(project(30, 0)), k.nearChannel);
    view.setData(nullptr);
  }
}

// A view of zero height makes its context but keeps the previous (empty) projection; the
// destruction of the window releases the scene.
TEST_F(View3D, ZeroHeightMakesTheContextWithoutReshapeAndDestroyReleases) {
  CStaticMEGSrcLct3Dqv flat;
  ASSERT_TRUE(flat.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, kSize, 0), window.get(), 24007));
  flat.SendMessage(WM_PAINT, 0, 0);
  ASSERT_NE(flat.scene(), nullptr);
  EXPECT_TRUE(flat.m_bGLReady);
  EXPECT_EQ(flat.scene()->viewport[2], 0);
  paint();
  EXPECT_EQ(view.scene()->viewport[2], kSize);
  flat.DestroyWindow();
  EXPECT_EQ(flat.scene(), nullptr);
  EXPECT_FALSE(flat.m_bGLReady);
}

// The first text line without a fit facade after "Reset": angles 0.0, the translation as held;
// with a facade the line is not written. The text is yellow, white on the active view.
TEST_F(View3D, InformationTextAfterResetAndItsColour) {
  paint();
  view.scene()->setRotateValue(10, 20, 30);
  view.scene()->setTranslate(1.5, -2, -kDistance);
  view.SendMessage(WM_COMMAND, 2012, 0);
  EXPECT_EQ(view.sceneText(), CString("R(0.0,0.0,0.0) D(1.5,-2.0,-200.0) Sphere NONE"));
  CMegFimaFaceqv fit;
  view.m_pFitFace = &fit;
  EXPECT_TRUE(view.sceneText().IsEmpty());
  view.m_pFitFace = nullptr;

  view.m_iShowInfo = 1;
  for (const bool active : {false, true}) {
    view.setActive(active);
    afxui::renderWindow(&view, seen);
    const int yellow = countOf(seen, kYellow, 0, 0, kSize, 16), white = countOf(seen, kWhite, 0, 0, kSize, 16);
    EXPECT_GT(active ? white : yellow, 10) << active;
    EXPECT_EQ(active ? yellow : white, 0) << active;
  }
}

// The channel line names a good, shown MEG channel with its first coil's position; the bottom
// line gives the sensor array's location and rotation.
TEST_F(View3D, ChannelAndSensorArrayLines) {
  auto data = sensorData(0);
  EXPECT_TRUE(view.channelText().IsEmpty());
  EXPECT_TRUE(view.sensorArrayText().IsEmpty());
  view.setData(data.get());
  const struct {
    int current;
    bool highlight;
    const char* text;
  } cases[] = {
      {2, true, "M2:(30.0000;0.0000;0.0000)"},
      {1, true, "R1:(0.0000;0.0000;0.0000)"},  // a reference is a MEG channel too
      {3, true, ""},                           // EEG
      {2, false, ""},
  };
  for (const auto& k : cases) {
    data->getTrialqv(-1)->setCurrentChannel(k.current);
    view.m_bHighlightChannel = k.highlight;
    EXPECT_EQ(view.channelText(), CString(k.text)) << k.current << k.highlight;
  }
  CHeadLocalizationqv& head = *data->getHeadLocationDataset();
  head.setSensorLocation(1.4, -2, 30);
  head.setSensorRotation(0, 90.6, -5);
  EXPECT_EQ(view.sensorArrayText(), CString("S(1,-2,30;0,91,-5)"));
  view.setData(nullptr);
}

// Drags in the rotation and zoom modes turn by a degree per 3.6 pixels and move the camera by
// the vertical step; the sensor modes move the head localisation's sensor array; the point
// becomes the click point. Other modes do nothing.
TEST_F(View3D, DragsFollowTheModes) {
  auto data = sensorData(0);
  view.setData(data.get());
  paint();
  CGL4dqv& scene = *view.scene();
  CHeadLocalizationqv& head = *data->getHeadLocationDataset();
  head.setSensorLocation(1, 2, 3);
  head.setSensorRotation(4, 5, 6);
  scene.setRotateValue(0, 0, 0);
  const CPoint from(50, 50), to(50 + 36, 50 - 18);
  struct Case {
    int mode;
    int applied;
    CGxyz rotation;
    double distance;
    double location[3];
    double turn[3];
  } cases[] = {
      {megsrclct::k3DRotate, 1, {-5, 10, 0}, -kDistance, {1, 2, 3}, {4, 5, 6}},
      {megsrclct::k3DZoom, 1, {0, 0, 0}, -kDistance + 18, {1, 2, 3}, {4, 5, 6}},
      {megsrclct::k3DSensorMove, 1, {0, 0, 0}, -kDistance, {1 - 10, 2 + 5, 3}, {4, 5, 6}},
      {megsrclct::k3DSensorRotate, 1, {0, 0, 0}, -kDistance, {1, 2, 3}, {4 - 5, 5 - 10, 6}},
      {megsrclct::k3DSensorSize, 0, {0, 0, 0}, -kDistance, {1, 2, 3}, {4, 5, 6}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    scene.setRotateValue(0, 0, 0);
    scene.setTranslate(0, 0, -kDistance);
    head.setSensorLocation(1, 2, 3);
    head.setSensorRotation(4, 5, 6);
    mode = k.mode;
    view.setClickPoint(from);
    EXPECT_EQ(view.dragTo(to), k.applied);
    EXPECT_EQ(view.getClickPoint(), k.applied ? to : from);
    const CGxyz r = scene.getRotateValue();
    EXPECT_NEAR(r.x, k.rotation.x, 1e-9);
    EXPECT_NEAR(r.y, k.rotation.y, 1e-9);
    EXPECT_NEAR(scene.getViewDistance(), k.distance, 1e-4);
    double l[3] = {}, t[3] = {};
    head.getSensorLocation(l[0], l[1], l[2]);
    head.getSensorRotation(t[0], t[1], t[2]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(l[i], k.location[i], 1e-9) << i;
      EXPECT_NEAR(t[i], k.turn[i], 1e-9) << i;
    }
  }
  view.setData(nullptr);
}

// ---- the 3D context menu ----

TEST_F(View3D, ContextMenuCommandsWriteTheModes) {
  const struct {
    UINT command;
    int mode;
  } cases[] = {{2004, 301}, {2005, 302}, {2007, 304}, {2008, 305}, {2024, 308},
               {2025, 307}, {2026, 306}, {2064, 309}};
  for (const auto& k : cases) {
    mode = 0;
    MenuAnswer answer(k.command);
    view.showContextMenu(CPoint(3, 4), CPoint(300, 400));
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].point, CPoint(300, 400));
    EXPECT_EQ(mode, k.mode) << k.command;
  }
  EXPECT_EQ(view.getClickPoint(), CPoint(3, 4));
}

// The image items need "Show 3D Image", "Move 3D Selector" a shown selector; the check marks
// follow the flags; "Show 3D Selector" without a selector changes nothing.
TEST_F(View3D, ContextMenuStatesFollowTheFlags) {
  struct Render {
    UINT command;
    int mode;
  };
  const Render render[] = {{2056, 310}, {2057, 311}, {2058, 312}, {2061, 316}};
  for (const bool image : {false, true}) {
    view.m_bShow3DImage = image;
    for (const Render& r : render) {
      mode = 0;
      MenuAnswer answer(r.command);
      view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
      ASSERT_NE(answer.entry(r.command), nullptr);
      EXPECT_EQ(answer.entry(r.command)->enabled, image);
      EXPECT_EQ(answer.entry(2066)->checked, image);
      EXPECT_EQ(mode, image ? r.mode : 0) << r.command;
    }
  }
  {
    MenuAnswer answer(2059);
    view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_FALSE(answer.entry(2059)->checked);
    EXPECT_FALSE(answer.entry(2060)->enabled);
  }
  C3DSelectqv select;
  view.m_p3DSelect = &select;
  for (const int shown : {1, 0}) {
    MenuAnswer answer(2059);
    view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(answer.entry(2059)->checked, shown == 1);
    EXPECT_EQ(answer.entry(2060)->enabled, shown == 1);
    EXPECT_EQ(select.m_bShown, 1 - shown) << "toggled";
  }
  select.m_bShown = 1;
  mode = 0;
  MenuAnswer move(2060);
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_EQ(mode, 314);
  for (const UINT command : {2072u, 2073u}) {
    MenuAnswer answer(command);
    view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_FALSE(answer.entry(command)->checked);
  }
  EXPECT_TRUE(view.m_bAllMegSensors);
  EXPECT_TRUE(view.m_bAllMegCoils);
  MenuAnswer look(0);
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_TRUE(look.entry(2072)->checked);
  EXPECT_TRUE(look.entry(2073)->checked);
}

// "Reset" of the sensor needs the dataset: the head localisation's sensor position is reset.
TEST_F(View3D, SensorResetNeedsTheDataset) {
  view.SendMessage(WM_COMMAND, 2014, 0);  // no dataset: nothing
  auto data = sensorData(0);
  CHeadLocalizationqv& head = *data->getHeadLocationDataset();
  double x0 = 0, y0 = 0, z0 = 0;
  head.getSensorLocation(x0, y0, z0);
  head.setSensorLocation(x0 + 11, y0 - 7, z0 + 3);
  view.setData(data.get());
  view.SendMessage(WM_COMMAND, 2014, 0);
  double x = 0, y = 0, z = 0;
  head.getSensorLocation(x, y, z);
  EXPECT_DOUBLE_EQ(x, x0);
  EXPECT_DOUBLE_EQ(y, y0);
  EXPECT_DOUBLE_EQ(z, z0);
  view.setData(nullptr);
}

// ---- the slice view ----

class SliceView : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<glviewtest::ViewWindow>(100, 80);
    ASSERT_TRUE(view.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 60), window.get(), 24000));
    view.m_piMode = &mode;
  }
  void TearDown() override {
    view.DestroyWindow();
    window.reset();
  }
  std::unique_ptr<glviewtest::ViewWindow> window;
  CStaticMEGSrcLct2Dqv view;
  int mode = 0;
  CBitmap seen;
};

TEST_F(SliceView, WithoutADatasetOnlyTheBackgroundIsPainted) {
  ASSERT_TRUE(afxui::renderWindow(&view, seen));
  EXPECT_EQ(countOf(seen, RGB(1, 1, 1), 0, 0, 80, 60), 80 * 60);
  // The buffer is made once, at the client size of the first paint.
  CBitmap* buffer = view.m_pBufferBitmap;
  view.MoveWindow(0, 0, 90, 70);
  afxui::renderWindow(&view, seen);
  EXPECT_EQ(view.m_pBufferBitmap, buffer);
  EXPECT_EQ(CRect(view.m_rcBuffer), CRect(0, 0, 80, 60));
}

// With a dataset: dashed lines through the click point across the view (yellow, white on the
// active view) and the fiducials of the current set drawn as shape 2.
TEST_F(SliceView, CrosshairThroughTheClickPoint) {
  std::unique_ptr<CMEGDataqv> data(sensortest::makeDataset());
  view.setData(data.get());
  view.setClickPoint(20, 40);
  for (const bool active : {false, true}) {
    view.setActive(active);
    ASSERT_TRUE(afxui::renderWindow(&view, seen));
    const COLORREF colour = active ? kWhite : kYellow, other = active ? kYellow : kWhite;
    EXPECT_GT(countOf(seen, colour, 20, 18, 21, 60), 10) << "the vertical line";
    EXPECT_GT(countOf(seen, colour, 30, 40, 80, 41), 10) << "the horizontal line";
    EXPECT_EQ(countOf(seen, colour, 40, 18, 41, 39), 0);
    EXPECT_EQ(countOf(seen, other, 0, 0, 80, 60), 0);
    EXPECT_GT(countOf(seen, colour, 0, 0, 80, 14), 10) << "the location text";
  }
  EXPECT_EQ(data->getHeadLocationDataset()->getCurntFiducailPts()->fidPt[0].ptShape, 2u);
  view.setData(nullptr);
}

TEST_F(SliceView, ContextMenuCommandsWriteTheModes) {
  std::unique_ptr<CMEGDataqv> data(sensortest::makeDataset());
  const struct {
    UINT command;
    int mode;
    bool needsData;
  } cases[] = {{2051, 200, false}, {2052, 212, false}, {2053, 213, false}, {2021, 204, true},
               {2019, 203, true},  {2020, 200, false}, {2023, 206, false}, {2031, 208, false},
               {2032, 210, false}, {2050, 211, false}};
  for (const bool withData : {false, true}) {
    view.setData(withData ? data.get() : nullptr);
    for (const auto& k : cases) {
      mode = 0;
      MenuAnswer answer(k.command);
      view.showContextMenu(CPoint(5, 6), CPoint(50, 60));
      ASSERT_NE(answer.entry(k.command), nullptr) << k.command;
      EXPECT_EQ(mode, withData || !k.needsData ? k.mode : 0) << k.command << " " << withData;
    }
  }
  mode = 0;
  view.SendMessage(WM_COMMAND, 2030, 0);  // "Zoom" of the menu that is not shown
  EXPECT_EQ(mode, 207);
  view.setData(nullptr);
}

// The overlap items invert the dataset's flags and carry their check marks; "Show as
// Ellipse..." inverts the window's flag.
TEST_F(SliceView, OverlapAndEllipseToggles) {
  std::unique_ptr<CMEGDataqv> data(sensortest::makeDataset());
  view.setData(data.get());
  CFiducialqv& fids = *data->getHeadLocationDataset()->getCurntFiducailPts();
  const int sensorOverlap = data->getShowSensor2DOverlap(), fidOverlap = fids.overlap2D;
  {
    MenuAnswer answer(2041);
    view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(answer.entry(2041)->checked, sensorOverlap != 0);
    EXPECT_EQ(data->getShowSensor2DOverlap() != 0, sensorOverlap == 0);
  }
  {
    MenuAnswer answer(2042);
    view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(answer.entry(2042)->checked, fidOverlap != 0);
    EXPECT_EQ(fids.overlap2D != 0, fidOverlap == 0);
  }
  bool ellipse = false;
  view.m_pbEllipse = &ellipse;
  MenuAnswer answer(2078);
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_TRUE(ellipse);
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_FALSE(ellipse);
  view.setData(nullptr);
}

// "Delete Dipole Seed" acts only on the view last pressed and only while seeds exist.
TEST_F(SliceView, DeleteSeedOnlyOnTheActiveView) {
  CDipoleFaceqv seeds;
  seeds.addDipoleF(1, 2, 3);
  seeds.addDipoleF(4, 5, 6);
  view.m_pSeedDipoles = &seeds;
  MenuAnswer answer(24272);
  view.setActive(false);
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_EQ(seeds.getTotalDipoles(), 2u);
  view.setActive(true);
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_EQ(seeds.getTotalDipoles(), 1u);
  view.m_pSeedDipoles = nullptr;
  view.showContextMenu(CPoint(0, 0), CPoint(0, 0));  // no seed set: nothing
}

}  // namespace
