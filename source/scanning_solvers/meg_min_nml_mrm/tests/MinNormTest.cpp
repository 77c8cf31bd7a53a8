// The whole-grid minimum-norm operator against MNE-Python's apply_inverse on the mne58 fixture
// (scripts/make_inverse_fixture.py), and the guards of its build and services.
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"

#include "outside/matrix_work/SFFMatrix.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The constructor uses EXPECT because the ASSERT macros return from the function, which a
// constructor does not allow. A failed load is therefore recorded, and construction goes on.
struct Loaded {
  inversefixture::Fixture fixture{"mne58"};
  CMDataTimeInverseqv store;
  Loaded() {
    EXPECT_TRUE(fixture.ok()) << fixture.error();
    EXPECT_EQ(inversefixture::loadLeadFields(fixture, store), 1);
  }
};

// The fixture is loaded on the first call and then shared by the tests, so its store must stay
// unchanged. Tests that alter lead fields or channel ids load a store of their own.
Loaded& shared() {
  static Loaded loaded;
  return loaded;
}

// ours (sources * 3 x samples) against MNE's sources x 3 x samples: the relative Frobenius
// difference, after the best global factor when `scaled`.
double difference(const CMMatrix2Dqv& ours, const double* ref, bool scaled, double* factor = nullptr) {
  // ref is one flat block with the samples running fastest, so row i, sample t is ref[i * T + t];
  // ours must have the same row order, source by source with its three moments together.
  const int64_t N = ours.m_nRows, T = ours.m_nCols;
  double ro = 0.0, oo = 0.0, rr = 0.0;
  for (int64_t i = 0; i < N; ++i)
    for (int64_t t = 0; t < T; ++t) {
      ro += ref[i * T + t] * ours[i][t];
      oo += ours[i][t] * ours[i][t];
      rr += ref[i * T + t] * ref[i * T + t];
    }
  // ro / oo is the least-squares factor from ours to ref. For ours (1, 2) and ref (2, 4), ro = 10
  // and oo = 5 give a = 2 and a difference of 0.
  const double a = scaled ? ro / oo : 1.0;
  if (factor != nullptr) *factor = a;
  double dd = 0.0;
  for (int64_t i = 0; i < N; ++i)
    for (int64_t t = 0; t < T; ++t) dd += std::pow(ref[i * T + t] - a * ours[i][t], 2);
  return std::sqrt(dd / rr);
}

TEST(MinNorm, AgreesWithMneForEveryMethodAndNoiseCovariance) {
  Loaded& in = shared();
  const CMMatrix2Dqv data = in.fixture.matrix("data");
  struct Case {
    const char* cov;
    int method;
    const char* ref;
    // Where this is false the factor stays 1, so an error of scale counts as a difference.
    bool globalFactor;  // MNE's sLORETA differs from the resolution normalisation by one factor
  } cases[] = {
      {"cov_adhoc", CMEGVolumLocal02MNL::kMneI, "MNE_adhoc", false},
      {"cov_adhoc", CMEGVolumLocal02MNL::kDspm, "dSPM_adhoc", false},
      {"cov_adhoc", CMEGVolumLocal02MNL::kSloreta, "sLORETA_adhoc", true},
      {"cov_empirical", CMEGVolumLocal02MNL::kMneI, "MNE_empirical", false},
      {"cov_empirical", CMEGVolumLocal02MNL::kDspm, "dSPM_empirical", false},
      {"cov_empirical", CMEGVolumLocal02MNL::kSloreta, "sLORETA_empirical", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ref));
    CMEGVolumLocal02MNLSqv mn;
    mn.C = in.fixture.matrix(c.cov);
    mn.methodIndex = c.method;
    ASSERT_EQ(mn.b00buildGridOperator(in.store), 1) << mn.lastError.toUtf8();
    // The average-reference projector leaves one noise direction without variance.
    EXPECT_EQ(mn.noiseRank, data.m_nRows - 1);
    CMMatrix2Dqv out;
    ASSERT_EQ(mn.applyOperator(data, &out), 1);
    // 292 sources with three moments each make 876 rows.
    ASSERT_EQ(out.m_nRows, 292 * 3);
    double factor = 1.0;
    const double diff = difference(out, in.fixture.values(c.ref), c.globalFactor, &factor);
    EXPECT_LT(diff, 1e-9);
    // The fitted factor may take either sign, so estimates of reversed sign would still give a
    // tiny difference; this check catches them.
    EXPECT_GT(factor, 0.0);
  }
}

