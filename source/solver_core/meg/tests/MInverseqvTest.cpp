// The inverse operator chain: the four per-voxel types against NumPy's least squares on MNE's
// lead fields (EEG, and CTF MEG with its silent radial dipole), the relative SVD cut, refusals
// of rank-deficient and unknown cases, the whole-problem solvers, the orientation match and the
// constrained linear inverses.
#include "source/solver_core/meg/MInverseqv.h"

#include "outside/matrix/AryVctMtxBasic.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs each inverse in two steps, a prepare call that stores an operator or decomposition and an
// apply call that turns a measured field into a moment, and compares the moments with stored
// references, known sources or an explicitly formed pseudo-inverse. The per-voxel types keep their
// prepared state in the voxel record, so changing the type or the lead field calls for a new
// prepare. Refusals are checked through both the return value and what is left in the output
// moment. Matrix-level solvers and the private SVD variants follow, using the same truncation
// setting where an SVD cut matters.
double norm(const double* v, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += v[i] * v[i];
  return std::sqrt(s);
}

// The second argument is the reference and supplies the divisor, so it must not be all zero.
double relativeDifference(const double* a, const double* b, int64_t n) {
  std::vector<double> d(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) d[static_cast<size_t>(i)] = a[i] - b[i];
  return norm(d.data(), n) / norm(b, n);
}

// A record of n sensors and the lead field L (n x columns).
void fillRecord(CFISrcSnsLf& r, const CMMatrix2Dqv& L) {
  // A failed ASSERT leaves just this helper and the calling test carries on, so later failures in
  // that test may stem from a record that was not sized.
  ASSERT_EQ(r.initSnsLfx(L.m_nRows, L.m_nCols), 1);
  for (int64_t i = 0; i < L.m_nRows; ++i) {
    for (int64_t k = 0; k < L.m_nCols; ++k) r.snsLf[i].lf[k] = L[i][k];
  }
}

// The type number is used directly as the index, without a range check, so type must lie in 0 ..
// 3.
const char* typeName(int type) {
  static const char* names[] = {"direct", "SVD", "LU", "QR"};
  return names[type];
}

}  // namespace

TEST(MInverseqv, EveryTypeMatchesNumPyLeastSquaresOnMneEegLeadFields) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(eeg, store), 1);
  const std::vector<int64_t> lsShape = eeg.shape("lstsq");  // voxels x fields x 3
  const double* reference = eeg.values("lstsq");
  CMInverseqv inverse;
  EXPECT_EQ(inverse.m_nInvType, CMInverse::kSvd);
  for (int type = 0; type <= 3; ++type) {
    SCOPED_TRACE(typeName(type));
    inverse.m_nInvType = type;
    double worst = 0.0;
    for (int64_t v = 0; v < store.getNumVxl(); ++v) {
      CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
      // One prepare serves all fields of the voxel, since it depends on the lead field and not on
      // the data. It is repeated for each type because the apply step needs the state that type
      // left in the record.
      ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 1) << "voxel " << v;
      for (int64_t f = 0; f < lsShape[1]; ++f) {
        double m[3];
        ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, eeg.row("fields", f).data(), m), 1);
        // The reference is flat, with three moment components per field and all fields of a voxel
        // together. With 4 fields, voxel 2 and field 1 would start at (2 x 4 + 1) x 3 = 27.
        worst = std::max(worst, relativeDifference(m, reference + (v * lsShape[1] + f) * 3, 3));
      }
    }
    EXPECT_LT(worst, 1e-10);
    std::ostringstream figure;
    figure << std::scientific << worst;
    // The worst error goes into the test report as a property, so a slow loss of accuracy can be
    // seen before it reaches the bound.
    RecordProperty(std::string("worst_") + typeName(type), figure.str());
  }
}

