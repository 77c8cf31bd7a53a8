// The MEG forward data: preparation by sphere model, stencils, centring, the frame and unit
// changes and their restore, post-processing, and the access to the holders.
#include "source/meg_forward_leadfield/MDataForward.h"

#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "dsp/algebra/DataSvd.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kCentre[3] = {2.0, 45.0, -3.0};

CGrid3D smallGrid() {
  CGrid3D g;
  g.width = 3;
  g.height = 3;
  g.depth = 2;
  g.startX = -20;
  g.startY = 25;
  g.startZ = -15;
  g.step = 20;
  g.getTotalGrid();
  return g;
}

struct Store {
  explicit Store(int sensors = 16, int refs = 0) {
    fwdtest::build(trial, fwdtest::helmet(sensors, kCentre, 100.0, 50.0, refs, 9.0));
    const CGrid3D g = smallGrid();
    EXPECT_EQ(data.initFwdPosGrd(&g), 1);
    EXPECT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, refs > 0), 1);
    data.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
    data.sphereModel = 1;
    data.constrained = 0;
    data.applySnsGain = 0;
  }
  // Lead fields of every source in [s][j][k] order after a full scan.
  std::vector<double> scan(int components) {
    EXPECT_EQ(data.prepare4VoxSnsLfdScan(components), 1);
    CMForwardqv model;
    model.data = &data;
    EXPECT_EQ(model.gridDewarLfd(&data), 1);
    EXPECT_EQ(data.postScanLfProcess(), 1);
    std::vector<double> out;
    for (int64_t s = 0; s < data.getNumSrc(); ++s) {
      for (int64_t j = 0; j < data.getNumSns(); ++j)
        for (int64_t k = 0; k < data.getNumLf(); ++k) out.push_back(data.getVoxSnsLfx4ID(s)->snsLf[j].lf[k]);
    }
    return out;
  }
  CMDTrialqv trial;
  CMDataForwardqv data;
};

double worstRelative(const std::vector<double>& a, const std::vector<double>& b, double factor = 1.0) {
  double scale = 0.0, worst = 0.0;
  for (double v : b) scale = std::max(scale, std::fabs(v));
  for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::fabs(a[i] - factor * b[i]) / (factor * scale));
  return worst;
}

}  // namespace

TEST(MDataForward, ComponentsBySphereModel) {
  struct Case {
    int model, components, tangential;
    int64_t numLf;
    int tangentialAfter;
  } cases[] = {{1, 0, 0, 1, 0}, {1, 7, 0, 3, 0}, {1, 2, 1, 2, 1}, {0, 2, 0, 2, 0},
               {2, 2, 1, 3, 0}, {3, 1, 1, 3, 0}, {4, 2, 1, 2, 1}, {9, 3, 0, 3, 0}};
  for (const Case& c : cases) {
    Store st;
    st.data.sphereModel = c.model;
    st.data.tangential = c.tangential;
    ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(c.components), 1) << c.model;
    EXPECT_EQ(st.data.getNumLf(), c.numLf) << c.model;
    EXPECT_EQ(st.data.tangential, c.tangentialAfter) << c.model;
    EXPECT_EQ(st.data.getNumSns(), 16);
    EXPECT_EQ(st.data.getVoxSnsLfx4ID(3)->snsLf[15].chnlID, 15);
  }
}

TEST(MDataForward, SphereChoicesAndCentring) {
  Store st;
  st.data.sphereModel = 0;  // the dewar centre
  st.data.centralized = 0;
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  ASSERT_EQ(st.data.fwChnl->updateDewarCnt(), 1);
  EXPECT_EQ(st.data.lfSphere.centreY, st.data.fwChnl->dewarSphere.centreY);
  EXPECT_EQ(st.data.lfSphere.sphereFlag1, 0);
  EXPECT_EQ(st.data.fwChnl->getMEGSns4ChnlID(3)->locSphP4[1], st.data.lfSphere.centreY);

  Store centred;
  ASSERT_EQ(centred.data.prepare4VoxSnsLfdScan(3), 1);
  EXPECT_EQ(centred.data.lfSphere.centreX, 0.0);
  EXPECT_EQ(centred.data.lfSphere.centreY, 0.0);
  const double* p = centred.data.getVoxSnsLfx4ID(0)->srcDipole.pos;
  EXPECT_DOUBLE_EQ(p[1], 25.0 - kCentre[1]);
  EXPECT_EQ(centred.data.fwPos->pos[0][1], 25.0);  // the positions themselves stay
  ASSERT_EQ(centred.data.postScanLfProcess(), 1);
  EXPECT_EQ(centred.data.lfSphere.centreY, 0.0);  // post-processing does not move it back
}

