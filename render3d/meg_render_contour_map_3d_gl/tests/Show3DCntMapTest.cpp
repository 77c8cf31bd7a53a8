// The contour map: range check and centre, colour indices, fans in angle order without the
// sensor itself, picking names equal to the channel indices, and what a frame draws.
#include "render3d/meg_render_contour_map_3d_gl/Show3DCntMap.h"

#include "core/geometry/Fiducial.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "render3d/meg_render_contour_map_3d_gl/tests/ContourMapFixture.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <set>
#include <vector>

using cntmaptest::makeData;
using cntmaptest::SensorAt;

namespace {

TEST(CShow3DCntMap, RangeCheckSetsHalfExtremesStepsAndBoxCentre) {
  // Channel 1 is EEG with a huge sample: it must not enter the range.
  auto data = makeData({{-10, 0, 4, -3.8}, {30, 8, 2, 7.6}, {10, -4, 0, 1.0}});
  CShow3DCntMapqv map;
  ASSERT_EQ(map.setMegData(data.get()), 1);
  EXPECT_DOUBLE_EQ(map.upperThreshold, float(7.6));  // the binding takes the extremes
  EXPECT_DOUBLE_EQ(map.lowerThreshold, float(-3.8));
  ASSERT_EQ(map._checkSensorPosVlm(), 1);
  EXPECT_NEAR(map.upperThreshold, 3.8, 1e-6);
  EXPECT_NEAR(map.lowerThreshold, -1.9, 1e-6);
  EXPECT_NEAR(map.upperStep, 3.8 / 380, 1e-8);
  EXPECT_NEAR(map.lowerStep, -1.9 / 380, 1e-8);
  EXPECT_DOUBLE_EQ(map.centerX, 10);
  EXPECT_DOUBLE_EQ(map.centerY, 2);
  EXPECT_DOUBLE_EQ(map.centerZ, 2);

  // Both flags off: nothing changes; without a trial: 0.
  map.autofitColor = map.autofitPlace = 0;
  map.upperThreshold = 99;
  map.centerX = -5;
  EXPECT_EQ(map._checkSensorPosVlm(), 1);
  EXPECT_EQ(map.upperThreshold, 99);
  EXPECT_EQ(map.centerX, -5);
  CShow3DCntMapqv unbound;
  EXPECT_EQ(unbound._checkSensorPosVlm(), 0);
  EXPECT_EQ(unbound._checkSensorPosVlmFrqc(), 0);
  EXPECT_EQ(unbound._checkSensorPosVlmSpctm(), 0);
}

// With autofit colour alone the check still takes the centre of the sensors' box.
TEST(CShow3DCntMap, TheCentreFollowsTheBoxWithAutofitColourAlone) {
  auto data = makeData({{-10, 0, 4, -3.8}, {30, 8, 2, 7.6}});
  CShow3DCntMapqv map;
  ASSERT_EQ(map.setMegData(data.get()), 1);
  map.autofitPlace = 0;
  ASSERT_EQ(map._checkSensorPosVlm(), 1);
  EXPECT_DOUBLE_EQ(map.centerX, 10);
  EXPECT_DOUBLE_EQ(map.centerY, 4);
  EXPECT_DOUBLE_EQ(map.centerZ, 3);
  EXPECT_NEAR(map.upperThreshold, 3.8, 1e-6);
}

TEST(CShow3DCntMap, ZeroExtremesGiveTheSmallestStep) {
  auto data = makeData({{0, 0, 0, 0.0}, {10, 0, 0, 0.0}});
  CShow3DCntMapqv map;
  ASSERT_EQ(map.setMegData(data.get()), 1);
  ASSERT_EQ(map._checkSensorPosVlm(), 1);
  EXPECT_EQ(map.upperStep, 0.0001);
  EXPECT_EQ(map.lowerStep, 0.0001);
}

TEST(CShow3DCntMap, BindingWithoutDataClearsAndFails) {
  CShow3DCntMapqv map;
  auto data = makeData({{0, 0, 0, 1.0}});
  ASSERT_EQ(map.setMegData(data.get()), 1);
  EXPECT_EQ(map.setMegData(nullptr), 0);
  EXPECT_EQ(map.dataset, nullptr);
  EXPECT_EQ(map.trial, nullptr);
  // No trial spectrum: the frequency and spectral bindings fail, and so do their checks.
  EXPECT_EQ(map.setMegDataFrqc(data.get()), 0);
  EXPECT_EQ(map.setMegDataSpctm(data.get()), 0);
  EXPECT_EQ(map._checkSensorPosVlmFrqc(), 0);
  EXPECT_EQ(map.drawSensorsFrqc(), 0);
}

// Element (row, column) of a plane of r x c values 10 * row + column + base.
std::vector<double> plane(INT64 rows, INT64 cols, double base) {
  std::vector<double> v(size_t(rows * cols));
  for (INT64 t = 0; t < rows; ++t)
    for (INT64 f = 0; f < cols; ++f) v[size_t(t * cols + f)] = 10.0 * double(t) + double(f) + base;
  return v;
}

// The spectral and frequency values come from the selected time and frequency, held inside each
// channel's own plane: a trial spectrum of 3 x 4 with the last element selected, a channel with
// a plane of that size, one with a 2 x 2 plane and one without a spectrum (skipped).
TEST(CShow3DCntMap, SpectrumValuesStayInsideEachChannelsPlane) {
  auto data = makeData({{-10, 0, 0, 0}, {10, 0, 0, 0}, {0, 10, 0, 0}});
  CMDTrialqv* trial = data->getMDTrial(0);
  CSpctmTrialqv* spectrum = trial->getSpctmTrial(true, 0);
  ASSERT_NE(spectrum, nullptr);
  spectrum->setSpctmTimePtFreqPt(3, 4, 1);
  spectrum->setTrialSpctmSelectTimeFreqBB(2, 3);
  const std::vector<double> full = plane(3, 4, 100), small = plane(2, 2, -50);
  ASSERT_EQ(trial->getChannel(0)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(full.data(), full.data(), full.data(), 3, 4, 1, 1, 0), 1);
  ASSERT_EQ(trial->getChannel(2)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(small.data(), small.data(), small.data(), 2, 2, 1, 1, 0), 1);

  CShow3DCntMapqv map;
  ASSERT_EQ(map.setMegDataSpctm(data.get()), 1);
  EXPECT_EQ(map.upperThreshold, 123);  // row 2, column 3
  EXPECT_EQ(map.lowerThreshold, -39);  // held at row 1, column 1
  ASSERT_EQ(map._checkSensorPosVlmSpctm(), 1);
  EXPECT_EQ(map.upperThreshold, 61.5);
  EXPECT_EQ(map.lowerThreshold, -19.5);
  EXPECT_DOUBLE_EQ(map.centerX, 0);  // the sensor without a spectrum does not enter the box
  EXPECT_DOUBLE_EQ(map.centerY, 0);

  ASSERT_EQ(map.setMegDataFrqc(data.get()), 1);
  EXPECT_EQ(map.upperThreshold, 103);  // column 3 of the first row
  EXPECT_EQ(map.lowerThreshold, -49);  // held at column 1
  ASSERT_EQ(map._checkSensorPosVlmFrqc(), 1);
  EXPECT_EQ(map.upperThreshold, 51.5);

  spectrum->setSpctmTimePtFreqPt(0, 4, 1);
  EXPECT_EQ(map._checkSensorPosVlmSpctm(), 0);  // no time points
}

class MapScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = glfidtest::Scene::make(&reason);
    if (!scene) GTEST_SKIP() << "no OpenGL context: " << reason;
  }
  std::string reason;
  std::unique_ptr<glfidtest::Scene> scene;
};