TEST(MinNorm, MneIIIsMneIAndTheIdentityCovarianceIsTheDefault) {
  Loaded& in = shared();
  CMEGVolumLocal02MNLSqv a, b, c;
  a.methodIndex = CMEGVolumLocal02MNL::kMneI;
  b.methodIndex = CMEGVolumLocal02MNL::kMneII;
  c.methodIndex = CMEGVolumLocal02MNL::kMneI;
  // Only c gets an explicit identity, while a and b keep C empty. Its size must be the store's
  // sensor count or the build refuses it.
  ASSERT_EQ(c.initLmbNos(in.store.getNumSns()), 1);
  for (auto* m : {&a, &b, &c}) ASSERT_EQ(m->b00buildGridOperator(in.store), 1);
  const int64_t n = a.kernel.m_nRows * a.kernel.m_nCols;
  // The entries are compared exactly, without a tolerance, walking the rows as one block of n
  // values from the first row's pointer.
  for (int64_t i = 0; i < n; ++i) {
    ASSERT_EQ(a.kernel.getDataPP()[0][i], b.kernel.getDataPP()[0][i]);
    ASSERT_EQ(a.kernel.getDataPP()[0][i], c.kernel.getDataPP()[0][i]);
  }
  // The identity has no direction of zero variance, so every sensor counts, unlike the projected
  // covariances above, which lose one.
  EXPECT_EQ(a.noiseRank, in.store.getNumSns());
}

