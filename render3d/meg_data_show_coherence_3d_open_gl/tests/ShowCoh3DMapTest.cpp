// The coherence map: binding, sensor value ranges and centre, ramp colours, and what it draws
// into a compatibility-context frame: sensors, fiducials and the select mark at their pixels,
// fans between sensors within reach, link cylinders along their segment, no selection names.
#include "render3d/meg_data_show_coherence_3d_open_gl/ShowCoh3DMap.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/geometry/Fiducial.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/tests/GlFboTarget.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "render3d/meg_render_contour_map_3d_gl/tests/ContourMapFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

using cntmaptest::makeData;
using cntmaptest::SensorAt;

namespace {

// A bound map on MEG sensors; the last channel is an EEG channel (value 1e6), hidden unless
// asked for. The trial has its active spectrum trial, which the map needs also for waveforms.
std::unique_ptr<CMEGDataqv> sensorData(const std::vector<SensorAt>& sensors, bool showEeg = false,
                                       bool spectrumTrial = true) {
  auto data = makeData(sensors, int(sensors.size()));
  if (!showEeg) data->setMEGSensorShow(false, int(sensors.size()));
  if (spectrumTrial) data->getMDTrial(0)->getSpctmTrial(true, 0);
  return data;
}

TEST(CShowCoh3DMap, BindingTakesTheCurrentTrialAndItsCoherenceFacade) {
  auto data = sensorData({{0, 0, 0, 1}});
  CMDTrialqv* trial = data->getMDTrial(0);
  CSnsCohFaceqv* face = trial->getCoherenceFaceqvTime(true);
  ASSERT_NE(face, nullptr);
  CShowCoh3DMap01Sensor map;
  EXPECT_EQ(map.setMEGDataqv(data.get()), 1);
  EXPECT_EQ(map.trial, trial);
  EXPECT_EQ(map.cohFace, face);
  EXPECT_EQ(map.getCohDataqv(0), nullptr);
  EXPECT_EQ(map.setMEGDataqv(nullptr), 1);
  EXPECT_EQ(map.trial, nullptr);

  map.defaultCohDataRange();
  EXPECT_EQ(map.cohThresholdN, -0.88);
  EXPECT_EQ(map.cohThresholdP, 0.88);
  EXPECT_EQ(map.cohStepN, -0.12 / 380);
  EXPECT_EQ(map.cohStepP, 0.12 / 380);
  for (int result : {map.checkCohDataRange(), map.checkLoci(), map.drawCohLoci(), map.drawCoherence(), map.pickCohLoci()})
    EXPECT_EQ(result, 1);
}

TEST(CShowCoh3DMap, SensorRangeHalvesTheExtremesAndFloorsZeroSteps) {
  const struct {
    const char* name;
    std::vector<double> values;
    double min, max;
    double stepN, stepP;
  } cases[] = {
      {"both signs", {-40, 60, 10}, -40, 60, -20.0 / 380, 30.0 / 380},
      {"minimum 0", {0, 60}, 0, 60, 1e-4, 30.0 / 380},
      {"all 0", {0, 0}, 0, 0, 1e-4, 1e-4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SensorAt> sensors;
    for (size_t i = 0; i < c.values.size(); ++i) sensors.push_back({double(i) * 10, 0, 0, c.values[i]});
    auto data = sensorData(sensors);  // the hidden EEG channel's 1e6 stays out
    CShowCoh3DMap01Sensor map;
    map.setMEGDataqv(data.get());
    ASSERT_EQ(map.checkSensorDataRange(), 1);
    EXPECT_EQ(map.sensorMin, c.min);
    EXPECT_EQ(map.sensorMax, c.max);
    EXPECT_EQ(map.sensorThresholdN, c.min * 0.5);
    EXPECT_EQ(map.sensorThresholdP, c.max * 0.5);
    EXPECT_DOUBLE_EQ(map.sensorStepN, c.stepN);
    EXPECT_DOUBLE_EQ(map.sensorStepP, c.stepP);
  }

  // Nothing shown: nothing measured, the range stays. Unbound: 0.
  auto data = sensorData({{0, 0, 0, 5}});
  data->setMEGSensorShow(false, 0);
  CShowCoh3DMap01Sensor map;
  map.setMEGDataqv(data.get());
  EXPECT_EQ(map.checkSensorDataRange(), 0);
  EXPECT_EQ(map.sensorMax, 100.0);
  EXPECT_EQ(map.sensorThresholdP, 50.0);
  CShowCoh3DMap01Sensor unbound;
  EXPECT_EQ(unbound.checkSensorDataRange(), 0);
  EXPECT_EQ(unbound.checkSensorPosition(), 0);
  EXPECT_EQ(unbound.drawSensor(), 0);
  EXPECT_EQ(unbound.drawSensorTriFan(), 0);
}

TEST(CShowCoh3DMap, SensorCentreIsTheMiddleOfTheShownPositions) {
  auto data = sensorData({{-10, 4, 2, 0}, {30, 8, 6, 0}, {10, -4, 0, 0}, {500, 500, 500, 0}});
  data->setMEGSensorShow(false, 3);
  CShowCoh3DMap01Sensor map;
  map.setMEGDataqv(data.get());
  ASSERT_EQ(map.checkSensorPosition(), 1);
  EXPECT_EQ(map.center[0], 10);
  EXPECT_EQ(map.center[1], 2);
  EXPECT_EQ(map.center[2], 3);
}

// Element (time, frequency) of a plane: 10 * time + frequency + base.
std::vector<double> plane(INT64 times, INT64 frequencies, double base) {
  std::vector<double> v(size_t(times * frequencies));
  for (INT64 t = 0; t < times; ++t)
    for (INT64 f = 0; f < frequencies; ++f) v[size_t(t * frequencies + f)] = 10.0 * double(t) + double(f) + base;
  return v;
}

// Spectrum values come from the trial's selected time and frequency; a channel whose plane is
// smaller than that selection has no value (rather than a read past its plane). Without the
// trial's spectrum trial nothing is measured or drawn, waveform maps included.
TEST(CShowCoh3DMap, SpectrumValuesReadTheSelectedEntryInsideEachPlane) {
  auto data = sensorData({{-10, 0, 0, 7}, {10, 0, 0, -3}, {0, 10, 0, 2}}, false, false);
  CShowCoh3DMap01Sensor map;
  map.setMEGDataqv(data.get());
  for (int spectra : {1, 0}) {
    SCOPED_TRACE(spectra);
    map.spectrumFlag = spectra;
    EXPECT_EQ(map.checkSensorDataRange(), 0);  // no spectrum trial
    EXPECT_EQ(map.drawSensor(), 0);
    EXPECT_EQ(map.drawSensorTriFan(), 0);
  }
  CMDTrialqv* trial = data->getMDTrial(0);
  CSpctmTrialqv* spectrum = trial->getSpctmTrial(true, 0);
  ASSERT_NE(spectrum, nullptr);
  ASSERT_EQ(map.checkSensorDataRange(), 1);
  EXPECT_EQ(map.sensorMax, 7);
  EXPECT_EQ(map.sensorMin, -3);

  spectrum->setSpctmTimePtFreqPt(3, 4, 1);
  spectrum->setTrialSpctmSelectTimeFreqBB(2, 3);
  const std::vector<double> full = plane(3, 4, 100), other = plane(3, 4, -200), small = plane(2, 2, 1000);
  ASSERT_EQ(trial->getChannel(0)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(full.data(), full.data(), full.data(), 3, 4, 1, 1, 0), 1);
  ASSERT_EQ(trial->getChannel(1)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(other.data(), other.data(), other.data(), 3, 4, 1, 1, 0), 1);
  ASSERT_EQ(trial->getChannel(2)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(small.data(), small.data(), small.data(), 2, 2, 1, 1, 0), 1);
  map.spectrumFlag = 1;
  double v = 0;
  ASSERT_TRUE(map.sensorValue(0, v));
  EXPECT_EQ(v, 123);  // time 2 x 4 + frequency 3
  EXPECT_FALSE(map.sensorValue(2, v));
  ASSERT_EQ(map.checkSensorDataRange(), 1);
  EXPECT_EQ(map.sensorMax, 123);
  EXPECT_EQ(map.sensorMin, -177);
}

class MapScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = glfidtest::Scene::make(&reason);
    if (!scene) GTEST_SKIP() << "no OpenGL context: " << reason;
  }
  using Rgba = CIndex2ColorOpenGLqv::Rgba;
  static glfidtest::Rgb bytes(const Rgba& c) {
    return {int(std::lround(c[0] * 255)), int(std::lround(c[1] * 255)), int(std::lround(c[2] * 255))};
  }
  static void expectColour(const glfidtest::Rgb& got, const glfidtest::Rgb& want) {
    for (size_t a = 0; a < 3; ++a) EXPECT_NEAR(got[a], want[a], 1) << "component " << a;
  }
  std::string reason;
  std::unique_ptr<glfidtest::Scene> scene;
};

