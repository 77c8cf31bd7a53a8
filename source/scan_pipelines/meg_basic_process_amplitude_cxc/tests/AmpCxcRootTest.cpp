// The root and trial operations of the amplitude CxC pipeline: the trial test and the first
// trial of each selection mode, the cube size, the lead-field matrix, the image store test,
// the slot-0 counts, the stand-alone pair operator, the selections of the scan modes and the
// key buffers of the matchers.
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <vector>

namespace {

// A dataset of `trials` in-memory trials; the trials named in `virtualOnes` are virtual.
void makeTrials(CMEGDataqv& data, int trials, std::initializer_list<int> virtualOnes) {
  ASSERT_EQ(data.initMEGData(trials, 3, 40), 1);
  for (int v : virtualOnes) {
    CTrialIdentity id = data.getMDTrial(v)->getTrialIdentity();
    id.virtualTrial = 1;
    data.getMDTrial(v)->setTrialIdentity(id);
  }
}

}  // namespace

TEST(AmpCxcRoot, TrialTestAndFirstTrialOfEachMode) {
  CMEGDataqv data;
  makeTrials(data, 5, {0, 3});
  CMarkerData marks;
  marks.addClassifyTrial(3, 0, 20, 20, 1000.0, 0.0);
  marks.addClassifyTrial(4, 0, 10, 10, 1000.0, 0.0);
  struct Case {
    const char* name;
    int mode, recordedOnly;
    bool storing;  // a result trial (index 1) is held
    int ok;
    int64_t index;  // trial index found
    const char* message;
  };
  const Case cases[] = {
      {"current trial", 0, 1, false, 1, 2, ""},
      {"all, recorded only: trial 0 is virtual", 1, 1, false, 1, 1, ""},
      {"all, the storing trial 1 passed over", 1, 1, true, 1, 2, ""},
      {"all, virtual ones too", 1, 0, false, 1, 0, ""},
      {"marks: 3 is virtual, then 4", 2, 1, false, 1, 4, ""},
      {"marks with virtual ones", 2, 0, false, 1, 3, ""},
      {"unknown mode", 3, 1, false, 0, -1, "Selected trial-trigger error!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(data.setCurrentTrialIndx(2), 1);
    CMEGAmpCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.trialSelectMode = c.mode;
    p.recordedTrialsOnly = c.recordedOnly;
    p.markerData = &marks;
    CMDTrialqv storing;
    p.resultTrial = c.storing ? &storing : nullptr;
    p.resultTrialIndex = 1;
    p.trialIndex = -1;
    EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, &data, nullptr), c.ok);
    EXPECT_EQ(p.lastMessage, CString(c.message));
    EXPECT_EQ(p.trialIndex, c.index);
    if (c.ok) {
      EXPECT_EQ(p.mdTrial, data.getMDTrial(static_cast<int>(c.index)));
    }
    if (c.mode == 2) {
      EXPECT_EQ(p.triggerMarks, 2);
    }
  }
  // Without a dataset nothing is found; a one-trial dataset scans its current trial.
  CMEGAmpCxcSrcPrcsqv none;
  EXPECT_EQ(none.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0);
  CMEGDataqv one;
  makeTrials(one, 1, {});
  CMEGAmpCxcSrcPrcsqv single;
  single.trialSelectMode = 2;
  EXPECT_EQ(single.findFirstTrl4SrcScan(nullptr, &one, nullptr), 1);
  EXPECT_EQ(single.trialSelectMode, 0);

  // The trial test: mode 0 one trial, 1 all, 2 the marked ones.
  CMEGAmpCxcSrcPrcsqv t;
  t.markerData = &marks;
  const int modes[3][3] = {{1, 0, 0}, {1, 1, 1}, {0, 1, 0}};  // checkTrl(2, 2), (4, 2), (1, 2)
  for (int m = 0; m < 3; ++m) {
    t.trialSelectMode = m;
    EXPECT_EQ(t.checkTrl(2, 2), modes[m][0] && m != 2 ? 1 : 0) << m;
    EXPECT_EQ(t.checkTrl(4, 2), modes[m][1]) << m;
    EXPECT_EQ(t.checkTrl(1, 2), m == 1 ? 1 : 0) << m;
  }
  t.trialSelectMode = 5;
  EXPECT_EQ(t.checkTrl(1, 1), 0);
  // openCheckTril: good trials only and recorded only.
  t.megData = &data;
  EXPECT_EQ(t.openCheckTril(0, true), nullptr) << "virtual";
  EXPECT_EQ(t.openCheckTril(0, false), data.getMDTrial(0));
  EXPECT_EQ(t.openCheckTril(5, false), nullptr);
}

