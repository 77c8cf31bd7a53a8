/*
 * Runs the Gabor transform over seeded records and compares the results with stored SciPy and
 * NumPy values or with sums worked out in the tests. Prepared holds one transform: its constructor
 * stores the settings and computes the kernels, slots then allocates the output arrays, and fill
 * marks their cells so that untouched and cleared ones can be told apart. With border h a kernel
 * reaches h - 1 samples to either side, and n samples at step 1 give n - 2h positions.
 * realTimeRows supplies the coefficients of single positions, from which the folding, binning and
 * cross-channel tests build their expected values.
 */
#include "dsp/transforms/GaborTransform06Cmp.h"

#include "dsp/transforms/tests/FourierGoldens.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

// The folding variants that nothing in the system calls, reached through their test access.
class CGaborTransform06Cmp03CxC01AcumTestAccess {
 public:
  // Calls gbAccumul or gaborT with the same arguments and returns its result. The marks 11 and 12
  // must come back unchanged, so a variant that starts to write its last two arguments fails here.
  static int fold(CGaborTransform06Cmp03CxC01Acum& g, bool byTau, std::vector<double>& x, double** a, double** b,
                  INT64 timePts, INT64 freqPts) {
    INT64 u = 11, v = 12;
    const INT64 n = static_cast<INT64>(x.size());
    const int r = byTau ? g.gbAccumul(x.data(), n, a, b, timePts, freqPts, u, v)
                        : g.gaborT(x.data(), n, a, b, timePts, freqPts, u, v);
    EXPECT_EQ(u, 11);
    EXPECT_EQ(v, 12);
    return r;
  }
};

namespace {

// Exposes the window and Bessel functions.
class Gabor : public CGaborTransformqv {
 public:
  using CGaborTransform02Function::gaborCoefHalfWnd;
  using CGaborTransform02Function::modBesselIo;
};

// A prepared transform with the kernels of the given settings, and output slots.
struct Prepared {
  Gabor g;
  INT64 rows = 0, cols = 0;
  double** a = nullptr;
  double** b = nullptr;
  double** c = nullptr;

