// The stimulus objects on a compatibility context: their geometry read back through feedback
// mode (identity matrices on a 2 by 2 viewport, so window x = x + 1), their projections, the
// torus's keys and its one display list.
#include "render3d/gl/GLObject.h"

#include "render3d/gl/GLShapes.h"
#include "render3d/gl/tests/GlFboTarget.h"
#include "render3d/gl/tests/GlRecordTest.h"

#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A compatibility context with its target, or the test is skipped.
#define GLOBJ_TARGET_OR_SKIP()  \
  GLREC_COMPAT_OR_SKIP(ctx);    \
  gltest::FboTarget target(*ctx, 64)

using V3 = std::array<double, 3>;
using M16 = std::array<double, 16>;

// Object coordinates of the primitives drawn by `draw` (lines as their two ends, polygons as
// their vertices), with the colour of each vertex.
struct Feedback {
  std::vector<std::vector<V3>> lines, polygons;
  std::vector<std::array<float, 4>> colours;         // of every vertex, in order
  std::vector<std::array<float, 4>> polygonColours;  // of each polygon's first vertex
};

// Works only with identity matrices, which the caller loads through identities(), or with a known
// scale that it undoes afterwards. In feedback mode nothing reaches the framebuffer; GL writes the
// transformed, clipped and lit primitives to the buffer instead. Geometry outside -1 to 1 is
// therefore cut off before it can be read. The 2 by 2 viewport stays set on return.
template <class Draw>
Feedback feedbackOf(Draw&& draw) {
  glViewport(0, 0, 2, 2);
  std::vector<GLfloat> buf(1 << 20);
  // The buffer has to be given before GL_FEEDBACK is entered, and must outlive the switch back to
  // GL_RENDER.
  glFeedbackBuffer(static_cast<GLsizei>(buf.size()), GL_3D_COLOR, buf.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  // Leaving feedback mode gives the number of floats written, or a negative number if the buffer
  // overflowed. In that case the loop below does not run and the result is empty, so callers check
  // for a count or for non-empty lists first.
  const GLint n = glRenderMode(GL_RENDER);
  Feedback f;
  GLint i = 0;
  // Reads one GL_3D_COLOR vertex, x, y, z and then RGBA, and moves i past its 7 floats. Depth runs
  // from 0 to 1 in the window, hence the different formula for z: an object point (-0.5, 0, 0.5)
  // arrives as (0.5, 1, 0.75) and is turned back.
  const auto vertex = [&] {
    const V3 v{buf[i] - 1.0, buf[i + 1] - 1.0, buf[i + 2] * 2.0 - 1.0};
    f.colours.push_back({buf[i + 3], buf[i + 4], buf[i + 5], buf[i + 6]});
    i += 7;
    return v;
  };
  while (i < n) {
    const auto token = static_cast<GLint>(buf[i++]);
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      // The two reads are separate statements so that the start of the line is taken before its
      // end. A reset token differs from a plain line token only in restarting the stipple, so both
      // are stored alike.
      std::vector<V3> line{vertex()};
      line.push_back(vertex());
      f.lines.push_back(line);
    } else if (token == GL_POLYGON_TOKEN) {
      const auto count = static_cast<int>(buf[i++]);
      std::vector<V3> polygon;
      // i stands on the first vertex here, so its colour is at offsets 3 to 6; this has to be read
      // before vertex() moves i on. A triangle takes 23 floats in all: token, count and 3 times 7.
      f.polygonColours.push_back({buf[i + 3], buf[i + 4], buf[i + 5], buf[i + 6]});
      for (int k = 0; k < count; ++k) polygon.push_back(vertex());
      f.polygons.push_back(polygon);
    } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
               token == GL_COPY_PIXEL_TOKEN) {
      // These tokens carry a single vertex. Its position is dropped, but its colour still goes
      // into colours.
      vertex();
    } else {
      ++i;  // a pass-through value
    }
  }
  return f;
}

// Leaves GL_MODELVIEW as the current matrix mode, so a later glScaled in a test acts on the
// modelview matrix.
void identities() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// GL gives the matrix by columns: elements 0, 5 and 10 are the scales of x, y and z, and 12 to 14
// the translation.
M16 matrix(GLenum which) {
  M16 m{};
  glGetDoublev(which, m.data());
  return m;
}

