// The four render variants of the mesh maker on an offscreen compatibility context: what each
// show draws (caught in feedback mode) against the cube kernels and the dispatch rules, the
// normal grid against NumPy, the mark and grey colours, the cubes each kind of drawing takes and
// GL selection picking.
#include "render3d/mri_render_3d_surface_gl/MeshMakerqv.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlNml.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvNmlVtx.h"
#include "render3d/mri_render_3d_surface_gl/MeshMakerqvRawColor.h"
#include "render3d/mri_render_3d_surface_gl/tests/data/MeshMakerGoldens.inc"
#include "render3d/mri_render_3d_surface_gl/tests/data/MeshVariantGoldens.inc"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using volgltest::fillVolume;
using volgltest::Target;
using Cube = std::tuple<INT64, INT64, INT64>;

// One triangle as feedback gives it back: positions in millimetres (one window unit each) and
// colours.
struct Tri {
  std::array<std::array<float, 3>, 3> p;
  std::array<std::array<float, 3>, 3> c;
  bool operator==(const Tri& o) const { return p == o.p && c == o.c; }
  // The cube (of `cell` mm) the triangle lies in: the floor of its centroid.
  Cube cube(double cell = 1) const {
    double m[3];
    for (int a = 0; a < 3; ++a) m[a] = (double(p[0][a]) + p[1][a] + p[2][a]) / 3 / cell;
    return {INT64(std::floor(m[0])), INT64(std::floor(m[1])), INT64(std::floor(m[2]))};
  }
};

// x and y of window coordinates are the positions; depth d gives z = 32 - 32 d.
void viewMm() {
  glViewport(0, 0, Target::kSize, Target::kSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, Target::kSize, 0, Target::kSize, -32, 0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
}

// The triangles `draw` emits; the drawing opens its own triangle lists.
std::vector<Tri> caught(const std::function<void()>& draw) {
  static std::vector<GLfloat> buffer(4'000'000);
  glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_GE(n, 0) << "feedback buffer overflow";
  std::vector<Tri> out;
  for (GLint i = 0; i < n; i += 2 + 21) {
    if (buffer[size_t(i)] != GL_POLYGON_TOKEN || buffer[size_t(i) + 1] != 3) {
      ADD_FAILURE() << "unexpected feedback token " << buffer[size_t(i)];
      break;
    }
    Tri t;
    for (size_t v = 0; v < 3; ++v) {
      const GLfloat* f = &buffer[size_t(i) + 2 + v * 7];
      t.p[v] = {f[0], f[1], float(32.0 - 32.0 * double(f[2]))};
      t.c[v] = {f[3], f[4], f[5]};
    }
    out.push_back(t);
  }
  return out;
}

// Same triangles in the same order, positions within `tol` (kernels send floats or doubles).
void expectSamePositions(const std::vector<Tri>& a, const std::vector<Tri>& b, const std::string& what,
                         float tol = 1e-4f) {
  ASSERT_EQ(a.size(), b.size()) << what;
  float worst = 0;
  for (size_t t = 0; t < a.size(); ++t)
    for (size_t v = 0; v < 3; ++v)
      for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[t].p[v][c] - b[t].p[v][c]));
  EXPECT_LE(worst, tol) << what;
}

// The ball of the goldens with marks: code 1 for x < 12, else 2 for x >= 20, else 3 for y >= 20,
// else 4 for z < 12, else none.
unsigned short ballWord(INT64 x, INT64 y, INT64 z) {
  using namespace meshgolden;
  const double dx = double(x) - kCentre[0], dy = double(y) - kCentre[1], dz = double(z) - kCentre[2];
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const unsigned grey = unsigned(2 * std::floor((30.0 - d) * 50.0) + 1);
  const unsigned mark = x < 12 ? 1 : x >= 20 ? 2 : y >= 20 ? 3 : z < 12 ? 4 : 0;
  return static_cast<unsigned short>(mark << 12 | grey);
}

void fillBall(CAnaDataqv& volume) {
  fillVolume(volume, meshgolden::kN, meshgolden::kN, meshgolden::kN, ballWord);
  volume.visibleMin3D = meshgolden::kLevel;
  volume.colorBasic = 0x00102030;
  volume.colorMark1 = 0x000000F0;
  volume.colorMark2 = 0x0000F000;
  volume.colorMark3 = 0x00F00000;
  volume.colorMark4 = 0x00808080;
}

float byte256(unsigned long colour, int shift) { return float((colour >> shift) & 0xFF) / 256.0f; }
std::array<float, 3> rgb256(unsigned long colour) { return {byte256(colour, 0), byte256(colour, 8), byte256(colour, 16)}; }

enum Variant { kPro, kNmlNml, kNmlVtx, kRawColor };
const char* const kVariantName[] = {"Pro", "NmlNml", "NmlVtx", "RawColor"};

// The ball, a selection at its middle, an empty dipole set and source-image list, and one mesh
// maker of each variant.
struct Variants {
  CAnaDataqv volume;
  C3DSelectqv select;
  CDipoleFaceqv dipoles;
  CFaceVolumSourceImageqv sources;
  CMeshMakerqv pro;
  CMeshMakerqvNmlNml nml;
  CMeshMakerqvNmlVtx vtx;
  CMeshMakerqvRawColor raw;

