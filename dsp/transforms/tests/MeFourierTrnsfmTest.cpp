/*
 * Checks the Fourier class against stored numpy spectra and against its own inverses. The golden()
 * helper finds the reference for a size, and rfftError() reduces a real-input spectrum to one
 * relative error that the tests bound. The m_ftEngine, m_ftMethod and variant members choose the
 * path meFt takes, so the tests set them before a call and then check both the result and that the
 * settings stayed put. Input and output arrays belong to the test, and some paths overwrite the
 * input, so it is refilled wherever its contents matter.
 */
#include "dsp/transforms/MeFourierTrnsfm.h"

#include "dsp/transforms/tests/FourierGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Exposes the radix-2 FFT that the Hilbert transforms call.
class Front : public CMeFourierTrnsfmqv {
 public:
  using CMeFourierTrnsfm03Fft::doFftB;
};

const goldens::FftGolden& golden(INT64 n) {
  for (size_t c = 0; c < goldens::kFftGoldenCount; ++c)
    if (goldens::kFftGoldens[c].n == n) return goldens::kFftGoldens[c];
  // A missing size fails the test without ending it; the first entry follows only because a
  // reference must be returned.
  ADD_FAILURE() << "no golden for " << n;
  return goldens::kFftGoldens[0];
}

// Largest distance of an n-bin spectrum (times scale) from numpy.fft.rfft of realInput(n),
// over numpy's largest bin; the upper bins are checked as the conjugates.
double rfftError(const std::vector<double>& re, const std::vector<double>& im, INT64 n, double scale) {
  const goldens::FftGolden& g = golden(n);
  double e = 0;
  for (int i = 0; i < g.rbinCount; ++i) {
    const int k = g.rbins[i];
    // References are interleaved: entry i has its real part at 2 * i and its imaginary part at 2 *
    // i + 1, for bin rbins[i].
    e = std::max(e, std::hypot(re[k] * scale - g.rfft[2 * i], im[k] * scale - g.rfft[2 * i + 1]));
    // Bin 0 has no mirror, since n - 0 would index past the end. The imaginary part is added
    // because the conjugate carries the opposite sign.
    if (k > 0) e = std::max(e, std::hypot(re[n - k] * scale - g.rfft[2 * i], im[n - k] * scale + g.rfft[2 * i + 1]));
  }
  return e / g.rfftMax;
}

TEST(MeFourier, EverySizeAgreesWithNumpyThroughEachPath) {
  // Engines (forward scaled by 1 / n) and own transforms (unscaled), FFT and DFT.
  for (INT64 n : {INT64{8}, INT64{12}, INT64{17}, INT64{999}, INT64{1000}, INT64{1024}, INT64{4099}, INT64{65536}}) {
    SCOPED_TRACE(n);
    for (int engine : {0, 1}) {
      for (int method : {0, 1}) {
        CMeFourierTrnsfmqv ft;
        ft.m_ftEngine = engine;
        ft.m_ftMethod = method;
        // The input is rebuilt for each combination, since the engine's FFT leaves its work in x.
        std::vector<double> x = goldens::realInput(n), re(n), im(n);
        ASSERT_EQ(ft.meFt(x.data(), re.data(), im.data(), n), 1) << engine << method;
        // Engine 0 divides by n, so multiplying by n brings its bins back to numpy's scale; engine
        // 1 needs no factor.
        EXPECT_LT(rfftError(re, im, n, engine == 0 ? static_cast<double>(n) : 1.0), 1e-12) << engine << method;
        EXPECT_EQ(ft.m_ftMethod, method);
      }
    }
  }
}

