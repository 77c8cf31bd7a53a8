/*
 * Fits a rotation and translation between two sets of head landmarks and checks the map that comes
 * out. The helpers build one head and a copy moved by a known R and T, so each fit has an exact
 * answer to be compared with. A Ccoregistration object keeps its last fit in rotation and
 * translation, and rotateandtransmitPt then applies that fit to single points. The return value is
 * 0 for good and for null arguments alike, so the tests judge by the stored map and the output
 * point.
 */
#include "core/geometry/Coregistration.h"

#include "core/geometry/Fiducial.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Nasion, left and right of one head, all set.
CFiducialqv head() {
  CFiducialqv s;
  s.setNasionf(2, 5, -90);
  s.setLeftEarf(75, -3, 4);
  s.setRightEarf(-72, 1, -2);
  return s;
}

// The set moved by out = R*p + T (all six points).
CFiducialqv moved(const CFiducialqv& s, const double R[3][3], const double T[3]) {
  // Starting from a copy carries over whatever else a point holds; only the position is set again.
  CFiducialqv out = s;
  for (CFiduciaryPtqv& p : out.fidPt) {
    const double x = p.posXYZ[0], y = p.posXYZ[1], z = p.posXYZ[2];
    p.setFidPtPosition(R[0][0] * x + R[0][1] * y + R[0][2] * z + T[0], R[1][0] * x + R[1][1] * y + R[1][2] * z + T[1],
                       R[2][0] * x + R[2][1] * y + R[2][2] * z + T[2]);
  }
  return out;
}

// The tolerance is absolute and applies to each of the twelve numbers; with 0 the match must be
// exact.
void expectMap(const Ccoregistration& c, const double R[3][3], const double T[3], double tol) {
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(c.rotation[i][j], R[i][j], tol) << "R " << i << j;
    EXPECT_NEAR(c.translation[i], T[i], tol) << "T " << i;
  }
}

const double kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

}  // namespace

TEST(Ccoregistration, StartsAsTheIdentityMap) {
  const Ccoregistrationqv c;
  const double zero[3] = {0, 0, 0};
  expectMap(c, kIdentity, zero, 0);
  const double in[3] = {3, -4, 5};
  double out[3];
  EXPECT_EQ(c.rotateandtransmitPt(in, out), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i], in[i]);
}

TEST(Ccoregistration, RecoversShiftAndRotationFromThreeLandmarks) {
  // The third case takes the nasion (2, 5, -90) to about (-8, 53.33, -67.94): y is 0.866*5 +
  // 0.5*90 + 4.
  const double c30 = std::cos(M_PI / 6), s30 = std::sin(M_PI / 6);
  struct Case {
    const char* what;
    double R[3][3];
    double T[3];
  } cases[] = {
      {"shift", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 2, 3}},
      {"90 degrees about z", {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 0, 0}},
      {"30 degrees about x and a shift", {{1, 0, 0}, {0, c30, -s30}, {0, s30, c30}}, {-10, 4, 7.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CFiducialqv source = head();
    const CFiducialqv target = moved(source, c.R, c.T);
    Ccoregistration reg;
    EXPECT_EQ(reg.coregistration(&source, &target), 0);
    expectMap(reg, c.R, c.T, 1e-9);
    // The map carries a point that took no part in the fit as well.
    const double inion[3] = {source.fidPt[CFiducial::kInion].posXYZ[0], source.fidPt[CFiducial::kInion].posXYZ[1],
                             source.fidPt[CFiducial::kInion].posXYZ[2]};
    double out[3];
    reg.rotateandtransmitPt(inion, out);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], target.fidPt[CFiducial::kInion].posXYZ[i], 1e-9);
  }
}

TEST(Ccoregistration, ShiftOfIdentityMapsTheOrigin) {
  const CFiducialqv source = head();
  const double T[3] = {1, 2, 3};
  const CFiducialqv target = moved(source, kIdentity, T);
  Ccoregistration reg;
  reg.coregistration(&source, &target);
  double p[3] = {0, 0, 0};
  reg.rotateandtransmitPt(p, p);  // in place
  EXPECT_NEAR(p[0], 1, 1e-9);
  EXPECT_NEAR(p[1], 2, 1e-9);
  EXPECT_NEAR(p[2], 3, 1e-9);
}

TEST(Ccoregistration, NullArgumentsChangeNothing) {
  const double T[3] = {4, 5, 6};
  const CFiducialqv source = head(), target = moved(head(), kIdentity, T);
  Ccoregistration reg;
  // A fit that is not the identity comes first, so a null call that reset the map would show up as
  // a lost (4, 5, 6).
  reg.coregistration(&source, &target);
  EXPECT_EQ(reg.coregistration(nullptr, &target), 0);
  EXPECT_EQ(reg.coregistration(&source, nullptr), 0);
  EXPECT_EQ(reg.coregistrationqv(nullptr, &source, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(reg.coregistrationqv(&target, nullptr, 1, 1, 1, 1, 1, 1), 0);
  expectMap(reg, kIdentity, T, 1e-9);
  // The 8s are markers: a call without an input point must leave the output as it was.
  double out[3] = {8, 8, 8};
  EXPECT_EQ(reg.rotateandtransmitPt(nullptr, out), 0);
  EXPECT_EQ(out[0], 8);
  EXPECT_EQ(reg.rotateandtransmitPt(out, nullptr), 0);
}

TEST(Ccoregistration, OffsetFitMovesACopyOfTheSourceByHalfCountTimesStep) {
  const CFiducialqv source = head();
  const CFiducialqv target = head();
  Ccoregistration reg;
  // coregistrationqv takes the target first, the reverse of coregistration. The shift per axis is
  // count / 2 * step: 2/2*1.5 = 1.5, 0/2*3 = 0 and -4/2*0.5 = -1.
  EXPECT_EQ(reg.coregistrationqv(&target, &source, 2, 0, -4, 1.5, 3, 0.5), 0);
  // Copy moved by (1.5, 0, -1): the fit carries it back.
  const double T[3] = {-1.5, 0, 1};
  expectMap(reg, kIdentity, T, 1e-9);
  EXPECT_EQ(source.fidPt[CFiducial::kLeft].posXYZ[0], 75);  // the callers' sets stay
  EXPECT_EQ(target.fidPt[CFiducial::kLeft].posXYZ[0], 75);
}