  Variants() {
    fillBall(volume);
    select.m_nLocX = select.m_nLocY = select.m_nLocZ = 16;
    volume.set3DSelect(&select);
  }
  CMeshMaker7Render1Std& maker(int v) {
    switch (v) {
      case kPro: return pro;
      case kNmlNml: return nml;
      case kNmlVtx: return vtx;
      default: return raw;
    }
  }
  int show(int v) {
    switch (v) {
      case kPro: return pro.show(&volume, &sources, &dipoles, nullptr);
      case kNmlNml: return nml.showNmlNmlMesh(&volume, &sources, &dipoles, nullptr);
      case kNmlVtx: return vtx.showNmlVtxMesh(&volume, &sources, &dipoles, nullptr);
      default: return raw.showRawColorMesh(&volume, &sources, &dipoles, nullptr);
    }
  }
  // The selection box in cells [first, last) on every axis, for every variant; from 16 to 30
  // its faces cut the ball's surface.
  void box(INT64 first, INT64 last) {
    for (int v = 0; v < 4; ++v)
      for (int a = 0; a < 3; ++a) {
        maker(v).m_cubeSelect.bound[2 * a] = first;
        maker(v).m_cubeSelect.bound[2 * a + 1] = last;
      }
  }
};

// The cubes every drawing may take: from 1 while below the grid size minus 2.
template <class Fn>
void eachDrawableCube(const CMeshMaker1VolumeInfo& m, Fn&& fn) {
  for (INT64 i = 1; i < m.m_nGridX - 2; ++i)
    for (INT64 j = 1; j < m.m_nGridY - 2; ++j)
      for (INT64 k = 1; k < m.m_nGridZ - 2; ++k) fn(i, j, k);
}

// `kernel` over the drawable cubes `take` accepts, in one triangle list.
std::vector<Tri> walked(const CMeshMaker1VolumeInfo& m, const std::function<bool(INT64, INT64, INT64)>& take,
                        const std::function<void(INT64, INT64, INT64)>& kernel) {
  return caught([&] {
    glBegin(GL_TRIANGLES);
    eachDrawableCube(m, [&](INT64 i, INT64 j, INT64 k) {
      if (take(i, j, k)) kernel(i, j, k);
    });
    glEnd();
  });
}

bool anyCube(INT64, INT64, INT64) { return true; }

TEST(MeshVariant, EachShowDrawsTheBallWithItsKernel) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  using K = std::function<void(INT64, INT64, INT64)>;
  const K kernels[] = {
      [&](INT64 i, INT64 j, INT64 k) { f.pro.trianglateCubeRnd0(i, j, k); },
      [&](INT64 i, INT64 j, INT64 k) { f.nml.rndTrianglateCubeNml0(f.nml.m_pGrid, f.nml.m_pNmlGrid, i, j, k); },
      [&](INT64 i, INT64 j, INT64 k) { f.vtx.trianglateCubeRndVtx0(i, j, k); },
      [&](INT64 i, INT64 j, INT64 k) { f.raw.rndTrgCubeRawColorNml0(f.raw.m_pGrid, i, j, k); },
  };
  // Point set 100 with the box empty: All, HideMore (every cube) plus an empty EdgeGrayScale,
  // or LightMks; the ball lies inside the drawable cubes, so every variant draws the whole
  // reference surface.
  std::vector<Tri> lit[4];
  for (int v = 0; v < 4; ++v) {
    int result = -1;
    const auto shown = caught([&] { result = f.show(v); });
    EXPECT_EQ(result, 1) << kVariantName[v];
    EXPECT_EQ(int(shown.size()), meshgolden::kFaces) << kVariantName[v];
    expectSamePositions(shown, walked(f.maker(v), anyCube, kernels[v]), kVariantName[v]);
    // Lit by one light: the normal grid holds the normals the gradient variant computes while
    // drawing, so both shade alike; the vertex-position normal shades otherwise.
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const float dir[4] = {0.3f, 0.5f, 0.8f, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, dir);
    glEnable(GL_NORMALIZE);
    lit[v] = caught([&] { f.show(v); });
    viewMm();
  }
  ASSERT_EQ(lit[kPro].size(), lit[kNmlNml].size());
  float worst = 0;
  for (size_t t = 0; t < lit[kPro].size(); ++t)
    for (size_t v = 0; v < 3; ++v)
      for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(lit[kPro][t].c[v][c] - lit[kNmlNml][t].c[v][c]));
  EXPECT_LE(worst, 1e-5f);
  EXPECT_FALSE(lit[kPro] == lit[kNmlVtx]);
}

TEST(MeshVariant, NormalGridMatchesNumpyGradient) {
  CAnaDataqv volume;
  fillBall(volume);
  volume.visibleMin3D = 0;
  CMeshMakerqvNmlNml m;
  ASSERT_EQ(m.initData4SfcRnd(&volume, nullptr), 1);
  ASSERT_EQ(m.initNml4SfcRnd(), 1);
  ASSERT_NE(m.m_pNmlGrid, nullptr);
  const INT64 n = meshgolden::kN;
  struct Slab {
    const char* what;
    const float* golden;
    std::function<INT64(INT64, INT64)> index;  // grid index of slab point (a, b)
  };
  const Slab slabs[] = {
      {"z = 16", meshvariantgolden::kSlabZ, [&](INT64 x, INT64 y) { return (x * n + y) * n + 16; }},
      {"x = N - 2", meshvariantgolden::kSlabX,
       [&](INT64 y, INT64 z) { return (meshvariantgolden::kSlabXIndex * n + y) * n + z; }},
  };
  for (const Slab& s : slabs) {
    double worst = 0;
    int nonzero = 0;
    for (INT64 a = 0; a < n; ++a)
      for (INT64 b = 0; b < n; ++b) {
        const XYZf& got = m.m_pNmlGrid[s.index(a, b)];
        const float* want = &s.golden[(a * n + b) * 3];
        worst = std::max({worst, std::abs(double(got.x) - want[0]), std::abs(double(got.y) - want[1]),
                          std::abs(double(got.z) - want[2])});
        nonzero += want[0] != 0 || want[1] != 0 || want[2] != 0;
      }
    EXPECT_LE(worst, 1e-3) << s.what;
    EXPECT_GT(nonzero, 800) << s.what;
  }
}