TEST_F(MapScene, ColoursComeFromTheRampEntryOfTheValue) {
  CShowCoh3DMap01Sensor map;
  map.sensorThresholdP = 30;
  map.sensorStepP = 30.0 / 380;
  enum Ramp { Warm, Cool, Neutral };
  const struct {
    const char* name;
    bool sensor;
    bool defaults;  // after defaultCohDataRange
    double value;
    int side;
    Ramp ramp;
    size_t index;
  } cases[] = {
      {"0.9 by the default steps", false, false, 0.9, 2, Warm, 2},
      {"0.5 between the thresholds", false, false, 0.5, 0, Neutral, 0},
      {"-0.9 below", false, false, -0.9, 1, Cool, 2},
      {"far above: the last entry", false, false, 50.0, 2, Warm, 511},
      {"beyond an int", false, false, 1e300, 2, Warm, 0},
      {"not a number", false, false, std::nan(""), 0, Neutral, 0},
      {"1.0 after the default range", false, true, 1.0, 2, Warm, 380},
      {"sensor 40 over 30 by 30/380", true, false, 40.0, 2, Warm, 126},
      {"sensor between", true, false, 0.0, 0, Neutral, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.defaults) map.defaultCohDataRange();
    glColor4f(0.25f, 0.5f, 0.75f, 1);
    EXPECT_EQ(c.sensor ? map._setSensorColor(float(c.value)) : map._setCoherenceColor(c.value), c.side);
    Rgba emission{}, specular{}, colour{};
    glGetMaterialfv(GL_BACK, GL_EMISSION, emission.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    const Rgba want = c.ramp == Neutral ? Rgba{0, 0, 0, 1}
                                        : (c.ramp == Warm ? map.colorRamps.warmRamp : map.colorRamps.coolRamp)[c.index];
    EXPECT_EQ(emission, want);
    EXPECT_EQ(specular, want);
    EXPECT_EQ(colour, want);
  }
}

// A frame centred on (10, 0, 0): the sensors land 15 left and right of the middle in the ramp
// colours of their values, the active fiducials at their places (moved with the sensors) in
// their colours, the inactive one nowhere; the select mark frames the current channel only
// while "Mark Select..." is on.
TEST_F(MapScene, SensorsAndFiducialsLandAtTheirPixelsInTheirColours) {
  auto data = sensorData({{-5, 0, 0, 60}, {25, 0, 0, -40}});
  CFiducialqv* fids = data->getFidWorkMeg();
  ASSERT_NE(fids, nullptr);
  const struct {
    int point;
    double x, y;
    bool active;
  } points[] = {{CFiducial::kNasion, 10, 20, true}, {CFiducial::kLeft, -10, 20, true}, {CFiducial::kRight, 30, 20, false}};
  for (const auto& p : points) {
    fids->fidPt[p.point].setFidPtPosition(p.x, p.y, 0);
    fids->fidPt[p.point].isSet = p.active;
  }
  CShowCoh3DMap01Sensor map;
  map.setMEGDataqv(data.get());
  map.centerFlag = 1;
  map.center[0] = 10;
  map.sensorRadius = 3;
  map.fiducialRadius = 3;
  map.sensorColor = 1;
  map.sensorThresholdP = 10, map.sensorStepP = 0.5;    // 60 -> entry 100
  map.sensorThresholdN = -20, map.sensorStepN = -0.25;  // -40 -> entry 80
  int mark = 0;
  map.markSelect = &mark;
  ASSERT_EQ(map.drawSensor(), 1);
  ASSERT_EQ(map.drawFiducial(), 1);
  scene->read();
  expectColour(scene->at(-15, 0), bytes(map.colorRamps.warmRamp[100]));
  expectColour(scene->at(15, 0), bytes(map.colorRamps.coolRamp[80]));
  EXPECT_FALSE(scene->lit(0, 0));
  const int fe = int(std::lround(254.0 / 256 * 255));
  EXPECT_EQ(scene->at(0, 20), (glfidtest::Rgb{0, 0, fe}));   // nasion: 0xFE0000 is blue
  EXPECT_EQ(scene->at(-20, 20), (glfidtest::Rgb{0, fe, 0}));  // left ear
  EXPECT_FALSE(scene->lit(20, 20)) << "inactive right ear drawn";
  EXPECT_FALSE(scene->lit(-15, 5)) << "mark drawn while off";

  mark = 1;
  scene->clear();
  map.drawSensor();
  scene->read();
  EXPECT_EQ(scene->at(-15, 5), (glfidtest::Rgb{255, 255, 255}));  // top edge of channel 0's box
  EXPECT_FALSE(scene->lit(15, 5));

  CShowCoh3DMap01Sensor noData;
  EXPECT_EQ(noData.drawFiducial(), 0);
}

// Three sensors: a fan fills the triangle only when A and B lie within 60 of each other (59
// apart) and not at 62, where no sensor has both others in reach.
TEST_F(MapScene, FansJoinOnlySensorsWithinReach) {
  for (const double bx : {29.5, 32.5}) {
    SCOPED_TRACE(bx);
    auto data = sensorData({{-29.5, -20, 0, 60}, {bx, -20, 0, 60}, {0, 32, 0, 60}});
    CShowCoh3DMap01Sensor map;
    map.setMEGDataqv(data.get());
    map.sensorThresholdP = 10, map.sensorStepP = 0.5;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-64, 64, -64, 64, -100, 100);  // two units a pixel
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_CULL_FACE);
    scene->clear();
    ASSERT_EQ(map.drawSensorTriFan(), 1);
    scene->read();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (bx < 30) {
      expectColour(scene->at(0, -1), bytes(map.colorRamps.warmRamp[100]));
    } else {
      EXPECT_EQ(scene->litCount(), 0);
    }
  }
}