double radiusXY(const V3& v) { return std::hypot(v[0], v[1]); }

}  // namespace

TEST(GLObject, TheBaseDoesNothingAndGivesZero) {
  CGLObject o;
  EXPECT_EQ(o.keyDown('I') + o.reshape(10, 10) + o.init() + o.draw(), 0);
  EXPECT_EQ(o.color.red, 1.0);
  EXPECT_EQ(o.color.green, 0.0);
}

TEST(GLObject1Circle, AClosedLoopOfOneHundredPointsInTheObjectsColour) {
  GLOBJ_TARGET_OR_SKIP();
  identities();
  // Feedback reports colours after lighting, so with it on the object's own colour would not come
  // through unchanged.
  glDisable(GL_LIGHTING);
  CGLObject1Circle circle;
  circle.color = CGrgba(0.25, 0.5, 0.75, 1);
  int result = 0;
  const Feedback f = feedbackOf([&] { result = circle.draw(); });
  EXPECT_EQ(result, 1);
  // The loop has as many segments as points. The angles step by 0.0628, so the last point is at 99
  // * 0.0628 = 6.2172, and segment 99 runs from there back to (1, 0).
  ASSERT_EQ(f.lines.size(), 100u);
  // The last point, at t = 6.2172, joins the first.
  EXPECT_NEAR(f.lines[99][0][0], std::cos(6.2172), 1e-5);
  EXPECT_NEAR(f.lines[99][0][1], std::sin(6.2172), 1e-5);
  EXPECT_NEAR(f.lines[99][1][0], 1.0, 1e-6);
  EXPECT_NEAR(f.lines[99][1][1], 0.0, 1e-6);
  EXPECT_NEAR(f.colours[0][0], 0.25, 1e-6);
  EXPECT_NEAR(f.colours[0][2], 0.75, 1e-6);
}

TEST(GLObject, TheOrthographicBoxFollowsTheLongerSideOfTheWindow) {
  GLREC_COMPAT_OR_SKIP(ctx);
  struct Case {
    const char* what;
    std::unique_ptr<CGLObject> object;
    int w, h;
    double halfX, halfY, depth;
  };
  // The shorter side keeps a half extent of 1.5 and the longer grows with the ratio: 800 by 400
  // gives 1.5 * 800 / 400 = 3 across, and 0 by 300 gives 1.5 * 300 / 1 = 450 up.
  Case cases[] = {
      {"cube 800 by 400", std::make_unique<CGLObject1Cube>(), 800, 400, 3, 1.5, 60},
      {"circle 300 by 600", std::make_unique<CGLObject1Circle>(), 300, 600, 1.5, 3, 60},
      {"sphere square", std::make_unique<CGLObject1Sphere>(), 200, 200, 1.5, 1.5, 10},
      {"cylinder 400 by 100", std::make_unique<CGLObject1Cylinder>(), 400, 100, 6, 1.5, 10},
      // A side of 0 counts as 1: the box stays finite (the width alone is the aspect for a
      // height of 0, as in the perspective objects).
      {"cube 0 by 0", std::make_unique<CGLObject1Cube>(), 0, 0, 1.5, 1.5, 60},
      {"circle 0 by 300", std::make_unique<CGLObject1Circle>(), 0, 300, 1.5, 450, 60},
      {"sphere 500 by 0", std::make_unique<CGLObject1Sphere>(), 500, 0, 750, 1.5, 10},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    glMatrixMode(GL_MODELVIEW);
    // Puts a translation in the modelview matrix first, so that element 12 would stay 1 if reshape
    // did not reset it.
    glTranslated(1, 2, 3);
    EXPECT_EQ(c.object->reshape(c.w, c.h), 1);
    const M16 p = matrix(GL_PROJECTION_MATRIX);
    EXPECT_NEAR(p[0], 1 / c.halfX, 1e-6);
    EXPECT_NEAR(p[5], 1 / c.halfY, 1e-6);
    EXPECT_NEAR(p[10], -1 / c.depth, 1e-6);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX)[12], 0.0) << "the modelview matrix is reset";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport gets the sizes as passed, a 0 included; only the box counts it as 1.
    EXPECT_EQ(viewport[2], c.w);
    EXPECT_EQ(viewport[3], c.h);
  }
}

