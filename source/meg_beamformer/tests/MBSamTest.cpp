// The synthetic-aperture branch: signal-to-noise pairs from the coherence of the host's trial
// against NumPy, the SAM form and virtual sensors on a small MEG sphere set-up, source
// covariances, matrix sizing and the refusals.
#include "source/meg_beamformer/MBSam.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using inversefixture::Fixture;

// A SAM beamformer over the eeg58 lead fields whose host's coherence package holds the data
// covariance at time 1 of the active class (the noise covariance at times 0 and 2).
struct Bound {
  Bound() : fixture("eeg58"), ref("bf58") {
    if (!fixture.ok() || !ref.ok() || !inversefixture::loadLeadFields(fixture, store)) return;
    const CMMatrix2Dqv data = fixture.matrix("data_cov"), noise = fixture.matrix("noise_cov");
    CSnsCohDataqv* d = face.checkInitSnsCoh4Class(static_cast<int>(data.m_nRows), 3, 0, true);
    if (d == nullptr) return;
    for (int64_t t = 0; t < 3; ++t)
      if (!d->addMSnsSnsTimID(t == 1 ? &data : &noise, t)) return;
    face.currentKind = 0;
    host.snsCohFace = &face;
    host.timeInverse = &store;
    sam.host = &host;
    sam.timeInverse = &store;
    ok = true;
  }
  Fixture fixture;
  Fixture ref;
  CMDataTimeInverseqv store;
  CSnsCohFaceqv face;
  CMEGCxcSrcPrcsqv host;
  CMBSamqv sam;
  bool ok = false;
};

}  // namespace

TEST(MBSam, SignalToNoiseRatiosAgreeWithNumPyAndTheSamFormNeedsTheMegForwardModel) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error() << b.ref.error();
  const int64_t N = b.store.getNumVxl();
  const struct {
    int type;
    const char* golden;
  } forms[] = {{0, "bk20_ratio"}, {1, "bk20_matrix"}};
  for (const auto& f : forms) {
    b.sam.beamformerType = f.type;
    const CMMatrix2Dqv expect = b.ref.matrix(f.golden);
    double worst = 0.0;
    for (int64_t v = 0; v < N; ++v) {
      int count = 0;
      double out[2] = {0.0, 0.0};
      ASSERT_EQ(b.sam.caiBF02getSNR4SrcTim(v, 1, count, out), 2) << "voxel " << v;
      ASSERT_EQ(count, 2);
      double sum = 0.0, squares = 0.0;
      for (int k = 0; k < 3; ++k) {
        sum += expect[v][k];
        squares += expect[v][k] * expect[v][k];
      }
      worst = std::max({worst, std::abs(out[0] - sum) / sum, std::abs(out[1] - std::log(squares))});
    }
    EXPECT_LT(worst, 1e-9) << "type " << f.type;
  }

  // The SAM form needs the field of the oriented source from the MEG forward model: the
  // electrodes of this set-up have none, so it fails with 0 and leaves the pair alone.
  const int64_t src = static_cast<int64_t>(b.fixture.number("source"));
  b.sam.beamformerType = 2;
  {
    int count = 0;
    double out[2] = {7.0, 7.0};
    EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(src, 1, count, out), 0);
    EXPECT_EQ(out[0], 7.0);
  }

  // Two states: the noise covariance as control; the ratio forms give a finite pair, the SAM
  // form fails as above.
  b.sam.covSum[1] = b.fixture.matrix("noise_cov");
  b.sam.stateCov[1] = b.sam.covSum[1];
  for (int type : {0, 1, 2}) {
    b.sam.beamformerType = type;
    int count = 0;
    double out[2] = {0.0, 0.0};
    ASSERT_EQ(b.sam.caiBF02getSNR4SrcTim(src, 1, count, out), type == 2 ? 0 : 2) << "type " << type;
    EXPECT_TRUE(std::isfinite(out[0]) && std::isfinite(out[1])) << "type " << type;
  }
}

