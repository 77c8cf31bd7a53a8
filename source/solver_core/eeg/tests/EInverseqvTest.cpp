// The EEG operator chain on MNE's EEG lead fields: every inverse type gives NumPy's
// least-squares moments, the potentials of the moments fit as NumPy says and peak on the
// simulated source; electrode lead fields and potentials carried on another zero give the same
// moments once both have the average reference, and different ones when only one has it.
#include "source/solver_core/eeg/EInverseqv.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/solver_core/fixture/InverseFixture.h"
#include "source/solver_core/meg/MInverseqv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The fixture's gain (channels x 3 sources, average referenced) into the store, plus offset[k]
// on component k of every electrode.
void load(const inversefixture::Fixture& eeg, CEDataTimeInverseqv& store, const double* offset = nullptr) {
  const std::vector<int64_t> shape = eeg.shape("gain");
  // Each gain row holds one electrode and each voxel takes three neighbouring columns, so the
  // column count over 3 is the number of voxels.
  const int64_t nSns = shape[0], nVox = shape[1] / 3;
  const double* g = eeg.values("gain");
  // A fatal assertion returns from the function it stands in, so load has to stay void and fills
  // the store through its reference.
  ASSERT_EQ(store.initSrcChbmLf(nVox, nSns, 3), 1);
  for (int64_t v = 0; v < nVox; ++v)
    for (int64_t j = 0; j < nSns; ++j) {
      CFiElectrodeLf& r = store.getVxlSnsLf4VxlID(v)->snsLf[j];
      r.chnlID = r.snsID = j;
      // The gain is stored row after row: with 12 columns, electrode 2, voxel 1 and component 1
      // are read from g[2 * 12 + 3 + 1], that is g[28]. The offset depends on k alone, so it moves
      // all electrodes by the same amount.
      for (int k = 0; k < 3; ++k) r.setLf(k, g[j * shape[1] + 3 * v + k] + (offset ? offset[k] : 0.0));
    }
}

// Length of a - b over the length of b, so b is the reference: a = {3, 4, 1} against b = {3, 4, 0}
// gives 1 / 5 = 0.2. An all-zero b would divide by zero.
double relative(const double* a, const double* b, int n) {
  double d = 0.0, s = 0.0;
  for (int i = 0; i < n; ++i) {
    d += (a[i] - b[i]) * (a[i] - b[i]);
    s += b[i] * b[i];
  }
  return std::sqrt(d / s);
}

}  // namespace

TEST(EInverseqv, EveryTypeGivesTheLeastSquaresMomentAndTheFitPeaksOnTheSource) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CEInverseqv inverse;
  // Checked before the loop below, which writes m_nInvType on this same operator.
  EXPECT_EQ(inverse.m_nInvType, CMInverse::kDirect) << "a new EEG operator is a direct inverse";
  CEMomToEcmp02Mom_Lfd potentials;
  const int64_t nSns = eeg.shape("gain")[0];
  for (int type : {CMInverse::kDirect, CMInverse::kSvd, CMInverse::kLu, CMInverse::kQr}) {
    SCOPED_TRACE(type);
    // Each type gets a freshly loaded store, so no record carries over anything prepared under the
    // type before it.
    CEDataTimeInverseqv store;
    load(eeg, store);
    inverse.m_nInvType = type;
    // The start value of best lies far below a real fit, so the first voxel replaces it and peak
    // stops being -1.
    double worstMoment = 0.0, worstFit = 0.0, best = -1e300;
    int64_t peak = -1;
    const std::vector<double> clean = eeg.row("clean_fields", 1);
    for (int64_t v = 0; v < store.getNumVxl(); ++v) {
      CFISrcElectrodeLf* r = store.getVxlSnsLf4VxlID(v);
      // The record is prepared once per voxel and then applied to four sets of potentials: the
      // three field rows here and the clean row below. The preparation depends on the lead fields
      // and the type, not on the potentials.
      ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 1);
      for (int f = 0; f < 3; ++f) {
        const std::vector<double> b = eeg.row("fields", f);
        double m[3];
        ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, b.data(), m), 1);
        // The reference holds three numbers per moment and three moments per voxel, one for each
        // field row: voxel 2 with row 1 is moment 7 and starts at value 21.
        worstMoment = std::max(worstMoment, relative(m, eeg.values("lstsq") + (v * 3 + f) * 3, 3));
      }
      double m[3];
      std::vector<double> e(static_cast<size_t>(nSns));
      ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, clean.data(), m), 1);
      ASSERT_EQ(potentials.getBcmp4MomLfd01(r, m, e.data()), 1);
      double res = 0.0, bb = 0.0;
      for (int64_t i = 0; i < nSns; ++i) {
        res += (clean[i] - e[i]) * (clean[i] - e[i]);
        bb += clean[i] * clean[i];
      }
      // The share of the potentials' power that the moment explains: clean {3, 4} against computed
      // {3, 3} leaves 1 of 25, a fit of 0.96. A perfect match gives 1.
      const double gof = 1.0 - res / bb;
      worstFit = std::max(worstFit, std::fabs(gof - eeg.values("gof_clean")[v]));
      // The strict comparison keeps the lowest voxel index when two fits are equal.
      if (gof > best) {
        best = gof;
        peak = v;
      }
    }
    EXPECT_LT(worstMoment, 1e-9);
    EXPECT_LT(worstFit, 1e-10);
    EXPECT_EQ(peak, static_cast<int64_t>(eeg.number("source")));
  }
}

