#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/scan_pipelines/meg_basic_process_cxc/tests/InfoDialogStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using ampcxctest::LeadFields;

namespace {

// Prepares the pipeline on the lead fields for one scan.
int prepare(CMEGAmpCxcSrcPrcs& p, const LeadFields& L) {
  p.autoConfirm = 1;
  p.ampMatch.m_bPickSns = 0;  // every picked sensor scored
  if (!p.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data())) return 0;
  return p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf() && p.checkPatternMatchParam() && p.checkSelectBE4ScanStor(1) &&
         p._07aInitSrcSnsLfAmpGrd4MomBcm() && p._60bInitWavMtx4MomBcmp();
}

// The voxel whose goodness of fit (measure 5), summed over the valid rows, is largest.
int64_t peakVoxel(CMEGAmpCxcSrcPrcs& p, CMDTrialqv* trial, std::vector<double>* best = nullptr) {
  int64_t peak = -1;
  double top = -1.0;
  EXPECT_EQ(p.prepareTrial(trial), 1);
  for (int64_t v = 0; v < p.shared()->voxels; ++v) {
    if (!p.selectTrlData2AmpCxc(trial, 0, v)) continue;
    double sum = 0.0;
    for (int64_t j = 0; j < p.validRows(); ++j) {
      double values[32] = {};
      int64_t count = 32;
      if (!p._08bGetMom_LfPickSnsBcm(0, v, j) || p._08cBmeaCmp2SI(v, 0, j, j, count, values) < 6) continue;
      sum += values[5];
    }
    if (sum > top) {
      top = sum;
      peak = v;
    }
  }
  if (best != nullptr) best->assign(1, top);
  return peak;
}

// The source covariance of the moments over rows [j, j + L) (population), upper triangle.
std::vector<double> sourceCovariance(const std::vector<double>& m, int64_t c, int64_t j, int64_t L) {
  std::vector<double> mean(static_cast<size_t>(c), 0.0), out;
  for (int64_t t = j; t < j + L; ++t)
    for (int64_t k = 0; k < c; ++k) mean[k] += m[t * c + k] / L;
  for (int64_t a = 0; a < c; ++a)
    for (int64_t b = a; b < c; ++b) {
      double s = 0.0;
      for (int64_t t = j; t < j + L; ++t) s += (m[t * c + a] - mean[a]) * (m[t * c + b] - mean[b]);
      out.push_back(s / L);
    }
  return out;
}

}  // namespace

