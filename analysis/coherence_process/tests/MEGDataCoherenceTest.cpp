// The time-domain cross-channel processor: the point-wise operators, slice counts, causality,
// result headers, runs over trials and trigger marks, work trials, memory refusal and stops.
#include "analysis/coherence_process/MEGDataCoherence.h"

#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "testsupport/TestSupport.h"

#include "afx/SystemDevices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using testsupport::MessageBoxRecorder;
using wavetest::makeDataset;
using wavetest::makeMemoryDataset;

namespace {

// Channel c, sample t: (c + 1) * 10 + t * 0.5 in trial 0, shifted by 1000 per trial.
double ramp(int trial, int c, INT64 t) { return 1000.0 * trial + (c + 1) * 10.0 + static_cast<double>(t) * 0.5; }

CSnsCohDataqv* resultOf(CMEGDataqv& data, int trial, int cls) {
  CMDTrialqv* t = data.getTrialqv(trial);
  CSnsCohFaceqv* face = t ? t->getCoherenceFaceqvTime(false) : nullptr;
  return face ? face->getCoherenceData(cls) : nullptr;
}

// A processor on the dataset's current trial over samples first..last.
void setUp(CMEGDataCoherenceqv& p, CMEGDataqv& data, INT64 first, INT64 last, int code) {
  p.dataset = &data;
  p.activeFirst = first;
  p.activeLast = last;
  p.operatorCode = code;
}

}  // namespace

TEST(MEGDataCoherence, DefaultsAndOperatorCodes) {
  CMEGDataCoherenceqv p;
  EXPECT_EQ(p.operatorCode, 8);
  EXPECT_EQ(p.window, 10);
  EXPECT_EQ(p.step, 1);
  EXPECT_EQ(p.covariance.m_nRemoveMean, 0);
  EXPECT_EQ(p.name, CString("Wave Cross-channel Coherence"));
  EXPECT_EQ(p.setCohType(6), 0);
  EXPECT_EQ(p.operatorCode, 8);
  EXPECT_EQ(p.setCohType(3), 1);
  EXPECT_EQ(p.operatorCode, 3);
  p.stopRequest.store(1);
  CMEGDataCoherenceqv copy(p);
  EXPECT_EQ(copy.operatorCode, 3);
  EXPECT_EQ(copy.stopRequest.load(), 1);
}

// Derived pipelines lay their members after the processor's: the laid-out members keep their
// order, and the processor's own bookkeeping lies after the last of them.
TEST(MEGDataCoherence, LaidOutMembersComeFirstInOrder) {
  CMEGDataCoherenceqv p;
  auto at = [&](const void* m) { return static_cast<const char*>(m) - reinterpret_cast<const char*>(&p); };
  EXPECT_EQ(at(&p.datasetList), 0);
  EXPECT_EQ(at(&p.channelType), at(&p.workTrial) + static_cast<std::ptrdiff_t>(sizeof(p.workTrial)));
  EXPECT_LT(at(&p.stopRequest), at(&p.trialTotal));
  EXPECT_LT(at(&p.columnWindow), at(&p.progressWindow));
  EXPECT_GT(at(&p.keptTrialIndex), at(&p.name));
}