TEST(MeshVariant, ShowDispatchFollowsMergeAndPointSet) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  f.box(16, 30);
  using D = std::function<int()>;
  auto call = [](auto& m, auto fn) { return D([&m, fn] { return (m.*fn)(); }); };
  auto& p = f.pro;
  auto& n = f.nml;
  auto& v = f.vtx;
  auto& r = f.raw;
  using P = CMeshMakerqv;
  using N = CMeshMakerqvNmlNml;
  using V = CMeshMakerqvNmlVtx;
  using R = CMeshMakerqvRawColor;
  struct Case {
    int variant;
    int merge;  // 0 none, 1 source images, 2 dipoles
    unsigned set;
    std::vector<D> draws;  // none: the show draws nothing and answers 0
  };
  std::vector<Case> cases = {
      {kPro, 0, 21, {call(p, &P::rendCubeEdgeGrayScale)}},
      {kPro, 0, 31, {}},
      {kPro, 0, 100, {call(p, &P::rendAll)}},
      {kPro, 0, 101, {call(p, &P::rendAll)}},
      {kPro, 0, 102, {call(p, &P::rendLightMks)}},
      {kPro, 0, 106, {}},
      {kPro, 0, 110, {call(p, &P::rendAll)}},
      {kPro, 0, 55, {}},
      {kPro, 2, 21, {call(p, &P::rendCubeEdgeGrayScaleDplMerge)}},
      {kPro, 2, 31, {call(p, &P::rendCubeCrossEdgeGrayScaleDplMerge)}},
      {kPro, 2, 100, {call(p, &P::rendCubeHideMoreDplMerge), call(p, &P::rendCubeEdgeGrayScaleDplMerge)}},
      {kPro, 2, 106, {call(p, &P::rendCubeHideMoreDplMerge), call(p, &P::rendCubeEdgeGrayScaleDplMerge)}},
      {kPro, 2, 102, {}},
      {kPro, 2, 110, {}},
      {kPro, 1, 21, {call(p, &P::rendCubeEdgeGrayScaleSamMerge)}},
      {kPro, 1, 31, {}},
      {kPro, 1, 111, {call(p, &P::rendCubeHideMoreSamMerge), call(p, &P::rendCubeEdgeGrayScaleSamMerge)}},
      {kPro, 1, 102, {}},
      {kNmlNml, 0, 21, {call(n, &N::rendNmlCubeEdgeGrayScale)}},
      {kNmlNml, 0, 31, {call(n, &N::rendNmlCubeCrossEdgeGrayScale)}},
      {kNmlNml, 0, 100, {call(n, &N::rendNmlCubeHideMore), call(n, &N::rendNmlCubeEdgeGrayScale)}},
      {kNmlNml, 0, 106, {call(n, &N::rendNmlCubeHideMore), call(n, &N::rendNmlCubeEdgeGrayScale)}},
      {kNmlNml, 0, 102, {}},
      {kNmlNml, 0, 110, {}},
      {kNmlNml, 2, 21, {call(n, &N::rendNmlCubeEdgeGrayScaleDplMerge)}},
      {kNmlNml, 2, 31, {call(n, &N::rendNmlCubeCrossEdgeGrayScale)}},
      {kNmlNml, 2, 100, {call(n, &N::rendNmlCubeHideMoreDplMerge), call(n, &N::rendNmlCubeEdgeGrayScaleDplMerge)}},
      {kNmlNml, 2, 102, {}},
      {kNmlNml, 1, 21, {call(n, &N::rendNmlCubeEdgeGrayScaleSamMerge)}},
      {kNmlNml, 1, 31, {call(n, &N::rendNmlCubeCrossEdgeGrayScale)}},
      {kNmlNml, 1, 104, {call(n, &N::rendNmlAllSamMerge)}},
      {kNmlNml, 1, 102, {}},
      {kNmlVtx, 0, 21, {call(v, &V::rendNmlVtxCubeEdgeGrayScale)}},
      {kNmlVtx, 0, 31, {}},
      {kNmlVtx, 0, 100, {call(v, &V::rendNmlVtxCubeHideMore), call(v, &V::rendNmlVtxCubeEdgeGrayScale)}},
      {kNmlVtx, 0, 102, {}},
      {kNmlVtx, 2, 21, {call(v, &V::rendNmlVtxCubeEdgeGrayScaleDplMerge)}},
      {kNmlVtx, 2, 107, {call(v, &V::rendNmlVtxCubeHideMoreDplMerge), call(v, &V::rendNmlVtxCubeEdgeGrayScaleDplMerge)}},
      {kNmlVtx, 2, 31, {}},
      {kNmlVtx, 1, 21, {call(v, &V::rendNmlVtxCubeEdgeGrayScaleSamMerge)}},
      {kNmlVtx, 1, 100, {call(v, &V::rendNmlVtxCubeHideMoreSamMerge), call(v, &V::rendNmlVtxCubeEdgeGrayScaleSamMerge)}},
      {kNmlVtx, 1, 102, {}},
      {kRawColor, 0, 21, {call(r, &R::rendRawColorCubeEdgeGrayScale)}},
      {kRawColor, 0, 31, {}},
      {kRawColor, 0, 100, {call(r, &R::rendRawColorLightMks)}},
      {kRawColor, 0, 102, {}},
      {kRawColor, 2, 21, {call(r, &R::rendRawColorCubeEdgeGrayScaleDplMerge)}},
      {kRawColor, 2, 100, {call(r, &R::rendRawColorCubeEdgeGrayScaleDplMerge)}},
      {kRawColor, 2, 31, {}},
      {kRawColor, 1, 21, {call(r, &R::rendRawColorCubeEdgeGrayScaleSamMerge)}},
      {kRawColor, 1, 103,
       {call(r, &R::rendRawColorCubeHideMoreSamMerge), call(r, &R::rendRawColorCubeEdgeGrayScaleSamMerge)}},
      {kRawColor, 1, 110, {}},
  };
  for (const Case& c : cases) {
    const std::string what =
        std::string(kVariantName[c.variant]) + " merge " + std::to_string(c.merge) + " set " + std::to_string(c.set);
    f.volume.mkComponents = INT32(c.set);
    f.volume.mergeModality = c.merge;
    int result = -1;
    const auto shown = caught([&] { result = f.show(c.variant); });
    EXPECT_EQ(result, c.draws.empty() ? 0 : 1) << what;
    std::vector<Tri> expected;
    if (!c.draws.empty())
      expected = caught([&] {
        for (const D& d : c.draws) d();
      });
    // Point set 110 keeps no voxel: its drawings are empty; every other drawing here is not.
    if (!c.draws.empty() && c.set != 110) {
      EXPECT_FALSE(expected.empty()) << what;
    }
    EXPECT_TRUE(shown == expected) << what << ": " << shown.size() << " triangles, expected " << expected.size();
  }
}

