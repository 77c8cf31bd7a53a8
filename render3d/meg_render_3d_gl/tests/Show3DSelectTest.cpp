// The selection-box drawer: the frame's four loops between the box's whole-voxel bounds in the
// frame colour, its pixels with light off, and the select, non-select and cut-edge materials.
#include "render3d/meg_render_3d_gl/Show3DSelect.h"

#include "render3d/gl/tests/GlRecordTest.h"
#include "render3d/meg_render_3d_gl/tests/GlScene.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using glfidtest::Rgb;

namespace {

// Location 10 and odd range 5 in x span voxels 8 to 12 (integer halving gives 2); y spans -10 to
// -2 at resolution 2, z 1 to 7 at resolution 0.5.
C3DSelectqv box() {
  C3DSelectqv b;
  b.m_nLocX = 10;
  b.m_nLocY = -6;
  b.m_nLocZ = 4;
  b.m_nSizeX = 5;
  b.m_nSizeY = 8;
  b.m_nSizeZ = 6;
  // The resolutions turn voxel bounds into scene units after the halving, so y -10 to -2 becomes
  // -20 to -4 and z 1 to 7 becomes 0.5 to 3.5, while x keeps 8 to 12.
  b.m_dResX = 1;
  b.m_dResY = 2;
  b.m_dResZ = 0.5;
  b.m_clrOutline = 0x00C08040;  // red 0x40, green 0x80, blue 0xC0
  // Red sits in the lowest byte, so this is red 0x30, green 0x20, blue 0x10; three different bytes
  // make a swapped channel show up.
  b.m_clrSelect = 0x00102030;
  b.m_clrNonSelect = 0x00605040;
  return b;
}

using Vertex = std::array<float, 3>;

// The line segments drawn, as scene coordinates of their ends, and the first segment's colour.
struct Lines {
  std::vector<std::array<Vertex, 2>> segments;
  std::array<float, 3> colour{};
};
// Runs draw in OpenGL's feedback mode, where primitives come back as numbers instead of pixels.
// The buffer has to be registered before the mode is entered and must stay alive until
// glRenderMode(GL_RENDER) returns the number of values written.
template <class Draw>
Lines feedbackLines(Draw draw) {
  std::vector<GLfloat> buffer(10000);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint n = glRenderMode(GL_RENDER);
  Lines out;
  // In GL_3D_COLOR with RGBA colours a vertex takes 7 floats (x, y, z and four colour components),
  // so a line is 1 token + 2 * 7 = 15 values.
  for (GLint i = 0; i + 15 <= n; i += 15) {
    const GLfloat* t = &buffer[size_t(i)];
    // The reset token marks a line at which the stipple pattern restarts, such as the first of a
    // loop; both kinds have the same layout.
    EXPECT_TRUE(t[0] == GL_LINE_TOKEN || t[0] == GL_LINE_RESET_TOKEN);
    std::array<Vertex, 2> s;
    for (int k = 0; k < 2; ++k) {
      const GLfloat* v = t + 1 + 7 * k;
      // Window x = x + 32.5 and z = 0.5 - z / 200 in the scene's view.
      s[size_t(k)] = {v[0] - 32.5f, v[1] - 32.5f, (0.5f - v[2]) * 200.0f};
      if (i == 0 && k == 0) out.colour = {v[3], v[4], v[5]};
    }
    out.segments.push_back(s);
  }
  // When the buffer overflows, glRenderMode returns a negative count: the loop then collects
  // nothing, and a count of -1 fails here because -1 % 15 is -1.
  EXPECT_EQ(n % 15, 0);
  return out;
}

// The tolerance absorbs float rounding, which the factor 200 in the depth conversion magnifies.
void expectNear(const Vertex& got, const Vertex& want) {
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[size_t(a)], want[size_t(a)], 1e-3) << "axis " << a;
}