TEST(MDataForward, MatlabFrameAndBackEqualsTheDirectComputation) {
  for (int components : {3, 2}) {
    Store direct, matlab;
    direct.data.tangential = matlab.data.tangential = components == 2;
    matlab.data.coordConvention = 1;
    const std::vector<double> a = direct.scan(components);
    const std::vector<double> b = matlab.scan(components);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_LT(worstRelative(b, a), 1e-12) << components;
    EXPECT_EQ(matlab.data.getVoxSnsLfx4ID(2)->coordState, 0);
    EXPECT_EQ(matlab.data.fwChnl->coordState, 0);
  }
}

TEST(MDataForward, MetresGiveLeadFieldsAMillionTimesThoseOfMillimetres) {
  Store mm, m;
  m.data.toMetre = 1;
  m.data.unitFactor = 0.001;
  const std::vector<double> a = mm.scan(3);
  const std::vector<double> b = m.scan(3);
  EXPECT_LT(worstRelative(b, a, 1e6), 1e-12);
  // Restored to millimetres: positions, coils and spheres as before the scan.
  EXPECT_NEAR(m.data.getVoxSnsLfx4ID(5)->srcDipole.pos[2], mm.data.getVoxSnsLfx4ID(5)->srcDipole.pos[2], 1e-12);
  EXPECT_NEAR(m.data.fwChnl->getMEGSns4ChnlID(2)->getCoil(0)->coilRadius, 9.0, 1e-13);
}

TEST(MDataForward, PreparingAgainStartsFromTheSensorsAsTaken) {
  Store once, twice;
  twice.data.toMetre = 1;
  twice.data.unitFactor = 0.001;
  twice.data.coordConvention = 1;
  ASSERT_EQ(twice.data.prepare4VoxSnsLfdScan(3), 1);  // centred, Matlab frame, metres
  twice.data.toMetre = 0;
  twice.data.coordConvention = 0;
  const std::vector<double> a = once.scan(3);
  const std::vector<double> b = twice.scan(3);
  EXPECT_LT(worstRelative(b, a), 1e-12);
  EXPECT_NEAR(twice.data.fwChnl->getMEGSns4ChnlID(3)->getCoil(0)->posP4[1],
              once.data.fwChnl->getMEGSns4ChnlID(3)->getCoil(0)->posP4[1], 1e-12);
}

TEST(MDataForward, UnitChangesHappenOnceAndRestoreOnce) {
  Store st;
  st.data.toMetre = 0;
  st.data.unitFactor = 0.1;
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  const double before = st.data.getVoxSnsLfx4ID(1)->srcDipole.pos[0];
  const double coil = st.data.fwChnl->getMEGSns4ChnlID(0)->getCoil(1)->posP4[1];
  ASSERT_EQ(st.data._08changeSpatUnit4SrcSnsSphere_Meter(), 1);
  ASSERT_EQ(st.data._08changeSpatUnit4SrcSnsSphere_Meter(), 1);
  EXPECT_DOUBLE_EQ(st.data.getVoxSnsLfx4ID(1)->srcDipole.pos[0], before * 0.1);
  EXPECT_EQ(st.data.lfSphere.sphereFlag2, 2);
  ASSERT_EQ(st.data._28changeSpatUnit4SrcSnsSphere_MilliMeter(), 1);
  ASSERT_EQ(st.data._28changeSpatUnit4SrcSnsSphere_MilliMeter(), 1);
  EXPECT_DOUBLE_EQ(st.data.getVoxSnsLfx4ID(1)->srcDipole.pos[0], before);
  EXPECT_DOUBLE_EQ(st.data.fwChnl->getMEGSns4ChnlID(0)->getCoil(1)->posP4[1], coil);
  EXPECT_EQ(st.data.fwChnl->unitState, 0);
}

