// The renderer settings taken from a volume, the fast normals, the grey and source-image colour
// rules, and the point routines drawn at one voxel per pixel and read back.
#include "render3d/mri_render_3d_volume_gl/VlmRnd.h"

#include "anatomy/analysis_data/3Dxyz2li.h"
#include "source/dipole/DipoleFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "render3d/mri_render_3d_volume_gl/tests/RawSphere.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace volgltest;

namespace {

TEST(VlmRnd, ConstructionDefaults) {
  Probe r;
  EXPECT_EQ(r.displayMode, 102u);
  EXPECT_EQ(r.grayContrast, 0.5);
  EXPECT_EQ(r.grayBrightness, 1.0);
  EXPECT_EQ(r.stepX, 1);
  EXPECT_EQ(r.stepZ, 1);
  EXPECT_EQ(r.grayLow, 0);
  EXPECT_EQ(r.grayHigh, 0);
  EXPECT_EQ(r.basicColor, 0x000000u);
  EXPECT_EQ(r.mark1Color, 0x0000FFu);
  EXPECT_EQ(r.mark2Color, 0xFF0000u);
  EXPECT_EQ(r.mark3Color, 0x00FF00u);
  EXPECT_EQ(r.marksColor, 0x00FFFFu);
  EXPECT_EQ(r.voxels, nullptr);
  EXPECT_EQ(r.emissionSwitch, 0u);
  EXPECT_FALSE(r.getAutoFitRawColorNml());
}

TEST(VlmRnd, SettingsComeFromTheVolume) {
  CAnaDataqv v;
  fillVolume(v, 3, 4, 5, [](INT64 x, INT64 y, INT64 z) { return (unsigned short)(x * 100 + y * 10 + z); });
  v.spaceX = 0.5;
  v.spaceY = 2.0;
  v.spaceZ = 3.0;
  v.lftPstBtmMm.centreX = -10;
  v.lftPstBtmMm.centreY = 20;
  v.lftPstBtmMm.centreZ = 1;
  v.rendStepX = 2;
  v.rendStepY = 3;
  v.rendStepZ = 1;
  v.visibleMin3D = 7;
  v.visibleMax3D = 900;
  v.contrast3D = 0.25;
  v.brightness3D = -3;
  v.mkComponents = 105;
  v.colorBasic = 0x010203;
  v.colorMark1 = 0x111111;
  v.colorMark4 = 0x444444;
  v.rawVtxNmls.autoFit = true;
  v.rawVtxNmls.rawNormal[1] = 7.0;
  v.material.pointSize = 3.0;
  v.material.pointSmooth = 1;
  v.material.shininess = 12.5;
  v.material.tissue = 4;
  v.material.transparency = 1;
  v.material.faceMode = GL_FRONT;
  v.material.colorMaterialMode = GL_DIFFUSE;
  // Alpha, blue, green, red.
  const double diffuse[4] = {0.9, 0.3, 0.2, 0.1};
  std::copy(diffuse, diffuse + 4, v.material.diffuseColor);
  C3DSelectqv select;
  v.set3DSelect(&select);
  C3DPickqv pick;
  v.set3DPickqv(&pick);

  Probe r;
  EXPECT_EQ(r.setVlmRndData(nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  EXPECT_EQ(r.anaData, &v);
  EXPECT_EQ(r.voxels, v.get3DPtData());
  EXPECT_EQ(r.nX, 3);
  EXPECT_EQ(r.nY, 4);
  EXPECT_EQ(r.nZ, 5);
  EXPECT_EQ(r.voxelSizeY, 2.0);
  EXPECT_EQ(r.stepX, 2);
  EXPECT_EQ(r.stepY, 3);
  EXPECT_EQ(r.grayLow, 7);
  EXPECT_EQ(r.grayHigh, 900);
  // The volume's contrast and brightness are display levels of 0 .. 255.
  EXPECT_DOUBLE_EQ(r.grayContrast, 0.25 / 255);
  EXPECT_DOUBLE_EQ(r.grayBrightness, -3.0 / 255);
  EXPECT_EQ(r.displayMode, 105u);
  EXPECT_EQ(r.basicColor, 0x010203u);
  EXPECT_EQ(r.mark1Color, 0x111111u);
  EXPECT_EQ(r.marksColor, 0x444444u);
  EXPECT_EQ(r.selection, &select);
  EXPECT_EQ(r.pick, &pick);
  EXPECT_EQ(r.normalSettings, v.getRawVtxNmls());
  EXPECT_TRUE(r.getAutoFitRawColorNml());
  EXPECT_EQ(r.getRawColorNml()[1], 7.0);
  // Positions: index times spacing from the corner, per axis.
  ASSERT_NE(r.coordX, nullptr);
  EXPECT_EQ(r.coordX[2], -10 + 2 * 0.5);
  EXPECT_EQ(r.coordY[3], 20 + 3 * 2.0);
  EXPECT_EQ(r.coordZ[4], 1 + 4 * 3.0);
  // The material and point style from the analysis material.
  EXPECT_EQ(r.pointStyle.pointSize, 3.0f);
  EXPECT_EQ(r.pointStyle.smooth, 1);
  EXPECT_EQ(r.material.shininess, 12.5f);
  EXPECT_EQ(r.material.tissue, 4);
  EXPECT_EQ(r.material.blending, 1);
  EXPECT_EQ(r.material.face, GLenum(GL_FRONT));
  EXPECT_EQ(r.material.colorMaterialMode, GLenum(GL_DIFFUSE));
  EXPECT_EQ(r.material.diffuse.red, 0.1);
  EXPECT_EQ(r.material.diffuse.green, 0.2);
  EXPECT_EQ(r.material.diffuse.blue, 0.3);
  EXPECT_EQ(r.material.diffuse.alpha, 0.9);
  EXPECT_EQ(r.setAMat2GlMat(nullptr, &r.material), 0);
  EXPECT_EQ(r.setAMat2GlPoint(&v.material, nullptr), 0);

  // A cube of another size gets lists of its own size.
  fillVolume(v, 6, 2, 2, [](INT64, INT64, INT64) { return 1; });
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  EXPECT_EQ(r.coordX[5], 5.0);
}

TEST(VlmRnd, MergeModeFallsBackWithoutItsColourSource) {
  CAnaDataqv v;
  fillVolume(v, 2, 2, 2, [](INT64, INT64, INT64) { return 1; });
  CDipoleFaceqv dipoles;
  CFaceVolumSourceImageqv source;
  struct Case {
    int volumeMode;
    bool withSource, withDipoles;
    unsigned expected;
  } cases[] = {
      {2, false, false, 0}, {2, true, false, 0}, {2, false, true, 2},
      {1, false, true, 0},  {1, true, false, 1}, {0, true, true, 0},
  };
  for (const Case& c : cases) {
    v.mergeModality = c.volumeMode;
    Probe r;
    CFaceVolumSourceImageqv* s = c.withSource ? &source : nullptr;
    CDipoleFaceqv* d = c.withDipoles ? &dipoles : nullptr;
    ASSERT_EQ(r.setVlmRndData(&v, s, d), 1);
    EXPECT_EQ(r.mergeMode, c.expected) << c.volumeMode << c.withSource << c.withDipoles;
    r.mergeMode = c.volumeMode;
    EXPECT_EQ(r.checkVlmRndMergeModalities(&v, s, d), 1);
    EXPECT_EQ(r.mergeMode, c.expected);
  }
  Probe r;
  EXPECT_EQ(r.checkVlmRndMergeModalities(nullptr, nullptr, nullptr), 0);
}

TEST(VlmRnd, SelectRectNeedsASelection) {
  CAnaDataqv v;
  fillVolume(v, 40, 40, 40, [](INT64, INT64, INT64) { return 1; });
  Probe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  INT64 b[6] = {-1, -1, -1, -1, -1, -1};
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(r.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5]), 0);
  EXPECT_EQ(boxes.last(), CString("No selection data !!"));
  EXPECT_EQ(b[0], -1);

  C3DSelectqv select;
  select.m_nLocX = 25;
  select.m_nLocY = 10;
  select.m_nLocZ = 38;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 10;
  v.set3DSelect(&select);
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  ASSERT_EQ(r.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5]), 1);
  EXPECT_EQ(std::vector<INT64>(b, b + 6), (std::vector<INT64>{20, 30, 5, 15, 33, 40}));  // held at the dimension
}