TEST(MBSam, RefusalsSourceCovariancesAndSizing) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error() << b.ref.error();
  int count = 0;
  double out[2] = {7.0, 7.0};
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(0, 3, count, out), 0);   // past the time points
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(0, -1, count, out), 0);  // before them
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(100000, 1, count, out), 0);
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(0, 1, count, nullptr), 0);
  b.face.currentKind = 1;  // a class without data
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(0, 1, count, out), 0);
  b.face.currentKind = 0;
  b.host.snsCohFace = nullptr;
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(0, 1, count, out), 0);
  EXPECT_EQ(out[0], 7.0);
  EXPECT_EQ(count, 0);
  b.host.snsCohFace = &b.face;
  // A control of another size than the voxel's sensors.
  b.sam.stateCov[1] = CMMatrix2Dqv(3, 3);
  b.sam.covSum[1] = CMMatrix2Dqv(3, 3);
  EXPECT_EQ(b.sam.caiBF02getSNR4SrcTim(0, 1, count, out), 0);
  // Weights for a state that does not exist.
  EXPECT_EQ(b.sam.computeGridWt1Select(0, 0, 3, count, out), 0);
  EXPECT_EQ(b.sam.computeGridWt1Select(0, 0, -1, count, out), 0);

  CMMatrix2Dqv A(2, 2), B(2, 2), C(3, 2);
  A[0][0] = 1.0, A[1][1] = 2.0, B[0][1] = 5.0;
  const struct {
    int add;
    double b00, b11;
  } signs[] = {{1, 1.0, 2.0}, {0, 0.0, 0.0}};  // subtracting returns B to where it was
  for (const auto& s : signs) {
    b.sam.addSourceCovariance = s.add;
    ASSERT_EQ(b.sam.addSrcLfCov2DataCov(&A, &B), 1);
    EXPECT_EQ(B[0][0], s.b00);
    EXPECT_EQ(B[1][1], s.b11);
    EXPECT_EQ(B[0][1], 5.0);
  }
  EXPECT_EQ(b.sam.addSrcLfCov2DataCov(nullptr, &B), 0);
  EXPECT_EQ(b.sam.addSrcLfCov2DataCov(&C, &B), 0);
  EXPECT_EQ(B[0][0], 0.0);

  // Sizing: a state with 100 samples of 58 sensors and 3 moment components.
  CMBSamqv fresh;
  {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(fresh.caiBF00bInitCohMtx4sigNos(&b.host), 0);
    EXPECT_EQ(boxes.last(), CString("Initializing data matrix error?!"));
  }
  fresh.sensorData[1].checkInit(100, 58);
  fresh.stateMoment[1].checkInit(100, 3);
  ASSERT_EQ(fresh.caiBF00bInitCohMtx4sigNos(&b.host), 1);
  EXPECT_EQ(fresh.host, &b.host);
  EXPECT_EQ(fresh.covSum[1].m_nRows, 58);
  EXPECT_EQ(fresh.weights[1].m_nCols, 3);
  EXPECT_EQ(fresh.sensorDataT[1].m_nCols, 100);
  EXPECT_EQ(fresh.momentData[1].m_nRows, 3);
  EXPECT_EQ(fresh.voxelLf.m_nRows, 58);
  EXPECT_EQ(fresh.voxelLfT.m_nRows, 3);
}

TEST(MBSam, PreparationsNeedTheirStatesAndWeightsNeedTheMegForwardModel) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error() << b.ref.error();
  b.host.activeStart = 0;
  b.host.activeEnd = 9;
  const int64_t S = b.store.getNumSns();
  b.sam.covSum[0] = b.fixture.matrix("data_cov");
  b.sam.covSum[1] = b.fixture.matrix("noise_cov");
  b.sam.sensorDataT[0].checkInit(S, 4);
  b.sam.sensorDataT[1].checkInit(S, 4);
  using Prepare = int (CMBSamqv::*)();
  const struct {
    const char* name;
    Prepare prepare;
    int states;  // needed
    int64_t values;
    const char* success;
  } forms[] = {
      {"rt 1", &CMBSamqv::rtSamMutiTrl1Cov1Select, 1, 4, "preparing for SAM rt 1 State has been done successfully"},
      {"rt 2", &CMBSamqv::rtSamMutiTrl1Cov2Select, 2, 4, "SAM rt 2 State has error"},  // no dataset
      {"block 1", &CMBSamqv::bkSamMutiTrl1Cov1Select, 1, 5, "preparing for  1 State has been done successfully"},
      {"block 2", &CMBSamqv::bkSamMutiTrl1Cov2Select, 2, 4, " preparing for SAM 2 States has been done successfully"}};
  for (const auto& f : forms) {
    for (int count = 0; count <= 2; ++count) {
      testsupport::MessageBoxRecorder boxes;
      b.sam.stateCount = count;
      const bool enough = count >= f.states;
      const bool expect = enough && std::string(f.name) != "rt 2";
      EXPECT_EQ((b.sam.*f.prepare)(), expect ? 1 : 0) << f.name << " with " << count;
      EXPECT_EQ(boxes.count(), enough ? 0u : 1u) << f.name << " with " << count;
      std::unique_ptr<CVolumSourcImagqv> image(b.sam.takeResultImage());
      EXPECT_EQ(image != nullptr, expect) << f.name << " with " << count;
      if (image) {
        EXPECT_EQ(image->getDataPts4Voxel(), f.values) << f.name;
        EXPECT_EQ(image->getTimeSliceTotal(), 4) << f.name;
      }
      if (enough) EXPECT_EQ(b.host.infoText, CString(f.success)) << f.name;
    }
  }

  // The weights need the MEG forward model's field of the oriented source: none for these
  // electrodes (no forward data), so both weight entries fail with 0.
  b.sam.stateCount = 1;
  ASSERT_EQ(b.sam.rtSamMutiTrl1Cov1Select(), 1);
  int count = 0;
  EXPECT_EQ(b.sam.computeGridWt1Select(0, 0, 0, count, nullptr), 0);
  EXPECT_EQ(b.sam.bkSamSrc1Select(0, nullptr, 0, count, nullptr), 0);
}