// Distance of (px, py) from the segment a-b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// A link between two known sensors, in the coherence colour of its value: lit along the
// projection of the segment and nowhere farther than the link radius and 2 pixels from it,
// whichever way the link points (across the view, slanted, and along z seen from the side).
TEST_F(MapScene, LinkCylinderCoversTheSegmentBetweenTwoSensors) {
  auto data = sensorData({{-20, -5, 0, 0}, {20, -5, 0, 0}, {-20, -20, -30, 0}, {20, 20, 30, 0}, {5, 5, -20, 0}, {5, 5, 20, 0}});
  CShowCoh3DMap01Sensor map;
  map.setMEGDataqv(data.get());
  const struct {
    const char* name;
    int from, to;
    bool turned;  // seen from the side: the scene turned 90 degrees about x
  } cases[] = {{"across the view", 0, 1, false},
               {"slanted", 2, 3, false},
               {"along +z", 4, 5, true},
               {"along -z", 5, 4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double a[3], b[3];
    ASSERT_TRUE(map.sensorPosition(c.from, a));
    ASSERT_TRUE(map.sensorPosition(c.to, b));
    scene->clear();
    glPushMatrix();
    if (c.turned) glRotated(90, 1, 0, 0);  // (x, y, z) -> (x, -z, y)
    EXPECT_EQ(map._setCoherenceColor(0.9), 2);
    ASSERT_EQ(map._01drawCylinderBetween2Pts(a[0], a[1], a[2], b[0], b[1], b[2]), 1);
    glPopMatrix();
    scene->read();
    auto project = [&](const double p[3]) { return c.turned ? std::array<double, 2>{p[0], -p[2]} : std::array<double, 2>{p[0], p[1]}; };
    const auto pa = project(a), pb = project(b);
    for (double t : {0.2, 0.5, 0.8})
      expectColour(scene->at(int(std::lround(pa[0] + t * (pb[0] - pa[0]))), int(std::lround(pa[1] + t * (pb[1] - pa[1])))),
                   bytes(map.colorRamps.warmRamp[2]));
    int lit = 0;
    for (int y = -32; y < 32; ++y)
      for (int x = -32; x < 32; ++x) {
        if (!scene->lit(x, y)) continue;
        ++lit;
        EXPECT_LE(segmentDistance(x, y, pa[0], pa[1], pb[0], pb[1]), map.linkRadius + 2) << x << "," << y;
      }
    EXPECT_GT(lit, 20);
  }
  scene->clear();
  EXPECT_EQ(map._01drawCylinderBetween2Pts(1, 2, 3, 1, 2, 3), 0);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);
}