TEST(MEGAmpCxcSrcPrcs, WindowCheck) {
  struct Case {
    const char* name;
    int64_t begin, end, store;
    int quiet, ok;
    int64_t points, slices, storeAfter;
    const char* message;
    int64_t storedSlices = 0;
  };
  // Accumulation keeps the stored slices within the points (12000 at most when the check switched
  // to it), and at least 1.
  const Case cases[] = {
      {"one point by default", 0, 0, 0, 1, 1, 1, 1, 0, ""},
      {"12000 real time", 0, 11999, 0, 1, 1, 12000, 12000, 0, ""},
      {"12001 quiet", 0, 12000, 0, 1, 1, 12001, 1, 1, ""},
      {"12001 quiet, 500 slices", 0, 12000, 0, 1, 1, 12001, 500, 1, "", 500},
      {"12001 quiet, 20000 slices", 0, 12000, 0, 1, 1, 12001, 12000, 1, "", 20000},
      {"accumulation, slices not set", 0, 99, 1, 1, 1, 100, 1, 1, ""},
      {"accumulation, 40 slices", 0, 99, 1, 1, 1, 100, 40, 1, "", 40},
      {"accumulation, more slices than points", 0, 99, 1, 1, 1, 100, 100, 1, "", 250},
      {"accumulation already, 20001 points", 0, 20000, 1, 0, 1, 20001, 15000, 1, "", 15000},
      {"end before begin", 5, 4, 0, 1, 0, 0, 0, 0, "Too few selections for source scan!"},
      {"store mode 2", 0, 9, 2, 1, 0, 10, 0, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGAmpCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.windows[0].begin = c.begin;
    p.windows[0].end = c.end;
    p.windows[0].slices = c.storedSlices;
    p.storeMode = c.store;
    EXPECT_EQ(p.checkSelectBE4ScanStor(c.quiet), c.ok);
    EXPECT_EQ(p.windows[0].points, c.points);
    if (c.ok) {
      EXPECT_EQ(p.windows[0].slices, c.slices);
    }
    EXPECT_EQ(p.storeMode, c.storeAfter);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    if (std::string(c.name) == "end before begin") {
      EXPECT_EQ(p.windows[0].active, 0);
    }
  }
}

TEST(MEGAmpCxcSrcPrcs, SlotCodesAndPickText) {
  struct Case {
    int scan, cxc;
    int codes[3];
    int ok;
  };
  const Case cases[] = {{0, 1, {3, -1, -1}, 1}, {1, 0, {3, -1, -1}, 1}, {1, 1, {5, -1, -1}, 1},
                        {1, 2, {6, -1, -1}, 1}, {1, 7, {8, -1, -1}, 1}, {2, 0, {3, 5, -1}, 1},
                        {2, 1, {3, 6, -1}, 1},  {3, 0, {3, -1, -1}, 0}};
  for (const Case& c : cases) {
    CMEGAmpCxcSrcPrcsqv p;
    p.scanMode = c.scan;
    p.cxcMode = c.cxc;
    EXPECT_EQ(p.checkInitDataInvAmpCxc(), c.ok) << c.scan << " " << c.cxc;
    for (int s = 0; s < 3; ++s) EXPECT_EQ(p.slotCode[s], c.codes[s]) << c.scan << " " << c.cxc << " " << s;
  }
  CMEGAmpCxcSrcPrcsqv p;
  EXPECT_EQ(p.setCxcSrcScanImgType(-1), 1);
  EXPECT_EQ(p.cxcMode, 1);
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  p.scanMode = 1;
  p.setCxcSrcScanImgType(2);
  p.slotTotalSensors[0] = 6;
  ASSERT_EQ(prepare(p, L), 1);
  EXPECT_EQ(p.progressPrefix, CString("Computing LfNml pick(Type:1 Mode:2 Mtx:6)"));
  EXPECT_EQ(p.shared()->slot[0][0].picks.size(), 36u) << "all pairs of the 6 strongest sensors";
  // Counts outside the sensors are refused with the message.
  for (const int64_t bad : {int64_t{1}, L.sensors + 1}) {
    CMEGAmpCxcSrcPrcsqv q;
    q.ampTotalSensors = bad;
    EXPECT_EQ(prepare(q, L), 0);
    EXPECT_EQ(q.lastMessage, CString("Number of sensor-beam is out of range?!"));
  }
}

// The amplitude pick holds the strongest sensors, strongest first, of equal strengths the earlier.
TEST(MEGAmpCxcSrcPrcs, AmplitudePickIsStrongestFirst) {
  const int64_t S = 6;
  const double strengths[S] = {1.0, 3.0, 2.0, 3.0, 0.5, 2.5};
  std::vector<double> lf;
  std::vector<int64_t> ch;
  for (int64_t j = 0; j < S; ++j) {
    lf.push_back(strengths[j]);
    lf.push_back(0.0);
    ch.push_back(j);
  }
  CMEGAmpCxcSrcPrcsqv p;
  p.normVoxLfRms = 0;
  p.ampTotalSensors = 4;
  ASSERT_EQ(p.setVoxelLeadFields(1, S, 2, lf.data(), ch.data()), 1);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  const auto& picks = p.shared()->amp[0].picks;
  const int want[4] = {1, 3, 5, 2};
  ASSERT_EQ(picks.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(picks[i].a, want[i]);
  // The design has no rank in its second component only: the pseudo-inverse leaves it out.
  EXPECT_EQ(p._07aInitSrcSnsLfAmpGrd4MomBcm(), 1);
  EXPECT_EQ(p.failedVoxels, 0);
}

// Noise-free sources on the CTF sphere lead fields: each scan kind peaks on the source with a
// perfect fit, the amplitude moment comes back, and products and running covariances give the
// source covariance solved linearly.
TEST(MEGAmpCxcSrcPrcs, NoiseFreeSourcesOnCtfSphere) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  const int64_t T = 24, c = L.components;
  struct Case {
    const char* name;
    int scan, cxc;
  };
  const Case cases[] = {{"amplitude", 0, 0}, {"differences", 1, 0}, {"sums", 1, 1},
                        {"products", 1, 2}, {"covariances", 1, 3}, {"mixed", 2, 1}};
  for (const int64_t source : {int64_t{7}, int64_t{30}}) {
    const std::vector<double> m = ampcxctest::coupledMoments(T, c, 2e-8, static_cast<int>(source));
    auto trial = ampcxctest::makeTrial(L, {source}, {m}, T);
    ASSERT_NE(trial, nullptr);
    for (const Case& k : cases) {
      SCOPED_TRACE(testing::Message() << k.name << " source " << source);
      CMEGAmpCxcSrcPrcsqv p;
      p.normVoxLfRms = 0;
      p.scanMode = k.scan;
      p.cxcMode = k.cxc;
      p.ampTotalSensors = 20;
      p.slotTotalSensors[0] = p.slotTotalSensors[1] = 10;
      p.slotNormalSensors[0] = 8;  // 8 x 8 pairs operated then picked
      p.cxcWindow = 5;
      p.momentDir.m_nMomImgType = CSrcMomentDirPrcs::kRawMoment;
      p.momentDir.m_bMatchCorrect = 0;
      p.windows[0].begin = 0;
      p.windows[0].end = T - 1;
      ASSERT_EQ(prepare(p, L), 1);
      std::vector<double> top;
      EXPECT_EQ(peakVoxel(p, trial.get(), &top), source);
      ASSERT_TRUE(p.selectTrlData2AmpCxc(trial.get(), 0, source));
      const int64_t rows = p.validRows();
      EXPECT_EQ(rows, k.cxc == 3 && k.scan == 1 ? T - 5 + 1 : T) << "only the rows with a full window are scored";
      EXPECT_NEAR(top[0], 100.0 * static_cast<double>(rows) * (1 + 0), 1e-6 * rows) << "perfect fit on every row";
      for (int64_t j = 0; j < rows; ++j) {
        ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, source, j), 1);
        double values[32] = {};
        int64_t count = 32;
        ASSERT_GE(p._08cBmeaCmp2SI(source, 0, j, j, count, values), 6);
        if (k.scan == 0) {
          ASSERT_EQ(count, 6 + c);
          for (int64_t q = 0; q < c; ++q) EXPECT_NEAR(values[6 + q], m[j * c + q], 1e-9 * 2e-8);
        }
        if (k.scan == 1 && k.cxc >= 2) {
          // Products: the covariance of the row's moment with itself; covariances: of the window.
          const std::vector<double> want =
              k.cxc == 2 ? sourceCovariance(std::vector<double>(m.begin() + j * c, m.begin() + (j + 1) * c), c, 0, 1)
                         : sourceCovariance(m, c, j, 5);
          std::vector<double> prod;
          if (k.cxc == 2)
            for (int64_t a = 0; a < c; ++a)
              for (int64_t b = a; b < c; ++b) prod.push_back(m[j * c + a] * m[j * c + b]);
          const std::vector<double>& ref = k.cxc == 2 ? prod : want;
          const std::vector<double>& got = p.lastMoments(1);
          ASSERT_EQ(got.size(), ref.size());
          for (size_t q = 0; q < ref.size(); ++q) EXPECT_NEAR(got[q], ref[q], 1e-9 * 4e-16) << j << " " << q;
        }
      }
      // Rows without a full covariance window are not scored.
      EXPECT_EQ(p._08bGetMom_LfPickSnsBcm(0, source, rows), 0);
    }
  }
}