TEST(EInverseqv, LeadFieldsAndPotentialsGetTheSameReference) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  // One constant per moment component, the same at every electrode: a moment m then adds 30 m0 -
  // 10 m1 + 50 m2 to every potential, which is just what a different zero does.
  const double offset[3] = {30.0, -10.0, 50.0};
  const std::vector<double> b = eeg.row("fields", 1);
  std::vector<double> shifted(b);
  // The potentials get a constant of their own, 40, unrelated to the lead fields' offsets.
  for (double& x : shifted) x += 40.0;
  CEInverseqv inverse;
  inverse.m_nInvType = CMInverse::kSvd;
  const int64_t v = 100;

  // The baseline: the moment from lead fields and potentials that were not shifted.
  CEDataTimeInverseqv reference;
  load(eeg, reference);
  CFISrcElectrodeLf* r0 = reference.getVxlSnsLf4VxlID(v);
  ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r0), 1);
  double expected[3];
  ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r0, b.data(), expected), 1);

  CEDataTimeInverseqv store;
  load(eeg, store, offset);
  CFISrcElectrodeLf* r = store.getVxlSnsLf4VxlID(v);
  double m[3];
  ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 1);
  ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, shifted.data(), m), 1);
  // The baseline moment would still solve the shifted problem only if 30 m0 - 10 m1 + 50 m2
  // happened to be 40, so the two constants do not cancel by themselves.
  EXPECT_GT(relative(m, expected, 3), 1e-3) << "without a common reference the moment is another";

  ASSERT_EQ(store.setAvgRef4VoxLfd(), 1);
  EXPECT_EQ(store.m_bAvgRef, 1);
  // setAvgRef4Data works in place, so it gets a copy and shifted keeps its values for the check
  // below.
  std::vector<double> data(shifted);
  ASSERT_EQ(CEDataTimeInverse::setAvgRef4Data(static_cast<int64_t>(data.size()), data.data()), 1);
  // The record was prepared from the offset lead fields above. Once setAvgRef4VoxLfd has changed
  // them it must be prepared again, or the moment would still come from the old decomposition.
  ASSERT_EQ(inverse.timDat01SetSrcSnsLfd4mom(r), 1);
  ASSERT_EQ(inverse.timDat02GetMom4LfdBmea(r, data.data(), m), 1);
  EXPECT_LT(relative(m, expected, 3), 1e-9);
  EXPECT_EQ(shifted[0], b[0] + 40.0) << "the caller's potentials are referenced in its copy only";
  EXPECT_EQ(CEDataTimeInverse::setAvgRef4Data(0, data.data()), 0);
}