TEST(GLObject, ThePerspectiveObjectsTakeTheWidthAsAspectForAZeroHeight) {
  GLREC_COMPAT_OR_SKIP(ctx);
  // The cotangent of half the vertical field of view, here 60 degrees, about 1.732. It is element
  // 5 of a perspective matrix, and element 0 is the same divided by the aspect.
  const double f = 1 / std::tan(30 * std::acos(-1.0) / 180);
  for (auto [w, h, aspect] : {std::tuple{400, 200, 2.0}, std::tuple{500, 0, 500.0}}) {
    SCOPED_TRACE(h);
    CGLObject1Disk disk;
    CGLObject1Rect rect;
    for (CGLObject* o : std::initializer_list<CGLObject*>{&disk, &rect}) {
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslated(0, 0, -6);
      EXPECT_EQ(o->reshape(w, h), 1);
      const M16 p = matrix(GL_PROJECTION_MATRIX);
      EXPECT_NEAR(p[5], f, 1e-5);
      // The tolerance scales with the expected value, which is only about 0.0035 for the aspect of
      // 500; a fixed one would say little there.
      EXPECT_NEAR(p[0], f / aspect, 1e-5 * f / aspect);
      GLint mode = 0;
      glGetIntegerv(GL_MATRIX_MODE, &mode);
      EXPECT_EQ(mode, GL_MODELVIEW);
      EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX)[14], -6.0) << "the modelview matrix is kept";
    }
  }
}

