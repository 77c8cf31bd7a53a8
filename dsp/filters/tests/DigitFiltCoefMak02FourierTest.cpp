/*
 * Checks the frequency-domain filters and the windowed-sinc designs against results worked out
 * independently here. The transforms are compared first with a slow textbook DFT; that same DFT
 * then shows which bins each filter clears and serves as a reference filter for a zero-filled
 * record. Sines placed exactly on bins give tight tolerances, because nothing leaks into
 * neighbouring bins. The filters overwrite the caller's record, so each test keeps its input and
 * filters a copy. Refusals and failed allocations must leave that record unchanged, and the sinc
 * designs are judged by tap values, symmetry and gain.
 */
#include "dsp/filters/DigitFiltCoefMak02Fourier.h"

#include "dsp/filters/tests/FilterResponse.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <set>
#include <vector>

namespace {

using cvec = std::vector<std::complex<double>>;

// The using declarations make these members callable from the tests whatever their access in the
// base class.
class Fourier : public CDigitFiltCoefMak02Fourier {
 public:
  using CDigitFiltCoefMak02Fourier::DFTd;
  using CDigitFiltCoefMak02Fourier::FFTd;
  using CDigitFiltCoefMak02Fourier::sinc;
};

// Textbook DFT with exact twiddles, unnormalised; inverse = true uses e^{+j}.
cvec naiveDft(const cvec& x, bool inverse = false) {
  // Each output bin is a full sum over the input, so the cost is n squared. Reducing k * t modulo
  // n keeps the angle within one turn, which leaves the twiddle unchanged mathematically but
  // avoids losing precision to large arguments: with n = 8, k = 7, t = 7 the product 49 becomes 1.
  const size_t n = x.size();
  cvec y(n);
  for (size_t k = 0; k < n; ++k)
    for (size_t t = 0; t < n; ++t)
      y[k] += x[t] * std::polar(1.0, (inverse ? 2 : -2) * M_PI * double(k * t % n) / double(n));
  return y;
}

std::vector<double> noise(int n, unsigned seed = 1) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    // Unsigned arithmetic wraps, so the sequence is well defined and repeats for a given seed. The
    // remainder 0 ... 2000 maps to -1.0 ... 1.0 in steps of 0.001.
    seed = seed * 1103515245u + 12345u;
    v[i] = double((seed >> 8) % 2001) / 1000.0 - 1.0;
  }
  return v;
}

// Reference filter: zero-fill to n, clear the chosen bins, transform back.
std::vector<double> reference(const std::vector<double>& x, size_t n, const std::function<bool(size_t)>& cleared) {
  // The complex elements start at zero, so the positions past x.size() are the zero fill. x must
  // not be longer than n.
  cvec c(n);
  for (size_t i = 0; i < x.size(); ++i) c[i] = x[i];
  cvec f = naiveDft(c);
  for (size_t i = 0; i < n; ++i)
    if (cleared(i)) f[i] = 0;
  cvec b = naiveDft(f, true);
  std::vector<double> y(x.size());
  // naiveDft scales neither direction, so the round trip multiplies by n and is divided out here.
  // Only the original samples are returned; the filled tail is dropped.
  for (size_t i = 0; i < y.size(); ++i) y[i] = b[i].real() / double(n);
  return y;
}

