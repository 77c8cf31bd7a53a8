// The selection-box drawer: the twelve edges of the box in its colour, and the material outside.
#include "render3d/mri_render_3d_volume_gl/Show3DSelect.h"

#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <set>

using namespace volgltest;

namespace {

TEST(Show3DSelect, DrawsTheTwelveEdgesOfTheBox) {
  VOLGL_TARGET_OR_SKIP(target);
  C3DSelectqv select;
  select.m_nLocX = 20;
  select.m_nLocY = 30;
  select.m_nLocZ = 25;
  select.m_nSizeX = 10;
  select.m_nSizeY = 20;
  select.m_nSizeZ = 30;
  select.m_clrSelect = 0x00FF80;
  CShow3DSelectqv drawer;
  // Lighting is on before the call so that the later check shows the drawer hands it back enabled.
  glEnable(GL_LIGHTING);
  std::vector<GLfloat> buffer(1000);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  EXPECT_EQ(drawer.drawSelect(&select), 1);
  // Leaving feedback mode returns the count of floats written, or a negative number on overflow;
  // the buffer of 1000 has ample room for the expected 180.
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  glDisable(GL_LIGHTING);
  // A line takes 15 floats: its token, then two vertices of x, y, z and four colour components.
  ASSERT_EQ(n, 12 * 15);
  std::set<std::pair<std::array<int, 3>, std::array<int, 3>>> edges;
  for (int e = 0; e < 12; ++e) {
    const GLfloat* t = &buffer[size_t(e) * 15];
    EXPECT_TRUE(t[0] == GL_LINE_TOKEN || t[0] == GL_LINE_RESET_TOKEN);
    std::array<int, 3> ends[2];
    for (int k = 0; k < 2; ++k) {
      const GLfloat* v = t + 1 + 7 * k;
      // Window x and y lie at voxel centres, hence the half; depth falls as z grows, so depth
      // 0.68359375 gives 127.5 - 87.5 = 40.
      ends[k] = {int(std::lround(v[0] - 0.5)), int(std::lround(v[1] - 0.5)), int(std::lround(127.5 - 128.0 * v[2]))};
      // The low byte of 0x00FF80 is red, so red is 128 / 256, green 255 / 256 and blue 0.
      EXPECT_FLOAT_EQ(v[3], 0x80 / 256.0f);
      EXPECT_FLOAT_EQ(v[4], 1.0f - 1.0f / 256);
      EXPECT_EQ(v[5], 0.0f);
    }
    // Every edge runs along one axis between the bounds 15 .. 25, 20 .. 40, 10 .. 40.
    int along = 0;
    for (int a = 0; a < 3; ++a) along += ends[0][a] != ends[1][a];
    EXPECT_EQ(along, 1);
    for (const auto& p : ends) {
      EXPECT_TRUE(p[0] == 15 || p[0] == 25);
      EXPECT_TRUE(p[1] == 20 || p[1] == 40);
      EXPECT_TRUE(p[2] == 10 || p[2] == 40);
    }
    edges.insert({ends[0], ends[1]});
  }
  EXPECT_EQ(edges.size(), 12u);

  // A hidden box and a null one both return 0.
  select.m_bShown = 0;
  EXPECT_EQ(drawer.drawSelect(&select), 0);
  EXPECT_EQ(drawer.drawSelect(nullptr), 0);
}

TEST(Show3DSelect, NonSelectMaterialBecomesCurrent) {
  VOLGL_TARGET_OR_SKIP(target);
  CShow3DSelectqv drawer;
  // Only diffuse is set here; the ambient 0.5 read below comes from the drawer's defaults, as
  // OpenGL's own is 0.2.
  drawer.nonSelectMaterial.diffuse = CGrgba(0.25, 0.5, 0.75, 1.0);
  EXPECT_EQ(drawer.setNonSelectMtl(), 1);
  float got[4];
  glGetMaterialfv(GL_BACK, GL_DIFFUSE, got);
  EXPECT_EQ(got[2], 0.75f);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, got);
  EXPECT_EQ(got[0], 0.5f);
}

}  // namespace