// The lead fields take the sign the samples carry: a channel whose samples were multiplied by
// its negative gain has its lead field turned with them, one whose samples were not keeps it,
// whatever the gain switch says; the gain step of the post-processing turns nothing again.
TEST(MDataForward, LeadFieldsFollowTheSignOfTheSamplesOnce) {
  Store plain(4);
  const std::vector<double> reference = plain.scan(3);
  for (int applySnsGain : {0, 1}) {
    SCOPED_TRACE(applySnsGain);
    CMDTrialqv trial;
    fwdtest::build(trial, fwdtest::helmet(4, kCentre, 100.0, 50.0, 0, 9.0));
    const double gains[4] = {1.0, -1.0, -1.0, 2.0};
    for (int j = 0; j < 4; ++j) {
      CMDChannelqv* ch = trial.getChannel(j);
      ch->getMEGSensorqv()->getSquidModel()->properGain = gains[j];
      if (j != 2) ASSERT_EQ(ch->applyMEGSnsrGainDir2Data(true), 1);  // channel 2's samples keep their sign
    }
    Store st(4);
    const CGrid3D g = smallGrid();
    CMDataForwardqv& data = st.data;
    ASSERT_EQ(data.initFwdPosGrd(&g), 1);
    ASSERT_EQ(data.initFwdChn(nullptr, &trial, 0, 0, 0), 1);
    data.applySnsGain = applySnsGain;
    const std::vector<double> lf = st.scan(3);
    ASSERT_EQ(lf.size(), reference.size());
    double scale = 0.0;
    for (double v : reference) scale = std::max(scale, std::fabs(v));
    // A turned normal turns the coil's integration ring in its plane as well: the rule's points
    // move, by far less than the sign.
    for (size_t i = 0; i < lf.size(); ++i) {
      const int64_t j = static_cast<int64_t>(i / 3) % 4;
      EXPECT_NEAR(lf[i], j == 1 ? -reference[i] : reference[i], 1e-3 * scale) << i;
    }
  }
}

TEST(MDataForward, GainStepChecksAndUnitLeadField) {
  Store st(4);
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  const double gains[4] = {1.0, -1.0, 0.0, 2.0};
  for (int j = 0; j < 4; ++j) st.data.fwChnl->getMEGSns4ChnlID(j)->getSquidModel()->totalGain = gains[j];
  st.data.setVoxSnsLfx2v(3.0);
  EXPECT_EQ(st.data._21ApplySnsGain(0), 0);  // switched off
  ASSERT_EQ(st.data._21ApplySnsGain(1), 1);
  const CFISrcSnsLf& h = *st.data.getVoxSnsLfx4ID(6);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(h.snsLf[j].lf[1], 3.0) << j;

  testsupport::MessageBoxRecorder boxes;
  st.data.setVoxSnsLfx2v(2.0);
  st.data.getVoxSnsLfx4ID(0)->snsLf[0].lf[0] = -4.0;
  ASSERT_EQ(st.data._22unitVoxSnsLf(1), 1);
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(0)->snsLf[0].lf[0], -1.0);
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(9)->snsLf[2].lf[2], 0.5);
  st.data.setVoxSnsLfx2v(0.0);
  EXPECT_EQ(st.data._22unitVoxSnsLf(1), 0);
  EXPECT_EQ(boxes.last(), CString("The range of leadfield is zero!"));
  EXPECT_EQ(st.data.normVoxSnsLfd_rootMeanSquare(), 0);
  EXPECT_EQ(boxes.last(), CString("RMS value in leadfields is smaller than zero!?"));
  st.data.setVoxSnsLfx2v(4.0);
  st.data.getVoxSnsLfx4ID(1)->snsLf[1].lf[1] = -8.0;
  ASSERT_EQ(st.data.normVoxSnsLfd_rootMeanSquare(), 1);
  double sum = 0.0;
  int count = 0;
  for (int64_t s = 0; s < st.data.getNumSrc(); ++s)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k, ++count) sum += std::pow(st.data.getVoxSnsLfx4ID(s)->snsLf[j].lf[k], 2);
  EXPECT_NEAR(sum / count, 1.0, 1e-14);
  EXPECT_EQ(st.data.rmsNormalised, 1);
}