TEST(MeshVariant, MergeDrawingsTakeTheMeshColourFromTheMaterial) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  f.volume.mergeModality = 2;
  for (int v = 0; v < 3; ++v) ASSERT_EQ(f.show(v), 1) << kVariantName[v];
  // Lit by the global ambient only: the merge colour, which no dipole answers here, shows as
  // the ambient material of every vertex.
  const float one[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, one);
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
  struct Case {
    const char* what;
    CMeshMaker4Fit4Pt* m;
    std::function<int()> draw;
  };
  const Case cases[] = {
      {"Pro All", &f.pro, [&] { return f.pro.rendAllDplMerge(); }},
      {"Pro HideMore", &f.pro, [&] { return f.pro.rendCubeHideMoreSamMerge(); }},
      {"NmlNml All", &f.nml, [&] { return f.nml.rendNmlAllSamMerge(); }},
      {"NmlVtx HideMore", &f.vtx, [&] { return f.vtx.rendNmlVtxCubeHideMoreDplMerge(); }},
  };
  for (const Case& c : cases) {
    // Whatever colour was left from before, the drawing starts from the material's.
    std::fill(c.m->m_fRgbMesh, c.m->m_fRgbMesh + 3, 0.0f);
    const auto fromBlack = caught([&] { c.draw(); });
    c.m->m_fRgbMesh[0] = 0.9f;
    c.m->m_fRgbMesh[2] = 0.7f;
    const auto fromOther = caught([&] { c.draw(); });
    ASSERT_FALSE(fromBlack.empty()) << c.what;
    EXPECT_TRUE(fromBlack == fromOther) << c.what;
    const std::array<float, 3> mesh = rgb256(f.volume.colorBasic);
    EXPECT_EQ((std::array<float, 3>{c.m->m_fRgbMesh[0], c.m->m_fRgbMesh[1], c.m->m_fRgbMesh[2]}), mesh) << c.what;
  }
  viewMm();
}

// The cubes each kind of drawing takes, written out from their rules: `box` holds the inclusive
// cell ranges x0, x1, y0, y1, z0, z1; `plane` the grid planes through the selection.
struct Rules {
  INT64 box[6];
  INT64 plane[3];
  bool outside(INT64 i, INT64 j, INT64 k) const {
    const INT64 c[3] = {i, j, k};
    for (int a = 0; a < 3; ++a)
      if (c[a] < box[2 * a] || c[a] > box[2 * a + 1]) return true;
    return false;
  }
  bool onFace(INT64 i, INT64 j, INT64 k) const {
    const INT64 c[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) {
      if (c[a] != box[2 * a] && c[a] != box[2 * a + 1]) continue;
      bool within = true;
      for (int b = 0; b < 3; ++b)
        if (b != a && (c[b] < box[2 * b] || c[b] > box[2 * b + 1])) within = false;
      if (within) return true;
    }
    return false;
  }
  bool onPlane(INT64 i, INT64 j, INT64 k) const { return i == plane[0] || j == plane[1] || k == plane[2]; }
};

