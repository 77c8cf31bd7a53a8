// The surface points of small grids and of a sphere volume, the renderer's arrays, its failures,
// and the points drawn on a compatibility context.
#include "render3d/mri_render_3d_volume_gl/VolumeRender.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/gl/tests/GlRecordTest.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Keeps every message box text while it lives.
struct MessageLog {
  // The handler captures this, so the object must stay where it was built: a copy or a move would
  // leave the handler writing to the old address. Returning IDOK answers the box at once, so a
  // failing call under test never waits for a click.
  MessageLog() {
    old = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      texts.push_back(text);
      return IDOK;
    });
  }
  // Putting the earlier handler back means nested logs must end in reverse order of their
  // creation, which block scope gives.
  ~MessageLog() { AfxSetMessageBoxHandler(old); }
  AfxMessageBoxHandler old;
  std::vector<CString> texts;
};

// Voxels lie with z fastest, then y, then x, the order the renderer is given them in. In a 3 x 3 x
// 3 grid, (1, 1, 1) is index (1 * 3 + 1) * 3 + 1 = 13.
struct Grid {
  int nx, ny, nz;
  std::vector<unsigned short> v;
  Grid(int x, int y, int z, unsigned short fill = 0) : nx(x), ny(y), nz(z), v(static_cast<size_t>(x) * y * z, fill) {}
  unsigned short& at(int x, int y, int z) { return v[(static_cast<size_t>(x) * ny + y) * nz + z]; }
};

// The renderer counts coordinates, not points: three doubles belong to one point, so a vertex
// count of 81 means 27 points.
int pointCount(const CVolumeRender& r) { return static_cast<int>(r.getVertexCount() / 3); }

}  // namespace

TEST(VolumeRender, SmallGridsGiveThePointsOfTheWindowAndGradientRules) {
  struct Case {
    const char* name;
    Grid grid;
    unsigned short low, high;
    int points;
  };
  // The lone voxel has equal neighbours on opposite faces, so its differences cancel to a gradient
  // of 0. It still counts because a window of width 0 has a threshold of 0.
  Grid centre(3, 3, 3);
  centre.at(1, 1, 1) = 100;
  // A window of width 5 has threshold 0: a flat grid in the window is all surface points.
  // Width 6 has threshold 1, which a flat grid never reaches.
  Grid ramp(5, 5, 5);
  // The value depends on z alone, so a window picks whole z slices. 12 .. 12 keeps just z = 2,
  // whose inner part is 3 x 3 = 9 points, while 11 .. 13 keeps three such slices.
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 5; ++z) ramp.at(x, y, z) = static_cast<unsigned short>(10 + z);
  // A point needs a neighbour on both sides along each axis. Of 5 x 5 x 5 voxels that leaves the
  // inner 3 x 3 x 3 = 27, and a grid with two slices along an axis has no inner voxel, so the call
  // succeeds with 0 points.
  const Case cases[] = {
      {"one centre voxel, window of width 0", centre, 100, 100, 1},
      {"flat, width 5", Grid(5, 5, 5, 7), 5, 10, 27},
      {"flat, width 6", Grid(5, 5, 5, 7), 5, 11, 0},
      // Values equal to low or high count; ramp z = 1 .. 3 holds 11 .. 13, gradient 1 each.
      {"ramp, low and high inclusive", ramp, 11, 13, 27},
      {"ramp, window without the ends", ramp, 12, 12, 9},
      {"two slices along x", Grid(2, 5, 5, 7), 0, 10, 0},
      {"two slices along z", Grid(5, 5, 2, 7), 0, 10, 0},
  };
  for (const Case& c : cases) {
    CVolumeRender r;
    // The case is const, so the copy provides a writable buffer that belongs to this round alone.
    Grid g = c.grid;
    EXPECT_EQ(r.volumeRender(g.v.data(), c.low, c.high, g.nx, g.ny, g.nz, 1, 1, 1), 1) << c.name;
    EXPECT_EQ(pointCount(r), c.points) << c.name;
    EXPECT_EQ(r.getNormalCount(), r.getVertexCount()) << c.name;
    // The voxel count is that of the whole grid, also in the cases that give no point.
    EXPECT_EQ(r.getVoxelCount(), static_cast<unsigned int>(g.v.size())) << c.name;
  }

  CVolumeRender r;
  ASSERT_EQ(r.volumeRender(centre.v.data(), 100, 100, 3, 3, 3, 1, 1, 1), 1);
  // Half the extent is taken off each coordinate: 1 * 1 - 3 * 1 / 2 = -0.5.
  EXPECT_EQ(r.getVertices()[0], -0.5);
  EXPECT_EQ(r.getVertices()[1], -0.5);
  EXPECT_EQ(r.getVertices()[2], -0.5);
  // Faces and voxels outside the grid are never tested against neighbours they lack.
  EXPECT_EQ(r.Interpolate(centre.v.data(), 1, 1, 1, 1), 1);
  // (0, 1, 1) and (1, 2, 1) lie on a face of the 3 x 3 x 3 grid, the other two lie outside it. All
  // must give 0 without a read past the buffer.
  for (auto [x, y, z] : {std::tuple{0, 1, 1}, {1, 2, 1}, {1, 1, 5}, {-1, 1, 1}})
    EXPECT_EQ(r.Interpolate(centre.v.data(), x, y, z, 1), 0) << x << "," << y << "," << z;
  // The last point of a pre-sized set still grows both arrays by one step.
  EXPECT_EQ(r.getVertexCapacity(), 3000u);
}