TEST(MDataForward, StencilsPutSourcesOut) {
  testsupport::MessageBoxRecorder boxes;
  Store st;
  // Sensors all around, so that the dewar centre is the sphere centre.
  std::vector<fwdtest::Channel> around;
  for (int i = 0; i < 40; ++i) {
    const double y = 1.0 - 2.0 * (i + 0.5) / 40, r = std::sqrt(1 - y * y), a = 2.399963229728653 * i;
    const double u[3] = {r * std::cos(a), y, r * std::sin(a)};
    around.push_back(fwdtest::radialGradiometer(kCentre, u, 100.0, 50.0));
  }
  CMDTrialqv trial;
  fwdtest::build(trial, around);
  ASSERT_EQ(st.data.initFwdChn(nullptr, &trial, 0, 0, 0), 1);
  st.data.constrained = 1;
  st.data.sourceSphereDist = 1.0;
  // A grid point on the sphere centre, after centring, goes out; deep sources stay.
  CGrid3D g;
  g.width = 1;
  g.height = 5;
  g.depth = 1;
  g.startX = kCentre[0];
  g.startY = kCentre[1];
  g.startZ = kCentre[2];
  g.step = 22.5;
  g.getTotalGrid();
  ASSERT_EQ(st.data.initFwdPosGrd(&g), 1);
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  // Coils lie 100 mm from the centre; 16 mm is the least depth below the nearest coil.
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(0)->inUse, 0);  // at the centre
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(1)->inUse, 1);  // 22.5 mm up
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(3)->inUse, 1);  // 67.5 mm up: 32.5 mm below the coils
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(4)->inUse, 0);  // 90 mm up: within 16 mm of them
  EXPECT_EQ(boxes.count(), 0u);

  // The anatomical stencil: mode 104 keeps voxels marked 2, whatever their grey value.
  auto* v = new ANA_VOLMX;
  v->countX = v->countY = v->countZ = 2;
  v->stepX = v->stepY = v->stepZ = 100.0;
  v->originX = v->originY = v->originZ = -100.0;
  v->voxels.assign(8, 0x0FFF);
  v->voxels[(1 * 2 + 1) * 2 + 0] = 0x2000;  // (1, 1, 0): mark 2, grey 0
  v->testMode = 104;
  v->fidCheck = v->volumeSet = 1;
  st.data.attachAnaVolume(v);
  st.data.anatomicalScan = 1;
  st.data.sourceSphereDist = 0.0;
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  // Sources sit at x = 2, y = 45 .. 135, z = -3: voxel x 1, y 1, z 0.
  for (int s = 0; s < 5; ++s) EXPECT_EQ(st.data.getVoxSnsLfx4ID(s)->inUse, 1) << s;
  v->testMode = 103;  // mark 1 only: nothing qualifies
  EXPECT_EQ(st.data.prepare4VoxSnsLfdScan(3), 0);
  EXPECT_EQ(boxes.last(), CString("No qualified source cube!?"));
  v->fidCheck = 0;
  boxes.answer(IDNO);
  EXPECT_EQ(st.data._06stencilSrc2AnaVlm(nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("It seems MEG/EEG and MRI/CT are not well coregistered! Continue? "));
  v->voxels.resize(3);  // sizes that do not describe the voxels
  v->fidCheck = 1;
  EXPECT_EQ(st.data._06stencilSrc2AnaVlm(nullptr), 0);

  // The stencil of the lead fields measures its depth in the unit the copies are in.
  st.data.anatomicalScan = 0;
  st.data.constrained = 0;
  st.data.centralized = 0;
  st.data.toMetre = 1;
  st.data.unitFactor = 0.001;
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  st.data.setVoxSnsLfx2v(1.0);
  ASSERT_EQ(st.data._26stencilLf2dewar(), 1);
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(3)->snsLf[0].lf[0], 1.0);  // 32.5 mm below the coils
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(4)->snsLf[0].lf[0], 0.0);  // within 16 mm
}

