/*
 * Checks the two Fourier engines, CMFtKestruneFft for power-of-two sizes and CMFtKestruneDft for
 * other lengths too, against numpy, against each other and against closed forms. Both scale the
 * forward transform by 1 / n and leave the inverse unscaled, so a forward and inverse pair
 * restores the data. The FFT uses its input arrays as working storage, and for that reason the
 * tests copy or restore samples between calls. Each engine keeps buffers for its latest size.
 * Refusals and allocation failures are reported by message box as well as by result.
 */
#include "dsp/transforms/MFtKestrune.h"

#include "dsp/transforms/tests/FourierGoldens.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(KestruneFftSizes, ValidAndRequiredSizes) {
  // The valid column is the number of stages, log2 n, or 0 for a size the FFT refuses. It accepts
  // 8 to 2^29, so 4 is refused although it is a power of two. The required size is the next power
  // of two but at least 8; above 2^29 it gives 2^30, which is itself not valid, so its result
  // still needs checking.
  struct Case {
    INT64 n, valid, required;
  } cases[] = {{1, 0, 8},
               {4, 0, 8},
               {8, 3, 8},
               {9, 0, 16},
               {12, 0, 16},
               {1024, 10, 1024},
               {INT64{1} << 29, 29, INT64{1} << 29},
               {(INT64{1} << 29) + 1, 0, INT64{1} << 30},
               {INT64{1} << 30, 0, INT64{1} << 30}};
  for (const Case& c : cases) {
    EXPECT_EQ(CMFtKestruneFft::IsValidFFTSize(c.n), c.valid) << c.n;
    EXPECT_EQ(CMFtKestruneFft::RequiredFFTSize(c.n), c.required) << c.n;
  }
}

TEST(KestruneFft, ImpulseAndRoundTripWithTheForwardScale) {
  CMFtKestruneFft fft;
  double re[8] = {1, 0, 0, 0, 0, 0, 0, 0}, im[8] = {};
  double outRe[8], outIm[8];
  // An impulse has the value 1 in every bin, and the forward scale turns that into 1 / 8 = 0.125.
  // One nonzero sample and a power-of-two divisor involve no rounding, so exact comparison is
  // right here.
  fft.FFT(re, im, 8, tfForward, outRe, outIm);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(outRe[k], 0.125);
    EXPECT_EQ(outIm[k], 0.0);
    // Three stages (an odd count) end in the caller's arrays: the unscaled spectrum.
    EXPECT_EQ(re[k], 1.0);
    EXPECT_EQ(im[k], 0.0);
  }
  double backRe[8], backIm[8];
  // The inverse applies no factor of its own; the 1 / 8 from the forward pass is the whole
  // normalisation. This call also uses outRe and outIm as work arrays.
  fft.FFT(outRe, outIm, 8, tfInverse, backRe, backIm);
  for (int k = 0; k < 8; ++k) {
    EXPECT_NEAR(backRe[k], k == 0 ? 1.0 : 0.0, 1e-16);
    EXPECT_NEAR(backIm[k], 0.0, 1e-16);
  }
  // A null imaginary input counts as zeros.
  double one[8] = {1, 0, 0, 0, 0, 0, 0, 0};
  fft.FFT(one, nullptr, 8, tfForward, outRe, outIm);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(outRe[k], 0.125);
    EXPECT_EQ(outIm[k], 0.0);
  }

  const std::vector<double> x = goldens::complexInput(64);
  std::vector<double> xr(64), xi(64), fr(64), fi(64), br(64), bi(64);
  for (int j = 0; j < 64; ++j) {
    // The golden input interleaves real and imaginary parts, while the engines take them as
    // separate arrays.
    xr[j] = x[2 * j];
    xi[j] = x[2 * j + 1];
  }
  // The originals are needed for the final comparison, so the transform gets copies. With 64
  // points there are six stages, the even case that the impulse of eight points does not cover.
  std::vector<double> ar = xr, ai = xi;
  fft.FFT(ar.data(), ai.data(), 64, tfForward, fr.data(), fi.data());
  EXPECT_NE(ar, xr);  // the inputs are the stages' second pair of arrays
  fft.FFT(fr.data(), fi.data(), 64, tfInverse, br.data(), bi.data());
  for (int j = 0; j < 64; ++j) {
    EXPECT_NEAR(br[j], xr[j], 1e-14);
    EXPECT_NEAR(bi[j], xi[j], 1e-14);
  }
}