TEST(VolumeRender, ANormalPointsFromTheBrighterToTheDarkerSide) {
  // Bright for x < 2, dark beyond: the normal of a boundary voxel points to +x.
  Grid g(4, 3, 3);
  // The slices x = 0 and x = 1 hold 600 and the other two hold 0. The inner voxels are (1, 1, 1)
  // and (2, 1, 1), and only the first falls in the window 500 .. 700, hence the single point.
  for (int y = 0; y < 3; ++y)
    for (int z = 0; z < 3; ++z) g.at(0, y, z) = g.at(1, y, z) = 600;
  CVolumeRender r;
  ASSERT_EQ(r.volumeRender(g.v.data(), 500, 700, 4, 3, 3, 2, 1, 1), 1);
  ASSERT_EQ(pointCount(r), 1);
  // gx = 300, and four neighbours across x add 0.5 x 600 each.
  EXPECT_EQ(r.getNormals()[0], 300 + 4 * 300);
  // The grid does not change along y or z, so the differences on these axes cancel exactly and can
  // be compared with 0.
  EXPECT_EQ(r.getNormals()[1], 0);
  EXPECT_EQ(r.getNormals()[2], 0);
  // The x spacing is 2, so the voxel sits at 1 * 2 and half the extent is 4 * 2 / 2 = 4, which
  // gives -2.
  EXPECT_EQ(r.getVertices()[0], 1 * 2 - 4);
}

TEST(VolumeRender, TheSphereVolumeGivesItsBoundaryVoxelsWithOutwardNormals) {
  // Grey 1000 (above 8 bits) inside radius 6, half of it marked; the window holds 500 .. 1500.
  constexpr int n = 21;
  CAnaDataqv volume;
  // The trailing parentheses zero the block, so everything outside the ball is 0. The test does
  // not delete the block after handing it to setVoxels.
  WORD* block = new WORD[n * n * n]();
  // The limit is inclusive: (16, 10, 10) gives 36 and is inside, (17, 10, 10) gives 49 and is not.
  const auto inside = [](int x, int y, int z) { return (x - 10) * (x - 10) + (y - 10) * (y - 10) + (z - 10) * (z - 10) <= 36; };
  // With the mark bit, a grey of 1000 reads as 1000 + 8192 = 9192, far above the window. If the
  // mark were not removed before the comparison, the half with x < 10 would give no points.
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      for (int z = 0; z < n; ++z)
        if (inside(x, y, z)) block[(x * n + y) * n + z] = static_cast<WORD>(1000 | (x < 10 ? 0x2000 : 0));
  volume.setVoxels(block, n, n, n);
  volume.spaceX = volume.spaceY = volume.spaceZ = 1.0;
  // setVolumeData takes no window argument, so the window has to be set on the volume before the
  // call.
  volume.showMin2D = 500;
  volume.showMax2D = 1500;

  // The expected set is built without the renderer: a voxel inside the ball with at least one of
  // its six face neighbours outside. The ball spans 4 .. 16 on each axis, so leaving out the faces
  // of the grid loses nothing.
  std::set<std::tuple<int, int, int>> want;
  for (int x = 1; x < n - 1; ++x)
    for (int y = 1; y < n - 1; ++y)
      for (int z = 1; z < n - 1; ++z)
        if (inside(x, y, z) && (!inside(x - 1, y, z) || !inside(x + 1, y, z) || !inside(x, y - 1, z) ||
                                !inside(x, y + 1, z) || !inside(x, y, z - 1) || !inside(x, y, z + 1)))
          want.insert({x, y, z});

  MessageLog log;
  CVolumeRenderqv r;
  ASSERT_EQ(r.setVolumeData(&volume), 1);
  EXPECT_TRUE(log.texts.empty());
  std::set<std::tuple<int, int, int>> got;
  for (int i = 0; i < pointCount(r); ++i) {
    const double* p = r.getVertices() + 3 * i;
    const double* nm = r.getNormals() + 3 * i;
    // Positions are centred: voxel i sits at i - 10.5.
    got.insert({static_cast<int>(std::lround(p[0] + 10.5)), static_cast<int>(std::lround(p[1] + 10.5)),
                static_cast<int>(std::lround(p[2] + 10.5))});
    // The centre voxel 10 sits at 10 - 10.5 = -0.5, so adding 0.5 gives the vector from the ball's
    // centre to the point. A positive dot product means the normal leans outward.
    const double outward = nm[0] * (p[0] + 0.5) + nm[1] * (p[1] + 0.5) + nm[2] * (p[2] + 0.5);
    EXPECT_GT(outward, 0) << "point " << i;
  }
  EXPECT_EQ(got, want);
  // The set merges equal positions, so this comparison fails if a voxel was emitted twice.
  EXPECT_EQ(got.size(), static_cast<size_t>(pointCount(r)));
}