  // The settings have to be in place before _computeKernel runs at the end, because the kernels
  // are built from them. A test that changes the border afterwards has kernels that no longer
  // match. The check is an EXPECT because the ASSERT macros cannot be used in a constructor.
  Prepared(double fs, double low, double high, INT64 bands, INT64 border, int kind, int centre, int normalise,
           int power = 0, INT64 tau = 1) {
    g.m_sampleRate = fs;
    g.m_freqLow = low;
    g.m_freqHigh = high;
    g.m_freqBands = bands;
    g.m_border = border;
    g.m_windowKind = kind;
    g.m_knlShiftDcenter = centre;
    g.m_knlNormalize = normalise;
    g.m_freqStepPower = power;
    g.m_tau = tau;
    g.m_sigma = 2.5231325220201604;
    // This is pi^(-1/4) / sqrt(sigma), about 0.473 for this sigma, so the two fields must be
    // changed together.
    g.m_gaussNorm = 1 / (std::exp(0.25 * std::log(M_PI)) * std::sqrt(g.m_sigma));
    EXPECT_EQ(g._computeKernel(), 1);
  }
  // The struct owns three raw buffers, and a copy would free them twice. standard() can still
  // return a Prepared by value, since the returned temporary is built directly in the caller's
  // variable.
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;
  void slots(INT64 r) {
    // The old buffers go first, while rows and cols still hold the sizes they were allocated with;
    // freeBuffer2D is given those sizes.
    free();
    rows = r;
    cols = g.m_freqBands;
    a = Gabor::newBuffer2D(rows, cols, true);
    b = Gabor::newBuffer2D(rows, cols, true);
    c = Gabor::newBuffer2D(rows, cols, true);
  }
  void fill(double v) {
    for (double** m : {a, b, c})
      for (INT64 r = 0; r < rows; ++r)
        for (INT64 j = 0; j < cols; ++j) m[r][j] = v;
  }
  void free() {
    // Slots that are still null are skipped, so an object on which slots was never called can be
    // destroyed.
    for (double*** m : {&a, &b, &c})
      if (*m) Gabor::freeBuffer2D(rows, cols, *m);
  }
  ~Prepared() { free(); }
};

// The standard fixture: 6 bands from 20 to 400 Hz at 1 kHz, border 30, Hann, centred and
// normalised; the record is realInput(n).
Prepared standard() { return Prepared(1000, 20, 400, 6, 30, 6, 1, 1); }

TEST(GaborWindows, AgreeWithScipyAndNameTheWindow) {
  // Indexed by the window kind. The last entry, kind 12, expects the name of kind 0 again: a kind
  // past the Virel window counts as square.
  const char* names[] = {"Gabor Square",   "Gabor Welch1",  "Gabor Welch2",    "Gabor Welch3",   "Gabor Parzen",
                         "Gabor Bartlett", "Gabor Hann",    "Gabor Hamming",   "Gabor Kaiser",   "Gabor Gaussian1",
                         "Gabor Gaussian2", "Gabor Virel",  "Gabor Square"};
  Gabor g;
  // This object does not come from Prepared, so the Gaussian factor has to be set by hand, from
  // the same sigma that is passed to gaborCoefHalfWnd below.
  g.m_gaussNorm = 1 / (std::exp(0.25 * std::log(M_PI)) * std::sqrt(2.5231325220201604));
  for (size_t c = 0; c < goldens::kGaborWindowGoldenCount; ++c) {
    const goldens::GaborWindowGolden& w = goldens::kGaborWindowGoldens[c];
    SCOPED_TRACE(testing::Message() << "kind " << w.kind << " n " << w.n);
    std::vector<double> got(w.n);
    const double energy = g.gaborCoefHalfWnd(w.n, got.data(), w.kind, 2.5231325220201604);
    double want = 0;
    for (INT64 i = 0; i < w.n; ++i) {
      // The limit is absolute for taps up to 1 and relative above that, so a tap of 100 may be off
      // by 1e-12.
      EXPECT_NEAR(got[i], w.w[i], 1e-14 * std::max(1.0, std::abs(w.w[i]))) << i;
      want += w.w[i] * w.w[i];
    }
    // The returned energy is the sum of squares over the half window, with the centre tap counted
    // once and no doubling for the other side.
    EXPECT_NEAR(energy, want, 1e-13 * want);
    EXPECT_EQ(g.m_wndEnergy, energy);
    EXPECT_EQ(g.m_name, CString(names[w.kind]));
  }
  // Hann and Hamming over four taps; no taps: the name is still set, the energy is 0.
  std::vector<double> w(4);
  g.gaborCoefHalfWnd(4, w.data(), 6, 1);
  // Tap k of n is 0.5 + 0.5 cos(pi k / n) for Hann: k = 1 of 4 gives 0.5 + 0.5 * 0.7071 = 0.8536.
  // For Hamming, tap 2 of 4 has a cosine of 0, which leaves 0.54.
  EXPECT_NEAR(w[1], 0.8535533905932737, 1e-15);
  EXPECT_NEAR(w[3], 0.14644660940672627, 1e-15);
  g.gaborCoefHalfWnd(4, w.data(), 7, 1);
  EXPECT_NEAR(w[2], 0.54, 1e-15);
  EXPECT_EQ(g.gaborCoefHalfWnd(0, w.data(), 9, 1), 0.0);
  EXPECT_EQ(g.m_name, CString("Gabor Gaussian1"));
  for (size_t c = 0; c < goldens::kBesselGoldenCount; ++c)
    EXPECT_NEAR(g.modBesselIo(goldens::kBesselGoldens[c].x), goldens::kBesselGoldens[c].i0,
                1e-14 * goldens::kBesselGoldens[c].i0);
}

TEST(GaborKernels, CentringAndNormalisationOverTheFullKernel) {
  Prepared centred = standard();
  Prepared plain(1000, 20, 400, 6, 30, 6, 0, 0);
  Gabor& g = centred.g;
  const INT64 h = g.m_border;
  for (INT64 j = 0; j < g.m_freqBands; ++j) {
    SCOPED_TRACE(j);
    // Undo the normalisation: the full centred cosine kernel has no mean.
    double sum = g.m_knlReal[j][0] * g.m_knlEnergyReal[j];
    double squares = g.m_knlReal[j][0] * g.m_knlReal[j][0];
    double sineSquares = 0;
    for (INT64 k = 1; k < h; ++k) {
      // Only taps 0 to h - 1 are stored. Tap k stands for both +k and -k and counts twice, the
      // centre once, so h = 30 describes a full kernel of 59 taps.
      sum += 2 * g.m_knlReal[j][k] * g.m_knlEnergyReal[j];
      squares += 2 * g.m_knlReal[j][k] * g.m_knlReal[j][k];
      // The sine is 0 at the centre, which is why this sum starts from 0 and has no centre term.
      sineSquares += 2 * g.m_knlImag[j][k] * g.m_knlImag[j][k];
      // The sine kernel is not centred.
      EXPECT_NEAR(g.m_knlImag[j][k] * g.m_knlEnergyImag[j], plain.g.m_knlImag[j][k], 1e-13);
    }
    EXPECT_NEAR(sum, 0.0, 1e-12);
    // Normalising divides each tap by the energy E, the sum of the squared taps, so the squares of
    // the normalised taps add up to E / E^2 = 1 / E.
    EXPECT_NEAR(squares, 1 / g.m_knlEnergyReal[j], 1e-12 / g.m_knlEnergyReal[j]);
    EXPECT_NEAR(sineSquares, 1 / g.m_knlEnergyImag[j], 1e-12 / g.m_knlEnergyImag[j]);
    // The sine kernel is odd, so its two halves cancel and it has no mean to remove.
    EXPECT_EQ(g.m_knlMeanImag[j], 0.0);
  }
  // Linear steps land the last band on the high edge.
  EXPECT_DOUBLE_EQ(g.m_freqStepLinear, 76.0);
  // Band 5 lies at 20 + 5 * 76 = 400 Hz, which is this many radians per sample at 1 kHz.
  const double omega = 2 * M_PI * 400 / 1000;
  EXPECT_NEAR(plain.g.m_knlReal[5][3], std::cos(3 * omega) * plain.g.m_wnd[3], 1e-15);
  // One band: only the low edge, and no infinite step.
  Prepared one(1000, 20, 400, 1, 30, 6, 0, 0);
  EXPECT_NEAR(one.g.m_knlImag[0][2], std::sin(2 * 2 * M_PI * 20 / 1000) * one.g.m_wnd[2], 1e-15);
  // Spreading the range over bands - 1 = 0 steps would divide by 0; a step of 0 and a ratio of 1
  // leave the single band at the low edge.
  EXPECT_EQ(one.g.m_freqStepLinear, 0.0);
  EXPECT_EQ(one.g.m_freqStepRatio, 1.0);
}

TEST(GaborRealTime, CoefficientsAgreeWithTheCorrelationInNumpy) {
  for (size_t c = 0; c < goldens::kGaborGoldenCount; ++c) {
    const goldens::GaborGolden& gg = goldens::kGaborGoldens[c];
    SCOPED_TRACE(c);
    Prepared p(gg.sampleRate, gg.freqLow, gg.freqHigh, gg.bands, gg.border, gg.windowKind, gg.centre, gg.normalise,
               gg.powerSteps, gg.tau);
    std::vector<double> x = goldens::realInput(gg.samples);
    // The number of positions depends on this field as well as on the sample count passed in, so
    // it is set before the call.
    p.g.m_timeDataSize = gg.samples;
    // Three rows more than there are positions, filled with 9, to show that the surplus rows are
    // cleared.
    p.slots(gg.positions + 3);
    p.fill(9);
    INT64 rows = -1, cols = -1;
    ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), gg.samples, p.a, p.b, p.c, p.rows, gg.bands, rows, cols), 1);
    EXPECT_EQ(rows, gg.positions);
    EXPECT_EQ(cols, gg.bands);
    EXPECT_EQ(p.g.m_spctmTimePtsMax, gg.positions);
    // The largest stored modulus sets the scale, so a coefficient close to 0 is not held to a
    // relative error of its own.
    double scale = 0;
    for (int i = 0; i < gg.count; ++i) scale = std::max(scale, std::hypot(gg.coef[4 * i + 2], gg.coef[4 * i + 3]));
    for (int i = 0; i < gg.count; ++i) {
      // Each entry takes four doubles, and the position and band are stored as doubles too, so
      // they are cast back to indexes.
      const int t = static_cast<int>(gg.coef[4 * i]), j = static_cast<int>(gg.coef[4 * i + 1]);
      EXPECT_NEAR(p.a[t][j], gg.coef[4 * i + 2], 1e-12 * scale) << t << " " << j;
      EXPECT_NEAR(p.b[t][j], gg.coef[4 * i + 3], 1e-12 * scale) << t << " " << j;
      EXPECT_DOUBLE_EQ(p.c[t][j], std::hypot(p.a[t][j], p.b[t][j]));
    }
    for (INT64 t = gg.positions; t < p.rows; ++t) EXPECT_EQ(p.a[t][0], 0.0);
  }
}