namespace {

const double kCentre[3] = {0.0, 40.0, 0.0};

// A SAM beamformer over the sphere-model lead fields of 24 radial gradiometers and 12 voxels
// (3 x 2 x 2, 15 mm apart), each voxel's lead field optionally divided by its root mean square.
// The host's forward model and data stay bound.
struct MegBound {
  explicit MegBound(bool normalise) {
    fwdtest::build(trial, fwdtest::helmet(24, kCentre, 100.0, 50.0));
    CGrid3D grid;
    grid.width = 3;
    grid.height = 2;
    grid.depth = 2;
    grid.startX = -20;
    grid.startY = 30;
    grid.startZ = -10;
    grid.step = 15;
    grid.getTotalGrid();
    if (forward.initFwdPosGrd(&grid) != 1 || forward.initFwdChn(nullptr, &trial, 0, 0, 1) != 1) return;
    forward.sphereModel = 1;
    forward.userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
    forward.constrained = 0;
    forward.tangential = 0;
    forward.applySnsGain = 0;
    host.forwardModel->useReferenceSensors = 0;
    if (forward.prepare4VoxSnsLfdScan(3) != 1 || host.forwardModel->gridDewarLfd(&forward) != 1) return;
    const int64_t V = forward.getNumSrc(), S = forward.getNumSns();
    if (!store.initSrcChbmLf(V, S, 3)) return;
    for (int64_t v = 0; v < V; ++v) {
      const CFISrcSnsLf* a = forward.getVoxSnsLfx4ID(v);
      CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
      r->copySrcInfo(a);
      double rms = 0.0;
      for (int64_t j = 0; j < S; ++j)
        for (int c = 0; c < 3; ++c) rms += a->snsLf[j].getLf(c) * a->snsLf[j].getLf(c);
      rms = normalise ? std::sqrt(rms / (3.0 * S)) : 1.0;
      for (int64_t j = 0; j < S; ++j) {
        r->snsLf[j].chnlID = a->snsLf[j].chnlID;
        r->snsLf[j].snsID = j;
        for (int c = 0; c < 3; ++c) r->snsLf[j].setLf(c, a->snsLf[j].getLf(c) / rms);
      }
    }
    host.fwdData = &forward;
    host.timeInverse = &store;
    host.activeStart = 0;
    host.activeEnd = 9;
    sam.host = &host;
    sam.timeInverse = &store;
    ok = true;
  }
  CMDTrialqv trial;
  CMDataForwardqv forward;
  CMDataTimeInverseqv store;
  CMEGCxcSrcPrcsqv host;
  CMBSamqv sam;
  bool ok = false;
};

}  // namespace

