// Moving volumes and source images into the head frame and by typed moves: the resampled values
// against scipy.ndimage.affine_transform (order 1), grids that keep every voxel of an unmoved
// image, typed translations kept in the origin, mark codes by nearest voxel, fiducials in mm.
#include "render3d/multi_modal_integration/ImageResample.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/CoordinateProcess.h"
#include "core/geometry/Fiducial.h"
#include "dsp/math/model_3d/M3DMath.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "render3d/multi_modal_integration/tests/data/ImageResampleGoldens.inc"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace g = resample_goldens;
using coreg::AffineMap3;

namespace {

// The golden matrix is stored row by row, so entry (i, j) is kA[3 * i + j]. The map takes an old
// position p in mm to a * p + b.
coreg::AffineMap3 goldenMap() {
  AffineMap3 f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) f.a[i][j] = g::kA[i * 3 + j];
    f.b[i] = g::kB[i];
  }
  return f;
}

// A volume of the given words, spacing and origin (mm position of voxel 0, 0, 0).
void fillVolume(CAnaDataqv& v, const int64_t n[3], const double d[3], const double o[3], const std::vector<WORD>& w) {
  WORD* block = new WORD[w.size()];
  std::copy(w.begin(), w.end(), block);
  // A fatal assertion needs a function returning void, which is why this helper has no result.
  // When it fails it leaves the helper, not the test that called it.
  ASSERT_EQ(v.setProcessedData(n[0], n[1], n[2], d[0], d[1], d[2], block), 1);
  v.getLftPstBtmMm()->setSphere(o[0], o[1], o[2], 0);
}

// INT64 and int64_t can be different types of the same width, so pointers to one cannot simply be
// passed for the other. The locals bridge that.
void volumeSize(const CAnaDataqv& v, int64_t n[3]) {
  INT64 x = 0, y = 0, z = 0;
  v.getDimensionXYZ(&x, &y, &z);
  n[0] = x, n[1] = y, n[2] = z;
}

// The flag matters as much as the position: the fit centre refuses a set in which a needed point
// is not marked as in use.
void setPoint(CFiducialqv& set, int which, double x, double y, double z) {
  set.fidPt[which].setFidPtPosition(x, y, z);
  set.fidPt[which].isSet = 1;
}

// The data must hold x * y * z * slices * values doubles, as that many are copied. A source image
// has one step for all three axes, unlike a volume with its three spacings.
void fillSource(CVolumSourcImagqv& s, const int64_t n[3], double step, const double o[3], int slices, int values,
                const double* data) {
  const int64_t count = n[0] * n[1] * n[2] * slices * values;
  double* block = new double[static_cast<size_t>(count)];
  std::copy(data, data + count, block);
  ASSERT_EQ(s.setSamTimVxlData(slices, n[0], n[1], n[2], values, block), 1);
  s.setSAMstep(step);
  s.setSamOriginal(o[0], o[1], o[2]);
}

// A turn about the display z axis by deg degrees.
AffineMap3 turnZ(double deg) {
  // Only the four entries of the x-y block are written; the rest relies on a new AffineMap3 being
  // the identity. At 90 degrees (1, 0, 0) goes to (0, 1, 0).
  AffineMap3 f;
  const double c = std::cos(deg * M_PI / 180), s = std::sin(deg * M_PI / 180);
  f.a[0][0] = c, f.a[0][1] = -s, f.a[1][0] = s, f.a[1][1] = c;
  return f;
}

TEST(ImageResample, VolumeMatchesScipyTrilinearInside) {
  const AffineMap3 f = goldenMap();
  const int64_t total = g::kVolN[0] * g::kVolN[1] * g::kVolN[2];
  const std::vector<WORD> words(g::kVolume, g::kVolume + total);
  // One and four threads are held to the same expected values, so splitting the work must not
  // change the result.
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    CAnaDataqv v;
    fillVolume(v, g::kVolN, g::kVolD, g::kVolO, words);
    ASSERT_EQ(coreg::moveVolume(&v, f, false, threads), 1);
    int64_t n[3];
    volumeSize(v, n);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(n[k], g::kVolNewN[k]);
    const CSphereqv& o = *v.getLftPstBtmMm();
    EXPECT_NEAR(o.centreX, g::kVolNewMin[0], 1e-9);
    EXPECT_NEAR(o.centreY, g::kVolNewMin[1], 1e-9);
    EXPECT_NEAR(o.centreZ, g::kVolNewMin[2], 1e-9);
    double d[3];
    v.getSpaceXYZ(&d[0], &d[1], &d[2]);
    // The new grid keeps the old spacing exactly; a move changes only its size and origin.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d[k], g::kVolD[k]);
    const WORD* out = v.get3DPtData();
    int64_t compared = 0, worst = 0;
    for (int64_t i = 0; i < n[0] * n[1] * n[2]; ++i) {
      // NaN in the expected table marks cells that are left out of the comparison.
      if (std::isnan(g::kVolExpected[i])) continue;
      ++compared;
      worst = std::max<int64_t>(worst, std::llabs(static_cast<int64_t>(out[i]) - std::llround(g::kVolExpected[i])));
    }
    // Without this count, a table or grid that skipped nearly every cell would pass unnoticed.
    EXPECT_GT(compared, total / 2);
    // One grey step is allowed because rounding to a whole word can tip either way: an expected
    // 12.5 rounds to 13, while a sum a hair below it gives 12.
    EXPECT_LE(worst, 1);
  }
}

