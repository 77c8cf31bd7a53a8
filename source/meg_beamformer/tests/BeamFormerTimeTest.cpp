// The time-domain beamformer against MNE-Python and NumPy on the eeg58 fixture (weights, the
// loaded covariance inverse, the block scans), the rank-2 MEG lead fields of ctf75, the noise
// bandwidth against SciPy, and the refusals and edge cases of the scans.
#include "source/meg_beamformer/BeamFormerTime.h"

#include "dataset/megdata/MEGDataqv.h"
#include "outside/matrix_work/SFFMatrix.h"
#include "source/meg_beamformer/MEGBeamformerFace.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using inversefixture::Fixture;

// A host and a beamformer bound to the lead fields of a fixture, with the data covariance as the
// active state and the noise covariance as the control.
struct Bound {
  explicit Bound(const char* name, const char* active = "data_cov", const char* control = "noise_cov")
      : fixture(name) {
    if (!fixture.ok() || !inversefixture::loadLeadFields(fixture, store)) return;
    host.timeInverse = &store;
    host.activeStart = 0;
    host.activeEnd = 99;
    bf.host = &host;
    bf.timeInverse = &store;
    bf.covSum[0] = fixture.matrix(active);
    bf.covSum[1] = fixture.matrix(control);
    bf.stateCount = 2;
    ok = bf.covSum[0].m_nRows == store.getNumSns();
  }
  Fixture fixture;
  CMDataTimeInverseqv store;
  CMEGCxcSrcPrcsqv host;
  CBeamFormerTimeqv bf;
  bool ok = false;
};

CMMatrix2Dqv voxelLf(const CFISrcSnsLf* r) {
  CMMatrix2Dqv L(r->numSns, r->numLf);
  for (int64_t s = 0; s < r->numSns; ++s)
    for (int64_t k = 0; k < r->numLf; ++k) L[s][k] = r->snsLf[s].lf[k];
  return L;
}

double relativeDistance(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0.0, n = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    d += (a[i] - b[i]) * (a[i] - b[i]);
    n += b[i] * b[i];
  }
  return std::sqrt(d / n);
}

int64_t argmax(const double* v, int64_t n, int64_t stride) {
  int64_t best = 0;
  for (int64_t i = 1; i < n; ++i)
    if (v[i * stride] > v[best * stride]) best = i;
  return best;
}

}  // namespace

TEST(BeamFormerTime, LoadedInverseAndWeightsAgreeWithMne) {
  Bound b("eeg58");
  ASSERT_TRUE(b.ok) << b.fixture.error();
  Fixture ref("bf58");
  ASSERT_TRUE(ref.ok()) << ref.error();
  // The average-referenced covariance is singular; loading alone would still leave the
  // reference direction in the inverse, so it is inverted on its rank subspace as MNE does.
  CMMatrix2Dqv Cinv;
  ASSERT_EQ(CBeamFormerTime01Data::invertLoadedCov(b.bf.covSum[0], Cinv), 1);
  const CMMatrix2Dqv expect = ref.matrix("inv_cov_reg");
  const int64_t S = b.store.getNumSns();
  std::vector<double> got, want;
  for (int64_t r = 0; r < S; ++r)
    for (int64_t c = 0; c < S; ++c) {
      got.push_back(Cinv[r][c]);
      want.push_back(expect[r][c]);
    }
  EXPECT_LT(relativeDistance(got, want), 1e-9);

  const CMMatrix2Dqv mne = ref.matrix("lcmv_weights");  // 3N x S, applied to sensor data
  got.clear();
  want.clear();
  double worstGain = 0.0;
  for (int64_t v = 0; v < b.store.getNumVxl(); ++v) {
    CMMatrix2Dqv L = voxelLf(b.store.getVxlSnsLf4VxlID(v)), W;
    ASSERT_EQ(b.bf.getMtxW4CiL_LtCiL(&L, &Cinv, &W), 1) << "voxel " << v;
    ASSERT_EQ(W.m_nRows, S);
    for (int k = 0; k < 3; ++k)
      for (int64_t s = 0; s < S; ++s) {
        got.push_back(W[s][k]);
        want.push_back(mne[3 * v + k][s]);
      }
    // Unit gain: W^T L = I.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double g = 0.0;
        for (int64_t s = 0; s < S; ++s) g += W[s][i] * L[s][j];
        worstGain = std::max(worstGain, std::abs(g - (i == j ? 1.0 : 0.0)));
      }
  }
  EXPECT_LT(relativeDistance(got, want), 1e-9);
  EXPECT_LT(worstGain, 1e-9);

  // The weights over the volume leave the last voxel's in the fifth matrix of record 1; a voxel
  // over fewer sensors than the covariance stops them.
  ASSERT_EQ(b.bf.setWt02CiL_LtCiL2DataInv(&Cinv), 1);
  const int64_t last = b.store.getNumVxl() - 1;
  const CMMatrix2Dqv& W = b.bf.bfData[1].m[4];
  ASSERT_EQ(W.m_nRows, S);
  for (int k = 0; k < 3; ++k)
    for (int64_t s = 0; s < S; ++s) EXPECT_NEAR(W[s][k], mne[3 * last + k][s], 1e-9 * std::abs(mne[3 * last + k][s]) + 1e-12);
  b.store.getVxlSnsLf4VxlID(7)->numSns = S - 1;
  EXPECT_EQ(b.bf.setWt02CiL_LtCiL2DataInv(&Cinv), 0);
  b.store.getVxlSnsLf4VxlID(7)->numSns = S;
}

