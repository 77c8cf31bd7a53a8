// The normalisations against the common mean and by the RMS of a window, and the settings dialog.
#include "analysis/data_process/Normalize.h"

#include "analysis/data_process/tests/ProcessFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace proctest;
using testsupport::MessageBoxRecorder;

std::string u8(const CString& s) { return s.toUtf8(); }

// The samples are positive in every channel, so the mean of channels 0 and 1 is at least (10 + 20)
// / 2 = 15 and a division by it is always defined. Each channel has its own offset and slope, so a
// mix-up of channels shows.
double wave(int, int c, INT64 i) { return (c + 1) * 10.0 + static_cast<double>(i % 7) * (c + 2); }

// Channels: MEG, EEG, a shown trigger, and a hidden MEG channel.
std::unique_ptr<CMEGDataqv> fourChannels() {
  auto data = makeDataset(1, {kMeg, kEeg, kTrig, kMeg}, 50, 1000, 10, wave);
  data->setShowChnl4Alltrials(3, 0);
  return data;
}

TEST(Normalize, KindsAgainstTheMeanOfTheShownMegAndEegChannels) {
  struct Case {
    // 1 subtracts the mean, 2 divides by mean / ratio, and 3 subtracts and then divides by the
    // ratio. The 7 shows that a value outside 1 to 3 is treated like 3.
    int kind;
    double ratio;
  } cases[] = {{1, 2}, {2, 2}, {3, 2}, {7, 4}};
  for (const Case& k : cases) {
    // The samples are changed in place, so each case needs a dataset of its own.
    auto data = fourChannels();
    CNormalize01Wave n;
    n.normalizeKind = k.kind;
    n.normalizeRatio = k.ratio;
    ASSERT_EQ(n.normalizeChannelAmp(data.get()), 1);
    for (INT64 i = 0; i < 50; ++i) {
      // The mean of the two summed channels; the shown trigger does not count.
      const double m = (wave(0, 0, i) + wave(0, 1, i)) / 2;
      for (int c = 0; c < 2; ++c) {
        const double x = wave(0, c, i);
        // At sample 1 the channels hold 12 and 23, so m = 17.5. Channel 0 then becomes -5.5 for
        // kind 1, 12 / 8.75 = 1.371 for kind 2, -2.75 for kind 3 with ratio 2 and -1.375 for kind
        // 7 with ratio 4.
        const double want = k.kind == 1 ? x - m : k.kind == 2 ? x / (m / k.ratio) : (x - m) / k.ratio;
        EXPECT_NEAR(samplesOf(*data, 0, c)[i], want, 1e-12) << "kind " << k.kind << " channel " << c << " sample " << i;
      }
      EXPECT_EQ(samplesOf(*data, 0, 2)[i], wave(0, 2, i)) << "the trigger keeps its samples";
      EXPECT_EQ(samplesOf(*data, 0, 3)[i], wave(0, 3, i)) << "a hidden channel keeps its samples";
    }
  }
}

TEST(Normalize, DivisorsThatAreNothingAreMet) {
  MessageBoxRecorder boxes;
  auto data = fourChannels();
  CNormalize01Wave n;
  n.normalizeKind = 3;
  n.normalizeRatio = 0;
  EXPECT_EQ(n.normalizeChannelAmp(data.get()), 0);
  EXPECT_EQ(u8(boxes.last()), "The normalization ratio must not be 0!");
  // A ratio of 0 is refused before a sample is changed.
  EXPECT_EQ(samplesOf(*data, 0, 0)[3], wave(0, 0, 3));

  // Kind 2 where the two channels cancel: the sample stays, the others are divided.
  auto opposite = makeDataset(1, {kMeg, kMeg}, 4, 1000, 1, [](int, int c, INT64 i) {
    // At sample 1 the channels are 5 and -5 with a mean of 0; elsewhere they are 2 and 3 with a
    // mean of 2.5, so channel 0 becomes 2 / 2.5 = 0.8.
    return i == 1 ? (c == 0 ? 5.0 : -5.0) : 2.0 + c;
  });
  n.normalizeKind = 2;
  n.normalizeRatio = 1;
  ASSERT_EQ(n.normalizeChannelAmp(opposite.get()), 1);
  EXPECT_EQ(samplesOf(*opposite, 0, 0)[1], 5.0);
  EXPECT_EQ(samplesOf(*opposite, 0, 1)[1], -5.0);
  EXPECT_DOUBLE_EQ(samplesOf(*opposite, 0, 0)[0], 2.0 / 2.5);

  // No initMEGData was called, so there are no trials or samples to read; the call reports this
  // and returns 0.
  CMEGDataqv empty;
  EXPECT_EQ(n.normalizeChannelAmp(&empty), 0);
  EXPECT_EQ(u8(boxes.last()), "Data error: sample0 channel:0!");
}

