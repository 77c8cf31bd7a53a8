// Element geometry: direction and rotation, projections, vector helpers, copies.
#include "core/sensors/magnetic/BscMagSns.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

// Checks the geometry of a magnetic sensor element against values worked out by hand. The tests
// set an orientation or a position, run one derivation or helper, and compare the stored fields,
// the outputs and the return code. Many fill fields or outputs with odd values first, so that a
// value left unwritten, or wrongly cleared, shows up. The access struct forwards to the second
// orientation derivation, which a single test compares with its own axis and degree factor.
struct BscMagSnsLegacyAccess {
  static int derive(CBscMagSns& e) { return e.orient2DirXYZW_VctXYRD_bk(); }
};

namespace {

constexpr double kPi = std::numbers::pi;

// Sets the orientation only; direction, axis and angles keep their defaults until a test calls one
// of the derivations.
CBscMagSnsqv withOrientation(double x, double y, double z) {
  CBscMagSnsqv e;
  e.oriP4[0] = x;
  e.oriP4[1] = y;
  e.oriP4[2] = z;
  return e;
}

}  // namespace

TEST(CBscMagSns, DefaultRecordIsNamedNoneWithUnitScaleOneAndZeros) {
  CBscMagSnsqv e;
  EXPECT_EQ(e.coilName, "None");
  EXPECT_EQ(e.unitScale, 1.0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(e.posP4[k], 0);
    EXPECT_EQ(e.rotAxis[k], 0);
    EXPECT_EQ(e.auxP4d[k], 0);
  }
  EXPECT_EQ(e.coilB12Pts[11].ptField[2], 0);
  EXPECT_EQ(e.ptsReady, 0);
  EXPECT_EQ(e.coilTurns, 0);
  EXPECT_EQ(e.magApha, 0);
}

// The angle is measured from the +Y axis, and the rotation axis is the cross product of +Y with
// the orientation, not normalised. For (3,4,0) the length is 5, the angle is acos(4/5) and the
// axis is (0,0,-3). Along +Y or -Y the cross product vanishes, so the axis is zero and the angle
// alone, 0 or pi, tells the two apart.
TEST(CBscMagSns, OrientationGivesDirectionAxisAndAngle) {
  struct Case {
    double x, y, z;
    double angle, ax, ay, az;
  } cases[] = {
      {0, 1, 0, 0, 0, 0, 0},
      {0, -1, 0, kPi, 0, 0, 0},
      {1, 0, 0, kPi / 2, 0, 0, -1},
      {0, 0, 2, kPi / 2, 2, 0, 0},
      {3, 4, 0, std::acos(0.8), 0, 0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.x << "," << c.y << "," << c.z);
    CBscMagSnsqv e = withOrientation(c.x, c.y, c.z);
    e.ptsReady = 1;
    ASSERT_EQ(e.orient2DirXYZW_VctXYRD(), 1);
    const double L = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    EXPECT_DOUBLE_EQ(e.nmlDirXYZW[0], c.x / L);
    EXPECT_DOUBLE_EQ(e.nmlDirXYZW[1], c.y / L);
    EXPECT_DOUBLE_EQ(e.nmlDirXYZW[2], c.z / L);
    EXPECT_DOUBLE_EQ(e.nmlDirXYZW[3], L);
    EXPECT_DOUBLE_EQ(e.rotAngleRad, c.angle);
    EXPECT_DOUBLE_EQ(e.rotAngleDeg, c.angle * 57.29577951308232);
    double ax = 9, ay = 9, az = 9, angle = 9;
    e.getCoilAxisRotateRr(ax, ay, az, angle);
    EXPECT_DOUBLE_EQ(ax, c.ax);
    EXPECT_DOUBLE_EQ(ay, c.ay);
    EXPECT_DOUBLE_EQ(az, c.az);
    EXPECT_DOUBLE_EQ(angle, c.angle);
    // The fourth component holds the length of the orientation, not that of the axis: 5 for
    // (3,4,0), although the axis there has length 3.
    EXPECT_DOUBLE_EQ(e.rotAxis[3], L);
    // The points lie in the plane normal to the direction: they must be placed again.
    EXPECT_EQ(e.ptsReady, 0);
  }
  CBscMagSnsqv down = withOrientation(0, -1, 0);
  down.orient2DirXYZW_VctXYRD();
  EXPECT_DOUBLE_EQ(down.rotAngleDeg, 180.0);
}