TEST(MeFourier, ASizeThatIsNoPowerOfTwoDoesNotSwitchLaterCallsToTheDft) {
  testsupport::MessageBoxRecorder boxes;
  CMeFourierTrnsfmqv ft;
  std::vector<double> x = goldens::realInput(1024), re(1024), im(1024);
  // This call must also leave x intact: the 1024-point call below transforms the same samples and
  // is compared with numpy.
  ASSERT_EQ(ft.meFt(x.data(), re.data(), im.data(), 1000), 1);
  EXPECT_EQ(ft.m_ftMethod, 0);
  ASSERT_EQ(ft.meFt(x.data(), re.data(), im.data(), 1024), 1);
  EXPECT_LT(rfftError(re, im, 1024, 1024), 1e-12);
  // Four points still go to the engines' FFT, which takes 8 and more.
  EXPECT_EQ(ft.meFt(x.data(), re.data(), im.data(), 4), 0);
  EXPECT_EQ(boxes.last(), CString("Invalid FFT type or size."));
  ft.m_ftEngine = 1;
  EXPECT_EQ(ft.meFt(x.data(), re.data(), im.data(), 4), 1);
  // Still the one box from the refused call, so the own FFT took four points without a message.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(MeFourier, ImpulseScalesAndTheChoicesThatComputeNothing) {
  // The 9.0 marks the outputs, so that later checks can tell an untouched array from one filled
  // with zeros.
  std::vector<double> x(16, 0.0), re(16, 9.0), im(16, 9.0);
  x[0] = 1;
  CMeFourierTrnsfmqv ft;
  ASSERT_EQ(ft.meFt(x.data(), re.data(), im.data(), 16), 1);
  // An impulse has the same value in every bin, and 1/16 is exact in binary, so equality needs no
  // tolerance.
  for (int k = 0; k < 16; ++k) EXPECT_EQ(re[k], 1.0 / 16);
  // The engine's FFT works in the samples' array: the caller fills it for every call.
  EXPECT_NE(x[1], 0.0);
  std::fill(x.begin(), x.end(), 0.0);
  x[0] = 1;
  ft.m_ftEngine = 1;
  ASSERT_EQ(ft.meFt(x.data(), re.data(), im.data(), 16), 1);
  for (int k = 0; k < 16; ++k) {
    EXPECT_EQ(re[k], 1.0);
    EXPECT_EQ(im[k], 0.0);
  }
  // No samples: the own DFT has nothing to do and succeeds.
  std::fill(re.begin(), re.end(), 9.0);
  EXPECT_EQ(ft.meFt(x.data(), re.data(), im.data(), 0), 1);
  EXPECT_EQ(re[0], 9.0);
  // 15 is no power of two, so the call reaches the DFT. An unknown variant there writes nothing
  // yet reports success, unlike the unknown FFT variant below, which returns 0.
  ft.m_dftVariant = 7;
  EXPECT_EQ(ft.meFt(x.data(), re.data(), im.data(), 15), 1);
  EXPECT_EQ(re[0], 9.0);
  ft.m_fftVariant = 1;
  EXPECT_EQ(ft.meFt(x.data(), re.data(), im.data(), 16), 0);
  EXPECT_EQ(ft.doFft(x.data(), nullptr, 16, 1, re.data(), im.data()), 0);
  // Restored first, so that the next refusal can come only from m_ftMethod.
  ft.m_fftVariant = 0;
  ft.m_ftMethod = 2;
  EXPECT_EQ(ft.meFt(x.data(), re.data(), im.data(), 16), 0);
  EXPECT_EQ(re[0], 9.0);
}

TEST(MeFourier, RadixTwoFftHasTheStatedSignAndInverse) {
  // e^(+2 pi i j / n) is frequency +1: the forward transform puts n in bin 1, not in bin n - 1.
  const INT64 n = 32;
  std::vector<double> xr(n), xi(n), re(n), im(n), br(n), bi(n);
  for (INT64 j = 0; j < n; ++j) {
    xr[j] = std::cos(2 * M_PI * j / n);
    xi[j] = std::sin(2 * M_PI * j / n);
  }
  Front ft;
  ASSERT_EQ(ft.doFftB(xr.data(), xi.data(), re.data(), im.data(), n, 1), 1);
  EXPECT_NEAR(re[1], 32.0, 1e-13);
  EXPECT_NEAR(re[n - 1], 0.0, 1e-13);
  // Direction -1 includes the division by n; without it br would come back as 32 times xr.
  ASSERT_EQ(ft.doFftB(re.data(), im.data(), br.data(), bi.data(), n, -1), 1);
  for (INT64 j = 0; j < n; ++j) {
    EXPECT_NEAR(br[j], xr[j], 1e-15);
    EXPECT_NEAR(bi[j], xi[j], 1e-15);
  }
  // Against numpy at 2^16 and 2^20 points.
  for (INT64 m : {INT64{65536}, INT64{1} << 20}) {
    const goldens::FftGolden& g = golden(m);
    const std::vector<double> x = goldens::complexInput(m);
    std::vector<double> ar(m), ai(m), fr(m), fi(m);
    for (INT64 j = 0; j < m; ++j) {
      ar[j] = x[2 * j];
      ai[j] = x[2 * j + 1];
    }
    ASSERT_EQ(ft.doFft(ar.data(), ai.data(), m, 1, fr.data(), fi.data()), 1);
    double e = 0;
    for (int i = 0; i < g.binCount; ++i)
      e = std::max(e, std::hypot(fr[g.bins[i]] - g.fft[2 * i], fi[g.bins[i]] - g.fft[2 * i + 1]));
    // The bound grows with the number of radix-2 stages: 1.6e-12 for 16 stages, 2e-12 for 20.
    EXPECT_LT(e / g.fftMax, 1e-13 * std::log2(static_cast<double>(m))) << m;
  }
}