TEST_F(MapScene, ColourIndexFollowsThresholdStepAndTableLimits) {
  CShow3DCntMapqv map;
  map.upperThreshold = 1.0;
  map.upperStep = 0.01;
  map.lowerThreshold = -1.0;
  map.lowerStep = -0.02;
  enum Table { Warm, Cool, None };
  const struct {
    const char* name;
    float value;
    int side;
    Table table;
    size_t index;
  } cases[] = {
      {"on the upper threshold", 1.0f, 2, Warm, 0},
      {"above", 1.5f, 2, Warm, 50},
      {"far above", 100.0f, 2, Warm, 511},
      {"beyond a 32-bit index", 1e30f, 2, Warm, 0},
      {"below, negative step", -1.5f, 1, Cool, 25},
      {"on the lower threshold", -1.0f, 1, Cool, 0},
      {"neutral band", 0.25f, 0, None, 0},
      {"not a number", std::nanf(""), 0, None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float marker[4] = {0.25f, 0.5f, 0.75f, 1};
    glColor4fv(marker);
    EXPECT_EQ(map._setColor(c.value), c.side);
    std::array<float, 4> emission{}, specular{}, colour{};
    glGetMaterialfv(GL_BACK, GL_EMISSION, emission.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular.data());
    glGetFloatv(GL_CURRENT_COLOR, colour.data());
    if (c.table == None) {
      EXPECT_EQ(emission, (std::array<float, 4>{0, 0, 0, 1}));
      EXPECT_EQ(colour, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));  // left as it was
    } else {
      const auto& want = (c.table == Warm ? map.colorTables.warmRamp : map.colorTables.coolRamp)[c.index];
      EXPECT_EQ(emission, want);
      EXPECT_EQ(specular, want);
      EXPECT_EQ(colour, want);
    }
  }
}