TEST(Normalize, RmsOfAWindowDividesEveryChannel) {
  auto data = makeDataset(1, {kMeg, kMeg, kTrig}, 6, 1000, 1, [](int, int c, INT64 i) { return c == 2 ? 9.0 : i + 1.0; });
  // Channel 1 is marked bad: it is left out of the RMS below but is still divided by it.
  data->setGoodChnl4Alltrials(1, 0);
  CNormalize01Wave n;
  CMDTrialqv* trial = data->getMDTrial(0);
  // Both ends of the window count: samples 0 to 2 are 1, 2 and 3, so the mean square is (1 + 4 +
  // 9) / 3. A window whose end lies before its start gives 0.
  EXPECT_DOUBLE_EQ(n.getMeanSqureChnl(trial->getChannel(0), 0, 2), 14.0 / 3);
  EXPECT_EQ(n.getMeanSqureChnl(trial->getChannel(0), 3, 2), 0);
  // A reversed window is refused and leaves the samples alone; the values expected further down
  // start from the original ones.
  EXPECT_EQ(n.normalizechannelWaveRMS(data.get(), trial, 5, 2, 1, 1), 0);
  // Good and shown channels over samples 0 ... 2: channel 0 and the trigger; everything divided.
  ASSERT_EQ(n.normalizechannelWaveRMS(data.get(), trial, 0, 2, 1, 1), 1);
  // The mean squares of the channels are averaged before the root: (4.667 + 81) / 2 = 42.83, root
  // 6.545. Sample 5 lies outside the window and is divided too, 6 / 6.545 = 0.917.
  const double rms = std::sqrt((14.0 / 3 + 81) / 2);
  EXPECT_DOUBLE_EQ(samplesOf(*data, 0, 1)[5], 6 / rms) << "a bad channel is divided too";
  EXPECT_DOUBLE_EQ(samplesOf(*data, 0, 2)[0], 9 / rms);
}

TEST(Normalize, SettingsDialogChoosesTheKind) {
  struct Case {
    int subtract, divide, kind;
  } cases[] = {{1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 0, 3}};
  for (const Case& c : cases) {
    CNormalizeqv n;
    // normalizeSettings runs a modal dialog and returns after it has closed, so the script that
    // answers it has to be set up first.
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      EXPECT_EQ(testsupport::checkOf(d, CDlgMegDataPrcs::IDC_SUBTRACT), 1);  // kind 1 at the start
      EXPECT_EQ(testsupport::checkOf(d, CDlgMegDataPrcs::IDC_DIVIDE), 0);
      testsupport::setChecked(d, CDlgMegDataPrcs::IDC_SUBTRACT, c.subtract);
      testsupport::setChecked(d, CDlgMegDataPrcs::IDC_DIVIDE, c.divide);
      testsupport::typeInto(d, CDlgMegDataPrcs::IDC_RATIO, "4.5");
      testsupport::clickButton(d, IDOK);
    });
    // The return value is 0 even after OK, so the outcome has to be read from the kind and the
    // ratio.
    EXPECT_EQ(n.normalizeSettings(), 0);
    EXPECT_EQ(n.normalizeKind, c.kind);
    EXPECT_EQ(n.normalizeRatio, 4.5);
  }
  CNormalizeqv n;
  n.normalizeKind = 2;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, CDlgMegDataPrcs::IDC_DIVIDE), 1);
    testsupport::typeInto(d, CDlgMegDataPrcs::IDC_RATIO, "9");
    // Escape leaves the dialog without OK: the typed 9 is dropped and the ratio keeps its starting
    // value of 2.
    testsupport::pressKey(d, 0, VK_ESCAPE);
  });
  n.normalizeSettings();
  EXPECT_EQ(n.normalizeKind, 2);
  EXPECT_EQ(n.normalizeRatio, 2.0);
}

}  // namespace
