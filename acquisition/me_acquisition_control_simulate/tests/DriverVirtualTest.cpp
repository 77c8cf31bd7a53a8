#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "acquisition/me_acquisition_control_simulate/tests/SimDriverFixture.h"
#include "afxui/WinApp.h"

namespace {

using simtest::SimDriverTest;

TEST(DriverVirtual, SamplingRateIndexIsClampedAndKept) {
  struct Case {
    int index;
    int wantIndex;
    double rate;
  } cases[] = {{-1, 0, 150.0}, {-5, 0, 150.0}, {0, 0, 150.0}, {1, 1, 300.0}, {2, 2, 600.0}, {3, 3, 1200.0}, {7, 3, 1200.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CDriverVirtualqv drv;
    int index = c.index;
    EXPECT_EQ(drv.getSmpRate4scale(index, nullptr), c.rate);
    EXPECT_EQ(index, c.wantIndex);
    EXPECT_EQ(drv.m_nSmpRateIdx, c.wantIndex);
    EXPECT_EQ(drv.m_dSmpRate, c.rate);
  }
}

TEST(DriverVirtual, AmplitudeFactors) {
  CDriverVirtualqv drv;
  EXPECT_EQ(drv.randomAmpSns(0), 0);
  EXPECT_EQ(drv.m_pAmp, nullptr);
  EXPECT_EQ(drv.m_nAmpCount, 0);

  drv.m_nRdmAmpSns = 0;
  ASSERT_EQ(drv.randomAmpSns(25), 1);
  ASSERT_EQ(drv.m_nAmpCount, 25);
  for (int k = 0; k < 25; ++k) EXPECT_EQ(drv.m_pAmp[k], 1.0) << k;

  drv.m_nRdmAmpSns = 1;
  ASSERT_EQ(drv.randomAmpSns(40), 1);
  ASSERT_EQ(drv.m_nAmpCount, 40);
  bool allOne = true;
  for (int k = 0; k < 40; ++k) {
    const double f = drv.m_pAmp[k];
    EXPECT_EQ(f, std::floor(f)) << k;
    EXPECT_GE(f, 1.0) << k;
    EXPECT_LE(f, 200.0) << k;
    allOne = allOne && f == 1.0;
  }
  EXPECT_FALSE(allOne);

  EXPECT_EQ(drv.randomAmpSns(-3), 0);
  EXPECT_EQ(drv.m_pAmp, nullptr);
  EXPECT_EQ(drv.cleanRdmAmpSns(), 1);
}

TEST(DriverVirtual, FifteenBitGeneratorCoversItsRange) {
  CRand15 r(12345);
  int lo = CRand15::kMax, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const int v = r.next();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, CRand15::kMax);
}

TEST(DriverVirtual, ContractStepsOnAFreshDriver) {
  testsupport::MessageBoxRecorder boxes;
  CDriverVirtualqv drv;
  EXPECT_EQ(drv.m_sPort2Device, CString("Virtual Port->Virtual Device"));
  EXPECT_EQ(drv.getHdwrAcg(), nullptr);
  EXPECT_EQ(drv.setupAcg(nullptr, nullptr), 0);
  EXPECT_EQ(drv._02getHdwrParam(), 1);
  // Without a device record the geometry cannot be made.
  EXPECT_EQ(drv._03makeAcgSns(), 0);
  EXPECT_EQ(boxes.last(), CString("Making sensor geometry error!?"));
  CMeAcqDataqv data;
  EXPECT_EQ(drv._09CheckInitTrlChn(&data, 0), 0);
  EXPECT_EQ(drv.AcqMonit(nullptr, nullptr), 0);
  EXPECT_EQ(drv.AcqStop(), 1);
}

TEST(DriverVirtual, FirstStepsCopyTheConfigurationAndLinkTheDevice) {
  CDriverVirtualqv drv;
  CHdwrConfigqv config;
  config.virtualDevice();
  config.m_nHardwareType = 1;
  CMeAcqDataqv data;
  ASSERT_EQ(drv._01findConnectHdwr(&config, &data), 1);
  ASSERT_NE(drv.m_pDevice, nullptr);
  EXPECT_EQ(drv.m_pData, &data);
  EXPECT_EQ(drv.m_pConfigUser->m_nHardwareType, 1);
  EXPECT_EQ(drv.m_pConfigDetect->m_nHardwareType, 1);
  ASSERT_EQ(drv._02connectCom2Device(&config, nullptr), 1);
  EXPECT_EQ(drv.m_pDevice->m_nLinkType, 1);
  ASSERT_EQ(drv._03makeAcgSns(), 1);
  EXPECT_EQ(drv.getHdwrAcg(), &drv.m_pDevice->m_arrGeomEeg);
  EXPECT_EQ(drv.cleanDevice(), 1);
  EXPECT_EQ(drv.m_pDevice, nullptr);
}

TEST(DriverVirtual, ProfileKeepsTheLinkType) {
  testsupport::MessageBoxRecorder boxes;
  {
    CDriverVirtualqv drv;
    EXPECT_EQ(drv.manageAcqInitInfo(1), 0);
    EXPECT_EQ(boxes.last(), CString("Get App error!?"));
  }
  CWinApp app(u"SimulateProfileTest");
  CDriverVirtualqv drv;
  // Without a device record: nothing written, nothing read.
  EXPECT_EQ(drv.manageAcqInitInfo(1), 2);
  EXPECT_EQ(drv.manageAcqInitInfo(0), 1);
  CHdwrConfigqv config;
  config.virtualDevice();
  ASSERT_EQ(drv._01findConnectHdwr(&config, nullptr), 1);
  drv.m_pDevice->m_nLinkType = 1;
  EXPECT_EQ(drv.manageAcqInitInfo(1), 2);
  drv.m_pDevice->m_nLinkType = 0;
  EXPECT_EQ(drv.manageAcqInitInfo(0), 1);
  EXPECT_EQ(drv.m_pDevice->m_nLinkType, 1);
}

// Square wave: the sign changes every fs / (2 f) samples; MEG channels carry the MEG amplitude,
// EKG and EOG the EEG amplitude, the extra channels nothing.
TEST_F(SimDriverTest, SquareWaveChangesSignEveryHalfPeriod) {
  prepare(0, 300.0, 300, 1, false);
  plainSignal(CDriverVirtual::kSquare, 10.0);
  start();
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitoring);
  advanceToSample(300);
  EXPECT_EQ(drv.m_nSmpCount.load(), 300);
  ASSERT_EQ(trial()->channelCount, 31);
  for (int c = 0; c < 31; ++c) {
    SCOPED_TRACE(c);
    const double amp = c < 21 ? 30.0 : c < 25 ? 60.0 : 0.0;
    const double* s = samples(c);
    long long bad = 0;
    for (int i = 0; i < 300; ++i) bad += s[i] != ((i / 15) % 2 == 0 ? amp : -amp);
    EXPECT_EQ(bad, 0);
  }
  drv.AcqStop();
  ASSERT_TRUE(drv.waitGeneratorEnd(10000));
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
}