TEST(GaborRealTime, GuardsAndShortRecords) {
  testsupport::MessageBoxRecorder boxes;
  Prepared p = standard();
  const INT64 h = p.g.m_border;
  std::vector<double> x = goldens::realInput(400);
  p.slots(10);
  p.fill(9);
  INT64 rows = -1, cols = -1;
  // Five bands are asked of kernels made for six. The call is refused before anything is written:
  // the slots keep their 9 and rows its -1.
  EXPECT_EQ(p.g.gbRealtimeRIP(x.data(), 400, p.a, p.b, p.c, 10, 5, rows, cols), 0);
  EXPECT_EQ(boxes.last(),
            CString("Gabor function : the kernel frequency does not match with computing spectral frequency?! \n"));
  EXPECT_EQ(p.a[0][0], 9.0);
  EXPECT_EQ(rows, -1);
  // 2h + 1 samples: one position at sample h, every other row cleared.
  p.g.m_timeDataSize = 2 * h + 1;
  ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), 2 * h + 1, p.a, p.b, p.c, 10, 6, rows, cols), 1);
  EXPECT_EQ(rows, 1);
  EXPECT_NE(p.a[0][2], 9.0);
  for (INT64 t = 1; t < 10; ++t) EXPECT_EQ(p.c[t][3], 0.0);
  // One sample fewer than above leaves no position, and the call returns 0 although the stored
  // data size is still 2h + 1.
  EXPECT_EQ(p.g.gbRealtimeRIP(x.data(), 2 * h, p.a, p.b, p.c, 10, 6, rows, cols), 0);
  // Fewer rows than positions: the rows there are, and the count of all positions.
  p.g.m_timeDataSize = 400;
  ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), 400, p.a, p.b, p.c, 10, 6, rows, cols), 1);
  // The count is 400 - 60 = 340 although only 10 rows were filled, so a caller must not use rows
  // as the number of valid rows without comparing it with the rows it passed.
  EXPECT_EQ(rows, 400 - 2 * h);
  // A stored data size beyond the samples passed counts positions in the samples passed only.
  p.g.m_timeDataSize = 1000;
  ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), 400, p.a, p.b, p.c, 10, 6, rows, cols), 1);
  EXPECT_EQ(rows, 400 - 2 * h);
  // Tau 2: positions one sample apart, half as many.
  p.g.m_timeDataSize = 400;
  p.g.m_tau = 2;
  ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), 400, p.a, p.b, p.c, 10, 6, rows, cols), 1);
  // 340 possible centres at step 2 give 339 / 2 + 1 = 170 positions.
  EXPECT_EQ(rows, (400 - 2 * h - 1) / 2 + 1);
  // Kernels that no longer fit the border are not used.
  p.g.m_border = h + 5;
  // The border is now 35 while the kernels were computed for 30 and _computeKernel has not run
  // again.
  EXPECT_EQ(p.g.gbRealtimeRIP(x.data(), 400, p.a, p.b, p.c, 10, 6, rows, cols), 0);
}

