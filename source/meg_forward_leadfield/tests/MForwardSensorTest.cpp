// Sensor, dewar and grid layers of the MEG forward model on small arrays: gradiometer
// weighting, integration, reference correction, the two ways to a lead field, and the grid
// passes on several threads.
#include "source/meg_forward_leadfield/MForwardqv.h"

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using fwdtest::Channel;
using fwdtest::Coil;

namespace {

const double kCentre[3] = {0.0, 40.0, 0.0};

// A forward data over a trial, prepared in millimetres about the dewar centre with no
// stencils and the sphere at kCentre.
struct Rig {
  explicit Rig(const std::vector<Channel>& channels, int components = 3, int tangential = 0) {
    fwdtest::build(trial, channels);
    CGrid3D grid;
    grid.width = 3;
    grid.height = 2;
    grid.depth = 2;
    grid.startX = -20;
    grid.startY = 30;
    grid.startZ = -10;
    grid.step = 15;
    grid.getTotalGrid();
    EXPECT_EQ(data.initFwdPosGrd(&grid), 1);
    EXPECT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, 1), 1);
    data.sphereModel = 1;
    data.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
    data.constrained = 0;
    data.tangential = tangential;
    data.applySnsGain = 0;
    EXPECT_EQ(data.prepare4VoxSnsLfdScan(components), 1);
  }
  CMEGSensorqv* sensor(int channel) { return data.fwChnl->getMEGSns4ChnlID(channel); }
  CMDTrialqv trial;
  CMDataForwardqv data;
};

std::vector<Channel> helmet(int n, int refs = 0, double radius = 0.0) {
  return fwdtest::helmet(n, kCentre, 100.0, 50.0, refs, radius);
}

MAGFIELD dipole(double x, double y, double z, double qx, double qy, double qz) {
  MAGFIELD d{};
  d.pos[0] = x, d.pos[1] = y, d.pos[2] = z;
  d.mom[0] = qx, d.mom[1] = qy, d.mom[2] = qz;
  return d;
}

}  // namespace

TEST(MForwardSensor, GradiometerWeightingOfTheTwoSensorModels) {
  // Two coils with the same normal, turns +1 and -1, area 2: the coil-centre model has no total
  // weight and returns the weighted difference, the integration model divides by the first
  // coil's turns.
  Channel g;
  g.coils = {Coil{{0, 140, 0}, {0, 1, 0}, 1, 0.0, 2.0}, Coil{{0, 190, 0}, {0, 1, 0}, -1, 0.0, 2.0}};
  std::vector<Channel> channels = {g, helmet(1)[0]};
  CMDTrialqv trial;
  fwdtest::build(trial, channels);
  CMEGSensorqv* s = trial.getChannel(0)->getMEGSensorqv();
  CMForwardqv model;
  const MAGFIELD src = dipole(10, 20, 5, 1e-8, 0, 2e-8);
  const double origin[3] = {0, 0, 0};
  double b1[3], b2[3];
  const double c1[3] = {0, 140, 0}, c2[3] = {0, 190, 0};
  model.point14xMf3D_all(c1, src.pos, src.mom, b1);
  model.point14xMf3D_all(c2, src.pos, src.mom, b2);
  EXPECT_NEAR(model.sns31Q6B1_psStd(s, &src, origin), 2 * (b1[1] - b2[1]), 1e-12 * std::fabs(b1[1]));
  EXPECT_NEAR(model.sns31Q6B1_psCtf(s, &src, origin, 1), b1[1] - b2[1], 1e-12 * std::fabs(b1[1]));
  // The coil-centre lead field weighs the same way, so field = moment . lead field in both.
  double lf[3];
  ASSERT_EQ(model.sns33Q3Lf3D_std1order(s, src.pos, origin, lf), 1);
  EXPECT_NEAR(lf[0] * src.mom[0] + lf[2] * src.mom[2], model.sns31Q6B1_psStd(s, &src, origin), 1e-12 * std::fabs(b1[1]));
}

TEST(MForwardSensor, FieldAndLeadFieldShareOneSignWhateverTheFirstCoilsTurns) {
  // A first coil wound the other way: the computed field and the lead field are divided by the
  // same |turns|, so the field is still the moment times the lead field.
  Channel g;
  g.coils = {Coil{{0, 140, 0}, {0, 1, 0}, -2, 9.0}, Coil{{0, 190, 0}, {0, -1, 0}, -2, 9.0}};
  CMDTrialqv trial;
  fwdtest::build(trial, {g, g});
  CMEGSensorqv* s = trial.getChannel(0)->getMEGSensorqv();
  CMForwardqv model;
  const MAGFIELD src = dipole(10, 20, 5, 1e-8, -2e-8, 2e-8);
  const double origin[3] = {0, 0, 0};
  double lf[3];
  ASSERT_EQ(model.sns33Q3Lf3D_ctf12order(s, src.pos, origin, 2, lf), 1);
  const double v = model.sns31Q6B1_psCtf(s, &src, origin, 2);
  EXPECT_NEAR(v, lf[0] * src.mom[0] + lf[1] * src.mom[1] + lf[2] * src.mom[2], 1e-12 * std::fabs(v));
}