TEST(MinNorm, BuildFailuresNameTheCauseAndLeaveNoOperator) {
  Loaded& in = shared();
  const int64_t S = in.store.getNumSns();
  struct Case {
    const char* name;
    int method;
    int64_t covSize;     // 0: none
    // A further value, -3, zeroes nothing and puts one NaN into voxel 9 instead.
    int64_t zeroVoxel;   // -1: none; -2: every voxel
    const char* message;
  } cases[] = {
      {"unknown method", 4, 0, -1, "unknown method 4"},
      {"negative method", -1, 0, -1, "unknown method -1"},
      {"covariance of another size", CMEGVolumLocal02MNL::kMneI, S - 1, -1, "does not fit"},
      {"all-zero lead fields", CMEGVolumLocal02MNL::kMneI, 0, -2, "all zero"},
      {"a lead field that is not a number", CMEGVolumLocal02MNL::kDspm, 0, -3, "voxel 9 has a lead field that is not finite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMDataTimeInverseqv store;
    ASSERT_EQ(inversefixture::loadLeadFields(in.fixture, store), 1);
    if (c.zeroVoxel == -3) store.getVxlSnsLf4VxlID(9)->snsLf[4].lf[1] = NAN;
    for (int64_t v = 0; c.zeroVoxel != -3 && v < store.getNumVxl(); ++v) {
      // With -1 no voxel index matches and nothing is zeroed; with -2 the first condition fails,
      // so every voxel is.
      if (c.zeroVoxel != -2 && v != c.zeroVoxel) continue;
      CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
      for (int64_t j = 0; j < r->numSns; ++j)
        for (int64_t k = 0; k < r->numLf; ++k) r->snsLf[j].lf[k] = 0.0;
    }
    CMEGVolumLocal02MNLSqv mn;
    // A former operator must not survive a failed build.
    ASSERT_EQ(mn.b00buildGridOperator(in.store), 1);
    // The method and covariance under test are set only after the first build, which has to
    // succeed with the defaults so that there is an operator to lose.
    mn.methodIndex = c.method;
    if (c.covSize > 0) {
      ASSERT_EQ(mn.initLmbNos(c.covSize), 1);
    }
    EXPECT_EQ(mn.b00buildGridOperator(store), 0);
    EXPECT_NE(mn.lastError.toUtf8().find(c.message), std::string::npos) << mn.lastError.toUtf8();
    // The matrix and the voxel count must both be reset; otherwise applyOperator could go on
    // giving estimates from the former operator.
    EXPECT_EQ(mn.kernel.getDataPP(), nullptr);
    EXPECT_EQ(mn.numVoxels, 0);
    CMMatrix2Dqv out;
    EXPECT_EQ(mn.applyOperator(in.fixture.matrix("data"), &out), 0);
  }
}

TEST(MinNorm, ASilentVoxelGetsAZeroOperatorAndTheOthersStay) {
  Loaded& in = shared();
  struct Case {
    int method;
    int64_t voxel;
  } cases[] = {{CMEGVolumLocal02MNL::kDspm, 5}, {CMEGVolumLocal02MNL::kSloreta, 7}, {CMEGVolumLocal02MNL::kMneI, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    CMDataTimeInverseqv store;
    ASSERT_EQ(inversefixture::loadLeadFields(in.fixture, store), 1);
    CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(c.voxel);
    for (int64_t j = 0; j < r->numSns; ++j)
      for (int64_t k = 0; k < r->numLf; ++k) r->snsLf[j].lf[k] = 0.0;
    CMEGVolumLocal02MNLSqv mn;
    mn.methodIndex = c.method;
    ASSERT_EQ(mn.b00buildGridOperator(store), 1) << mn.lastError.toUtf8();
    // The list must hold this voxel and no other, so a build that also marks weak but non-zero
    // voxels as silent fails here.
    EXPECT_EQ(mn.silentVoxels, std::vector<int64_t>{c.voxel});
    double others = 0.0;
    for (int64_t i = 0; i < mn.kernel.m_nRows; ++i)
      for (int64_t j = 0; j < mn.kernel.m_nCols; ++j) {
        // Rows 3 v to 3 v + 2 belong to voxel v, so integer division finds the owner: rows 15, 16
        // and 17 give voxel 5.
        if (i / 3 == c.voxel) {
          ASSERT_EQ(mn.kernel[i][j], 0.0);
        } else {
          // The silent voxel's dSPM or sLORETA divisor is zero; a NaN from dividing by it must not
          // reach the rows of other voxels.
          ASSERT_TRUE(std::isfinite(mn.kernel[i][j]));
          others += std::abs(mn.kernel[i][j]);
        }
      }
    // Finite rows alone would also pass for an operator of zeros only; the sum rules that out.
    EXPECT_GT(others, 0.0);
  }
}

// MEG in a sphere: the centre is silent for every sensor. MNE's dSPM and sLORETA give NaN there;
// here that source's estimate is 0 and every other source agrees with MNE.
TEST(MinNorm, MegTwinWithASilentSourceAgreesWithMneElsewhere) {
  inversefixture::Fixture ctf("ctfmne");
  ASSERT_TRUE(ctf.ok()) << ctf.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(ctf, store), 1);
  const CMMatrix2Dqv data = ctf.matrix("data");
  const int64_t V = store.getNumVxl(), T = data.m_nCols;
  for (const char* method : {"MNE", "dSPM", "sLORETA"}) {
    SCOPED_TRACE(method);
    CMEGVolumLocal02MNLSqv mn;
    mn.C = ctf.matrix("cov");
    // The numbers are kMneI, kDspm and kSloreta. The name is made a std::string because comparing
    // two char pointers would compare addresses, not text.
    mn.methodIndex = std::string(method) == "MNE" ? 0 : std::string(method) == "dSPM" ? 2 : 3;
    ASSERT_EQ(mn.b00buildGridOperator(store), 1) << mn.lastError.toUtf8();
    ASSERT_EQ(mn.silentVoxels, std::vector<int64_t>{125});
    CMMatrix2Dqv out;
    ASSERT_EQ(mn.applyOperator(data, &out), 1);
    const double* ref = ctf.values(method);
    double ro = 0.0, oo = 0.0, rr = 0.0;
    for (int64_t i = 0; i < V * 3; ++i)
      for (int64_t t = 0; t < T; ++t) {
        // The silent source is left out of every sum: one NaN in the reference would turn ro, rr
        // and the final difference into NaN.
        if (i / 3 == 125) {
          ASSERT_EQ(out[i][t], 0.0);
          continue;
        }
        ro += ref[i * T + t] * out[i][t];
        oo += out[i][t] * out[i][t];
        rr += ref[i * T + t] * ref[i * T + t];
      }
    // Only sLORETA is compared up to a global factor; MNE and dSPM must also agree in scale.
    const double a = std::string(method) == "sLORETA" ? ro / oo : 1.0;
    double dd = 0.0;
    for (int64_t i = 0; i < V * 3; ++i)
      for (int64_t t = 0; t < T; ++t)
        if (i / 3 != 125) dd += std::pow(ref[i * T + t] - a * out[i][t], 2);
    EXPECT_LT(std::sqrt(dd / rr), 1e-9);
  }
}

TEST(MinNorm, VoxelsWithOtherSensorsAreRefused) {
  Loaded& in = shared();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(in.fixture, store), 1);
  // Only one channel id changes, while the sensor count and the field values stay, so the build
  // has to compare ids and not just sizes.
  store.getVxlSnsLf4VxlID(3)->snsLf[0].chnlID = 999;
  CMEGVolumLocal02MNLSqv mn;
  EXPECT_EQ(mn.b00buildGridOperator(store), 0);
  EXPECT_NE(mn.lastError.toUtf8().find("voxel 3 does not have the sensors"), std::string::npos);
}

