// The MEG forward model's core and formulas: physical sign in the system frame, the moment
// used, the formulas' agreement, coil lead fields as fluxes of unit moments, tangent frames and
// the coil-integration tables.
#include "source/meg_forward_leadfield/MForwardqv.h"

#include "core/geometry/Sphere.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "source/common_forward_leadfield/Leadfield.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A field point and a source inside a sphere at the origin, in metres.
const double kR[3] = {0.031, 0.082, -0.027};
const double kR0[3] = {-0.012, 0.041, 0.018};
const double kQ[3] = {2e-8, -1e-8, 3e-8};

}  // namespace

TEST(MForwardPoint, TheDipolesOwnFieldHasThePhysicalSignInTheLeftHandedFrame) {
  // A current toward the patient's left (+x) with the field point straight above it (+y): by
  // the right-hand rule the field points toward the nose, which is -z in this frame.
  CMForwardqv model;
  const double r0[3] = {0, 0, 0}, r[3] = {0, 0.05, 0}, q[3] = {1e-8, 0, 0};
  double b[3];
  ASSERT_EQ(model.point12Q6Mf3D_05BiotSavartCtf(r, r0, q, b), 1);
  EXPECT_NEAR(b[2], -1e-7 * 1e-8 / (0.05 * 0.05), 1e-25);
  EXPECT_EQ(b[0], 0.0);
  EXPECT_EQ(b[1], 0.0);
  // The Mu4PI ratio scales every formula once.
  model.mu4PiRatio = 2.0;
  double b2[3];
  model.point12Q6Mf3D_05BiotSavartCtf(r, r0, q, b2);
  EXPECT_DOUBLE_EQ(b2[2], 2 * b[2]);
}

TEST(MForwardPoint, SphericalFormulasAgreeAndUseTheMoment) {
  CMForwardqv model;
  double ref[3], b[3], doubled[3], twice[3] = {2 * kQ[0], 2 * kQ[1], 2 * kQ[2]};
  ASSERT_EQ(model.point12Q6Mf3D_00sam03Fwd(kR, kR0, kQ, ref), 1);
  using P = int (CMForward01Point03Cartesian::*)(const double*, const double*, const double*, double*) const;
  const P formulas[] = {&CMForward01Point03Cartesian::point12Q6Mf3D_01sam03qv,
                        &CMForward01Point03Cartesian::point12Q6Mf3D_02Sarvas01Ctf,
                        &CMForward01Point03Cartesian::point12Q6Mf3D_03Sarvas02Nut,
                        &CMForward01Point03Cartesian::point12Q6Mf3D_04CuffinFieldTrip,
                        &CMForward01Point03Cartesian::point12Q6Mf3D_06GrynszpanCtf};
  for (P f : formulas) {
    ASSERT_EQ((model.*f)(kR, kR0, kQ, b), 1);
    ASSERT_EQ((model.*f)(kR, kR0, twice, doubled), 1);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(b[k], ref[k], 1e-12 * std::fabs(ref[k]) + 1e-27);
      EXPECT_NEAR(doubled[k], 2 * b[k], 1e-12 * std::fabs(b[k]) + 1e-27);
    }
  }
  // A radial moment has no field outside a spherical conductor.
  const double radial[3] = {kR0[0] * 1e-6, kR0[1] * 1e-6, kR0[2] * 1e-6};
  for (int formula : {0, 4, 6}) {
    model.coilModel = formula;
    ASSERT_EQ(model.point14xMf3D_all(kR, kR0, radial, b), 1);
    EXPECT_LT(std::hypot(b[0], b[1], b[2]), 1e-12 * std::hypot(ref[0], ref[1], ref[2]));
  }
}

TEST(MForwardPoint, FieldPointsOnTheSourceOrAtTheCentre) {
  CMForwardqv model;
  double b[3] = {1, 1, 1};
  // Sarvas' field is not defined there: a failure with a zero field.
  EXPECT_EQ(model.point12Q6Mf3D_00sam03Fwd(kR0, kR0, kQ, b), 0);
  EXPECT_EQ(b[0], 0.0);
  const double centre[3] = {0, 0, 0};
  EXPECT_EQ(model.point12Q6Mf3D_04CuffinFieldTrip(centre, kR0, kQ, b), 0);
  // The dipole's own field and the magnetic dipole give zeros and succeed.
  for (auto f : {&CMForward01Point03Cartesian::point12Q6Mf3D_05BiotSavartCtf,
                 &CMForward01Point03Cartesian::point11MQ6Mf3D_01Magnetic,
                 &CMForward01Point03Cartesian::point11MQ6Mf3D_02Magnetic,
                 &CMForward01Point03Cartesian::point11MQ6Mf3D_03PrimaryCurrent}) {
    b[0] = b[1] = b[2] = 1.0;
    EXPECT_EQ((model.*f)(kR0, kR0, kQ, b), 1);
    EXPECT_EQ(b[0] + b[1] + b[2], 0.0);
  }
  // Grynszpan's form needs a source away from the centre.
  EXPECT_EQ(model.point12Q6Mf3D_06GrynszpanCtf(kR, centre, kQ, b), 0);
}