// Forward transforms scaled by 1 / n against numpy, through every entry of both engines.
TEST(KestruneEngines, AgreeWithNumpy) {
  CMFtKestruneFft fft;
  CMFtKestruneDft dft;
  for (size_t c = 0; c < goldens::kFftGoldenCount; ++c) {
    const goldens::FftGolden& g = goldens::kFftGoldens[c];
    SCOPED_TRACE(g.n);
    const double n = static_cast<double>(g.n);
    // Rounding error grows with the number of stages, so the tolerance does too: 1e-12 for 1024
    // points. The floor of 1 keeps it above zero for n = 1, whose logarithm is 0.
    const double tol = 1e-13 * std::max(1.0, std::log2(n));
    std::vector<double> r = goldens::realInput(g.n);
    const std::vector<double> kept = r;
    std::vector<double> re(g.n), im(g.n);
    // Multiplying by n undoes the forward scale, since numpy's is unscaled. The rfft table covers
    // just the lower half, so bin n - k is compared with the conjugate of bin k, hence the plus
    // sign. Bin 0 is left out of this because its mirror would be index n, past the end.
    auto realError = [&] {
      double e = 0;
      for (int i = 0; i < g.rbinCount; ++i) {
        const int k = g.rbins[i];
        e = std::max(e, std::hypot(re[k] * n - g.rfft[2 * i], im[k] * n - g.rfft[2 * i + 1]));
        if (k > 0) e = std::max(e, std::hypot(re[g.n - k] * n - g.rfft[2 * i], im[g.n - k] * n + g.rfft[2 * i + 1]));
      }
      return e / g.rfftMax;
    };
    // Golden sizes the FFT cannot take are still run through the DFT engine below.
    if (CMFtKestruneFft::IsValidFFTSize(g.n)) {
      ASSERT_EQ(fft.doFFT(r.data(), g.n, tfForward, re.data(), im.data()), 1);
      EXPECT_LT(realError(), tol);
      EXPECT_NE(r, kept);  // the samples were the transform's work array
      r = kept;
    }
    ASSERT_EQ(dft.doDFT(r.data(), g.n, tfForward, re.data(), im.data()), 1);
    EXPECT_LT(realError(), tol);
    // Wiping the arrays keeps RealSigDFT from passing on the results that doDFT left in them.
    std::fill(re.begin(), re.end(), 0.0);
    std::fill(im.begin(), im.end(), 0.0);
    dft.RealSigDFT(r.data(), re.data(), im.data(), g.n);
    EXPECT_LT(realError(), tol);

    const std::vector<double> x = goldens::complexInput(g.n);
    std::vector<double> xr(g.n), xi(g.n);
    for (INT64 j = 0; j < g.n; ++j) {
      xr[j] = x[2 * j];
      xi[j] = x[2 * j + 1];
    }
    dft.DFT(xr.data(), xi.data(), g.n, tfForward, re.data(), im.data());
    double e = 0;
    for (int i = 0; i < g.binCount; ++i) {
      const int k = g.bins[i];
      e = std::max(e, std::hypot(re[k] * n - g.fft[2 * i], im[k] * n - g.fft[2 * i + 1]));
    }
    EXPECT_LT(e / g.fftMax, tol);
    // The inverse is unscaled: numpy's ifft times n.
    dft.DFT(xr.data(), xi.data(), g.n, tfInverse, re.data(), im.data());
    // The inverse was given the same xr and xi as the forward call, so the DFT has to leave its
    // inputs unchanged, unlike the FFT.
    e = 0;
    for (int i = 0; i < g.binCount; ++i) {
      const int k = g.bins[i];
      // numpy divides its inverse by n and this engine does not, so the division is made here.
      e = std::max(e, std::hypot(re[k] / n - g.ifft[2 * i], im[k] / n - g.ifft[2 * i + 1]));
    }
    EXPECT_LT(e / g.ifftMax, tol);
  }
}