// Long kernels over a long record: still direct sums in the stated order (centre, taps after it,
// taps before it), so every coefficient is that sum to the last bit, and no memory is taken.
TEST(GaborRealTime, DirectCorrelationInItsOrderWithoutMemory) {
  Prepared p(1000, 20, 400, 6, 200, 6, 1, 1);
  const INT64 n = 5000, h = p.g.m_border;
  std::vector<double> x = goldens::realInput(n);
  p.g.m_timeDataSize = n;
  p.slots(n - 2 * h);
  INT64 rows = -1, cols = -1;
  {
    // The block limits the watch to this one call, so the arrays allocated before it and the
    // checks after it do not count.
    testsupport::LargestAllocation largest;
    ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), n, p.a, p.b, p.c, p.rows, 6, rows, cols), 1);
    EXPECT_EQ(largest.bytes(), 0u);
  }
  ASSERT_EQ(rows, n - 2 * h);
  for (INT64 t = 0; t < rows; t += 97)
    for (INT64 j = 0; j < 6; ++j) {
      const double* R = p.g.m_knlReal[j];
      const double* I = p.g.m_knlImag[j];
      const INT64 c = h + t;
      double re = x[c] * R[0], im = x[c] * I[0];
      // The taps stop at h - 1. The first position reads back to sample 1 and the last one forward
      // to sample n - 2, so the sums stay inside the record.
      for (INT64 k = 1; k < h; ++k) {
        re += x[c + k] * R[k];
        im += x[c + k] * I[k];
      }
      for (INT64 k = 1; k < h; ++k) {
        re += x[c - k] * R[k];
        // The sine is odd, so samples before the centre enter with a minus sign; the cosine is
        // even and keeps its plus.
        im -= x[c - k] * I[k];
      }
      // Exact equality holds only while the additions come in the same order. Merging the two
      // loops into one over pairs of taps would round differently and fail here.
      ASSERT_EQ(p.a[t][j], re) << t << " " << j;
      ASSERT_EQ(p.b[t][j], im) << t << " " << j;
    }
}