TEST(BeamFormerTime, BlockScansAgreeWithNumPyAndTheMatrixFormFindsTheSource) {
  struct Case {
    int method;
    int perMoment;
    const char* reference;
    bool diagonalOfMatrix;
  };
  const Case cases[] = {{1, 1, "bk20_ratio", false}, {1, 0, "bk20_matrix", true}, {0, 1, "bk10_ratio", false}};
  Fixture ref("bf58");
  ASSERT_TRUE(ref.ok()) << ref.error();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    Bound b("eeg58");
    ASSERT_TRUE(b.ok);
    testsupport::MessageBoxRecorder boxes;
    b.host.scanMethod = c.method;
    b.bf.perMomentVariant = c.perMoment;
    ASSERT_EQ(b.bf.bkxGridScanMutiTrl2Cov(), 1) << boxes.last().toUtf8();
    std::unique_ptr<CVolumSourcImagqv> image(b.bf.takeResultImage());
    ASSERT_TRUE(image);
    const int64_t nVox = b.store.getNumVxl();
    ASSERT_EQ(image->getDataPts4Voxel(), 5);
    ASSERT_EQ(image->getSizeWHD(), nVox);
    const double* values = image->getTimeVoxelPt();
    const CMMatrix2Dqv expect = ref.matrix(c.reference);
    std::vector<double> got, want;
    for (int64_t v = 0; v < nVox; ++v) {
      double sum = 0.0, squares = 0.0;
      for (int k = 0; k < 3; ++k) {
        got.push_back(values[v * 5 + k]);
        want.push_back(expect[v][k]);
        sum += expect[v][k];
        squares += expect[v][k] * expect[v][k];
      }
      EXPECT_NEAR(values[v * 5 + 3], sum, 1e-10 * std::abs(sum));
      EXPECT_NEAR(values[v * 5 + 4], std::log(squares), 1e-10);
    }
    EXPECT_LT(relativeDistance(got, want), 1e-10);
    if (c.diagonalOfMatrix) {
      // The trace of (L^T Ci L)(L^T Ci^2 L)^-1 peaks where MNE's max-power unit-noise-gain
      // power does: at the simulated dipole.
      const int64_t peak = argmax(values + 3, nVox, 5);
      EXPECT_EQ(peak, static_cast<int64_t>(ref.number("ung_peak")));
      EXPECT_EQ(peak, static_cast<int64_t>(b.fixture.number("source")));
    }
    EXPECT_EQ(boxes.count(), 0u);
  }
}