TEST(KestruneEngines, InverseOfRealDataIsTheUnscaledConjugate) {
  const std::vector<double> x = goldens::realInput(16);
  std::vector<double> x2 = x;
  CMFtKestruneFft fft;
  CMFtKestruneDft dft;
  std::vector<double> fr(16), fi(16), ir(16), ii(16), dr(16), di(16);
  ASSERT_EQ(fft.doFFT(x2.data(), 16, tfForward, fr.data(), fi.data()), 1);
  x2 = x;  // doFFT works in the samples' array
  ASSERT_EQ(fft.doFFT(x2.data(), 16, tfInverse, ir.data(), ii.data()), 1);
  x2 = x;
  ASSERT_EQ(dft.doDFT(x2.data(), 16, tfInverse, dr.data(), di.data()), 1);
  for (int k = 0; k < 16; ++k) {
    // For real samples the inverse sum is the conjugate of the forward sum. The forward result
    // carries 1 / 16, so the inverse has 16 times its real part and -16 times its imaginary part.
    EXPECT_NEAR(ir[k], 16 * fr[k], 1e-13);
    EXPECT_NEAR(ii[k], -16 * fi[k], 1e-13);
    EXPECT_NEAR(dr[k], ir[k], 1e-13);
    EXPECT_NEAR(di[k], ii[k], 1e-13);
  }
}

TEST(KestruneEngines, RefuseInvalidTypesAndSizesWithTheirMessages) {
  testsupport::MessageBoxRecorder boxes;
  CMFtKestruneFft fft;
  CMFtKestruneDft dft;
  std::vector<double> x(16, 1.0), re(16, 7.0), im(16, 7.0);
  // A value outside the forward and inverse pair, to reach the type check with an otherwise valid
  // size.
  const TTransFormType bad = static_cast<TTransFormType>(2);
  fft.FFT(x.data(), x.data(), 16, bad, re.data(), im.data());
  EXPECT_EQ(boxes.last(), CString("Invalid FFT type or size."));
  EXPECT_EQ(fft.doFFT(x.data(), 12, tfForward, re.data(), im.data()), 0);
  EXPECT_EQ(fft.doFFT(x.data(), 4, tfForward, re.data(), im.data()), 0);
  // One message per refusal: the bad type, then 12, which is no power of two, then 4, which is
  // below the minimum.
  EXPECT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last(), CString("Invalid FFT type or size."));
  dft.DFT(x.data(), x.data(), 16, bad, re.data(), im.data());
  EXPECT_EQ(boxes.last(), CString("Incorrect DFT Type or unable to allocate memory"));
  EXPECT_EQ(dft.doDFT(x.data(), 16, bad, re.data(), im.data()), 0);
  EXPECT_EQ(boxes.count(), 5u);
  // A DFT of size 0 fails without a message, so the count stays at 5.
  EXPECT_EQ(dft.doDFT(x.data(), 0, tfForward, re.data(), im.data()), 0);
  EXPECT_EQ(boxes.count(), 5u);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(re[k], 7.0);  // failed transforms write nothing
}