TEST(ImageResample, SourceSlicesAndValuesMatchScipy) {
  CVolumSourcImagqv s;
  fillSource(s, g::kSrcN, g::kSrcStep, g::kSrcO, g::kSrcSlices, g::kSrcValues, g::kSource);
  setPoint(*s.getFiducialSamWk(), CFiducial::kNasion, 1, 2, 3);
  ASSERT_EQ(coreg::moveSource(&s, goldenMap(), false, 3), 1);
  int64_t n[3];
  s.getSAMdimension(n[0], n[1], n[2]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(n[k], g::kSrcNewN[k]);
  // Slices and values per voxel are carried through the move untouched; only the spatial grid is
  // rebuilt.
  EXPECT_EQ(s.getTimeSliceTotal(), g::kSrcSlices);
  EXPECT_EQ(s.getDataPts4Voxel(), g::kSrcValues);
  EXPECT_EQ(s.getSAMstep(), g::kSrcStep);
  EXPECT_NEAR(s.originSphere.centreX, g::kSrcNewMin[0], 1e-9);
  EXPECT_NEAR(s.originSphere.centreZ, g::kSrcNewMin[2], 1e-9);
  const int64_t count = n[0] * n[1] * n[2] * g::kSrcSlices * g::kSrcValues;
  const double* out = s.getTimeVoxelPt();
  int64_t compared = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (std::isnan(g::kSrcExpected[i])) continue;
    ++compared;
    // This assertion is fatal, so a wrong layout stops at the first bad index instead of reporting
    // every element.
    ASSERT_NEAR(out[i], g::kSrcExpected[i], 1e-12) << i;
  }
  EXPECT_GT(compared, count / 5);
  // The working fiducial moved with the data.
  const double* p = s.getFiducialSamWk()->fidPt[CFiducial::kNasion].posXYZ;
  // This is the golden map applied by hand to (1, 2, 3): each row of kA times the point, plus the
  // matching entry of kB.
  const double want[3] = {g::kA[0] + 2 * g::kA[1] + 3 * g::kA[2] + g::kB[0],
                          g::kA[3] + 2 * g::kA[4] + 3 * g::kA[5] + g::kB[1],
                          g::kA[6] + 2 * g::kA[7] + 3 * g::kA[8] + g::kB[2]};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[k], 1e-12);
}

// A turned uniform volume has no holes: every cell whose sample lies inside holds the grey.
TEST(ImageResample, TurnedUniformVolumeHasNoHoles) {
  for (double deg : {30.0, 45.0}) {
    SCOPED_TRACE(deg);
    const int64_t n0[3] = {20, 20, 4};
    // With 20 voxels of 1 mm starting at -10, the voxel centres run from -10 to 9 in x and y.
    // These are the limits used for the inside test below.
    const double d[3] = {1, 1, 1}, o[3] = {-10, -10, 0};
    CAnaDataqv v;
    fillVolume(v, n0, d, o, std::vector<WORD>(20 * 20 * 4, 1000));
    const AffineMap3 f = turnZ(deg);
    ASSERT_EQ(coreg::moveVolume(&v, f, false, 2), 1);
    int64_t n[3];
    volumeSize(v, n);
    const CSphereqv& origin = *v.getLftPstBtmMm();
    AffineMap3 back;
    // The inverse takes each new cell back to its old position, which tells whether the cell must
    // have a value.
    ASSERT_TRUE(f.invert(back));
    int64_t inside = 0;
    for (int64_t x = 0; x < n[0]; ++x)
      for (int64_t y = 0; y < n[1]; ++y)
        for (int64_t z = 0; z < n[2]; ++z) {
          const double q[3] = {origin.centreX + x, origin.centreY + y, origin.centreZ + z};
          double p[3];
          back.apply(q, p);
          // The margin leaves out cells lying right on the border, where rounding may place the
          // sample just outside. The height needs no check because a turn about z does not change
          // it.
          const bool in = p[0] >= -10 + 1e-6 && p[0] <= 9 - 1e-6 && p[1] >= -10 + 1e-6 && p[1] <= 9 - 1e-6;
          // Volume words are stored with z running fastest, then y, then x.
          const WORD w = v.get3DPtData()[(x * n[1] + y) * n[2] + z];
          if (in) {
            ++inside;
            ASSERT_EQ(w, 1000) << x << " " << y << " " << z;
          }
        }
    // The old centres span 19 by 19 mm in 4 slices. At least three quarters of that, 1083 cells,
    // must have been checked, or the assertion above would prove little.
    EXPECT_GT(inside, 19 * 19 * 4 * 3 / 4);
  }
}