TEST(VlmRnd, GrayLevelIsClampedToTheUnitRange) {
  Probe r;
  r.grayContrast = 0.01;
  r.grayBrightness = -10;
  const struct {
    unsigned short gray;
    float level;
  } cases[] = {{0, 0}, {500, 0}, {1000, 0}, {1050, 0.5f}, {1100, 1}, {2000, 1}, {4095, 1}};
  for (const auto& c : cases) EXPECT_NEAR(r.grayLevel(c.gray), c.level, 1e-6) << c.gray;
}

TEST(VlmRnd, SourceImageColourCountsAboveOne) {
  const struct {
    int found;
    float in[3];
    bool counts;
    float out[3];
  } cases[] = {
      {1, {1, 1, 1}, false, {1, 1, 1}},
      {1, {2, 0, 0}, true, {0.0078125f, 0, 0}},
      {1, {0, 0, 255}, true, {0, 0, 255.0f / 256}},
      {0, {200, 200, 200}, false, {200, 200, 200}},
  };
  for (const auto& c : cases) {
    float colour[3] = {c.in[0], c.in[1], c.in[2]};
    EXPECT_EQ(CVlmRnd0Data::samColour(c.found, colour), c.counts);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(colour[i], c.out[i]);
  }
}

TEST(VlmRnd, FastNormalsSumFiveCentralDifferencesPerAxis) {
  CAnaDataqv v;
  // Grey 3x + 5y + 7z + 100 with marks in the high bits, which the normals must ignore.
  fillVolume(v, 6, 7, 8, [](INT64 x, INT64 y, INT64 z) {
    return (unsigned short)((3 * x + 5 * y + 7 * z + 100) | ((x + y) % 2 ? 0x3000 : 0));
  });
  v.rawVtxNmls.normalScale = 0.5;
  Probe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  double n[3];
  r.fastNml(2, 3, 4, 7 * 8, n);
  // Each difference is -2 * slope, five of them, times 0.5: from bright to dark.
  EXPECT_EQ(n[0], -15.0);
  EXPECT_EQ(n[1], -25.0);
  EXPECT_EQ(n[2], -35.0);

  fillVolume(v, 5, 5, 5, [](INT64, INT64, INT64) { return 900; });
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  r.fastNml(2, 2, 2, 25, n);
  EXPECT_EQ(std::vector<double>(n, n + 3), std::vector<double>(3, 0.0));
}