TEST(MForwardPoint, MagneticDipoleFormsAgree) {
  CMForwardqv model;
  double a[3], b[3];
  model.point11MQ6Mf3D_01Magnetic(kR, kR0, kQ, a);
  model.point11MQ6Mf3D_02Magnetic(kR, kR0, kQ, b);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-13 * std::fabs(a[k]));
  // On the dipole's axis the field is 2 K m / d^3 along m.
  const double m[3] = {0, 0, 1e-9}, on[3] = {0, 0, 0.1}, origin[3] = {0, 0, 0};
  model.point11MQ6Mf3D_01Magnetic(on, origin, m, a);
  EXPECT_NEAR(a[2], 2e-7 * 1e-9 / 1e-3, 1e-25);
}

TEST(MForwardCoil, LeadFieldsAreTheFluxesOfUnitMoments) {
  CMForwardqv model;
  const double n[3] = {0.36, 0.48, 0.8};
  struct Case {
    int formula, magnetic;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {0, 1}, {1, 1}, {2, 1}};
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    model.coilModel = c.formula;
    model.magneticSources = c.magnetic;
    double lf[3], b[3];
    ASSERT_EQ(model.coil26xLf3D_all(kR, n, kR0, lf), 1);
    for (int k = 0; k < 3; ++k) {
      ASSERT_EQ(model.point14xMf3D_all(kR, kR0, axes[k], b), 1);
      EXPECT_NEAR(lf[k], dot(n, b), 1e-12 * std::fabs(dot(n, b)) + 1e-30) << c.formula << " " << c.magnetic << " " << k;
    }
    // Two components along q0 = e0 and q1 = e1 are the first two Cartesian ones.
    R3Q3x3 frame;
    std::copy(kR0, kR0 + 3, frame.r);
    frame.q[0][0] = frame.q[1][1] = 1.0;
    frame.count = 2;
    double lf2[2];
    ASSERT_EQ(model.coil24xLf2D_all(kR, n, &frame, lf2), 1);
    EXPECT_NEAR(lf2[0], lf[0], 1e-12 * std::fabs(lf[0]) + 1e-30);
    EXPECT_NEAR(lf2[1], lf[1], 1e-12 * std::fabs(lf[1]) + 1e-30);
  }
  // The array layer gives every coil the same three components as one coil.
  model.magneticSources = 0;
  model.coilModel = 3;
  double p0[3] = {kR[0], kR[1], kR[2]}, p1[3] = {-kR[0], kR[1], kR[2]}, n0[3] = {n[0], n[1], n[2]};
  double* pos[2] = {p0, p1};
  double* nrm[2] = {n0, n0};
  double o0[3], o1[3], single[3];
  double* out[2] = {o0, o1};
  ASSERT_EQ(model.point2LfMutiCoils(2, pos, nrm, kR0, out), 1);
  model.coil23Q3LfXYZaxial_00Sam02Tangential(p1, n, kR0, single);
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(o1[k], single[k]);
  // The magnetic form leaves the caller's point as it is.
  model.coil23MQ3LfXYZaxial_02Magnetic(p0, n, kR0, single);
  EXPECT_EQ(p0[0], kR[0]);
}

TEST(MForwardCoil, AngleSourcesAreTheFluxOfTheirDipole) {
  CMForwardqv model;
  const double n[3] = {0.0, 1.0, 0.0};
  // Azimuth 30, polar angle 60 degrees, size 2e-8.
  const double s[6] = {kR0[0], kR0[1], kR0[2], 30.0, 60.0, 2e-8};
  const double d2r = std::acos(-1.0) / 180.0;
  const double q[3] = {2e-8 * std::sin(60 * d2r) * std::cos(30 * d2r), 2e-8 * std::sin(60 * d2r) * std::sin(30 * d2r),
                       2e-8 * std::cos(60 * d2r)};
  double b[3];
  model.point12Q6Mf3D_05BiotSavartCtf(kR, kR0, q, b);
  EXPECT_NEAR(model.coil28Q5Bcmp_BiotSavartEqn(kR, n, s), b[1], 1e-12 * std::fabs(b[1]));
  model.point12Q6Mf3D_00sam03Fwd(kR, kR0, q, b);
  EXPECT_NEAR(model.coil28Q5Bcmp_GrynszpanEqn(kR, n, s), b[1], 1e-12 * std::fabs(b[1]));
  model.point11MQ6Mf3D_01Magnetic(kR, kR0, q, b);
  EXPECT_NEAR(model.coil26MQ5Bcmp(kR, n, s), b[1], 1e-12 * std::fabs(b[1]));
}

