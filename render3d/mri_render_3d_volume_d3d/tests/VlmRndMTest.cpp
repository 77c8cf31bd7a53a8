// The Direct3D volume renderer's settings, normal rules (against NumPy goldens), colours and
// points drawn on an engine.
#include "render3d/mri_render_3d_volume_d3d/VlmRndM.h"

#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/ShapePixelScene.h"
#include "render3d/mri_render_3d_volume_d3d/VlmPt2RndCell.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

#include "render3d/mri_render_3d_volume_d3d/tests/data/VlmRndMNormalGoldens.inc"

// The protected operations made reachable.
class Renderer : public CVlmRndM04BasicDraw {
 public:
  using CVlmRndM04BasicDraw::rndPtMriColor;
  using CVlmRndM04BasicDraw::rndPtMriColorSamMerge;
  using CVlmRndM::checkVlmRndMergeModalities;
  using CVlmRndM::get3DSelectRect;
  using CVlmRndM::setVlmRndData;
};

void fillVolume(CAnaDataqv& v, INT64 nx, INT64 ny, INT64 nz, const std::function<unsigned short(INT64, INT64, INT64)>& word) {
  WORD* w = new WORD[size_t(nx * ny * nz)];
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      for (INT64 z = 0; z < nz; ++z) w[(x * ny + y) * nz + z] = word(x, y, z);
  v.setVoxels(w, nx, ny, nz);
  v.spaceX = v.spaceY = v.spaceZ = 1.0;
  v.visibleMin3D = 0;
  v.visibleMax3D = 4095;
}

// The golden 8^3 volume with its sizes and normal scale.
void goldenVolume(CAnaDataqv& v) {
  fillVolume(v, kGoldenN, kGoldenN, kGoldenN,
             [](INT64 x, INT64 y, INT64 z) { return kGoldenWords[(x * kGoldenN + y) * kGoldenN + z]; });
  v.spaceX = kGoldenSizes[0];
  v.spaceY = kGoldenSizes[1];
  v.spaceZ = kGoldenSizes[2];
  v.getRawVtxNmls()->normalScale = kGoldenScale;
}

// Calls f(inner index, x, y, z) for every inner voxel in the goldens' order.
void forInner(const std::function<void(int, INT64, INT64, INT64)>& f) {
  int n = 0;
  for (INT64 x = 1; x < kGoldenN - 1; ++x)
    for (INT64 y = 1; y < kGoldenN - 1; ++y)
      for (INT64 z = 1; z < kGoldenN - 1; ++z) f(n++, x, y, z);
}

constexpr INT64 kSlice = INT64(kGoldenN) * kGoldenN;

void expectVec(const double* got, const double* want, double tolerance) {
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(got[a], want[a], tolerance) << "axis " << a;
}

class GoldenVolume : public ::testing::Test {
 protected:
  void SetUp() override {
    goldenVolume(volume);
    ASSERT_EQ(r.setVlmRndData(&volume, nullptr), 1);
  }
  CAnaDataqv volume;
  Renderer r;
};

// The fast gradient, the boundary-aware gradient (z kept, as the positions) and the normal
// field built from the fast gradient, N - 2 included, the outer layer left zero.
TEST_F(GoldenVolume, GradientRulesAndTheNormalField) {
  volume.visibleMin3D = kGoldenLow4Pts;
  volume.boundaryValue3D = kGoldenBoundary;
  forInner([&](int n, INT64 x, INT64 y, INT64 z) {
    SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
    double out[3];
    EXPECT_EQ(r.nmlFast(x, y, z, kSlice, out), 1);
    expectVec(out, &kGoldenFast[3 * n], 0);
    EXPECT_EQ(r.nml4Pts(x, y, z, kSlice, out), 1);
    expectVec(out, &kGolden4Pts[3 * n], 0);
  });

  ASSERT_EQ(r.initNormal4AnaData(&volume), 1);
  ASSERT_NE(r.normalField, nullptr);
  ASSERT_NE(r.normalObject, nullptr);
  EXPECT_TRUE(r.normalObject->getVlmRndNmlInitStatus());
  forInner([&](int n, INT64 x, INT64 y, INT64 z) {
    SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
    expectVec(r.normalField + 3 * (x * kSlice + y * kGoldenN + z), &kGoldenFast[3 * n], 0);
  });
  for (INT64 i : {INT64(0), INT64(7), 7 * kSlice + 3 * kGoldenN + 3, 3 * kSlice + 3 * kGoldenN + 7})
    for (int a = 0; a < 3; ++a) EXPECT_EQ(r.normalField[3 * i + a], 0.0) << i;
  // The coordinate lists made again with the field are the renderer's.
  double *x = nullptr, *y = nullptr, *z = nullptr;
  r.normalObject->getPLxyz(&x, &y, &z);
  EXPECT_EQ(r.coordX, x);
  EXPECT_EQ(r.coordZ, z);
}

