// Head frame, voxel <-> head conversions, landmark comparison, sorting and the simplex.
#include "render3d/multi_modal_integration/MIStructure.h"
#include "render3d/multi_modal_integration/tests/data/HeadShapeFitsGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using U = CMIStructureqv;

// A tolerance of 0 is allowed and demands exact equality, since EXPECT_NEAR accepts a difference
// equal to its bound.
void expectNear(const CPoint3Du& p, double x, double y, double z, double tol) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

TEST(MIStructureFrame, AxisAlignedLandmarksGiveIdentityFrameAndStayInPlace) {
  // The ears lie symmetrically on the y axis and the nasion on the x axis, so the ear midpoint is
  // (0, 0, 0) and the head axes coincide with the input axes. Any permuted or flipped axis would
  // show up in the identity check.
  Fid3Points fid{{10, 0, 0}, {0, 7, 0}, {0, -7, 0}};
  MATRIX4X4d full, rot;
  CPoint3Du o;
  U::MakeCTFCoordinateSystem(fid, &full, &rot, &o);
  expectNear(o, 0, 0, 0, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(rot[r][c], r == c ? 1.0 : 0.0) << r << c;
  U::ConvertFidDewarToHead(&fid);
  expectNear(fid.nasion, 10, 0, 0, 1e-12);
  expectNear(fid.leftEar, 0, 7, 0, 1e-12);
  expectNear(fid.rightEar, 0, -7, 0, 1e-12);
}

TEST(MIStructureFrame, RigidlyMovedTriangleComesBackToItsHeadFrame) {
  // A triangle in head coordinates, turned and shifted into dewar coordinates.
  const CPoint3Du nas{95, 0, 0}, lpa{-5, 72, 0}, rpa{5, -72, 0};
  const double a = 0.7, b = -0.4;
  // Turns by a about z, then by b about x, then shifts. The motion is rigid, so the distances
  // between landmarks survive and can be compared with those of the original triangle.
  const auto move = [&](const CPoint3Du& p) {
    const double x1 = std::cos(a) * p.x - std::sin(a) * p.y, y1 = std::sin(a) * p.x + std::cos(a) * p.y;
    const double y2 = std::cos(b) * y1 - std::sin(b) * p.z, z2 = std::sin(b) * y1 + std::cos(b) * p.z;
    return CPoint3Du{x1 + 12.5, y2 - 30.0, z2 + 41.0};
  };
  Fid3Points fid{move(nas), move(lpa), move(rpa)};
  U::ConvertFidDewarToHead(&fid);
  // The head frame of the original triangle: ear midpoint (0, 0, 0); x toward the nasion;
  // the ears are not at right angles to it, so only their y/z parts are fixed by the frame.
  const double lenN = 95.0;
  expectNear(fid.nasion, lenN, 0, 0, 1e-9);
  EXPECT_NEAR(fid.leftEar.z, 0, 1e-9);
  EXPECT_GT(fid.leftEar.y, 0);
  // The origin is the midpoint of the ears, so their coordinates are opposite and each x cancels
  // the other. Their distance from the origin stays hypot(5, 72), about 72.2.
  EXPECT_NEAR(fid.leftEar.x + fid.rightEar.x, 0, 1e-9);
  EXPECT_NEAR(std::hypot(fid.leftEar.x, fid.leftEar.y), std::hypot(-5.0, 72.0), 1e-9);
}

TEST(MIStructureFrame, SkewedLeftEarStillGivesOrthonormalRightHandedFrame) {
  Fid3Points fid{{80, 10, 5}, {20, 60, -10}, {-10, -70, 3}};
  MATRIX4X4d full, rot;
  CPoint3Du o;
  U::MakeCTFCoordinateSystem(fid, &full, &rot, &o);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      // Dot product of columns i and j: the columns of rot are the head axes, and they must be
      // orthonormal even though the ear line is not at right angles to the nasion direction.
      for (int k = 0; k < 3; ++k) dot += rot[k][i] * rot[k][j];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
    }
  // Orthonormal columns allow +1 or -1; only +1 is a right-handed frame, -1 would mirror left and
  // right.
  const double det = rot[0][0] * (rot[1][1] * rot[2][2] - rot[1][2] * rot[2][1]) -
                     rot[0][1] * (rot[1][0] * rot[2][2] - rot[1][2] * rot[2][0]) +
                     rot[0][2] * (rot[1][0] * rot[2][1] - rot[1][1] * rot[2][0]);
  EXPECT_NEAR(det, 1.0, 1e-12);
  // The ear midpoint: ((20 - 10) / 2, (60 - 70) / 2, (-10 + 3) / 2) = (5, -5, -3.5). The full
  // matrix carries the same point in its last column, so it takes head coordinates to the input's,
  // and the way into the head frame is its inverse.
  expectNear(o, 5, -5, -3.5, 0);
  EXPECT_EQ(full[0][3], 5.0);
  EXPECT_EQ(full[2][3], -3.5);
}

