// The fiducial marks drawn into an offscreen compatibility target with light off: each kind at
// the point's own position (not at the origin) in the point's colour, the GL point's style, the
// material the colour leaves, and the set drawing only its shown points.
#include "render3d/meg_render_3d_gl/MFid3D.h"

#include "core/geometry/Fiducial.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "render3d/gl/tests/GlRecordTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using glfidtest::markByte;
using glfidtest::Rgb;

namespace {

CFiduciaryPtqv point(unsigned kind, double x, double y, double size, double r, double g, double b) {
  CFiduciaryPtqv p;
  p.ptShape = kind;
  p.setFidPtPosition(x, y, 0);
  p.size3D = size;
  p.colorRGBA[0] = r;
  p.colorRGBA[1] = g;
  p.colorRGBA[2] = b;
  p.isSet = 1;
  return p;
}

void expectColour(const Rgb& got, const Rgb& want) {
  for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(got[c] - want[c]), 1) << "channel " << c;
}

TEST(CMFidPt3D3Rend, EachKindIsDrawnAtThePointsPositionInItsColour) {
  GLFID_SCENE_OR_SKIP(scene);
  const double r = 0.8, g = 0.4, b = 0.2;
  const Rgb colour{markByte(r), markByte(g), markByte(b)};
  struct Case {
    const char* name;
    unsigned kind;
    double size;
    int minLit, maxLit;  // pixels drawn
    int reach;           // lit up to this distance from the centre along x, not one further
  } cases[] = {
      {"sphere of radius 6", 1, 6, 100, 125, 5},
      {"cube of half edge 3.5", 2, 3.5, 49, 49, 3},
      {"GL point of kind 3, size 5", 3, 5, 25, 25, 2},
      {"GL point of kind 0, size 3", 0, 3, 9, 9, 1},
      {"GL point of the largest kind, size 1", 0xFFFFFFFFu, 1, 1, 1, 0},
      {"kind 4: nothing", 4, 5, 0, 0, -1},
  };
  CMFidPt3Dqv renderer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene->clear();
    CFiduciaryPtqv pt = point(c.kind, 11, -9, c.size, r, g, b);
    EXPECT_EQ(renderer.drawFiducialPt(&pt), 1);
    EXPECT_EQ(renderer.currentPoint, &pt);
    scene->read();
    EXPECT_FALSE(scene->lit(0, 0));  // nothing at the origin
    const int lit = scene->litCount();
    EXPECT_GE(lit, c.minLit);
    EXPECT_LE(lit, c.maxLit);
    if (c.reach < 0) continue;
    expectColour(scene->at(11, -9), colour);
    EXPECT_TRUE(scene->lit(11 + c.reach, -9));
    EXPECT_TRUE(scene->lit(11 - c.reach, -9));
    EXPECT_FALSE(scene->lit(11 + c.reach + 1, -9));
    EXPECT_FALSE(scene->lit(11, -9 - c.reach - 1));
  }
  EXPECT_EQ(renderer.drawFiducialPt(nullptr), 0);
  EXPECT_EQ(renderer.currentPoint, nullptr);
}

// The colour goes to every material colour, stored in ambient and emission; components outside
// 0..1 (or not a number) are held at the nearest end, as a size that is not a number draws an
// empty mark instead of passing NaN to OpenGL.
TEST(CMFidPt3D3Rend, TheColourBecomesTheMaterial) {
  GLFID_SCENE_OR_SKIP(scene);
  struct Case {
    double in[3];
    float out[3];  // colour / 256 * 255
  } cases[] = {
      {{1, 0.5, 0}, {255.0f / 256, 127.5f / 256, 0}},
      {{2, -1, std::numeric_limits<double>::quiet_NaN()}, {255.0f / 256, 0, 0}},
  };
  for (const Case& c : cases) {
    CMFidPt3Dqv renderer;
    CFiduciaryPtqv pt = point(4, 0, 0, 1, c.in[0], c.in[1], c.in[2]);
    ASSERT_EQ(renderer.drawFiducialPt(&pt), 1);
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
      const auto m = glrectest::materialFloats(GL_FRONT, what);
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(m[k], c.out[k]) << what << " " << k;
    }
    const auto current = glrectest::currentColour();
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(current[k], c.out[k]);
      EXPECT_FLOAT_EQ(float(renderer.material.ambient.toFloats()[k]), c.out[k]);
      EXPECT_FLOAT_EQ(float(renderer.material.emission.toFloats()[k]), c.out[k]);
    }
  }
  CMFidPt3Dqv renderer;
  CFiduciaryPtqv pt = point(1, 0, 0, std::numeric_limits<double>::quiet_NaN(), 1, 1, 1);
  scene->clear();
  EXPECT_EQ(renderer.drawFiducialPt(&pt), 1);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(CMFidPt3D3Rend, GlPointSizeIsHeldInRangeAndSmoothingEndsOff) {
  GLFID_SCENE_OR_SKIP(scene);
  CMFidPt3Dqv renderer;
  renderer.point.smooth = 1;
  int low = 0, high = 0;
  renderer.point.getGLPointSizeRange(low, high);
  CFiduciaryPtqv pt = point(3, 0, 0, 1e6, 1, 1, 1);
  ASSERT_EQ(renderer.drawFiducialPt(&pt), 1);
  EXPECT_EQ(renderer.point.pointSize, float(high));
  GLfloat size = 0;
  glGetFloatv(GL_POINT_SIZE, &size);
  EXPECT_EQ(size, float(high));
  EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
  float normal[3] = {9, 9, 9};
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_EQ(normal[0], 0.0f);
  EXPECT_EQ(normal[1], 0.0f);
  EXPECT_EQ(normal[2], 0.0f);
}

TEST(CMFid3D3Rend, OnlyShownPointsAreDrawnEachAtItsPlace) {
  GLFID_SCENE_OR_SKIP(scene);
  CFiducialqv set;
  const int places[CFiducial::kPoints][2] = {{0, 20}, {-20, 0}, {20, 0}, {0, -20}, {-20, 20}, {20, -20}};
  for (int k = 0; k < CFiducial::kPoints; ++k)
    set.fidPt[k] = point(2, places[k][0], places[k][1], 1.5, 0.25 * (k + 1) / 2, 1, 0.5);
  set.fidPt[CFiducial::kLeft].isSet = 0;
  set.fidPt[CFiducial::kBottom].isSet = 0;
  CMFid3Dqv renderer;
  EXPECT_EQ(renderer.drawFiducialPt(&set, nullptr, nullptr), 1);
  scene->read();
  for (int k = 0; k < CFiducial::kPoints; ++k) {
    SCOPED_TRACE(k);
    const bool shown = set.fidPt[k].isSet != 0;
    EXPECT_EQ(scene->lit(places[k][0], places[k][1]), shown);
    if (shown) expectColour(scene->at(places[k][0], places[k][1]), {markByte(0.25 * (k + 1) / 2), markByte(1), markByte(0.5)});
  }
  EXPECT_EQ(scene->litCount(), 4 * 9);
  EXPECT_EQ(renderer.currentPoint, &set.fidPt[CFiducial::kTop]);  // the last one drawn

  for (auto& p : set.fidPt) p.isSet = 0;
  scene->clear();
  EXPECT_EQ(renderer.drawFiducialPt(&set, nullptr, nullptr), 1);
  scene->read();
  EXPECT_EQ(scene->litCount(), 0);
  EXPECT_EQ(renderer.drawFiducialPt(nullptr, nullptr, nullptr), 0);
}

}  // namespace