// Mark codes (high 4 bits) come from the nearest voxel and never blend; grey values do.
TEST(ImageResample, MarkCodesByNearestVoxel) {
  const int64_t n0[3] = {12, 12, 3};
  const double d[3] = {1, 1, 1}, o[3] = {0, 0, 0};
  // Each x plane holds 12 * 3 = 36 words with the same value. The grey is x * 100, at most 1100,
  // so it fits in the low 12 bits and never touches the mark. Plane 7, for example, holds 0x5000
  // with grey 700.
  std::vector<WORD> words(12 * 12 * 3);
  for (int64_t x = 0; x < 12; ++x)
    for (int64_t i = 0; i < 36; ++i) words[x * 36 + i] = static_cast<WORD>((x < 6 ? 0x3000 : 0x5000) | (x * 100));
  struct Case {
    const char* name;
    bool wholeWordsNearest;
  };
  for (const Case c : {Case{"grey trilinear, marks nearest", false}, Case{"labels nearest", true}}) {
    SCOPED_TRACE(c.name);
    const AffineMap3 f = turnZ(30);
    coreg::MovedGrid grid = coreg::movedGrid(n0, d, o, f, false);
    coreg::IndexMap map;
    // The index map runs backwards, from a cell of the new grid to a fractional index in the old
    // one.
    ASSERT_TRUE(coreg::indexMapOfMove(grid, d, o, f, map));
    std::vector<WORD> out(static_cast<size_t>(grid.n[0] * grid.n[1] * grid.n[2]));
    if (c.wholeWordsNearest)
      coreg::resampleWordsNearest(words.data(), n0, out.data(), grid.n, map, 2);
    else
      coreg::resampleWords(words.data(), n0, out.data(), grid.n, map, 2);
    std::set<WORD> marks;
    int64_t blendedGrey = 0;
    for (int64_t x = 0; x < grid.n[0]; ++x)
      for (int64_t y = 0; y < grid.n[1]; ++y)
        for (int64_t z = 0; z < grid.n[2]; ++z) {
          const WORD w = out[(x * grid.n[1] + y) * grid.n[2] + z];
          // Every source word carries a mark, so a zero word can only be a cell that received
          // nothing from the old volume.
          if (w == 0) continue;
          // The z terms are left out because a turn about z mixes no z into x or y, and the words
          // depend on x alone.
          const double u[3] = {map.m[0][0] * x + map.m[0][1] * y + map.t[0],
                               map.m[1][0] * x + map.m[1][1] * y + map.t[1], 0};
          // The mark changes between planes 5 and 6: an index of 5.4 rounds to 5 and expects
          // 0x3000, one of 5.6 rounds to 6 and expects 0x5000.
          const int64_t nx = std::llround(u[0]);
          ASSERT_EQ(w & 0xF000, nx < 6 ? 0x3000 : 0x5000) << u[0];
          marks.insert(static_cast<WORD>(w & 0xF000));
          // Source greys are multiples of 100, so any other grey must come from blending. Index
          // 2.4 lies between 200 and 300 and gives 240, while the nearest voxel gives 200.
          if ((w & 0x0FFF) % 100 != 0) ++blendedGrey;
        }
    // Both marks must turn up, otherwise the check in the loop has seen only one side of the
    // border. The outer parentheses keep the comma in the braces from splitting the macro
    // argument.
    EXPECT_EQ(marks, (std::set<WORD>{0x3000, 0x5000}));
    if (c.wholeWordsNearest) {
      EXPECT_EQ(blendedGrey, 0);
    } else {
      EXPECT_GT(blendedGrey, 0);
    }
  }
}