TEST(MinNorm, LambdaFromTheSignalToNoiseRatio) {
  struct Case {
    double snr;
    int result;
    double lambda;
  // A ratio of exactly 0 sets lambda to 9; a negative one is squared like any other.
  } cases[] = {{3.0, 1, 1.0 / 9.0}, {5.0, 1, 1.0 / 25.0}, {0.0, 0, 9.0}, {-2.0, 1, 0.25}, {NAN, 0, 0.5}};
  for (const Case& c : cases) {
    CMEGVolumLocal02MNL mn;
    // The start value of 0.5 differs from every computed result, so the NaN case shows that lambda
    // was left alone.
    mn.lambda = 0.5;
    mn.snr = c.snr;
    EXPECT_EQ(mn._10computeLambda(), c.result) << c.snr;
    EXPECT_DOUBLE_EQ(mn.lambda, c.lambda) << c.snr;
  }
}

TEST(MinNorm, EngineServicesWithoutAPipelineOrRowsFail) {
  CMEGVolumLocal02MNLSqv mn;
  EXPECT_EQ(mn.cai00aInitSrcSnsLfd4MNEr(nullptr), 0);
  EXPECT_FALSE(mn.lastError.IsEmpty());
  EXPECT_EQ(mn.cai00bInitWavMtx4MomBcmp(), 0);
  // The count starts at 3 so that the 0 expected after cai04getSrcTimMom must have been written by
  // that call.
  int64_t count = 3;
  double values[3] = {};
  EXPECT_EQ(mn.cai02getMomSrc4LfdTimDataB(0, 0, count, values), 0);
  EXPECT_EQ(mn.cai03GetCGC4BmeaBcmpOverTime(0, count, values), 0);
  EXPECT_EQ(mn.cai04getSrcTimMom(0, count, values), 0);
  EXPECT_EQ(count, 0);
  // All-zero moments: magnitude 0, success.
  ASSERT_NE(mn.momOverTime[0].checkInit(2, 3, true), nullptr);
  // The -1 can't be a magnitude, so a call that reports success without writing its result is
  // noticed.
  values[0] = -1.0;
  EXPECT_EQ(mn.cai04getSrcTimMom(1, count, values), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(values[0], 0.0);
  // Row 0 becomes (3, 0, -4), whose length is sqrt(9 + 0 + 16) = 5; the negative entry shows that
  // squares are summed, not signed values.
  mn.momOverTime[0][0][0] = 3.0;
  mn.momOverTime[0][0][2] = -4.0;
  EXPECT_EQ(mn.cai04getSrcTimMom(0, count, values), 1);
  EXPECT_DOUBLE_EQ(values[0], 5.0);
}

}  // namespace