TEST(MEGDataCoherence, PointWiseOperatorsByPlaceAgainstTheDiagonal) {
  struct Case {
    int code;
    // below the diagonal (1, 0), on it (0, 0), above it (0, 1): x - y, x + y or x * y
    char below, on, above;
    short kindBelow, kindAbove;
  } cases[] = {
      {0, '-', '+', '*', 0, 2}, {1, '+', '-', '-', 1, 0}, {2, '+', '+', '-', 1, 0}, {3, '-', '-', '-', 0, 0},
      {4, '-', '+', '-', 0, 0}, {5, '+', '+', '+', 1, 1}, {6, '*', '*', '*', 1, 1}, {7, '+', '+', '*', 1, 2},
  };
  auto apply = [](char op, double x, double y) { return op == '-' ? x - y : op == '+' ? x + y : x * y; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    CMEGDataqv data;
    makeMemoryDataset(data, 2, 300, ramp);
    CMEGDataCoherenceqv p;
    setUp(p, data, 100, 199, c.code);
    ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
    const CSnsCohDataqv* d = resultOf(data, -1, 0);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->timeTotal, 100);
    for (INT64 k : {INT64(0), INT64(99)}) {
      const double x0 = ramp(0, 0, 100 + k), x1 = ramp(0, 1, 100 + k);
      EXPECT_EQ(d->matrices[1][0].data[k], apply(c.below, x1, x0)) << k;
      EXPECT_EQ(d->matrices[0][0].data[k], apply(c.on, x0, x0)) << k;
      EXPECT_EQ(d->matrices[0][1].data[k], apply(c.above, x0, x1)) << k;
    }
    EXPECT_EQ(d->matrices[1][0].combineCode, c.kindBelow);
    EXPECT_EQ(d->matrices[0][1].combineCode, c.kindAbove);
    // "SubAddCov" and "Time All" carry no first and last sample in their header.
    EXPECT_EQ(d->startSample, c.code == 0 || c.code == 6 ? 0 : 100);
    EXPECT_EQ(d->endSample, c.code == 0 || c.code == 6 ? 0 : 199);
  }
}

TEST(MEGDataCoherence, CausalityDelayAndSliceCounts) {
  CMEGDataqv data;
  makeMemoryDataset(data, 2, 300, ramp);
  CMEGDataCoherenceqv p;
  setUp(p, data, 100, 199, 3);
  p.causalitySwitch = 1;
  p.causalityDelay = 5;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  const CSnsCohDataqv* d = resultOf(data, -1, 0);
  ASSERT_EQ(d->timeTotal, 95);
  EXPECT_EQ(d->matrices[0][1].data[0], ramp(0, 0, 100) - ramp(0, 1, 105));
  EXPECT_EQ(d->matrices[0][1].data[94], ramp(0, 0, 194) - ramp(0, 1, 199));
  EXPECT_EQ(d->computeInfo, CString("Two sensor suball_0DCausality delay:5"));

  // A delay of 0 or below turns causality off before the slices are counted.
  p.causalityDelay = -2;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(p.causalitySwitch, 0);
  EXPECT_EQ(p.causalityDelay, 0);
  EXPECT_EQ(resultOf(data, -1, 0)->timeTotal, 100);

  // Covariance with window 10 and step 1 over 100 samples: 91 slices; with step 5, 19, the last
  // one covering samples 90 .. 99 of the range.
  p.operatorCode = 8;
  p.covariance.m_nRemoveMean = 1;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(resultOf(data, -1, 0)->timeTotal, 91);
  p.step = 5;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  d = resultOf(data, -1, 0);
  ASSERT_EQ(d->timeTotal, 19);
  EXPECT_NEAR(d->matrices[1][1].data[18], 0.25 * (100.0 - 1) / 12 * 1.0, 1e-12);  // the variance of a ramp of 10 samples
  EXPECT_EQ(d->windowPoints, 10);
  EXPECT_EQ(d->stepPoints, 5);
  EXPECT_EQ(d->halfWindowPoints, 5);

  // A delay that takes the column channel past the trial's end is refused.
  MessageBoxRecorder boxes;
  p.activeLast = 299;
  p.causalitySwitch = 1;
  p.causalityDelay = 1;
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
  EXPECT_EQ(boxes.last(), CString("Covx select data range error!"));
  // A delay that leaves no sample for the point-wise operators.
  p.operatorCode = 5;
  p.activeLast = 104;
  p.causalityDelay = 5;
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
  EXPECT_EQ(boxes.last(), CString("the Size is <= 0?!"));
  // A first sample equal to the last fails for every operator.
  p.causalitySwitch = 0;
  for (int code = 0; code < 10; ++code) {
    p.operatorCode = code;
    p.activeLast = 100;
    EXPECT_EQ(p.cmpWaveCC4MEG(), 0) << code;
  }
}