TEST(MForwardSensor, IntegrationOrdersAndTheirTables) {
  Channel c = helmet(1, 0, 9.0)[0];
  CMDTrialqv trial;
  fwdtest::build(trial, {c, c});
  CMEGSensorqv* s = trial.getChannel(0)->getMEGSensorqv();
  CMForwardqv model;
  const MAGFIELD src = dipole(5, 60, -8, 2e-8, 1e-8, 0);
  const double origin[3] = {kCentre[0], kCentre[1], kCentre[2]};
  const double v1 = model.sns31Q6B1_psCtf(s, &src, origin, 1);
  const double v2 = model.sns31Q6B1_psCtf(s, &src, origin, 2);
  const double v7 = model.sns31Q6B1_psCtf(s, &src, origin, 7);
  EXPECT_EQ(s->integPoints, 12);  // a new order makes new tables
  // The rings converge to the flux average; a coil of 9 mm differs from its centre by little.
  EXPECT_NEAR(v7, v2, 2e-3 * std::fabs(v7));
  EXPECT_NEAR(v7, v1, 2e-2 * std::fabs(v7));
  EXPECT_NE(v7, v2);
  // Order 7 on a fresh copy of the sensor gives the same value.
  CMEGSensorqv* fresh = trial.getChannel(1)->getMEGSensorqv();
  EXPECT_EQ(model.sns31Q6B1_psCtf(fresh, &src, origin, 7), v7);
  // The field formed from the lead field and the moment equals the computed field.
  EXPECT_NEAR(model.sns36Q6B1xyz_ctf(s, &src, 7, origin), v7, 1e-12 * std::fabs(v7));
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(model.sns36Q6LfOpt(s, &src, 7, origin, nullptr, 1), 0.0);
  EXPECT_EQ(boxes.last(), CString("Wrong leafield number!"));
  EXPECT_EQ(model.sns31Q6B1_psCtf(s, &src, origin, 6), 0.0);
  EXPECT_EQ(boxes.last(), CString("The order for sensor coil integration in forward computer is out of range!"));
}

TEST(MForwardDewar, UnitMomentFieldsEqualTheCoilLeadFields) {
  Rig rig(helmet(12, 0, 9.0));
  CMForwardqv model;
  CFISrcSnsLf a, b;
  ASSERT_EQ(a.initSnsLfx(12, 3), 1);
  ASSERT_EQ(b.initSnsLfx(12, 3), 1);
  const MAGFIELD src = dipole(-15, 25, 10, 0, 0, 0);
  for (int formula : {0, 3, 4, 6}) {
    model.coilModel = formula;
    ASSERT_EQ(model.dewarMeaSns60Q3Lfx(&src, &rig.data, &rig.data.lfSphere, 2, &a), 1);
    ASSERT_EQ(model.dewarMeaSns60Q3Lfd(&src, &rig.data, &rig.data.lfSphere, 2, &b), 1);
    for (int j = 0; j < 12; ++j) {
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(a.snsLf[j].lf[k], b.snsLf[j].lf[k], 1e-12 * std::fabs(b.snsLf[j].lf[k]) + 1e-30) << formula;
    }
  }
  EXPECT_EQ(b.srcDipole.spare, 0);
  EXPECT_EQ(b.frame.count, 3);
  // The computed field of a dipole is its moment times the lead field.
  const MAGFIELD q = dipole(-15, 25, 10, 1e-8, -3e-8, 2e-8);
  ASSERT_EQ(model.dewarMeaSns60Q6B1m(&q, &rig.data, 2, &a), 1);
  for (int j = 0; j < 12; ++j) {
    const double* lf = b.snsLf[j].lf;
    const double v = lf[0] * q.mom[0] + lf[1] * q.mom[1] + lf[2] * q.mom[2];
    EXPECT_NEAR(a.snsLf[j].bcmp, v, 1e-12 * std::fabs(v) + 1e-30);
  }
  EXPECT_EQ(a.srcDipole.kind, 3);
  EXPECT_EQ(a.frame.count, 0);
}