TEST(GLObject, TheQuadricsAndTheCubeHaveTheirShapes) {
  GLOBJ_TARGET_OR_SKIP();
  identities();
  CGLObject1Cube cube;
  EXPECT_EQ(cube.init(), 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  Feedback f = feedbackOf([&] { cube.draw(); });
  // Six faces, each one polygon or split in two triangles, all on the cube's surface.
  ASSERT_TRUE(f.polygons.size() == 6u || f.polygons.size() == 12u) << f.polygons.size();
  // Colours are never below 0, so a value still at -1 means that no polygon was found on that
  // face, and the checks after the loop fail.
  float plusX = -1, minusX = -1;
  for (size_t k = 0; k < f.polygons.size(); ++k) {
    // A polygon belongs to an x face only if all its vertices lie in that plane; those of the
    // other four faces have vertices at both x = 0.5 and x = -0.5.
    bool allPlusX = true, allMinusX = true;
    for (const V3& v : f.polygons[k]) {
      for (double c : v) EXPECT_NEAR(std::fabs(c), 0.5, 1e-6);
      allPlusX = allPlusX && std::fabs(v[0] - 0.5) < 1e-6;
      allMinusX = allMinusX && std::fabs(v[0] + 0.5) < 1e-6;
    }
    if (allPlusX) plusX = f.polygonColours[k][0];
    if (allMinusX) minusX = f.polygonColours[k][0];
  }
  // Lit from 1, 1, 1: the +x face is brighter than the -x face.
  EXPECT_GT(plusX, minusX);
  EXPECT_GE(minusX, 0.0f);

  for (int wide : {1, 0}) {
    SCOPED_TRACE(wide);
    CGLObject1Cylinder cylinder;
    cylinder.wideBase = wide;
    cylinder.init();
    f = feedbackOf([&] { cylinder.draw(); });
    ASSERT_FALSE(f.polygons.empty());
    // Starts below any radius, so a cylinder without vertices at z = 0 or z = 1 fails even where
    // the expected base radius is 0, the cone standing on its tip.
    double baseRadius = -1, topRadius = -1;
    for (const auto& polygon : f.polygons)
      for (const V3& v : polygon) {
        if (std::fabs(v[2]) < 1e-6) baseRadius = std::max(baseRadius, radiusXY(v));
        if (std::fabs(v[2] - 1) < 1e-6) topRadius = std::max(topRadius, radiusXY(v));
      }
    EXPECT_NEAR(baseRadius, wide ? 0.25 : 0.0, 1e-5);
    EXPECT_NEAR(topRadius, 0.5, 1e-5);
  }

  CGLObject1Sphere sphere;
  sphere.init();
  f = feedbackOf([&] { sphere.draw(); });
  ASSERT_FALSE(f.polygons.empty());
  for (const auto& polygon : f.polygons)
    for (const V3& v : polygon) EXPECT_NEAR(std::hypot(v[0], v[1], v[2]), 0.2, 1e-5);

  glDisable(GL_LIGHTING);
  CGLObject1Disk disk;
  f = feedbackOf([&] { disk.draw(); });
  ASSERT_FALSE(f.lines.empty());
  double outer = 0;
  for (const auto& line : f.lines) outer = std::max({outer, radiusXY(line[0]), radiusXY(line[1])});
  EXPECT_NEAR(outer, 1.0, 1e-5);
}

TEST(GLObject1Torus, TheTorusIsCompiledOnceAndLiesOnItsTube) {
  GLOBJ_TARGET_OR_SKIP();
  // Kept outside the block so that the list's name can still be queried after the torus is
  // destroyed, while the context is current.
  GLuint list = 0;
  {
    CGLObject1Torus torus;
    EXPECT_EQ(torus.init(), 1);
    list = torus.displayList;
    ASSERT_NE(list, 0u);
    EXPECT_EQ(torus.init(), 1);
    EXPECT_EQ(torus.displayList, list) << "init before every frame reuses the list";

    identities();
    // The torus reaches 1 + 0.1 = 1.1 from its axis, outside the clip volume; at half size it
    // fits, and the vertices are doubled again below.
    glScaled(0.5, 0.5, 0.5);
    int result = 0;
    const Feedback f = feedbackOf([&] { result = torus.draw(); });
    EXPECT_EQ(result, 1);
    ASSERT_FALSE(f.polygons.empty());
    for (const auto& polygon : f.polygons)
      for (const V3& v : polygon) {
        const V3 p{v[0] * 2, v[1] * 2, v[2] * 2};
        // The distance from the tube's centre line, a circle of radius 1 in the xy plane: (1.1, 0,
        // 0) gives hypot(0.1, 0) = 0.1.
        EXPECT_NEAR(std::hypot(radiusXY(p) - 1, p[2]), 0.1, 1e-5);
      }
    EXPECT_NEAR(f.colours[0][1], 1.0, 1e-6);
  }
  EXPECT_FALSE(glIsList(list)) << "the list goes with the torus";
}

TEST(GLObject1Torus, KeysAreCaseBlindAndEveryKeyGivesOne) {
  GLREC_COMPAT_OR_SKIP(ctx);
  CGLObject1Torus torus;
  EXPECT_EQ(torus.reshape(300, 300), 1);
  const M16 camera = matrix(GL_MODELVIEW_MATRIX);
  EXPECT_EQ(camera[14], -10.0);
  const M16 p = matrix(GL_PROJECTION_MATRIX);
  EXPECT_NEAR(p[5], 1 / std::tan(15 * std::acos(-1.0) / 180), 1e-6);

  // 'i' brings the camera matrix back between the two cases of a letter, so both turns start from
  // the same matrix and can be compared exactly. The closing 'I' does so for the next letter.
  for (unsigned lower : {'x', 'y'}) {
    SCOPED_TRACE(static_cast<char>(lower));
    EXPECT_EQ(torus.keyDown(lower), 1);
    const M16 turned = matrix(GL_MODELVIEW_MATRIX);
    EXPECT_EQ(torus.keyDown('i'), 1);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), camera);
    EXPECT_EQ(torus.keyDown(lower - 'a' + 'A'), 1);
    EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), turned);
    // Without this, a key that did nothing would pass the comparisons above.
    EXPECT_NE(turned, camera);
    EXPECT_EQ(torus.keyDown('I'), 1);
  }
  // Keys without a meaning also give 1, but leave the matrix alone.
  EXPECT_EQ(torus.keyDown('q'), 1);
  EXPECT_EQ(torus.keyDown(0x25), 1);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), camera);

  // A window of height 0 still gives a usable projection.
  torus.reshape(300, 0);
  for (double v : matrix(GL_PROJECTION_MATRIX)) EXPECT_TRUE(std::isfinite(v));
}