TEST(MInverseqv, TheSvdCutIsRelativeToTheLargestSingularValue) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CFISrcSnsLf r;
  fillRecord(r, eeg.matrix("cut_lf"));  // singular values 10, 0.5, 0.05
  const double* field = eeg.values("cut_b");
  CMInverseqv inverse;
  // The cut is multiplied by the largest value, 10. A cut of 0.01 gives a threshold of 0.1 and
  // drops 0.05, while 0.001 gives 0.01 and keeps all three. Taken as an absolute threshold, 0.01
  // would have kept 0.05 as well, so the first case tells the two readings apart.
  const struct {
    double cut;
    const char* reference;
    int kept;
  } cases[] = {{0.01, "cut_x_01", 2}, {0.001, "cut_x_001", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cut);
    inverse.m_faceSvd.m_truncation = c.cut;
    ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(&r), 1);
    int kept = 0;
    // Truncated singular values are stored as exact zeros, which makes the count of non-zero
    // entries the rank in use.
    for (int k = 0; k < 3; ++k) kept += r.svd->m_S[k] != 0.0 ? 1 : 0;
    EXPECT_EQ(kept, c.kept);
    EXPECT_NEAR(r.svd->m_S[1], 0.5, 1e-12);
    // The span is 10 / 0.05 = 200 in both cases, so it still describes the conditioning of the
    // lead field when the smallest value has been cut.
    EXPECT_NEAR(r.svd->m_span, 200.0, 1e-9) << "largest / smallest before the cut";
    double m[3];
    ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(&r, field, m), 1);
    EXPECT_LT(relativeDifference(m, eeg.values(c.reference), 3), 1e-12);
  }
}

TEST(MInverseqv, CtfLeadFieldsWithASilentRadialDipole) {
  const inversefixture::Fixture meg("ctf75");
  ASSERT_TRUE(meg.ok()) << meg.error();
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(meg, store), 1);
  const double* reference = meg.values("lstsq");  // numpy lstsq, rcond 1e-9: the minimum norm
  CMInverseqv inverse;
  testsupport::MessageBoxRecorder boxes;
  // With a silent direction infinitely many moments fit equally well. These two types are held to
  // the minimum-norm one, which has no silent part and is what the reference contains.
  for (int type : {CMInverse::kDirect, CMInverse::kSvd}) {
    SCOPED_TRACE(typeName(type));
    inverse.m_nInvType = type;
    double worst = 0.0;
    for (int64_t v = 0; v < store.getNumVxl(); ++v) {
      CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(v);
      ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 1);
      for (int f = 0; f < 3; ++f) {
        double m[3];
        ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, meg.row("fields", f).data(), m), 1);
        // There are three fields per voxel here, so voxel 5 and field 2 start at (5 x 3 + 2) x 3 =
        // 51.
        worst = std::max(worst, relativeDifference(m, reference + (v * 3 + f) * 3, 3));
      }
    }
    EXPECT_LT(worst, 1e-9);
  }
  // LU (here QR, the lead field is not square) and QR refuse the rank-deficient field instead
  // of returning an arbitrary radial moment.
  for (int type : {CMInverse::kLu, CMInverse::kQr}) {
    SCOPED_TRACE(typeName(type));
    inverse.m_nInvType = type;
    CFISrcSnsLf* r = store.getVxlSnsLf4VxlID(5);
    EXPECT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 0);
    // Starting from 7 shows that a refused apply writes zeros and does not merely leave the buffer
    // alone.
    double m[3] = {7, 7, 7};
    EXPECT_EQ(inverse.timDat02GetMom4LfdBmea(r, meg.row("fields", 0).data(), m), 0);
    EXPECT_EQ(m[0], 0.0);
    EXPECT_EQ(m[2], 0.0);
  }
  EXPECT_TRUE(boxes.texts().empty()) << "a solver shows no messages";
}