// Mixed mode combines the amplitude measures with those of the two CxC slots (differences
// operated then picked, products picked then operated): on a source with an imperfect fit at a
// voxel beside it, each measure is the geometric or arithmetic mean of the same measures of the
// three single-part scans.
TEST(MEGAmpCxcSrcPrcs, MixedMeansOfThePartsMeasures) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  const int64_t T = 8, voxel = 13, row = 2;
  const std::vector<double> m = ampcxctest::coupledMoments(T, 2, 1e-8, 3);
  auto trial = ampcxctest::makeTrial(L, {12}, {m}, T);
  auto measures = [&](int scan, int cxc, int comb, double* out) {
    CMEGAmpCxcSrcPrcsqv p;
    p.scanMode = scan;
    p.cxcMode = cxc;
    p.mixedCombination = comb;
    p.ampTotalSensors = 20;
    p.slotNormalSensors[0] = 6;  // 6 x 6 pairs
    // The single product scan picks into slot 0 what the mixed scan picks into slot 1.
    p.slotTotalSensors[0] = p.slotTotalSensors[1] = 8;
    p.momentDir.m_bMatchCorrect = 0;
    p.windows[0].end = T - 1;
    ASSERT_EQ(prepare(p, L), 1);
    ASSERT_EQ(p.prepareTrial(trial.get()), 1);
    ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, voxel), 1);
    ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, voxel, row), 1);
    int64_t count = 32;
    ASSERT_GE(p._08cBmeaCmp2SI(voxel, 0, row, row, count, out), 6);
  };
  double amp[32] = {}, dif[32] = {}, prod[32] = {};
  measures(CMEGAmpCxcSrcPrcs::kAmplitude, 0, 0, amp);
  measures(CMEGAmpCxcSrcPrcs::kCxc, 0, 0, dif);
  measures(CMEGAmpCxcSrcPrcs::kCxc, 2, 0, prod);
  ASSERT_LT(amp[5], 99.0) << "the voxel beside the source does not fit perfectly";
  for (const int comb : {0, 1}) {
    double mixed[32] = {};
    measures(CMEGAmpCxcSrcPrcs::kMixed, 1, comb, mixed);
    for (int k = 0; k < 6; ++k) {
      const double a = amp[k], b = dif[k], c = prod[k];
      const double want = comb == 1 ? (a + b + c) / 3.0 : (a * b * c > 0.0 ? std::cbrt(a * b * c) : 0.0);
      EXPECT_NEAR(mixed[k], want, 1e-12 * (1.0 + std::fabs(want))) << comb << " " << k;
    }
  }
}