namespace {

// The products are split over threads by whole blocks of rows: one thread and four give the
// same bits, for an operator large enough to be split.
TEST(MinNorm, OneAndFourThreadsGiveTheSameOperator) {
  const int64_t V = 800, S = 120;
  CMDataTimeInverseqv store;
  ASSERT_EQ(store.initSrcChbmLf(V, S, 3), 1);
  // The fixed seed gives the same lead fields on each run. It must not be zero, because the shifts
  // and exclusive-ors would then yield zero for ever.
  uint64_t seed = 12345;
  auto next = [&seed] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    // The shift keeps 53 bits, as many as a double's significand holds, so the product lies in [0,
    // 1) and the result in [-0.5, 0.5).
    return static_cast<double>(seed >> 11) * 0x1p-53 - 0.5;
  };
  for (int64_t v = 0; v < V; ++v) {
    CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
    for (int64_t j = 0; j < S; ++j) {
      // Each voxel gets the same ids 0 to 119 in the same order, as the grid build demands of its
      // records.
      r->snsLf[j].chnlID = j;
      for (int k = 0; k < 3; ++k) r->snsLf[j].lf[k] = next();
    }
  }
  CMMatrix2Dqv kernels[2];
  const int threads[2] = {1, 4};
  for (int i = 0; i < 2; ++i) {
    // The call returns the former thread count, which is put back after the build so that later
    // tests are not affected. The build check between them is an EXPECT, since an ASSERT would
    // return before the count is restored.
    const int before = CSFFMatrix06Multiply2D::setThreadCount(threads[i]);
    CMEGVolumLocal02MNLSqv mn;
    mn.methodIndex = CMEGVolumLocal02MNL::kDspm;
    EXPECT_EQ(mn.b00buildGridOperator(store), 1);
    // The kernel is copied out because mn is destroyed at the end of each pass.
    kernels[i] = mn.kernel;
    CSFFMatrix06Multiply2D::setThreadCount(before);
  }
  ASSERT_EQ(kernels[0].m_nRows, V * 3);
  for (int64_t r = 0; r < V * 3; ++r)
    ASSERT_EQ(std::memcmp(kernels[0][r], kernels[1][r], static_cast<size_t>(S) * sizeof(double)), 0) << r;
}

}  // namespace

namespace {

// Every voxel's lead field side by side (sensors x voxels * 3).
CMMatrix2Dqv gridLeadField(const CMDataTimeInverseqv& store) {
  // Voxel v, moment k goes to column v M + k, for example voxel 17, moment 2 to column 53 with M =
  // 3. The kernel's rows follow the same order, so a formula's result lines up with it row by row.
  const int64_t S = store.getNumSns(), V = store.getNumVxl(), M = store.getNumLfMnt();
  CMMatrix2Dqv L(S, V * M);
  for (int64_t v = 0; v < V; ++v)
    for (int64_t j = 0; j < S; ++j)
      for (int64_t k = 0; k < M; ++k) L[j][v * M + k] = store.getVxlSnsLf4VxlID(v)->snsLf[j].lf[k];
  return L;
}

// The Frobenius norm of a - b relative to that of b. The loops take b's size, so a must be at
// least as large, and b must not be all zero.
double relative(const CMMatrix2Dqv& a, const CMMatrix2Dqv& b) {
  double d = 0.0, n = 0.0;
  for (int64_t i = 0; i < b.m_nRows; ++i)
    for (int64_t j = 0; j < b.m_nCols; ++j) {
      d += (a[i][j] - b[i][j]) * (a[i][j] - b[i][j]);
      n += b[i][j] * b[i][j];
    }
  return std::sqrt(d / n);
}

}  // namespace

// The operator formulas on the whole grid's lead field give the grid operator of each method
// (the noise covariance the identity): the same lambda relative to the lead fields' scale, the
// per-source noise and resolution normalisations with their scale.
TEST(MinNorm, TheFormulasOnTheWholeGridAreTheGridOperator) {
  Loaded& in = shared();
  const CMMatrix2Dqv L = gridLeadField(in.store);
  ASSERT_EQ(L.m_nCols % 3, 0);
  struct Case {
    int method;
    // Each case pairs a formula with the member matrix it fills, because the dSPM and sLORETA
    // forms leave their results in matrices of their own.
    int (CMEGVolumLocal02MNL00::*formula)(const CMMatrix2Dqv*, CFISrcSnsLf*);
    CMMatrix2Dqv CMEGVolumLocal02MNL::*result;
  } cases[] = {{CMEGVolumLocal02MNL::kMneI, &CMEGVolumLocal02MNL00::b01aGetGmne4Lt_LLtI, &CMEGVolumLocal02MNL::G},
               {CMEGVolumLocal02MNL::kMneI, &CMEGVolumLocal02MNL00::b01bGetGmne4RA_ARApC, &CMEGVolumLocal02MNL::G},
               {CMEGVolumLocal02MNL::kDspm, &CMEGVolumLocal02MNL00::b02getGspm4Gmne, &CMEGVolumLocal02MNL::Gdspm},
               {CMEGVolumLocal02MNL::kSloreta, &CMEGVolumLocal02MNL00::b03getGslor4Gmne, &CMEGVolumLocal02MNL::Gslor}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    CMEGVolumLocal02MNLSqv grid, formula;
    grid.methodIndex = c.method;
    ASSERT_EQ(grid.b00buildGridOperator(in.store), 1) << grid.lastError.toUtf8();
    // Both objects keep the default lambda and an empty C, so they regularise alike. The record is
    // null because L spans the whole grid, not one voxel.
    ASSERT_EQ((formula.*c.formula)(&L, nullptr), 1);
    EXPECT_LT(relative(formula.*c.result, grid.kernel), 1e-9);
  }
}

