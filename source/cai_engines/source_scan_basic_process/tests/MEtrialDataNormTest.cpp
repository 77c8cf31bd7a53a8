// The windowed RMS normalisation of a trial's EEG or MEG measurement channels.
#include "source/cai_engines/source_scan_basic_process/MEtrialDataNorm.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Three channels of 100 samples, two EEG and one MEG; channel c holds (c + 1) * (t + 1).
struct Data {
  CMEGDataqv data;
  CMDTrialqv* trial = nullptr;
  void build() {
    ASSERT_EQ(data.initMEGData(1, 3, 100), 1);
    trial = data.getTrialqv(0);
    const int types[3] = {302, 303, 100};
    for (int c = 0; c < 3; ++c) {
      trial->getChannel(c)->setChannelType(types[c]);
      double* x = trial->getChannel(c)->getDataWave();
      for (int t = 0; t < 100; ++t) x[t] = (c + 1.0) * (t + 1.0);
    }
  }
  double at(int c, int t) const { return trial->getChannel(c)->getDataWave()[t]; }
};

// The expected factor: the mean over the chosen channels of the mean square over the samples
// listed (with repeats).
double factor(const std::vector<int>& channels, const std::vector<int>& samples) {
  // The root is taken once, of the mean over the channels, so all chosen channels share one factor
  // and keep their ratio to each other. For channels {0, 1} and the single sample 99 the squares
  // are 100 * 100 = 10000 and 200 * 200 = 40000, their mean is 25000 and the factor about 158.1.
  double total = 0.0;
  for (int c : channels) {
    double s = 0.0;
    for (int t : samples) s += ((c + 1.0) * (t + 1.0)) * ((c + 1.0) * (t + 1.0));
    total += s / static_cast<double>(samples.size());
  }
  return std::sqrt(total / static_cast<double>(channels.size()));
}

// Both ends are included, so range(0, 9) gives ten samples; with a > b the list is empty.
std::vector<int> range(int a, int b) {
  std::vector<int> r;
  for (int t = a; t <= b; ++t) r.push_back(t);
  return r;
}

}  // namespace

TEST(MEtrialDataNorm, WindowsClampedAndOverlapsCountTwice) {
  // Samples 5 to 9 lie in both windows and are listed twice, 20 entries in all, so they weigh
  // double in factor().
  std::vector<int> overlap = range(0, 9);
  for (int t : range(5, 14)) overlap.push_back(t);
  const struct {
    const char* what;
    bool eeg;
    int64_t a0, a1, c0, c1;
    int useCtl;
    std::vector<int> channels, samples;
  } cases[] = {
      {"active and control overlap", true, 0, 9, 5, 14, 1, {0, 1}, overlap},
      {"beyond the end becomes the last sample", true, 200, 300, 0, 0, 0, {0, 1}, {99}},
      {"control end before begin is ignored", true, 0, 9, 20, 10, 1, {0, 1}, range(0, 9)},
      {"negative begin becomes 0", false, -5, 3, 0, 0, 0, {2}, range(0, 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Data d;
    d.build();
    CMEtrialDataNormqv norm;
    // `norm` gets no dataset here. That works because the good-flag argument, the last but one, is
    // 0; the next test shows the call refused when it is 1 and no dataset is set.
    const int r = c.eeg ? norm.normSelectData4Eeg(d.trial, c.a0, c.a1, c.c0, c.c1, c.useCtl, 0, 0)
                        : norm.normSelectData4Meg(d.trial, c.a0, c.a1, c.c0, c.c1, c.useCtl, 0, 0);
    ASSERT_EQ(r, 1);
    const double f = factor(c.channels, c.samples);
    for (int ch = 0; ch < 3; ++ch) {
      // An EEG call chooses channels 0 and 1, a MEG call channel 2. The others must keep their
      // samples, hence the divisor 1 for them below.
      const bool chosen = (ch == 2) != c.eeg;
      const double want = (ch + 1.0) * 51.0 / (chosen ? f : 1.0);  // sample 50, outside the windows too
      EXPECT_NEAR(d.at(ch, 50), want, 1e-12 * want) << "channel " << ch;
    }
  }
}

TEST(MEtrialDataNorm, NothingToScaleLeavesTheTrialAlone) {
  Data d;
  d.build();
  CMEtrialDataNormqv norm;
  EXPECT_EQ(norm.normSelectData4Eeg(d.trial, 0, 9, 0, 0, 0, 1, 0), 0) << "good flags without the dataset";
  norm.m_pDataset = &d.data;
  d.data.setGoodChnl4Alltrials(0, 0);
  d.data.setGoodChnl4Alltrials(1, 0);
  EXPECT_EQ(norm.normSelectData4Eeg(d.trial, 0, 9, 0, 0, 0, 1, 0), 0) << "no good EEG channel";
  // Both channels are still marked as not good, but the next call has the flags off, so it is the
  // zero mean square that makes it return 0.
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 100; ++t) d.trial->getChannel(c)->getDataWave()[t] = 0.0;
  EXPECT_EQ(norm.normSelectData4Eeg(d.trial, 0, 9, 0, 0, 0, 0, 0), 0) << "mean square 0";
  EXPECT_EQ(d.at(2, 7), 3.0 * 8.0);
  EXPECT_EQ(norm.normSelectData4Meg(nullptr, 0, 9, 0, 0, 0, 0, 0), 0);
}
