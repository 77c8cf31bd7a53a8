// The cube kernels drawn on an offscreen compatibility context: the triangles, caught in
// feedback mode, against scikit-image's classic marching cubes, and the normals and colours the
// kernels give each vertex.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"
#include "render3d/mri_render_3d_surface_gl/tests/data/MeshMakerGoldens.inc"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using volgltest::fillVolume;
using volgltest::Target;

// One vertex as feedback gives it back: the position (one window unit per grid unit) and the
// colour.
struct Vertex {
  double x, y, z;
  float r, g, b;
};

// x and y of window coordinates are the positions themselves; depth d gives z = 32 - 32 d.
void viewGridUnits() {
  glViewport(0, 0, Target::kSize, Target::kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, Target::kSize, 0, Target::kSize, -32, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
}

// The triangles `draw` emits (three vertices each), from feedback mode.
std::vector<std::array<Vertex, 3>> feedbackTriangles(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(8'000'000);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  glBegin(GL_TRIANGLES);
  draw();
  glEnd();
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_GE(n, 0) << "feedback buffer overflow";
  std::vector<std::array<Vertex, 3>> out;
  for (GLint i = 0; i < n;) {
    if (buffer[size_t(i)] != GL_POLYGON_TOKEN || buffer[size_t(i) + 1] != 3) {
      ADD_FAILURE() << "unexpected feedback token " << buffer[size_t(i)];
      break;
    }
    std::array<Vertex, 3> t;
    for (int v = 0; v < 3; ++v) {
      const GLfloat* f = &buffer[size_t(i) + 2 + size_t(v) * 7];
      t[size_t(v)] = {f[0], f[1], 32.0 - 32.0 * double(f[2]), f[3], f[4], f[5]};
    }
    out.push_back(t);
    i += 2 + 21;
  }
  return out;
}

// The grid edge a vertex lies on: its two whole coordinates, the floor of the third and the
// axis of the third. No vertex of the ball below lies within 1e-4 of a grid point (the nearest
// is 1 / (level + 1) away).
using EdgeKey = std::tuple<int, int, int, int>;
EdgeKey edgeOf(double x, double y, double z) {
  const double p[3] = {x, y, z};
  int axis = 0;
  for (int a = 0; a < 3; ++a)
    if (std::abs(p[a] - std::round(p[a])) > 1e-4) axis = a;
  int c[3];
  for (int a = 0; a < 3; ++a) c[a] = int(a == axis ? std::floor(p[a]) : std::round(p[a]));
  return {c[0], c[1], c[2], axis};
}

double triangleArea(const std::array<Vertex, 3>& t) {
  const double u[3] = {t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z};
  const double v[3] = {t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z};
  const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

// The ball of the goldens: spacing 1, origin 0, visible range from the iso level.
void fillBall(CAnaDataqv& volume) {
  using namespace meshgolden;
  fillVolume(volume, kN, kN, kN, [](INT64 x, INT64 y, INT64 z) {
    const double dx = double(x) - kCentre[0], dy = double(y) - kCentre[1], dz = double(z) - kCentre[2];
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    return static_cast<unsigned short>(2 * std::floor((30.0 - d) * 50.0) + 1);
  });
  volume.visibleMin3D = kLevel;
}

// Every cube of the grid through `kernel`; the ball keeps the surface one point inside the grid.
template <class Kernel>
int walk(CMeshMaker7Render1Std& m, Kernel&& kernel) {
  int cut = 0;
  for (INT64 i = 0; i + 1 < m.m_nGridX; ++i)
    for (INT64 j = 0; j + 1 < m.m_nGridY; ++j)
      for (INT64 k = 0; k + 1 < m.m_nGridZ; ++k) cut += kernel(i, j, k);
  return cut;
}

TEST(MeshMakerKernel, BallMatchesClassicMarchingCubes) {
  VOLGL_TARGET_OR_SKIP(target);
  viewGridUnits();
  CAnaDataqv volume;
  fillBall(volume);
  CMeshMaker7Render1Std m;
  ASSERT_EQ(m.initData4SfcRnd(&volume, nullptr), 1);
  ASSERT_EQ(m.m_nIsoLow, meshgolden::kLevel);
  int cut = 0;
  const auto triangles = feedbackTriangles([&] { cut = walk(m, [&](INT64 i, INT64 j, INT64 k) {
                                                   return m.trianglateCubeRnd0(i, j, k);
                                                 }); });
  EXPECT_GT(cut, 0);
  EXPECT_EQ(int(triangles.size()), meshgolden::kFaces);

  std::map<EdgeKey, std::array<double, 3>> golden;
  for (int v = 0; v < meshgolden::kVertices; ++v) {
    const double* p = &meshgolden::kVerts[3 * v];
    golden[edgeOf(p[0], p[1], p[2])] = {p[0], p[1], p[2]};
  }
  ASSERT_EQ(int(golden.size()), meshgolden::kVertices);
  std::map<EdgeKey, int> seen;
  double worst = 0, area = 0;
  for (const auto& t : triangles) {
    area += triangleArea(t);
    for (const Vertex& v : t) {
      const EdgeKey key = edgeOf(v.x, v.y, v.z);
      ++seen[key];
      const auto g = golden.find(key);
      if (g == golden.end()) {
        ADD_FAILURE() << "vertex (" << v.x << ", " << v.y << ", " << v.z << ") is not in the reference";
        continue;
      }
      worst = std::max({worst, std::abs(v.x - g->second[0]), std::abs(v.y - g->second[1]),
                        std::abs(v.z - g->second[2])});
    }
  }
  EXPECT_EQ(seen.size(), golden.size());
  EXPECT_LE(worst, 1e-5);
  EXPECT_NEAR(area, meshgolden::kArea, meshgolden::kArea * 1e-3);
}

// Cube (1, 1, 1) of a 4^3 grid at iso level 100: every point `around`, corner 0 `corner`.
struct OneCube {
  CMeshMaker7Render1Std m;
  std::vector<unsigned short> grid = std::vector<unsigned short>(64, 0);
  CSphereqv origin;

  OneCube(unsigned short around, unsigned short corner) {
    fill(around, corner);
    m.m_nIsoLow = 100;
    m.m_pGrid = grid.data();
    m.m_nGridX = m.m_nGridY = m.m_nGridZ = 4;
    m.m_nGridPlane = 16;
    m.m_dCellX = m.m_dCellY = m.m_dCellZ = 1;
    m.m_pOrigin = &origin;
  }
  ~OneCube() { m.m_pGrid = nullptr; }
  void fill(unsigned short around, unsigned short corner) {
    std::fill(grid.begin(), grid.end(), around);
    at(1, 1, 1) = corner;
  }
  unsigned short& at(int x, int y, int z) { return grid[size_t(x * 16 + y * 4 + z)]; }
};

TEST(MeshMakerKernel, CubesWithoutCrossingEmitNothing) {
  VOLGL_TARGET_OR_SKIP(target);
  viewGridUnits();
  OneCube c(0, 0);
  for (const unsigned short value : {0, 100, 101, 4095}) {
    c.fill(value, value);
    int result = -1;
    EXPECT_TRUE(feedbackTriangles([&] { result = c.m.trianglateCubeRnd0(1, 1, 1); }).empty()) << value;
    EXPECT_EQ(result, 0) << value;
  }
}

TEST(MeshMakerKernel, EdgePointOnACornerAtTheLevel) {
  VOLGL_TARGET_OR_SKIP(target);
  viewGridUnits();
  // Corner 0 at the level, every other corner above it: only corner 0 is inside, and the three
  // edges from it meet exactly at the corner.
  OneCube c(300, 100);
  int result = 0;
  const auto t = feedbackTriangles([&] { result = c.m.trianglateCubeRnd0(1, 1, 1); });
  EXPECT_EQ(result, 1);
  ASSERT_EQ(t.size(), 1u);
  for (const Vertex& v : t[0]) {
    EXPECT_NEAR(v.x, 1.0, 1e-5);
    EXPECT_NEAR(v.y, 1.0, 1e-5);
    EXPECT_NEAR(v.z, 1.0, 1e-5);
  }
  // The gradient normal at (1, 1, 1): only the x, y and z lines through the corner see it.
  XYZf n;
  c.m.getNmlStd4Sfc(n, 1, 1, 1);
  EXPECT_EQ(n.x, 0.0f);
  c.m.getNmlStd4Sfc(n, 2, 1, 1);
  EXPECT_EQ(n.x, -100.0f);  // half of (v(1,1,1) - v(3,1,1)) = (100 - 300) / 2
  EXPECT_EQ(c.m.m_fEdgeGray[0], 300.0f);
  // Halfway edges: corner 0 at 0 and the rest at 200 put every point at 0.5 from the corner.
  c.fill(200, 0);
  const auto h = feedbackTriangles([&] { c.m.trianglateCubePicking(1, 1, 1); });
  ASSERT_EQ(h.size(), 1u);
  std::vector<std::array<double, 3>> points;
  for (const Vertex& v : h[0]) points.push_back({v.x, v.y, v.z});
  std::sort(points.begin(), points.end());
  const std::vector<std::array<double, 3>> expected = {{1, 1, 1.5}, {1, 1.5, 1}, {1.5, 1, 1}};
  for (size_t p = 0; p < 3; ++p)
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(points[p][size_t(a)], expected[p][size_t(a)], 1e-5);
}

// Without lights the lit colour is the emission plus the ambient material times the global
// ambient of 1, so feedback reports the material the kernel set.
void ambientOnly() {
  const float one[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, one);
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
}

TEST(MeshMakerKernel, MergeAndGreyColours) {
  VOLGL_TARGET_OR_SKIP(target);
  viewGridUnits();
  OneCube c(300, 0);
  c.m.m_fRgbMesh[0] = 0.25f;
  c.m.m_fRgbMesh[1] = 0.5f;
  c.m.m_fRgbMesh[2] = 0.75f;
  CDipoleFaceqv dipoles;
  c.m.m_pDipoles = &dipoles;
  struct Case {
    const char* what;
    bool emission;
    std::function<int()> kernel;
    std::array<float, 3> colour;
  };
  const Case cases[] = {
      // No dipole answers: the mesh colour, as ambient or as emission.
      {"dipole, ambient", false, [&] { return c.m.trianglateCubeRnd0DplMerge(1, 1, 1); }, {0.25f, 0.5f, 0.75f}},
      {"dipole, emission", true, [&] { return c.m.trianglateCubeRndVtxDplMerge(1, 1, 1); }, {0.25f, 0.5f, 0.75f}},
      {"source images missing", false, [&] { return c.m.trianglateCubeRnd0SamMerge(1, 1, 1); }, {0.25f, 0.5f, 0.75f}},
  };
  for (const Case& k : cases) {
    ambientOnly();
    c.m.m_bMergeEmission = k.emission;
    const auto t = feedbackTriangles([&] { k.kernel(); });
    ASSERT_EQ(t.size(), 1u) << k.what;
    for (const Vertex& v : t[0]) {
      EXPECT_FLOAT_EQ(v.r, k.colour[0]) << k.what;
      EXPECT_FLOAT_EQ(v.g, k.colour[1]) << k.what;
      EXPECT_FLOAT_EQ(v.b, k.colour[2]) << k.what;
    }
  }
  // A source image over the cube answers red 255, which reaches the material as 255 / 256; the
  // grey kernel takes it in place of the grey (read unlit: it also sets the emission).
  CFaceVolumSourceImageqv source;
  auto* image = new CVolumSourcImagqv;
  double* values = new double[27];
  std::fill(values, values + 27, 1.0);
  ASSERT_EQ(image->setSamTimVxlData(1, 3, 3, 3, 1, values), 1);
  image->stepX = image->stepY = image->stepZ = 2;
  image->colorMode = 1;
  image->cutPos[0] = 0.5;
  image->cutNeg[0] = -0.5;
  image->colorActive = image->colorOne = int(RGB(255, 0, 0));
  ASSERT_GT(source.addSam3Dqv(image, false), 0);
  c.m.m_pSrcImage = &source;
  struct Sam {
    const char* what;
    bool lit;
    std::function<int()> kernel;
  };
  const Sam sams[] = {
      {"gradient", true, [&] { return c.m.trianglateCubeRnd0SamMerge(1, 1, 1); }},
      {"position", true, [&] { return c.m.trianglateCubeRndVtxSamMerge(1, 1, 1); }},
      {"grey", false, [&] { return c.m.rndTrgCubeRawColorNmlSamMerge(c.grid.data(), 1, 1, 1); }},
  };
  for (const auto& [what, lit, kernel] : sams) {
    ambientOnly();
    if (!lit) glDisable(GL_LIGHTING);
    const auto t = feedbackTriangles([&] { kernel(); });
    ASSERT_EQ(t.size(), 1u) << what;
    for (const Vertex& v : t[0])
      EXPECT_EQ((std::array<float, 3>{v.r, v.g, v.b}), (std::array<float, 3>{0.99609375f, 0, 0})) << what;
  }
  c.m.m_pSrcImage = nullptr;

  // A dipole on the cube takes over with its own colour.
  ASSERT_NE(dipoles.addDipoleF(10, 20, 30), 0);
  double p[3];
  dipoles.dipoles[0]->getDipoleXYZ(&dipoles.headSphere, &dipoles.rotationSphere, p[0], p[1], p[2]);
  dipoles.dipoles[0]->colourRGB[0] = 1.0f;
  dipoles.dipoles[0]->colourRGB[1] = 0.0f;
  dipoles.dipoles[0]->colourRGB[2] = 0.5f;
  dipoles.mergeRadius = 3.0f;
  c.origin.centreX = p[0] - 1;
  c.origin.centreY = p[1] - 1;
  c.origin.centreZ = p[2] - 1;
  ambientOnly();
  c.m.m_bMergeEmission = false;
  // The positions are far from the view now: the colours are read, not the places.
  glMatrixMode(GL_MODELVIEW);
  glTranslated(-c.origin.centreX, -c.origin.centreY, -c.origin.centreZ);
  auto t = feedbackTriangles([&] { c.m.trianglateCubeRnd0DplMerge(1, 1, 1); });
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0][0].r, 1.0f);
  EXPECT_EQ(t[0][0].g, 0.0f);
  EXPECT_EQ(t[0][0].b, 0.5f);

  // The grey kernel with contrast 1 and offset 0: edge values of 1 or more are white. Lighting
  // off: the current colour is what feedback reports.
  glDisable(GL_LIGHTING);
  c.m.m_dGrayContrast = 1;
  c.m.m_dGrayBright = 0;
  c.m.m_pDipoles = nullptr;
  t = feedbackTriangles([&] { c.m.rndTrgCubeRawColorNml0(c.grid.data(), 1, 1, 1); });
  ASSERT_EQ(t.size(), 1u);
  for (const Vertex& v : t[0]) EXPECT_EQ((std::array<float, 3>{v.r, v.g, v.b}), (std::array<float, 3>{1, 1, 1}));
  // Contrast 1/1024: the edge value 300 gives 300/1024 on each channel.
  c.m.m_dGrayContrast = 1.0 / 1024;
  t = feedbackTriangles([&] { c.m.rndTrgCubeRawColorNml0(c.grid.data(), 1, 1, 1); });
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NEAR(t[0][0].r, 300.0 / 1024, 1.0 / 512);
}

}  // namespace