TEST(MEGAmpCxcSrcPrcs, RefusalsOfDataSelection) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMEGAmpCxcSrcPrcsqv p;
  p.ampTotalSensors = 10;
  p.windows[0].begin = 0;
  p.windows[0].end = 9;
  ASSERT_EQ(prepare(p, L), 1);
  const std::vector<double> m = ampcxctest::coupledMoments(10, 2, 1e-8, 1);
  auto trial = ampcxctest::makeTrial(L, {0}, {m}, 10);
  ASSERT_EQ(p.prepareTrial(trial.get()), 1);
  EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 2, 0), 0) << "window 2 carries no data";
  EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, L.voxels), 0);
  EXPECT_EQ(p.lastMessage, CString("The source ID is out of range which has been initialized!"));
  p.windows[0].end = 10;  // one past the trial
  EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 0), 0);
  p.windows[0].end = 9;
  EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 0), 1);
  CMEGAmpCxcSrcPrcsqv q;
  q.matrixWork.m_nInvMethod = 3;
  q.svdFace.m_nSvdType = 2;
  EXPECT_EQ(q.getSettingInfo(), CString("Normal SrcSnsLfd for Inv:1 \nSource scan:0 1 \nMulti Trail 0 results:0 sum:1\n"
                                        "Mtx Inv type(MM:3 MN:3\nSVD type:2\n"));
  // setParams copies the matrix-inverse and SVD settings.
  CMEGAmpCxcSrcPrcsqv r;
  ASSERT_EQ(r.setParams(&q), 1);
  EXPECT_EQ(r.matrixWork.m_nInvMethod, 3);
  EXPECT_EQ(r.svdFace.m_nSvdType, 2);
}

// The MEG forward data's voxel records become the pipeline's lead fields.
TEST(MEGAmpCxcSrcPrcs, LeadFieldsFromForwardData) {
  CMDataForwardqv fwd;
  ASSERT_EQ(fwd.initVoxSnsLfx(2, 3, 2), 1);
  for (int64_t v = 0; v < 2; ++v)
    for (int64_t j = 0; j < 3; ++j) {
      fwd.getVoxSnsLfx()[v].snsLf[j].chnlID = 2 - j;
      for (int64_t k = 0; k < 2; ++k) fwd.getVoxSnsLfx()[v].snsLf[j].lf[k] = 10.0 * v + 2.0 * j + k;
    }
  CMEGAmpCxcSrcPrcsqv p;
  p.normVoxLfRms = 0;
  EXPECT_EQ(p.takeForwardLeadFields(), 0) << "no forward data";
  p.fwdData = &fwd;
  ASSERT_EQ(p.takeForwardLeadFields(), 1);
  EXPECT_EQ(p.shared()->channel, (std::vector<int64_t>{2, 1, 0}));
  EXPECT_EQ(p.shared()->lf[(1 * 3 + 2) * 2 + 1], 15.0);
  fwd.getVoxSnsLfx()[1].snsLf[0].chnlID = 7;
  EXPECT_EQ(p.takeForwardLeadFields(), 0) << "voxels naming other channels";
  EXPECT_EQ(p.posGridDewar2VxlSnsLfd(), 0) << "no dataset to compute them from";
}