TEST(MeFourier, RadixTwoFftRefusesOtherSizesAndMissingArrays) {
  testsupport::MessageBoxRecorder boxes;
  Front ft;
  std::vector<double> x(8, 1.0), re(8), im(8);
  EXPECT_EQ(ft.doFftB(x.data(), nullptr, re.data(), im.data(), 6, 1), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft():  NumSamples=6 is not power of two\n"));
  EXPECT_EQ(ft.doFftB(x.data(), nullptr, re.data(), im.data(), 1, 1), 0);
  boxes.clear();
  // Both missing arrays are reported by the one call, in argument order. The null imaginary input
  // brings no message, as it stands for a real signal.
  EXPECT_EQ(ft.doFftB(nullptr, nullptr, re.data(), nullptr, 8, 1), 0);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Error in fft_double():  realIn == NULL\n"));
  EXPECT_EQ(boxes.texts()[1], CString("Error in fft_double():  ImageOut == NULL\n"));
  EXPECT_EQ(ft.doFftB(x.data(), nullptr, nullptr, im.data(), 8, 1), 0);
  EXPECT_EQ(boxes.last(), CString("Error in fft_double():  realOut == NULL\n"));
}

TEST(MeFourierDft, OwnDftsOfAnySizeAndTheirInverses) {
  for (INT64 n : {INT64{5}, INT64{64}, INT64{100}, INT64{999}, INT64{1000}}) {
    SCOPED_TRACE(n);
    CMeFourierTrnsfmqv ft;
    std::vector<double> x = goldens::realInput(n), re(n), im(n), re2(n), im2(n), back(n);
    ASSERT_EQ(ft.dftFwdR2RI(x.data(), re.data(), im.data(), n), 1);
    // Only these two lengths are compared with numpy here; the others rest on the agreement
    // between the DFTs and on the round trips.
    if (n == 999 || n == 1000) {
      EXPECT_LT(rfftError(re, im, n, 1.0), 1e-12);
    }
    ASSERT_EQ(ft.doDftB(x.data(), nullptr, re2.data(), im2.data(), static_cast<int>(n)), 1);
    for (INT64 k = 0; k < n; ++k) {
      EXPECT_NEAR(re2[k], re[k], 1e-12);
      EXPECT_NEAR(im2[k], im[k], 1e-12);
    }
    // The table variant is the same transform for every length, upper bins the conjugates.
    ASSERT_EQ(ft.doDftK(x.data(), re2.data(), im2.data(), n), 1);
    for (INT64 k = 1; k < n; ++k) {
      EXPECT_NEAR(re2[k], re[k], 1e-12);
      // Equality is exact, so the upper bins must be mirrored rather than computed separately. For
      // even n the middle bin meets itself: at n = 64, k = 32 the check on im2 holds only if that
      // bin is zero.
      EXPECT_EQ(re2[n - k], re2[k]);
      EXPECT_EQ(im2[n - k], -im2[k]);
    }
    ASSERT_EQ(ft.dftInvsRI2R(re.data(), im.data(), back.data(), n), 1);
    for (INT64 j = 0; j < n; ++j) EXPECT_NEAR(back[j], x[j], 1e-13);

    // invsDftK adds the signal of bins 0 ... n / 2 to out and leaves the bins alone.
    const std::vector<double> keptRe = re;
    // Starting from 1.0 shows accumulation: an overwrite would give x[j], not x[j] + 1.
    std::vector<double> out(n, 1.0);
    ASSERT_EQ(ft.invsDftK(re.data(), im.data(), static_cast<int>(n / 2), out.data(), static_cast<int>(n)), 1);
    for (INT64 j = 0; j < n; ++j) EXPECT_NEAR(out[j], x[j] + 1.0, 1e-13);
    EXPECT_EQ(re, keptRe);

    // doDft: forward, then any other direction for the inverse.
    std::vector<double> zi(n, 0.0), fr(n), fi(n), br(n), bi(n);
    ASSERT_EQ(ft.doDft(x.data(), zi.data(), n, 1, fr.data(), fi.data()), 1);
    ASSERT_EQ(ft.doDft(fr.data(), fi.data(), n, -1, br.data(), bi.data()), 1);
    for (INT64 j = 0; j < n; ++j) {
      EXPECT_NEAR(br[j], x[j], 1e-13);
      EXPECT_NEAR(bi[j], 0.0, 1e-13);
    }
  }
}

TEST(MeFourier, CopiesTakeTheSettingsNotTheBuffers) {
  CMeFourierTrnsfmqv a;
  a.m_ftMethod = 1;
  a.m_ftEngine = 3;
  a.m_fftVariant = 2;
  a.m_dftVariant = 1;
  a.m_ftName = CString("spectrum");
  std::vector<double> x(64, 1.0), re(64), im(64);
  // Engine 0 replaces the 3 set above, so that meFt runs and leaves a 64-point size in m_dft for
  // the copies to be compared with.
  a.m_ftEngine = 0;
  a.meFt(x.data(), re.data(), im.data(), 64);
  EXPECT_EQ(a.m_dft.m_size, 64);
  CMeFourierTrnsfmqv b(a);
  EXPECT_EQ(b.m_ftMethod, 1);
  EXPECT_EQ(b.m_fftVariant, 2);
  EXPECT_EQ(b.m_dftVariant, 1);
  EXPECT_EQ(b.m_ftName, CString("spectrum"));
  // The copy starts with an empty m_dft although the source holds 64 points, so the two objects
  // share no work buffers.
  EXPECT_EQ(b.m_dft.m_size, 0);
  CMeFourierTrnsfmqv c;
  c = a;
  EXPECT_EQ(c.m_ftMethod, 1);
  EXPECT_EQ(c.m_dft.m_size, 0);
}

}  // namespace