TEST(MForwardDewar, OneRecordPerMeasuringSensorWhateverFollows) {
  std::vector<Channel> channels = helmet(5, 2);
  Channel other;
  other.type = 302;
  channels.push_back(other);
  Rig rig(channels);
  ASSERT_EQ(rig.data.getNumSns(), 5);
  CFISrcSnsLf& h = *rig.data.getVoxSnsLfx4ID(0);
  CMForwardqv model;
  model.useReferenceSensors = 0;
  ASSERT_EQ(model.gridDewarLfd(&rig.data), 1);
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(h.snsLf[j].chnlID, j);
    EXPECT_NE(h.snsLf[j].lf[0], 0.0);
  }
}

TEST(MForwardDewar, ReferenceCorrectionSubtractsTheWeightedReferences) {
  std::vector<Channel> channels = helmet(4, 2);
  channels[1].balancing = {MEG_BalInfo{0.25, 4, "R1"}, MEG_BalInfo{-0.5, 5, "R2"}};
  Rig rig(channels);
  CMForwardqv model;
  CFISrcSnsLf plain, corrected;
  plain.initSnsLfx(4, 3);
  corrected.initSnsLfx(4, 3);
  const MAGFIELD q = dipole(10, 30, -5, 2e-8, 1e-8, -1e-8);
  ASSERT_EQ(model.dewarMeaSns60Q6B1m(&q, &rig.data, 2, &plain), 1);
  ASSERT_EQ(model.dewarMeaRefSns61Q6B1m(&q, &rig.data, 2, &corrected), 1);
  // Channels without weights are unchanged.
  EXPECT_EQ(corrected.snsLf[0].bcmp, plain.snsLf[0].bcmp);
  EXPECT_EQ(corrected.snsLf[2].bcmp, plain.snsLf[2].bcmp);
  CMEGSensorqv* r1 = rig.sensor(4);
  CMEGSensorqv* r2 = rig.sensor(5);
  const double ref1 = model.sns31Q6B1_AllPasSphere(r1, &q, r1->locSphP4, 2);
  const double ref2 = model.sns31Q6B1_AllPasSphere(r2, &q, r2->locSphP4, 2);
  EXPECT_NEAR(corrected.snsLf[1].bcmp, plain.snsLf[1].bcmp - 0.25 * ref1 + 0.5 * ref2, 1e-12 * std::fabs(ref1));
  // The lead fields are corrected the same way.
  CFISrcSnsLf lfPlain, lfCorrected;
  lfPlain.initSnsLfx(4, 3);
  lfCorrected.initSnsLfx(4, 3);
  ASSERT_EQ(model.dewarMeaSns60Q3Lfd(&q, &rig.data, &rig.data.lfSphere, 2, &lfPlain), 1);
  ASSERT_EQ(model.dewarMeaRefSns61Q3Lfd(&q, &rig.data, &rig.data.lfSphere, 2, &lfCorrected), 1);
  const double* c = lfCorrected.snsLf[1].lf;
  EXPECT_NEAR(c[0] * q.mom[0] + c[1] * q.mom[1] + c[2] * q.mom[2], corrected.snsLf[1].bcmp,
              1e-12 * std::fabs(corrected.snsLf[1].bcmp));
  EXPECT_EQ(lfCorrected.srcDipole.spare, 3);
}

TEST(MForwardDewar, TangentialLeadFieldsAreProjectionsOfTheCartesianOnes) {
  Rig cart(helmet(6));
  Rig tang(helmet(6), 2, 1);
  CMForwardqv model;
  ASSERT_EQ(model.gridDewarLfd(&cart.data), 1);
  ASSERT_EQ(model.gridDewarLfd(&tang.data), 1);
  for (int s = 0; s < 12; ++s) {
    const CFISrcSnsLf& c = *cart.data.getVoxSnsLfx4ID(s);
    const CFISrcSnsLf& t = *tang.data.getVoxSnsLfx4ID(s);
    ASSERT_EQ(t.frame.count, 2);
    for (int j = 0; j < 6; ++j) {
      for (int k = 0; k < 2; ++k) {
        const double* q = t.frame.q[k];
        const double p = q[0] * c.snsLf[j].lf[0] + q[1] * c.snsLf[j].lf[1] + q[2] * c.snsLf[j].lf[2];
        EXPECT_NEAR(t.snsLf[j].lf[k], p, 1e-12 * std::fabs(p) + 1e-30);
      }
    }
  }
  // A source at the sphere centre has no largest-component tangents.
  model.tangentMethod = 2;
  CFISrcSnsLf h;
  h.initSnsLfx(6, 2);
  const MAGFIELD atCentre = dipole(0, 0, 0, 0, 0, 0);
  EXPECT_EQ(model.dewarMeaSns60Q3Lfd(&atCentre, &tang.data, &tang.data.lfSphere, 2, &h), 0);
}