// An unmoved image keeps every voxel and its grid; a typed translation stays in the origin.
TEST(ImageResample, TypedMovesKeepGridAndTranslation) {
  const int64_t n0[3] = {5, 4, 3};
  const double d[3] = {0.94, 0.94, 1.5}, o[3] = {-2, 3, 7};
  std::vector<WORD> words(60);
  // All 60 words differ, the greys running from 0 to 413, so a shifted or reordered voxel shows up
  // in the comparison.
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<WORD>(0x1000 | (7 * i));
  struct Case {
    double t[3];
  };
  // A shift of 10 mm is about 10.64 voxels of 0.94 mm. Resampling would have to blend neighbours,
  // while moving the origin keeps every word exact.
  for (const Case c : {Case{{0, 0, 0}}, Case{{10, -4, 3}}}) {
    SCOPED_TRACE(c.t[0]);
    CAnaDataqv v;
    fillVolume(v, n0, d, o, words);
    setPoint(*v.getFiducialPtsMm(), CFiducial::kNasion, 1, 2, 3);
    CM3DMathqv manual;
    ASSERT_EQ(coreg::moveVolumeTRxyz(&v, manual, c.t[0], c.t[1], c.t[2], 0, 0, 0, false, 1), 1);
    int64_t n[3];
    volumeSize(v, n);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(n[k], n0[k]);
    EXPECT_EQ(std::vector<WORD>(v.get3DPtData(), v.get3DPtData() + 60), words);
    const CSphereqv& origin = *v.getLftPstBtmMm();
    EXPECT_NEAR(origin.centreX, o[0] + c.t[0], 1e-12);
    EXPECT_NEAR(origin.centreY, o[1] + c.t[1], 1e-12);
    EXPECT_NEAR(origin.centreZ, o[2] + c.t[2], 1e-12);
    // The typed translation is also recorded, in the centre of the volume's sphere.
    EXPECT_EQ(v.getSphere()->centreX, c.t[0]);
    const double* mm = v.getFiducialPtsMm()->fidPt[CFiducial::kNasion].posXYZ;
    // Voxel fiducials count from the grid origin, so a pure translation leaves them alone. In x
    // the point goes from 1 to 11 mm and the origin from -2 to 8, and both times the index is 3 /
    // 0.94.
    const double* vx = v.getFiducialPtsVoxel()->fidPt[CFiducial::kNasion].posXYZ;
    const double want[3] = {1 + c.t[0], 2 + c.t[1], 3 + c.t[2]};
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mm[k], want[k], 1e-12);
      EXPECT_NEAR(vx[k] * d[k] + (&origin.centreX)[k], want[k], 1e-12);
    }

    CVolumSourcImagqv s;
    std::vector<double> values(60 * 2);
    // Multiples of 0.25 are exact in binary, so the values can be compared for equality after the
    // move.
    for (size_t i = 0; i < values.size(); ++i) values[i] = 0.25 * static_cast<double>(i);
    fillSource(s, n0, 2.0, o, 1, 2, values.data());
    setPoint(*s.getFiducialSamWk(), CFiducial::kLeft, 4, 5, 6);
    // The transform object has just served the volume move. The expected origin contains the
    // translation once, so typed moves must not add up in it.
    ASSERT_EQ(coreg::moveSourceTRxyz(&s, manual, c.t[0], c.t[1], c.t[2], 0, 0, 0, false, 1), 1);
    EXPECT_EQ(std::vector<double>(s.getTimeVoxelPt(), s.getTimeVoxelPt() + 120), values);
    EXPECT_NEAR(s.originSphere.centreY, o[1] + c.t[1], 1e-12);
    EXPECT_NEAR(s.getFiducialSamWk()->fidPt[CFiducial::kLeft].posXYZ[2], 6 + c.t[2], 1e-12);
  }
}