TEST(MEGDataCoherence, WorkingChannelsLeaveNoGaps) {
  CMEGDataqv data;
  makeMemoryDataset(data, 3, 50, ramp);
  data.setGoodChnl4Alltrials(1, 0);
  CMEGDataCoherenceqv p;
  setUp(p, data, 0, 9, 5);
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  const CSnsCohDataqv* d = resultOf(data, -1, 0);
  ASSERT_EQ(d->rowTotal, 2);
  EXPECT_EQ(d->matrices[1][0].rowChannel, 2);
  EXPECT_EQ(d->matrices[1][0].colChannel, 0);
  EXPECT_EQ(d->matrices[1][1].data[3], 2 * ramp(0, 2, 3));
  EXPECT_EQ(d->channelTotal, 3);
  EXPECT_EQ(d->trialCount, 1);
  EXPECT_EQ(d->cxcClass, 0);

  // Fewer than two working channels: nothing to compute.
  data.setGoodChnl4Alltrials(2, 0);
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
}

TEST(MEGDataCoherence, ControlClassAndItsRange) {
  CMEGDataqv data;
  makeMemoryDataset(data, 2, 100, ramp);
  CMEGDataCoherenceqv p;
  setUp(p, data, 10, 19, 5);
  p.controlSwitch = 1;
  p.controlFirst = 50;
  p.controlLast = 59;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  const CSnsCohDataqv* control = resultOf(data, -1, 1);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->name, CString("Control CxC"));
  EXPECT_EQ(control->cxcClass, 1);
  EXPECT_EQ(control->startSample, 50);
  EXPECT_EQ(control->matrices[0][0].data[0], 2 * ramp(0, 0, 50));
  // A control range outside the trial turns the control off; only the active class is made.
  data.getTrialqv(-1)->getCoherenceFaceqvTime(false)->deleteCohDataset(1);
  p.controlLast = 100;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(p.controlSwitch, 0);
  EXPECT_EQ(resultOf(data, -1, 1), nullptr);
}

TEST(MEGDataCoherence, RunsOverTrialsAndMarks) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  makeDataset(data, dir, 5, 2, 40, ramp);
  CMEGDataCoherenceqv p;
  setUp(p, data, 0, 9, 5);
  p.progressWindow = nullptr;
  p.trialSelection = 1;
  p.recordedTrials = 0;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(p.computedTrials, 5);
  EXPECT_EQ(resultOf(data, 3, 0)->matrices[0][1].data[2], ramp(3, 0, 2) + ramp(3, 1, 2));
  EXPECT_EQ(resultOf(data, 3, 0)->trialCount, 4);

  // Bad trials are left out when only good ones are asked for.
  data.getTrialqv(2)->setTrialGood(false);
  data.getTrialqv(2)->getCoherenceFaceqvTime(false)->cleanSnsCohPkg();
  p.goodTrials = 1;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(p.computedTrials, 4);
  EXPECT_EQ(resultOf(data, 2, 0), nullptr);

  // Trigger marks: trials 3, 3, 4, 3 compute trial 3 twice with once-per-trial.
  CMarkerManagerqv* manager = data.getTrigManager();
  auto* cls = new CMarkerDataqv;
  cls->m_strName = "Stim";
  for (int trial : {3, 3, 4, 3}) cls->addClassifyTrial(trial, 0, 5, 5, 1000.0, 0.0);
  manager->addMarker(cls);
  p.trialSelection = 2;
  p.triggerClass = cls;
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(p.computedTrials, 3);
  p.trialSelection = 7;
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
  EXPECT_EQ(boxes.last(), CString("Selected trial-trigger error!"));
  EXPECT_EQ(data.getProcessing(), 0);

  // A run that computes no trial did not succeed.
  p.trialSelection = 1;
  p.activeLast = 99;  // outside every trial
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
  EXPECT_EQ(p.computedTrials, 0);
  EXPECT_EQ(data.getProcessing(), 0);
}

TEST(MEGDataCoherence, WorkTrialCollectsTheSumOfTheTrials) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  makeDataset(data, dir, 4, 2, 40, ramp, 1);
  CMEGDataCoherenceqv p;
  setUp(p, data, 0, 9, 5);
  p.trialSelection = 1;
  p.resultTrialSwitch = 1;
  p.resultTrialIndex = 3;
  ASSERT_NE(data.getTrialqv(1), nullptr);
  ASSERT_EQ(p.cmpWaveCC4MEG(), 1);
  EXPECT_EQ(p.computedTrials, 3);  // the recorded trials; the virtual one holds the sum
  EXPECT_EQ(p.workTrial, nullptr);
  // The trials opened and the work trial's return unloaded the trials held: the trial current
  // before the run is current again, and the one the processor holds.
  EXPECT_TRUE(heldtrial::isCurrentTrial(data, p.trial, 1));
  const CSnsCohDataqv* sum = resultOf(data, 3, 0);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->matrices[1][1].data[4], 2 * (ramp(0, 1, 4) + ramp(1, 1, 4) + ramp(2, 1, 4)));
  EXPECT_EQ(sum->matrices[1][0].rowChannel, 1);
  // Only a virtual trial is lent as work trial.
  p.resultTrialIndex = 1;
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
}

