// The pipeline root, the window checks, the trial search and the trial data matrices.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "platform/testsupport/TestSupport.h"
#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

TEST(MEGVolumLocal, CubeSizesTrialChecksAndControlState) {
  struct {
    int64_t limit, perVoxel, edge;
  } cubes[] = {{100, 3, 3}, {10, 3, 1}, {81, 3, 2}, {82, 3, 3}, {1000000, 1, 99}, {100, 0, 1}, {INT64_MAX, 1, 1000000}};
  // The edge is the largest whose cube times the values per voxel stays strictly below the limit.
  // With 3 per voxel, edge 3 needs 27 * 3 = 81, so a limit of 81 gives 2 and 82 gives 3. Zero
  // values per voxel gives 1, and a huge limit stops at 1000000.
  for (const auto& c : cubes) EXPECT_EQ(CMEGVolumLocal::findMaxSrcCubeSize4SnsLf(c.limit, c.perVoxel), c.edge) << c.limit;

  CMEGVolumLocalqvTimeqv p;
  struct {
    int mode, trial, current, in;
  } trials[] = {{0, 5, 7, 0}, {0, 7, 7, 1}, {1, 5, 7, 1}, {1, 7, 7, 1}, {2, 3, 3, 0}, {9, 7, 7, 0}};
  // Mode 0 takes the current trial alone and mode 1 takes either. Modes 2 (no marks are set here)
  // and 9 refuse even a trial equal to the current one.
  for (const auto& t : trials) {
    p.trialSelectMode = t.mode;
    EXPECT_EQ(p.checkTrl(t.trial, t.current), t.in) << t.mode << " " << t.trial;
  }
  // A control window counts only when it is switched on and has a size above 0; otherwise the
  // state is -1.
  p.windowOn[1] = 1;
  p.windowSize[1] = 0;
  EXPECT_EQ(p.getControlStateID(), -1);
  p.windowSize[1] = 5;
  EXPECT_EQ(p.getControlStateID(), 1);
  p.windowOn[1] = 0;
  EXPECT_EQ(p.getControlStateID(), -1);
}

TEST(MEGVolumLocal, DefaultSettingsImageAndHiddenProgress) {
  CMEGVolumLocalqvTimeqv p;
  // Asking with false must not create the settings image; checkSamSettings does, with the default
  // box checked below.
  EXPECT_EQ(p.getSamSettings(false), nullptr);
  ASSERT_EQ(p.checkSamSettings(), 1);
  int64_t nx = 0, ny = 0, nz = 0;
  p.samSettings->getSAMdimension(nx, ny, nz);
  double x = 0, y = 0, z = 0;
  p.samSettings->getSAMstartPoint(x, y, z);
  // The three dimensions are packed into one number: 26, 16 and 33 give 260000 + 1600 + 33.
  EXPECT_EQ(nx * 10000 + ny * 100 + nz, 261633);
  EXPECT_EQ(x, -80.0);
  EXPECT_EQ(y, 20.0);
  EXPECT_EQ(z, -100.0);
  EXPECT_EQ(p.samSettings->getSAMstep(), 6.0);
  CString text;
  p.infText = &text;
  // Without a progress dialog both calls return 0 and leave the attached text empty.
  EXPECT_EQ(p.updateProgressInf(10, 3), 0) << "no dialog";
  EXPECT_EQ(p.setDlgInfo(CString("x")), 0);
  EXPECT_TRUE(text.IsEmpty());
}

TEST(MEGVolumLocal, OpenCheckTrialRefusesVirtualAndBadTrials) {
  // Declared before the dataset so that the folder is destroyed after it.
  testsupport::TempDir folder;
  CMEGDataqv data;
  scantest::makeData(data, 2, 3, 4, [](int, int, int64_t) { return 0.0; }, &folder);
  CMEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  CTrialIdentity id = data.getTrialqv(1)->getTrialIdentity();
  id.virtualTrial = 1;
  data.getTrialqv(1)->setTrialIdentity(id);
  p.goodTrialsOnly = 0;
  // The second argument decides whether a virtual trial is refused; the same trial opens with
  // false.
  EXPECT_EQ(p.openCheckTril(1, true), nullptr);
  EXPECT_NE(p.openCheckTril(1, false), nullptr);
  data.getTrialqv(0)->setTrialGood(false);
  EXPECT_NE(p.openCheckTril(0, false), nullptr);
  p.goodTrialsOnly = 1;
  EXPECT_EQ(p.openCheckTril(0, false), nullptr);
  // Only trials 0 and 1 exist, so an index past the end gives null.
  EXPECT_EQ(p.openCheckTril(7, false), nullptr);
}