// A typed turn resamples about the display axes and records its angles.
TEST(ImageResample, TypedTurnOfSourceImage) {
  // Four voxels of 2 mm from -3 have their centres at -3, -1, 1 and 3. This is symmetric about 0,
  // so a quarter turn puts cell centres on cell centres.
  const int64_t n0[3] = {4, 4, 4};
  const double o[3] = {-3, -3, -3};
  std::vector<double> values(64);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<double>(i);
  CVolumSourcImagqv s;
  fillSource(s, n0, 2.0, o, 1, 1, values.data());
  setPoint(*s.getFiducialSamWk(), CFiducial::kNasion, 0, 0, 10);
  CM3DMathqv manual;
  ASSERT_EQ(coreg::moveSourceTRxyz(&s, manual, 1, 0, 0, 0, 90, 0, false, 1), 1);
  // The typed angle is stored in degrees, in the component of its axis.
  EXPECT_EQ(s.rotationSphere.centreY, 90);
  // The fiducial takes the translation, then the same turn as the data.
  double p[3] = {0, 0, 10}, q[3];
  // The transform object still holds the typed move after the call, so it can be applied to the
  // old point for comparison.
  manual.doTransRotat_DQv(p, q);
  const double* moved = s.getFiducialSamWk()->fidPt[CFiducial::kNasion].posXYZ;
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(moved[k], q[k], 1e-12);
  // A quarter turn of a cube keeps its grid size and every value.
  int64_t n[3];
  s.getSAMdimension(n[0], n[1], n[2]);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(n[k], 4);
  // The turn changes which cell holds which value, so the values are compared in sorted order; the
  // input is already ascending. A border cell lost to rounding would appear as a second 0 and
  // fail. The tolerance covers the cosine of 90 degrees not being exactly 0.
  std::vector<double> sorted(s.getTimeVoxelPt(), s.getTimeVoxelPt() + 64);
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < 64; ++i) EXPECT_NEAR(sorted[i], values[i], 1e-9);
}

// On anisotropic voxels the fit centre puts the nasion on the head x axis and the ears on its
// y axis, in mm, and the voxel fiducials agree with the mm ones on the new grid.
TEST(ImageResample, FitCentreOnAnisotropicGrid) {
  for (bool roundOff : {false, true}) {
    SCOPED_TRACE(roundOff);
    const int64_t n0[3] = {16, 14, 10};
    // The origin is minus half the grid extent on each axis: 8 * 0.94, 7 * 0.94 and 5 * 1.5.
    // Display zero therefore lies inside the volume.
    const double d[3] = {0.94, 0.94, 1.5}, o[3] = {-7.52, -6.58, -7.5};
    CAnaDataqv v;
    fillVolume(v, n0, d, o, std::vector<WORD>(16 * 14 * 10, 500));
    CFiducialqv& mm = *v.getFiducialPtsMm();
    setPoint(mm, CFiducial::kNasion, 1.3, 2.1, -6.7);
    setPoint(mm, CFiducial::kLeft, -5.2, 0.4, 1.9);
    setPoint(mm, CFiducial::kRight, 6.1, -0.8, 2.6);
    CMultiModalUtilityqv utility;
    // The switch is read during the move, so it has to be set before the call.
    utility.roundOff = roundOff ? 1 : 0;
    ASSERT_EQ(utility.mriTranRotatFidImg2HdCnt(&v), 1);
    double p[3][3];
    for (int i = 0; i < 3; ++i) {
      for (int k = 0; k < 3; ++k) p[i][k] = mm.fidPt[i].posXYZ[k];
      // The conversion works in place: from here on p holds CTF axes, while mm stays in display
      // axes.
      CCoordinateProcessqv::cvtD3Dqv_ctf(p[i][0], p[i][1], p[i][2]);
    }
    // Rounding to whole millimetres shifts a coordinate by up to 0.5, hence the wide tolerance in
    // that pass. A sum of two coordinates needs twice as much.
    const double tol = roundOff ? 0.5 : 1e-9;
    // Nasion at (d, 0, 0) in CTF axes, d its distance from the ear midpoint; the ears in the
    // x-y plane, symmetric about the origin.
    const double dn = std::hypot(1.3 - 0.45, 2.1 + 0.2, -6.7 - 2.25);
    EXPECT_NEAR(p[0][0], dn, tol);
    EXPECT_NEAR(p[0][1], 0, tol);
    EXPECT_NEAR(p[0][2], 0, tol);
    // This fixes the side: with the ears swapped, the symmetry checks alone would still hold. Half
    // the ear distance is about 5.7 mm.
    EXPECT_GT(p[1][1], 5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[1][k] + p[2][k], 0, 2 * tol);
    EXPECT_NEAR(p[1][2], 0, tol);
    const CSphereqv& origin = *v.getLftPstBtmMm();
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) {
        if (roundOff) {
          EXPECT_EQ(mm.fidPt[i].posXYZ[k], std::nearbyint(mm.fidPt[i].posXYZ[k]));
        }
        // Index times spacing plus the new origin must give the mm position on each axis. A single
        // spacing used for all three would fail here, as z differs from x and y.
        EXPECT_NEAR(v.getFiducialPtsVoxel()->fidPt[i].posXYZ[k] * d[k] + (&origin.centreX)[k],
                    mm.fidPt[i].posXYZ[k], 1e-9);
      }
    if (roundOff) {
      EXPECT_EQ(origin.centreX, std::nearbyint(origin.centreX));
    }
  }
}