// Operate then pick keeps the (C x M + N)^2 strongest of all ordered pairs, strongest first,
// of equal strengths the earlier pair (many ties here: differences of few distinct values).
TEST(MEGAmpCxcSrcPrcs, OperateThenPickKeepsTheStrongestPairs) {
  const int64_t S = 7;
  const double field[S] = {1.0, 3.0, 2.0, 3.0, 0.5, 2.0, -1.0};
  std::vector<double> lf;
  std::vector<int64_t> ch;
  for (int64_t j = 0; j < S; ++j) {
    lf.push_back(field[j]);
    lf.push_back(0.25 * field[j]);
    ch.push_back(j);
  }
  CMEGAmpCxcSrcPrcsqv p;
  p.normVoxLfRms = 0;
  p.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
  p.cxcMode = 0;  // differences, operate then pick
  p.slotNormalSensors[0] = 2;
  p.slotVectorSensors[0] = 1;  // B = 2 components x 1 + 2: 4 x 4 pairs
  ASSERT_EQ(p.setVoxelLeadFields(1, S, 2, lf.data(), ch.data()), 1);
  // The picking reports its voxels to a visible information dialog under its own prefix.
  pipelinetest::CInfoDialogStandIn dialog(29781);
  ASSERT_TRUE(dialog.make());
  dialog.ShowWindow(SW_SHOW);
  CString text;
  p.infText = &text;
  p.setInfDialog(&dialog);
  ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
  ASSERT_GE(dialog.received(), 1);
  EXPECT_EQ(dialog.texts.front(), std::string("Leadfield Cxc operate-picking:1->0"));
  p.setInfDialog(nullptr);
  EXPECT_EQ(p.progressPrefix, CString("Computing LfNml pick(Type:1 Mode:0 Mtx:3)"));
  std::vector<int64_t> idx(S * S);
  for (int64_t i = 0; i < S * S; ++i) idx[i] = i;
  auto st = [&](int64_t i) {
    const double d = field[i / S] - field[i % S];
    return d * d * (1.0 + 0.0625);
  };
  std::stable_sort(idx.begin(), idx.end(), [&](int64_t x, int64_t y) { return st(x) > st(y); });
  const auto& picks = p.shared()->slot[0][0].picks;
  ASSERT_EQ(picks.size(), 16u);
  for (size_t i = 0; i < picks.size(); ++i) {
    EXPECT_EQ(picks[i].a, idx[i] / S) << i;
    EXPECT_EQ(picks[i].b, idx[i] % S) << i;
  }
  // The beam count B is checked against the sensors (not its square against the pairs): all S
  // of them give S x S pairs; one more, or one alone (a single pair), is refused.
  struct Range {
    int64_t normal, vector;
    bool accepted;
  };
  for (const Range& r : {Range{S, 0, true}, Range{S - 2, 1, true}, Range{S + 1, 0, false}, Range{S - 1, 1, false},
                         Range{1, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "normal " << r.normal << " vector " << r.vector);
    CMEGAmpCxcSrcPrcsqv q;
    q.autoConfirm = 1;
    q.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
    q.cxcMode = 0;
    q.slotNormalSensors[0] = r.normal;
    q.slotVectorSensors[0] = r.vector;
    ASSERT_EQ(q.setVoxelLeadFields(1, S, 2, lf.data(), ch.data()), 1);
    EXPECT_EQ(q.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), r.accepted ? 1 : 0);
    if (r.accepted) EXPECT_EQ(q.shared()->slot[0][0].picks.size(), static_cast<size_t>(S * S));
    else EXPECT_EQ(q.lastMessage, CString("Number of sensor-beam is out of range?!"));
  }
}