TEST(BeamFormerTime, ScanMethodsNeedTheirStatesAndFailedScansKeepNoImage) {
  struct Case {
    int method;
    int states;
    int result;
    const char* box;
    const char* info;
  };
  const Case cases[] = {
      {1, 1, 1, nullptr, "LCMVB bk20 has been done successfully"},
      {0, 1, 0, "Please select a control time-window for estimating noise!", "LCMVB bk11 meet error"},
      {2, 1, 0, "Please select a control time-window for estimating noise!", "LCMVB bk30 meet error"},
      {-1, 2, 1, nullptr, "LCMVB bk30 has been done successfully"},
      {1, 0, 0, "Please select a active time-window for estimating sources!", "LCMVB bk20 meet error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Bound b("eeg58");
    ASSERT_TRUE(b.ok);
    testsupport::MessageBoxRecorder boxes;
    b.host.scanMethod = c.method;
    b.bf.stateCount = c.states;
    EXPECT_EQ(b.bf.bkxGridScanMutiTrl2Cov(), c.result);
    EXPECT_EQ(b.host.infoText.toUtf8(), std::string(c.info));
    std::unique_ptr<CVolumSourcImagqv> image(b.bf.takeResultImage());
    EXPECT_EQ(image != nullptr, c.result == 1);
    if (c.box != nullptr) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().toUtf8(), std::string(c.box));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
      EXPECT_EQ(image->getSamName().toUtf8(), "LCMV");
    }
  }
  // An empty window fails the data check before any image is made; a voxel over other sensors
  // than the covariance fails the scan.
  Bound b("eeg58");
  ASSERT_TRUE(b.ok);
  testsupport::MessageBoxRecorder boxes;
  b.host.activeEnd = -1;
  EXPECT_EQ(b.bf.bk20GridScan(), 0);
  EXPECT_EQ(boxes.texts().front().toUtf8(), "Too few selections for source localization!");
  EXPECT_EQ(boxes.last().toUtf8(), "Initializing scan error!");
  b.host.activeEnd = 10;
  b.bf.covSum[0].checkInit(5, 5);
  EXPECT_EQ(b.bf.bk20GridScan(), 0);
  EXPECT_EQ(b.bf.takeResultImage(), nullptr);
}

TEST(BeamFormerTime, RealTimeVoxelsAgreeWithNumPy) {
  struct Case {
    int method;
    int perMoment;
    const char* reference;
    const char* info;
  };
  const Case cases[] = {{0, 1, "rt10_ratio", "preparing for  rt10 has been done successfully"},
                        {1, 1, "rt20_ratio", " Preparing for Beamformer rt11 has been done successfully"},
                        {1, 0, "rt20_matrix", " Preparing for Beamformer rt11 has been done successfully"},
                        {2, 1, "rt30_ratio", "Preparing Beamformer rt30 has been done successfully"}};
  Fixture ref("bf58");
  ASSERT_TRUE(ref.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    Bound b("eeg58");
    ASSERT_TRUE(b.ok);
    testsupport::MessageBoxRecorder boxes;
    b.host.scanMethod = c.method;
    b.bf.perMomentVariant = c.perMoment;
    b.bf.sensorDataT[0].checkInit(b.store.getNumSns(), 30);
    ASSERT_EQ(b.bf.rtxgridSrcScanMutiTrl2OneCov(), 1) << boxes.last().toUtf8();
    EXPECT_EQ(b.host.infoText.toUtf8(), std::string(c.info));
    std::unique_ptr<CVolumSourcImagqv> image(b.bf.takeResultImage());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getTimeSliceTotal(), 30);
    EXPECT_EQ(image->getDataPts4Voxel(), 5);
    // The data matrix: the three fixture fields as columns.
    const CMMatrix2Dqv fields = b.fixture.matrix("fields");
    CMMatrix2Dqv B(fields.m_nCols, fields.m_nRows);
    for (int64_t i = 0; i < fields.m_nRows; ++i)
      for (int64_t j = 0; j < fields.m_nCols; ++j) B[j][i] = fields[i][j];
    const CMMatrix2Dqv expect = ref.matrix(c.reference);
    std::vector<double> got, want;
    int unused = 0;
    for (int64_t v = 0; v < b.store.getNumVxl(); ++v) {
      const int ok = c.method == 0   ? b.bf.rt10aComputVox(v, &B, 0, unused, nullptr)
                     : c.method == 1 ? b.bf.rt20aComputVox(v, &B, 0, unused, nullptr)
                                     : b.bf.rt30aComputVox(v, &B, 0, unused, nullptr);
      ASSERT_EQ(ok, 1) << "voxel " << v;
      for (int k = 0; k < 3; ++k) {
        got.push_back(b.bf.bfData[0].m[3][k][k]);
        want.push_back(expect[v][k]);
      }
    }
    EXPECT_LT(relativeDistance(got, want), 1e-10);
  }
  // The two-state preparations refuse a single state.
  Bound b("eeg58");
  ASSERT_TRUE(b.ok);
  testsupport::MessageBoxRecorder boxes;
  b.bf.stateCount = 1;
  b.host.scanMethod = 0;
  b.bf.sensorDataT[0].checkInit(b.store.getNumSns(), 30);
  EXPECT_EQ(b.bf.rtxgridSrcScanMutiTrl2OneCov(), 0);
  EXPECT_EQ(boxes.last().toUtf8(), "Please select an active and control time-windows for source estimation!");
  EXPECT_EQ(b.host.infoText.toUtf8(), "LCMVBF rt10 has error");
  EXPECT_EQ(b.bf.takeResultImage(), nullptr);
}