TEST(EDataTimeInverse, ForwardSensorsLowerTheTotalSensorSetting) {
  struct {
    // The call returns the forward count and also caps the stored total at it: a total of 90 over
    // 32 forward sensors becomes 32, while a total of 20 stays 20 although 32 is returned.
    int64_t forward;
    int32_t total, returned, after;
  } cases[] = {{32, 90, 32, 32}, {32, 20, 32, 20}, {19, 19, 19, 19}};
  for (const auto& c : cases) {
    CEDataTimeInverseqv store;
    store.m_nFwdSns = c.forward;
    store.m_nTotalSns = c.total;
    EXPECT_EQ(store.getFwdSns(), c.returned);
    EXPECT_EQ(store.m_nTotalSns, c.after);
  }
  CEDataTimeInverseqv empty;
  EXPECT_EQ(empty.setAvgRef4VoxLfd(), 0);
  EXPECT_EQ(empty.initSrcChbmLf(3, 2, 3), 0) << "at least three electrodes";
  CEInverseqv inverse;
  inverse.m_nInvType = 7;
  EXPECT_EQ(inverse.timDat01SetSrcSnsLfd4mom(nullptr), 0);
}

TEST(EDataTimeInverse, ParameterCopiesAndTheWeightStoreWalkAsOnTheMegStores) {
  CEDataTimeInverseqv a;
  CGrid3D grid;
  grid.width = grid.height = grid.depth = 2;
  grid.step = 10.0;
  // The grid has 2 x 2 x 2 = 8 points, the same number as the voxels given to initSrcChbmLf on the
  // next line.
  ASSERT_EQ(a.setGrid3D(&grid), 1);
  ASSERT_EQ(a.initSrcChbmLf(8, 4, 3), 1);
  a.m_nBeamMode = 4;
  // The counts fit together: 19 normal sensors and 4 vector sensors with 3 lead fields each make
  // 19 + 4 * 3 = 31.
  a.m_nTotalSns = 31;
  a.m_nNormalSns = 19;
  a.m_nVectorSns = 4;
  a.m_nKeySns = 7;
  a.m_nActLf = 2;
  a.m_nFwdSns = 32;
  CEDataTimeInverseqv b;
  ASSERT_EQ(b.copyDTIparam(a), 1);
  EXPECT_EQ(b.m_nBeamMode, 4);
  EXPECT_EQ(b.m_nTotalSns, 31);
  EXPECT_EQ(b.m_nNormalSns, 19);
  EXPECT_EQ(b.m_nVectorSns, 4);
  EXPECT_EQ(b.m_nActLf, 2);
  EXPECT_EQ(b.m_nFwdSns, 32);
  EXPECT_EQ(b.getNumSns(), 4);
  EXPECT_EQ(b.getNumLfMnt(), 3);
  // The source was set to 7, so a 60 here shows that its value did not come across.
  EXPECT_EQ(b.m_nKeySns, 60) << "key sensors are not copied";
  EXPECT_EQ(b.getNumVxl(), 0) << "nor the records";
  ASSERT_NE(b.getGrid3D(), nullptr);
  // The copy holds a grid object of its own, not a second pointer to the one in a.
  EXPECT_NE(b.getGrid3D(), a.getGrid3D());

  CEDataSrcSnsWtsTimeqv w;
  EXPECT_EQ(w.nextVoxID(1), -1);
  ASSERT_EQ(w.initSrcChbmLf(3, 6, 2), 1);
  EXPECT_EQ(w.nextVoxID(0), 2);
  // The store remembers where the walk stands: from voxel 2, the last of three, a step with
  // argument 1 wraps round to 0. The empty store above has nowhere to go and gives -1.
  EXPECT_EQ(w.nextVoxID(1), 0);
  w.m_nModeParam = 5;
  w.m_nIndexParam = 3;
  w.m_nFurtherParam = 9;
  CEDataSrcSnsWtsTimeqv v;
  // Sizes and the three parameters come across, but no voxel records are allocated in the target,
  // so it counts 0 voxels.
  ASSERT_EQ(v.copySSWTparam(w), 1);
  EXPECT_EQ(v.getNumSns(), 6);
  EXPECT_EQ(v.getNumLfMnt(), 2);
  EXPECT_EQ(v.m_nModeParam, 5);
  EXPECT_EQ(v.m_nIndexParam, 3);
  EXPECT_EQ(v.m_nFurtherParam, 9);
  EXPECT_EQ(v.getNumVxl(), 0);
}

