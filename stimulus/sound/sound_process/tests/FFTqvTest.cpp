// The spectrum chain: the FFT against NumPy up to 2^20 points, sizes and refusals of the sound
// transform, magnitudes, colour rows, bin hertz beyond 2^32 / rate, the colour scales.
#include "stimulus/sound/sound_process/FFTqv.h"
#include "stimulus/sound/sound_process/SndIndexColourScale.h"

#include "SndAnalysisTestSupport.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/SoundSpectrumFixtures.inc"

using sndtest::pcm;
using testsupport::MessageBoxRecorder;

namespace {

// Checks the spectrum chain from the bare transform up to magnitudes, colour rows, bin frequencies
// and colour scales. The transform tests compare with stored reference tables, which these lookups
// select by size, within an error bound that grows with size and magnitude. The sound tests pass
// raw PCM bytes with a format and check the chosen size, the values and which arrays exist
// afterwards, because later stages replace the results of earlier ones. Refused input must return
// 0 and leave its message in a recorder that has to exist before the call.
const double* fixtureRe(uint32_t n) {
  switch (n) {
    case 2: return kFftRe2;
    case 4: return kFftRe4;
    case 8: return kFftRe8;
    case 16: return kFftRe16;
    case 32: return kFftRe32;
    case 64: return kFftRe64;
    case 256: return kFftRe256;
    // Any size without a case gets the 1024-entry table, so a smaller new size in kFftSizes needs
    // a case in both lookups, or the test would compare with the wrong numbers.
    default: return kFftRe1024;
  }
}
const double* fixtureIm(uint32_t n) {
  switch (n) {
    case 2: return kFftIm2;
    case 4: return kFftIm4;
    case 8: return kFftIm8;
    case 16: return kFftIm16;
    case 32: return kFftIm32;
    case 64: return kFftIm64;
    case 256: return kFftIm256;
    default: return kFftIm1024;
  }
}

// Rounding errors grow with the number of butterfly stages, log2(n), and with the largest bin: for
// 1024 points the bound is 1e-11 of the maximum.
double tolerance(double maxAbs, uint32_t n) { return 1e-12 * maxAbs * std::log2(static_cast<double>(n)); }

}  // namespace

TEST(FFTqvTransform, EqualsNumpyForwardOverNForEveryBinOfSmallSizes) {
  for (uint32_t n : kFftSizes) {
    SCOPED_TRACE(n);
    const std::vector<double> x = sndtest::lcg(n);
    std::vector<double> re(n), im(n);
    CFFTqvx fft;
    ASSERT_EQ(fft.fft_double(n, true, x.data(), nullptr, re.data(), im.data()), 1);
    double maxAbs = 0;
    // The bound is taken from the largest bin, not each bin's own value, since a bin near zero
    // still carries rounding errors from the large ones.
    for (uint32_t k = 0; k < n; ++k) maxAbs = std::max(maxAbs, std::hypot(fixtureRe(n)[k], fixtureIm(n)[k]));
    for (uint32_t k = 0; k < n; ++k) {
      EXPECT_NEAR(re[k], fixtureRe(n)[k], tolerance(maxAbs, n)) << k;
      EXPECT_NEAR(im[k], fixtureIm(n)[k], tolerance(maxAbs, n)) << k;
    }
    EXPECT_EQ(fft.getSampleCount(), n);
  }
}