TEST(KestruneEngines, BuffersAreKeptPerSizeAndNotShared) {
  testsupport::MessageBoxRecorder boxes;
  CMFtKestruneFft fft;
  EXPECT_EQ(fft.m_size, 0);
  EXPECT_EQ(fft.checkInitBuff(1024), 1);
  EXPECT_EQ(fft.m_size, 1024);
  // 1024 = 2^10, so the stage count is kept beside the size.
  EXPECT_EQ(fft.m_bits, 10);
  EXPECT_EQ(fft.checkInitBuff(1024), 1);
  CMFtKestruneFft copy(fft);
  // Copying or assigning an engine leaves the target empty. It builds its own buffers on first
  // use, which keeps two objects from freeing the same memory.
  EXPECT_EQ(copy.m_size, 0);
  copy = fft;
  EXPECT_EQ(copy.m_size, 0);
  // Size 0 fails and also releases the 1024-point buffers; cleaning the now empty engine still
  // succeeds.
  EXPECT_EQ(fft.checkInitBuff(0), 0);
  EXPECT_EQ(fft.m_size, 0);
  EXPECT_EQ(fft.cleanBuff(), 1);

  CMFtKestruneDft dft;
  EXPECT_EQ(dft.checkInitBuff(1000), 1);
  EXPECT_EQ(dft.m_size, 1000);
  CMFtKestruneDft dcopy = dft;
  EXPECT_EQ(dcopy.m_size, 0);
  EXPECT_EQ(boxes.count(), 0u);

  {
    // The size asked for must differ from the one held, or the buffers would be reused and nothing
    // allocated. The happened() check proves that the failure was really met.
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(fft.checkInitBuff(2048), 0);
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.last(), CString("FFT Memory Allocation Error"));
  EXPECT_EQ(fft.m_size, 0);
  {
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(dft.checkInitBuff(999), 0);
  }
  EXPECT_EQ(boxes.count(), 2u);
  // After a failed change from 1000 to 999 the engine reports 0, not the old size, so it cannot be
  // taken for ready. The retry below works once the forced failure has gone out of scope.
  EXPECT_EQ(dft.m_size, 0);
  EXPECT_EQ(dft.checkInitBuff(999), 1);
}

// Even and odd stage counts give the DFT's spectrum, and the samples' array no longer holds the
// samples afterwards; the spectrum may also be written over the samples' own array.
TEST(KestruneFft, DoFftMatchesTheDftAndWorksInTheSamplesArray) {
  // 16 points take four stages and 32 take five, which covers both places the last stage can end
  // in.
  for (INT64 n : {INT64{16}, INT64{32}}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = goldens::realInput(n);
    CMFtKestruneFft fft;
    CMFtKestruneDft dft;
    std::vector<double> data = x, fr(n), fi(n), dr(n), di(n), zero(n, 0.0), xr = x;
    ASSERT_EQ(fft.doFFT(data.data(), n, tfForward, fr.data(), fi.data()), 1);
    EXPECT_NE(data, x);
    dft.DFT(xr.data(), zero.data(), n, tfForward, dr.data(), di.data());
    for (INT64 k = 0; k < n; ++k) {
      EXPECT_NEAR(fr[k], dr[k], 1e-15);
      EXPECT_NEAR(fi[k], di[k], 1e-15);
    }
    std::vector<double> same = x, im(n);
    // The real output is the samples' own array here, so the final copy and scaling must cope with
    // source and destination being the same memory.
    ASSERT_EQ(fft.doFFT(same.data(), n, tfForward, same.data(), im.data()), 1);
    for (INT64 k = 0; k < n; ++k) {
      EXPECT_NEAR(same[k], dr[k], 1e-15);
      EXPECT_NEAR(im[k], di[k], 1e-15);
    }
  }
}