// The mark-aware gradient for each row of settings, and the zero vector the normalise switch
// refuses.
TEST_F(GoldenVolume, MarkAwareGradientBySettings) {
  CRawVtxNmls& s = *volume.getRawVtxNmls();
  int refused = 0;
  for (int c = 0; c < int(std::size(kGoldenNbCases)); ++c) {
    const GoldenNbCase& g = kGoldenNbCases[c];
    SCOPED_TRACE(testing::Message() << "case " << c);
    s.markRule = g.rule;
    s.clampSwitch = g.clamp;
    s.divideByVoxelSize = g.divide;
    s.normalise = g.normalise;
    s.substituteGrey = g.substitute;
    forInner([&](int n, INT64 x, INT64 y, INT64 z) {
      SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
      double out[3];
      const int ok = r.nmlNbGd(x, y, z, kSlice, kGoldenNbLow, kGoldenNbHigh, out);
      ASSERT_EQ(ok, kGoldenNbOk[c][n]);
      refused += !ok;
      if (ok) expectVec(out, &kGoldenNbGd[c][3 * n], 1e-12);
    });
  }
  EXPECT_GT(refused, 0);  // the goldens hold zero vectors to refuse
}

// The clamp limits each value above low to high, so 300 against 250 with high 200 is 0; the
// mark rules substitute unmarked or out-of-window voxels.
TEST(CVlmRndM02Normal, MarkAwareDifferenceOfTwoVoxels) {
  CAnaDataqv v;
  const unsigned short words[4] = {300, 250, 0x1000 | 900, 0x2000 | 900};
  fillVolume(v, 1, 1, 4, [&](INT64, INT64, INT64 z) { return words[z]; });
  CRawVtxNmls& s = *v.getRawVtxNmls();
  s.normalScale = 2;
  s.substituteGrey = 7;
  Renderer r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr), 1);
  struct Case {
    int rule, clamp;
    INT64 a, b, low, high;
    double want;
  } cases[] = {
      {2, 1, 0, 1, 100, 200, 0.0},                // both limited to 200
      {2, 0, 0, 1, 100, 200, 100.0},              // (300 - 250) * 2
      {2, 1, 0, 1, 260, 200, 2 * (200.0 - 250)},  // 250 is not above low: kept
      {0, 0, 2, 3, 100, 4095, 2 * (900.0 - 7)},   // mark 2 takes the substitute
      {0, 0, 2, 3, 1000, 4095, 0.0},              // below low: both substituted
      {1, 0, 2, 0, 100, 800, 2 * (7.0 - 7)},      // above high, and unmarked
      {1, 0, 2, 0, 100, 950, 2 * (900.0 - 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rule << " " << c.clamp << " " << c.a << " " << c.b << " " << c.low);
    s.markRule = c.rule;
    s.clampSwitch = c.clamp;
    EXPECT_DOUBLE_EQ(r.getNeighbGradientV4Nml(c.a, c.b, c.low, c.high), c.want);
  }
}