TEST(MEGVolumLocalqvTime, WindowChecks) {
  struct Case {
    const char* name;
    int64_t mode, start, end, slices;
    int autoConfirm, answer;
    int result;
    int64_t modeAfter, sizeAfter, slicesAfter;
    // Slice counts are clipped: a sequence of 500 samples cuts 1000 slices to 500, and the
    // 20000-sample window cuts 30000 to 12000 but keeps 50. Switching to sequence with 0 slices
    // gives 1, while staying in mode 0 takes the whole window.
    const char* message;
  } cases[] = {
      {"real time", 0, 0, 99, 0, 1, 0, 1, 0, 100, 100, nullptr},
      {"too long, auto", 0, 0, 19999, 30000, 1, 0, 1, 2, 20000, 12000, nullptr},
      {"too long, auto, few slices", 0, 0, 19999, 50, 1, 0, 1, 2, 20000, 50, nullptr},
      {"too long, asked yes", 0, 0, 19999, 0, 0, IDYES, 1, 2, 20000, 1,
       "The data size (12000) is too big for real-time source scan, use squence instead?"},
      {"too long, asked no", 0, 0, 19999, 0, 0, IDNO, 1, 0, 20000, 20000,
       "The data size (12000) is too big for real-time source scan, use squence instead?"},
      {"empty", 0, 100, 99, 0, 1, 0, 0, 0, 0, 0, "Too few selections for source scan!"},
      {"sequence", 2, 0, 499, 1000, 1, 0, 1, 2, 500, 500, nullptr},
      {"bad mode", 7, 0, 9, 0, 1, 0, 0, 7, 10, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    // An answer of 0 means that the case expects no question, so none is scripted.
    if (c.answer) boxes.answer(c.answer);
    CMEGVolumLocalqvTimeqv p;
    p.scanMode = c.mode;
    p.windowStart[0] = c.start;
    p.windowEnd[0] = c.end;
    p.sliceCount[0] = c.slices;
    EXPECT_EQ(p.checkdata4srcscan(c.autoConfirm), c.result);
    EXPECT_EQ(p.scanMode, c.modeAfter);
    // Both ends are inclusive, so 100 to 99 has size 0. The size is set even when the check
    // refuses the window.
    EXPECT_EQ(p.windowSize[0], c.end - c.start + 1);
    if (c.result) {
      EXPECT_EQ(p.sliceCount[0], c.slicesAfter);
      EXPECT_EQ(p.accumSliceCount, c.slicesAfter);
    }
    // The window is switched off only by a refusal that shows a message; the bad mode fails
    // silently and leaves it on.
    EXPECT_EQ(p.windowOn[0], c.message != nullptr && c.result == 0 ? 0 : 1);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
  CMEGVolumLocalqvTimeqv p;
  p.scanMode = CMEGVolumLocal::kScanSequence;
  p.windowEnd[0] = 499;
  EXPECT_EQ(p.checkSelectBE4ScanStor(1), 0);
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(p.setControlWindow(10, 10), 0);
  EXPECT_EQ(boxes.last(), CString("The control time window is too narrow!"));
  // The narrow window from 10 to 10 is refused, yet its size of 1 has already been stored.
  EXPECT_EQ(p.windowSize[1], 1);
}

TEST(MEGVolumLocalqvTime, WindowBoundsOfTwoWindowsLeaveTheBoundsUnset) {
  CMEGDataqv data;
  scantest::makeData(data, 1, 3, 100, [](int, int, int64_t) { return 0.0; });
  CMEGVolumLocalqvTimeqv p;
  p.windowStart[0] = 0;
  p.windowEnd[0] = 9;
  p.windowStart[1] = 50;
  p.windowEnd[1] = 59;
  int64_t f0, l0, f1, l1, n;
  ASSERT_EQ(p.getTrlSelectID2DataBES(data.getTrialqv(0), 2, f0, l0, f1, l1, n), 1);
  EXPECT_EQ(n, 20);
  // Selector 2 reports only the total of 10 + 10 samples; the sum stands for four bounds of -1.
  EXPECT_EQ(f0 + l0 + f1 + l1, -4);
  ASSERT_EQ(p.getTrlSelectID2DataBES(data.getTrialqv(0), 1, f0, l0, f1, l1, n), 1);
  // The bounds 50 and 59 are packed into one number.
  EXPECT_EQ(f1 * 1000 + l1, 50059);
  // The trial has samples 0 to 99, so an end of 100 is one too far.
  p.windowEnd[1] = 100;
  EXPECT_EQ(p.getTrlSelectID2DataBES(data.getTrialqv(0), 1, f0, l0, f1, l1, n), 0);
}

TEST(MEGVolumLocalqvTime, TrialMatricesFollowWindowsAndTriggerShift) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  // Channel j, sample t holds 1000 j + t.
  scantest::makeData(data, 2, 4, 300, [](int, int j, int64_t t) { return 1000.0 * j + t; }, &folder);
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, 2, 4, 3, [](int64_t, int64_t j, int64_t k) { return j + k + 1.0; });
  CMEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  p.setFwd(&fwd);
  ASSERT_NE(p.getInvTime(true), nullptr);
  p.timInvData->m_nBeamMode = 0;
  // The inverse records must be filled from the forward data before the trial matrices are built.
  ASSERT_EQ(p.fwdVoxSnsLf2InvsVoxSnsLf(), 1);
  p.windowStart[0] = 0;
  p.windowEnd[0] = 9;
  p.windowStart[1] = 50;
  p.windowEnd[1] = 59;
  CMDTrialqv* trial = data.getTrialqv(1);
  // Selector 2 joins both windows in one matrix with a row per sensor: columns 0 to 9 hold samples
  // 0 to 9, and columns 10 to 19 hold samples 50 to 59.
  ASSERT_EQ(p._36getSrcTrlDataSI2MtSnsTim(0, trial, 2, nullptr), 1);
  const CMMatrix2Dqv& m = p.snsTimMtx[2];
  ASSERT_EQ(m.m_nRows, 4);
  ASSERT_EQ(m.m_nCols, 20);
  EXPECT_EQ(m[2][9], 2009.0);
  EXPECT_EQ(m[2][10], 2050.0);
  EXPECT_EQ(m[3][19], 3059.0);

  // A marked point 30 samples after the class's mean moves the windows of its trial by 30.
  CMarkerDataqv marker;
  marker.addClassifyTrial(0, 0, 100, 100, 1000.0, 0.0);
  marker.addClassifyTrial(1, 0, 160, 160, 1000.0, 0.0);
  // The mean of 100 and 160 is 130, which puts trial 1's mark 30 samples late.
  ASSERT_EQ(marker.getMeanTrgShft2Syn(), 130);
  p.markerData = &marker;
  p.windowStart[0] = 100;
  p.windowEnd[0] = 199;
  // Here rows are samples and columns sensors, so row 0, column 1 is channel 1 at sample 100 + 30,
  // or 1130.
  ASSERT_EQ(p._37getSrcTrlData2MtxTimSns(1, trial, 100, 199, &p.auxMtx[0]), 1);
  EXPECT_EQ(p.auxMtx[0][0][1], 1130.0);
  EXPECT_EQ(p.auxMtx[0][99][1], 1229.0);
  // With the correction off, the same request reads sample 100 itself.
  p.fixTriggerShift = 0;
  ASSERT_EQ(p._37getSrcTrlData2MtxTimSns(1, trial, 100, 199, &p.auxMtx[0]), 1);
  EXPECT_EQ(p.auxMtx[0][0][1], 1100.0);
  // Ranges outside the trial, or reversed, build nothing.
  testsupport::MessageBoxRecorder boxes;
  // The last sample is 299, so this range fails, without a message; the reversed one below does
  // report.
  EXPECT_EQ(p._37getSrcTrlData2MtxTimSns(1, trial, 250, 300, &p.auxMtx[0]), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(p._37getSrcTrlData2MtxTimSns(1, trial, 20, 10, &p.auxMtx[0]), 0);
  EXPECT_EQ(boxes.last(), CString(" data sample has not been initialized correctly!"));
  // A single-sample range is refused by the sensor-by-time builder but accepted by the
  // time-by-sensor one.
  EXPECT_EQ(p._37getSrcTrlData2MtxSnsTim(1, trial, 0, 0, &p.auxMtx[0]), 0);
  EXPECT_EQ(p._37getSrcTrlData2MtxTimSns(1, trial, 0, 0, &p.auxMtx[0]), 1);
}

TEST(MEGVolumLocalqvTime, TrialSearchSkipsVirtualTrialsAndTheWorkTrial) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  scantest::makeData(data, 4, 3, 10, [](int, int, int64_t) { return 0.0; }, &folder);
  CTrialIdentity id = data.getTrialqv(0)->getTrialIdentity();
  id.virtualTrial = 1;
  data.getTrialqv(0)->setTrialIdentity(id);
  CMEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  p.trialSelectMode = 1;
  CMDTrialqv workStandIn;
  p.workTrial = &workStandIn;
  // Trial 0 is virtual and trial 1 is now the work trial, so trial 2 is the first eligible one.
  p.workTrialIndex = 1;
  ASSERT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(p.mdTrial->getTrialIdentity().index, 2);
  // Virtual trials become eligible, which brings trial 0 back.
  p.recordedTrialsOnly = 0;
  ASSERT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(p.mdTrial->getTrialIdentity().index, 0);

  CMarkerDataqv marker;
  marker.addClassifyTrial(9, 0, 5, 5, 1000.0, 0.0);
  marker.addClassifyTrial(1, 0, 5, 5, 1000.0, 0.0);
  marker.addClassifyTrial(3, 0, 5, 5, 1000.0, 0.0);
  p.markerData = &marker;
  p.trialSelectMode = 2;
  ASSERT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(p.mdTrial->getTrialIdentity().index, 3);
  // The index is the position in the mark list, not the trial number: mark 0 names a trial that
  // does not exist, mark 1 the work trial, and mark 2 trial 3.
  EXPECT_EQ(p.selectIndex, 2);
  testsupport::MessageBoxRecorder boxes;
  p.trialSelectMode = 5;
  EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Selected trial-trigger error!"));
}