TEST(VlmRnd, BorderNormalsCountOutsideNeighboursAsZero) {
  const INT64 nx = 2, ny = 3, nz = 4;
  std::vector<unsigned short> grid(size_t(nx * ny * nz), 0x1000 | 50);
  double n[3];
  Probe::fastNmlBorder(0, 0, 0, nx, ny, nz, 2.0, grid.data(), n);
  EXPECT_EQ(std::vector<double>(n, n + 3), std::vector<double>(3, 2.0 * -3 * 50));
  // The far corner: three of five upper neighbours outside on each axis.
  Probe::fastNmlBorder(1, 2, 3, nx, ny, nz, 1.0, grid.data(), n);
  EXPECT_EQ(std::vector<double>(n, n + 3), std::vector<double>(3, 3 * 50.0));
  // A slope along z inside: (k - 1) - (k + 1) on all five lines of the middle voxel.
  for (INT64 i = 0; i < nx * ny * nz; ++i) grid[size_t(i)] = (unsigned short)(10 * (i % nz));
  Probe::fastNmlBorder(0, 1, 1, nx, ny, nz, 1.0, grid.data(), n);
  // x: lower neighbour outside on all five lines, upper at x = 1; the (y, z) lines see 10, 10,
  // 10, 20 and 0.
  EXPECT_EQ(n[0], -(10.0 + 10 + 10 + 20 + 0));
  EXPECT_EQ(n[2], -20.0 * 4);  // the line at x - 1 lies outside
}