TEST(BeamFormerTime, ScansAreBitwiseEqualForOneAndEightThreads) {
  std::vector<double> results[2];
  const int threads[2] = {1, 8};
  const int previous = CSFFMatrix06Multiply2D::setThreadCount(1);
  for (int t = 0; t < 2; ++t) {
    CSFFMatrix06Multiply2D::setThreadCount(threads[t]);
    Bound b("eeg58");
    ASSERT_TRUE(b.ok);
    b.bf.perMomentVariant = 0;
    ASSERT_EQ(b.bf.bk20GridScan(), 1);
    std::unique_ptr<CVolumSourcImagqv> image(b.bf.takeResultImage());
    results[t].assign(image->getTimeVoxelPt(), image->getTimeVoxelPt() + image->getSizeWHD() * 5);
  }
  CSFFMatrix06Multiply2D::setThreadCount(previous);
  ASSERT_EQ(results[0].size(), results[1].size());
  EXPECT_EQ(std::memcmp(results[0].data(), results[1].data(), results[0].size() * sizeof(double)), 0);
}

TEST(BeamFormerTime, RankTwoMegLeadFieldsKeepUnitGainOnTheirRange) {
  // In a sphere a radial dipole is silent: L^T Ci L is singular, and its pseudo-inverse gives
  // weights with W^T L the projector onto the tangential plane, all finite.
  Bound b("ctf75", "cov1", "cov2");
  ASSERT_TRUE(b.ok) << b.fixture.error();
  CMMatrix2Dqv Cinv;
  ASSERT_EQ(CBeamFormerTime01Data::invertLoadedCov(b.bf.covSum[0], Cinv), 1);
  const int64_t S = b.store.getNumSns();
  for (int64_t v = 0; v < b.store.getNumVxl(); ++v) {
    CMMatrix2Dqv L = voxelLf(b.store.getVxlSnsLf4VxlID(v)), W;
    ASSERT_EQ(b.bf.getMtxW4CiL_LtCiL(&L, &Cinv, &W), 1);
    double G[3][3], trace = 0.0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double g = 0.0;
        for (int64_t s = 0; s < S; ++s) g += W[s][i] * L[s][j];
        ASSERT_TRUE(std::isfinite(g));
        G[i][j] = g;
      }
    for (int i = 0; i < 3; ++i) {
      trace += G[i][i];
      for (int j = 0; j < 3; ++j) {
        double gg = 0.0;
        for (int k = 0; k < 3; ++k) gg += G[i][k] * G[k][j];
        EXPECT_NEAR(gg, G[i][j], 1e-8) << "voxel " << v;  // a projector
        EXPECT_NEAR(G[i][j], G[j][i], 1e-8);
      }
    }
    EXPECT_NEAR(trace, 2.0, 1e-8) << "voxel " << v;
  }
}