// Cubes whose corners lie on both sides of the iso level: the ones a kernel emits triangles for.
bool crossed(const CMeshMaker1VolumeInfo& m, INT64 i, INT64 j, INT64 k) {
  bool below = false, above = false;
  for (int c = 0; c < 8; ++c) {
    const unsigned short v = m.gridAt(i + (c & 1), j + (c >> 1 & 1), k + (c >> 2 & 1));
    (v <= m.m_nIsoLow ? below : above) = true;
  }
  return below && above;
}

// The hit records of `pick` in selection mode under the current projection: names and depth.
struct Hit {
  std::vector<GLuint> names;
  GLuint zMin;
};
std::vector<Hit> hits(const std::function<void()>& pick) {
  static std::vector<GLuint> buffer(1 << 20);
  glSelectBuffer(GLsizei(buffer.size()), buffer.data());
  glRenderMode(GL_SELECT);
  glInitNames();
  pick();
  const GLint n = glRenderMode(GL_RENDER);
  EXPECT_GE(n, 0) << "selection buffer overflow";
  std::vector<Hit> out;
  size_t at = 0;
  for (GLint h = 0; h < n; ++h) {
    const GLuint count = buffer[at];
    Hit hit{{buffer.begin() + long(at) + 3, buffer.begin() + long(at) + 3 + long(count)}, buffer[at + 1]};
    out.push_back(hit);
    at += 3 + count;
  }
  return out;
}

std::set<Cube> namedCubes(const std::vector<Hit>& hs) {
  std::set<Cube> out;
  for (const Hit& h : hs) {
    EXPECT_EQ(h.names.size(), 3u);
    if (h.names.size() == 3) out.insert({h.names[0], h.names[1], h.names[2]});
  }
  return out;
}

TEST(MeshVariant, DrawingsAndPicksTakeTheCubesOfTheirKind) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  f.volume.mkComponents = 21;  // marked voxels and the planes through the selection
  ASSERT_EQ(f.show(kPro), 1);  // the edge drawing, empty while the box is
  CMeshMakerqv& m = f.pro;
  ASSERT_NE(m.m_pGrid, nullptr);
  auto grey = [&](INT64 i, INT64 j, INT64 k) { m.rndTrgCubeRawColorNml0(m.m_pGrid, i, j, k); };
  auto gradient = [&](INT64 i, INT64 j, INT64 k) { m.trianglateCubeRnd0(i, j, k); };
  // An empty box: no face, every cube outside it.
  {
    const Rules rules{{0, -1, 0, -1, 0, -1}, {16, 16, 16}};
    EXPECT_TRUE(caught([&] { m.rendCubeEdgeGrayScale(); }).empty());
    EXPECT_TRUE(hits([&] { m.pickingCubeEdgeGrayScale(); }).empty());
    EXPECT_TRUE(caught([&] { m.rendCubeHideMore(); }) == caught([&] { m.rendAll(); }));
    EXPECT_EQ(namedCubes(hits([&] { m.pickingCubeHideMore(); })), namedCubes(hits([&] { m.pickingAll(); })));
    EXPECT_FALSE(rules.onFace(5, 5, 5));
  }
  // A box of cells 8 to 20 on x, 10 to 18 on y, 12 to 22 on z.
  const INT64 b[6] = {8, 21, 10, 19, 12, 23};
  std::copy(b, b + 6, m.m_cubeSelect.bound);
  const Rules rules{{8, 20, 10, 18, 12, 22}, {16, 16, 16}};
  struct Kind {
    const char* what;
    std::function<bool(INT64, INT64, INT64)> take;
    std::function<int()> draw;  // null: the drawing of this kind colours by marks, see below
    std::function<void(INT64, INT64, INT64)> kernel;
    std::function<int()> pick;
  };
  const Kind kinds[] = {
      {"All", anyCube, [&] { return m.rendAll(); }, gradient, [&] { return m.pickingAll(); }},
      {"HideMore", [&](INT64 i, INT64 j, INT64 k) { return rules.outside(i, j, k); },
       [&] { return m.rendCubeHideMore(); }, gradient, [&] { return m.pickingCubeHideMore(); }},
      {"EdgeGrayScale", [&](INT64 i, INT64 j, INT64 k) { return rules.onFace(i, j, k); },
       [&] { return m.rendCubeEdgeGrayScale(); }, grey, [&] { return m.pickingCubeEdgeGrayScale(); }},
      {"CrossEdgeGrayScale", [&](INT64 i, INT64 j, INT64 k) { return rules.onPlane(i, j, k); },
       nullptr, nullptr, [&] { return m.pickingCubeCrossEdgeGrayScale(); }},
  };
  for (const Kind& k : kinds) {
    if (k.kernel) {
      int result = 0;
      const auto drawn = caught([&] { result = k.draw(); });
      EXPECT_EQ(result, 1) << k.what;
      EXPECT_FALSE(drawn.empty()) << k.what;
      expectSamePositions(drawn, walked(m, k.take, k.kernel), k.what);
    }
    // The picks name exactly the cubes the drawing of the kind draws.
    std::set<Cube> expected;
    eachDrawableCube(m, [&](INT64 i, INT64 j, INT64 kk) {
      if (k.take(i, j, kk) && crossed(m, i, j, kk)) expected.insert({i, j, kk});
    });
    EXPECT_FALSE(expected.empty()) << k.what;
    int result = 0;
    const auto named = namedCubes(hits([&] { result = k.pick(); }));
    EXPECT_EQ(result, 1) << k.what;
    EXPECT_EQ(named, expected) << k.what;
  }
  // picking by point set: 21 the faces, 31 the planes, a box set outside plus faces, others none.
  std::set<Cube> faces, planes, outsideOrFaces;
  eachDrawableCube(m, [&](INT64 i, INT64 j, INT64 k) {
    if (!crossed(m, i, j, k)) return;
    if (rules.onFace(i, j, k)) faces.insert({i, j, k});
    if (rules.onPlane(i, j, k)) planes.insert({i, j, k});
    if (rules.onFace(i, j, k) || rules.outside(i, j, k)) outsideOrFaces.insert({i, j, k});
  });
  struct PointSet {
    unsigned set;
    int result;
    const std::set<Cube>* named;
  };
  const std::set<Cube> none;
  for (const PointSet& s : {PointSet{21, 1, &faces}, PointSet{31, 1, &planes}, PointSet{109, 1, &outsideOrFaces},
                            PointSet{102, 0, &none}, PointSet{110, 0, &none}}) {
    m.m_nMeshMakePt = s.set;
    int result = -1;
    const auto named = namedCubes(hits([&] { result = m.picking(&f.volume); }));
    EXPECT_EQ(result, s.result) << s.set;
    EXPECT_EQ(named, *s.named) << s.set;
  }
  m.m_nMeshMakePt = 21;
  EXPECT_EQ(m.picking(nullptr), 0);
  CMeshMakerqv empty;
  EXPECT_EQ(empty.picking(&f.volume), 0);
}