using Point = std::array<float, 2>;
using Triangle = std::array<Point, 3>;

// The window positions of the polygons drawn by `draw`, read in feedback mode.
template <class Draw>
std::vector<std::vector<Point>> feedbackPolygons(Draw draw) {
  std::vector<GLfloat> buffer(400000);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_GE(n, 0) << "feedback buffer too small";
  std::vector<std::vector<Point>> out;
  for (GLint i = 0; i < n;) {
    if (buffer[size_t(i)] != GL_POLYGON_TOKEN) {
      ADD_FAILURE() << "unexpected token " << buffer[size_t(i)];
      break;
    }
    const int count = int(buffer[size_t(i) + 1]);
    std::vector<Point>& polygon = out.emplace_back();
    for (int k = 0; k < count; ++k) polygon.push_back({buffer[size_t(i) + 2 + 2 * k], buffer[size_t(i) + 3 + 2 * k]});
    i += 2 + 2 * count;
  }
  return out;
}

template <class Draw>
std::vector<Triangle> feedbackTriangles(Draw draw) {
  std::vector<Triangle> out;
  for (const std::vector<Point>& polygon : feedbackPolygons(draw)) {
    EXPECT_EQ(polygon.size(), 3u);
    if (polygon.size() == 3) out.push_back({polygon[0], polygon[1], polygon[2]});
  }
  return out;
}

double area(const Triangle& t) {
  return std::fabs((t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[2][0] - t[0][0]) * (t[1][1] - t[0][1])) / 2;
}

// A sensor with four neighbours 50 away, listed out of angle order, that lie more than 60 from
// each other, and one sensor far from all: only the middle has a fan, closed around it in angle
// order (area of the whole diamond) with no triangle repeating the middle.
TEST_F(MapScene, FanJoinsTheNeighboursInAngleOrderWithoutTheSensorItself) {
  auto data = makeData({{0, 0, 0, 1}, {50, 0, 0, 1}, {-50, 0, 0, 1}, {0, 50, 0, 1}, {0, -50, 0, 1}, {250, 0, 0, 1}});
  CShow3DCntMapqv map;
  ASSERT_EQ(map.setMegData(data.get()), 1);
  ASSERT_EQ(map._checkSensorPosVlm(), 1);
  map.autofitPlace = 0;  // positions as stored: the scene maps them one unit per window pixel
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-300, 300, -300, 300, -100, 100);
  glViewport(0, 0, 600, 600);
  glDisable(GL_CULL_FACE);
  int result = 0;
  const std::vector<Triangle> tris = feedbackTriangles([&] { result = map.drawSensorMapTriFan(); });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(tris.size(), 4u);
  double total = 0;
  for (const Triangle& t : tris) {
    EXPECT_GT(area(t), 1.0);
    for (const Point& p : t) EXPECT_LT(p[0], 400.0f) << "the far sensor joined a fan";
    total += area(t);
  }
  EXPECT_NEAR(total, 2 * 50.0 * 50.0, 1.0);

  CShow3DCntMapqv unbound;
  EXPECT_EQ(unbound.drawSensorMapTriFan(), 0);
}

// GL_SELECT names are the channel indices themselves (channel 1, EEG, has none), and a pick at
// one sensor's pixel names that channel only.
TEST_F(MapScene, PickingNamesAreTheChannelIndices) {
  auto data = makeData({{-20, -20, 0, 1}, {20, -20, 0, 2}, {0, 20, 0, 3}});
  CShow3DCntMapqv map;
  map.sensorSize = 4;
  ASSERT_EQ(map.setMegData(data.get()), 1);
  ASSERT_EQ(map._checkSensorPosVlm(), 1);
  map.autofitPlace = 0;
  auto pick = [&](bool narrow) {
    std::vector<GLuint> buffer(1000);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glLoadIdentity();
    if (narrow) gluPickMatrix(20 + 32, 20 + 32 - 40, 4, 4, viewport);  // the sensor at (20, -20)
    glMultMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    map.pickSensor();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    const GLint hits = glRenderMode(GL_RENDER);
    std::set<GLuint> names;
    for (GLint h = 0, i = 0; h < hits; ++h) {
      EXPECT_EQ(buffer[size_t(i)], 1u);  // one name a hit
      names.insert(buffer[size_t(i) + 3]);
      i += 3 + int(buffer[size_t(i)]);
    }
    return names;
  };
  EXPECT_EQ(pick(false), (std::set<GLuint>{0, 2, 3}));
  EXPECT_EQ(pick(true), (std::set<GLuint>{2}));
}