TEST(VolumeRender, SetVolumeDataRefusesAVolumeWithoutDataAndKeepsThePreviousSet) {
  CVolumeRenderqv r;
  Grid g(5, 5, 5, 7);
  ASSERT_EQ(r.volumeRender(g.v.data(), 5, 10, 5, 5, 5, 1, 1, 1), 1);
  const unsigned int before = r.getVertexCount();

  CAnaDataqv empty;
  empty.dimX = empty.dimY = empty.dimZ = 0;
  CAnaDataqv sizedWithoutVoxels;
  // The sizes are set without setVoxels, so this volume passes a check of its sizes and reaches
  // the one for its voxels.
  sizedWithoutVoxels.dimX = sizedWithoutVoxels.dimY = sizedWithoutVoxels.dimZ = 4;
  struct Case {
    const char* name;
    CAnaDataqv* volume;
    const char* message;
  };
  const Case cases[] = {
      {"no volume", nullptr, nullptr},
      {"no sizes", &empty, "Volume surface rendering need volume data!"},
      {"no voxels", &sizedWithoutVoxels, "No valume data for surface rendering"},
  };
  // A new log for each case starts from no texts, so the count of one belongs to this case. A null
  // volume is refused silently.
  for (const Case& c : cases) {
    MessageLog log;
    EXPECT_EQ(r.setVolumeData(c.volume), 0) << c.name;
    if (c.message) {
      ASSERT_EQ(log.texts.size(), 1u) << c.name;
      EXPECT_EQ(log.texts[0], CString(c.message)) << c.name;
    } else {
      EXPECT_TRUE(log.texts.empty()) << c.name;
    }
    EXPECT_EQ(r.getVertexCount(), before) << c.name;
  }
  EXPECT_EQ(r.volumeRender(nullptr, 0, 10, 5, 5, 5, 1, 1, 1), 0);
  EXPECT_EQ(r.getVertexCount(), before);
  // Sizes whose points could not be counted in 32 bits are refused before any voxel is read.
  EXPECT_EQ(r.volumeRender(g.v.data(), 0, 10, 2000, 2000, 2000, 1, 1, 1), 0);
  // Both size refusals return 0, yet afterwards the count is 0: unlike the earlier refusals, a bad
  // size does not keep the previous points. 2000 cubed is 8e9 voxels, above the 32-bit limit of
  // about 4.29e9.
  EXPECT_EQ(r.volumeRender(g.v.data(), 0, 10, -5, 5, 5, 1, 1, 1), 0);
  EXPECT_EQ(r.getVertexCount(), 0u);
}

TEST(VolumeRender, ArraysGrowOnlyAndAFailedGrowthKeepsThem) {
  CVolumeRender r;
  double p[3] = {1, 2, 3}, nm[3] = {4, 5, 6};
  // One point needs three doubles, but capacity grows in steps of 3000 doubles, room for 1000
  // points. The later request for 30 is already covered, so it succeeds and changes nothing.
  EXPECT_EQ(r.addNewVertexNormal(p, nm), 1);
  EXPECT_EQ(r.getVertexCapacity(), 3000u);
  EXPECT_EQ(r.resizeVertexNormal(30), 1);
  EXPECT_EQ(r.getVertexCapacity(), 3000u);

  MessageLog log;
  EXPECT_EQ(r.resizeVertexNormal(1UL << 40), 0);
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_EQ(log.texts[0], CString("Cannot allocate memory"));
  // The old arrays may be given up only once the new ones exist, otherwise the point stored above
  // would be lost here.
  EXPECT_EQ(r.getVertexCount(), 3u);
  EXPECT_EQ(r.getVertices()[2], 3.0);

  // A copy owns arrays of its own with the same points.
  CVolumeRender copy(r);
  ASSERT_NE(copy.getVertices(), r.getVertices());
  EXPECT_EQ(copy.getNormals()[1], 5.0);
  // Clearing the source shows that the copy does not lean on its arrays; shared pointers would
  // also be freed twice at the end of the test.
  r.cleanData();
  EXPECT_EQ(r.getVertices(), nullptr);
  EXPECT_EQ(r.getVertexCapacity(), 0u);
  EXPECT_EQ(copy.getVertexCount(), 3u);
  EXPECT_EQ(copy.getVertices()[0], 1.0);
  // The target is empty at this point, so the assignment has to allocate before it copies.
  r = copy;
  EXPECT_EQ(r.getVertices()[1], 2.0);
  EXPECT_EQ(r.doNormal_vertex(1, 2, 3, 0, 0, 0), 1);
}