// One voxel's operator into its record, the weighted form with a prior, the refusals.
TEST(MinNorm, FormulasOfOneVoxelWriteItsRecord) {
  Loaded& in = shared();
  const CFISrcSnsLf* voxel = in.store.getVxlSnsLf4VxlID(40);
  const int64_t S = voxel->numSns;
  CMMatrix2Dqv L(S, 3);
  for (int64_t j = 0; j < S; ++j)
    for (int k = 0; k < 3; ++k) L[j][k] = voxel->snsLf[j].lf[k];
  CFISrcSnsLf record;
  // The record needs its sensors and moments before the call: a formula fills it only when its
  // size matches the lead field's.
  ASSERT_EQ(record.initSnsLfx(S, 3), 1);
  CMEGVolumLocal02MNLSqv mn;
  ASSERT_EQ(mn.b01aGetGmne4Lt_LLtI(&L, &record), 1);
  // The record is stored the other way round from G, sensor first and then moment.
  for (int64_t j : {int64_t{0}, S - 1})
    for (int k = 0; k < 3; ++k) EXPECT_EQ(record.snsLf[j].lf[k], mn.G[k][j]);
  // G L: the resolution of one voxel's own minimum norm is below the identity, lambda > 0.
  double gl = 0.0;
  for (int64_t j = 0; j < S; ++j) gl += mn.G[0][j] * L[j][0];
  EXPECT_GT(gl, 0.0);
  EXPECT_LT(gl, 1.0);
  // A prior that doubles one component gives that component a larger share.
  mn.R = CMMatrix2Dqv(3, 3, 0.0);
  // With b01a's identity prior replaced by diag(2, 1, 1), b01b has to read R.
  mn.R[0][0] = 2.0, mn.R[1][1] = mn.R[2][2] = 1.0;
  ASSERT_EQ(mn.b01bGetGmne4RA_ARApC(&L, &record), 1);
  double gl2 = 0.0;
  for (int64_t j = 0; j < S; ++j) gl2 += mn.G[0][j] * L[j][0];
  EXPECT_GT(gl2, gl);
  // The sLORETA operator of one voxel: sum over its moments of diag(G L) is 1 after the division.
  mn.R.cleanMatrixData();
  // R was emptied first, which means the identity again; otherwise the doubled component would
  // still weigh in here.
  ASSERT_EQ(mn.b03getGslor4Gmne(&L, &record), 1);
  double res = 0.0;
  // The sum uses the unnormalised G, which the call leaves beside Gslor, and one divisor serves
  // all three moments: a sum of 2.25 would divide each row by 1.5.
  for (int k = 0; k < 3; ++k)
    for (int64_t j = 0; j < S; ++j) res += mn.G[k][j] * L[j][k];
  EXPECT_GT(res, 0.0);
  EXPECT_NEAR(mn.Gslor[0][3], mn.G[0][3] / std::sqrt(res), 1e-12 * std::abs(mn.G[0][3] / std::sqrt(res)));
  // The record receives the normalised operator, not the G it was derived from.
  EXPECT_EQ(record.snsLf[3].lf[0], mn.Gslor[0][3]);
  CMMatrix2Dqv zero(S, 3, 0.0), empty, nan(S, 3, 0.0);
  nan[0][0] = std::nan("");
  // A zero lead field also makes the scaled regularisation zero, so the Gram matrix is singular
  // and cannot be inverted.
  EXPECT_EQ(mn.b02getGspm4Gmne(&zero, nullptr), 0);
  EXPECT_EQ(mn.b01aGetGmne4Lt_LLtI(&empty, nullptr), 0);
  EXPECT_EQ(mn.b03getGslor4Gmne(&nan, nullptr), 0);
  // C is changed last, because a covariance of the wrong size would make the earlier refusals pass
  // for another reason.
  mn.C = CMMatrix2Dqv(S - 1, S - 1, 0.0);
  EXPECT_EQ(mn.b01aGetGmne4Lt_LLtI(&L, nullptr), 0) << "a noise covariance of other sensors";
}