#include "render3d/meg_data_show_coherence_3d_open_gl/tests/data/LinkProjection.inc"

// The view base's frame at 256 x 256 (its perspective, translation and turn), unlit: a link
// between two known sensors in the colour of coherence 1.0 after the default range lies on the
// projection of their segment computed apart, and nothing is lit farther than 2 pixels beyond
// the link's projected radius.
TEST(CShowCoh3DMapFrame, LinkBetweenTwoSensorsLandsOnItsProjection) {
  std::string reason;
  auto provider = d3d11gl::EglContextProvider::create(d3d11gl::GLProfile::Compatibility, &reason);
  if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
  constexpr int kSize = 256;
  gltest::FboTarget target(*provider, kSize);
  auto data = sensorData({{kLinkA[0], kLinkA[1], kLinkA[2], 0}, {kLinkB[0], kLinkB[1], kLinkB[2], 0}});
  CShowCoh3DMap01Sensor map;
  map.setMEGDataqv(data.get());
  map.defaultCohDataRange();
  double a[3], b[3];
  ASSERT_TRUE(map.sensorPosition(0, a));
  ASSERT_TRUE(map.sensorPosition(1, b));

  CGL4dqv view;
  view.setAllLightOn(0);
  view.reshape(kSize, kSize);
  view.setTranslate(0, 0, -300);
  view.setRotateValue(20, 30, 0);
  view.setRotateBoolean(1, 1, 1);
  glDisable(GL_DITHER);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  view.beginGLqv();
  EXPECT_EQ(map._setCoherenceColor(1.0), 2);
  ASSERT_EQ(map._01drawCylinderBetween2Pts(a[0], a[1], a[2], b[0], b[1], b[2]), 1);
  view.endGLqv();
  glFinish();
  std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
  glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  auto at = [&](int x, int y) {
    const size_t i = (size_t(y) * kSize + size_t(x)) * 4;
    return glfidtest::Rgb{pixels[i], pixels[i + 1], pixels[i + 2]};
  };

  const auto& entry = map.colorRamps.warmRamp[size_t(kDefaultRangeIndexOf1)];
  const glfidtest::Rgb want{int(std::lround(entry[0] * 255)), int(std::lround(entry[1] * 255)), int(std::lround(entry[2] * 255))};
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    SCOPED_TRACE(t);
    const int x = int(std::floor(kLinkAPixel[0] + t * (kLinkBPixel[0] - kLinkAPixel[0])));
    const int y = int(std::floor(kLinkAPixel[1] + t * (kLinkBPixel[1] - kLinkAPixel[1])));
    const glfidtest::Rgb got = at(x, y);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1) << "component " << c;
  }
  int lit = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (at(x, y) == glfidtest::Rgb{0, 0, 0}) continue;
      ++lit;
      EXPECT_LE(segmentDistance(x + 0.5, y + 0.5, kLinkAPixel[0], kLinkAPixel[1], kLinkBPixel[0], kLinkBPixel[1]),
                kLinkProjectedRadius + 2)
          << x << "," << y;
    }
  EXPECT_GT(lit, 200);
}

// GL_SELECT: the spheres load no selection names of their own; every hit carries only the name
// stack the caller set up, and the hidden sensor gives no hit.
TEST_F(MapScene, SensorsLoadNoSelectionNames) {
  auto data = sensorData({{-20, -20, 0, 1}, {20, -20, 0, 2}, {0, 20, 0, 3}, {-20, 20, 0, 4}}, true);
  data->setMEGSensorShow(false, 2);
  CShowCoh3DMap01Sensor map;
  map.sensorRadius = 4;
  map.setMEGDataqv(data.get());
  std::vector<GLuint> buffer(1000);
  glSelectBuffer(GLsizei(buffer.size()), buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(77);
  map.drawSensor();
  const GLint hits = glRenderMode(GL_RENDER);
  EXPECT_GT(hits, 0);
  for (GLint h = 0, i = 0; h < hits; ++h) {
    ASSERT_EQ(buffer[size_t(i)], 1u);  // the caller's one name, nothing pushed by the drawing
    EXPECT_EQ(buffer[size_t(i) + 3], 77u);
    i += 3 + int(buffer[size_t(i)]);
  }
}

}  // namespace