TEST(AmpCxcRoot, CubeSizeLeadFieldMatrixAndStoreTest) {
  struct Cube {
    int64_t limit, perVoxel, n;
  } cubes[] = {{1000, 1, 9}, {1001, 1, 10}, {1, 5, 1}, {100, 0, 1}, {8000, 8, 9}, {INT64_MAX, 1, 1000000}};
  for (const Cube& c : cubes)
    EXPECT_EQ(CMEGAmpCxcSrcPrcs::findMaxSrcCubeSize4SnsLf(c.limit, c.perVoxel), c.n) << c.limit << " " << c.perVoxel;

  CFISrcSnsLf lf;
  ASSERT_EQ(lf.initSnsLfx(3, 2), 1);
  for (int j = 0; j < 3; ++j)
    for (int k = 0; k < 2; ++k) lf.snsLf[j].lf[k] = 10.0 * j + k;
  CMEGAmpCxcSrcPrcsqv p;
  CMMatrix2Dqv m;
  ASSERT_EQ(p.getMtxSnsVxgn(&lf, &m), 1);
  EXPECT_EQ(m.getDataPP()[2][1], 21.0);
  EXPECT_EQ(m.getDataPP()[1][0], 10.0);
  EXPECT_EQ(p.getMtxSnsVxgn(nullptr, &m), 0);
  EXPECT_EQ(p.cleanTimDataB(), 1);

  struct Store {
    int64_t mode, points, slices;
    int ok;
  } stores[] = {{0, 10, 10, 1}, {0, 10, 9, 0}, {1, 10, 9, 1}, {1, 10, 10, 0}, {2, 10, 5, 0}};
  for (const Store& s : stores) {
    p.storeMode = s.mode;
    p.windows[1].points = s.points;
    p.windows[1].slices = s.slices;
    EXPECT_EQ(p.checkSrcImgStoreParam(1, 0), s.ok) << s.mode << " " << s.slices;
  }
}

// getSnsLfd4SA writes the forward counts first and answers 0 without slot 0.
TEST(AmpCxcRoot, ForwardAndSlotZeroCounts) {
  CMEGAmpCxcSrcPrcsqv p;
  int64_t fwd = -1, inv = -1, lf = -1;
  EXPECT_EQ(p.getSnsLfd4SA(fwd, inv, lf), 0) << "no forward data";
  CMDataForwardqv* data = p.getFwd(true);
  ASSERT_NE(data, nullptr);
  data->numSns = 12;
  ASSERT_EQ(data->initVoxSnsLfx(2, 12, 2), 1);
  p.scanMode = CMEGAmpCxcSrcPrcs::kAmplitude;
  ASSERT_NE(p.getInvTime(true), nullptr);
  EXPECT_EQ(p.getSnsLfd4SA(fwd, inv, lf), 0) << "amplitude mode makes no slot 0";
  EXPECT_EQ(fwd, 12);
  EXPECT_EQ(lf, 2);
  EXPECT_EQ(inv, -1);
  p.scanMode = CMEGAmpCxcSrcPrcs::kCxc;
  p.slotTotalSensors[0] = 17;
  ASSERT_NE(p.getInvTime(true), nullptr);
  ASSERT_EQ(p.checkInitDataInvAmpCxc(), 1);
  EXPECT_EQ(p.getSnsLfd4SA(fwd, inv, lf), 1);
  EXPECT_EQ(inv, 17);
}

// The stand-alone operator: pointwise kinds over n rows, windowed kinds every CxC step.
TEST(AmpCxcRoot, StandAlonePairOperator) {
  const double a[8] = {1, 2, 4, 8, 5, 3, 2, 1};
  const double b[8] = {2, 1, 3, 1, 0, 4, 6, 2};
  CMEGAmpCxcSrcPrcsqv p;
  p.cxcWindow = 3;
  p.cxcStep = 2;
  std::vector<double> storage(8 * 2, -9.0);
  double* rows[8];
  for (int r = 0; r < 8; ++r) rows[r] = storage.data() + 2 * r;
  ASSERT_EQ(p.trlDataCxcOperator(0, a, b, 2, 4, rows, 1), 1);
  EXPECT_EQ(rows[0][1], 1.0);   // 4 - 3
  EXPECT_EQ(rows[3][1], -1.0);  // 3 - 4 at start 2 + 3
  EXPECT_EQ(rows[4][1], -9.0) << "n rows only";
  EXPECT_EQ(rows[0][0], -9.0) << "its column only";
  ASSERT_EQ(p.trlDataCxcOperator(3, a, b, 0, 8, rows, 0), 1);
  EXPECT_EQ(p.cxcValues, 3) << "windows at 0, 2, 4";
  // Windows 2..4 of a and b: a = 4, 8, 5; b = 3, 1, 0: population covariance.
  const double ma = 17.0 / 3, mb = 4.0 / 3;
  const double cov = ((4 - ma) * (3 - mb) + (8 - ma) * (1 - mb) + (5 - ma) * (0 - mb)) / 3;
  EXPECT_NEAR(rows[1][0], cov, 1e-15);
  EXPECT_EQ(rows[3][0], -9.0);
  EXPECT_EQ(p.trlDataCxcOperator(5, a, b, 0, 8, rows, 0), 0);
  EXPECT_EQ(p.trlDataCxcOperator(0, nullptr, b, 0, 8, rows, 0), 0);
}