TEST(MIStructureFrame, AnisotropicVoxelsAgreeWithNumPyAndKeepTheNasionOnTheXAxis) {
  Fid3Points fid{{kFrameLandmarks[0], kFrameLandmarks[1], kFrameLandmarks[2]},
                 {kFrameLandmarks[3], kFrameLandmarks[4], kFrameLandmarks[5]},
                 {kFrameLandmarks[6], kFrameLandmarks[7], kFrameLandmarks[8]}};
  // The frame has to be built in millimetres, because voxels of 0.94 by 0.94 by 1.5 distort
  // angles. fid itself stays in voxels for ConvertMRIFidToHead below, which takes the voxel size
  // and scales by itself.
  Fid3Points mm = fid;
  for (CPoint3Du* p : {&mm.nasion, &mm.leftEar, &mm.rightEar}) U::VoxelsToMM(p, 0.94f, 0.94f, 1.5f);
  MATRIX4X4d full, rot;
  U::MakeCTFCoordinateSystem(mm, &full, &rot, nullptr);
  // The goldens use the sizes as float, as the conversions take them.
  const CPoint3Du fsize{kFrameVoxelSize[0], kFrameVoxelSize[1], kFrameVoxelSize[2]};
  for (int i = 0; i < 4; ++i) {
    CPoint3Du p{kFrameVoxels[3 * i], kFrameVoxels[3 * i + 1], kFrameVoxels[3 * i + 2]};
    const CPoint3Du voxel = p;
    U::MRIToHead(&p, full, rot, fsize, false, false);
    expectNear(p, kFrameHead[3 * i], kFrameHead[3 * i + 1], kFrameHead[3 * i + 2], 1e-9);
    // Converts the head position just computed back to the voxel it came from, so the two
    // conversions must be inverses for unequal voxel sizes too.
    U::HeadToMRI(&p, full, rot, fsize, false, false);
    expectNear(p, voxel.x, voxel.y, voxel.z, 1e-9);
  }
  U::ConvertMRIFidToHead(&fid, fsize);
  EXPECT_NEAR(fid.nasion.y, 0, 1e-9);
  EXPECT_NEAR(fid.nasion.z, 0, 1e-9);
  EXPECT_GT(fid.nasion.x, 0);
  EXPECT_NEAR(fid.leftEar.z, 0, 1e-9);
  EXPECT_NEAR(fid.leftEar.x + fid.rightEar.x, 0, 1e-9);
}