// Both x neighbours below the low limit add the boundary term once, on x only.
TEST(CVlmRndM02Normal, BoundaryTermOncePerAxis) {
  CAnaDataqv v;
  fillVolume(v, 3, 3, 3, [](INT64 x, INT64 y, INT64 z) {
    return (x != 1 && y == 1 && z == 1) ? 100 : 2000;
  });
  v.visibleMin3D = 1500;
  Renderer r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr), 1);
  v.boundaryValue3D = -7;
  double fast[3], out[3];
  r.nmlFast(1, 1, 1, 9, fast);
  r.nml4Pts(1, 1, 1, 9, out);
  EXPECT_DOUBLE_EQ(out[0], fast[0] + 7);
  EXPECT_DOUBLE_EQ(out[1], fast[1]);
  EXPECT_DOUBLE_EQ(out[2], fast[2]);
}

// The border rule inside a sampled block, every neighbour outside it grey 0.
TEST(CVlmRndM02Normal, BorderGradientOfABlock) {
  int n = 0;
  for (INT64 i = 0; i < kGoldenBlock[0]; ++i)
    for (INT64 j = 0; j < kGoldenBlock[1]; ++j)
      for (INT64 k = 0; k < kGoldenBlock[2]; ++k, ++n) {
        SCOPED_TRACE(testing::Message() << i << ", " << j << ", " << k);
        double out[3];
        EXPECT_EQ(CVlmRndM02Normal::nmlBorder(i, j, k, kGoldenBlock[0], kGoldenBlock[1], kGoldenBlock[2], kGoldenScale,
                                              kGoldenBlockWords, out),
                  1);
        expectVec(out, &kGoldenBorder[3 * n], 0);
      }
}

// The six face and eight corner vectors of the cell, and the cell's tables.
TEST(CVlmPt2RndCell, CellVectorsAndTables) {
  CAnaDataqv v;
  goldenVolume(v);
  CVlmPt2RndCellqv cell;
  float faces[6][3], corners[8][3];
  float* f6[6];
  float* f8[8];
  for (int i = 0; i < 6; ++i) f6[i] = faces[i];
  for (int i = 0; i < 8; ++i) f8[i] = corners[i];
  EXPECT_EQ(cell.getNml6Pt(1, 1, 1, kSlice, 0, f6), 0);  // no volume
  cell.anaData = &v;
  cell.normalSettings = v.getRawVtxNmls();
  forInner([&](int n, INT64 x, INT64 y, INT64 z) {
    SCOPED_TRACE(testing::Message() << x << ", " << y << ", " << z);
    const unsigned short c = kGoldenWords[x * kSlice + y * kGoldenN + z] & 0x0FFF;
    ASSERT_EQ(cell.getNml6Pt(x, y, z, kSlice, c, f6), 1);
    ASSERT_EQ(cell.getNml8Pt(x, y, z, kSlice, c, f8), 1);
    for (int i = 0; i < 6; ++i)
      for (int a = 0; a < 3; ++a) EXPECT_EQ(faces[i][a], kGoldenFace6[18 * n + 3 * i + a]) << "face " << i;
    for (int i = 0; i < 8; ++i)
      for (int a = 0; a < 3; ++a) EXPECT_EQ(corners[i][a], kGoldenCorner8[24 * n + 3 * i + a]) << "corner " << i;
  });

  // Corners with x fastest, at +-1 and +-0.25; faces along -x, +x, -y, +y, -z, +z (the float
  // face points with the y and z pairs swapped); w 1 everywhere.
  for (int i = 0; i < 8; ++i) {
    const int want[3] = {i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(cell.cornerI8[i][a], want[a]);
      EXPECT_EQ(cell.cornerF8[i][a], 0.25f * want[a]);
    }
    EXPECT_EQ(cell.cornerI8[i][3], 1);
    EXPECT_EQ(cell.cornerF8[i][3], 1.0f);
  }
  const float faceF[6][3] = {{-0.25f, 0, 0}, {0.25f, 0, 0}, {0, 0.25f, 0}, {0, -0.25f, 0}, {0, 0, 0.25f}, {0, 0, -0.25f}};
  for (int i = 0; i < 6; ++i) {
    for (int a = 0; a < 3; ++a) {
      const int want = a == i / 2 ? (i % 2 ? 1 : -1) : 0;
      EXPECT_EQ(cell.faceI6[i][a], want);
      EXPECT_EQ(cell.faceN6[i][a], float(want));
      EXPECT_EQ(cell.faceF6[i][a], faceF[i][a]);
    }
    EXPECT_EQ(cell.faceI6[i][3], 1);
    EXPECT_EQ(cell.faceF6[i][3], 1.0f);
    EXPECT_EQ(cell.faceN6[i][3], 1.0f);
  }
  CVlmPt2RndCell copy;
  copy = cell;
  EXPECT_EQ(copy.anaData, &v);
  EXPECT_EQ(copy.faceF6[3][1], -0.25f);
}

