// The analysers' filter link filters a trial exactly as the dataset filter does, by its name.
#include "analysis/time_frequency/TimFreqFilterLink.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <vector>

using tfatest::TfaDataset;

// Filtering overwrites the trial's samples, so each path gets a dataset of its own with the same
// shape. Sharing one would filter the second time what the first pass had already changed.
TEST(TimFreqFilterLink, FiltersATrialAsTheDatasetFilterDoes) {
  TfaDataset viaLink({.trials = 1, .channels = 2, .samples = 500});
  TfaDataset direct({.trials = 1, .channels = 2, .samples = 500});
  // One filter per dataset, designed alike: a Butterworth band with offset removal.
  auto design = [](CMEGFilterqv& f, TfaDataset& d) {
    // The settings and the dataset are filled in before the coefficients are checked and computed
    // from them. A failed assertion in here leaves only the lambda, not the test.
    f.settings.filterAlgorithm = CMEGFilterqv::methodButterworth;
    f.settings.sampleRateHz = d.data()->getSampleRate();
    f.settings.totalSamples = d.data()->getTotalSample();
    f.dataset = d.data();
    ASSERT_EQ(f.setCheckButterworthFilterCoeff(), 1);
    ASSERT_EQ(f.computeCoefButterworth(), 1);
  };
  CMEGFilterqv linked, filter;
  design(linked, viaLink);
  design(filter, direct);
  CTimFreqFilterLink link(&linked);
  EXPECT_EQ(link.getCurrentFilterName(), CString("Butterworth"));
  // Work buffers with one entry for each of the 500 samples.
  std::vector<double> w1(500), w2(500), w3(500);
  CMDTrialqv* a = viaLink.trial(0);
  // Copied out beforehand, because the wave is overwritten in place.
  const std::vector<double> before(a->getChannel(1)->getDataWave(), a->getChannel(1)->getDataWave() + 500);
  ASSERT_EQ(link.filterOffsetMEGTrl(a, 500, w1.data(), w2.data(), w3.data()), 1);
  CMDTrialqv* b = direct.trial(0);
  ASSERT_EQ(filter.filterOffsetMEGTrl(b, 500, w1.data(), w2.data(), w3.data()), 1);
  // Two filters that did nothing would also agree, so at least one sample of channel 1 must differ
  // from its old value.
  bool changed = false;
  for (int c = 0; c < 2; ++c)
    for (int s = 0; s < 500; ++s) {
      EXPECT_DOUBLE_EQ(a->getChannel(c)->getDataWave()[s], b->getChannel(c)->getDataWave()[s]) << c << " " << s;
      if (c == 1 && a->getChannel(c)->getDataWave()[s] != before[static_cast<size_t>(s)]) changed = true;
    }
  EXPECT_TRUE(changed);
  // A link without a filter answers with an error name and a 0 result.
  CTimFreqFilterLink none(nullptr);
  EXPECT_EQ(none.getCurrentFilterName(), CString("Error"));
  EXPECT_EQ(none.filterOffsetMEGTrl(a, 500, w1.data(), w2.data(), w3.data()), 0);
}