// Without a head frame (an ear not in use, or the nasion on the ear line) the fit centre asks
// for the fiducials and moves nothing.
TEST(ImageResample, FitCentreNeedsAHeadFrame) {
  struct Case {
    const char* name;
    bool nasionOnEarLine;
    bool rightEarInUse;
  };
  // In the first case the nasion at z = 3 lies on the line between the ears at z = -4 and 4, so no
  // plane is defined. In the second the positions would do, but the right ear is flagged as not in
  // use.
  for (const Case c : {Case{"collinear", true, true}, Case{"right ear not in use", false, false}}) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    const int64_t n0[3] = {4, 4, 4};
    const double d[3] = {1, 1, 1}, o[3] = {0, 0, 0};
    CAnaDataqv v;
    fillVolume(v, n0, d, o, std::vector<WORD>(64, 5));
    CVolumSourcImagqv s;
    const std::vector<double> values(64, 2.0);
    fillSource(s, n0, 1.0, o, 1, 1, values.data());
    CVolumSourcCoherencImagqv net;
    // The network has fiducials but no matrix, and the request for the points is still what the
    // user gets.
    for (CFiducialqv* set : {v.getFiducialPtsMm(), s.getFiducialSamWk(), net.getFiducialSamWk()}) {
      setPoint(*set, CFiducial::kNasion, c.nasionOnEarLine ? 0 : 5, 0, c.nasionOnEarLine ? 3 : 0);
      setPoint(*set, CFiducial::kLeft, 0, 0, -4);
      setPoint(*set, CFiducial::kRight, 0, 0, 4);
      set->fidPt[CFiducial::kRight].isSet = c.rightEarInUse ? 1 : 0;
    }
    CMultiModalUtilityqv utility;
    EXPECT_EQ(utility.mriTranRotatFidImg2HdCnt(&v), 0);
    EXPECT_EQ(utility.samTranRotatFidImg2HdCnt(&s), 0);
    EXPECT_EQ(utility.netTranRotatFidImg2HdCnt(&net), 0);
    // Each of the three calls shows its own box, so none of them fails silently.
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.last(), CString("Please set the fiducial points first!"));
    // Origin, last voxel and fiducials are checked because a refusal must come before anything is
    // changed.
    EXPECT_EQ(v.getLftPstBtmMm()->centreX, 0);
    EXPECT_EQ(v.get3DPtData()[63], 5);
    EXPECT_EQ(s.originSphere.centreX, 0);
    EXPECT_EQ(v.getFiducialPtsMm()->fidPt[CFiducial::kNasion].posXYZ[0], c.nasionOnEarLine ? 0 : 5);
  }
}

TEST(ImageResample, RefusedMovesLeaveTheImage) {
  testsupport::MessageBoxRecorder boxes;
  CM3DMathqv manual;
  EXPECT_EQ(coreg::moveVolume(nullptr, AffineMap3{}, false), 0);
  EXPECT_EQ(coreg::moveVolumeTRxyz(nullptr, manual, 1, 2, 3, 0, 0, 0, false), 0);
  EXPECT_EQ(coreg::moveSource(nullptr, AffineMap3{}, false), 0);
  EXPECT_EQ(coreg::moveSourceTRxyz(nullptr, manual, 1, 2, 3, 0, 0, 0, false), 0);
  // An image without data must not take the translation into its origin either; a half-applied
  // move would show as 1 in x.
  CAnaDataqv empty;
  EXPECT_EQ(coreg::moveVolumeTRxyz(&empty, manual, 1, 2, 3, 0, 0, 0, false), 0);
  EXPECT_EQ(empty.getLftPstBtmMm()->centreX, 0);
  CVolumSourcImagqv noData;
  EXPECT_EQ(coreg::moveSourceTRxyz(&noData, manual, 1, 2, 3, 0, 0, 0, false), 0);
  EXPECT_EQ(noData.originSphere.centreX, 0);

  // A frame from collinear fiducials is not finite: nothing moves.
  const int64_t n0[3] = {3, 3, 3};
  const double d[3] = {1, 1, 1}, o[3] = {0, 0, 0};
  CAnaDataqv v;
  fillVolume(v, n0, d, o, std::vector<WORD>(27, 9));
  AffineMap3 bad;
  bad.a[0][0] = std::nan("");
  EXPECT_EQ(coreg::moveVolume(&v, bad, false), 0);
  // A zero on the diagonal flattens z, so the map has no inverse and new cells cannot be traced
  // back to old ones.
  AffineMap3 flat;
  flat.a[2][2] = 0;
  EXPECT_EQ(coreg::moveVolume(&v, flat, false), 0);
  int64_t n[3];
  volumeSize(v, n);
  EXPECT_EQ(n[0] * n[1] * n[2], 27);
  EXPECT_EQ(v.get3DPtData()[13], 9);
  // At this level a refusal is only a return value; the message boxes come from the utility's fit
  // centre.
  EXPECT_TRUE(boxes.texts().empty());
}