// Both ends are included; from greater than to gives an empty set.
std::set<int> range(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

// f is in cycles per sample, so 0.5 is half the sample rate. Phase is counted from tap 0 rather
// than the centre tap, which is why the callers compare magnitudes only.
std::complex<double> tapResponse(const double* taps, int count, double f) {
  std::complex<double> s = 0;
  for (int j = 0; j < count; ++j) s += taps[j] * std::polar(1.0, -2 * M_PI * f * j);
  return s;
}

TEST(FourierTransforms, FftAndDftAgreeWithTextbookTransform) {
  Fourier f;
  for (int n : {1, 2, 8, 64}) {
    std::vector<double> re = noise(n, 3), im = noise(n, 7);
    cvec x(n);
    for (int i = 0; i < n; ++i) x[i] = {re[i], im[i]};
    const cvec want = naiveDft(x);
    // Finds the power of two for FFTd, which takes the exponent where DFTd takes the length: 64
    // gives 6, and a length of 1 gives 0.
    int exponent = 0;
    while ((1 << exponent) < n) ++exponent;
    std::vector<double> fr = re, fi = im;
    ASSERT_EQ(f.FFTd(1, exponent, fr.data(), fi.data()), 1);
    std::vector<double> dr = re, di = im;
    ASSERT_EQ(f.DFTd(1, n, dr.data(), di.data()), 1);
    for (int i = 0; i < n; ++i) {
      // The forward transforms divide by n, so the unnormalised reference is divided by n before
      // comparing.
      EXPECT_NEAR(fr[i], want[i].real() / n, 1e-12) << n << " bin " << i;
      EXPECT_NEAR(fi[i], want[i].imag() / n, 1e-12) << n << " bin " << i;
      EXPECT_NEAR(dr[i], want[i].real() / n, 1e-12) << n << " bin " << i;
      EXPECT_NEAR(di[i], want[i].imag() / n, 1e-12) << n << " bin " << i;
    }
    // The inverse is not scaled, so forward then inverse gives the input back.
    ASSERT_EQ(f.FFTd(-1, exponent, fr.data(), fi.data()), 1);
    ASSERT_EQ(f.DFTd(-1, n, dr.data(), di.data()), 1);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(fr[i], re[i], 1e-12);
      EXPECT_NEAR(fi[i], im[i], 1e-12);
      EXPECT_NEAR(dr[i], re[i], 1e-12);
      EXPECT_NEAR(di[i], im[i], 1e-12);
    }
  }
  // A DFT of a length that is no power of two.
  std::vector<double> re = noise(6), im(6, 0.0);
  cvec x(re.begin(), re.end());
  const cvec want = naiveDft(x);
  ASSERT_EQ(f.DFTd(1, 6, re.data(), im.data()), 1);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(re[i], want[i].real() / 6, 1e-12);
}

// A long record of a prime length: the transform of its own length keeps full precision (the
// bins sit on whole hertz at a rate equal to the length).
TEST(FourierFilters, LongRecordOfPrimeLength) {
  const int n = 10007;
  const std::vector<double> kept = filtertest::sine(n, 37, n, 1.0, 0.4);
  const std::vector<double> removed = filtertest::sine(n, 4000, n, 0.8, 1.3);
  std::vector<double> v(n);
  // Bin 37 lies below the 1000 Hz cutoff and bin 4000 above it. The constant sits in bin 0, which
  // a low pass keeps, so it must survive together with the slow sine.
  for (int i = 0; i < n; ++i) v[i] = kept[i] + removed[i] + 2.5;
  Fourier f;
  ASSERT_EQ(f.dftLowPass(v.data(), n, n, 1000), 1);
  for (int i = 0; i < n; ++i) ASSERT_NEAR(v[i], kept[i] + 2.5, 1e-10) << i;
}