// Sine and cosine complete f cycles per second: the spectrum peaks at bin f of a one-second window.
TEST_F(SimDriverTest, SinePeaksAtItsFrequency) {
  prepare(1, 300.0, 300, 1, false);
  plainSignal(CDriverVirtual::kSine, 12.0);
  start();
  advanceToSample(300);
  const double* s = samples(0);
  std::vector<double> power(151);
  for (int k = 0; k <= 150; ++k) {
    std::complex<double> sum = 0;
    for (int i = 0; i < 300; ++i) sum += s[i] * std::polar(1.0, -2.0 * M_PI * k * i / 300.0);
    power[static_cast<size_t>(k)] = std::norm(sum);
  }
  const auto peak = std::max_element(power.begin(), power.end()) - power.begin();
  EXPECT_EQ(peak, 12);
  for (int i = 0; i < 300; ++i) ASSERT_NEAR(s[i], 60.0 * std::sin(2.0 * M_PI * 12.0 * i / 300.0), 1e-9) << i;
}

TEST_F(SimDriverTest, CosineStartsAtItsPeak) {
  prepare(0, 600.0, 600, 1, false);
  plainSignal(CDriverVirtual::kCosine, 25.0);
  start();
  advanceToSample(600);
  const double* s = samples(3);
  for (int i = 0; i < 600; ++i) ASSERT_NEAR(s[i], 30.0 * std::cos(2.0 * M_PI * 25.0 * i / 600.0), 1e-9) << i;
}

// "Noise" is uniform in [0, 1) times the amplitude, whatever the C library's RAND_MAX.
TEST_F(SimDriverTest, NoiseStaysWithinTheAmplitude) {
  prepare(0, 1200.0, 1200, 1, false);
  plainSignal(CDriverVirtual::kNoise, 12.0);
  start();
  advanceToSample(1200);
  const double* s = samples(0);
  double lo = 1e300, hi = -1e300, sum = 0;
  for (int i = 0; i < 1200; ++i) {
    lo = std::min(lo, s[i]);
    hi = std::max(hi, s[i]);
    sum += s[i];
  }
  EXPECT_GE(lo, 0.0);
  EXPECT_LT(hi, 30.0);
  EXPECT_GT(hi, 25.0);
  EXPECT_NEAR(sum / 1200, 15.0, 1.5);
}

TEST_F(SimDriverTest, GaussianHasHalfTheAmplitudeAsDeviation) {
  prepare(0, 1200.0, 1200, 1, false);
  plainSignal(CDriverVirtual::kGaussian, 12.0);
  start();
  advanceToSample(1200);
  const double* s = samples(5);
  double sum = 0, sq = 0;
  for (int i = 0; i < 1200; ++i) {
    sum += s[i];
    sq += s[i] * s[i];
  }
  const double mean = sum / 1200;
  EXPECT_NEAR(mean, 0.0, 2.0);
  EXPECT_NEAR(std::sqrt(sq / 1200 - mean * mean), 15.0, 1.5);
}