// With align to trigger, a trial whose mark lies 5 samples after the class's mean reads its
// window 5 samples later; without alignment, or for a trial without a mark, it does not move.
TEST(MEGAmpCxcSrcPrcs, WindowsFollowTheTriggerOfTheTrial) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  const int64_t T = 40, source = 9;
  const std::vector<double> m = ampcxctest::coupledMoments(T, 2, 1e-8, 2);
  auto trial = ampcxctest::makeTrial(L, {source}, {m}, T);
  CTrialIdentity id = trial->getTrialIdentity();
  id.index = 3;
  trial->setTrialIdentity(id);
  CMarkerData marks;
  marks.addClassifyTrial(3, 0, 20, 20, 1000.0, 0.0);
  marks.addClassifyTrial(7, 0, 10, 10, 1000.0, 0.0);  // mean 15: trial 3 lies 5 after it
  struct Case {
    int align;
    bool withMarks;
    int64_t shift;
  };
  for (const Case& c : {Case{1, true, 5}, Case{0, true, 0}, Case{1, false, 0}}) {
    CMEGAmpCxcSrcPrcsqv p;
    p.normVoxLfRms = 0;
    p.alignTrigger = c.align;
    p.markerData = c.withMarks ? &marks : nullptr;
    p.ampTotalSensors = 20;
    p.momentDir.m_nMomImgType = CSrcMomentDirPrcs::kRawMoment;
    p.windows[0].begin = 10;
    p.windows[0].end = 19;
    ASSERT_EQ(prepare(p, L), 1);
    ASSERT_EQ(p.prepareTrial(trial.get()), 1);
    EXPECT_EQ(p.triggerOffset(trial.get()), c.shift);
    ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, source), 1);
    for (int64_t j = 0; j < 10; ++j) {
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, source, j), 1);
      for (int64_t k = 0; k < 2; ++k)
        EXPECT_NEAR(p.lastMoments(0)[k], m[(10 + c.shift + j) * 2 + k], 1e-9 * 1e-8) << c.shift << " " << j;
    }
  }
  CMEGAmpCxcSrcPrcsqv info;
  info.markerData = &marks;
  info.matrixWork.m_nInvMethod = 1;
  info.svdFace.m_nSvdType = 0;
  EXPECT_EQ(info.getSettingInfo(), CString("Normal SrcSnsLfd for Inv:1 \nSource scan:0 1 \nMulti Trail 0 results:0 "
                                           "sum:1\nMtx Inv type(MM:1 MN:1\nSVD type:0\ntriggering shift:10 20:15 \n"));
  // A shifted window that leaves the trial is refused.
  CMEGAmpCxcSrcPrcsqv p;
  p.markerData = &marks;
  p.ampTotalSensors = 20;
  p.windows[0].begin = 30;
  p.windows[0].end = 36;
  ASSERT_EQ(prepare(p, L), 1);
  EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, source), 0);
}

// The MEG matcher set-up: a key-sensor switch whose key count is not below the part's sensors or
// pairs is turned off and this start ends (the next runs without it); a smaller key count keeps
// it, with the matcher's counts and key buffers set for the part.
TEST(MEGAmpCxcSrcPrcs, KeySensorSwitchIsCheckedAgainstThePartsEntries) {
  struct Case {
    const char* name;
    int scan, cxc;
    int64_t key;
    int answer;
    bool switchAfter;
  };
  const Case cases[] = {{"amplitude, 8 keys of 8", 0, 0, 8, 0, false}, {"amplitude, 5 keys of 8", 0, 0, 5, 1, true},
                        {"CxC, 9 keys of 9 pairs", 1, 1, 9, 0, false}, {"CxC, 6 keys of 9 pairs", 1, 1, 6, 1, true},
                        {"mixed, amplitude part full", 2, 1, 8, 0, false}};
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMEGAmpCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    ASSERT_EQ(p.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data()), 1);
    p.scanMode = c.scan;
    p.cxcMode = c.cxc;
    p.ampTotalSensors = 8;
    p.slotTotalSensors[0] = 3;  // pick then operate: 9 pairs
    p.ampKeySensors = p.slotKeySensors[0] = c.key;
    CSrcSnsAmpMatchqv& m = c.scan == 1 ? p.cxcMatch : p.ampMatch;
    m.m_bPickSns = 1;
    EXPECT_EQ(p.checkPatternMatchParam(), c.answer);
    EXPECT_EQ(m.m_bPickSns != 0, c.switchAfter);
    EXPECT_TRUE(boxes.texts().empty()) << "the MEG pipeline asks nothing";
    if (c.answer) EXPECT_EQ(m.m_nKeySns, c.key);
    EXPECT_EQ(m.m_nSns, c.scan == 1 ? 9 : 8);
    // The amplitude part makes the beam pick's buffers over every forward sensor, as many picks
    // as the key count with the switch on.
    if (c.answer && c.scan == 0) {
      EXPECT_EQ(p.beamPick->forwardSensors(), L.sensors);
      EXPECT_EQ(p.beamPick->pickCount(), c.key);
    }
    if (c.scan == 1) EXPECT_EQ(p.beamPick->forwardSensors(), 0) << "the CxC part has no beam pick";
  }
  // A new pipeline starts with the amplitude matcher's switch on and the pair matcher's off:
  // with the default counts (30 sensors, 60 keys) its first start ends, the next runs without it.
  CMEGAmpCxcSrcPrcsqv fresh;
  fresh.autoConfirm = 1;
  ASSERT_EQ(fresh.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data()), 1);
  EXPECT_EQ(fresh.ampMatch.m_bPickSns, 1);
  EXPECT_EQ(fresh.cxcMatch.m_bPickSns, 0);
  EXPECT_EQ(fresh.checkPatternMatchParam(), 0);
  EXPECT_EQ(fresh.ampMatch.m_bPickSns, 0);
  EXPECT_EQ(fresh.checkPatternMatchParam(), 1);
  CMEGAmpCxcSrcPrcsqv other;
  other.scanMode = 3;
  EXPECT_EQ(other.checkPatternMatchParam(), 0);
  // Without forward sensors the beam pick's buffers cannot be made.
  CMEGAmpCxcSrcPrcsqv bare;
  bare.ampTotalSensors = 8;
  EXPECT_EQ(bare.checkPatternMatchParam(), 0);
}