TEST(FFTqvTransform, EqualsNumpyAtTwoToTheSixteenAndTwenty) {
  const double* res[] = {kFftLargeRe65536, kFftLargeRe1048576};
  const double* ims[] = {kFftLargeIm65536, kFftLargeIm1048576};
  for (int c = 0; c < 2; ++c) {
    const uint32_t n = kFftLargeSizes[c];
    SCOPED_TRACE(n);
    const std::vector<double> x = sndtest::lcg(n);
    std::vector<double> re(n), im(n);
    CFFTqvx fft;
    ASSERT_EQ(fft.fft_double(n, true, x.data(), nullptr, re.data(), im.data()), 1);
    double maxAbs = 0;
    for (uint32_t k = 0; k < n; ++k) maxAbs = std::max(maxAbs, std::hypot(re[k], im[k]));
    // The computed maximum runs over all bins, so a stray large value outside the 64 compared
    // below would show up here.
    EXPECT_NEAR(maxAbs, kFftLargeMax[c], tolerance(kFftLargeMax[c], n));
    for (uint32_t i = 0; i < 64; ++i) {
      // The tables hold just these 64 bins in this order, so the index rule must match the one
      // they were made with. For n = 65536 it starts 7, 40510, 15477.
      const uint32_t k = static_cast<uint32_t>((uint64_t(i) * 40503 + 7) % n);
      EXPECT_NEAR(re[k], res[c][i], tolerance(kFftLargeMax[c], n)) << k;
      EXPECT_NEAR(im[k], ims[c][i], tolerance(kFftLargeMax[c], n)) << k;
    }
  }
}

TEST(FFTqvTransform, ComplexInputBothDirections) {
  uint64_t state = 1;
  const std::vector<double> x = sndtest::lcg(1024, state);
  const std::vector<double> y = sndtest::lcg(1024, state);
  struct Case {
    bool inverse;
    const double* re;
    // The flag is true for the forward tables and false for the backward ones, whatever the field
    // name suggests; the real-input tests pass true for forward as well.
    const double* im;
  } cases[] = {{true, kFftComplexFwdRe, kFftComplexFwdIm}, {false, kFftComplexBackRe, kFftComplexBackIm}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inverse);
    std::vector<double> re(1024), im(1024);
    CFFTqvx fft;
    ASSERT_EQ(fft.fft_double(1024, c.inverse, x.data(), y.data(), re.data(), im.data()), 1);
    double maxAbs = 0;
    for (int k = 0; k < 1024; ++k) maxAbs = std::max(maxAbs, std::hypot(c.re[k], c.im[k]));
    for (int k = 0; k < 1024; ++k) {
      EXPECT_NEAR(re[k], c.re[k], tolerance(maxAbs, 1024)) << k;
      EXPECT_NEAR(im[k], c.im[k], tolerance(maxAbs, 1024)) << k;
    }
  }
}

// A transform keeps nothing once its object is gone: no table of the size stays behind.
TEST(FFTqvTransform, NothingStaysAllocatedAfterATransform) {
  const auto inUse = [] {
    const struct mallinfo2 m = mallinfo2();
    // Both counters are needed: glibc serves large blocks by mmap and counts them in hblkhd, the
    // rest in uordblks.
    return m.uordblks + m.hblkhd;
  };
  // A program that has got this far holds memory, so a total of 0 means the counters are not
  // maintained.
  if (inUse() == 0) GTEST_SKIP() << "the allocator in use does not report its blocks";
  constexpr uint32_t n = 1u << 18;
  uint64_t state = 7;
  const std::vector<double> x = sndtest::lcg(n, state);
  std::vector<double> re(n), im(n), back(n), backIm(n);
  // The vectors are allocated before this reading, so just the transform's own leftovers can raise
  // the second one.
  const size_t before = inUse();
  {
    CFFTqvx fft;
    ASSERT_EQ(fft.fft_double(n, true, x.data(), nullptr, re.data(), im.data()), 1);
    ASSERT_EQ(fft.fft_double(n, false, re.data(), im.data(), back.data(), backIm.data()), 1);
  }
  // The tables of one size would be 32 n bytes (8 MB here).
  EXPECT_LT(inUse(), before + n * 4);
  // The forward pass divides by N and the backward pass does not, so the pair returns the input
  // without further scaling.
  for (uint32_t k = 0; k < n; k += 4099) EXPECT_NEAR(back[k], x[k], 1e-9) << k;
}