TEST(BeamFormerTime, NoiseBandwidthAgreesWithSciPy) {
  struct Case {
    int low, high;
    double lowHz, highHz, rate;
  };
  // The cases of scripts/make_beamformer_goldens.py, in its order.
  const Case cases[] = {{1, 1, 30.0, 4.0, 1000.0}, {0, 1, 0.0, 4.0, 1000.0}, {1, 0, 30.0, 0.0, 1000.0},
                        {1, 1, 70.0, 1.0, 600.0}, {1, 0, 100.0, 0.0, 600.0}};
  Fixture ref("bf58");
  ASSERT_TRUE(ref.ok());
  const double* expect = ref.values("bandwidth");
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    CMEGDataqv data;
    data.getMEGRecordInfoqv()->sampleRate = c.rate;
    CFilterDcLtSettingqv* f = data.getFilterDcLtSettingqv();
    f->lowPassOn = c.low;
    f->highPassOn = c.high;
    f->lowPassHz = c.lowHz;
    f->highPassHz = c.highHz;
    EXPECT_NEAR(CBeamFormer00::getSamBWFreq(&data), expect[i], 1e-6 * expect[i]) << "case " << i;
  }
  // Inconsistent corners give 0; without a dataset 1; without any filter the whole band.
  CMEGDataqv data;
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  CFilterDcLtSettingqv* f = data.getFilterDcLtSettingqv();
  f->lowPassOn = f->highPassOn = 1;
  f->lowPassHz = 10.0;
  f->highPassHz = 20.0;
  EXPECT_EQ(CBeamFormer00::getSamBWFreq(&data), 0.0);
  f->lowPassHz = 600.0;
  EXPECT_EQ(CBeamFormer00::getSamBWFreq(&data), 0.0);
  EXPECT_EQ(CBeamFormer00::getSamBWFreq(nullptr), 1.0);
  f->lowPassOn = f->highPassOn = 0;
  EXPECT_NEAR(CBeamFormer00::getSamBWFreq(&data), 500.0, 1e-9);
}

TEST(BeamFormerTime, NamesIndicesAndZeroDenominators) {
  CBeamFormerTimeqv bf;
  const char* names[] = {"LCMV", "pseudo Z", "pseudo T", "Source Power", "Ideal Source", "Unknown", "Unknown",
                         "Unknown", "Unknown", "Unknown"};
  for (int t = -1; t < 9; ++t) {
    bf.beamformerType = t;
    EXPECT_EQ(bf.getBeamformerParameters().toUtf8(), std::string(names[t < 0 ? 9 : t]));
  }
  CMMatrix2Dqv S(2, 3), N(3, 3);
  S[0][0] = 2.0;
  S[1][1] = 3.0;
  N[0][0] = 4.0;
  N[1][1] = 0.0;
  EXPECT_DOUBLE_EQ(bf.getActivityIndex4Src(&S), 5.0);
  bf.activationPatternType = 1;
  EXPECT_DOUBLE_EQ(bf.getActivityIndex4SrcNoiseLC(&S, &N), 0.5 + 3.0 / 1e-20);
  bf.activationPatternType = 0;
  EXPECT_DOUBLE_EQ(bf.getActivityIndex4SrcNoiseLC(&S, &N), 5.0 / 4.0);

  // A component with no lead field: its per-moment ratio divides by the substitute, the others
  // are plain ratios; the matrix form of the same voxel stays finite on the range.
  CMEGCxcSrcPrcsqv host;
  bf.host = &host;
  CMMatrix2Dqv L(4, 2), X(4, 4), Y(4, 4);
  for (int i = 0; i < 4; ++i) {
    X[i][i] = 1.0 + i;
    Y[i][i] = 2.0;
    L[i][0] = 1.0;
  }
  ASSERT_EQ(bf.block21LtCiL_LtCi2L(&L, &X, &Y), 1);
  EXPECT_DOUBLE_EQ(bf.bfData[0].m[3][0][0], 10.0 / 8.0);
  EXPECT_DOUBLE_EQ(bf.bfData[0].m[3][1][1], 0.0 / 1e-20);
  ASSERT_EQ(bf.block11LtCsL_LtCnL(&L, &X, &Y), 1);
  EXPECT_DOUBLE_EQ(bf.bfData[0].m[3][0][0], 8.0 / 10.0);
  ASSERT_EQ(bf.block23LtCiL_LtCi2L(&L, &X, &Y), 1);
  EXPECT_DOUBLE_EQ(bf.bfData[0].m[3][0][0], 10.0 / 8.0);
  EXPECT_EQ(bf.bfData[0].m[3][1][1], 0.0);
}