TEST(MDataForward, LocalSpheresFittedToTheHeadShape) {
  Store st;
  st.data.sphereModel = 2;
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  // Without a head shape every sensor has the single sphere.
  EXPECT_EQ(st.data.fwChnl->getMEGSns4ChnlID(5)->locSphP4[3], 90.0);

  // A scalp of radius 88 mm about c: every local sphere is that sphere.
  const double c[3] = {1.0, 42.0, -2.0};
  std::vector<double> shape;
  for (const auto& u : fwdtest::helmetDirections(400))
    for (int k = 0; k < 3; ++k) shape.push_back(c[k] + 88.0 * u[k]);
  ASSERT_EQ(st.data.setHeadShape(shape.data(), 400), 1);
  Store fitted;
  fitted.data.setHeadShape(shape.data(), 400);
  fitted.data.sphereModel = 2;
  fitted.data.centralized = 0;
  ASSERT_EQ(fitted.data.prepare4VoxSnsLfdScan(3), 1);
  for (int j = 0; j < 16; ++j) {
    const double* s = fitted.data.fwChnl->getMEGSns4ChnlID(j)->locSphP4;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(s[k], c[k], 1e-8) << j;
    EXPECT_NEAR(s[3], 88.0, 1e-8);
  }
  EXPECT_NEAR(fitted.data.lfSphere.centreY, c[1], 1e-8);
}

TEST(MDataForward, AHeadShapeFitThatEnclosesTheCoilIsRefused) {
  // A scalp of radius 110 mm about the centre of coils at 100 mm models no head under them:
  // every sensor keeps the single sphere.
  std::vector<double> shape;
  for (const auto& u : fwdtest::helmetDirections(400))
    for (int k = 0; k < 3; ++k) shape.push_back(kCentre[k] + 110.0 * u[k]);
  Store st;
  st.data.setHeadShape(shape.data(), 400);
  st.data.sphereModel = 2;
  st.data.centralized = 0;
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  EXPECT_EQ(st.data._04setHeadShape2LocalSpheres(), 0);
  for (int j = 0; j < 16; ++j) EXPECT_EQ(st.data.fwChnl->getMEGSns4ChnlID(j)->locSphP4[3], 90.0) << j;
  EXPECT_EQ(st.data.lfSphere.radius, 90.0);
}

TEST(MDataForward, HolderAccessAndStepping) {
  Store st(4);
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  const int64_t n = st.data.getNumSrc();
  EXPECT_EQ(st.data.setCurrentVoxID(n), 0);
  ASSERT_EQ(st.data.setCurrentVoxID(0), 1);
  EXPECT_EQ(st.data.nextVoxID(0), n - 1);
  EXPECT_EQ(st.data.nextVoxID(1), 0);
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(-1), st.data.getVoxSnsLfx4ID(0));
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(n), nullptr);
  EXPECT_EQ(st.data.checkVoxSnsLfx4Lfd(3), 1);
  EXPECT_EQ(st.data.checkVoxSnsLfx4Lfd(2), 0);

  double*** lf = CAryVctMtxBasic::newMatrix3D(n, 4, 3, true);
  lf[2][3][1] = 6.5;
  ASSERT_EQ(st.data.setPPPVoxSnsLfx(lf, n, 4, 3), 1);
  CAryVctMtxBasic::freeMatrix3D(lf);
  CMMatrix2Dqv m(3, 4);
  ASSERT_EQ(st.data.getSrcSnsLf2LfSnM(2, &m), 1);
  EXPECT_EQ(m[1][3], 6.5);
  EXPECT_EQ(st.data.getCurrentVoxID(), 2);
  CMMatrix2Dqv small(2, 4);
  EXPECT_EQ(st.data.getSrcSnsLf2LfSnM(2, &small), 0);

  // vb from the decomposed lead fields.
  EXPECT_EQ(st.data.computVB2LfID3(), 0);  // not decomposed yet
  for (int64_t s = 0; s < n; ++s) {
    CFISrcSnsLf& h = *st.data.getVoxSnsLfx4ID(s);
    ASSERT_EQ(h.setleadfield2SVDu(), 1);
    h.svd->m_S[0] = 2.0, h.svd->m_S[1] = -1.0, h.svd->m_S[2] = 0.5;
    h.svd->m_decomposed = 1;
  }
  ASSERT_EQ(st.data.computVB2LfID3(), 1);
  EXPECT_EQ(st.data.getVoxSnsLfx4ID(2)->snsLf[3].vb, 6.5);

  // A grid whose count was never computed drops the holders even for the same count.
  CGrid3D g = smallGrid();
  g.total = 0;
  ASSERT_EQ(st.data.initFwdPosGrd(&g), 1);
  EXPECT_EQ(st.data.getVoxSnsLfx(), nullptr);
  EXPECT_EQ(st.data.initFwdPosGrd(nullptr), 0);
}