// Every trial the search looks at becomes the pipeline's trial: one that finds no eligible trial
// holds the last it looked at (all trials: 3; marks: trial 0, the work trial and an index past
// the trials passed over), which is then the dataset's current trial.
TEST(MEGVolumLocalqvTime, ASearchThatFindsNoTrialHoldsTheLastItLookedAt) {
  testsupport::TempDir folder;
  CMEGDataqv data;
  scantest::makeData(data, 4, 3, 10, [](int, int, int64_t) { return 0.0; }, &folder);
  // Trial 1 stays recorded but is made the work trial below, so nothing is eligible in either
  // mode.
  for (int i : {0, 2, 3}) {
    CTrialIdentity id = data.getTrialqv(i)->getTrialIdentity();
    id.virtualTrial = 1;
    data.getTrialqv(i)->setTrialIdentity(id);
  }
  CMarkerDataqv marker;
  marker.addClassifyTrial(0, 0, 5, 5, 1000.0, 0.0);
  marker.addClassifyTrial(1, 0, 5, 5, 1000.0, 0.0);
  marker.addClassifyTrial(9, 0, 5, 5, 1000.0, 0.0);
  for (const auto [mode, last] : {std::pair{1, 3}, std::pair{2, 0}}) {
    SCOPED_TRACE(mode);
    CMEGVolumLocalqvTimeqv p;
    p.setMEGDataqv(&data);
    p.trialSelectMode = mode;
    p.markerData = &marker;
    CMDTrialqv workStandIn;
    p.workTrial = &workStandIn;
    p.workTrialIndex = 1;
    // Fetches a trial on which neither search ends, so the final check cannot pass on what the
    // previous pass left behind.
    ASSERT_NE(data.getTrialqv(2), nullptr);
    EXPECT_EQ(p.findFirstTrl4SrcScan(nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(heldtrial::isCurrentTrial(data, p.mdTrial, last));
  }
}