// On a bright ball the fast and boundary-aware gradients, and the normal field, point away
// from the centre in the coordinates the points are placed in.
TEST(CVlmRndM02Normal, NormalsPointOutOfABrightBall) {
  CAnaDataqv v;
  constexpr INT64 kN = 20;
  const double c = 9.5, radius = 6.5;
  fillVolume(v, kN, kN, kN, [&](INT64 x, INT64 y, INT64 z) {
    const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
    return d <= radius ? 2000 : 50;
  });
  v.spaceX = 1.0, v.spaceY = 2.0, v.spaceZ = 0.5;
  v.visibleMin3D = 1000;
  Renderer r;
  ASSERT_EQ(r.setVlmRndData(&v, nullptr), 1);
  v.boundaryValue3D = 3;
  ASSERT_EQ(r.initNormal4AnaData(&v), 1);
  const double centre[3] = {r.coordX[0] + c * v.spaceX, r.coordY[0] + c * v.spaceY, r.coordZ[0] + c * v.spaceZ};
  int checked = 0;
  for (INT64 x = 1; x + 1 < kN; ++x)
    for (INT64 y = 1; y + 1 < kN; ++y)
      for (INT64 z = 1; z + 1 < kN; ++z) {
        const INT64 i = (x * kN + y) * kN + z;
        const double d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c));
        if (std::abs(d - radius) > 1.0) continue;  // the surface shell
        const double p[3] = {r.coordX[x] - centre[0], r.coordY[y] - centre[1], r.coordZ[z] - centre[2]};
        double fast[3], four[3];
        r.nmlFast(x, y, z, kN * kN, fast);
        r.nml4Pts(x, y, z, kN * kN, four);
        for (const double* n : {static_cast<const double*>(fast), static_cast<const double*>(four),
                                static_cast<const double*>(r.normalField + 3 * i)}) {
          EXPECT_GT(n[0] * p[0] + n[1] * p[1] + n[2] * p[2], 0) << x << ", " << y << ", " << z;
        }
        ++checked;
      }
  EXPECT_GT(checked, 500);
}