TEST(MEGBeamformerFace, MakesOnRequestAndOwnsWhatItHolds) {
  CMEGBeamformerFaceqv face;
  EXPECT_EQ(face.getBeamFormerTimeqv(false), nullptr);
  CBeamFormerTimeqv* made = face.getBeamFormerTimeqv(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(face.getBeamFormerTimeqv(true), made);
  EXPECT_EQ(face.setBeamFormerTimeqv(new CBeamFormerTimeqv), 1);
  EXPECT_NE(face.getBeamFormerTimeqv(false), nullptr);
  EXPECT_EQ(face.setBeamFormerTimeqv(nullptr), 1);
  EXPECT_EQ(face.getBeamFormerTimeqv(false), nullptr);
}

TEST(BeamFormerTime, DecomposedCovarianceWeightsPowerAndNoise) {
  Bound b("eeg58");
  ASSERT_TRUE(b.ok);
  Fixture ref("bf58");
  ASSERT_TRUE(ref.ok());
  const int64_t S = b.store.getNumSns();
  // Only the active state has a covariance: the others are skipped, and state 2 has no
  // tolerance.
  b.bf.covSum[1].cleanMatrixData();
  ASSERT_EQ(b.bf._46copyCovsumAddNois2DataSvd(CBeamFormer00::kLoading, 2e-3), 1);
  EXPECT_EQ(b.bf.covSvd[1].m_S, nullptr);
  EXPECT_EQ(b.bf._46getCovSumSvd4Tolerance(), 0.0);
  EXPECT_EQ(b.bf.covSvd[0].m_noise, 2e-3);
  ASSERT_NE(b.bf.sortedSv[0].getData(), nullptr);
  EXPECT_GE(b.bf.sortedSv[0][0], b.bf.sortedSv[0][S - 1]);

  // The field of a z dipole at a voxel: u = C^-1 b as MNE's loaded inverse gives it (b has no
  // part along the reference direction), power 1 / (b^T C^-1 b) and w^T C w.
  const CMMatrix2Dqv Ci = ref.matrix("inv_cov_reg");
  CFISrcSnsLf* voxel = b.store.getVxlSnsLf4VxlID(100);
  for (int64_t s = 0; s < S; ++s) voxel->snsLf[s].bcmp = voxel->snsLf[s].lf[2];
  ASSERT_EQ(b.bf._s10BcmpCovSvd2SrcSnsWt(voxel, &b.bf.covSvd[0], 0.0), 1);
  std::vector<double> got, want;
  double bCb = 0.0;
  for (int64_t i = 0; i < S; ++i) {
    double u = 0.0;
    for (int64_t j = 0; j < S; ++j) u += Ci[i][j] * voxel->snsLf[j].bcmp;
    got.push_back(voxel->snsLf[i].vb);
    want.push_back(u);
    bCb += voxel->snsLf[i].bcmp * u;
  }
  EXPECT_LT(relativeDistance(got, want), 1e-9);
  double power = 0.0, noise = 0.0;
  CMMatrix2Dqv none;
  ASSERT_EQ(b.bf._s11SrcSnsWtCov2SN(voxel, &b.bf.covSvd[0], &none, power, noise), 1);
  EXPECT_NEAR(power, 1.0 / bCb, 1e-9 / bCb);
  double ww = 0.0, wCw = 0.0;
  const CMMatrix2Dqv& C = b.bf.covSum[0];
  for (int64_t i = 0; i < S; ++i) {
    ww += want[i] * want[i];
    for (int64_t j = 0; j < S; ++j) wCw += want[i] * C[i][j] * want[j];
  }
  EXPECT_NEAR(noise, 2e-3 * ww / (bCb * bCb), 1e-9 * noise);
  ASSERT_EQ(b.bf._s11SrcSnsWtCov2SN(voxel, &b.bf.covSvd[0], &C, power, noise), 1);
  EXPECT_NEAR(power, wCw / (bCb * bCb), 1e-9 * power);

  // Every singular value at or below the threshold is dropped: at the largest none is left,
  // and a field of zero weight has no power.
  ASSERT_EQ(b.bf._s10BcmpCovSvd2SrcSnsWt(voxel, &b.bf.covSvd[0], b.bf.sortedSv[0][0]), 1);
  for (int64_t i = 0; i < S; ++i) ASSERT_EQ(voxel->snsLf[i].vb, 0.0);
  EXPECT_EQ(b.bf._s11SrcSnsWtCov2SN(voxel, &b.bf.covSvd[0], &none, power, noise), 0);
  // A decomposition of another size is refused.
  CDataSvdqv small;
  ASSERT_EQ(small.initDataMN(4, 4), 1);
  EXPECT_EQ(b.bf._s10BcmpCovSvd2SrcSnsWt(voxel, &small, 0.0), 0);
}

TEST(BeamFormerTime, OrientationIsTheTopGeneralisedEigenvector) {
  // Against scipy.linalg.eigh(L^T Ci L, L^T Ci^2 L) of the fixture, for every voxel.
  Bound b("eeg58");
  ASSERT_TRUE(b.ok);
  Fixture ref("bf58");
  ASSERT_TRUE(ref.ok());
  const CMMatrix2Dqv Ci = ref.matrix("inv_cov_reg");
  CMMatrix2Dqv Ci2;
  ASSERT_EQ(b.host.multiplyAAt2C(&Ci, &Ci2), 1);
  const double* expect = b.fixture.values("orient_ung");
  double worst = 1.0;
  for (int64_t v = 0; v < b.store.getNumVxl(); ++v) {
    CFISrcSnsLf* r = b.store.getVxlSnsLf4VxlID(v);
    ASSERT_EQ(b.bf._s08Cov2SrcOrn(&Ci, &Ci2, r), 1) << "voxel " << v;
    const double* o = r->srcDipole.mom;
    const double* e = expect + 3 * v;
    worst = std::min(worst, std::abs(o[0] * e[0] + o[1] * e[1] + o[2] * e[2]) /
                                std::sqrt((o[0] * o[0] + o[1] * o[1] + o[2] * o[2]) * (e[0] * e[0] + e[1] * e[1] + e[2] * e[2])));
  }
  EXPECT_GE(worst, 1.0 - 1e-10);
  EXPECT_EQ(b.bf._s08Cov2SrcOrn(&Ci, &Ci2, nullptr), 0);
}

// The noise of the covariance sums, the loading and the noise density: the noise is what the
// last loading stored in state 2 (none before: each state then keeps its own white-noise level),
// the loading is relative to the mean eigenvalue whatever the unit of the data, and the density
// follows from the noise and the filter's bandwidth.
TEST(BeamFormerTime, CovarianceNoiseLoadingAndDensity) {
  CMEGCxcSrcPrcsqv host;
  CMEGDataqv data;
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  CFilterDcLtSettingqv* f = data.getFilterDcLtSettingqv();
  f->lowPassOn = 1;
  f->lowPassHz = 30.0;
  host.megData = &data;
  for (double unit : {1e-26, 1e2}) {  // tesla squared and microvolt squared
    CBeamFormerTimeqv bf;
    bf.host = &host;
    for (int s = 0; s < 3; ++s) {
      bf.covSum[s] = CMMatrix2Dqv(4, 4, 0.0);
      for (int i = 0; i < 4; ++i) bf.covSum[s][i][i] = unit * (s + 1) * (i + 1);
      bf.covSum[s][0][1] = bf.covSum[s][1][0] = 0.5 * unit;
    }
    EXPECT_EQ(bf._43getCovSumSnsNoise(), 0.0) << "no loading has stored a noise yet";
    EXPECT_EQ(bf._43getSaneMuBksGbt(), CBeamFormer00::kLoading);
    EXPECT_EQ(bf.regularisationRatio, CBeamFormer00::kLoading);
    ASSERT_EQ(bf._46copyCovsumAddNois2DataSvd(bf._43getSaneMuBksGbt(), 0.0), 1);
    for (int s = 0; s < 3; ++s) {
      const double level = CBeamFormer00::kLoading * unit * (s + 1) * 10.0 / 4.0;
      EXPECT_NEAR(bf.covSvd[s].m_noise, level, 1e-12 * level) << s;
      // The loaded sum: its largest singular value is above the plain one by the loading.
      EXPECT_GT(bf.covSvd[s].m_S[0], unit * (s + 1) * 4.0);
    }
    const double noise = bf._43getCovSumSnsNoise();
    EXPECT_EQ(noise, bf.covSvd[2].m_noise);
    EXPECT_EQ(bf.covarianceNoise, noise);
    ASSERT_EQ(bf._46copyCovsumAddNois2DataSvd(CBeamFormer00::kLoading, noise), 1);
    EXPECT_EQ(bf.covSvd[0].m_noise, noise) << "a known noise is every state's";
    const double bw = CBeamFormer00::getSamBWFreq(&data);
    ASSERT_GT(bw, 0.0);
    EXPECT_NEAR(bf._43getSquidNoisDensity(), std::sqrt(noise / bw) * 1e15, 1e-9 * std::sqrt(noise / bw) * 1e15);
    EXPECT_EQ(bf.noiseDensity, bf._43getSquidNoisDensity());
    // An empty sum: no noise.
    bf.covSum[2].cleanMatrixData();
    EXPECT_EQ(bf._43getCovSumSnsNoise(), 0.0);
  }
  // Inconsistent filter corners give no bandwidth and no density.
  f->highPassOn = 1;
  f->highPassHz = 40.0;
  CBeamFormerTimeqv bf;
  bf.host = &host;
  for (int s = 0; s < 3; ++s) bf.covSum[s] = CMMatrix2Dqv(2, 2, 1.0);
  ASSERT_EQ(bf._46copyCovsumAddNois2DataSvd(CBeamFormer00::kLoading, 0.5), 1);
  EXPECT_EQ(bf._43getSquidNoisDensity(), 0.0);
  CBeamFormerTimeqv unbound;
  EXPECT_EQ(unbound._43getCovSumSnsNoise(), 0.0);
}

// rt30 builds the unit-gain weights of both inverses in its preparation: a voxel whose lead field
// does not hold every sensor stops rt30 with its error, while rt10, which builds no weights,
// still prepares.
TEST(BeamFormerTime, Rt30PreparationFailsWhenItsWeightsCannotBeBuilt) {
  for (const int method : {2, 0}) {
    SCOPED_TRACE(method);
    Bound b("eeg58");
    ASSERT_TRUE(b.ok);
    testsupport::MessageBoxRecorder boxes;
    b.host.scanMethod = method;
    b.bf.perMomentVariant = 1;
    b.bf.sensorDataT[0].checkInit(b.store.getNumSns(), 30);
    CFISrcSnsLf* broken = const_cast<CFISrcSnsLf*>(b.store.getVxlSnsLf4VxlID(b.store.getNumVxl() - 1));
    ASSERT_NE(broken, nullptr);
    broken->numSns -= 1;
    const int ok = b.bf.rtxgridSrcScanMutiTrl2OneCov();
    broken->numSns += 1;
    if (method == 2) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(b.host.infoText.toUtf8(), "LCMVBF rt11 has error");
      EXPECT_EQ(b.bf.takeResultImage(), nullptr);
    } else {
      EXPECT_EQ(ok, 1) << boxes.last().toUtf8();
      EXPECT_EQ(b.host.infoText.toUtf8(), "preparing for  rt10 has been done successfully");
    }
  }
}