TEST(GaborRealTime, OutputKindsAndTheirBinding) {
  Prepared p = standard();
  std::vector<double> x = goldens::realInput(200);
  p.g.m_timeDataSize = 200;
  p.slots(140);
  // Kinds 2, 3 and 4 give the modulus the sign of the phase, the real part and the imaginary part.
  // Kind 7 lies outside 0 to 4 and is expected to give the plain modulus.
  struct Case {
    int kind;
    double (*value)(double re, double im);
  } cases[] = {
      {0, [](double re, double im) { return std::hypot(re, im); }},
      {1, [](double re, double im) { return std::atan2(im, re); }},
      {2, [](double re, double im) { return std::atan2(im, re) < 0 ? -std::hypot(re, im) : std::hypot(re, im); }},
      {3, [](double re, double im) { return re < 0 ? -std::hypot(re, im) : std::hypot(re, im); }},
      {4, [](double re, double im) { return im < 0 ? -std::hypot(re, im) : std::hypot(re, im); }},
      {7, [](double re, double im) { return std::hypot(re, im); }},
  };
  for (const Case& c : cases) {
    p.g.m_outputKind = c.kind;
    // The new kind is put into effect by this call, so it has to come after m_outputKind is set
    // and before the transform runs.
    ASSERT_EQ(p.g.checkInitGbCmpMode(), 1);
    INT64 rows, cols;
    ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), 200, p.a, p.b, p.c, 140, 6, rows, cols), 1);
    int negatives = 0;
    for (INT64 t = 0; t < 140; ++t)
      for (INT64 j = 0; j < 6; ++j) {
        EXPECT_DOUBLE_EQ(p.c[t][j], c.value(p.a[t][j], p.b[t][j])) << c.kind;
        negatives += p.c[t][j] < 0;
      }
    if (c.kind >= 1 && c.kind <= 4) {
      // Without a negative value in the data, the signed modulus kinds could not be told from the
      // plain modulus and the comparison above would prove little.
      EXPECT_GT(negatives, 0) << c.kind;
    }
  }
}

// Real-time coefficients one sample apart, to build the expected folds and bins from.
std::vector<std::vector<std::complex<double>>> realTimeRows(Prepared& p, std::vector<double>& x) {
  const INT64 positions = static_cast<INT64>(x.size()) - 2 * p.g.m_border;
  // A separate transform with default step and linear bands is used, so a tau of 2 or edge
  // clearing set on p does not reach the reference values.
  Prepared q(p.g.m_sampleRate, p.g.m_freqLow, p.g.m_freqHigh, p.g.m_freqBands, p.g.m_border, p.g.m_windowKind,
             p.g.m_knlShiftDcenter, p.g.m_knlNormalize);
  q.g.m_timeDataSize = static_cast<INT64>(x.size());
  q.slots(positions);
  INT64 rows, cols;
  // An ASSERT returns without a value and would not compile in a function that returns rows.
  EXPECT_EQ(q.g.gbRealtimeRIP(x.data(), q.g.m_timeDataSize, q.a, q.b, q.c, positions, q.cols, rows, cols), 1);
  std::vector<std::vector<std::complex<double>>> out(positions, std::vector<std::complex<double>>(q.cols));
  for (INT64 t = 0; t < positions; ++t)
    for (INT64 j = 0; j < q.cols; ++j) out[t][j] = {q.a[t][j], q.b[t][j]};
  return out;
}