TEST(MIStructureFrame, VectorFlagLeavesTheOriginOutAndRoundingGivesWholeValues) {
  Fid3Points fid{{10, 0, 0}, {0, 7, 0}, {0, -7, 0}};
  for (CPoint3Du* p : {&fid.nasion, &fid.leftEar, &fid.rightEar}) p->z += 4;  // origin (0, 0, 4)
  MATRIX4X4d full, rot;
  U::MakeCTFCoordinateSystem(fid, &full, &rot, nullptr);
  const CPoint3Du size{2, 2, 2};
  CPoint3Du v{1, 2, 3};
  // The first flag marks a direction: it is scaled by the voxel size, (2, 4, 6), but the origin is
  // not subtracted. The same numbers as a position below give z = 6 - 4 = 2.
  U::MRIToHead(&v, full, rot, size, true, false);
  expectNear(v, 2, 4, 6, 1e-12);
  CPoint3Du p{1, 2, 3};
  U::MRIToHead(&p, full, rot, size, false, false);
  expectNear(p, 2, 4, 2, 1e-12);
  // Going back adds the origin and divides by the size: (2.6, 4.4, 2.2 + 4) / 2 = (1.3, 2.2, 3.1).
  // The last flag rounds this to the whole voxel (1, 2, 3), which is compared exactly.
  CPoint3Du q{2.6, 4.4, 2.2};
  U::HeadToMRI(&q, full, rot, size, false, true);
  expectNear(q, 1, 2, 3, 0);
}

TEST(MIStructureFrame, MillimetreVoxelConversionsFloorTinySizesAndIgnoreNull) {
  CPoint3Du p{1, 2, 3};
  // A size of 0 is replaced by 1e-7, so 1 / 1e-7 gives 1e7 instead of infinity. The negative size
  // is used as it is: 3 / -4 = -0.75.
  U::MMToVoxels(&p, 0.0f, 2.0f, -4.0f);
  EXPECT_DOUBLE_EQ(p.x, 1e7);
  EXPECT_DOUBLE_EQ(p.y, 1.0);
  EXPECT_DOUBLE_EQ(p.z, -0.75);
  U::VoxelsToMM(&p, 1.0f, 3.0f, 2.0f);
  EXPECT_DOUBLE_EQ(p.y, 3.0);
  U::MMToVoxels(nullptr, 1, 1, 1);
  U::VoxelsToMM(nullptr, 1, 1, 1);
}