TEST(MBSam, VirtualSensorsGiveTheSourceAmplitudeWhateverTheLeadFieldScale) {
  // A tangential dipole at voxel 7 (sphere centre below it): the data covariance is its field's
  // outer product over a white floor.
  const int64_t src = 7;
  const double amplitude[4] = {1.0, -2.5, 0.0, 4.0};
  double courses[2][4] = {};
  const double moment = 1e-8;
  for (bool normalise : {false, true}) {
    MegBound b(normalise);
    ASSERT_TRUE(b.ok);
    const int64_t S = b.store.getNumSns();
    CFISrcSnsLf* r = b.store.getVxlSnsLf4VxlID(src);
    const double* p = r->srcDipole.pos;
    const double radial[3] = {p[0] - kCentre[0], p[1] - kCentre[1], p[2] - kCentre[2]};
    // q = radial x z, scaled to 10 nAm.
    double q[3] = {radial[1], -radial[0], 0.0};
    const double n = std::sqrt(q[0] * q[0] + q[1] * q[1]);
    for (double& c : q) c *= moment / n;
    MAGFIELD dip = r->srcDipole;
    for (int k = 0; k < 3; ++k) dip.mom[k] = q[k];
    CFISrcSnsLf* scratch = b.forward.getVoxSnsLfx4ID(0);  // the store holds its own copy
    ASSERT_EQ(b.host.forwardModel->dewarMeaSns60Q6B1m(&dip, &b.forward, -1, scratch), 1);
    double power = 0.0;
    for (int64_t k = 0; k < S; ++k) power += scratch->snsLf[k].bcmp * scratch->snsLf[k].bcmp;
    CMMatrix2Dqv C(S, S);
    for (int64_t i = 0; i < S; ++i) {
      for (int64_t k = 0; k < S; ++k) C[i][k] = scratch->snsLf[i].bcmp * scratch->snsLf[k].bcmp;
      C[i][i] += 0.01 * power / static_cast<double>(S);
    }
    b.sam.covSum[0] = C;
    b.sam.sensorDataT[0].checkInit(S, 4);
    b.sam.stateCount = 1;
    ASSERT_EQ(b.sam.rtSamMutiTrl1Cov1Select(), 1);
    std::unique_ptr<CVolumSourcImagqv> image(b.sam.takeResultImage());
    ASSERT_NE(image, nullptr);
    int count = 0;
    for (int64_t v = 0; v < b.store.getNumVxl(); ++v) ASSERT_EQ(b.sam.computeGridWt1Select(v, 0, 0, count, nullptr), 1);
    // The samples: the four amplitudes of the field of 10 nAm in the orientation the weights
    // chose, from the forward model alone.
    for (int k = 0; k < 3; ++k) dip.mom[k] = moment * r->srcDipole.mom[k];
    ASSERT_EQ(b.host.forwardModel->dewarMeaSns60Q6B1m(&dip, &b.forward, -1, scratch), 1);
    for (int64_t k = 0; k < S; ++k)
      for (int j = 0; j < 4; ++j) b.sam.sensorDataT[0][k][j] = amplitude[j] * scratch->snsLf[k].bcmp;
    ASSERT_EQ(b.sam.srcScan1StateR(0, nullptr, image.get()), 1);
    const int64_t N = image->getSizeWHD(), g = image->getDataPts4Voxel();
    for (int j = 0; j < 4; ++j) {
      const double* block = image->getTimeVoxelPt() + (j * N + src) * g;
      courses[normalise][j] = block[3];
      for (int c = 0; c < 3; ++c) EXPECT_EQ(block[c], r->srcDipole.mom[c]);
    }

    // More samples than slices, a state that does not exist: 0.
    b.sam.sensorDataT[0].checkInit(S, 5);
    EXPECT_EQ(b.sam.srcScan1StateR(0, nullptr, image.get()), 0);
    EXPECT_EQ(b.sam.srcScan1StateR(3, nullptr, image.get()), 0);

    // The SAM form's power over noise, from the covariance as the coherence of the active class,
    // peaks at the source.
    CSnsCohFaceqv face;
    CSnsCohDataqv* d = face.checkInitSnsCoh4Class(static_cast<int>(S), 3, 0, true);
    ASSERT_NE(d, nullptr);
    CMMatrix2Dqv coh = C;
    for (int64_t i = 0; i < S; ++i)
      for (int64_t k = 0; k < S; ++k) coh[i][k] /= power;
    for (int64_t t = 0; t < 3; ++t) ASSERT_TRUE(d->addMSnsSnsTimID(&coh, t));
    face.currentKind = 0;
    b.host.snsCohFace = &face;
    b.sam.beamformerType = 2;
    b.sam.stateCov[1].cleanMatrixData();  // one state
    int64_t peak = -1;
    double best = -1.0;
    for (int64_t v = 0; v < b.store.getNumVxl(); ++v) {
      double out[2] = {0.0, 0.0};
      ASSERT_EQ(b.sam.caiBF02getSNR4SrcTim(v, 1, count, out), 2) << "voxel " << v;
      ASSERT_TRUE(out[0] > 0.0 && std::isfinite(out[0])) << "voxel " << v;
      if (out[0] > best) best = out[0], peak = v;
    }
    EXPECT_EQ(peak, src) << normalise;

    // Without forward data or a forward model the field cannot be computed: 0.
    b.host.fwdData = nullptr;
    EXPECT_EQ(b.sam.computeGridWt1Select(src, 0, 0, count, nullptr), 0);
    b.host.fwdData = &b.forward;
    b.host.forwardModel.reset();
    EXPECT_EQ(b.sam.bkSamSrc1Select(src, nullptr, 0, count, nullptr), 0);
  }
  // The unit-gain weights give back the amplitude times the moment of a source in their own
  // orientation, with stored or normalised lead fields alike.
  for (int normalise : {0, 1})
    for (int j = 0; j < 4; ++j)
      EXPECT_NEAR(courses[normalise][j], amplitude[j] * moment, 1e-9 * moment) << normalise << " sample " << j;
}