TEST(CBscMagSns, ZeroOrientationClearsDerivedFieldsButTheAxisLength) {
  CBscMagSnsqv e;
  for (int k = 0; k < 4; ++k) {
    e.nmlDirXYZW[k] = 5 + k;
    e.rotAxis[k] = 9 + k;
  }
  e.rotAngleRad = 1;
  e.rotAngleDeg = 57;
  EXPECT_EQ(e.orient2DirXYZW_VctXYRD(), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(e.nmlDirXYZW[k], 0);
  EXPECT_EQ(e.rotAxis[0], 0);
  EXPECT_EQ(e.rotAxis[1], 0);
  EXPECT_EQ(e.rotAxis[2], 0);
  // Still the 9 + 3 set above: a zero orientation returns 0 and clears the axis components but not
  // this one, while the fourth component of nmlDirXYZW is cleared.
  EXPECT_EQ(e.rotAxis[3], 12);
  EXPECT_EQ(e.rotAngleRad, 0);
  EXPECT_EQ(e.rotAngleDeg, 0);
}

// Here the angle is measured from +Z and the results go to vctXYRD: two axis components, radians,
// degrees. The last two rows expect what a z of 1e-7 in place of 0 would give: for (0,2,0) the
// first component is -2 * 1e-7 and the cosine is 1e-7 / 2. Straight down gives -pi, not pi.
TEST(CBscMagSns, LegacyDerivationUsesThePlusZAxisAndItsOwnDegreeFactor) {
  struct Case {
    double x, y, z;
    double v0, v1, angle;
  } cases[] = {
      {0, 0, 2, 0, 0, 0},
      {0, 0, -1, 0, 0, -kPi},
      {1, 0, 0, 0, 1e-7, std::acos(1e-7)},
      {0, 2, 0, -2e-7, 0, std::acos(0.5e-7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.x << "," << c.y << "," << c.z);
    CBscMagSnsqv e = withOrientation(c.x, c.y, c.z);
    EXPECT_EQ(BscMagSnsLegacyAccess::derive(e), 1);
    EXPECT_DOUBLE_EQ(e.vctXYRD[0], c.v0);
    EXPECT_DOUBLE_EQ(e.vctXYRD[1], c.v1);
    EXPECT_DOUBLE_EQ(e.vctXYRD[2], c.angle);
    // This factor differs from the one used for rotAngleDeg from the eighth decimal on, far more
    // than EXPECT_DOUBLE_EQ tolerates, so the two cannot be exchanged.
    EXPECT_DOUBLE_EQ(e.vctXYRD[3], c.angle * 57.29577950924861);
    EXPECT_EQ(e.rotAngleRad, 0);  // the current rotation is not touched
  }
  CBscMagSnsqv zero;
  zero.vctXYRD[2] = 4;
  EXPECT_EQ(BscMagSnsLegacyAccess::derive(zero), 0);
  EXPECT_EQ(zero.vctXYRD[2], 0);
}

// The distance from the centre of the map grows with the angle from the +Z pole, as a fraction of
// 180 degrees divided by 0.6: 45 degrees gives 0.25 / 0.6, the equator 0.5 / 0.6 and the opposite
// pole 1 / 0.6. Points without a sideways direction land on the u axis, and the origin is mapped
// like an equator point.
TEST(CBscMagSns, Flatten3Dto2DMapsPoleEquatorAndOrigin) {
  struct Case {
    double x, y, z, u, v;
  } cases[] = {
      {0, 0, 5, 0, 0},
      {0, 0, -5, 1.6666666666666667, 0},
      {1, 0, 0, 0.8333333333333334, 0},
      {0, 0, 0, 0.8333333333333334, 0},
      {0, 2, 0, 0, 0.8333333333333334},
      {1, 0, 1, 0.25 / 0.6, 0},  // 45 degrees from the pole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.x << "," << c.y << "," << c.z);
    double u = 9, v = 9;
    EXPECT_EQ(CBscMagSns::flatten3Dto2D(c.x, c.y, c.z, u, v), 1);
    EXPECT_NEAR(u, c.u, 1e-15);
    EXPECT_NEAR(v, c.v, 1e-15);
  }
}

TEST(CBscMagSns, Project3Dto2DDividesByDistanceAndRefusesZero) {
  double u = 7, v = 8;
  EXPECT_EQ(CBscMagSns::project3Dto2D(1, 2, 3, 0, u, v), 0);
  // A refused projection leaves both outputs as the caller set them.
  EXPECT_EQ(u, 7);
  EXPECT_EQ(v, 8);
  double u4 = 0, v4 = 0, um = 0, vm = 0;
  EXPECT_EQ(CBscMagSns::project3Dto2D(3, 6, 4, 4, u4, v4), 1);
  EXPECT_EQ(CBscMagSns::project3Dto2D(3, 6, 4, -4, um, vm), 1);
  EXPECT_DOUBLE_EQ(u4, 1.5);
  EXPECT_DOUBLE_EQ(v4, 3.0);
  // The sign of the distance does not matter: 4 and -4 both halve the coordinates, 3 to 1.5 and 6
  // to 3.
  EXPECT_EQ(um, u4);
  EXPECT_EQ(vm, v4);
}

// The polar angle is measured from +Y, and azimuth 0 points along +Z. Radius 2 with polar angle
// pi/3 and azimuth 0 therefore gives y = 2 cos(pi/3) = 1 and z = 2 sin(pi/3) = sqrt(3). With the
// last argument true the result has length 1 whatever the radius.
TEST(CBscMagSns, SphericalConversionsTakeTheAnglesInTheirOwnOrder) {
  double x, y, z;
  CBscMagSns::spherical2Cartesian(2, kPi / 2, kPi / 2, x, y, z, false);  // azimuth, polar
  EXPECT_NEAR(x, 2, 1e-15);
  EXPECT_NEAR(y, 0, 1e-15);
  EXPECT_NEAR(z, 0, 1e-15);
  CBscMagSns::spherical2Cartesian(2, 0, kPi / 3, x, y, z, false);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
  EXPECT_NEAR(z, std::sqrt(3.0), 1e-15);
  double a, b, c;
  CBscMagSns::spherical2CartesianVSM(2, kPi / 3, 0, a, b, c, false);  // polar, azimuth
  EXPECT_EQ(a, x);
  EXPECT_EQ(b, y);
  EXPECT_EQ(c, z);
  CBscMagSns::spherical2Cartesian(5, 0, kPi / 3, x, y, z, true);
  EXPECT_NEAR(CBscMagSns::vectorMagnitude(x, y, z), 1.0, 1e-15);
  // Radius 0 has no direction: the zero vector comes back instead of NaN.
  CBscMagSns::spherical2CartesianVSM(0, 1, 1, x, y, z, true);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
}

TEST(CBscMagSns, VectorHelpers) {
  const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
  EXPECT_EQ(CBscMagSns::dotProduct(a, b), 32);
  double out[3];
  CBscMagSns::crossProduct(a, b, out);
  EXPECT_EQ(out[0], -3);
  EXPECT_EQ(out[1], 6);
  EXPECT_EQ(out[2], -3);
  double inPlace[3] = {1, 2, 3};
  // The output may be one of the inputs. Writing -3 into the first component before the second is
  // computed would turn 3*4 - 1*6 = 6 into 3*4 + 3*6 = 30.
  CBscMagSns::crossProduct(inPlace, b, inPlace);
  EXPECT_EQ(inPlace[0], -3);
  EXPECT_EQ(inPlace[1], 6);
  EXPECT_EQ(inPlace[2], -3);
  EXPECT_EQ(CBscMagSns::vectorMagnitude(2, 3, 6), 7);
  CBscMagSnsqv e;
  double x = 1, y = 2, z = 3;
  EXPECT_EQ(e.matlab2qvCoordinate(x, y, z), 0);
  // The axes are permuted and one is negated: (x, y, z) becomes (y, z, -x). The 0 returned above
  // comes with a completed conversion.
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(z, -1);
}

TEST(CBscMagSns, MagAphaGetterKeepsTheProductAndAConstViewOnlyReadsIt) {
  CBscMagSnsqv e;
  e.coilTurns = 2;
  e.coilArea = 3.5;
  const CBscMagSnsqv& view = e;
  // The const reference selects the overload that computes 2 * 3.5 without storing it, so magApha
  // is still 0 until the call on the element itself.
  EXPECT_EQ(view.getMagApha(), 7.0);
  EXPECT_EQ(e.magApha, 0.0);
  EXPECT_EQ(e.getMagApha(), 7.0);
  EXPECT_EQ(e.magApha, 7.0);
  // A changed winding is taken up by the next call, not left at the stored product.
  e.coilTurns = 3;
  EXPECT_EQ(e.getMagApha(), 10.5);
  EXPECT_EQ(e.magApha, 10.5);
  e.coilArea = 1.0;
  EXPECT_EQ(e.updateMagApha(), 3.0);
  EXPECT_EQ(e.magApha, 3.0);
}

TEST(CBscMagSns, MovingTheElementKeepsWAndMarksPointsNotReady) {
  CBscMagSnsqv e;
  e.posP4[3] = 4;
  e.nmlDirXYZW[0] = 1;
  e.ptsReady = 1;
  EXPECT_EQ(e.setCoilPosition(1.5, 2.5, 3.1), 1);
  EXPECT_EQ(e.getPosP4()[3], 4);
  EXPECT_EQ(e.nmlDirXYZW[0], 1);
  EXPECT_EQ(e.ptsReady, 0);
  double x, y, z;
  e.getCoilPositionD(x, y, z);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(z, 3.1);
  float fx, fy, fz;
  e.getCoilPositionF(fx, fy, fz);
  // Compared with a float literal because 3.1 has no exact binary form: the narrowed value is not
  // equal to the double 3.1.
  EXPECT_EQ(fz, 3.1f);
  e.nmlDirXYZW[2] = 0.5;
  e.getNmlDirXYZf(x, y, z);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(z, 0.5);
}

TEST(CBscMagSnsqv, AssignmentAndCopyTakeEveryField) {
  CBscMagSnsqv a = withOrientation(0, 0, 3);
  a.orient2DirXYZW_VctXYRD();
  a.coilName = "Pick";
  a.auxP4d[3] = 8;
  a.coilB12Pts[11].ptPos[2] = 6;
  // Set after the derivation, which clears the flag. Unlike the assignment of a vapour cell,
  // copying an element takes the flag along with the points, so the copies are ready too.
  a.ptsReady = 1;
  a.auxReal2 = 2.5;
  a.coilShape = 2;
  CBscMagSnsqv b;
  b = a;
  CBscMagSnsqv c(a);
  for (const CBscMagSnsqv* t : {&b, &c}) {
    EXPECT_EQ(t->coilName, "Pick");
    EXPECT_EQ(t->rotAngleRad, a.rotAngleRad);
    EXPECT_EQ(t->rotAxis[0], 3);
    EXPECT_EQ(t->auxP4d[3], 8);
    EXPECT_EQ(t->coilB12Pts[11].ptPos[2], 6);
    EXPECT_EQ(t->ptsReady, 1);
    EXPECT_EQ(t->auxReal2, 2.5);
    EXPECT_EQ(t->coilShape, 2);
  }
}