TEST(MIStructureFrame, CompareFidPointsUsesTheLargestDistanceInclusive) {
  const Fid3Points a{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  Fid3Points b = a;
  b.leftEar.x += 3;
  b.leftEar.y += 4;  // 5 away
  b.rightEar.y -= 5;  // 5 away, opposite sign: does not cancel
  double largest = 0;
  // The limit is inclusive: a largest distance of exactly 5 passes at 5.0 and fails at 4.999. The
  // distance is that of the worst landmark, sqrt(3 * 3 + 4 * 4) = 5 for the left ear, not a sum or
  // a mean.
  EXPECT_TRUE(U::CompareFidPoints(a, b, 5.0, &largest));
  EXPECT_DOUBLE_EQ(largest, 5.0);
  EXPECT_FALSE(U::CompareFidPoints(a, b, 4.999, nullptr));
}

TEST(MIStructureFrame, SortDoubleVector) {
  std::vector<double> v{3, 1, 2};
  // A flag of 1 sorts downward and 0 upward. A vector with a single element is left alone and
  // returns false, so false does not mean damaged data.
  EXPECT_TRUE(U::SortDoubleVector(v, 1));
  EXPECT_EQ(v, (std::vector<double>{3, 2, 1}));
  EXPECT_TRUE(U::SortDoubleVector(v, 0));
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
  std::vector<double> one{4};
  EXPECT_FALSE(U::SortDoubleVector(one, 0));
  EXPECT_EQ(one, std::vector<double>{4});
  const double x = 1, y = 2;
  EXPECT_EQ(U::CompareDouble(&x, &y), -1);
  EXPECT_EQ(U::CompareDouble(&y, &x), 1);
  EXPECT_EQ(U::CompareDouble(&x, &x), 0);
}

// The minimiser takes a plain function pointer with the signature double(double*), so these test
// functions cannot carry state of their own.
double rosen(double* x) { return 100 * std::pow(x[1] - x[0] * x[0], 2) + std::pow(1 - x[0], 2); }
double quad3(double* x) {
  return std::pow(x[0] - 1, 2) + 2 * std::pow(x[1] + 2, 2) + 3 * std::pow(x[2] - 0.5, 2);
}
double beale(double* x) {
  const double a = x[0], b = x[1];
  return std::pow(1.5 - a + a * b, 2) + std::pow(2.25 - a + a * b * b, 2) + std::pow(2.625 - a + a * b * b * b, 2);
}
// Counts the evaluations of bowl. It is global because a plain function pointer can carry no
// state, and it must be reset before each run whose calls are counted.
int gCalls = 0;
double bowl(double* x) {
  ++gCalls;
  return x[0] * x[0] + x[1] * x[1];
}

TEST(MIStructureFrame, SimplexReachesTheMinimaScipyFinds) {
  struct Case {
    const char* name;
    int n;
    double (*f)(double*);
    std::vector<double> start;
    const double* x;
    double fmin;
  } cases[] = {
      {"rosenbrock", 2, rosen, {-1.2, 1.0}, kNmRosenX, kNmRosenF},
      {"quadratic", 3, quad3, {0, 0, 0}, kNmQuad3X, kNmQuad3F},
      {"beale", 2, beale, {1, 1}, kNmBealeX, kNmBealeF},
  };
  for (Case& c : cases) {
    std::vector<double> steps(c.n, 0.1);
    // start is both input and output: the minimum found replaces it, and the checks below read it
    // from there.
    EXPECT_TRUE(U::DoSimplexMinimization(c.n, c.start.data(), steps.data(), 20000, 1e-14, c.f)) << c.name;
    for (int i = 0; i < c.n; ++i) EXPECT_NEAR(c.start[i], c.x[i], 1e-5) << c.name << i;
    EXPECT_NEAR(c.f(c.start.data()), c.fmin, 1e-9) << c.name;
  }
}

TEST(MIStructureFrame, SimplexStopsAtTheIterationCapWithTheBestSoFar) {
  std::vector<double> x{-1.2, 1.0}, steps{0.1, 0.1};
  const double before = rosen(x.data());
  // Reaching the cap also returns true, so the result does not tell a converged run from a stopped
  // one. The starting value here is 100 * 0.44 * 0.44 + 2.2 * 2.2 = 24.2, and 30 iterations lower
  // it without reaching 0.
  EXPECT_TRUE(U::DoSimplexMinimization(2, x.data(), steps.data(), 30, 1e-14, rosen));
  EXPECT_LT(rosen(x.data()), before);
  EXPECT_GT(rosen(x.data()), 1e-3);  // far from done after 30 iterations

  // At its minimum already with one iteration allowed: the start is not moved.
  std::vector<double> m{0, 0};
  gCalls = 0;
  EXPECT_TRUE(U::DoSimplexMinimization(2, m.data(), steps.data(), 1, 1e-6, bowl));
  // Exact comparison: the start is already the best corner of the first simplex, and no averaging
  // or last step may shift it.
  EXPECT_EQ(m, (std::vector<double>{0, 0}));
  EXPECT_GT(gCalls, 0);
  // The limit is tested after an iteration: a limit below 1 runs the one iteration a limit of 1 runs.
  const int oneIteration = gCalls;
  for (int limit : {0, -5}) {
    gCalls = 0;
    EXPECT_TRUE(U::DoSimplexMinimization(2, m.data(), steps.data(), limit, 1e-6, bowl)) << limit;
    EXPECT_EQ(gCalls, oneIteration) << limit;
    EXPECT_EQ(m, (std::vector<double>{0, 0}));
  }

  // Unusable arguments change nothing.
  EXPECT_FALSE(U::DoSimplexMinimization(0, m.data(), steps.data(), 10, 1e-6, bowl));
  EXPECT_FALSE(U::DoSimplexMinimization(2, m.data(), steps.data(), 10, 1e-6, nullptr));
}

TEST(MIStructureFrame, PlaceholderFileOperationsDoNothing) {
  CString in("C:/a/b.mri"), out;
  EXPECT_FALSE(U::isDirectory(in));
  EXPECT_FALSE(U::ProvideExportedMriFolder(in));
  U::StripFilePath(in, out);
  EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