// The window positions of every vertex drawn by `draw`.
template <class Draw>
std::vector<Point> feedbackVertices(Draw draw) {
  std::vector<Point> out;
  for (const std::vector<Point>& polygon : feedbackPolygons(draw)) out.insert(out.end(), polygon.begin(), polygon.end());
  return out;
}

// The frequency pass draws a sphere for every map sensor, one without a channel spectrum
// included; the spectral pass only for those with the spectrum.
TEST_F(MapScene, TheFrequencySpheresIncludeSensorsWithoutASpectrum) {
  auto data = makeData({{-100, 0, 0, 0}, {0, 0, 0, 0}, {100, 0, 0, 0}});  // channels 0, 2, 3
  CMDTrialqv* trial = data->getMDTrial(0);
  CSpctmTrialqv* spectrum = trial->getSpctmTrial(true, 0);
  ASSERT_NE(spectrum, nullptr);
  spectrum->setSpctmTimePtFreqPt(1, 2, 1);
  spectrum->setTrialSpctmSelectTimeFreqBB(0, 1);
  const std::vector<double> values = plane(1, 2, 5);
  for (int channel : {0, 3})
    ASSERT_EQ(trial->getChannel(channel)->getSpctmChnl(true, 0)->addSpctmDataRIM1d(
                  values.data(), values.data(), values.data(), 1, 2, 1, 1, 0),
              1);
  CShow3DCntMapqv map;
  ASSERT_EQ(map.setMegDataFrqc(data.get()), 1);
  map.autofitPlace = 0;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-300, 300, -300, 300, -100, 100);
  glViewport(0, 0, 600, 600);
  glDisable(GL_CULL_FACE);
  const struct {
    const char* name;
    std::function<int()> draw;
    bool middleDrawn;
  } cases[] = {
      {"frequency", [&] { return map.drawSensorsFrqc(); }, true},
      {"spectral", [&] { return map.drawSensorsSpctm(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int result = 0;
    const std::vector<Point> points = feedbackVertices([&] { result = c.draw(); });
    EXPECT_EQ(result, 1);
    auto near = [&](float x) {
      return std::any_of(points.begin(), points.end(), [&](const Point& p) {
        return std::fabs(p[0] - (x + 300)) <= map.sensorSize + 1 && std::fabs(p[1] - 300) <= map.sensorSize + 1;
      });
    };
    EXPECT_TRUE(near(-100));
    EXPECT_TRUE(near(100));
    EXPECT_EQ(near(0), c.middleDrawn);
  }
}

// A frame: the spheres take the colour of their values, the box frames the current channel only
// with "Mark Selection" set, and the fiducials move with the sensors.
TEST_F(MapScene, FrameColoursSensorsMarksSelectionAndPlacesFiducials) {
  auto data = makeData({{10, 10, 50, 8.0}, {30, 10, 50, -8.0}});
  CFiducialqv* fids = data->getFidWorkMeg();
  ASSERT_NE(fids, nullptr);
  fids->fidPt[CFiducial::kNasion].setFidPtPosition(20, 0, 50);  // 10 below the sensors' centre
  fids->fidPt[CFiducial::kNasion].isSet = 1;
  CShow3DCntMapqv map;
  map.sensorSize = 3;
  map.fiducialRadius = 2;
  map.showMap = 0;
  ASSERT_EQ(map.setMegData(data.get()), 1);
  ASSERT_EQ(map._checkSensorPosVlm(), 1);  // centre (20, 10, 50)
  int mark = 0;
  map.markFlag = &mark;
  ASSERT_EQ(map.show3DCntMap(), 1);
  scene->read();
  const auto& warm = map.colorTables.warmRamp[380];
  const auto& cool = map.colorTables.coolRamp[380];
  auto byte = [](float c) { return int(std::lround(c * 255)); };
  const glfidtest::Rgb hot = scene->at(-10, 0), cold = scene->at(10, 0);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(hot[size_t(a)], byte(warm[size_t(a)]), 1);
    EXPECT_NEAR(cold[size_t(a)], byte(cool[size_t(a)]), 1);
  }
  EXPECT_TRUE(scene->lit(0, -10)) << "fiducial not shifted by the centre";
  EXPECT_FALSE(scene->lit(-10, 5)) << "box drawn without the mark";

  mark = 1;
  scene->clear();
  map.show3DCntMap();
  scene->read();
  EXPECT_EQ(scene->at(-10, 5), (glfidtest::Rgb{255, 255, 255}));  // top edge of the box of channel 0
  EXPECT_FALSE(scene->lit(10, 5));
}

}  // namespace