TEST(MBSam, OwnLeadFieldsAreACopyOfTheHostsStoreNeverTheStoreItself) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error() << b.ref.error();
  CMBSamqv sam;
  EXPECT_EQ(sam.caiBF00aInitSrcSnsLfd4SigNos(&b.host), 0);  // the host has no forward data
  CMDataForwardqv forward;
  b.host.fwdData = &forward;
  // Bound to the host's own store, the copy must not overwrite it.
  sam.timeInverse = b.host.timeInverse;
  ASSERT_EQ(sam.caiBF00aInitSrcSnsLfd4SigNos(nullptr), 1);
  ASSERT_NE(sam.timeInverse, b.host.timeInverse);
  EXPECT_TRUE(sam.ownsTimeInverse);
  const CMDataTimeInverseqv& copy = *sam.timeInverse;
  ASSERT_EQ(copy.getNumVxl(), b.store.getNumVxl());
  ASSERT_EQ(copy.getNumSns(), b.store.getNumSns());
  for (int64_t v = 0; v < b.store.getNumVxl(); v += 7) {
    const CFISrcSnsLf* x = b.store.getVxlSnsLf4VxlID(v);
    const CFISrcSnsLf* y = copy.getVxlSnsLf4VxlID(v);
    ASSERT_EQ(y->numSns, x->numSns);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(y->srcDipole.pos[k], x->srcDipole.pos[k]);
    for (int64_t s = 0; s < x->numSns; ++s) {
      EXPECT_EQ(y->snsLf[s].chnlID, x->snsLf[s].chnlID);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(y->snsLf[s].getLf(c), x->snsLf[s].getLf(c)) << v << " " << s;
    }
  }
  // The host's store is still whole.
  EXPECT_NE(b.store.getVxlSnsLf4VxlID(0)->snsLf[0].getLf(0), 0.0);
}