TEST(MEGDataCoherence, MemoryIsCheckedBeforeAnyRun) {
  // The defaults (window 10, step 1) on 306 channels x 600 s at 1 kHz.
  const double need = CMEGDataCoherence::estimateResultMB(306, 600000 - 10 + 1, 600000, true);
  EXPECT_GT(need * 1048576.0, 4.49e11);
  EXPECT_LT(need * 1048576.0, 4.6e11);

  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() + "/proc");
  std::ofstream(root.path() + "/proc/meminfo") << "MemAvailable:    102400 kB\n";  // 100 MiB
  afx::sys::setSystemRoot(root.path());
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  makeMemoryDataset(data, 32, 20000, ramp);
  CMEGDataCoherenceqv p;
  setUp(p, data, 0, 19999, 8);
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
  afx::sys::setSystemRoot("/");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().Left(40), CString("The cross-channel data of 32 channels x "));
  EXPECT_EQ(data.getTrialqv(-1)->getCoherenceFaceqvTime(false), nullptr);  // nothing made
  EXPECT_EQ(data.getProcessing(), 0);
}

TEST(MEGDataCoherence, AStoppedRunKeepsNothingPartial) {
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  makeDataset(data, dir, 3, 3, 40, ramp);
  CMEGDataCoherenceqv p;
  setUp(p, data, 0, 29, 8);
  p.trialSelection = 1;
  p.recordedTrials = 0;
  p.stopRequest.store(1);
  ASSERT_TRUE(p._01waveCxCPrepare());
  EXPECT_EQ(p.runSelectedTrials(), 0);
  p._02waveCxCComplete();
  EXPECT_EQ(p.computedTrials, 0);
  EXPECT_EQ(resultOf(data, 0, 0), nullptr);
  EXPECT_EQ(data.getProcessing(), 0);
}

TEST(MEGDataCoherence, ADatasetBeingProcessedIsLeftAlone) {
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  makeMemoryDataset(data, 2, 50, ramp);
  data.setProcessing(1);
  CMEGDataCoherenceqv p;
  setUp(p, data, 0, 9, 5);
  EXPECT_EQ(p.cmpWaveCC4MEG(), 0);
  EXPECT_EQ(boxes.last(), CString("The data are being processed: wait until that has finished."));
  EXPECT_EQ(data.getProcessing(), 1);  // the other computation's flag stays
  EXPECT_EQ(data.getTrialqv(-1)->getCoherenceFaceqvTime(false), nullptr);
}

TEST(MEGDataCoherence, CorrelationRowOfOneChannel) {
  MessageBoxRecorder boxes;
  CMEGDataqv data;
  makeMemoryDataset(data, 3, 50, [](int, int c, INT64 t) { return c == 2 ? -static_cast<double>(t) : static_cast<double>(t * t); });
  struct Probe : CMEGDataCoherenceqv {
    double* row(CMDTrialqv* t, int channel, bool visible) { return findCorrelatChnl(t, channel, 0, 9, visible); }
  } p;
  p.dataset = &data;
  double* row = p.row(data.getTrialqv(-1), 0, true);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row[0], 1.0);
  EXPECT_EQ(row[1], 1.0);
  EXPECT_LT(row[2], -0.9);
  delete[] row;
  data.setShowChnl4Alltrials(0, 0);
  EXPECT_EQ(p.row(data.getTrialqv(-1), 0, true), nullptr);
  EXPECT_EQ(boxes.last(), CString("Only visible channel will be computed!"));
  EXPECT_EQ(p.row(data.getTrialqv(-1), 5, false), nullptr);
}