// The normal by mode, for drawing and for a given normal.
TEST_F(GoldenVolume, NormalByMode) {
  r.fixedNormal[0] = 0.25, r.fixedNormal[2] = -1;
  double given[3] = {4, 5, 6};
  const INT64 x = 6, y = 1, z = 3, index = x * kSlice + y * kGoldenN + z;
  double fast[3];
  r.nmlFast(x, y, z, kSlice, fast);
  const int inner = ((x - 1) * 6 + (y - 1)) * 6 + (z - 1);
  expectVec(fast, &kGoldenFast[3 * inner], 0);

  EXPECT_EQ(r.normalMode, CVlmRndM::kNmlField);  // the normal field by default
  // Without a field the gradient stands in.
  ASSERT_EQ(r.normalField, nullptr);
  expectVec(r.getNml4Pxyz(x, y, z, index, 1, 2, 3), fast, 0);
  ASSERT_EQ(r.initNormal4AnaData(&volume), 1);
  r.normalField[3 * index] = 11;
  r.normalField[3 * index + 1] = 12;
  r.normalField[3 * index + 2] = 13;
  const double field[3] = {11, 12, 13};
  const double position[3] = {1, 2, 3};
  struct Case {
    int mode;
    const double* want;      // getNml4Pxyz with position (1, 2, 3)
    const double* wantGiven; // getD3DNmal4Pt with `given`; null for none
  } cases[] = {
      {0, r.fixedNormal, r.fixedNormal}, {1, position, given}, {2, fast, fast}, {3, field, nullptr}, {7, field, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    r.normalMode = c.mode;
    const double* n = r.getNml4Pxyz(x, y, z, index, 1, 2, 3);
    ASSERT_NE(n, nullptr);
    expectVec(n, c.want, 0);
    const double* g = r.getD3DNmal4Pt(x, y, z, given);
    if (!c.wantGiven) {
      EXPECT_EQ(g, nullptr);
    } else {
      ASSERT_NE(g, nullptr);
      expectVec(g, c.wantGiven, 0);
    }
  }
  EXPECT_EQ(r.getD3DNmal4Pt(x, y, z, given), nullptr);
  r.normalMode = 1;
  EXPECT_EQ(r.getD3DNmal4Pt(x, y, z, given), given);
  // A voxel on the cube's face takes the border rule for its gradient, reading nothing outside.
  r.normalMode = 2;
  double border[3];
  CVlmRndM02Normal::nmlBorder(0, 7, 3, kGoldenN, kGoldenN, kGoldenN, kGoldenScale, kGoldenWords, border);
  expectVec(r.getNml4Pxyz(0, 7, 3, 7 * kGoldenN + 3, 0, 0, 0), border, 0);
}

// The grey colour is grey * slope + offset held in [0, 1]; the constructor's slope and offset
// make every grey white.
TEST(CVlmRndM03Color, GreyColourEdgeCases) {
  Renderer r;
  struct Case {
    double slope, offset;
    unsigned short grey;
    float want;
  } cases[] = {
      {0.5, 1.0, 0, 1.0f},       {0.5, 1.0, 4095, 1.0f},   {-1.0, 0.5, 10, 0.0f},
      {0.001, 0.25, 250, 0.5f},  {1.0 / 4096, 0.0, 1024, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slope << " " << c.offset << " " << c.grey);
    r.graySlope = c.slope;
    r.grayOffset = c.offset;
    EXPECT_EQ(r.mriColor2Material(c.grey, &r.grayMaterial), 1);
    for (float p : r.pointColor) EXPECT_FLOAT_EQ(p, c.want);
    // The material's mapping (emission by default) takes the colour.
    EXPECT_FLOAT_EQ(r.grayMaterial.m_mat.Emissive.x, c.want);
    EXPECT_FLOAT_EQ(r.grayMaterial.m_mat.Emissive.z, c.want);
    EXPECT_FLOAT_EQ(r.grayMaterial.m_mat.Emissive.w, 1.0f);
  }
  EXPECT_EQ(Renderer().graySlope, 0.5);
  EXPECT_EQ(Renderer().grayOffset, 1.0);
}

// A source colour counts only when found with a component above 1.0, and is then / 256.
TEST(CVlmRndM03Color, SourceColourRules) {
  struct Case {
    int found;
    float in[3];
    int counts;
    float out[3];
  } cases[] = {
      {1, {0.5f, 0.2f, 1.0f}, 0, {0.5f, 0.2f, 1.0f}},
      {1, {255, 0, 128}, 1, {0.99609375f, 0, 0.5f}},
      {0, {255, 0, 128}, 0, {255, 0, 128}},
      {1, {0, 1.5f, 0}, 1, {0, 1.5f / 256, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in[0] << " " << c.in[1] << " " << c.in[2] << " " << c.found);
    float colour[3] = {c.in[0], c.in[1], c.in[2]};
    EXPECT_EQ(CVlmRndM03Color::samColorCounts(c.found, colour), c.counts);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(colour[i], c.out[i]);
  }
  // Without a source image (or one that has no colour) nothing counts.
  Renderer r;
  EXPECT_EQ(r.samColor2Material(&r.mergeMaterial), 0);
  CFaceVolumSourceImageqv empty;
  r.sourceImage = &empty;
  EXPECT_EQ(r.samColor2Material(&r.mergeMaterial), 0);
}

// The settings taken from the volume: colours, material, point style, grey scale, modes,
// records; merge mode 1 without a source image falls back to 0; the selection box message.
TEST(CVlmRndM, SettingsFromTheVolume) {
  testsupport::MessageBoxRecorder messages;
  CAnaDataqv v;
  fillVolume(v, 4, 3, 2, [](INT64, INT64, INT64) { return 100; });
  v.spaceX = 2;
  v.colorBasic = RGB(0x80, 0x40, 0x20);
  v.colorMark3 = RGB(0, 0xFF, 0);
  v.material.tissue = 4;
  v.material.transparency = 1;
  v.material.shininess = 33.5;
  v.material.pointSmooth = 1;
  v.material.pointSize = 2.5;
  v.contrast3D = 0.25;
  v.brightness3D = -3;
  v.mkComponents = 105;
  v.mergeModality = 1;
  C3DPickqv pick;
  v.set3DPickqv(&pick);

  Renderer r;
  EXPECT_EQ(r.displayMode, 102);
  EXPECT_FLOAT_EQ(r.mark2Material.m_mat.Diffuse.z, 1.0f);
  EXPECT_EQ(r.setVlmRndData(nullptr, nullptr), 0);
  ASSERT_EQ(r.setVlmRndData(&v, nullptr), 1);
  EXPECT_EQ(r.anaData, &v);
  EXPECT_EQ(r.mergeMode, 0);  // no source image
  EXPECT_EQ(r.displayMode, 105);
  // The volume's contrast and brightness are display levels of 0 .. 255.
  EXPECT_DOUBLE_EQ(r.graySlope, 0.25 / 255);
  EXPECT_DOUBLE_EQ(r.grayOffset, -3.0 / 255);
  EXPECT_EQ(r.pick, &pick);
  EXPECT_EQ(r.selection, nullptr);
  EXPECT_EQ(r.normalSettings, v.getRawVtxNmls());
  EXPECT_FLOAT_EQ(r.basicMaterial.m_mat.Diffuse.x, 0.5f);
  EXPECT_FLOAT_EQ(r.basicMaterial.m_mat.Diffuse.y, 0.25f);
  EXPECT_FLOAT_EQ(r.basicMaterial.m_mat.Specular.z, 0.125f);
  EXPECT_FLOAT_EQ(r.mark3Material.m_mat.Ambient.y, 255.0f / 256);
  EXPECT_EQ(r.basicMaterial.m_nTissueType, 4);
  EXPECT_EQ(r.basicMaterial.m_nReserved, 1);
  EXPECT_FLOAT_EQ(r.basicMaterial.m_mat.SpecularPower, 33.5f);  // not lost to the colour
  EXPECT_EQ(r.point.m_nReserved, 1);
  EXPECT_FLOAT_EQ(r.point.m_fPointSize, 2.5f);
  // The coordinate lists of the volume: x list[i] = i * size + corner.
  ASSERT_NE(r.coordX, nullptr);
  EXPECT_DOUBLE_EQ(r.coordX[3] - r.coordX[0], 6.0);
  EXPECT_DOUBLE_EQ(r.coordY[2] - r.coordY[1], 1.0);

  CFaceVolumSourceImageqv source;
  r.mergeMode = 1;
  EXPECT_EQ(r.checkVlmRndMergeModalities(&v, &source), 1);
  EXPECT_EQ(r.mergeMode, 1);
  EXPECT_EQ(r.sourceImage, &source);
  EXPECT_EQ(r.checkVlmRndMergeModalities(&v, nullptr), 1);
  EXPECT_EQ(r.mergeMode, 0);
  EXPECT_EQ(r.checkVlmRndMergeModalities(nullptr, nullptr), 0);

  INT64 b[6] = {};
  EXPECT_EQ(r.get3DSelectRect(b[0], b[1], b[2], b[3], b[4], b[5]), 0);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("No selection data !!"));

  EXPECT_EQ(r.setAMat2GlMat(nullptr, &r.basicMaterial), 0);
  EXPECT_EQ(r.setAMat2GlPoint(&v.material, nullptr), 0);

  EXPECT_EQ(r.releaseAllResource(), 1);
  EXPECT_EQ(v.get3Dxyz2liqv(false, false), nullptr);
  EXPECT_EQ(r.coordX, nullptr);
  EXPECT_EQ(Renderer().releaseAllResource(), 1);
}

// A later show keeps the lists and the field built for the cube; a cube of another size gets
// new lists and no field until it is built again.
TEST_F(GoldenVolume, ListsAndFieldFollowTheCube) {
  ASSERT_EQ(r.initNormal4AnaData(&volume), 1);
  double* field = r.normalField;
  double* xs = r.coordX;
  Renderer later;
  ASSERT_EQ(later.setVlmRndData(&volume, nullptr), 1);
  EXPECT_EQ(later.normalField, field);
  EXPECT_EQ(later.coordX, xs);

  fillVolume(volume, 12, 3, 2, [](INT64, INT64, INT64) { return 1; });
  ASSERT_EQ(later.setVlmRndData(&volume, nullptr), 1);
  EXPECT_EQ(later.normalField, nullptr);
  ASSERT_NE(later.coordX, nullptr);
  EXPECT_DOUBLE_EQ(later.coordX[11] - later.coordX[0], 11.0);
}

// Without an engine (or coordinate lists, or a source image for the merged drawers) nothing is
// gathered.
TEST(CVlmRndM04BasicDraw, NothingWithoutEngineListsOrSource) {
  CAnaDataqv v;
  fillVolume(v, 3, 3, 3, [](INT64, INT64, INT64) { return 100; });
  Renderer r;
  EXPECT_EQ(r.rndPtI(1, 1, 1, 13, 100, nullptr), 0);
  ASSERT_EQ(r.setVlmRndData(&v, nullptr), 1);
  EXPECT_EQ(r.rndPtI(1, 1, 1, 13, 100, nullptr), 0);  // no engine
  CM3Dqv engine;
  r.engine = &engine;
  EXPECT_EQ(r.rndPtSamMergeI(1, 1, 1, 13, 100, &r.basicMaterial), 0);  // no source image
  EXPECT_EQ(r.rndPtMriColorSamMerge(100, 1, 1, 1, 13), 0);
  double n[3] = {0, 0, 1};
  EXPECT_EQ(r.rndPtSamMergeN(1, 1, 1, n, &r.basicMaterial), 0);
  EXPECT_EQ(r.point.getPointCount(), 0);
  EXPECT_EQ(r.rndPtI(1, 1, 1, 13, 100, nullptr), 1);
  EXPECT_EQ(r.point.getPointCount(), 1);
  EXPECT_EQ(r.point.m_pM3D, &engine);
  const CMVPointqv copy(r.point);  // the values, not the gathered points
  EXPECT_EQ(copy.m_pM3D, &engine);
  EXPECT_EQ(copy.getPointCount(), 0);
  EXPECT_EQ(r.point.flushPoints(), 0);  // no device: nothing drawn, the list emptied
  EXPECT_EQ(r.point.getPointCount(), 0);
}

// Points drawn on an engine: each at its position, in the material it was given (or the grey
// colour, or the fallback of a source image without colour), the rest of the target black,
// and the engine's material as it was.
class PointsOnEngine : public shapetest::PixelScene {
 protected:
  void SetUp() override {
    PixelScene::SetUp();
    if (IsSkipped()) return;
    beginFrame();
    engine->getWorldViewProjMtx4Devic();  // the camera takes the scene's matrices
    fillVolume(volume, 8, 8, 8, [](INT64 x, INT64, INT64) { return static_cast<unsigned short>(100 * x); });
    ASSERT_EQ(r.setVlmRndData(&volume, nullptr), 1);
    // One scene unit a voxel, each point at the centre of its pixel, on the plane z 0.
    for (int i = 0; i < 8; ++i) {
      xs[i] = i - 4 + 0.5;
      ys[i] = i - 4 + 0.5;
      zs[i] = 0;
    }
    r.coordX = xs;
    r.coordY = ys;
    r.coordZ = zs;
    r.engine = engine.get();
    r.normalMode = CVlmRndM::kNmlFixed;
    r.fixedNormal[2] = -1;  // toward the camera
  }
  // The pixel of voxel (x, y).
  std::uint32_t voxel(int x, int y) const { return at(x - 4, y - 4); }

  CAnaDataqv volume;
  Renderer r;
  double xs[8], ys[8], zs[8];
};

TEST_P(PointsOnEngine, PointsAppearInTheirMaterials) {
  CMMaterialqv redMaterial, blueMaterial;
  redMaterial.initMaterialDAS(1, 0, 0);
  blueMaterial.initMaterialDAS(0, 0, 1);
  EXPECT_EQ(r.rndPtI(1, 2, 0, 16, 100, &redMaterial), 1);
  EXPECT_EQ(r.rndPtI(6, 1, 0, 48, 600, &blueMaterial), 1);
  EXPECT_EQ(r.rndPtI(3, 5, 0, 0, 300, &redMaterial), 1);
  EXPECT_EQ(r.rndPtI(2, 6, 0, 0, 200, nullptr), 1);  // still red: the engine's current material
  CFaceVolumSourceImageqv empty;
  r.sourceImage = &empty;
  EXPECT_EQ(r.rndPtSamMergeI(5, 6, 0, 0, 500, &blueMaterial), 1);  // no source colour: the fallback
  // A material that only emits shows its colour as it is, whatever the light.
  CMMaterialqv glow;
  glow.zeroMaterial();
  glow.m_mat.Emissive = {0.25f, 0.5f, 1.0f, 1.0f};
  EXPECT_EQ(r.rndPtI(0, 0, 0, 0, 0, &glow), 1);
  EXPECT_EQ(r.point.getPointCount(), 6);
  engine->setMaterial(&r.selectMaterial);
  const MeMaterial4CB current = engine->m_material.m_mat;
  EXPECT_EQ(r.point.flushPoints(), 1);
  EXPECT_EQ(r.point.getPointCount(), 0);
  EXPECT_EQ(std::memcmp(&engine->m_material.m_mat, &current, sizeof current), 0);
  readBack();
  for (auto [x, y] : {std::pair{1, 2}, {3, 5}, {2, 6}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_GT(red(voxel(x, y)), 0);
    EXPECT_EQ(green(voxel(x, y)), 0);
    EXPECT_EQ(blue(voxel(x, y)), 0);
  }
  for (auto [x, y] : {std::pair{6, 1}, {5, 6}}) {
    SCOPED_TRACE(testing::Message() << x << ", " << y);
    EXPECT_EQ(red(voxel(x, y)), 0);
    EXPECT_GT(blue(voxel(x, y)), 0);
  }
  const std::uint32_t g = voxel(0, 0);
  EXPECT_NEAR(red(g), 64, 1);
  EXPECT_NEAR(green(g), 128, 1);
  EXPECT_NEAR(blue(g), 255, 1);
  EXPECT_EQ(drawnCount(), 6);
}

// Grey colours whose materials come back out of order: every point lands at its own pixel in
// its own grey, the same grey alike, a brighter grey brighter.
TEST_P(PointsOnEngine, GreyColourPointsAndAFlushWithoutPoints) {
  r.useGrayColor = 1;
  r.graySlope = 1.0 / 800;
  r.grayOffset = 0;
  const unsigned short greys[8] = {700, 200, 700, 400, 200, 600, 400, 700};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(r.rndPtI(i, 7 - i, 0, 0, greys[i], &r.basicMaterial), 1);
  EXPECT_EQ(r.point.flushPoints(), 1);
  readBack();
  EXPECT_EQ(drawnCount(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const std::uint32_t p = voxel(i, 7 - i);
    EXPECT_EQ(red(p), green(p));
    EXPECT_EQ(green(p), blue(p));
    EXPECT_GE(red(p), 40);
    for (int j = 0; j < 8; ++j) {
      const std::uint32_t q = voxel(j, 7 - j);
      if (greys[j] == greys[i]) EXPECT_EQ(p, q) << j;
      if (greys[j] < greys[i]) EXPECT_GT(red(p), red(q)) << j;
    }
  }
  EXPECT_EQ(r.point.flushPoints(), 0);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PointsOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