TEST(KestruneFft, RadixTwoStepsLeaveTheDftWhereTheStageCountSays) {
  for (INT64 n : {INT64{16}, INT64{32}}) {
    SCOPED_TRACE(n);
    const std::vector<double> x = goldens::realInput(n);
    std::vector<double> inRe = x, inIm(n, 0.0), workRe(n), workIm(n), twC(n / 2), twS(n / 2);
    std::vector<INT64> index(n);
    // The steps build on each other: reorder into the work arrays, fill the twiddles, then
    // transform. Index holds bit-reversed positions; for n = 16, 1 is 0001 and becomes 1000 = 8,
    // while 15 is all ones and stays.
    CMFtKestruneFft::ReArrangeInput(inRe.data(), inIm.data(), workRe.data(), workIm.data(), index.data(), n);
    EXPECT_EQ(index[1], n / 2);
    EXPECT_EQ(index[n - 1], n - 1);
    // Half a turn of factors is enough for n points. The forward direction has a negative sine:
    // for n = 16, k = 4 gives 0 and -1.
    CMFtKestruneFft::FillTwiddleArray(twC.data(), twS.data(), n, tfForward);
    for (INT64 k = 0; k < n / 2; ++k) {
      EXPECT_NEAR(twC[k], std::cos(2 * M_PI * k / n), 4e-16);
      EXPECT_NEAR(twS[k], -std::sin(2 * M_PI * k / n), 4e-16);
    }
    CMFtKestruneFft::Transform(inRe.data(), inIm.data(), workRe.data(), workIm.data(), twC.data(), twS.data(), n);
    // Each stage swaps the roles of the two array pairs. An even count, as for 16, ends in the
    // work arrays and an odd one, as for 32, in the input arrays; reading the other pair would
    // give a half-finished stage.
    const bool inWork = CMFtKestruneFft::IsValidFFTSize(n) % 2 == 0;
    const std::vector<double>& re = inWork ? workRe : inRe;
    const std::vector<double>& im = inWork ? workIm : inIm;
    CMFtKestruneDft dft;
    std::vector<double> dr(n), di(n);
    std::vector<double> xc = x;
    ASSERT_EQ(dft.doDFT(xc.data(), n, tfForward, dr.data(), di.data()), 1);
    for (INT64 k = 0; k < n; ++k) {
      // Transform itself does not scale, so the DFT's 1 / n is multiplied out.
      EXPECT_NEAR(re[k], dr[k] * n, 1e-13);
      EXPECT_NEAR(im[k], di[k] * n, 1e-13);
    }
  }
}

TEST(KestruneSingleBins, GoertzelAndSingleFrequencyDft) {
  std::vector<double> zero(64, 0.0);
  // Silence returns a small floor, exactly 1e-12, instead of 0.
  EXPECT_EQ(CMFtKestruneFft::Goertzel(zero.data(), 64, 0.25), 1e-12);
  std::vector<double> ones(20, 1.0);
  // At frequency 0 the magnitude is the plain sum of the samples, 20 ones.
  EXPECT_NEAR(CMFtKestruneDft::SingleFreqDftPower(ones.data(), 20, 0), 20.0, 1e-12);
  EXPECT_EQ(CMFtKestruneDft::SingleFreqDftPhase(ones.data(), 20, 0), 0.0);

  // At bin k of n the single-bin magnitudes are the unscaled |X[k]|; the phase of a shifted
  // cosine is its shift.
  const int n = 64, k = 5;
  std::vector<double> x(n);
  // The sine at bin 9 completes whole cycles in 64 samples, so it contributes nothing at bin 5 and
  // tests that the single-bin sums reject it.
  for (int j = 0; j < n; ++j) x[j] = 3 * std::cos(2 * M_PI * k * j / n + 0.7) + 0.1 * std::sin(2 * M_PI * 9 * j / n);
  // Frequencies are given as fractions of half the sampling rate, so bin 5 of 64 is 10 / 64 =
  // 0.15625.
  const double freq = 2.0 * k / n;
  // A cosine of amplitude 3 splits between bins 5 and 59, leaving 3 * 64 / 2 = 96 in each. The
  // phase comes back in degrees: 0.7 radians is about 40.1.
  EXPECT_NEAR(CMFtKestruneFft::Goertzel(x.data(), n, freq), 1.5 * n, 1e-9);
  EXPECT_NEAR(CMFtKestruneDft::SingleFreqDftPower(x.data(), n, freq), 1.5 * n, 1e-9);
  EXPECT_NEAR(CMFtKestruneDft::SingleFreqDftPhase(x.data(), n, freq), 0.7 * 180 / M_PI, 1e-9);
}

TEST(KestruneDft, RealSignalUpperBinsAreConjugates) {
  double x[5] = {1, -2, 0.5, 4, 3};
  double re[5], im[5];
  CMFtKestruneDft dft;
  dft.RealSigDFT(x, re, im, 5);
  EXPECT_NEAR(re[0], 6.5 / 5, 1e-15);
  // Exact equality is expected because the upper bins mirror the lower ones: with n = 5, bin 3
  // pairs with 2 and bin 4 with 1.
  EXPECT_EQ(re[3], re[2]);
  EXPECT_EQ(im[3], -im[2]);
  EXPECT_EQ(re[4], re[1]);
  EXPECT_EQ(im[4], -im[1]);
}

}  // namespace