// The sphere of scripts/make_volume_point_goldens.py (radius 20 about (31.5, 31.5, 31.5) in a
// 64^3 cube, grey 1000 + 40 z) drawn point by point with the raw grey routine at one voxel per
// pixel: the mask and every pixel's grey equal the NumPy reference exactly.
TEST(VlmRnd, RawGreyPointsReadBackExactlyAtOneVoxelPerPixel) {
  VOLGL_TARGET_OR_SKIP(target);
  const int n = kRawSphereSize;
  CAnaDataqv v;
  fillRawSphere(v);
  Probe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  target->clear();
  glBegin(GL_POINTS);
  for (INT64 x = 0; x < n; ++x)
    for (INT64 y = 0; y < n; ++y)
      for (INT64 z = 0; z < n; ++z) {
        const unsigned short g = r.voxels[(x * n + y) * n + z] & 0x0FFF;
        if (g >= r.grayLow && g <= r.grayHigh) r.rndRawColorPt(g, x, y, z);
      }
  glEnd();
  target->read();
  expectRawSphere(*target);
}

TEST(VlmRnd, PointRoutinesColoursAndNormals) {
  VOLGL_TARGET_OR_SKIP(target);
  CAnaDataqv v;
  fillVolume(v, 8, 8, 8, [](INT64, INT64, INT64) { return 2048; });
  Probe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, nullptr), 1);
  r.baseColor[0] = 0.25f;
  r.baseColor[1] = 0.5f;
  r.baseColor[2] = 0.75f;
  // Without dipoles or a source image the merged routines fall back to the base colour, sent
  // as ambient (emission with the switch), the given normal or the position as normal.
  const double normal[3] = {0, 1, 0};
  struct Case {
    const char* what;
    std::function<void()> draw;
    GLenum parameter;
    std::array<float, 3> normal;
  };
  const Case cases[] = {
      {"nml dipole", [&] { r.rndPtNmlDplMerge(normal, 1, 2, 3); }, GL_AMBIENT, {0, 1, 0}},
      {"nml sam", [&] { r.rndPtNmlSamMerge(normal, 1, 2, 3); }, GL_AMBIENT, {0, 1, 0}},
      {"vtx dipole", [&] { r.rndPtVtxDplMerge(1, 2, 3); }, GL_AMBIENT, {1, 2, 3}},
      {"vtx sam", [&] { r.rndPtVtxSamMerge(1, 2, 3); }, GL_AMBIENT, {1, 2, 3}},
  };
  for (int emission = 0; emission < 2; ++emission)
    for (const Case& c : cases) {
      r.emissionSwitch = emission;
      const float black[4] = {0, 0, 0, 1};
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
      glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
      glBegin(GL_POINTS);
      c.draw();
      glEnd();
      const GLenum p = emission ? GL_EMISSION : c.parameter;
      float got[4];
      glGetMaterialfv(GL_FRONT, p, got);
      EXPECT_EQ(got[0], 0.25f) << c.what << emission;
      EXPECT_EQ(got[2], 0.75f) << c.what << emission;
      glGetMaterialfv(GL_BACK, emission ? GL_AMBIENT : GL_EMISSION, got);
      EXPECT_EQ(got[0], 0.0f) << c.what << emission;  // the other parameter stays
      float nml[3];
      glGetFloatv(GL_CURRENT_NORMAL, nml);
      EXPECT_EQ((std::array<float, 3>{nml[0], nml[1], nml[2]}), c.normal) << c.what;
      EXPECT_EQ(r.pointPos[2], 3.0) << c.what;
    }

  // The raw routines: the grey level as four material colours and the current colour, the raw
  // normal or (autofit) the position as normal.
  r.grayContrast = 1.0 / 4096;
  r.grayBrightness = 0.25;
  r.rawNormal[0] = 0.5;
  r.rawNormal[1] = 0;
  r.rawNormal[2] = -1;
  for (int autoFit = 0; autoFit < 2; ++autoFit)
    for (int routine = 0; routine < 3; ++routine) {
      r.autoFitRawNormal = autoFit != 0;
      glBegin(GL_POINTS);
      if (routine == 0) r.rndRawColorPt(1024, 4, 5, 6);
      if (routine == 1) r.rndRawColorPtDplMerge(1024, 4, 5, 6);
      if (routine == 2) r.rndRawColorPtSamMerge(1024, 4, 5, 6);
      glEnd();
      for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR}) {
        float got[4];
        glGetMaterialfv(GL_BACK, p, got);
        EXPECT_EQ(got[1], 0.5f) << routine << " " << p;
      }
      float current[4], nml[3];
      glGetFloatv(GL_CURRENT_COLOR, current);
      EXPECT_EQ(current[2], 0.5f);
      glGetFloatv(GL_CURRENT_NORMAL, nml);
      if (autoFit)
        EXPECT_EQ((std::array<float, 3>{nml[0], nml[1], nml[2]}), (std::array<float, 3>{4, 5, 6})) << routine;
      else
        EXPECT_EQ((std::array<float, 3>{nml[0], nml[1], nml[2]}), (std::array<float, 3>{0.5f, 0, -1})) << routine;
    }
}