TEST(MeshVariant, ClickOnAProjectedCubeCentrePicksTheNearestCube) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  ASSERT_EQ(f.show(kPro), 1);
  for (int p = 0; p < meshvariantgolden::kPicks; ++p) {
    const int* g = meshvariantgolden::kPick[p];
    // A pick region of a fifth of a cell around the centre of column (i, j), looking along -z.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(g[0] + 0.4, g[0] + 0.6, g[1] + 0.4, g[1] + 0.6, -40, 40);
    glMatrixMode(GL_MODELVIEW);
    int result = 0;
    const auto hs = hits([&] { result = f.pro.picking(&f.volume); });
    EXPECT_EQ(result, 1);
    // The ray leaves the ball again: a far hit as well as the near one.
    ASSERT_GE(hs.size(), 2u) << p;
    const Hit& nearest = *std::min_element(hs.begin(), hs.end(), [](const Hit& a, const Hit& b) { return a.zMin < b.zMin; });
    ASSERT_EQ(nearest.names.size(), 3u);
    EXPECT_EQ((std::array<GLuint, 3>{nearest.names[0], nearest.names[1], nearest.names[2]}),
              (std::array<GLuint, 3>{GLuint(g[0]), GLuint(g[1]), GLuint(g[2])}))
        << "column " << g[0] << ", " << g[1];
  }
  viewMm();
}

TEST(MeshVariant, MarkColoursPerCube) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  f.box(16, 30);
  const CAnaDataqv& vol = f.volume;
  auto code = [&](const Cube& c) { return unsigned(ballWord(std::get<0>(c), std::get<1>(c), std::get<2>(c)) >> 12); };
  auto markOr = [&](unsigned c, unsigned long other) {
    return c == 1 ? vol.colorMark1 : c == 2 ? vol.colorMark2 : c == 3 ? vol.colorMark3 : other;
  };
  ASSERT_EQ(f.show(kPro), 1);
  struct Case {
    const char* what;
    std::function<int()> draw;
    unsigned long other;  // the colour of codes other than 1, 2 and 3
    bool outsideOnly;
  };
  Rules rules{{16, 29, 16, 29, 16, 29}, {16, 16, 16}};
  const Case cases[] = {
      {"LightMks", [&] { return f.pro.rendLightMks(); }, vol.colorBasic, false},
      {"HideLightMks", [&] { return f.pro.rendCubeHideLightMks(); }, vol.colorBasic, true},
      {"Mks", [&] { return f.pro.rendMks(); }, vol.colorMark4, false},
      {"NmlVtx LightMks", [&] { return f.vtx.rendNmlVtxLightMks(); }, vol.colorBasic, false},
  };
  ASSERT_EQ(f.show(kNmlVtx), 1);
  for (const Case& c : cases) {
    int result = 0;
    const auto t = caught([&] { result = c.draw(); });
    EXPECT_EQ(result, 1) << c.what;
    ASSERT_FALSE(t.empty()) << c.what;
    std::set<unsigned> codes;
    int wrong = 0;
    for (const Tri& tri : t) {
      const Cube cube = tri.cube();
      codes.insert(code(cube));
      if (c.outsideOnly && !rules.outside(std::get<0>(cube), std::get<1>(cube), std::get<2>(cube))) ++wrong;
      for (const auto& rgb : tri.c) wrong += rgb != rgb256(markOr(code(cube), c.other));
    }
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(codes.size(), 5u) << c.what;  // every code met: the colours were told apart
  }

  // The cross-section: plane cubes grey; the gradient variant colours the others by mark
  // (keeping the colour last set for unmarked ones), the normal-grid variant skips those that
  // are not marked 1, 2 or 3.
  f.volume.mkComponents = 31;
  f.volume.mergeModality = 2;
  ASSERT_EQ(f.show(kPro), 1);
  ASSERT_EQ(f.show(kNmlNml), 1);
  struct Cross {
    const char* what;
    std::function<int()> draw;
    bool skipsUnmarked;
  };
  for (const Cross& c : {Cross{"Pro", [&] { return f.pro.rendCubeCrossEdgeGrayScale(); }, false},
                         Cross{"NmlNml", [&] { return f.nml.rendNmlCubeCrossEdgeGrayScale(); }, true}}) {
    const auto t = caught([&] { c.draw(); });
    ASSERT_FALSE(t.empty()) << c.what;
    int plane = 0, marked = 0, wrong = 0, unmarked = 0;
    for (const Tri& tri : t) {
      const Cube cube = tri.cube();
      const unsigned k = code(cube);
      if (rules.onPlane(std::get<0>(cube), std::get<1>(cube), std::get<2>(cube))) {
        ++plane;
        for (const auto& rgb : tri.c) wrong += !(rgb[0] == rgb[1] && rgb[1] == rgb[2] && rgb[0] > 0);
      } else if (k >= 1 && k <= 3) {
        ++marked;
        for (const auto& rgb : tri.c) wrong += rgb != rgb256(markOr(k, 0));
      } else {
        ++unmarked;
      }
    }
    EXPECT_GT(plane, 0) << c.what;
    EXPECT_GT(marked, 0) << c.what;
    EXPECT_EQ(wrong, 0) << c.what;
    if (c.skipsUnmarked) {
      EXPECT_EQ(unmarked, 0) << c.what;
    } else {
      EXPECT_GT(unmarked, 0) << c.what;
    }
  }
}