// The selection of each scan mode fills its parts only; a trial without channels or samples
// is refused with the message.
TEST(AmpCxcRoot, SelectionsOfTheScanModes) {
  const ampcxctest::LeadFields L = ampcxctest::ctfTangential();
  ASSERT_TRUE(L.error.empty()) << L.error;
  const int64_t T = 12;
  auto trial = ampcxctest::makeTrial(L, {5}, {ampcxctest::coupledMoments(T, 2, 1e-8, 1)}, T);
  ASSERT_NE(trial, nullptr);
  for (const int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    CMEGAmpCxcSrcPrcsqv p;
    p.autoConfirm = 1;
    p.scanMode = mode;
    p.ampTotalSensors = 10;
    p.slotTotalSensors[0] = p.slotTotalSensors[1] = 4;
    p.slotNormalSensors[0] = 4;
    p.windows[0].end = T - 1;
    ASSERT_EQ(p.setVoxelLeadFields(L.voxels, L.sensors, L.components, L.lf.data(), L.channel.data()), 1);
    ASSERT_EQ(p.fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(), 1);
    ASSERT_EQ(p._07aInitSrcSnsLfAmpGrd4MomBcm(), 1);
    ASSERT_EQ(p.prepareTrial(trial.get()), 1);
    ASSERT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 5), 1);
    EXPECT_EQ(p.measuredRow(0, 0) != nullptr, mode != 1) << "amplitude part";
    EXPECT_EQ(p.measuredRow(1, 0) != nullptr, mode != 0) << "slot 0";
    EXPECT_EQ(p.measuredRow(2, 0) != nullptr, mode == 2) << "slot 1";
    // The voxel is checked before the trial, the window's bounds (silently) before its length.
    CMDTrialqv empty;
    p.lastMessage.Empty();
    EXPECT_EQ(p.selectTrlData2AmpCxc(&empty, 0, 5), 0);
    EXPECT_EQ(p.lastMessage, CString("The forward and inverse data must have the same number of channels!"));
    EXPECT_EQ(p.selectTrlData2AmpCxc(&empty, 0, L.voxels), 0);
    EXPECT_EQ(p.lastMessage, CString("The source ID is out of range which has been initialized!"));
    p.lastMessage.Empty();
    p.windows[0].begin = T + 3;
    p.windows[0].end = T + 1;
    EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 5), 0);
    EXPECT_EQ(p.lastMessage, CString("")) << "bounds outside the trial: no message";
    p.windows[0].begin = 6;
    p.windows[0].end = 4;
    EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 5), 0);
    EXPECT_EQ(p.lastMessage, CString(" data sample has not been initialized correctly!"));
    p.windows[0].begin = 0;
    p.windows[0].end = T - 1;
    p.scanMode = 3;
    EXPECT_EQ(p.selectTrlData2AmpCxc(trial.get(), 0, 5), 0);
  }
  // Without inverse data nothing is selected, whatever the trial.
  CMEGAmpCxcSrcPrcsqv p;
  p.autoConfirm = 1;
  CMDTrialqv empty;
  EXPECT_EQ(p.selectTrlData2AmpCxc(&empty, 0, 0), 0);
  EXPECT_EQ(p.lastMessage, CString(""));
}

// The key buffers of the matchers need more than 3 entries and key entries per part in use.
TEST(AmpCxcRoot, KeyBuffersOfTheMatchers) {
  struct Case {
    int mode;
    int64_t ampTotal, ampKey, slotNormal, slotKey;
    int ok;
  } cases[] = {{0, 10, 5, 0, 0, 1}, {0, 3, 5, 0, 0, 0}, {0, 10, 3, 0, 0, 0},
               {1, 0, 0, 4, 9, 1},  {1, 0, 0, 4, 3, 0}, {2, 10, 5, 4, 9, 1}, {2, 10, 5, 1, 9, 0}};
  for (const Case& c : cases) {
    CMEGAmpCxcSrcPrcsqv p;
    p.scanMode = c.mode;
    p.cxcMode = 0;  // operate then pick: slot 0 holds (C x M + N)^2 pairs
    p.ampTotalSensors = c.ampTotal;
    p.ampKeySensors = c.ampKey;
    p.slotNormalSensors[0] = c.slotNormal;
    p.slotKeySensors[0] = c.slotKey;
    EXPECT_EQ(p._08aCheckInitLfdPickSns(), c.ok) << c.mode << " " << c.ampTotal << " " << c.slotNormal;
  }
  CMEGAmpCxcSrcPrcsqv p;
  int64_t count = 6;
  double values[6] = {};
  EXPECT_EQ(p._08eLfddPickSnsSpctmSI(0, 0, count, values), 0) << "the default hook gives no values";
}