TEST(CShow3DSelect, FrameIsFourLoopsBetweenTheWholeVoxelBounds) {
  GLFID_SCENE_OR_SKIP(scene);
  C3DSelectqv b = box();
  CShow3DSelectqv drawer;
  int result = 0;
  const Lines lines = feedbackLines([&] { result = drawer.drawSelect(&b); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(drawer.box, &b);
  const float x0 = 8, x1 = 12, y0 = -20, y1 = -4, z0 = 0.5f, z1 = 3.5f;
  // The first two loops are the faces at z1 and z0, the other two the faces at y1 and y0. They
  // cover all 12 edges of the box, the four along x twice, which gives the 16 segments expected
  // below.
  const Vertex loops[4][4] = {
      {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
      {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}},
      {{x0, y1, z1}, {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}},
      {{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}},
  };
  ASSERT_EQ(lines.segments.size(), 16u);
  for (int l = 0; l < 4; ++l)
    for (int e = 0; e < 4; ++e) {
      SCOPED_TRACE(testing::Message() << "loop " << l << " edge " << e);
      expectNear(lines.segments[size_t(4 * l + e)][0], loops[l][e]);
      // The modulo closes the loop: edge 3 must end at corner 0 again.
      expectNear(lines.segments[size_t(4 * l + e)][1], loops[l][(e + 1) % 4]);
    }
  // Bytes are divided by 256, not 255, so 0x40 gives exactly 0.25 and 0xC0 gives 0.75.
  EXPECT_FLOAT_EQ(lines.colour[0], 0x40 / 256.0f);
  EXPECT_FLOAT_EQ(lines.colour[1], 0x80 / 256.0f);
  EXPECT_FLOAT_EQ(lines.colour[2], 0xC0 / 256.0f);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 6.0f);
  const auto ambient = glrectest::materialFloats(GL_FRONT, GL_AMBIENT);
  EXPECT_FLOAT_EQ(ambient[2], 0xC0 / 256.0f);
}

TEST(CShow3DSelect, FramePixelsLieOnTheBoxOutline) {
  GLFID_SCENE_OR_SKIP(scene);
  C3DSelectqv b = box();
  b.m_nLocX = 0;
  b.m_nSizeX = 41;  // x -20 .. 20
  b.m_nLocY = 0;
  b.m_nSizeY = 20;  // y -20 .. 20 at resolution 2
  CShow3DSelectqv drawer;
  ASSERT_EQ(drawer.drawSelect(&b), 1);
  scene->read();
  // A byte goes through /256 and then * 255 in the framebuffer: 0x40 gives 63.75, rounded to 64,
  // and 0xC0 gives 191.25, rounded to 191. 0x80 lands on 127.5, which may round either way, hence
  // the tolerance of 1 below.
  const Rgb frame{int(0x40 * 255.0 / 256 + 0.5), int(0x80 * 255.0 / 256 + 0.5), int(0xC0 * 255.0 / 256 + 0.5)};
  // Lines of width 6 cover three pixels on either side of each edge.
  for (const auto& p : {std::array<int, 2>{-20, 0}, {20, 5}, {3, -20}, {-7, 20}, {-22, 0}, {17, -20}}) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    const Rgb got = scene->at(p[0], p[1]);
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(got[c] - frame[c]), 1);
  }
  // These points are the centre and places 4 units inside or outside an edge, just past the 3
  // pixels the line covers.
  for (const auto& p : {std::array<int, 2>{0, 0}, {-16, 0}, {16, 16}, {-24, 0}, {0, 24}})
    EXPECT_FALSE(scene->lit(p[0], p[1])) << p[0] << ", " << p[1];
}

TEST(CShow3DSelect, NullOrHiddenBoxesDrawNothing) {
  GLFID_SCENE_OR_SKIP(scene);
  C3DSelectqv b = box();
  b.m_bShown = 0;
  CShow3DSelectqv drawer;
  // Starting at -1 proves that the zeros below come from drawSelect.
  int hidden = -1, none = -1;
  EXPECT_TRUE(feedbackLines([&] { hidden = drawer.drawSelect(&b); }).segments.empty());
  // A hidden box is still remembered, whereas a null one clears the pointer.
  EXPECT_EQ(drawer.box, &b);
  EXPECT_TRUE(feedbackLines([&] { none = drawer.drawSelect(nullptr); }).segments.empty());
  EXPECT_EQ(hidden, 0);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(drawer.box, nullptr);
}

