// The trace display's link implemented on the acquired data set.
#include "acquisition/me_acquisition_data_show/AcqDrawDataSet.h"

#include <gtest/gtest.h>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

namespace {

// Two trials of three named MEG channels with samples 1, 2, 3 and the flags sized to them.
void prepare(CMeAcqDataqv& d) {
  d.trials = new CMeAcqTrialqv*[2]();
  d.trialCount = 2;
  d.currentTrial = 0;
  const double samples[3] = {1, 2, 3};
  for (int i = 0; i < 2; ++i) {
    d.trials[i] = new CMeAcqTrialqv;
    d.trials[i]->allocateChannels(3);
    for (int c = 0; c < 3; ++c) {
      d.trials[i]->channels[c]->channelType = 100;
      d.trials[i]->channels[c]->showName.Format("M%d", c);
      d.trials[i]->channels[c]->addData(3, samples);
    }
  }
  d.trialPaths.Add("a.trla");
  d.trialPaths.Add("b.trla");
  d.checkInitChnlParam(nullptr);
}

}  // namespace

TEST(AcqDrawDataSet, LinkReachesTheDataSetTrialsAndFlags) {
  CMeAcqDataqv d;
  prepare(d);
  CAcqDrawDataSetLink& link = acqDrawDataSetLink();
  CMeAcqTrialqv* t = link.getTrialRecord(&d, -1, 0);
  ASSERT_EQ(t, d.trials[0]);
  EXPECT_EQ(link.getTotalSample(&d), 3);
  EXPECT_EQ(link.hasChannelArray(t), 1);
  EXPECT_EQ(link.getTotalChannel(t), 3);
  EXPECT_EQ(link.hasChannel(t, 2), 1);
  EXPECT_EQ(link.hasChannel(t, 3), 0);
  EXPECT_EQ(link.hasChannel(t, -1), 0);
  EXPECT_EQ(link.showName(t, 1), CString("M1"));
  EXPECT_EQ(link.showName(t, 9), CString());
  EXPECT_EQ(link.setCurntChnlIndx(t, 2), 1);
  EXPECT_EQ(t->currentChannel, 2);
  EXPECT_EQ(link.setCurntChnlIndx(t, 3), 0);

  EXPECT_EQ(link.isShowChnl4Alltrials(&d, 1), 1);
  EXPECT_EQ(link.setShowChnl4Alltrials(&d, 1, 0), 1);
  EXPECT_EQ(link.isShowChnl4Alltrials(&d, 1), 0);
  EXPECT_EQ(link.getChnlShow_PhycVirt(&d, 1), 0);
  EXPECT_EQ(link.getChnlShow_PhycVirt(&d, 0), 1);
  EXPECT_EQ(link.getChnlShow_PhycVirt(&d, 3), 0);
  EXPECT_EQ(link.setShowChnl4Alltrials(&d, 3, 1), 0);
  d.goodChnl[2] = 0;
  EXPECT_EQ(link.isGoodChnl4Alltrials(&d, 2), 0);
  EXPECT_EQ(link.isGoodChnl4Alltrials(&d, 0), 1);
  EXPECT_EQ(link.isGoodChnl4Alltrials(&d, -1), 0);
  EXPECT_EQ(link.getSelectDataValueUnitMonit(&d, 0, 0, 2, 1), CString("3fT"));

  // During a run the display never makes the data set load: an empty slot stays empty.
  delete d.trials[1];
  d.trials[1] = nullptr;
  d.currentTrial = 1;
  d.acqStatus = kAcqRecording;
  EXPECT_EQ(link.getTrialRecord(&d, -1, 0), nullptr);
  EXPECT_EQ(d.currentTrial, 1);
  EXPECT_EQ(link.getTrialRecord(nullptr, -1, 0), nullptr);
  EXPECT_EQ(link.getTotalSample(nullptr), 0);
}

TEST(AcqDrawDataSet, InstalledLinkServesTheDisplay) {
  CMeAcqDataqv d;
  prepare(d);
  setAcqDrawDataLink(&acqDrawDataSetLink());
  EXPECT_EQ(acqDrawDataLink().getTrialRecord(&d, 1, 1), d.trials[1]);
  setAcqDrawDataLink(nullptr);
  EXPECT_EQ(acqDrawDataLink().getTrialRecord(&d, 1, 1), nullptr);
}