TEST(FFTqvTransform, RefusalsAndBitHelpers) {
  MessageBoxRecorder boxes;
  CFFTqvx fft;
  double in[6] = {1, 2, 3, 4, 5, 6}, re[6], im[6];
  EXPECT_EQ(fft.fft_double(6, true, in, nullptr, re, im), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft():  NumSamples=6 is not power of two\n"));
  EXPECT_EQ(fft.fft_double(4, true, nullptr, nullptr, re, im), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft_double():  realIn == NULL\n"));
  EXPECT_EQ(fft.fft_double(4, true, in, nullptr, nullptr, im), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft_double():  realOut == NULL\n"));
  EXPECT_EQ(fft.fft_double(4, true, in, nullptr, re, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft_double():  ImageOut == NULL\n"));
  // Cleared so that the count further down covers just the helper calls that must stay quiet.
  boxes.clear();

  EXPECT_FALSE(CFFTqv1Double::isPowerOfTwo(0));
  // One point does not count as a power of two here: the smallest transform has 2.
  EXPECT_FALSE(CFFTqv1Double::isPowerOfTwo(1));
  EXPECT_TRUE(CFFTqv1Double::isPowerOfTwo(2));
  EXPECT_FALSE(CFFTqv1Double::isPowerOfTwo(6));
  EXPECT_TRUE(CFFTqv1Double::isPowerOfTwo(1u << 31));
  EXPECT_EQ(CFFTqv1Double::numberOfBitsNeeded(2), 1u);
  EXPECT_EQ(CFFTqv1Double::numberOfBitsNeeded(1024), 10u);
  // 7 is no power of two; the result 0 comes without a message, unlike the 0 for the input 1
  // further down.
  EXPECT_EQ(CFFTqv1Double::numberOfBitsNeeded(7), 0u);
  // Three bits reversed: 001 becomes 100, which is 4, and 110 becomes 011, which is 3.
  EXPECT_EQ(CFFTqv1Double::reverseBits(1, 3), 4u);
  EXPECT_EQ(CFFTqv1Double::reverseBits(6, 3), 3u);
  EXPECT_EQ(CFFTqv1Double::reverseBits(5, 0), 0u);
  EXPECT_EQ(CFFTqv1Double::findBestFftSampleNumber(1000), 512u);
  EXPECT_EQ(CFFTqv1Double::findBestFftSampleNumber(1024), 1024u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(CFFTqv1Double::numberOfBitsNeeded(1), 0u);
  EXPECT_EQ(boxes.last(), CString("Error in numberOfBitsNeeded:too small"));
  // Too small a size shows a message but still returns the minimum of 2, not 0.
  EXPECT_EQ(CFFTqv1Double::findBestFftSampleNumber(1), 2u);
  EXPECT_EQ(boxes.last(), CString("sample size < 2 is invalide"));
}

TEST(FFTqvSound, SizeIsTheLargestPowerOfTwoOfTheFrames) {
  MessageBoxRecorder boxes;
  struct Case {
    WORD ch, bits;
    uint32_t frames, n;
  } cases[] = {{1, 16, 1000, 512}, {1, 16, 1024, 1024}, {2, 16, 6, 4}, {1, 8, 3, 2}, {2, 8, 17, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    const WAVEFORMATEX f = pcm(c.ch, c.bits, 8000);
    std::vector<char> data(c.frames * f.nBlockAlign, 0);
    CFFTqvx fft;
    EXPECT_EQ(fft.doSndDataFft(static_cast<uint32_t>(data.size()), data.data(), f), c.n);
    EXPECT_EQ(fft.getFftSize(), c.n);
    // The right-channel arrays exist for stereo sounds only, so a caller has to test the pointer.
    EXPECT_EQ(fft.getRightReal() != nullptr, c.ch == 2);
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(FFTqvSound, OtherFormatsAndTooShortSoundsAreRefused) {
  MessageBoxRecorder boxes;
  std::vector<char> data(4096, 0);
  WAVEFORMATEX f24 = pcm(1, 24, 8000), f4 = pcm(4, 16, 8000), bad = pcm(2, 16, 8000);
  // A zero block size has to be refused before the byte count is divided by it.
  bad.nBlockAlign = 0;
  for (const WAVEFORMATEX& f : {f24, f4, bad}) {
    // A new object for each format, so the null pointer checked below cannot depend on an earlier
    // run.
    CFFTqvx fft;
    EXPECT_EQ(fft.doSndDataFft(4096, data.data(), f), 0u);
    EXPECT_EQ(boxes.last(), CString("Sound data format error"));
    EXPECT_EQ(fft.getLeftReal(), nullptr);
  }
  CFFTqvx fft;
  // Two bytes are one 16-bit frame, one short of the minimum.
  EXPECT_EQ(fft.doSndDataFft(2, data.data(), pcm(1, 16, 8000)), 0u);
  EXPECT_EQ(boxes.last(), CString("sample size < 2 is invalide"));
}

TEST(FFTqvSound, ImpulseAndUnsignedEightBitSilence) {
  // An impulse gives 1/N in every bin; 8-bit silence (128) has no spectrum at all.
  const WAVEFORMATEX f16 = pcm(1, 16, 8000);
  std::vector<int16_t> impulse(64, 0);
  impulse[0] = 1;
  CFFTqvx fft;
  ASSERT_EQ(fft.doSndDataMagnitude(128, reinterpret_cast<const char*>(impulse.data()), f16), 64u);
  // All bins are equal because the transform of a single 1 is 1 everywhere, and the forward
  // direction divides it by N.
  for (uint32_t k = 0; k < 64; ++k) EXPECT_NEAR(fft.getLeftMagnitude()[k], 1.0 / 64, 1e-15);

  std::vector<unsigned char> silence(64, 128);
  ASSERT_EQ(fft.doSndDataMagnitude(64, reinterpret_cast<const char*>(silence.data()), pcm(1, 8, 8000)), 64u);
  // The comparison is exact: once 128 is subtracted every input is zero, so there is nothing to
  // round.
  for (uint32_t k = 0; k < 64; ++k) EXPECT_EQ(fft.getLeftMagnitude()[k], 0.0);
  EXPECT_EQ(fft.getLeftReal(), nullptr);  // only the magnitudes are kept
}

TEST(FFTqvSound, StereoSineOnABinGivesHalfItsAmplitudeInBinAndMirror) {
  const uint32_t n = 256;
  std::vector<int16_t> frames(2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    frames[2 * i] = static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * 8 * i / n)));
    // The right channel has its own bin and a negative sign, so mixed-up channels would show, and
    // the magnitude must come out positive: 3000 / 2 = 1500.
    frames[2 * i + 1] = static_cast<int16_t>(std::lround(-3000 * std::cos(2 * M_PI * 20 * i / n)));
  }
  CFFTqvx fft;
  ASSERT_EQ(fft.doSndDataMagnitude(4 * n, reinterpret_cast<const char*>(frames.data()), pcm(2, 16, 8000)), n);
  EXPECT_NEAR(fft.getLeftMagnitude()[8], 5000, 0.5);
  EXPECT_NEAR(fft.getLeftMagnitude()[n - 8], 5000, 0.5);
  EXPECT_NEAR(fft.getRightMagnitude()[20], 1500, 0.5);
  EXPECT_LT(fft.getLeftMagnitude()[20], 0.5);
  // The starting values of -1 are impossible results, so the checks below prove that both outputs
  // were written.
  double mn = -1, mx = -1;
  uint32_t half = 0;
  EXPECT_EQ(fft.getLeftMagnitudeRange(&mn, &mx, &half), 1);
  EXPECT_EQ(mn, 0.0);
  EXPECT_NEAR(mx, 5000, 0.5);
  EXPECT_EQ(half, n / 2);
  // The logarithm is the natural one; the margin of 1e-3 allows about 1.5 on a magnitude of 1500.
  EXPECT_NEAR(fft.getRightLogMagnitude()[20], std::log(1500.0), 1e-3);
}

TEST(FFTqvSound, ColourRowsReplaceTheMagnitudes) {
  const uint32_t n = 64;
  std::vector<int16_t> tone(n), silent(n, 0);
  for (uint32_t i = 0; i < n; ++i) tone[i] = static_cast<int16_t>(std::lround(8000 * std::cos(2 * M_PI * 4 * i / n)));
  CFFTqvx fft;
  fft.doSndDataMagnitude(2 * n, reinterpret_cast<const char*>(tone.data()), pcm(1, 16, 8000));
  // Null limits make the row use its own minimum and maximum. The magnitudes are gone afterwards,
  // which is why they are computed anew before the next two colour rows.
  ASSERT_EQ(fft.makeColourRows(nullptr, nullptr, 765), 1);
  EXPECT_EQ(fft.getLeftMagnitude(), nullptr);
  // Bin 4 holds the maximum: index 765 on the black-red-yellow-white scale is white-ward.
  EXPECT_EQ(fft.getLeftColours()[4], CSndIndexColourScale::indexRange765(765));
  EXPECT_EQ(fft.getLeftColours()[5], CSndIndexColourScale::indexRange765(0));
  // With a given range twice as wide the bin sits in the middle of the scale.
  fft.doSndDataMagnitude(2 * n, reinterpret_cast<const char*>(tone.data()), pcm(1, 16, 8000));
  // The bin's magnitude is 4000. A limit of 8000 would give 510 exactly, where the slightest
  // rounding error could drop the index to 509; 7999 keeps it clear of that edge.
  const double lo = 0, hi = 7999;  // 4000 x 1020 / 7999 = 510.06
  fft.makeColourRows(&lo, &hi, 1020);
  EXPECT_EQ(fft.getLeftColours()[4], CSndIndexColourScale::indexRange1020(510));

  fft.doSndDataMagnitude(2 * n, reinterpret_cast<const char*>(silent.data()), pcm(1, 16, 8000));
  // Silence has equal minimum and maximum, so the range is zero and every bin must still come out
  // as index 0, black.
  fft.makeColourRows(nullptr, nullptr, 255);
  for (uint32_t k = 0; k < n; ++k) EXPECT_EQ(fft.getLeftColours()[k], 0u);
  EXPECT_EQ(fft.makeColourRows(nullptr, nullptr, 0), 0);
}

TEST(FFTqvFrequency, BinHertzInSixtyFourBits) {
  MessageBoxRecorder boxes;
  CFFTqvx fft;
  std::vector<int16_t> data(8, 0);
  fft.doSndDataMagnitude(16, reinterpret_cast<const char*>(data.data()), pcm(1, 16, 8000));
  // Eight frames at 8000 Hz put the bins 1000 Hz apart. Bins above the middle are negative
  // frequencies: (5 - 8) x 1000 = -3000, while the middle bin 4 stays positive.
  EXPECT_EQ(fft.getBinFrequency(3), 3000.0);
  EXPECT_EQ(fft.getBinFrequency(5), -3000.0);
  EXPECT_EQ(fft.getBinFrequency(4), 4000.0);
  EXPECT_EQ(boxes.count(), 0u);
  // Bin 0 is outside the accepted range 1..7; it returns 0 with a message, so the return value
  // alone does not reveal the refusal.
  EXPECT_EQ(fft.getBinFrequency(0), 0.0);
  EXPECT_EQ(boxes.last(), CString("Index number too small"));
  EXPECT_EQ(fft.getBinFrequency(8), 0.0);
  EXPECT_EQ(boxes.last(), CString("Index number too big"));
  double mn = 0, mx = 0;
  uint32_t half = 0;
  EXPECT_EQ(fft.getFrequencyRange(&mn, &mx, &half), 1);
  // The range starts at bin 1, hence 1000 and not 0.
  EXPECT_EQ(mn, 1000.0);
  EXPECT_EQ(mx, 4000.0);
  EXPECT_EQ(half, 4u);

  // 2^18 bins at 44.1 kHz: k x rate passes 2^32 from bin 97,392 on.
  fft.setFrequencyCount(1u << 18);
  fft.doSndDataFft(0, nullptr, pcm(1, 16, 44100));  // keeps the format, no data
  fft.setFrequencyCount(1u << 18);
  // 100000 x 44100 is 4,410,000,000. In 32 bits it would wrap to 115,032,704 and give 438 Hz
  // instead of 16822.
  EXPECT_EQ(fft.getBinFrequency(100000), std::floor(100000.0 * 44100 / (1 << 18)));
  EXPECT_EQ(fft.getBinFrequency(131072), 22050.0);
}

TEST(FFTqvAudible, SizeIsTheRateOverThirtyRaisedToAPowerOfTwoInBytes) {
  CFFTqvx fft;
  double lo = 0, hi = 0;
  EXPECT_EQ(fft.getAuditableSampleRange(44100, &lo, &hi), 1);
  // The outputs are the rate over 30 and the rate over 20000, the sample counts of one period at
  // either end of the range.
  EXPECT_DOUBLE_EQ(lo, 1470);
  EXPECT_DOUBLE_EQ(hi, 2.205);
  std::vector<char> data(44100 * 2, 0);
  EXPECT_EQ(fft.doSndDataFftAudible(data.size(), data.data(), pcm(1, 16, 44100)), 1);
  EXPECT_EQ(fft.getFftSize(), 1024u);  // 1470 -> 2048 bytes -> 1024 frames
  // A sound shorter than the size is read only as far as it goes.
  std::vector<char> shortData(300, 0);
  fft.doSndDataFftAudible(shortData.size(), shortData.data(), pcm(1, 16, 44100));
  // 300 bytes are 150 frames, and the largest power of two within them is 128.
  EXPECT_EQ(fft.getFftSize(), 128u);
}

TEST(SndIndexColourScale, TheThreeScales) {
  struct Case {
    int index;
    COLORREF gray, r765, r1020;
  } cases[] = {
      {0, 0x000000, 0x000000, 0x000000},     {1, 0x010101, 0x000001, 0x010000},
      {255, 0xFFFFFF, 0x0000FF, 0xFF0000},   {256, 0x000000, 0x0001FF, 0x000100},
      {510, 0xFEFEFE, 0x00FFFF, 0x00FF00},   {511, 0xFFFFFF, 0x01FFFF, 0x000001},
      {765, 0xFDFDFD, 0xFFFFFF, 0x0000FF},   {766, 0xFEFEFE, 0x00FFFF, 0xFFFF01},
      {1020, 0xFCFCFC, 0xFEFFFF, 0xFFFFFF},  {5000, 0x888888, 0x8AFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(CSndIndexColourScale::indexRange255Gray(c.index), c.gray);
    EXPECT_EQ(CSndIndexColourScale::indexRange1020(c.index), c.r1020);
    EXPECT_EQ(CSndIndexColourScale::indexRange765(c.index), c.r765);
  }
  EXPECT_EQ(CSndIndexColourScale::indexRange1020(-3), 0u);
}

TEST(FFTqvTransform, RealInverseGivesTheSignalBack) {
  for (uint32_t n : {2u, 4u, 8u, 16u, 1024u, 65536u}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = sndtest::lcg(n);
    std::vector<double> re(n), im(n), back(n);
    CFFTqvx fft;
    ASSERT_EQ(fft.fft_double(n, true, x.data(), nullptr, re.data(), im.data()), 1);
    // The real inverse takes the scaled forward result as it is, so no factor of N is applied in
    // between.
    ASSERT_EQ(fft.realInverse(n, re.data(), im.data(), back.data()), 1);
    // The scale here is a fixed 32768 where the forward tests use the largest bin, with a factor
    // of 4 for the two passes; at 1024 points that allows about 1.3e-6.
    for (uint32_t m = 0; m < n; ++m) ASSERT_NEAR(back[m], x[m], 1e-12 * 32768 * std::log2(double(n)) * 4) << m;
  }
}