TEST(GaborAccumulating, FoldsPositionsOntoRowsAndAveragesThem) {
  Prepared p = standard();
  const INT64 h = p.g.m_border, timePts = 20;
  // timePts + 1 positions: row 0 holds the mean of positions 0 and timePts.
  std::vector<double> x = goldens::realInput(2 * h + timePts + 1);
  const auto rt = realTimeRows(p, x);
  p.slots(timePts);
  INT64 rows = 0, cols = 0;
  ASSERT_EQ(p.g.gbAcumRIP(x.data(), static_cast<INT64>(x.size()), p.a, p.b, p.c, timePts, 6, rows, cols), 1);
  // 21 positions over 20 rows make one whole pass; the incomplete second pass is not counted.
  EXPECT_EQ(p.g.m_acumCount, 1);
  EXPECT_EQ(p.g.m_spctmTimePtsMax, timePts + 1);
  EXPECT_EQ(p.g.m_knlSpan, 2 * h - 1);
  for (INT64 j = 0; j < 6; ++j) {
    // The coefficients are averaged as complex numbers but the third slot averages moduli, and the
    // two differ: coefficients 1 and -1 have a mean of 0 and a mean modulus of 1.
    EXPECT_NEAR(p.a[0][j], (rt[0][j].real() + rt[timePts][j].real()) / 2, 1e-12);
    EXPECT_NEAR(p.c[0][j], (std::abs(rt[0][j]) + std::abs(rt[timePts][j])) / 2, 1e-12);  // mean modulus
    EXPECT_NEAR(p.b[7][j], rt[7][j].imag(), 1e-12);
  }
  // Three passes and a bit: rows before the last position's row have one position more.
  std::vector<double> y = goldens::realInput(2 * h + 3 * timePts + 5);
  const auto rt3 = realTimeRows(p, y);
  // The slots still hold the first run's results and are not refilled, so sums that started from
  // old contents would fail.
  ASSERT_EQ(p.g.gbAcumRIP(y.data(), static_cast<INT64>(y.size()), p.a, p.b, p.c, timePts, 6, rows, cols), 1);
  EXPECT_EQ(p.g.m_acumCount, 3);
  for (INT64 r : {INT64{0}, INT64{4}, INT64{5}, INT64{19}}) {
    std::complex<double> sum = 0;
    int count = 0;
    for (INT64 s = r; s < static_cast<INT64>(rt3.size()); s += timePts, ++count) sum += rt3[s][2];
    // There are 65 positions: row 4 gets 4, 24, 44 and 64, while row 5 gets just 5, 25 and 45. The
    // divisor therefore has to be each row's own count.
    EXPECT_EQ(count, r < 5 ? 4 : 3);
    EXPECT_NEAR(p.a[r][2], sum.real() / count, 1e-12) << r;
    EXPECT_NEAR(p.b[r][2], sum.imag() / count, 1e-12) << r;
  }
  // Fewer positions than rows: the rows without one are cleared.
  std::vector<double> z = goldens::realInput(2 * h + 5);
  p.fill(9);
  ASSERT_EQ(p.g.gbAcumRIP(z.data(), static_cast<INT64>(z.size()), p.a, p.b, p.c, timePts, 6, rows, cols), 1);
  EXPECT_EQ(p.g.m_acumCount, 0);
  EXPECT_NE(p.a[4][1], 0.0);
  EXPECT_EQ(p.a[5][1], 0.0);
  EXPECT_EQ(p.c[19][1], 0.0);
}