// The grid value of point (a, b, c) at step `s`, from the volume: the grey of voxel (s a, s b,
// s c) within the visible range, else 0.
double gridFromVolume(const CAnaDataqv& v, int s, INT64 a, INT64 b, INT64 c) {
  const unsigned grey = ballWord(a * s, b * s, c * s) & 0x0FFF;
  return grey >= unsigned(v.visibleMin3D) && grey <= unsigned(v.visibleMax3D) ? grey : 0;
}

// The grey a vertex of the grey kernel takes: the larger grid value of its edge under the
// grey-scale control, clamped to 0 .. 1.
float expectedGrey(const CAnaDataqv& v, int s, const std::array<float, 3>& mm, double contrast, double bright) {
  double g[3];
  int axis = 0;
  for (int a = 0; a < 3; ++a) {
    g[a] = double(mm[size_t(a)]) / s;
    if (std::abs(g[a] - std::round(g[a])) > 1e-4) axis = a;
  }
  INT64 lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = a == axis ? INT64(std::floor(g[a])) : INT64(std::round(g[a]));
    hi[a] = lo[a] + (a == axis);
  }
  const double top = std::max(gridFromVolume(v, s, lo[0], lo[1], lo[2]), gridFromVolume(v, s, hi[0], hi[1], hi[2]));
  return float(std::clamp(top * contrast + bright, 0.0, 1.0));
}

TEST(MeshVariant, RawColourGreysComeFromTheVolume) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  f.volume.rendStepX = f.volume.rendStepY = f.volume.rendStepZ = 2;
  f.box(8, 15);
  // Point set 100: LightMks, whose grey kernel overrides each cube's mark colour per vertex.
  ASSERT_EQ(f.show(kRawColor), 1);
  // The volume's contrast and brightness are display levels of 0 .. 255.
  const double contrast = f.volume.contrast3D / 255, bright = double(f.volume.brightness3D) / 255;
  auto check = [&](const std::vector<Tri>& t, double c, const char* what) {
    ASSERT_FALSE(t.empty()) << what;
    double worst = 0;
    for (const Tri& tri : t)
      for (size_t v = 0; v < 3; ++v) {
        const float want = expectedGrey(f.volume, 2, tri.p[v], c, bright);
        for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(double(tri.c[v][size_t(ch)]) - want));
      }
    EXPECT_LE(worst, 1e-6) << what;
  };
  check(caught([&] { f.raw.rendRawColorLightMks(); }), contrast, "LightMks");
  // A new contrast reaches the edge drawing at once (it reads the volume again); the others
  // keep the value of the last settings check.
  f.volume.contrast3D = 3.0 * 255 / 4096;
  check(caught([&] { f.raw.rendRawColorAll(); }), contrast, "All");
  check(caught([&] { f.raw.rendRawColorCubeEdgeGrayScale(); }), 3.0 / 4096, "EdgeGrayScale");
}

TEST(MeshVariant, GridsWithoutCubesDrawNothing) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  // Three points on x: no cube has a neighbour on both sides.
  fillVolume(f.volume, 3, 8, 8, [](INT64, INT64, INT64) { return static_cast<unsigned short>(0x1000 | 3000); });
  f.volume.visibleMin3D = 100;
  f.volume.mkComponents = 100;
  for (int v = 0; v < 4; ++v) f.show(v);
  ASSERT_EQ(f.pro.m_nGridX, 3);
  ASSERT_NE(f.nml.m_pNmlGrid, nullptr);
  using D = std::function<int()>;
  auto& p = f.pro;
  auto& n = f.nml;
  auto& v = f.vtx;
  auto& r = f.raw;
  const D draws[] = {
      [&] { return p.rendAll(); }, [&] { return p.rendAllDplMerge(); }, [&] { return p.rendCubeHideMoreSamMerge(); },
      [&] { return p.rendCubeEdgeGrayScale(); }, [&] { return p.rendCubeCrossEdgeGrayScale(); },
      [&] { return p.rendLightMks(); }, [&] { return p.rendMks(); }, [&] { return n.rendNmlAll(); },
      [&] { return n.rendNmlCubeHideMoreDplMerge(); }, [&] { return n.rendNmlCubeCrossEdgeGrayScale(); },
      [&] { return n.rendNmlLightMks(); }, [&] { return v.rendNmlVtxAll(); },
      [&] { return v.rendNmlVtxCubeHideLightMks(); }, [&] { return r.rendRawColorAllSamMerge(); },
      [&] { return r.rendRawColorLightMks(); }, [&] { return p.pickingAll(); },
  };
  for (size_t d = 0; d < std::size(draws); ++d) {
    EXPECT_TRUE(caught([&] { draws[d](); }).empty()) << d;
    EXPECT_TRUE(hits([&] { draws[d](); }).empty()) << d;
  }
}