TEST(MForwardFrames, TangentMethods) {
  CMForwardqv model;
  CSphereqv sphere;
  sphere.setSphere(0, 0, 0, 90);
  R3Q3x3 f;
  const double centre[3] = {0, 0, 0};
  model.tangentMethod = 1;
  ASSERT_EQ(model.set2DVect4SrcAll(centre, &sphere, &f), 1);
  EXPECT_EQ(f.count, 2);
  EXPECT_EQ(f.q[0][0] * f.q[0][0] + f.q[0][1] * f.q[0][1] + f.q[0][2] * f.q[0][2], 1.0);
  model.tangentMethod = 2;
  EXPECT_EQ(model.set2DVect4SrcAll(centre, &sphere, &f), 0);

  // Away from the centre every method gives two unit directions tangential to the sphere.
  const double pos[3] = {20, 35, -12};
  for (int method : {1, 2, 3}) {
    model.tangentMethod = method;
    ASSERT_EQ(model.set2DVect4SrcAll(pos, &sphere, &f), 1) << method;
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(dot(f.q[k], f.q[k]), 1.0, 1e-14) << method;
      EXPECT_NEAR(dot(f.q[k], pos), 0.0, 1e-12) << method;
    }
    EXPECT_NEAR(dot(f.q[0], f.q[1]), 0.0, 1e-14) << method;
  }
  model.tangentMethod = 0;
  ASSERT_EQ(model.set2DVect4SrcAll(pos, &sphere, &f), 1);
  EXPECT_EQ(f.q[1][2], 1.0);  // OpenGL convention without forward data
  EXPECT_EQ(f.r[0], 20.0);
  ASSERT_EQ(model.set3DVect4SrcAll(pos, &sphere, &f), 1);
  EXPECT_EQ(f.count, 3);
  EXPECT_EQ(f.q[2][2], 1.0);
  double v[3] = {1, 2, 3};
  ASSERT_EQ(model.setTangentAxialsPro(v), 1);
  EXPECT_EQ(v[2], 0.0);
}

TEST(MForwardTables, WeightsAndPointsPerOrder) {
  testsupport::MessageBoxRecorder boxes;
  CMForwardqv model;
  CMEGSensorqv sensor;
  struct Case {
    int order, points;
    double sum;
  } cases[] = {{1, 1, 1.0}, {2, 3, 0.999999}, {3, 4, 1.0}, {4, 6, 1.0}, {5, 7, 1.0}, {7, 12, 0.999996}};
  for (const Case& c : cases) {
    ASSERT_EQ(model.setSnsWt12Pts(&sensor, c.order), 1);
    EXPECT_EQ(sensor.integPoints, c.points);
    EXPECT_NEAR(std::accumulate(sensor.integWeights, sensor.integWeights + 12, 0.0), c.sum, 1e-12) << c.order;
    EXPECT_EQ(sensor.isW12Evaluate(), 1);
  }
  EXPECT_EQ(model.setSnsWt12Pts(&sensor, 6), 0);
  EXPECT_EQ(boxes.count(), 0u);
  int order = 6;
  EXPECT_EQ(model.setOrder4SnsCoilIntegration(order), 0);
  EXPECT_EQ(boxes.last(), CString("The order for sensor coil integration in forward computer is out of range!"));
  order = -1;
  model.integrationOrder = 5;
  EXPECT_EQ(model.setOrder4SnsCoilIntegration(order), 1);
  EXPECT_EQ(order, 5);

  CBscMagSnsqv coil;
  coil.posP4[0] = 1.0;
  coil.oriP4[2] = 2.0;  // made unit length
  coil.coilRadius = 10.0;
  ASSERT_EQ(model.setCoilB12Pts(&coil, 2), 1);
  EXPECT_EQ(coil.oriP4[2], 1.0);
  EXPECT_NEAR(coil.coilB12Pts[0].ptPos[0], 1.0 + 7.071067811865476, 1e-12);  // first point on +x
  EXPECT_EQ(coil.coilB12Pts[0].ptPos[2], 0.0);
  ASSERT_EQ(model.setCoilB12Pts(&coil, 7), 1);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(coil.coilB12Pts[i].ptPos[2], 0.0, 1e-15);
  EXPECT_NEAR(std::hypot(coil.coilB12Pts[11].ptPos[0] - 1.0, coil.coilB12Pts[11].ptPos[1]), 9.11, 1e-12);

  CBscMagSnsqv flat;  // no normal
  EXPECT_EQ(model.setCoilB12Pts(&flat, 1), 1);
  EXPECT_EQ(model.setCoilB12Pts(&flat, 2), 0);
  EXPECT_EQ(model.setCoilB12Pts(&coil, 6), 0);
}