TEST(VolumeRender, ShowSurfaceGLDrawsSmoothedPointsAndNothingWithoutPoints) {
  GLREC_COMPAT_OR_SKIP(provider);
  using GenFn = void (*)(GLsizei, GLuint*);
  using BindFn = void (*)(GLenum, GLuint);
  using StorageFn = void (*)(GLenum, GLenum, GLsizei, GLsizei);
  using AttachFn = void (*)(GLenum, GLenum, GLenum, GLuint);
  // These entry points are newer than OpenGL 1.1, so they are looked up at run time, and only once
  // a context exists.
  auto genFramebuffers = reinterpret_cast<GenFn>(provider->getProcAddress("glGenFramebuffers"));
  auto bindFramebuffer = reinterpret_cast<BindFn>(provider->getProcAddress("glBindFramebuffer"));
  auto genRenderbuffers = reinterpret_cast<GenFn>(provider->getProcAddress("glGenRenderbuffers"));
  auto bindRenderbuffer = reinterpret_cast<BindFn>(provider->getProcAddress("glBindRenderbuffer"));
  auto renderbufferStorage = reinterpret_cast<StorageFn>(provider->getProcAddress("glRenderbufferStorage"));
  auto attach = reinterpret_cast<AttachFn>(provider->getProcAddress("glFramebufferRenderbuffer"));
  ASSERT_TRUE(genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer && renderbufferStorage &&
              attach);
  constexpr int size = 32;
  GLuint fbo = 0, colour = 0;
  // Drawing goes to a framebuffer of the test's own, so size and pixel format are known and no
  // window surface is involved. It has a colour attachment only.
  genFramebuffers(1, &fbo);
  bindFramebuffer(GL_FRAMEBUFFER, fbo);
  genRenderbuffers(1, &colour);
  bindRenderbuffer(GL_RENDERBUFFER, colour);
  renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
  attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  glViewport(0, 0, size, size);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // 16 units across 32 pixels make two pixels a unit, so a coordinate v lands at (v + 8) * 2, and
  // -2 at 12.
  glOrtho(-8, 8, -8, 8, -8, 8);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);

  CVolumeRenderqv r;
  EXPECT_EQ(r.showSurfaceGL(), 0);
  Grid g(3, 3, 3);
  g.at(1, 1, 1) = 100;
  // Spacing 4: the one point sits at (-2, -2, -2), pixel (12, 12) of the 32 x 32 target.
  ASSERT_EQ(r.volumeRender(g.v.data(), 100, 100, 3, 3, 3, 4, 4, 4), 1);
  EXPECT_EQ(r.showSurfaceGL(), 1);
  glFinish();
  // Smoothing is switched off again after the draw, while the point size stays at 4 for whatever
  // is drawn next.
  EXPECT_FALSE(glIsEnabled(GL_POINT_SMOOTH));
  GLfloat pointSize = 0;
  glGetFloatv(GL_POINT_SIZE, &pointSize);
  EXPECT_EQ(pointSize, 4.0f);
  std::array<GLfloat, 4> normal{};
  glGetFloatv(GL_CURRENT_NORMAL, normal.data());
  EXPECT_EQ(normal[0], 0.0f);

  std::vector<unsigned char> pixels(size * size * 4);
  glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // glReadPixels returns rows from the bottom up, so y here runs the same way as in the
  // projection. Each pixel takes four bytes, the first of them red.
  const auto red = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * size + x) * 4]; };
  EXPECT_GT(red(12, 12), 128);
  int lit = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) lit += red(x, y) > 0;
  EXPECT_GT(lit, 1);   // a point of size 4, not a single pixel
  EXPECT_LE(lit, 25);  // and only around the one point
  // (20, 20) is where a point at (2, 2) would land, so it would be lit if the centring had the
  // wrong sign.
  EXPECT_EQ(red(20, 20), 0);
  // OpenGL keeps an error flag until it is read, so this one check covers the calls of the whole
  // test.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
