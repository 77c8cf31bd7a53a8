// The FFT band filter: the band of a whole sound against NumPy (inverse FFT of the zeroed
// spectrum), the full band giving the input back less its mean, unsigned 8-bit sound, and the dialog driver.
#include "stimulus/sound/sound_process/FFTreverseFilterqv.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/SoundSpectrumFixtures.inc"

using sndtest::pcm;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

TEST(FFTqvReverse, BandOfAWholeSoundEqualsNumpy) {
  // 3000 frames (not a power of two): every frame comes back, tones at 100 and 2000 Hz go.
  CFFTqvx fft;
  const uint32_t low = 300, high = 1200;
  char* out = fft.doSndDataReverse(sizeof kBandIn, reinterpret_cast<const char*>(kBandIn), pcm(1, 16, 8000), &low,
                                   &high);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(fft.getReverseFrameCount(), 3000u);
  const auto* y = reinterpret_cast<const int16_t*>(out);
  for (int i = 0; i < 3000; ++i) EXPECT_NEAR(y[i], kBandOut[i], 1) << i;
  std::free(out);
}

// Low cut 0 and high cut at half the rate keep every bin but the mean: the sound comes back
// less its mean over the transformed block (padded with silence to a power of two), to 1 LSB.
TEST(FFTqvReverse, FullBandGivesTheInputLessItsMean) {
  uint64_t state = 5;
  const std::vector<double> x = sndtest::lcg(2 * 1500, state);
  // Sounds with an offset, small enough that removing the mean does not clip.
  std::vector<int16_t> st(x.size());
  for (size_t i = 0; i < st.size(); ++i) st[i] = static_cast<int16_t>(x[i] / 4 + 3000);
  std::vector<unsigned char> b8(1777);
  for (size_t i = 0; i < b8.size(); ++i) b8[i] = static_cast<unsigned char>((static_cast<int>(x[i]) & 0x3F) + 160);
  struct Case {
    const char* data;
    uint32_t bytes;
    WAVEFORMATEX fmt;
    uint32_t padded;
  } cases[] = {{reinterpret_cast<const char*>(st.data()), 6000, pcm(2, 16, 44100), 2048},
               {reinterpret_cast<const char*>(b8.data()), 1777, pcm(1, 8, 11025), 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fmt.wBitsPerSample);
    const int ch = c.fmt.nChannels;
    const uint32_t frames = c.bytes / c.fmt.nBlockAlign;
    auto sample = [&](const char* d, uint32_t f, int k) -> double {
      if (c.fmt.wBitsPerSample == 16) return reinterpret_cast<const int16_t*>(d)[f * ch + k];
      return static_cast<unsigned char>(d[f * ch + k]) - 128.0;
    };
    CFFTqvx fft;
    const uint32_t low = 0, high = c.fmt.nSamplesPerSec / 2;
    char* out = fft.doSndDataReverse(c.bytes, c.data, c.fmt, &low, &high);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(fft.getReverseFrameCount() * c.fmt.nBlockAlign, c.bytes);
    for (int k = 0; k < ch; ++k) {
      double mean = 0;
      for (uint32_t f = 0; f < frames; ++f) mean += sample(c.data, f, k);
      mean /= c.padded;
      ASSERT_GT(std::abs(mean), 1.0);  // the fixture has a mean worth removing
      for (uint32_t f = 0; f < frames; ++f)
        ASSERT_NEAR(sample(out, f, k), sample(c.data, f, k) - mean, 1.0) << k << " " << f;
    }
    std::free(out);
  }
}

TEST(FFTqvReverse, EightBitLowCutRemovesTheOffsetAboutOneHundredTwentyEight) {
  std::vector<unsigned char> b8(512, 178);  // a constant 50 above silence
  CFFTqvx fft;
  const uint32_t low = 20, high = 4000;  // bins of 15.6 Hz: the low cut clears bin 0
  char* out = fft.doSndDataReverse(512, reinterpret_cast<const char*>(b8.data()), pcm(1, 8, 8000), &low, &high);
  ASSERT_NE(out, nullptr);
  for (int i = 0; i < 512; ++i) EXPECT_EQ(static_cast<unsigned char>(out[i]), 128) << i;
  std::free(out);
}

TEST(FFTqvReverse, Refusals) {
  MessageBoxRecorder boxes;
  CFFTqvx fft;
  std::vector<char> d(64, 0);
  const uint32_t high = 100;
  EXPECT_EQ(fft.doSndDataReverse(64, d.data(), pcm(1, 16, 8000), nullptr, nullptr), nullptr);
  EXPECT_EQ(fft.doSndDataReverse(0, d.data(), pcm(1, 16, 8000), nullptr, &high), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(fft.doSndDataReverse(64, d.data(), pcm(1, 24, 8000), nullptr, &high), nullptr);
  EXPECT_EQ(boxes.last(), CString("Sound data format error"));
}

TEST(FFTreverseFilterqv, DialogDefaultsNarrowingAndCancel) {
  MessageBoxRecorder boxes;
  CFFTreverseFilterqv filter;
  CSoundBankx empty;
  EXPECT_EQ(filter.filter(&empty), 0);
  EXPECT_EQ(boxes.last(), CString("No data for filtering"));

  std::vector<int16_t> tone(3000);
  for (int i = 0; i < 3000; ++i) tone[i] = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * 50 * i / 8000.0)));
  CSoundBankx s;
  sndtest::setSamples(s, tone.data(), 6000, pcm(1, 16, 8000));
  {
    DialogScript script;
    script.then([](CDialog& d) {
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_FILTER_LOW), CString("5"));  // 16000 / 3000
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_FILTER_HIGH), CString("4000"));
      testsupport::clickButton(d, IDCANCEL);
    });
    EXPECT_EQ(filter.filter(&s), 0);
    EXPECT_EQ(sndtest::words(s), tone);
  }
  {
    // An entered low cut below the default is raised to it, a high cut above the half rate
    // lowered to it; 100 Hz low cut removes the 50 Hz tone from every one of the 3000 frames.
    DialogScript script;
    script.then([](CDialog& d) {
      testsupport::typeInto(d, IDC_EDIT_FILTER_LOW, "100");
      testsupport::typeInto(d, IDC_EDIT_FILTER_HIGH, "90000");
      testsupport::clickButton(d, IDOK);
    });
    EXPECT_EQ(filter.filter(&s), 1);
    const auto w = sndtest::words(s);
    ASSERT_EQ(w.size(), 3000u);
    int peak = 0;
    for (int i = 500; i < 2500; ++i) peak = std::max(peak, std::abs(static_cast<int>(w[i])));
    EXPECT_LT(peak, 400);
  }
}