// A single-slice volume moved without a turn keeps its slice.
TEST(ImageResample, SingleSliceVolumeKeepsItsSlice) {
  const int64_t n0[3] = {4, 3, 1};
  const double d[3] = {1, 1, 2}, o[3] = {0, 0, 5};
  CAnaDataqv v;
  std::vector<WORD> words(12);
  for (size_t i = 0; i < 12; ++i) words[i] = static_cast<WORD>(i + 1);
  fillVolume(v, n0, d, o, words);
  CM3DMathqv manual;
  // The shift of 1 mm is half the slice spacing of 2. A single slice has no neighbour to blend
  // with, so the shift goes into the origin, from 5 to 6.
  ASSERT_EQ(coreg::moveVolumeTRxyz(&v, manual, 0, 0, 1, 0, 0, 0, false, 1), 1);
  int64_t n[3];
  volumeSize(v, n);
  EXPECT_EQ(n[2], 1);
  EXPECT_EQ(std::vector<WORD>(v.get3DPtData(), v.get3DPtData() + 12), words);
  EXPECT_EQ(v.getLftPstBtmMm()->centreZ, 6);
}

}  // namespace

namespace {

// A network whose matrix is the outer product f(a) g(b) moves to the outer product of f and g
// each moved as a source image; voxels mapped outside stay 0 in both rows and columns.
TEST(ImageResample, NetworkPairsMoveAsTheirVoxels) {
  const int64_t n0[3] = {4, 3, 3};
  // The 4 * 3 * 3 = 36 voxels make a 36 by 36 matrix for each time slice.
  const int64_t count = 36;
  const double step = 2.0, o[3] = {-4, -3, -3};
  std::vector<double> f(count), gv(count);
  for (int64_t i = 0; i < count; ++i) f[i] = 1 + 0.1 * i, gv[i] = std::cos(0.3 * i);
  CVolumSourcCoherencImagqv net;
  // The matrix is indexed by slice, then row voxel, then column voxel. The factor w + 1 in the
  // fill makes the slices differ, so mixing them up would be noticed.
  double*** m = CVolumSourcCoherencImag::newMatrix3D(2, n0[0], n0[1], n0[2], true);
  ASSERT_NE(m, nullptr);
  for (int w = 0; w < 2; ++w)
    for (int64_t a = 0; a < count; ++a)
      for (int64_t b = 0; b < count; ++b) m[w][a][b] = (w + 1) * f[a] * gv[b];
  ASSERT_EQ(net.setNetTimVxlData(2, n0[0], n0[1], n0[2], m), 1);
  net.setSAMstep(step);
  net.setSamOriginal(o[0], o[1], o[2]);
  setPoint(*net.getFiducialSamWk(), CFiducial::kNasion, 1, 1, 1);

  const AffineMap3 turn = goldenMap();
  ASSERT_EQ(coreg::moveNetwork(&net, turn, false, 3), 1);
  int64_t n[3];
  net.getSAMdimension(n[0], n[1], n[2]);
  const double d[3] = {step, step, step};
  // The expected grid and index map are built with the same map and spacing as the move, so the
  // cells of both line up one to one.
  const coreg::MovedGrid grid = coreg::movedGrid(n0, d, o, turn, false);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(n[k], grid.n[k]);
  coreg::IndexMap map;
  ASSERT_TRUE(coreg::indexMapOfMove(grid, d, o, turn, map));
  const int64_t m2 = n[0] * n[1] * n[2];
  std::vector<double> f2(m2), g2(m2);
  // Trilinear weights act on the row voxel and the column voxel separately. Resampling a product
  // f(a) g(b) over pairs therefore equals the product of the two resampled factors, up to
  // rounding.
  coreg::resampleDoubles(f.data(), n0, 1, 1, f2.data(), grid.n, map, 1);
  coreg::resampleDoubles(gv.data(), n0, 1, 1, g2.data(), grid.n, map, 1);
  EXPECT_EQ(net.getTimeSliceTotal(), 2);
  int64_t nonzero = 0;
  for (int w = 0; w < 2; ++w) {
    double** rows = net.getTimeSliceData(w);
    ASSERT_NE(rows, nullptr);
    for (int64_t a = 0; a < m2; ++a)
      for (int64_t b = 0; b < m2; ++b) {
        ASSERT_NEAR(rows[a][b], (w + 1) * f2[a] * g2[b], 1e-12) << w << " " << a << " " << b;
        nonzero += rows[a][b] != 0;
      }
  }
  // An all-zero result would match wherever the factors are zero, so at least one pair must carry
  // a value.
  EXPECT_GT(nonzero, 0);
  EXPECT_NEAR(net.samOriginal.centreX, grid.min[0], 1e-12);
  EXPECT_NEAR(net.getFiducialSamWk()->fidPt[CFiducial::kNasion].posXYZ[0],
              g::kA[0] + g::kA[1] + g::kA[2] + g::kB[0], 1e-12);

  // A typed translation of the network keeps every pair and records the angles.
  CM3DMathqv manual;
  // One row is copied out beforehand to compare with after the move, as the network is changed in
  // place.
  std::vector<double> before(net.getTimeSliceData(0)[1], net.getTimeSliceData(0)[1] + m2);
  ASSERT_EQ(coreg::moveNetworkTRxyz(&net, manual, 3, 0, -2, 0, 0, 0, false, 1), 1);
  EXPECT_EQ(std::vector<double>(net.getTimeSliceData(0)[1], net.getTimeSliceData(0)[1] + m2), before);
  EXPECT_NEAR(net.samOriginal.centreZ, grid.min[2] - 2, 1e-12);
}

// The utility's typed moves use its manual transforms, rounding switch and raw switches.
TEST(ImageResample, UtilityTypedMoves) {
  CMultiModalUtilityqv utility;
  EXPECT_EQ(utility.mriTranRotatFidImg2HdCnt(nullptr), 0);
  EXPECT_EQ(utility.samTranRotatFidImg2HdCnt(nullptr), 0);
  EXPECT_EQ(utility.netTranRotatFidImg2HdCnt(nullptr), 0);
  EXPECT_EQ(utility.netTranRotatFidImg2TRxyz(nullptr, 1, 1, 1, 0, 0, 0), 0);

  const int64_t n0[3] = {6, 6, 6};
  // The origin is deliberately off whole millimetres, so the rounding switch has something to do
  // even with no translation typed.
  const double d[3] = {1, 1, 1}, o[3] = {0.3, 0.2, 0.1};
  CAnaDataqv v;
  fillVolume(v, n0, d, o, std::vector<WORD>(216, 77));
  utility.roundOff = 1;
  ASSERT_EQ(utility.mriTranRotatFidImg2TRxyz(&v, 0, 0, 0, 0, 0, 20), 1);
  const CSphereqv& origin = *v.getLftPstBtmMm();
  for (double c : {origin.centreX, origin.centreY, origin.centreZ}) EXPECT_EQ(c, std::nearbyint(c));
  // The manual transform holds the typed turn.
  double p[3] = {1, 0, 0}, q[3], want[3];
  utility.mriManual.doRotat_DQv(p, q);
  CM3DMathqv check;
  // A second transform is set directly with three translations and three angles, so the utility's
  // one is checked against the same typed input.
  check.setTransRotatDeg_DQv06(0, 0, 0, 0, 0, 20);
  check.doRotat_DQv(p, want);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], want[k], 1e-15);

  // With the raw switch the source image goes back to its MEG position first.
  CVolumSourcImagqv s;
  std::vector<double> values(216, 1.5);
  fillSource(s, n0, 1.0, o, 1, 1, values.data());
  // The first entries of the ranges hold the position to return to. The move then starts from -3,
  // not from the origin 0.3, and ends at -3 + 1 = -2 in x and -1 + 1 = 0 in z.
  s.rangeX[0] = -3, s.rangeY[0] = -2, s.rangeZ[0] = -1;
  utility.roundOff = 0;
  utility.samRaw = 1;
  ASSERT_EQ(utility.samTranRotatFidImg2TRxyz(&s, 1, 1, 1, 0, 0, 0), 1);
  EXPECT_NEAR(s.originSphere.centreX, -2, 1e-12);
  EXPECT_NEAR(s.originSphere.centreZ, 0, 1e-12);
}

}  // namespace