TEST(MeshVariant, MarkDrawingsNeedVoxels) {
  testsupport::MessageBoxRecorder boxes;
  CAnaDataqv bare;
  Variants f;
  for (int v = 0; v < 4; ++v) f.maker(v).m_pAnaData = &bare;
  using D = std::function<int()>;
  const D draws[] = {
      [&] { return f.pro.rendLightMks(); },
      [&] { return f.pro.rendCubeHideLightMks(); },
      [&] { return f.pro.rendMks(); },
      [&] { return f.pro.rendCubeCrossEdgeGrayScaleSamMerge(); },
      [&] { return f.nml.rendNmlCubeCrossEdgeGrayScale(); },
      [&] { return f.vtx.rendNmlVtxLightMks(); },
      [&] { return f.raw.rendRawColorCubeHideLightMks(); },
  };
  for (size_t d = 0; d < std::size(draws); ++d) {
    boxes.clear();
    EXPECT_EQ(draws[d](), 0) << d;
    ASSERT_EQ(boxes.count(), 1u) << d;
    EXPECT_EQ(boxes.last(), CString("No valume data for surface rendering")) << d;
  }
}

TEST(MeshVariant, NormalGridFollowsTheGrid) {
  VOLGL_TARGET_OR_SKIP(target);
  viewMm();
  Variants f;
  CMeshMakerqvNmlNml& m = f.nml;
  // A normal of the grid as it is now, by the normal rule.
  auto fresh = [&](INT64 x, INT64 y, INT64 z) {
    XYZf n;
    m.getNmlStd4Sfc(n, x, y, z);
    return std::array<float, 3>{n.x, n.y, n.z};
  };
  auto stored = [&](INT64 x, INT64 y, INT64 z) {
    const XYZf& n = m.m_pNmlGrid[x * m.m_nGridPlane + y * m.m_nGridZ + z];
    return std::array<float, 3>{n.x, n.y, n.z};
  };
  EXPECT_EQ(m.updateSelectRngNml(), 0);  // no normal grid yet
  ASSERT_EQ(f.show(kNmlNml), 1);
  ASSERT_NE(m.m_pNmlGrid, nullptr);
  const std::array<float, 3> before = stored(10, 16, 16);
  EXPECT_EQ(before, fresh(10, 16, 16));
  EXPECT_NE(before, (std::array<float, 3>{0, 0, 0}));

  // The selection refill rewrites a region of the grid; the normals of that region, and of the
  // points next to it, follow.
  f.select.m_nSizeX = f.select.m_nSizeY = f.select.m_nSizeZ = 8;
  ASSERT_EQ(m.updateSelectRngData(&f.volume), 1);
  EXPECT_NE(stored(16, 16, 20), fresh(16, 16, 20));
  EXPECT_EQ(m.updateSelectRngNml(), 1);
  for (INT64 x = 10; x < 22; ++x) EXPECT_EQ(stored(x, 16, 20), fresh(x, 16, 20)) << x;

  // A narrower visible range rebuilds the grid on the next show, and the normals with it.
  f.volume.visibleMin3D = meshgolden::kLevel + 800;
  f.show(kNmlNml);
  ASSERT_NE(m.m_pNmlGrid, nullptr);
  EXPECT_EQ(stored(10, 16, 16), fresh(10, 16, 16));
  EXPECT_NE(stored(10, 16, 16), before);

  // A copy owns its own normal grid.
  {
    CMeshMakerqvNmlNml copy(m);
    ASSERT_NE(copy.m_pNmlGrid, nullptr);
    EXPECT_NE(copy.m_pNmlGrid, m.m_pNmlGrid);
    EXPECT_EQ(copy.m_pNmlGrid[5000].x, m.m_pNmlGrid[5000].x);
    EXPECT_NE(copy.m_pGrid, m.m_pGrid);
  }

  EXPECT_EQ(m.releaseResource(), 1);
  EXPECT_EQ(m.m_pGrid, nullptr);
  EXPECT_EQ(m.m_pNmlGrid, nullptr);
  EXPECT_EQ(m.m_pAnaData, nullptr);
  // Rebuilt from the volume, whatever was there before.
  EXPECT_EQ(m.refreshRender(0, &f.volume, nullptr, nullptr, nullptr), 1);
  ASSERT_NE(m.m_pGrid, nullptr);
  ASSERT_NE(m.m_pNmlGrid, nullptr);
  EXPECT_EQ(stored(10, 16, 16), fresh(10, 16, 16));
  EXPECT_EQ(m.m_pAnaData, &f.volume);
}

}  // namespace