// A copy owns its own channel set (with its own sensor copies), positions, holders and
// anatomical volume, equal to the original's field by field and independent of it afterwards.
TEST(MDataForward, CopiesAreDeepEqualAndIndependent) {
  Store st(4);
  ASSERT_EQ(st.data.prepare4VoxSnsLfdScan(3), 1);
  CMDataForwardqv& a = st.data;
  a.getVoxSnsLfx4ID(2)->snsLf[1].lf[2] = 4.25;
  a.getVoxSnsLfx4ID(3)->inUse = 0;
  const double shape[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(a.setHeadShape(shape, 2), 1);
  auto* volume = new ANA_VOLMX;
  volume->countX = volume->countY = volume->countZ = 2;
  volume->voxels.assign(8, 7);
  a.attachAnaVolume(volume);
  a.anatomicalScan = 1;
  a.unitFactor = 0.1;
  a.coilSphereDist = 14.0;
  a.rmsNormalised = 1;
  a.curVoxID = 5;
  a.lfSphere.sphereFlag2 = 2;
  a.getFwChnl(false)->numCompensated = 2;
  a.getFwChnl(false)->shift[1] = 3.5;

  auto expectEqual = [&](const CMDataForwardqv& b) {
    ASSERT_NE(b.getVoxSnsLfx(), nullptr);
    EXPECT_NE(b.getVoxSnsLfx(), a.getVoxSnsLfx());
    EXPECT_EQ(b.getNumSrc(), a.getNumSrc());
    EXPECT_EQ(b.getNumSns(), a.getNumSns());
    EXPECT_EQ(b.getNumLf(), a.getNumLf());
    for (int64_t s = 0; s < a.getNumSrc(); ++s) {
      const CFISrcSnsLf &x = *a.getVoxSnsLfx4ID(s), &y = b.voxSnsLfx[s];
      ASSERT_EQ(y.numSns, x.numSns);
      EXPECT_EQ(y.inUse, x.inUse) << s;
      for (int d = 0; d < 3; ++d) EXPECT_EQ(y.srcDipole.pos[d], x.srcDipole.pos[d]) << s;
      for (int64_t j = 0; j < x.numSns; ++j) {
        EXPECT_EQ(y.snsLf[j].chnlID, x.snsLf[j].chnlID);
        for (int64_t k = 0; k < x.numLf; ++k) EXPECT_EQ(y.snsLf[j].lf[k], x.snsLf[j].lf[k]) << s << " " << j;
      }
    }
    EXPECT_EQ(b.curVoxID, 5);
    EXPECT_EQ(b.sphereModel, a.sphereModel);
    EXPECT_EQ(b.userSphere.centreX, a.userSphere.centreX);
    EXPECT_EQ(b.lfSphere.radius, a.lfSphere.radius);
    EXPECT_EQ(b.lfSphere.sphereFlag1, a.lfSphere.sphereFlag1);
    EXPECT_EQ(b.lfSphere.sphereFlag2, 2) << "the unit state travels with the copy";
    EXPECT_EQ(b.constrained, a.constrained);
    EXPECT_EQ(b.applySnsGain, a.applySnsGain);
    EXPECT_EQ(b.unitFactor, 0.1);
    EXPECT_EQ(b.coilSphereDist, 14.0);
    EXPECT_EQ(b.rmsNormalised, 1);
    EXPECT_FALSE(b.isBusy());
    EXPECT_EQ(b.getHeadShapeCount(), 2);
    // Channel set: its own records and sensor copies, the same dataset and trial.
    const CForwardChnlqv* xs = a.fwChnl;
    const CForwardChnlqv* ys = b.fwChnl;
    ASSERT_NE(ys, nullptr);
    EXPECT_NE(ys, xs);
    ASSERT_EQ(ys->numChnl, xs->numChnl);
    EXPECT_NE(ys->records, xs->records);
    EXPECT_EQ(ys->numMea, xs->numMea);
    EXPECT_EQ(ys->numRef, xs->numRef);
    EXPECT_EQ(ys->numCompensated, 2);
    EXPECT_EQ(ys->shift[1], 3.5);
    EXPECT_EQ(ys->trial, xs->trial);
    EXPECT_EQ(ys->coordState, xs->coordState);
    for (int64_t j = 0; j < xs->numChnl; ++j) {
      EXPECT_EQ(ys->records[j].type, xs->records[j].type);
      EXPECT_EQ(ys->records[j].chnlID, xs->records[j].chnlID);
      EXPECT_EQ(ys->records[j].valueScale, xs->records[j].valueScale);
      ASSERT_EQ(ys->records[j].sensor == nullptr, xs->records[j].sensor == nullptr);
      if (xs->records[j].sensor == nullptr) continue;
      EXPECT_NE(ys->records[j].sensor, xs->records[j].sensor);
      EXPECT_EQ(ys->records[j].sensor->getCoil(0)->posP4[0], xs->records[j].sensor->getCoil(0)->posP4[0]);
    }
    // Positions and volume.
    ASSERT_NE(b.fwPos, nullptr);
    EXPECT_NE(b.fwPos, a.fwPos);
    ASSERT_EQ(b.fwPos->numSrc, a.fwPos->numSrc);
    EXPECT_NE(b.fwPos->pos, a.fwPos->pos);
    EXPECT_EQ(b.fwPos->pos[4][2], a.fwPos->pos[4][2]);
    ASSERT_NE(b.anaVolume, nullptr);
    EXPECT_NE(b.anaVolume, a.anaVolume);
    EXPECT_EQ(b.anaVolume->voxels, a.anaVolume->voxels);
    EXPECT_EQ(b.anatomicalScan, 1);
  };

  CMDataForwardqv copy(a);
  expectEqual(copy);
  CMDataForwardqv assigned;
  ASSERT_EQ(assigned.initFwdPosGrd(&a.fwPos->grid), 1);  // something to replace
  assigned = a;
  expectEqual(assigned);

  // The original changes; the copies do not.
  a.getVoxSnsLfx4ID(2)->snsLf[1].lf[2] = -1.0;
  a.fwChnl->records[0].sensor->getCoil(0)->posP4[0] += 10.0;
  a.fwPos->pos[4][2] += 1.0;
  a.anaVolume->voxels[0] = 1;
  for (const CMDataForwardqv* b : {&copy, &assigned}) {
    EXPECT_EQ(b->getVoxSnsLfx4ID(2)->snsLf[1].lf[2], 4.25);
    EXPECT_NE(b->fwChnl->records[0].sensor->getCoil(0)->posP4[0], a.fwChnl->records[0].sensor->getCoil(0)->posP4[0]);
    EXPECT_NE(b->fwPos->pos[4][2], a.fwPos->pos[4][2]);
    EXPECT_EQ(b->anaVolume->voxels[0], 7);
  }

  // Self-assignment keeps everything; an empty store assigned empties the target.
  CMDataForwardqv& self = copy;
  copy = self;
  EXPECT_EQ(copy.getVoxSnsLfx4ID(2)->snsLf[1].lf[2], 4.25);
  EXPECT_NE(copy.anaVolume, nullptr);
  copy = CMDataForwardqv();
  EXPECT_EQ(copy.getVoxSnsLfx(), nullptr);
  EXPECT_EQ(copy.fwChnl, nullptr);
  EXPECT_EQ(copy.fwPos, nullptr);
  EXPECT_EQ(copy.anaVolume, nullptr);
  EXPECT_EQ(copy.getHeadShapeCount(), 0);
}