TEST(MInverseqv, UnknownTypesFailedDecompositionsAndZeroFieldsReportZero) {
  CMInverseqv inverse;
  CMMatrix2Dqv L(4, 3);
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) L[i][k] = std::cos(1.0 + i * (k + 0.5));
  }
  CFISrcSnsLf r;
  fillRecord(r, L);
  const double b[4] = {1, 2, 3, 4};
  double m[3] = {5, 5, 5};
  // Refusals differ in what they leave behind: an unknown type keeps the old contents of m,
  // whereas a known type whose preparation failed sets m to zero. Callers therefore have to look
  // at the return value and not at m.
  inverse.m_nInvType = 5;
  EXPECT_EQ(inverse.timDat01SetSrcSnsLfd4mom(&r), 0);
  EXPECT_EQ(inverse.timDat02GetMom4LfdBmea(&r, b, m), 0);
  EXPECT_EQ(m[0], 5.0) << "an unknown type leaves m untouched";
  // A decomposition that fails (a value that is not finite) leaves no singular values, and the
  // apply step then gives m = 0.
  inverse.m_nInvType = CMInverse::kSvd;
  r.snsLf[2].lf[1] = std::nan("");
  EXPECT_EQ(inverse.timDat01SetSrcSnsLfd4mom(&r), 0);
  // The decomposition object still exists after the failure, so a non-null svd pointer alone does
  // not mean that the record can be applied.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(r.svd->m_S[k], 0.0);
  EXPECT_EQ(inverse.timDat02GetMom4LfdBmea(&r, b, m), 0);
  EXPECT_EQ(m[1], 0.0);
  // An all-zero lead field gives an all-zero operator: refused by every type.
  CFISrcSnsLf zero;
  ASSERT_EQ(zero.initSnsLfx(4, 3), 1);
  for (int type = 0; type <= 3; ++type) {
    inverse.m_nInvType = type;
    EXPECT_EQ(inverse.timDat01SetSrcSnsLfd4mom(&zero), 0) << typeName(type);
  }
  // Type 0 without a prepared operator.
  inverse.m_nInvType = CMInverse::kDirect;
  // This record is filled from L, which is still finite because the NaN was written into r alone.
  // The refusal below thus comes from the missing prepare step.
  CFISrcSnsLf fresh;
  fillRecord(fresh, L);
  EXPECT_EQ(inverse.timDat02GetMom4LfdBmea(&fresh, b, m), 0);
}

TEST(MInverseqv, SquareLeadFieldsUseTheSquareInverseAndSingularOnesAreRefusedSilently) {
  CMInverseqv inverse;
  testsupport::MessageBoxRecorder boxes;
  CMMatrix2Dqv L(3, 3);
  // The determinant is 2 x (12 - 1) - 1 x 4 = 18, so the matrix is regular and the solution is
  // unique. All four types must therefore give the same moment.
  const double a[3][3] = {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) L[i][k] = a[i][k];
  }
  CFISrcSnsLf r;
  fillRecord(r, L);
  const double b[3] = {1.0, 0.0, 7.0};  // = L (1, -1, 2)
  for (int type = 0; type <= 3; ++type) {
    SCOPED_TRACE(typeName(type));
    inverse.m_nInvType = type;
    ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(&r), 1);
    double m[3];
    ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(&r, b, m), 1);
    EXPECT_NEAR(m[0], 1.0, 1e-14);
    EXPECT_NEAR(m[1], -1.0, 1e-14);
    EXPECT_NEAR(m[2], 2.0, 1e-14);
  }
  // The QR pass runs after the LU pass on the same record, so this also shows that preparing
  // another type does not discard the LU.
  EXPECT_NE(r.lu, nullptr) << "the square LU is kept in the record";
  // The second row is twice the first, which leaves rank 2. The values are overwritten in a record
  // that still holds decompositions of the regular matrix, so a prepare that failed without
  // invalidating them would let the apply step return an outdated moment.
  const double s[3][3] = {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) r.snsLf[i].lf[k] = s[i][k];
  }
  for (int type : {CMInverse::kLu, CMInverse::kQr}) {
    inverse.m_nInvType = type;
    EXPECT_EQ(inverse.timDat01SetSrcSnsLfd4mom(&r), 0) << typeName(type);
    double m[3] = {9, 9, 9};
    EXPECT_EQ(inverse.timDat02GetMom4LfdBmea(&r, b, m), 0);
    EXPECT_EQ(m[1], 0.0);
  }
  EXPECT_TRUE(boxes.texts().empty());
}