// The select and non-select materials become current, in the box's colours once a box is known.
TEST(CShow3DSelect, SelectAndNonSelectMaterialsTakeTheBoxsColours) {
  GLFID_SCENE_OR_SKIP(scene);
  CShow3DSelectqv drawer;
  // Diffuse and current colour differ in each component, so the checks can tell which of the two
  // reached OpenGL.
  drawer.nonSelectMaterial.diffuse = CGrgba(0.25, 0.5, 0.75, 1.0);
  drawer.nonSelectMaterial.currentColor = CGrgba(0.125, 0.25, 0.375, 1.0);
  EXPECT_EQ(drawer.setNonSelectMtl(), 1);  // no box yet: the material as it is
  EXPECT_FLOAT_EQ(glrectest::materialFloats(GL_BACK, GL_DIFFUSE)[2], 0.75f);
  EXPECT_FLOAT_EQ(glrectest::currentColour()[2], 0.375f);

  C3DSelectqv b = box();
  // Drawing is what hands the box to the drawer; the setters below read their colours through that
  // pointer.
  drawer.drawSelect(&b);
  const struct {
    int (CShow3DSelect::*set)();
    float rgb[3];
  } cases[] = {{&CShow3DSelect::setSelectMtl, {0x30 / 256.0f, 0x20 / 256.0f, 0x10 / 256.0f}},
               {&CShow3DSelect::setNonSelectMtl, {0x40 / 256.0f, 0x50 / 256.0f, 0x60 / 256.0f}}};
  for (const auto& c : cases) {
    EXPECT_EQ((drawer.*c.set)(), 1);
    const auto ambient = glrectest::materialFloats(GL_FRONT, GL_AMBIENT);
    const auto current = glrectest::currentColour();
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(ambient[k], c.rgb[k]);
      EXPECT_FLOAT_EQ(current[k], c.rgb[k]);
    }
  }
  EXPECT_FLOAT_EQ(glrectest::materialFloats(GL_BACK, GL_DIFFUSE)[2], 0.75f);  // from initMaterial
}

TEST(CShow3DSelect, CutEdgeColourFollowsTheCutMode) {
  GLFID_SCENE_OR_SKIP(scene);
  // Both inputs have magnitude 0.5, and the signed one is negative to show that it reaches the
  // material without being held at 0.
  const float v = 0x80 / 256.0f, x = -0.5f;
  struct Case {
    int mode;
    std::array<float, 3> fromByte, fromSigned;
  } cases[] = {
      {1, {v, 0, 0}, {x, 0, 0}},
      {2, {0, v, 0}, {0, x, 0}},
      {3, {0, v, 0}, {0, 0, x}},  // green from the byte, blue from the signed value
      {0, {v, v, v}, {x, x, x}},
      {7, {v, v, v}, {x, x, x}},
  };
  C3DSelectqv b = box();
  CShow3DSelectqv drawer;
  drawer.drawSelect(&b);
  // The mode is changed on the box after the draw, so each setter call has to read it afresh
  // through the stored pointer. Modes 0 and 7 stand for values other than 1 to 3 and give grey.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    b.m_nCutEdgeColorMode = c.mode;
    EXPECT_EQ(drawer.setCutEdgeMtl(0x80), 1);
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION}) {
      const auto got = glrectest::materialFloats(GL_FRONT, what);
      for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got[k], c.fromByte[size_t(k)]);
    }
    EXPECT_EQ(drawer.setCutEdgeMtl_N1_P1(x), 1);
    const auto got = glrectest::materialFloats(GL_FRONT, GL_DIFFUSE);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(got[k], c.fromSigned[size_t(k)]);
  }
}

// No scene is needed here, since copying and resetting touch the drawer's own fields and the test
// makes no OpenGL query.
TEST(CShow3DSelect, InitResetsThreeMaterialsAndCopiesTakeEverything) {
  CShow3DSelectqv drawer;
  // The components differ from each other and from the reset ambient of 0.2, so a missed or
  // swapped one is noticed.
  const CGrgba odd(0.3, 0.6, 0.9, 0.5);
  for (CGLmaterialqv1Face* m :
       {&drawer.selectMaterial, &drawer.nonSelectMaterial, &drawer.cutEdgeMaterial, &drawer.frameMaterial}) {
    m->ambient = odd;
    m->shininess = 40;
    m->currentColor = odd;
    m->blending = 1;
  }
  C3DSelectqv b;
  drawer.box = &b;

  // Declared first and assigned afterwards, so that operator= runs here and the copy constructor
  // on the next line.
  CShow3DSelectqv assigned;
  assigned = drawer;
  const CShow3DSelectqv copied(drawer);
  const CShow3DSelectqv* both[] = {&assigned, &copied};
  for (const CShow3DSelectqv* c : both) {
    EXPECT_EQ(c->box, &b);
    for (const CGLmaterialqv1Face* m : {&c->selectMaterial, &c->frameMaterial}) {
      EXPECT_EQ(m->ambient.green, 0.6);
      EXPECT_EQ(m->currentColor.blue, 0.9);
      EXPECT_EQ(m->blending, 1);
    }
  }

  EXPECT_EQ(drawer.initSelectMtl(), 1);
  for (const CGLmaterialqv1Face* m : {&drawer.selectMaterial, &drawer.nonSelectMaterial, &drawer.cutEdgeMaterial}) {
    EXPECT_EQ(m->ambient.red, 0.2);
    EXPECT_EQ(m->shininess, 0.0f);
  }
  EXPECT_EQ(drawer.frameMaterial.ambient.red, 0.3);  // the frame's own stays
}

}  // namespace