// A dipole near one voxel colours that voxel's raw point; a voxel far from it keeps its grey.
TEST(VlmRnd, DipoleColourReplacesTheGreyNearTheDipole) {
  VOLGL_TARGET_OR_SKIP(target);
  CDipoleFaceqv dipoles;
  ASSERT_NE(dipoles.addDipoleF(10, 20, 30), 0);
  ASSERT_EQ(dipoles.getTotalDipoles(), 1u);
  double p[3];
  dipoles.dipoles[0]->getDipoleXYZ(&dipoles.headSphere, &dipoles.rotationSphere, p[0], p[1], p[2]);
  dipoles.dipoles[0]->colourRGB[0] = 0.25f;
  dipoles.dipoles[0]->colourRGB[1] = 0.5f;
  dipoles.dipoles[0]->colourRGB[2] = 1.0f;
  dipoles.mergeRadius = 3.0f;
  CAnaDataqv v;
  fillVolume(v, 12, 12, 12, [](INT64, INT64, INT64) { return 2048; });
  // Voxel (2, 2, 2) sits on the dipole.
  v.lftPstBtmMm.centreX = p[0] - 2;
  v.lftPstBtmMm.centreY = p[1] - 2;
  v.lftPstBtmMm.centreZ = p[2] - 2;
  v.mergeModality = 2;
  Probe r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr, &dipoles), 1);
  EXPECT_EQ(r.mergeMode, 2u);
  const std::vector<Point> points = feedbackPoints([&] {
    glBegin(GL_POINTS);
    r.rndRawColorPtDplMerge(2048, 2, 2, 2);
    r.rndRawColorPtDplMerge(2048, 9, 2, 2);
    glEnd();
    return 1;
  });
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].r, 0.25f);
  EXPECT_EQ(points[0].g, 0.5f);
  EXPECT_EQ(points[0].b, 1.0f);
  EXPECT_EQ(points[1].r, 0.5f);
  EXPECT_EQ(points[1].b, 0.5f);
}

}  // namespace