TEST(MInverseqv, WholeProblemSolversOfAnyShape) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CMMatrix2Dqv gain = eeg.matrix("gain");  // 58 x 876: wider than tall
  const std::vector<double> b = eeg.row("fields", 1);
  const int64_t nSns = gain.m_nRows, n = gain.m_nCols;
  CMInverseqv inverse;
  // The reference pseudo-inverse below uses the same cut. Average-referenced columns sum to zero
  // over the 58 electrodes, so the rank is at most 57 and the smallest singular value is rounding
  // residue; its reciprocal would swamp the solution if it were kept.
  inverse.m_faceSvd.m_truncation = 1e-12;
  std::vector<double> m(static_cast<size_t>(n)), ref(static_cast<size_t>(n));
  // The 876 columns are passed as 292 sources of three components, and m receives one value per
  // column in the same order.
  ASSERT_EQ(inverse.svdSrcSnsLfdBmeas2Moment(n / 3, 3, nSns, gain.getDataPP(), b.data(), m.data()), 1);
  CMMatrix2Dqv pinv;
  ASSERT_EQ(CMatrixInvMxNPseudo00Svd::pinv(&gain, 1e-12, &pinv), 1);
  for (int64_t j = 0; j < n; ++j) {
    double s = 0.0;
    for (int64_t i = 0; i < nSns; ++i) s += pinv[j][i] * b[static_cast<size_t>(i)];
    ref[static_cast<size_t>(j)] = s;
  }
  EXPECT_LT(relativeDifference(m.data(), ref.data(), n), 1e-10);
  // The same over a store's voxels.
  CMDataTimeInverseqv store;
  ASSERT_EQ(inversefixture::loadLeadFields(eeg, store), 1);
  std::vector<double> mv(static_cast<size_t>(n));
  ASSERT_EQ(inverse.svdDataInvTimBmea2Moment(&store, b.data(), mv.data()), 1);
  EXPECT_LT(relativeDifference(mv.data(), ref.data(), n), 1e-10);
  // Two voxels together (58 x 6, taller than wide): least squares like numpy's.
  double** two = CAryVctMtxBasic::newMatrix2D(nSns, 6, false);
  for (int64_t i = 0; i < nSns; ++i) {
    // Columns 120 .. 125 hold the three components of voxel 40 followed by those of voxel 41.
    for (int k = 0; k < 6; ++k) two[i][k] = gain[i][3 * 40 + k];
  }
  double x1[6], x2[6];
  ASSERT_EQ(inverse.svdSrcSnsLfdBmeas2Moment(2, 3, nSns, two, b.data(), x1), 1);
  ASSERT_EQ(inverse.invLfdBmea2moment(2, 3, nSns, two, b.data(), x2), 1);
  EXPECT_LT(relativeDifference(x1, x2, 6), 1e-10);
  // Normal equations hold: L^T (L x - b) = 0.
  for (int k = 0; k < 6; ++k) {
    // With 58 equations for 6 unknowns the residual need not vanish, but at the least-squares
    // minimum it is orthogonal to every lead-field column. The scale makes the bound independent
    // of the units of gain and field.
    double g = 0.0, scale = 0.0;
    for (int64_t i = 0; i < nSns; ++i) {
      double r = -b[static_cast<size_t>(i)];
      for (int c = 0; c < 6; ++c) r += two[i][c] * x1[c];
      g += two[i][k] * r;
      scale += std::fabs(two[i][k] * b[static_cast<size_t>(i)]);
    }
    EXPECT_LT(std::fabs(g), 1e-10 * scale);
  }
  CAryVctMtxBasic::freeMatrix2D(two);
  // Four components per source are refused even though the arrays passed would be large enough for
  // 2 x 4 = 8 columns.
  EXPECT_EQ(inverse.svdSrcSnsLfdBmeas2Moment(2, 4, nSns, gain.getDataPP(), b.data(), m.data()), 0);
  EXPECT_EQ(inverse.svdDataInvTimBmea2Moment(nullptr, b.data(), m.data()), 0);
}

TEST(MInverseqv, RotateMatchFindsALatticeOrientationAndItsScale) {
  CMInverseqv inverse;
  const int64_t nSns = 7;
  double** LF = CAryVctMtxBasic::newMatrix2D(nSns, 6, false);
  for (int64_t j = 0; j < nSns; ++j) {
    for (int k = 0; k < 6; ++k) LF[j][k] = std::sin(0.3 + j * (k + 1.7));
  }
  // The field of source 1 with orientation (0.5, -0.25, 1) scaled by 2.
  const double o[3] = {0.5, -0.25, 1.0};
  double b[nSns];
  // The field is free of noise and uses columns 3 .. 5, the components of source 1, so the
  // expected moment is (1, -0.5, 2) in m[3] .. m[5]. The entries of source 0 are not checked.
  for (int64_t j = 0; j < nSns; ++j) b[j] = 2.0 * (LF[j][3] * o[0] + LF[j][4] * o[1] + LF[j][5] * o[2]);
  double m[6];
  ASSERT_EQ(inverse.moment4LeadfieldBmeaOptimal_RotateMatch(nSns, 2, LF, b, m), 1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[3 + c], 2.0 * o[c], 1e-12);
  const double zero[nSns] = {};
  // A zero measurement is a valid problem with a zero answer and returns 1, unlike a zero lead
  // field, which the prepare step refuses.
  ASSERT_EQ(inverse.moment4LeadfieldBmeaOptimal_RotateMatch(nSns, 2, LF, zero, m), 1);
  for (double v : m) EXPECT_EQ(v, 0.0);
  CAryVctMtxBasic::freeMatrix2D(LF);
}