TEST(MBSam, OwnLeadFieldsFromTheForwardDataFollowTheInverseSensorIndices) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error() << b.ref.error();
  const int64_t nVox = b.store.getNumVxl(), nSns = b.store.getNumSns();
  CMDataForwardqv forward;
  CGrid3D grid;
  grid.width = nVox;
  grid.height = grid.depth = 1;
  grid.step = 10.0;
  grid.endX = grid.step * nVox;
  grid.endY = grid.endZ = grid.step;
  ASSERT_EQ(forward.initFwdPosGrd(&grid), 1);
  forward.numSns = nSns;
  ASSERT_EQ(forward.initVoxSnsLfx(nVox, nSns, 3), 1);
  for (int64_t v = 0; v < nVox; ++v)
    for (int64_t j = 0; j < nSns; ++j) {
      CFISnsLf& r = forward.getVoxSnsLfx()[v].snsLf[j];
      r.chnlID = j;
      r.snsID = j;
      r.chnlID2 = nSns - 1 - j;
      for (int c = 0; c < 3; ++c) r.lf[c] = 1000.0 * v + 10.0 * j + c;
    }
  // Voxel 7's inverse entries name the forward sensors in another order.
  CFISrcSnsLf* seven = b.store.getVxlSnsLf4VxlID(7);
  for (int64_t k = 0; k < nSns; ++k) seven->snsLf[k].snsID = (7 * k) % nSns;
  CMBSamqv sam;
  EXPECT_EQ(sam.zcaiBF00aInitSrcSnsLfd4SigNos_fwd(&b.host), 0);  // no forward data yet
  b.host.fwdData = &forward;
  ASSERT_EQ(sam.zcaiBF00aInitSrcSnsLfd4SigNos_fwd(nullptr), 1);
  ASSERT_NE(sam.timeInverse, b.host.timeInverse);
  const CMDataTimeInverseqv& copy = *sam.timeInverse;
  EXPECT_EQ(copy.m_nReservedIdx, 8);
  EXPECT_EQ(b.host.progressCaption, CString("Preparing beam sensor leadfield : "));
  ASSERT_EQ(copy.getNumVxl(), nVox);
  ASSERT_EQ(copy.getNumSns(), nSns);
  for (int64_t v : {int64_t{0}, int64_t{7}, nVox - 1}) {
    const CFISrcSnsLf* x = b.store.getVxlSnsLf4VxlID(v);
    const CFISrcSnsLf* y = copy.getVxlSnsLf4VxlID(v);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(y->srcDipole.pos[k], x->srcDipole.pos[k]);
    for (int64_t k = 0; k < nSns; ++k) {
      const int64_t j = x->snsLf[k].snsID;
      EXPECT_EQ(y->snsLf[k].chnlID, j);
      EXPECT_EQ(y->snsLf[k].chnlID2, nSns - 1 - j);
      for (int c = 0; c < 3; ++c) ASSERT_EQ(y->snsLf[k].getLf(c), 1000.0 * v + 10.0 * j + c) << v << " " << k;
    }
  }
  // An inverse entry naming a forward sensor that does not exist.
  seven->snsLf[3].snsID = nSns;
  EXPECT_EQ(sam.zcaiBF00aInitSrcSnsLfd4SigNos_fwd(nullptr), 0);
}

TEST(MBSam, ControlCoherenceCoursesAreThePairsCoherenceInTheStateCountsClass) {
  Bound b;
  ASSERT_TRUE(b.ok) << b.fixture.error() << b.ref.error();
  const CMMatrix2Dqv data = b.fixture.matrix("data_cov"), noise = b.fixture.matrix("noise_cov");
  const int64_t n = data.m_nRows;
  CSnsCohDataqv* control = b.face.checkInitSnsCoh4Class(static_cast<int>(n), 4, 1, true);
  ASSERT_NE(control, nullptr);
  for (int64_t t = 0; t < 4; ++t) ASSERT_TRUE(control->addMSnsSnsTimID(t % 2 ? &data : &noise, t));
  CFISrcSnsLf* r = b.store.getVxlSnsLf4VxlID(11);
  for (int64_t k = 0; k < r->numSns; ++k) r->snsLf[k].chnlID2 = (r->snsLf[k].chnlID + 5) % n;

  b.sam.stateCount = 1;
  ASSERT_EQ(b.sam.caiBF01GetMtxCohCtl4Src(11), 1);
  const CMMatrix2Dqv& c = b.sam.stateCov[1];
  ASSERT_EQ(c.m_nRows, 4);
  ASSERT_EQ(c.m_nCols, r->numSns);
  for (int64_t t = 0; t < 4; ++t)
    for (int64_t k = 0; k < r->numSns; ++k)
      ASSERT_EQ(c[t][k], (t % 2 ? data : noise)[r->snsLf[k].chnlID][r->snsLf[k].chnlID2]) << t << " " << k;

  // Refusals: the states and classes that do not exist, no class data, an unpaired entry.
  const struct {
    int states;
    int64_t partner;
  } refused[] = {{0, 1}, {-1, 1}, {3, 1}, {4, 1}, {2, 1}, {1, -1}, {1, 58}};
  for (const auto& q : refused) {
    b.sam.stateCov[1] = CMMatrix2Dqv(2, 2);
    b.sam.stateCount = q.states;
    r->snsLf[6].chnlID2 = q.partner;
    EXPECT_EQ(b.sam.caiBF01GetMtxCohCtl4Src(11), 0) << q.states << " " << q.partner;
    // Emptied only when there are no states; untouched otherwise.
    EXPECT_EQ(b.sam.stateCov[1].m_nRows, q.states <= 0 ? 0 : 2) << q.states;
  }
  b.sam.stateCount = 1;
  r->snsLf[6].chnlID2 = 1;
  EXPECT_EQ(b.sam.caiBF01GetMtxCohCtl4Src(100000), 0);
  b.host.snsCohFace = nullptr;
  EXPECT_EQ(b.sam.caiBF01GetMtxCohCtl4Src(11), 0);
}