TEST(MForwardGrid, ChecksOutOfUseSourcesAndThreads) {
  Rig rig(helmet(20, 3, 9.0));
  CMForwardqv model;
  model.integrationOrder = 7;
  rig.data.getVoxSnsLfx4ID(4)->inUse = 0;
  rig.data.getVoxSnsLfx4ID(4)->snsLf[0].lf[0] = 5.0;
  model.threadCount = 1;
  ASSERT_EQ(model.gridDewarLfx(&rig.data), 1);
  EXPECT_FALSE(rig.data.isBusy());
  double*** one = nullptr;
  int64_t ns = 0, nj = 0, nk = 0;
  ASSERT_EQ(rig.data.getPPPVoxSnsLfx(one, ns, nj, nk), 1);
  EXPECT_EQ(one[4][0][0], 0.0);
  EXPECT_NE(one[5][0][0], 0.0);
  rig.data.setVoxSnsLfx2v(0.0);
  model.threadCount = 8;
  ASSERT_EQ(model.gridDewarLfx(&rig.data), 1);
  for (int64_t s = 0; s < ns; ++s) {
    for (int64_t j = 0; j < nj; ++j) {
      for (int64_t k = 0; k < nk; ++k) ASSERT_EQ(rig.data.getVoxSnsLfx4ID(s)->snsLf[j].lf[k], one[s][j][k]);
    }
  }
  CAryVctMtxBasic::freeMatrix3D(one);
  // The grid pass gives what the single-source pass gives.
  CFISrcSnsLf single;
  single.initSnsLfx(20, 3);
  const CFISrcSnsLf& h = *rig.data.getVoxSnsLfx4ID(7);
  ASSERT_EQ(model.dewarMeaRefSns61Q3Lfx(&h.srcDipole, &rig.data, &rig.data.lfSphere, 7, &single), 1);
  for (int j = 0; j < 20; ++j) EXPECT_EQ(single.snsLf[j].lf[2], h.snsLf[j].lf[2]);

  // Computed fields of each holder's own dipole.
  // (The unit-moment pass left each dipole with its last unit moment.)
  for (int64_t s = 0; s < ns; ++s) {
    double* m = rig.data.getVoxSnsLfx4ID(s)->srcDipole.mom;
    m[0] = m[2] = 0.0;
    m[1] = 1e-8;
  }
  ASSERT_EQ(model.gridDewarBcmp(&rig.data), 1);
  EXPECT_NEAR(rig.data.getVoxSnsLfx4ID(7)->snsLf[3].bcmp, 1e-8 * h.snsLf[3].lf[1], 1e-12 * std::fabs(1e-8 * h.snsLf[3].lf[1]));
  EXPECT_EQ(rig.data.getVoxSnsLfx4ID(4)->snsLf[3].bcmp, 0.0);

  CFISrcSnsLf target;
  target.initSnsLfx(20, 3);
  const MAGFIELD q = dipole(0, 40, 0, 1e-8, 0, 0);
  EXPECT_EQ(model.dewarSrcMom2Bcmp(nullptr, &q, &target), 1);  // the forward data given before
  CMForwardqv fresh;
  EXPECT_EQ(fresh.dewarSrcMom2Bcmp(nullptr, &q, &target), 0);
}

TEST(MForwardDewar, LeadFieldsFitTheRecordsTheyAreWrittenTo) {
  // Two components prepared without the tangential switch: the Cartesian pass writes only the
  // two values each record has.
  Rig rig(helmet(6), 2, 0);
  ASSERT_EQ(rig.data.getNumLf(), 2);
  CMForwardqv model;
  ASSERT_EQ(model.gridDewarLfd(&rig.data), 1);
  ASSERT_EQ(model.gridDewarLfx(&rig.data), 1);
  for (int64_t s = 0; s < rig.data.getNumSrc(); ++s) EXPECT_EQ(rig.data.getVoxSnsLfx4ID(s)->snsLf[5].numLf, 2);
}

TEST(MForwardGrid, RefusedForwardData) {
  CMForwardqv model;
  EXPECT_EQ(model.gridDewarLfd(nullptr), 0);
  Rig one(helmet(1, 1));  // a single measuring sensor
  EXPECT_EQ(model.gridDewarLfx(&one.data), 0);
  EXPECT_EQ(model.gridDewarBcmp(&one.data), 0);
  Rig rig(helmet(4));
  rig.data.numSrc = 11;  // the holders no longer match the positions
  rig.data.setVoxSnsLfx2v(7.0);
  EXPECT_EQ(model.gridDewarLfd(&rig.data), 0);
  EXPECT_EQ(rig.data.getVoxSnsLfx4ID(0)->snsLf[0].lf[0], 7.0);
}