TEST(GLObject, ALitSphereDrawnOnItsClearedTargetShowsInTheMiddleOnly) {
  GLOBJ_TARGET_OR_SKIP();
  // Red differs from the black expected later, so the corner checks show that the object's own
  // calls cleared the target.
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  CGLObject1Sphere sphere;
  sphere.reshape(64, 64);
  sphere.init();
  EXPECT_EQ(sphere.draw(), 1);
  std::vector<unsigned char> px(64 * 64 * 4);
  glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Row 0 is the bottom one, as glReadPixels delivers it. The sphere covers about 0.2 / 3 * 64 =
  // 4.3 pixels around (32, 32), so (40, 32) lies outside it.
  const auto at = [&](int x, int y) { return &px[(y * 64 + x) * 4]; };
  // Cleared to the set-up's black, the old red gone; the sphere (radius 0.2 of a box 3 wide,
  // about 4 pixels) lit in the middle.
  EXPECT_EQ(at(2, 2)[0], 0);
  EXPECT_EQ(at(61, 61)[0], 0);
  EXPECT_GT(at(32, 32)[0] + at(32, 32)[1] + at(32, 32)[2], 0);
  EXPECT_EQ(at(40, 32)[0] + at(40, 32)[1] + at(40, 32)[2], 0);
}

// The marks of GLShapes.h: the sphere about its centre with the matrix given back, 15 slices by
// 10 stacks; the lines through their ends, each end its own normal.
TEST(GLShapes, SphereAndLinesLieWhereTheyAreAsked) {
  GLOBJ_TARGET_OR_SKIP();
  identities();
  glDisable(GL_LIGHTING);
  const M16 before = matrix(GL_MODELVIEW_MATRIX);
  int result = 0;
  Feedback f = feedbackOf([&] { result = glDrawSphere(0.25, -0.125, 0.0625, 0.5); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), before);
  GLint shading = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shading);
  EXPECT_EQ(shading, GL_SMOOTH);
  // Two caps of 15 triangles and 8 bands of 15 quads, each quad split in two.
  EXPECT_EQ(f.polygons.size(), size_t(2 * 15 + 8 * 15 * 2));
  for (const auto& polygon : f.polygons)
    for (const V3& v : polygon) EXPECT_NEAR(std::hypot(v[0] - 0.25, v[1] + 0.125, v[2] - 0.0625), 0.5, 1e-5);

  // The end is the start plus 0.4 times the direction, which is not normalised: y = 0.2 - 0.4 =
  // -0.2 and z = 0.3 + 0.2 = 0.5.
  f = feedbackOf([&] { result = drawGLVectorLine(0.1, 0.2, 0.3, 0, -1, 0.5, 0.4, 3); });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(f.lines.size(), 1u);
  const V3 from{0.1, 0.2, 0.3}, to{0.1, -0.2, 0.5};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(f.lines[0][0][size_t(a)], from[size_t(a)], 1e-6);
    EXPECT_NEAR(f.lines[0][1][size_t(a)], to[size_t(a)], 1e-6);
  }
  GLfloat width = 0, normal[3] = {};
  glGetFloatv(GL_LINE_WIDTH, &width);
  // The current normal is the one set last, so it holds the coordinates of the far end.
  glGetFloatv(GL_CURRENT_NORMAL, normal);
  EXPECT_EQ(width, 3.0f);
  EXPECT_FLOAT_EQ(normal[1], -0.2f);
  EXPECT_FLOAT_EQ(normal[2], 0.5f);

  // A loop through two ends goes there and back.
  const double a[3] = {-0.5, 0, 0}, b[3] = {0.5, 0, 0};
  f = feedbackOf([&] { glDrawSegment(GL_LINE_LOOP, a, b, 2); });
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_NEAR(f.lines[1][0][0], 0.5, 1e-6);
  EXPECT_NEAR(f.lines[1][1][0], -0.5, 1e-6);
}