namespace {
// The slots' inverse data, which the pipeline keeps to itself.
struct SlotView : CMEGAmpCxcSrcPrcsqv {
  bool amp() const { return m_inverse->amp != nullptr; }
  bool slot(int k) const { return m_inverse->slot[k] != nullptr; }
};
}  // namespace

// The slot set-up makes the amplitude data and slot 0, and the inverse data of exactly the slots
// its codes use: a later CxC or mixed set-up with fewer slots lets the others go, while an
// amplitude set-up leaves slots 1 and 2 as they are.
TEST(MEGAmpCxcSrcPrcs, SlotSetUpKeepsTheInverseDataOfItsSlots) {
  struct Case {
    int scan, cxc;
    bool slots[3];
  };
  const Case cases[] = {{0, 1, {true, false, false}}, {2, 0, {true, true, false}}, {0, 1, {true, true, false}},
                        {1, 0, {true, false, false}}, {2, 1, {true, true, false}}};
  SlotView p;
  for (const Case& c : cases) {
    p.scanMode = c.scan;
    p.cxcMode = c.cxc;
    ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1) << c.scan << " " << c.cxc;
    EXPECT_TRUE(p.amp());
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.slot(k), c.slots[k]) << c.scan << " " << c.cxc << " slot " << k;
  }
  // Slots the set-up made take the pipeline's beam counts (30, 30, 0 by default).
  int64_t f = 0, n = 0, k = 0;
  EXPECT_EQ(p.getSnsLfd4SA(f, n, k), 0) << "no forward data";
}

namespace {
// The K entries of largest magnitude in insertion order: slots 0..K-1 start with the first K
// entries, every later entry is carried down the slots, swapping with each smaller one.
std::vector<int64_t> insertionPick(const std::vector<double>& c, int64_t K) {
  std::vector<int64_t> slot(static_cast<size_t>(K));
  for (int64_t k = 0; k < K; ++k) slot[k] = k;
  for (int64_t j = K; j < static_cast<int64_t>(c.size()); ++j) {
    int64_t cur = j;
    for (int64_t s = 0; s < K; ++s)
      if (std::fabs(c[slot[s]]) < std::fabs(c[cur])) std::swap(slot[s], cur);
  }
  return slot;
}

// 100 (2 r - 1), r the Pearson correlation of x and y, at least 0.
double goodnessOfFit(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return std::max(0.0, 100.0 * (2.0 * sxy / std::sqrt(sxx * syy) - 1.0));
}

// Pair values of "Add_sub2D": x(i) - x(j) for i < j, x(i) + x(j) else.
std::vector<double> addSub(const std::vector<double>& x) {
  std::vector<double> out;
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = 0; j < x.size(); ++j) out.push_back(i < j ? x[i] - x[j] : x[i] + x[j]);
  return out;
}
}  // namespace