TEST(MInverseqv, ConstrainedLinearInversesAgree) {
  CMInverseqv inverse;
  const int64_t nSrc = 4, nSns = 6;
  double** A = CAryVctMtxBasic::newMatrix2D(nSns, nSrc, false);
  // Just the diagonals of Cs and Cn are written below, so the test relies on the last argument
  // true to deliver zeroed matrices.
  double** Cs = CAryVctMtxBasic::newMatrix2D(nSrc, nSrc, true);
  double** Cn = CAryVctMtxBasic::newMatrix2D(nSns, nSns, true);
  double** G2 = CAryVctMtxBasic::newMatrix2D(nSrc, nSns, true);
  double** G3 = CAryVctMtxBasic::newMatrix2D(nSrc, nSns, true);
  for (int64_t i = 0; i < nSns; ++i) {
    for (int64_t j = 0; j < nSrc; ++j) A[i][j] = std::cos(0.2 + i * (j + 0.9));
    Cn[i][i] = 0.3;
  }
  for (int64_t j = 0; j < nSrc; ++j) Cs[j][j] = 1.5;
  ASSERT_EQ(inverse.oclim_solve02(nSrc, nSns, A, 0.3 / 1.5, G2), 1);
  ASSERT_EQ(inverse.oclim_solve03(nSrc, nSns, A, Cs, Cn, nullptr, G3), 1);
  for (int64_t i = 0; i < nSrc; ++i) {
    for (int64_t j = 0; j < nSns; ++j) EXPECT_NEAR(G3[i][j], G2[i][j], 1e-13);
  }
  // The source covariance is required, while the null sixth argument was accepted in the
  // successful call above.
  EXPECT_EQ(inverse.oclim_solve03(nSrc, nSns, A, nullptr, Cn, nullptr, G3), 0);
  // lambda 0 with more sources than sensors would need A A^T; here it is regular.
  ASSERT_EQ(inverse.oclim_solve02(nSrc, nSns, A, 0.0, G2), 0) << "A A^T of rank 4 < 6 is singular";
  for (double** p : {A, Cs, Cn, G2, G3}) CAryVctMtxBasic::freeMatrix2D(p);
}

// The private SVD variants: the sensor-pair differences, which see no field common to all
// sensors, and the block of measured data, whose sample combination reproduces each lead-field
// component.
class InversePrivateAccess {
 public:
  // Access to private members needs a friend declaration, so this class has to keep the name and
  // the global scope which that declaration uses. The pair variant stores its decomposition in the
  // record.
  static int pairPrepare(CMInverseqv& inv, CFISrcSnsLf* r) { return inv._11svdFI_SrcSnsLfd2uwvGrd(r); }
  static int pairApply(const CMInverseqv& inv, const CFISrcSnsLf* r, const double* b, double* m) {
    return inv._12svdFI_uwvBmea2MomGrd(r, b, m);
  }
  // No record is passed here: the decomposition of the data block stays in the inverse object, and
  // the apply step then takes a record with the same number of sensors.
  static int dataPrepare(CMInverseqv& inv, int64_t nSns, int64_t nTim, double** D) {
    return inv._x11svdFI_timSnsData2uwv(nSns, nTim, D);
  }
  static int dataApply(const CMInverseqv& inv, const CFISrcSnsLf* r, double* m) {
    return inv._x12svdFI_uwvSnsLf2Mom(r, m);
  }
};