// Which bins each filter clears: the output's spectrum is zero there and the input's elsewhere.
TEST(FourierFilters, ClearedBins) {
  struct Case {
    const char* name;
    int count;
    double rate;
    std::function<int(Fourier&, double*, int, double)> run;
    // Bins above half the count are the negative frequencies: bin i pairs with count - i, and both
    // must be cleared to remove a real component.
    std::set<int> cleared;
  };
  // The expected sets pin down what happens at an edge that falls exactly on a bin. A low pass
  // keeps its cutoff bin and a high pass clears it; a band pass clears its lower edge and keeps
  // its upper one; a notch keeps both. The FFT rows have 1 Hz bins, so the 45 ... 55 Hz notch
  // clears 46 ... 54 and the mirrored 970 ... 978. The DFT rows have 1000 / 200 = 5 Hz bins, so 50
  // ... 100 Hz means bins 10 and 20.
  const Case cases[] = {
      {"fft high pass 1 Hz", 1024, 1024, [](Fourier& f, double* v, int n, double r) { return f.fftHighPass(v, n, r, 1); },
       {0, 1, 1023}},
      {"fft notch 45 ... 55 Hz", 1024, 1024,
       [](Fourier& f, double* v, int n, double r) { return f.fftNotch(v, n, r, 45, 55); },
       [] { auto s = range(46, 54); auto t = range(970, 978); s.insert(t.begin(), t.end()); return s; }()},
      {"fft low pass 0 Hz", 1024, 1024, [](Fourier& f, double* v, int n, double r) { return f.fftLowPass(v, n, r, 0); },
       range(1, 1023)},
      {"fft low pass 100 Hz", 1024, 1024,
       [](Fourier& f, double* v, int n, double r) { return f.fftLowPass(v, n, r, 100); }, range(101, 923)},
      {"fft band pass 10 ... 20 Hz", 1024, 1024,
       [](Fourier& f, double* v, int n, double r) { return f.fftBandPass(v, n, r, 10, 20); },
       [] { auto s = range(0, 10); auto t = range(21, 1003); auto u = range(1014, 1023); s.insert(t.begin(), t.end()); s.insert(u.begin(), u.end()); return s; }()},
      {"fft band pass without zero fill", 1024, 1024,
       [](Fourier& f, double* v, int n, double r) { return f.fftBandPassD(v, n, r, 10, 20); },
       [] { auto s = range(0, 10); auto t = range(21, 1003); auto u = range(1014, 1023); s.insert(t.begin(), t.end()); s.insert(u.begin(), u.end()); return s; }()},
      {"dft low pass 100 Hz", 200, 1000,
       [](Fourier& f, double* v, int n, double r) { return f.dftLowPass(v, n, r, 100); }, range(21, 179)},
      {"dft high pass 20 Hz", 200, 1000,
       [](Fourier& f, double* v, int n, double r) { return f.dftHighPass(v, n, r, 20); },
       [] { auto s = range(0, 4); auto t = range(196, 199); s.insert(t.begin(), t.end()); return s; }()},
      {"dft band pass 50 ... 100 Hz", 200, 1000,
       [](Fourier& f, double* v, int n, double r) { return f.dftBandPass(v, n, r, 50, 100); },
       [] { auto s = range(0, 10); auto t = range(21, 179); auto u = range(190, 199); s.insert(t.begin(), t.end()); s.insert(u.begin(), u.end()); return s; }()},
      {"dft notch 50 ... 100 Hz", 200, 1000,
       [](Fourier& f, double* v, int n, double r) { return f.dftNotch(v, n, r, 50, 100); },
       [] { auto s = range(11, 19); auto t = range(181, 189); s.insert(t.begin(), t.end()); return s; }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> input = noise(c.count);
    std::vector<double> out = input;
    Fourier f;
    ASSERT_EQ(c.run(f, out.data(), c.count, c.rate), 1);
    const cvec in = naiveDft(cvec(input.begin(), input.end()));
    const cvec res = naiveDft(cvec(out.begin(), out.end()));
    const double tol = 1e-9;
    for (int i = 0; i < c.count; ++i) {
      if (c.cleared.count(i))
        EXPECT_LT(std::abs(res[i]), tol) << "bin " << i << " kept";
      else
        EXPECT_LT(std::abs(res[i] - in[i]), tol) << "bin " << i << " changed";
    }
  }
}

TEST(FourierFilters, ZeroFilledRecordMatchesReference) {
  // 1000 samples go into 1024 points; the 100 Hz low pass at 1000 Hz clears bins 103 ... 920.
  const std::vector<double> input = noise(1000, 5);
  // Bins are 1000 / 1024 Hz apart, which puts 100 Hz at 102.4; bin 102 is therefore kept and 103
  // is the first one cleared.
  const std::vector<double> want = reference(input, 1024, [](size_t i) { return i >= 103 && i <= 920; });
  std::vector<double> out = input;
  Fourier f;
  ASSERT_EQ(f.fftLowPass(out.data(), 1000, 1000, 100), 1);
  EXPECT_LT(filtertest::maxDiff(out, want, 0, 1000), 1e-9);
}

TEST(FourierFilters, StopBandSineRemovedPassBandSineKept) {
  struct Case {
    const char* name;
    bool fft;
    int count;
    double rate;
    double tol;
  };
  // Count equals rate in both cases, so bins are 1 Hz apart and the 10 Hz and 100 Hz sines each
  // fill whole periods. That is what allows a tolerance of 1e-9.
  for (const Case& c : {Case{"fft", true, 1024, 1024, 1e-9}, Case{"dft", false, 500, 500, 1e-9}}) {
    SCOPED_TRACE(c.name);
    const std::vector<double> slow = filtertest::sine(c.count, 10, c.rate, 1.0, 0.3);
    const std::vector<double> fast = filtertest::sine(c.count, 100, c.rate, 0.7, 1.1);
    std::vector<double> mixed(c.count);
    for (int i = 0; i < c.count; ++i) mixed[i] = slow[i] + fast[i];
    Fourier f;

    std::vector<double> v = mixed;
    ASSERT_EQ(c.fft ? f.fftLowPass(v.data(), c.count, c.rate, 50) : f.dftLowPass(v.data(), c.count, c.rate, 50), 1);
    EXPECT_LT(filtertest::maxDiff(v, slow, 0, c.count), c.tol);

    // Each filter works in place, so the mixture is restored before the next one runs.
    v = mixed;
    ASSERT_EQ(c.fft ? f.fftHighPass(v.data(), c.count, c.rate, 50) : f.dftHighPass(v.data(), c.count, c.rate, 50), 1);
    EXPECT_LT(filtertest::maxDiff(v, fast, 0, c.count), c.tol);

    v = mixed;
    ASSERT_EQ(c.fft ? f.fftNotch(v.data(), c.count, c.rate, 95, 105) : f.dftNotch(v.data(), c.count, c.rate, 95, 105), 1);
    EXPECT_LT(filtertest::maxDiff(v, slow, 0, c.count), c.tol);

    v = mixed;
    ASSERT_EQ(c.fft ? f.fftBandPass(v.data(), c.count, c.rate, 90, 110)
                    : f.dftBandPass(v.data(), c.count, c.rate, 90, 110),
              1);
    EXPECT_LT(filtertest::maxDiff(v, fast, 0, c.count), c.tol);
  }
}

TEST(FourierFilters, MeanOfRecord) {
  std::vector<double> v = noise(1024, 11);
  // The offset gives the record a mean far from zero, so removing it or keeping it is clearly
  // visible.
  for (double& x : v) x += 3.0;
  double mean = 0;
  for (double x : v) mean += x / 1024;
  Fourier f;
  std::vector<double> hp = v;
  ASSERT_EQ(f.fftHighPass(hp.data(), 1024, 1024, 1), 1);
  double after = 0;
  for (double x : hp) after += x / 1024;
  EXPECT_NEAR(after, 0.0, 1e-12);

  std::vector<double> lp = v;
  // With a cutoff of 0 Hz only bin 0 survives, so every output sample equals the mean.
  ASSERT_EQ(f.fftLowPass(lp.data(), 1024, 1024, 0), 1);
  for (double x : lp) ASSERT_NEAR(x, mean, 1e-12);
}

TEST(FourierFilters, Refusals) {
  testsupport::MessageBoxRecorder boxes;
  Fourier f;
  const std::vector<double> input = noise(1000);
  // The same v goes through every refusal below, so a change made by any of them shows in the next
  // comparison with input.
  std::vector<double> v = input;
  EXPECT_EQ(f.fftLowPass(v.data(), 0, 1000, 10), 0);
  EXPECT_EQ(f.dftLowPass(v.data(), -5, 1000, 10), 0);
  // Without zero fill only a whole power of two can be transformed.
  EXPECT_EQ(f.fftBandPassD(v.data(), 1000, 1000, 10, 20), 0);
  EXPECT_EQ(v, input);
  EXPECT_EQ(boxes.count(), 0u);

  // Either work array of a filter missing: the message, result 0, the record unchanged.
  for (int skip : {0, 1}) {
    SCOPED_TRACE(skip);
    boxes.clear();
    {
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(f.fftHighPass(v.data(), 1000, 1000, 10), 0);
      EXPECT_TRUE(fail.happened());
    }
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Memory enough?"));
    EXPECT_EQ(v, input);
  }
  // The DFT's own work arrays missing: result 0, no message, the record unchanged.
  for (int skip : {2, 3, 4, 5}) {
    SCOPED_TRACE(skip);
    boxes.clear();
    {
      // Allocations 0 and 1 are the filter's own arrays, so the DFT's begin at 2. The record must
      // be intact whichever of the four fails.
      allocfail::FailNothrowAllocation fail(skip);
      EXPECT_EQ(f.dftNotch(v.data(), 100, 1000, 10, 20), 0);
      EXPECT_TRUE(fail.happened());
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(v, input);
  }
}

TEST(FourierSinc, Designs) {
  Fourier f;
  // The argument is in radians and the function is sin(x) / x; zero needs its own result because
  // the quotient would be 0 / 0.
  EXPECT_EQ(f.sinc(0.0), 1.0);
  EXPECT_DOUBLE_EQ(f.sinc(M_PI / 2), 2 / M_PI);

  ASSERT_EQ(f.nonRcsvLowPass(0.1, 21), 1);
  // The half length counts the centre tap: (21 + 1) / 2 = 11, with the centre at index 10 and the
  // value 2 * 0.1 there. lpHalfTaps runs outwards from the centre.
  EXPECT_EQ(f.lpHalfLength, 11);
  EXPECT_DOUBLE_EQ(f.lpTaps[10], 0.2);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(f.lpTaps[10 - i], f.lpTaps[10 + i]);
    EXPECT_EQ(f.lpTaps[10 + i], f.lpHalfTaps[i]);
  }
  // The Hamming window ends at 0.08; next to the end it is 0.54 + 0.46 cos(0.9 pi).
  const double sinc9 = std::sin(2 * M_PI * 0.1 * 9) / (M_PI * 9);
  // Dividing by the unwindowed tap leaves the window value. Tap 19 is 9 of 10 steps from the
  // centre, hence 0.9 pi. The end tap cannot be used this way, since sin(2 pi * 0.1 * 10) is zero.
  EXPECT_NEAR(f.lpTaps[19] / sinc9, 0.54 + 0.46 * std::cos(0.9 * M_PI), 1e-12);
  EXPECT_NEAR(std::abs(tapResponse(f.lpTaps, 21, 0.0)), 1.0, 0.01);
  EXPECT_LT(std::abs(tapResponse(f.lpTaps, 21, 0.3)), 0.01);
  // A windowed-sinc design passes about half the amplitude at its cutoff, not the 0.707 of a
  // Butterworth edge.
  EXPECT_NEAR(std::abs(tapResponse(f.lpTaps, 21, 0.1)), 0.5, 0.05);

  ASSERT_EQ(f.nonRcsvHighPass(0.2, 21), 1);
  EXPECT_EQ(f.hpHalfLength, 11);
  EXPECT_DOUBLE_EQ(f.hpTaps[10], 0.6);  // 2 (0.5 - 0.2)
  EXPECT_LT(std::abs(tapResponse(f.hpTaps, 21, 0.0)), 0.01);
  EXPECT_NEAR(std::abs(tapResponse(f.hpTaps, 21, 0.5)), 1.0, 0.01);
  EXPECT_NEAR(std::abs(tapResponse(f.hpTaps, 21, 0.4)), 1.0, 0.01);

  ASSERT_EQ(f.nonRcsvBandPass(0.1, 0.3, 41), 1);
  EXPECT_EQ(f.bpHalfLength, 21);
  EXPECT_DOUBLE_EQ(f.bpTaps[20], 0.4);  // 2 (b - a)
  for (int i = 1; i <= 20; ++i) EXPECT_DOUBLE_EQ(f.bpTaps[20 - i], f.bpTaps[20 + i]);
  EXPECT_NEAR(std::abs(tapResponse(f.bpTaps, 41, 0.2)), 1.0, 0.01);
  EXPECT_LT(std::abs(tapResponse(f.bpTaps, 41, 0.0)), 0.01);
  EXPECT_LT(std::abs(tapResponse(f.bpTaps, 41, 0.45)), 0.01);

  // A refused length leaves the previous design's half length in place.
  EXPECT_EQ(f.nonRcsvLowPass(0.1, -1), 0);
  EXPECT_EQ(f.lpHalfLength, 11);
}

TEST(FourierSinc, CopiesOwnTheirTaps) {
  Fourier a;
  ASSERT_EQ(a.nonRcsvLowPass(0.1, 21), 1);
  ASSERT_EQ(a.nonRcsvBandPass(0.1, 0.2, 11), 1);
  CDigitFiltCoefMak02Fourier b(a);
  CDigitFiltCoefMak02Fourier c;
  c = a;
  // Redesigning the source after both copies were made exposes shared storage: the copies must
  // still hold the 21-tap design with 0.2 at its centre.
  ASSERT_EQ(a.nonRcsvLowPass(0.3, 5), 1);
  for (const CDigitFiltCoefMak02Fourier* x : {&b, &c}) {
    EXPECT_EQ(x->lpHalfLength, 11);
    // This stops the test before lpTaps[10] is read through a pointer shared with the source,
    // whose new design has only 5 taps.
    ASSERT_NE(x->lpTaps, a.lpTaps);
    EXPECT_DOUBLE_EQ(x->lpTaps[10], 0.2);
    EXPECT_DOUBLE_EQ(x->bpTaps[5], a.bpTaps[5]);
    // No high pass was designed in the source, so its absence must be copied as a null pointer.
    EXPECT_EQ(x->hpTaps, nullptr);
  }
}

}  // namespace