class InversePrivateAccess {
 public:
  // pairPrepare leaves its decomposition in the record, where pairApply finds it, so both must get
  // the same r and run in this order.
  static int pairPrepare(CEInverseqv& inv, CFISrcElectrodeLf* r) { return inv._11svdFI_SrcSnsLfd2uwvGrd(r); }
  static int pairApply(const CEInverseqv& inv, const CFISrcElectrodeLf* r, const double* b, double* m) {
    return inv._12svdFI_uwvBmea2MomGrd(r, b, m);
  }
  // No record is passed here: the decomposition of the data block stays in the operator, and
  // dataApply can then use it with a record of its choice.
  static int dataPrepare(CEInverseqv& inv, int64_t nSns, int64_t nTim, double** D) {
    return inv._x11svdFI_timSnsData2uwv(nSns, nTim, D);
  }
  static int dataApply(const CEInverseqv& inv, const CFISrcElectrodeLf* r, double* m) {
    return inv._x12svdFI_uwvSnsLf2Mom(r, m);
  }
};

// The operations the EEG chain shares with the MEG one: the orientation match, the
// whole-problem inverses of any shape and of a whole store, the constrained linear inverses and
// the electrode-pair and data-block SVDs, each giving what the MEG operator gives.
TEST(EInverseqv, WholeProblemSolversAndSvdVariantsAgreeWithTheMegOperator) {
  const inversefixture::Fixture eeg("eeg58");
  ASSERT_TRUE(eeg.ok()) << eeg.error();
  CEDataTimeInverseqv store;
  load(eeg, store);
  const int64_t nSns = store.getNumSns(), nVox = store.getNumVxl(), n = 3 * nVox;
  const std::vector<double> b = eeg.row("fields", 1);
  CEInverseqv e;
  CMInverseqv m;
  // Both operators need the same truncation, since the results are compared bit for bit further
  // down.
  e.m_faceSvd.m_truncation = m.m_faceSvd.m_truncation = 1e-12;
  std::vector<double> LFrows(static_cast<size_t>(nSns * n));
  std::vector<double*> LF(static_cast<size_t>(nSns));
  for (int64_t i = 0; i < nSns; ++i) {
    // LF only points into LFrows, one row of n values per electrode, so LFrows must not be resized
    // while LF is in use.
    LF[i] = &LFrows[static_cast<size_t>(i * n)];
    for (int64_t v = 0; v < nVox; ++v)
      for (int k = 0; k < 3; ++k) LF[i][3 * v + k] = store.getVxlSnsLf4VxlID(v)->snsLf[i].getLf(k);
  }
  std::vector<double> xe(static_cast<size_t>(n)), xm(static_cast<size_t>(n));
  ASSERT_EQ(e.svdSrcSnsLfdBmeas2Moment(nVox, 3, nSns, LF.data(), b.data(), xe.data()), 1);
  ASSERT_EQ(m.svdSrcSnsLfdBmeas2Moment(nVox, 3, nSns, LF.data(), b.data(), xm.data()), 1);
  EXPECT_EQ(xe, xm);
  ASSERT_EQ(e.svdDataInvTimBmea2Moment(&store, b.data(), xe.data()), 1);
  // xe now comes from the store's own records instead of the LF rows, and is held against the MEG
  // result of the row form.
  EXPECT_LT(relative(xe.data(), xm.data(), static_cast<int>(n)), 1e-12);
  EXPECT_EQ(e.svdDataInvTimBmea2Moment(nullptr, b.data(), xe.data()), 0);
  double de[6], dm[6];
  std::vector<double*> two(LF.begin(), LF.end());
  // Moving each row pointer on by 120 columns makes the rows start at voxel 40. The solvers below
  // read six columns, voxels 40 and 41; LF itself keeps its pointers.
  for (double*& row : two) row += 3 * 40;
  ASSERT_EQ(e.invLfdBmea2moment(2, 3, nSns, two.data(), b.data(), de), 1);
  ASSERT_EQ(m.invLfdBmea2moment(2, 3, nSns, two.data(), b.data(), dm), 1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(de[k], dm[k]);
  ASSERT_EQ(e.moment4LeadfieldBmeaOptimal_RotateMatch(nSns, 2, two.data(), b.data(), de), 1);
  ASSERT_EQ(m.moment4LeadfieldBmeaOptimal_RotateMatch(nSns, 2, two.data(), b.data(), dm), 1);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(de[k], dm[k]);
  // The constrained inverse of two voxels with Cs = 2 I and Cn = 0.1 I in both forms.
  std::vector<double> Cs(36, 0.0), Cn(static_cast<size_t>(nSns * nSns), 0.0), Ge(static_cast<size_t>(6 * nSns)),
      G3(static_cast<size_t>(6 * nSns));
  std::vector<double*> cs(6), cn(static_cast<size_t>(nSns)), ge(6), g3(6);
  for (int j = 0; j < 6; ++j) cs[j] = &Cs[static_cast<size_t>(6 * j)], cs[j][j] = 2.0;
  for (int64_t i = 0; i < nSns; ++i) cn[i] = &Cn[static_cast<size_t>(i * nSns)], cn[i][i] = 0.1;
  for (int j = 0; j < 6; ++j) ge[j] = &Ge[static_cast<size_t>(j * nSns)], g3[j] = &G3[static_cast<size_t>(j * nSns)];
  ASSERT_EQ(e.oclim_solve02(6, nSns, two.data(), 0.05, ge.data()), 1);
  ASSERT_EQ(e.oclim_solve03(6, nSns, two.data(), cs.data(), cn.data(), nullptr, g3.data()), 1);
  // The bound is about absolute for entries near zero and relative for large ones.
  for (size_t i = 0; i < Ge.size(); ++i) EXPECT_NEAR(G3[i], Ge[i], 1e-9 * (1.0 + std::fabs(Ge[i])));
  EXPECT_EQ(e.oclim_solve03(6, nSns, two.data(), nullptr, cn.data(), nullptr, g3.data()), 0);

  // Electrode pairs: the MEG operator's decomposition and moment on the same values.
  CFISrcElectrodeLf* r = store.getVxlSnsLf4VxlID(40);
  CFISrcSnsLf rm;
  ASSERT_EQ(rm.initSnsLfx(nSns, 3), 1);
  // The MEG record gets the very lead fields of the electrode record, so a difference can only
  // come from the operators.
  for (int64_t i = 0; i < nSns; ++i)
    for (int k = 0; k < 3; ++k) rm.snsLf[i].lf[k] = r->snsLf[i].getLf(k);
  ASSERT_EQ(InversePrivateAccess::pairPrepare(e, r), 1);
  ASSERT_EQ(m._01svdFI_SrcSnsLfd2uwv(&rm), 1);
  ASSERT_EQ(InversePrivateAccess::pairApply(e, r, b.data(), de), 1);
  // The decomposition has one row per unordered pair of electrodes: 4 electrodes would give 4 * 3
  // / 2 = 6.
  EXPECT_EQ(r->svd->m_m, nSns * (nSns - 1) / 2);
  // Average-referenced potentials: the differences give the same least-squares moment.
  ASSERT_EQ(m._02svdFI_uwvBmea2Mom(&rm, b.data(), dm), 1);
  // For values with zero mean, the squared pair differences sum to the electrode count times the
  // squared values: {1, -1} gives 4 = 2 * (1 + 1). Both problems therefore have the same minimum,
  // and only rounding separates the moments.
  EXPECT_LT(relative(de, dm, 3), 1e-9);
  // A data block of more samples than electrodes.
  std::vector<double> block(static_cast<size_t>(nSns * 70));
  std::vector<double*> D(static_cast<size_t>(nSns));
  for (int64_t i = 0; i < nSns; ++i) {
    D[i] = &block[static_cast<size_t>(i * 70)];
    for (int t = 0; t < 70; ++t) D[i][t] = std::cos(0.4 + i * (t + 0.6));
  }
  ASSERT_EQ(InversePrivateAccess::dataPrepare(e, nSns, 70, D.data()), 1);
  // Three lead field components with one weight for each of the 70 samples make 210 values, stored
  // component after component.
  std::vector<double> x(210);
  ASSERT_EQ(InversePrivateAccess::dataApply(e, r, x.data()), 1);
  for (int k = 0; k < 3; ++k) {
    double worst = 0.0, scale = 0.0;
    for (int64_t i = 0; i < nSns; ++i) {
      double fit = 0.0;
      // The weights are checked by putting them back: the data block times the weights of
      // component k must give that lead field column. With more samples than electrodes an exact
      // solution can exist, hence the tight bound.
      for (int t = 0; t < 70; ++t) fit += D[i][t] * x[k * 70 + t];
      worst = std::max(worst, std::fabs(fit - r->snsLf[i].getLf(k)));
      scale = std::max(scale, std::fabs(r->snsLf[i].getLf(k)));
    }
    EXPECT_LT(worst, 1e-8 * scale) << "component " << k;
  }
}