TEST(MInverseqv, PairDifferenceAndDataBlockSvdVariants) {
  const int64_t nSns = 6;
  CMMatrix2Dqv L(nSns, 3);
  for (int64_t i = 0; i < nSns; ++i)
    for (int k = 0; k < 3; ++k) L[i][k] = std::sin(0.7 + i * (k + 1.3)) + 0.1 * k;
  CFISrcSnsLf r;
  fillRecord(r, L);
  CMInverseqv inv;
  inv.m_faceSvd.m_truncation = 1e-12;
  const double truth[3] = {1.5, -0.5, 2.0};
  std::vector<double> b(nSns);
  // The constant 7 is no part of the lead-field model. A fit to the sensor values themselves would
  // try to explain it with the moment.
  for (int64_t i = 0; i < nSns; ++i) b[i] = 7.0 + L[i][0] * truth[0] + L[i][1] * truth[1] + L[i][2] * truth[2];
  double m[3] = {9, 9, 9};
  EXPECT_EQ(InversePrivateAccess::pairApply(inv, &r, b.data(), m), 0) << "no pair decomposition yet";
  EXPECT_EQ(m[0], 0.0);
  ASSERT_EQ(InversePrivateAccess::pairPrepare(inv, &r), 1);
  ASSERT_NE(r.svd, nullptr);
  // Six sensors give 6 x 5 / 2 = 15 pairs, each one a row of the decomposed matrix.
  EXPECT_EQ(r.svd->m_m, nSns * (nSns - 1) / 2);
  ASSERT_EQ(InversePrivateAccess::pairApply(inv, &r, b.data(), m), 1);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k], truth[k], 1e-10) << "the common 7 drops out of every difference";
  // The per-voxel SVD of the same record does not take the pair decomposition for its own.
  EXPECT_EQ(inv._02svdFI_uwvBmea2Mom(&r, b.data(), m), 0);
  CFISrcSnsLf two;
  CMMatrix2Dqv L2(2, 3, 1.0);
  fillRecord(two, L2);
  EXPECT_EQ(InversePrivateAccess::pairPrepare(inv, &two), 0) << "one pair row for three components";

  // Data blocks of fewer and of more samples than sensors.
  for (int64_t nTim : {3, 8}) {
    SCOPED_TRACE(nTim);
    double** D = CAryVctMtxBasic::newMatrix2D(nSns, nTim, false);
    for (int64_t i = 0; i < nSns; ++i)
      for (int64_t t = 0; t < nTim; ++t) D[i][t] = std::cos(0.4 + i * (t + 0.6));
    // With three samples the block spans the lead field only when built from it.
    if (nTim == 3)
      for (int64_t i = 0; i < nSns; ++i) D[i][0] = L[i][0] + L[i][1], D[i][1] = L[i][1], D[i][2] = L[i][2] - L[i][0];
    // For three samples the block is an invertible mix of the lead field: component 0 is sample 0
    // minus sample 1. Its combination is therefore (1, -1, 0), and that of component 2 is (1, -1,
    // 1).
    ASSERT_EQ(InversePrivateAccess::dataPrepare(inv, nSns, nTim, D), 1);
    // The result holds one run of nTim weights per component, so weight t of component k sits at k
    // * nTim + t.
    std::vector<double> x(static_cast<size_t>(3 * nTim));
    ASSERT_EQ(InversePrivateAccess::dataApply(inv, &r, x.data()), 1);
    CMMatrix2Dqv Dm(D, nSns, nTim), pinv;
    ASSERT_EQ(CMatrixInvMxNPseudo00Svd::pinv(&Dm, 1e-12, &pinv), 1);
    for (int k = 0; k < 3; ++k) {
      for (int64_t t = 0; t < nTim; ++t) {
        double want = 0.0;
        for (int64_t i = 0; i < nSns; ++i) want += pinv[t][i] * L[i][k];
        EXPECT_NEAR(x[k * nTim + t], want, 1e-9 * (1.0 + std::fabs(want))) << k << " " << t;
      }
      if (nTim != 3) continue;
      for (int64_t i = 0; i < nSns; ++i) {
        double fit = 0.0;
        for (int64_t t = 0; t < nTim; ++t) fit += D[i][t] * x[k * nTim + t];
        EXPECT_NEAR(fit, L[i][k], 1e-10) << "D x reproduces the component";
      }
    }
    CAryVctMtxBasic::freeMatrix2D(D);
  }
  CFISrcSnsLf other;
  CMMatrix2Dqv L5(5, 3, 1.0);
  fillRecord(other, L5);
  // The 8-sample decomposition from the last pass is still held, hence 3 x 8 = 24 values. The
  // refusal is due to the 5 sensors of the record against the 6 of the block.
  double y[24];
  EXPECT_EQ(InversePrivateAccess::dataApply(inv, &other, y), 0) << "a record of other sensors";
  EXPECT_EQ(InversePrivateAccess::dataPrepare(inv, 0, 3, nullptr), 0);
}