// With the spatiotemporal switch every sample takes a fresh integer factor from 1 to 200.
TEST_F(SimDriverTest, SpatiotemporalFactorsAreIntegersUpTo200) {
  prepare(0, 300.0, 300, 1, false);
  plainSignal(CDriverVirtual::kSquare, 10.0);
  drv.m_nRdmAmpSpatiotemporal = 1;
  start();
  advanceToSample(300);
  bool varied = false;
  for (int c = 0; c < 21; ++c) {
    const double* s = samples(c);
    for (int i = 0; i < 300; ++i) {
      const double f = std::fabs(s[i]) / 30.0;
      ASSERT_EQ(f, std::floor(f)) << c << " " << i;
      ASSERT_GE(f, 1.0);
      ASSERT_LE(f, 200.0);
      varied = varied || f != std::fabs(samples(0)[i]) / 30.0;
    }
  }
  EXPECT_TRUE(varied);
}

// Pacing on the clock: after k sample periods exactly k samples exist, and the data set's
// monotonic counter says so; monitoring refills its one trial.
TEST_F(SimDriverTest, SamplesFollowTheClockExactly) {
  prepare(0, 300.0, 300, 1, false);
  plainSignal(CDriverVirtual::kSine, 12.0);
  start();
  EXPECT_EQ(drv.m_nSmpCount.load(), 0);
  for (INT64 n : {1, 7, 299, 300, 301, 450, 1000}) {
    SCOPED_TRACE(n);
    advanceToSample(n);
    EXPECT_EQ(drv.m_nSmpCount.load(), n);
    const AcqPosition p = data.getAcqPosition();
    EXPECT_EQ(p.total, n);
    EXPECT_EQ(p.samples, n % 300);
    EXPECT_EQ(p.trialIndex, 0);
    EXPECT_EQ(p.switchCount, n / 300);
  }
  // One period less than the next deadline gives no sample.
  clock.setUs(kStartUs + static_cast<uint64_t>(std::llround(1001 * 1e6 / 300.0)) - 1);
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(drv.m_nSmpCount.load(), 1000);
}

// A stop asked while the generator waits ends it without any further time passing.
TEST_F(SimDriverTest, StopEndsTheGeneratorWithoutTimePassing) {
  prepare(0, 150.0, 150, 1, false);
  start();
  advanceToSample(10);
  EXPECT_TRUE(drv.isGenerating());
  EXPECT_EQ(drv.AcqStop(), 1);
  ASSERT_TRUE(drv.waitGeneratorEnd(10000));
  EXPECT_EQ(drv.m_nSmpCount.load(), 10);
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
  // A second start counts again from 0, on deadlines from its own start.
  start();
  clock.setUs(kStartUs + static_cast<uint64_t>(std::llround(12 * 1e6 / 150.0)));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return drv.m_nSmpCount.load() >= 2; }));
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(drv.m_nSmpCount.load(), 2);
}

// The trigger watcher writes into the trigger channel ("StimTrig", place 27) of the trial being
// filled; the generator hands it over at the start and leaves none after the run.
TEST_F(SimDriverTest, TriggerChannelHandedToTheWatcher) {
  prepare(0, 300.0, 300, 1, false);
  start();
  advanceToSample(5);
  CMeAcgChannelqv* trig = trial()->channels[26];
  ASSERT_EQ(trig->geomType, CMeAcgChannel::kGeomStimTrig);
  {
    std::lock_guard lock(drv.m_lockStimTrig);
    EXPECT_EQ(drv.m_nChnlStimTrig.load(), 26);
    EXPECT_EQ(drv.m_pWaveStimTrig, trig->getDataWave());
    EXPECT_EQ(drv.m_pBackupStimTrig, trig->getBkData());
    EXPECT_EQ(drv.m_nSmpCountStimTrig, 300);
  }
  EXPECT_EQ(drv.m_nSmpStimTrig.load(), 4u);
  EXPECT_EQ(drv.m_nSmpPrevStimTrig.load(), 3u);
  drv.AcqStop();
  ASSERT_TRUE(drv.waitGeneratorEnd(10000));
  EXPECT_EQ(drv.m_pWaveStimTrig, nullptr);
  // A trial without a trigger channel at or after the start index hands over none.
  EXPECT_EQ(drv.findSetStimTrigTrlData(0, trial(), 27), 1);
  EXPECT_EQ(drv.m_pWaveStimTrig, nullptr);
  EXPECT_EQ(drv.findSetStimTrigTrlData(2, trial(), 0), 1);
  EXPECT_EQ(drv.m_pWaveStimTrig, trig->getDataWave());
  EXPECT_EQ(drv.m_nTrialStimTrig.load(), 2);
  EXPECT_EQ(drv.findSetStimTrigTrlData(0, nullptr, 0), 0);
}

TEST_F(SimDriverTest, SecondStartWhileRunningIsRefused) {
  prepare(0, 300.0, 300, 1, false);
  start();
  EXPECT_EQ(drv.AcqMonit(&data, nullptr), 0);
  EXPECT_EQ(drv.AcqRecord(&data, nullptr), 0);
}

}  // namespace