// The amplitude measures come from the computed field's beam: the moment the voxel's strongest
// lead fields give, its field at every forward sensor, the sensors of largest field (not the
// strongest lead fields) with their samples at the sample asked for, scored by the pick
// matcher's pairs ("Add_sub2D" for the goodness of fit, the sixth measure). In mixed mode the
// amplitude part is the same beam match.
TEST(MEGAmpCxcSrcPrcs, AmplitudeMeasuresComeFromTheBeamOfTheComputedField) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  const int64_t T = 6, voxel = 13, K = 10, S = L.sensors, C = L.components;
  // Two sources, so that no voxel fits perfectly and the sensors differ in what they see.
  auto trial = ampcxctest::makeTrial(L, {12, L.voxels - 1}, {ampcxctest::coupledMoments(T, C, 1e-8, 3),
                                                   ampcxctest::coupledMoments(T, C, 6e-9, 8)}, T);
  ASSERT_NE(trial, nullptr);
  for (const int scan : {int(CMEGAmpCxcSrcPrcs::kAmplitude), int(CMEGAmpCxcSrcPrcs::kMixed)}) {
    SCOPED_TRACE(scan);
    CMEGAmpCxcSrcPrcsqv p;
    p.normVoxLfRms = 0;
    p.scanMode = scan;
    p.cxcMode = 1;
    p.mixedCombination = 1;
    p.ampTotalSensors = K;
    p.slotNormalSensors[0] = 4;
    p.slotTotalSensors[0] = p.slotTotalSensors[1] = 4;
    p.momentDir.m_nMomImgType = CSrcMomentDirPrcs::kRawMoment;
    p.momentDir.m_bMatchCorrect = 0;
    p.windows[0].end = T - 1;
    ASSERT_EQ(prepare(p, L), 1);
    ASSERT_EQ(p.prepareTrial(trial.get()), 1);
    ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, voxel), 1);
    for (int64_t row = 0; row < T; ++row) {
      ASSERT_EQ(p._08bGetMom_LfPickSnsBcm(0, voxel, row), 1);
      const std::vector<double> m = p.lastMoments(0);
      ASSERT_EQ(static_cast<int64_t>(m.size()), C);
      // The field of the row's moment at every sensor and its beam.
      std::vector<double> field(static_cast<size_t>(S));
      for (int64_t j = 0; j < S; ++j)
        for (int64_t k = 0; k < C; ++k) field[j] += L.at(voxel, j)[k] * m[k];
      const std::vector<int64_t> beam = insertionPick(field, K);
      // Samples of the sample asked for (the next row's, so that a read of the row's own would show).
      const int64_t sample = (row + 1) % T;
      std::vector<double> x, y;
      for (const int64_t j : beam) {
        x.push_back(trial->getChannel(static_cast<int>(j))->getDataWave()[sample]);
        y.push_back(field[j]);
      }
      double values[32] = {};
      int64_t count = 32;
      ASSERT_GE(p._08cBmeaCmp2SI(voxel, 0, sample, row, count, values), 6);
      if (scan == CMEGAmpCxcSrcPrcs::kAmplitude) {
        EXPECT_EQ(p.beamPick->picks(), beam);
        EXPECT_NEAR(values[5], goodnessOfFit(addSub(x), addSub(y)), 1e-9);
        EXPECT_EQ(count, 6 + C);
        for (int64_t k = 0; k < C; ++k) EXPECT_DOUBLE_EQ(values[6 + k], m[k]) << "the plain moment follows";
      } else {
        // The arithmetic mean of the beam match and the two slots' matches.
        double slotSum = 0.0;
        for (int part = 1; part <= 2; ++part) {
          const std::vector<double>& c = p.lastComputed(part);
          const double* meas = p.measuredRow(part, row);
          ASSERT_NE(meas, nullptr);
          slotSum += goodnessOfFit(std::vector<double>(meas, meas + c.size()), c);
        }
        EXPECT_NEAR(values[5], (goodnessOfFit(addSub(x), addSub(y)) + slotSum) / 3.0, 1e-9);
      }
    }
  }
}

// Accumulation scans window 0 alone: sizing switches it on and windows 1 and 2 off.
TEST(MEGAmpCxcSrcPrcs, AccumulationSizingScansWindowZeroAlone) {
  const LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  CMEGAmpCxcSrcPrcsqv p;
  p.storeMode = 1;
  p.windows[0].active = 0;
  for (int w = 1; w < 3; ++w) {
    p.windows[w].active = 1;
    p.windows[w].begin = 0;
    p.windows[w].end = 9;
  }
  ASSERT_EQ(prepare(p, L), 1);
  EXPECT_EQ(p.windows[0].active, 1);
  EXPECT_EQ(p.windows[1].active, 0);
  EXPECT_EQ(p.windows[2].active, 0);
}
