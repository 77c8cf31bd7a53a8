// The EEG trial normalisation measures the samples the pipeline cuts: its windows move with
// the trial's trigger shift as the trial matrices' windows do.
#include "source/scan_pipelines/eeg_basic_process/EEGTrialDataNorm.h"

#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/eeg_forward_leadfield/MeDataForward.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

#include <gtest/gtest.h>

#include <cmath>

// Both cases read the same samples through the same window setting and differ only in
// fixTriggerShift. The two stretches of electrode 0 hold different amplitudes, so the factor alone
// tells which window was measured.
TEST(EegTrialDataNorm, WindowsFollowTheTriggerShift) {
  // Electrode 0 holds 1 in samples 0..9 and 2 in samples 30..39, electrode 1 zeros; the
  // trial's marked point lies 30 samples after the class's mean.
  struct Case {
    const char* name;
    int fixTriggerShift;
    // Root mean square over ten samples of two electrodes: shifted, 10 * 4 / 20 = 2, whose root is
    // about 1.414; unshifted, 10 * 1 / 20 = 0.5, about 0.707.
    double factor;
  } cases[] = {
      {"shifted window 30..39", 1, std::sqrt(4.0 / 2)},
      {"unshifted window 0..9", 0, std::sqrt(1.0 / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    ASSERT_EQ(data.initMEGData(1, 2, 60), 1);
    CMDTrialqv* trial = data.getTrialqv(0);
    ASSERT_NE(trial, nullptr);
    CTrialIdentity id = trial->getTrialIdentity();
    // The index ties this trial to the marked point added for trial 0 below.
    id.index = 0;
    trial->setTrialIdentity(id);
    double* x = trial->getChannel(0)->getDataWave();
    for (int64_t t = 0; t < 60; ++t) x[t] = t < 10 ? 1.0 : (t >= 30 && t < 40 ? 2.0 : 0.0);
    for (int64_t t = 0; t < 60; ++t) trial->getChannel(1)->getDataWave()[t] = 0.0;

    CMeDataForwardqv fwd;
    CGrid3D grid;
    grid.width = grid.height = grid.depth = 1;
    grid.step = 10.0;
    grid.endX = grid.endY = grid.endZ = grid.step;
    ASSERT_EQ(fwd.initFwdPosGrd(&grid), 1);
    fwd.numSns = 2;
    ASSERT_EQ(fwd.initVoxSnsLfx(1, 2, 3), 1);
    for (int64_t j = 0; j < 2; ++j) {
      CFiElectrodeLf& r = fwd.getVoxSnsLfx()[0].snsLf[j];
      r.chnlID = j;
      r.snsID = j;
      for (int64_t k = 0; k < 3; ++k) r.lf[k] = 1.0;
    }

    CMarkerDataqv marker;
    // The mean point is (160 + 100) / 2 = 130, so trial 0 is shifted by 160 - 130 = 30. The
    // dataset has no trial 1; its point only pulls the mean away from 160, without which the shift
    // would be 0 and both cases would measure samples 0..9.
    marker.addClassifyTrial(0, 0, 160, 160, 1000.0, 0.0);
    marker.addClassifyTrial(1, 0, 100, 100, 1000.0, 0.0);
    ASSERT_EQ(marker.getMeanTrgShft2Syn(), 130);

    CEEGVolumLocalqvTimeqv p;
    p.setMEGDataqv(&data);
    p.setFwd(&fwd);
    p.markerData = &marker;
    p.fixTriggerShift = c.fixTriggerShift;
    p.windowOn[0] = 1;
    p.windowStart[0] = 0;
    p.windowEnd[0] = 9;
    ASSERT_EQ(p.getTrialTriggerShift(trial), c.fixTriggerShift ? 30 : 0);

    CEEGTrialDataNormqv norm;
    ASSERT_EQ(norm.normSelectData4FwdSns(trial, &p), 1);
    EXPECT_DOUBLE_EQ(norm.lastFactor(), c.factor);
    // The factor is also left in the pipeline, not only in the normaliser.
    EXPECT_DOUBLE_EQ(p.normFactor, c.factor);
    EXPECT_EQ(x[30], 2.0) << "the trial is not scaled";
  }
}