TEST(GaborAccumulating, PhaseIsThePhaseOfTheMeanCoefficient) {
  Prepared p = standard();
  p.g.m_outputKind = 1;
  p.g.checkInitGbCmpMode();
  std::vector<double> x = goldens::realInput(2 * p.g.m_border + 77);
  p.slots(10);
  INT64 rows, cols;
  ASSERT_EQ(p.g.gbAcumRIP(x.data(), static_cast<INT64>(x.size()), p.a, p.b, p.c, 10, 6, rows, cols), 1);
  // The expected phase comes from the averaged parts. Averaging the angles would go wrong where
  // they wrap: 3 and -3 average to 0, though both directions lie near pi.
  for (INT64 r = 0; r < 10; ++r)
    for (INT64 j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(p.c[r][j], std::atan2(p.b[r][j], p.a[r][j]));
  ASSERT_EQ(p.g.gbSequenRIP(x.data(), static_cast<INT64>(x.size()), p.a, p.b, p.c, 10, 6, rows, cols), 1);
  for (INT64 r = 0; r < 10; ++r)
    for (INT64 j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(p.c[r][j], std::atan2(p.b[r][j], p.a[r][j]));
}

TEST(GaborSequence, BinsConsecutivePositions) {
  Prepared p(1000, 20, 400, 6, 10, 6, 1, 1);
  std::vector<double> x = goldens::realInput(1000);
  const auto rt = realTimeRows(p, x);
  p.slots(100);
  p.fill(9);
  INT64 rows, cols;
  ASSERT_EQ(p.g.gbSequenRIP(x.data(), 1000, p.a, p.b, p.c, 100, 6, rows, cols), 1);
  // 980 positions over 100 rows are 9.8 a row, rounded up to 10. Bins of 9 would cover just 900
  // positions; bins of 10 fill rows 0 to 97 and leave the last two empty.
  EXPECT_EQ(p.g.m_seqBinSize, 10);
  EXPECT_EQ(p.g.m_spctmTimePtsMax, 980);
  for (INT64 r : {INT64{0}, INT64{42}, INT64{97}}) {
    std::complex<double> sum = 0;
    double modulus = 0;
    for (INT64 s = 10 * r; s < 10 * r + 10; ++s) {
      sum += rt[s][4];
      modulus += std::abs(rt[s][4]);
    }
    EXPECT_NEAR(p.a[r][4], sum.real() / 10, 1e-12) << r;
    EXPECT_NEAR(p.c[r][4], modulus / 10, 1e-12) << r;
  }
  for (INT64 r : {INT64{98}, INT64{99}}) EXPECT_EQ(p.a[r][4], 0.0);
}

TEST(GaborFolding, StepsBelowOneRowsBelowOneAndRecordsWithoutPositions) {
  Prepared p = standard();
  const INT64 h = p.g.m_border;
  std::vector<double> x = goldens::realInput(300);
  p.slots(10);
  INT64 rows, cols;
  p.g.m_tau = 0;  // would step on the spot for ever
  EXPECT_EQ(p.g.gbAcumRIP(x.data(), 300, p.a, p.b, p.c, 10, 6, rows, cols), 0);
  EXPECT_EQ(p.g.gbSequenRIP(x.data(), 300, p.a, p.b, p.c, 10, 6, rows, cols), 0);
  p.g.m_tau = 1;
  EXPECT_EQ(p.g.gbAcumRIP(x.data(), 300, p.a, p.b, p.c, 0, 6, rows, cols), 0);
  EXPECT_EQ(p.g.gbSequenRIP(x.data(), 300, p.a, p.b, p.c, 0, 6, rows, cols), 0);
  // 58 samples are shorter than the kernel span of 59 and are refused, whereas the 60 samples
  // below are accepted as a record with no position.
  EXPECT_EQ(p.g.gbAcumRIP(x.data(), 2 * h - 2, p.a, p.b, p.c, 10, 6, rows, cols), 0);
  // 2h samples hold no position: no row keeps what an earlier run left.
  p.fill(9);
  EXPECT_EQ(p.g.gbSequenRIP(x.data(), 2 * h, p.a, p.b, p.c, 10, 6, rows, cols), 1);
  EXPECT_EQ(p.a[0][0], 0.0);
  EXPECT_EQ(p.c[9][5], 0.0);
  EXPECT_EQ(p.g.m_spctmTimePtsMax, 0);
  p.fill(9);
  EXPECT_EQ(p.g.gbAcumRIP(x.data(), 2 * h, p.a, p.b, p.c, 10, 6, rows, cols), 1);
  EXPECT_EQ(p.a[0][0], 0.0);
}

TEST(GaborEdgeBins, ClearedWhenAsked) {
  Prepared p = standard();
  p.g.m_removeOutlier = 1;
  std::vector<double> x = goldens::realInput(200);
  p.g.m_timeDataSize = 200;
  p.slots(20);
  INT64 rows, cols;
  ASSERT_EQ(p.g.gbRealtimeRIP(x.data(), 200, p.a, p.b, p.c, 20, 6, rows, cols), 1);
  for (INT64 t = 0; t < 20; ++t) {
    // Bands 0 and 5 are the edges of the six; band 3 is checked as well, to show that inner bands
    // survive.
    EXPECT_EQ(p.a[t][0], 0.0);
    EXPECT_EQ(p.c[t][5], 0.0);
    EXPECT_NE(p.b[t][3], 0.0);
  }
  ASSERT_EQ(p.g.gbSequenRIP(x.data(), 200, p.a, p.b, p.c, 20, 6, rows, cols), 1);
  EXPECT_EQ(p.b[3][5], 0.0);
}

TEST(GaborCrossChannel, CoefficientsCountedPerBlock) {
  Prepared p = standard();
  const INT64 h = p.g.m_border, timePts = 15;
  std::vector<double> x = goldens::realInput(timePts + 2 * h);
  p.g.m_timeDataSize = static_cast<INT64>(x.size());
  const auto rt = realTimeRows(p, x);
  p.slots(timePts);
  p.fill(9);
  INT64 ref1 = 11, ref2 = 12, pos = 100;
  EXPECT_EQ(p.g.gbRtCxcAcm(x.data(), timePts + 2 * h, p.a, p.b, timePts, 6, ref1, ref2, pos), timePts);
  // pos is a running total that the caller keeps from block to block: it grows by the number of
  // positions, here from 100 to 115.
  EXPECT_EQ(pos, 100 + timePts);
  EXPECT_EQ(ref1, 11);
  EXPECT_EQ(ref2, 12);
  for (INT64 t = 0; t < timePts; ++t) {
    EXPECT_NEAR(p.a[t][3], rt[t][3].real(), 1e-12);
    EXPECT_NEAR(p.b[t][3], rt[t][3].imag(), 1e-12);
  }
  EXPECT_EQ(p.c[0][0], 9.0);  // no third slot
  Prepared q = standard();
  q.slots(timePts);
  INT64 pos2 = 0;
  EXPECT_EQ(q.g.gbRtCxcSqn(x.data(), timePts + 2 * h, q.a, q.b, timePts, 6, ref1, ref2, pos2), timePts);
  // Both block functions must give identical values, so the comparison is exact.
  for (INT64 t = 0; t < timePts; ++t) EXPECT_EQ(q.a[t][2], p.a[t][2]);
  // Too short: nothing written, nothing counted; fewer rows: all positions counted.
  p.fill(9);
  EXPECT_EQ(p.g.gbRtCxcAcm(x.data(), 2 * h, p.a, p.b, timePts, 6, ref1, ref2, pos), 0);
  EXPECT_EQ(pos, 100 + timePts);
  EXPECT_EQ(p.a[0][0], 9.0);
  // Only five rows are offered, yet the result and pos count all 15 positions, which brings pos
  // from 115 to 130.
  EXPECT_EQ(p.g.gbRtCxcAcm(x.data(), timePts + 2 * h, p.a, p.b, 5, 6, ref1, ref2, pos), timePts);
  EXPECT_EQ(pos, 100 + 2 * timePts);
}

TEST(GaborCrossChannelFolding, PositionsFoldOntoRowsOneSampleOrOneStepApart) {
  // 2h + 50 samples with tau 2 give P = 25 positions: gaborT centres them one sample apart,
  // gbAccumul tau samples apart; with 10 rows, rows 0..4 hold three positions and 5..9 two.
  using Access = CGaborTransform06Cmp03CxC01AcumTestAccess;
  for (bool byTau : {false, true}) {
    for (INT64 timePts : {INT64{10}, INT64{40}}) {
      SCOPED_TRACE(testing::Message() << (byTau ? "gbAccumul" : "gaborT") << ", " << timePts << " rows");
      Prepared p = standard();
      const INT64 h = p.g.m_border;
      std::vector<double> x = goldens::realInput(2 * h + 50);
      p.g.m_timeDataSize = static_cast<INT64>(x.size());
      const auto rt = realTimeRows(p, x);
      p.g.m_tau = 2;
      p.g.m_removeOutlier = 1;
      p.slots(timePts);
      p.fill(9);
      ASSERT_EQ(Access::fold(p.g, byTau, x, p.a, p.b, timePts, 6), 1);
      for (INT64 r = 0; r < timePts; ++r) {
        std::complex<double> sum = 0;
        int count = 0;
        // For row 3 of 10 the positions are 3, 13 and 23. gaborT takes them from real-time rows 3,
        // 13 and 23, gbAccumul from 6, 26 and 46.
        for (INT64 s = r; s < 25; s += timePts, ++count) sum += rt[byTau ? 2 * s : s][3];
        // With 40 rows, rows 25 to 39 receive no position. They are expected to be 0, and the test
        // on count avoids 0 / 0.
        const std::complex<double> mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
        EXPECT_NEAR(p.a[r][3], mean.real(), 1e-12) << r;
        EXPECT_NEAR(p.b[r][3], mean.imag(), 1e-12) << r;
        if (timePts == 10) {
          EXPECT_EQ(count, r < 5 ? 3 : 2);
        }
      }
      // Only gbAccumul clears the edge bins; neither touches a third slot.
      EXPECT_EQ(p.a[0][0] == 0.0, byTau);
      // Comparing with byTau checks both directions: the edge must be 0 after gbAccumul and must
      // not be 0 after gaborT, though m_removeOutlier is set for both.
      EXPECT_EQ(p.b[1][5] == 0.0, byTau);
      EXPECT_EQ(p.c[0][3], 9.0);
    }
  }
  testsupport::MessageBoxRecorder boxes;
  Prepared p = standard();
  std::vector<double> x = goldens::realInput(2 * p.g.m_border + 50);
  p.slots(10);
  p.fill(9);
  EXPECT_EQ(CGaborTransform06Cmp03CxC01AcumTestAccess::fold(p.g, true, x, p.a, p.b, 10, 5), 0);
  EXPECT_EQ(boxes.last(),
            CString("Gabor function : the kernel frequency does not match with computing spectral frequency?! \n"));
  EXPECT_EQ(p.a[0][0], 9.0);
  std::vector<double> tooShort = goldens::realInput(2 * p.g.m_border);
  // With no position gaborT returns 0 and leaves the rows as they were, unlike gbAcumRIP, which
  // returns 1 and clears them for the same 2h samples.
  EXPECT_EQ(CGaborTransform06Cmp03CxC01AcumTestAccess::fold(p.g, false, tooShort, p.a, p.b, 10, 6), 0);
  EXPECT_EQ(p.a[0][0], 9.0);
}

}  // namespace
