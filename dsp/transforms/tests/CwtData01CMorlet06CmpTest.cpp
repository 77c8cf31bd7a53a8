#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

#include "dsp/transforms/CwtCorrelator.h"
#include "dsp/transforms/tests/CwtGoldens.h"
#include "dsp/transforms/tests/FourierGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

using cplx = std::complex<double>;

// Output slots of rows x cols, owned.
struct Slots {
  INT64 rows = 0, cols = 0;
  double** a = nullptr;
  double** b = nullptr;
  double** c = nullptr;
  double** n = nullptr;
  Slots(INT64 r, INT64 k) : rows(r), cols(k) {
    for (double*** m : {&a, &b, &c, &n}) *m = CSignalProcessBasic::newBuffer2D(rows, cols, true);
  }
  ~Slots() {
    for (double*** m : {&a, &b, &c, &n}) CSignalProcessBasic::freeBuffer2D(rows, cols, *m);
  }
  Slots(const Slots&) = delete;
  Slots& operator=(const Slots&) = delete;
  void fill(double v) {
    for (double** m : {a, b, c, n})
      for (INT64 r = 0; r < rows; ++r) std::fill(m[r], m[r] + cols, v);
  }
  bool allEqual(double v) const {
    for (double** m : {a, b, c, n})
      for (INT64 r = 0; r < rows; ++r)
        for (INT64 j = 0; j < cols; ++j)
          if (m[r][j] != v) return false;
    return true;
  }
};

// A transform with hand-made half kernels of K taps for F bands: row f is a Gaussian-windowed
// cosine and sine, so that every coefficient differs; the walks start at `border`.
struct Rig {
  CCwtData01CMorletqv w;
  Rig(INT64 F, INT64 K, INT64 border) {
    w.m_freqBands = F;
    w.m_knlSzLow = K;
    EXPECT_EQ(w._checkInitKernelBuff(), 1);
    w.m_spctmFreqPts = F;
    w.m_border = border;
    for (INT64 f = 0; f < F; ++f)
      for (INT64 k = 0; k < K; ++k) {
        const double g = std::exp(-0.5 * std::pow(k / (0.4 * K + 0.5), 2));
        w.m_knlReal[f][k] = g * std::cos((0.3 + 0.2 * f) * k);
        w.m_knlImag[f][k] = g * std::sin((0.3 + 0.2 * f) * k);
      }
  }
  void kind(int k) {
    w.m_outputKind = k;
    w.checkInitCwtCmpMode();
  }
  // The coefficient at p by its definition, with samples outside the record left out.
  cplx coef(const std::vector<double>& x, INT64 f, INT64 p) const {
    const INT64 K = w.m_knlHalfSz;
    cplx c = 0;
    for (INT64 k = -(K - 1); k < K; ++k) {
      if (p + k < 0 || p + k >= static_cast<INT64>(x.size())) continue;
      const double s = k < 0 ? -1 : 1;
      c += x[p + k] * std::conj(cplx(w.m_knlReal[f][std::abs(k)], s * w.m_knlImag[f][std::abs(k)]));
    }
    return c;
  }
  int realtime(std::vector<double>& x, Slots& s, INT64& rows, INT64& cols) {
    return w.cwtRealtimeRIP(x.data(), static_cast<INT64>(x.size()), s.a, s.b, s.c, s.rows, s.cols, rows, cols);
  }
  int accum(std::vector<double>& x, Slots& s) {
    INT64 r = 0, k = 0;
    return w.cwtAccumRIP(x.data(), static_cast<INT64>(x.size()), s.a, s.b, s.c, s.n, s.rows, s.cols, r, k);
  }
  int sequence(std::vector<double>& x, Slots& s) {
    INT64 r = 0, k = 0;
    return w.cwtSequenRIP(x.data(), static_cast<INT64>(x.size()), s.a, s.b, s.c, s.n, s.rows, s.cols, r, k);
  }
};

double statistic(int kind, const CRunMeanSdSkwKts& r) {
  if (kind <= 8) return r.Kurtosis();
  if (kind <= 12) return r.Skewness();
  return r.StandardDeviation();
}

// Lets a test choose how the coefficients are computed.
class Chosen : public CCwtData01CMorletqv {
 public:
  using CCwtData00KnlCmpIO::correlator;
};

// Each band's kernel is MNE's wavelet, as long and with the same zero-mean choice; without
// normalisation ours is MNE's wavelet times sqrt(0.5) times the norm of our full kernel, so the
// coefficients are MNE's once divided by that, with nothing fitted. On seeded noise and on
// channels of the shared recordings with their offsets of thousands of microvolts and drifts.
TEST(CwtAgainstMne, RealTimeCoefficientsMatchTfrArrayMorlet) {
  for (size_t c = 0; c < goldens::kTfrGoldenCount; ++c) {
    for (int method : {1, 2}) {
      const goldens::TfrGolden& g = goldens::kTfrGoldens[c];
      SCOPED_TRACE(testing::Message() << g.name << ": " << g.freqLow << ".." << g.freqHigh << " Hz at "
                                      << g.sampleRate << ", sigma " << g.sigma << (method == 1 ? ", direct" : ", FFT"));
      Chosen w;
      w.correlator().setMethod(method);
      w.m_sigma = g.sigma;
      w.m_knlShiftDcenter = g.zeroMean;
      w.m_knlNormalize = 0;
      w.m_outputKind = 0;
      ASSERT_EQ(w.defaultFreqScal4DataSzSrFb(g.samples, g.sampleRate, g.bands), 1);
      ASSERT_EQ(w.checkKernelParam(g.sampleRate, g.freqLow, g.freqHigh, g.bands, g.powerSteps, 0, false), 1);
      ASSERT_EQ(w.checkDataSzAcmSpctm4Kernel(g.samples, 0, 0, false), 1);
      ASSERT_EQ(w._initKernel(), 1);
      ASSERT_EQ(w._computeKernel(), 1);
      ASSERT_EQ(w.checkInitCwtCmpMode(), 1);
      ASSERT_EQ(w.checkInitSpctmBuffer(), 1);
      ASSERT_NE(w.initTimeDataBuffer(), nullptr);
      const std::vector<double> x =
          g.input ? std::vector<double>(g.input, g.input + g.samples) : goldens::realInput(g.samples);
      std::copy(x.begin(), x.end(), w.m_timeBuf);
      INT64 rows = 0, cols = 0;
      ASSERT_EQ(w.cwtRealtimeRIP(w.m_timeBuf, w.m_timeDataSize, w.m_spctmReal, w.m_spctmImag, w.m_spctmValue,
                                 w.m_spctmTimePts, w.m_spctmFreqPts, rows, cols),
                1);
      ASSERT_EQ(rows, w.m_spctmTimePts);  // every row is a position
      const INT64 row0 = w.m_border - 1;  // row r is centred on sample row0 + r
      ASSERT_GE(g.first, row0);
      ASSERT_LT(g.first + (g.count - 1) * g.stride - row0, w.m_spctmTimePts);
      for (int f = 0; f < g.bands; ++f) {
        double norm = w.m_knlReal[f][0] * w.m_knlReal[f][0];
        for (INT64 k = 1; k < w.m_knlHalfSz; ++k)
          norm += 2 * (w.m_knlReal[f][k] * w.m_knlReal[f][k] + w.m_knlImag[f][k] * w.m_knlImag[f][k]);
        const double scale = 1 / (std::sqrt(0.5) * std::sqrt(norm));
        double worst = 0, peak = 0;
        for (int i = 0; i < g.count; ++i) {
          const INT64 r = g.first + i * g.stride - row0;
          const cplx ours(w.m_spctmReal[r][f], w.m_spctmImag[r][f]);
          const cplx mne(g.tfr[2 * (i * g.bands + f)], g.tfr[2 * (i * g.bands + f) + 1]);
          worst = std::max(worst, std::abs(ours * scale - mne));
          peak = std::max(peak, std::abs(mne));
          EXPECT_NEAR(w.m_spctmValue[r][f], std::abs(ours), 1e-15 * std::abs(ours));
        }
        EXPECT_LE(worst, 1e-10 * peak) << "band " << f << ", " << w.m_knlTaps[f] << " taps";
      }
    }
  }
}

TEST(CwtRealTime, RowsFollowTheDataOneSampleApartUpToTheLastPosition) {
  // Border 4 below the half size 7: near the ends the kernel is cut and weighted by its coverage.
  Rig rig(2, 7, 4);
  rig.kind(0);
  std::vector<double> x = goldens::realInput(40);
  const INT64 positions = 40 - 2 * 4 + 2;  // the output count of the checks for this border
  Slots s(positions + 3, 2);
  s.fill(9);
  INT64 rows = 0, cols = 0;
  ASSERT_EQ(rig.realtime(x, s, rows, cols), 1);
  EXPECT_EQ(rows, positions);
  EXPECT_EQ(cols, 2);
  for (INT64 r = 0; r < positions; ++r)
    for (INT64 f = 0; f < 2; ++f) {
      const INT64 p = 3 + r;
      const INT64 inside = std::min<INT64>(6, p) + std::min<INT64>(6, 39 - p) + 1;
      const double w = inside / 13.0;
      const cplx want = w * rig.coef(x, f, p);
      EXPECT_NEAR(s.a[r][f], want.real(), 1e-13) << r;
      EXPECT_NEAR(s.b[r][f], want.imag(), 1e-13) << r;
      EXPECT_NEAR(s.c[r][f], std::abs(want), 1e-13) << r;
      if (p >= 6 && p <= 33) {
        EXPECT_EQ(w, 1.0);
      }
    }
  for (INT64 r = positions; r < s.rows; ++r) {
    EXPECT_EQ(s.a[r][1], 0.0);
    EXPECT_EQ(s.c[r][0], 0.0);
  }

  // A band with a shorter kernel of its own is weighted by its own coverage: band 1 of 4 taps
  // lies whole inside the record from position 3 on, where band 0 is still cut.
  for (INT64 k = 4; k < 7; ++k) rig.w.m_knlReal[1][k] = rig.w.m_knlImag[1][k] = 0;
  rig.w.m_knlTaps[1] = 4;
  ASSERT_EQ(rig.realtime(x, s, rows, cols), 1);
  for (INT64 r = 0; r < positions; ++r) {
    const INT64 p = 3 + r;
    const double w0 = (std::min<INT64>(6, p) + std::min<INT64>(6, 39 - p) + 1) / 13.0;
    const double w1 = (std::min<INT64>(3, p) + std::min<INT64>(3, 39 - p) + 1) / 7.0;
    EXPECT_NEAR(s.a[r][0], (w0 * rig.coef(x, 0, p)).real(), 1e-13) << r;
    EXPECT_NEAR(s.b[r][1], (w1 * rig.coef(x, 1, p)).imag(), 1e-13) << r;
    EXPECT_EQ(w1, 1.0);
  }

  // A step of 2.5 walks every second sample; fewer rows than positions keeps the first ones.
  rig.w.m_timeStep = 2.5;
  Slots few(5, 2);
  ASSERT_EQ(rig.realtime(x, few, rows, cols), 1);
  EXPECT_EQ(rows, (positions - 1) / 2 + 1);
  EXPECT_NEAR(few.a[4][1], (rig.coef(x, 1, 3 + 8) * (13 / 13.0)).real(), 1e-13);

  // A record too short for any position, and a step below one, which would never move on.
  rig.w.m_timeStep = 1;
  std::vector<double> tiny(5, 1.0);
  Slots t(3, 2);
  t.fill(9);
  ASSERT_EQ(rig.realtime(tiny, t, rows, cols), 1);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(t.a[2][1], 0.0);
  rig.w.m_timeStep = 0.5;
  EXPECT_EQ(rig.realtime(x, s, rows, cols), 0);
}

TEST(CwtRealTime, PhaseTurnsForwardsLikeTheAnalyticSignal) {
  CCwtData01CMorletqv w;
  w.m_outputKind = 1;
  ASSERT_EQ(w.defaultFreqScal4DataSzSrFb(2000, 1000, 3), 1);
  ASSERT_EQ(w.checkKernelParam(1000, 20, 40, 3, 0, 1, false), 1);
  ASSERT_EQ(w.checkDataSzAcmSpctm4Kernel(2000, 0, 0, false), 1);
  ASSERT_EQ(w._initKernel(), 1);
  ASSERT_EQ(w._computeKernel(), 1);
  w.checkInitCwtCmpMode();
  ASSERT_EQ(w.checkInitSpctmBuffer(), 1);
  ASSERT_NE(w.initTimeDataBuffer(), nullptr);
  for (INT64 i = 0; i < 2000; ++i) w.m_timeBuf[i] = std::cos(2 * M_PI * 30 * i / 1000.0 + 0.4);
  INT64 rows = 0, cols = 0;
  ASSERT_EQ(w.cwtRealtimeRIP(w.m_timeBuf, 2000, w.m_spctmReal, w.m_spctmImag, w.m_spctmValue, w.m_spctmTimePts, 3,
                             rows, cols),
            1);
  // At the middle band (30 Hz) the phase is that of the cosine itself.
  for (INT64 r = 0; r < rows; r += 97) {
    const double t = static_cast<double>(w.m_border - 1 + r) / 1000.0;
    const double want = std::remainder(2 * M_PI * 30 * t + 0.4, 2 * M_PI);
    EXPECT_NEAR(std::remainder(w.m_spctmValue[r][1] - want, 2 * M_PI), 0, 1e-6) << r;
  }
}

TEST(CwtOutputKinds, PlainKindsSignTheModulus) {
  // One tap: the coefficient is x[p] (R0 - i I0).
  Rig rig(1, 1, 1);
  rig.w.m_knlReal[0][0] = -3;
  rig.w.m_knlImag[0][0] = -4;
  std::vector<double> x = {1, -1};
  const double up = std::atan2(4.0, -3.0), down = std::atan2(-4.0, 3.0);
  struct Case {
    int kind;
    double first, second;
  } const cases[] = {{0, 5, 5}, {1, up, down}, {2, 5, -5}, {3, -5, 5}, {4, 5, -5}, {17, 5, 5}, {-1, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    rig.kind(c.kind);
    Slots s(2, 1);
    INT64 rows, cols;
    ASSERT_EQ(rig.realtime(x, s, rows, cols), 1);
    ASSERT_EQ(rows, 2);
    EXPECT_EQ(s.a[0][0], -3.0);
    EXPECT_EQ(s.b[0][0], 4.0);
    EXPECT_DOUBLE_EQ(s.c[0][0], c.first);
    EXPECT_DOUBLE_EQ(s.c[1][0], c.second);
  }
  // Magnitude 0 is never negated.
  std::vector<double> zero = {0, 0};
  rig.kind(2);
  Slots s(2, 1);
  INT64 rows, cols;
  ASSERT_EQ(rig.realtime(zero, s, rows, cols), 1);
  EXPECT_EQ(s.c[0][0], 0.0);
  EXPECT_FALSE(std::signbit(s.c[0][0]));
}

TEST(CwtOutputKinds, BindingFollowsTheKindOnlyWhenChecked) {
  Rig rig(2, 5, 5);
  std::vector<double> x = goldens::realInput(60);
  Slots power(60, 2), s(60, 2);
  INT64 rows, cols;
  rig.w.m_outputKind = 0;
  ASSERT_EQ(rig.realtime(x, power, rows, cols), 1);
  // A new object computes power in all three strategies although its kind reads phase.
  Rig fresh(2, 5, 5);
  EXPECT_EQ(fresh.w.m_outputKind, 1);
  ASSERT_EQ(fresh.realtime(x, s, rows, cols), 1);
  EXPECT_EQ(s.c[10][1], power.c[10][1]);
  ASSERT_EQ(fresh.accum(x, s), 1);
  EXPECT_EQ(s.n[0][0], 1);  // the first computed position, which is the second real-time row
  EXPECT_NEAR(s.c[0][0], power.c[1][0], 1e-12);
  ASSERT_EQ(fresh.sequence(x, s), 1);
  EXPECT_GE(s.c[3][1], 0.0);

  // Phase in all three after binding kind 1.
  fresh.kind(1);
  ASSERT_EQ(fresh.realtime(x, s, rows, cols), 1);
  EXPECT_DOUBLE_EQ(s.c[10][1], std::atan2(power.b[10][1], power.a[10][1]));
  ASSERT_EQ(fresh.accum(x, s), 1);
  EXPECT_DOUBLE_EQ(s.c[0][1], std::atan2(s.b[0][1], s.a[0][1]));
  ASSERT_EQ(fresh.sequence(x, s), 1);
  EXPECT_DOUBLE_EQ(s.c[2][0], std::atan2(s.b[2][0], s.a[2][0]));

  // Changing the kind without binding changes nothing.
  fresh.w.m_outputKind = 13;
  ASSERT_EQ(fresh.realtime(x, s, rows, cols), 1);
  EXPECT_DOUBLE_EQ(s.c[10][1], std::atan2(power.b[10][1], power.a[10][1]));
}

TEST(CwtOutputKinds, RealTimeStatisticsRunPerFrequencyOverTheRowsSoFar) {
  Rig rig(3, 6, 3);  // border below the half size: the first rows are cut kernels
  std::vector<double> x = goldens::realInput(80);
  Slots plain(80, 3);
  INT64 rows, cols;
  rig.kind(0);
  ASSERT_EQ(rig.realtime(x, plain, rows, cols), 1);
  const INT64 positions = rows;
  for (int weighted : {1, 0}) {
    rig.w.m_useBorderWeight = weighted;
    for (int kind = 5; kind <= 16; ++kind) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << (weighted ? " weighted" : " unweighted"));
      rig.kind(kind);
      Slots s(80, 3);
      ASSERT_EQ(rig.realtime(x, s, rows, cols), 1);
      ASSERT_EQ(rows, positions);
      const bool phase = (kind - 5) / 2 % 2 == 1, cross = (kind - 5) % 2 == 1;
      CRunMeanSdSkwKts pooledRe;
      for (INT64 f = 0; f < 3; ++f) {
        CRunMeanSdSkwKts re, im, v;
        for (INT64 r = 0; r < positions; ++r) {
          double a = plain.a[r][f], b = plain.b[r][f];
          if (!weighted) {
            const INT64 p = 2 + r;
            const double w = (std::min<INT64>(5, p) + std::min<INT64>(5, 79 - p) + 1) / 11.0;
            a /= w;
            b /= w;
          }
          re.Push(a);
          im.Push(b);
          pooledRe.Push(a);
          v.Push(phase ? std::atan2(b, a) : std::hypot(a, b));
          if (r < 2) continue;  // a single value's skewness is not a number
          const double A = statistic(kind, re), B = statistic(kind, im);
          const double C = !cross ? statistic(kind, v) : phase ? std::atan2(B, A) : std::hypot(A, B);
          const double tol = 1e-9 * std::max({1.0, std::abs(A), std::abs(B)});
          ASSERT_NEAR(s.a[r][f], A, tol) << r << " " << f;
          ASSERT_NEAR(s.b[r][f], B, tol) << r << " " << f;
          ASSERT_NEAR(s.c[r][f], C, 1e-9 * std::max(1.0, std::abs(C))) << r << " " << f;
        }
      }
      // The object's statistics hold every value of the call.
      EXPECT_EQ(rig.w.m_runReal.NumDataValues(), 3 * positions);
      EXPECT_NEAR(rig.w.m_runReal.Mean(), pooledRe.Mean(), 1e-12);
      EXPECT_EQ(rig.w.m_runValue.NumDataValues(), cross ? 0 : 3 * positions);
    }
  }
}

TEST(CwtFailures, MismatchesAndMissingPiecesAreRefused) {
  testsupport::MessageBoxRecorder boxes;
  Rig rig(2, 5, 5);
  std::vector<double> x = goldens::realInput(60);
  INT64 rows = -7, cols = -7;
  for (int kind : {0, 9}) {
    SCOPED_TRACE(kind);
    rig.kind(kind);
    Slots s(10, 3);
    s.fill(4);
    boxes.clear();
    EXPECT_EQ(rig.w.cwtRealtimeRIP(x.data(), 60, s.a, s.b, s.c, 10, 3, rows, cols), 0);
    EXPECT_EQ(boxes.last(), CString("CWT: the kernel frequency does not match with computing spectral frequency?! \n"));
    EXPECT_TRUE(s.allEqual(4));  // untouched
    EXPECT_EQ(rows, -7);
    // Binned strategies zero their arrays first.
    boxes.clear();
    INT64 r = 0, k = 0;
    EXPECT_EQ(rig.w.cwtAccumRIP(x.data(), 60, s.a, s.b, s.c, s.n, 10, 3, r, k), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(s.allEqual(0));
    s.fill(4);
    EXPECT_EQ(rig.w.cwtSequenRIP(x.data(), 60, s.a, s.b, s.c, s.n, 10, 3, r, k), 0);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(s.allEqual(0));

    // A missing slot is refused without a message and without touching the others.
    Slots t(10, 2);
    t.fill(4);
    boxes.clear();
    EXPECT_EQ(rig.w.cwtAccumRIP(x.data(), 60, nullptr, t.b, t.c, t.n, 10, 2, r, k), 0);
    EXPECT_EQ(rig.w.cwtAccumRIP(x.data(), 60, t.a, t.b, nullptr, t.n, 10, 2, r, k), 0);
    EXPECT_EQ(rig.w.cwtSequenRIP(x.data(), 60, t.a, t.b, nullptr, t.n, 10, 2, r, k), 0);
    EXPECT_EQ(rig.w.cwtRealtimeRIP(x.data(), 60, t.a, t.b, nullptr, 10, 2, rows, cols), 0);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(t.allEqual(4));

    // A kernel made for other bands than the columns is refused rather than overrun.
    rig.w.m_spctmFreqPts = 3;
    EXPECT_EQ(rig.w.cwtRealtimeRIP(x.data(), 60, s.a, s.b, s.c, 10, 3, rows, cols), 0);
    EXPECT_EQ(rig.w.cwtAccumRIP(x.data(), 60, s.a, s.b, s.c, s.n, 10, 3, r, k), 0);
    EXPECT_EQ(boxes.count(), 0u);
    rig.w.m_spctmFreqPts = 2;

    // A step below one would never move on.
    rig.w.m_timeStep = 0.99;
    EXPECT_EQ(rig.w.cwtAccumRIP(x.data(), 60, t.a, t.b, t.c, t.n, 10, 2, r, k), 0);
    EXPECT_EQ(rig.w.cwtSequenRIP(x.data(), 60, t.a, t.b, t.c, t.n, 10, 2, r, k), 0);
    rig.w.m_timeStep = NAN;
    EXPECT_EQ(rig.w.cwtRealtimeRIP(x.data(), 60, t.a, t.b, t.c, 10, 2, rows, cols), 0);
    rig.w.m_timeStep = 1;
  }
}

TEST(CwtAccumulating, PositionsAreDealtCyclicallyAndAveraged) {
  const INT64 K = 4;
  Rig rig(2, K, K);
  rig.kind(0);
  std::vector<double> x = goldens::realInput(2 * K + 10);
  // Positions K .. K+9: rows 0 and 1 get three, rows 2 and 3 two.
  Slots s(4, 2);
  ASSERT_EQ(rig.accum(x, s), 1);
  EXPECT_EQ(rig.w.m_spctmTimePtsMax, 10);
  EXPECT_EQ(rig.w.m_acumCount, 2);
  const double counts[] = {3, 3, 2, 2};
  for (INT64 r = 0; r < 4; ++r)
    for (INT64 f = 0; f < 2; ++f) {
      EXPECT_EQ(s.n[r][f], counts[r]);
      cplx sum = 0;
      double modulus = 0;
      for (INT64 p = K + r; p <= K + 9; p += 4) {
        sum += rig.coef(x, f, p);
        modulus += std::abs(rig.coef(x, f, p));
      }
      EXPECT_NEAR(s.a[r][f], sum.real() / counts[r], 1e-13);
      EXPECT_NEAR(s.b[r][f], sum.imag() / counts[r], 1e-13);
      EXPECT_NEAR(s.c[r][f], modulus / counts[r], 1e-13);
    }

  // One row takes the mean of everything; cycles are the restarts of row 0.
  Slots one(1, 2);
  ASSERT_EQ(rig.accum(x, one), 1);
  EXPECT_EQ(one.n[0][1], 10);
  EXPECT_EQ(rig.w.m_acumCount, 9);

  // More rows than positions: a cell reached once keeps its value, the others stay 0.
  Slots many(12, 2);
  many.fill(5);
  ASSERT_EQ(rig.accum(x, many), 1);
  EXPECT_EQ(many.n[9][0], 1);
  EXPECT_NEAR(many.a[9][0], rig.coef(x, 0, K + 9).real(), 1e-13);
  EXPECT_EQ(many.n[10][0], 0);
  EXPECT_EQ(many.a[11][1], 0.0);
  EXPECT_EQ(rig.w.m_acumCount, 0);

  // A record without any whole-kernel position succeeds with nothing computed.
  std::vector<double> shortRecord(2 * K, 1.0);
  ASSERT_EQ(rig.accum(shortRecord, s), 1);
  EXPECT_EQ(rig.w.m_spctmTimePtsMax, 0);
  EXPECT_TRUE(s.allEqual(0));
}

TEST(CwtAccumulating, PositionsBeforeAWholeKernelStillMoveTheRow) {
  // Border 2, half size 4: positions 2 and 3 are visited but not computed, so position 4 goes to
  // row 2; with 2 rows the first computed position restarts row 0 and counts a cycle.
  Rig rig(1, 4, 2);
  rig.kind(0);
  std::vector<double> x = goldens::realInput(20);
  Slots four(4, 1), two(2, 1);
  ASSERT_EQ(rig.accum(x, four), 1);
  EXPECT_EQ(rig.w.m_spctmTimePtsMax, 12);  // positions 4 .. 15
  EXPECT_EQ(four.n[2][0], 3);              // positions 4, 8, 12
  EXPECT_NEAR(four.a[2][0], (rig.coef(x, 0, 4) + rig.coef(x, 0, 8) + rig.coef(x, 0, 12)).real() / 3, 1e-13);
  ASSERT_EQ(rig.accum(x, two), 1);
  EXPECT_EQ(rig.w.m_acumCount, 6);
  EXPECT_EQ(two.n[0][0], 6);
}

TEST(CwtAccumulating, PhaseIsThatOfTheMeanCoefficient) {
  // One tap: the coefficients are the samples themselves.
  Rig rig(1, 1, 1);
  rig.w.m_knlReal[0][0] = 1;
  rig.w.m_knlImag[0][0] = 0;
  rig.kind(1);
  // x values give coefficients of angle pi and 0: a mean of the angles would give pi / 2.
  std::vector<double> x = {0, -1, 2, 0};
  Slots s(1, 1);
  ASSERT_EQ(rig.accum(x, s), 1);
  EXPECT_EQ(s.n[0][0], 2);
  EXPECT_DOUBLE_EQ(s.a[0][0], 0.5);
  EXPECT_DOUBLE_EQ(s.c[0][0], 0.0);
  std::vector<double> y = {0, -2, -1, 0};  // both near pi: +pi and +pi stay pi
  ASSERT_EQ(rig.accum(y, s), 1);
  EXPECT_DOUBLE_EQ(s.c[0][0], M_PI);

}

TEST(CwtAccumulating, StatisticsAreThoseOfEachCell) {
  Rig rig(2, 3, 3);
  std::vector<double> x = goldens::realInput(60);
  for (int kind : {5, 8, 10, 13, 15}) {
    SCOPED_TRACE(kind);
    rig.kind(kind);
    Slots s(4, 2);
    ASSERT_EQ(rig.accum(x, s), 1);
    const INT64 computed = rig.w.m_spctmTimePtsMax;
    EXPECT_EQ(computed, 60 - 3 - 3 - 1 + 1);
    const bool phase = (kind - 5) / 2 % 2 == 1, cross = (kind - 5) % 2 == 1;
    for (INT64 r = 0; r < 4; ++r)
      for (INT64 f = 0; f < 2; ++f) {
        CRunMeanSdSkwKts re, im, v;
        for (INT64 p = 3 + r; p < 3 + computed; p += 4) {
          const cplx c = rig.coef(x, f, p);
          re.Push(c.real());
          im.Push(c.imag());
          v.Push(phase ? std::arg(c) : std::abs(c));
        }
        EXPECT_EQ(s.n[r][f], static_cast<double>(re.NumDataValues()));
        const double A = statistic(kind, re), B = statistic(kind, im);
        EXPECT_NEAR(s.a[r][f], A, 1e-9);
        EXPECT_NEAR(s.b[r][f], B, 1e-9);
        EXPECT_NEAR(s.c[r][f], !cross ? statistic(kind, v) : phase ? std::atan2(B, A) : std::hypot(A, B), 1e-9);
      }
    EXPECT_EQ(rig.w.m_runImag.NumDataValues(), 2 * computed);
  }
}

TEST(CwtSequence, RunsOfPositionsFillTheRows) {
  struct Case {
    INT64 span, rows, rowSize, positions;
    std::vector<double> counts;
  } const cases[] = {
      {100, 10, 10, 101, {10, 10, 10, 10, 10, 10, 10, 10, 10, 11}},
      {95, 10, 10, 96, {10, 10, 10, 10, 10, 10, 10, 10, 10, 6}},
      {5, 10, 1, 6, {1, 1, 1, 1, 1, 1, 0, 0, 0, 0}},
  };
  const INT64 s = 3;
  Rig rig(2, 5, s);  // half size above the border: the first and last kernels are cut
  rig.kind(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span);
    std::vector<double> x = goldens::realInput(c.span + 2 * s);
    Slots out(c.rows, 2);
    out.fill(7);
    ASSERT_EQ(rig.sequence(x, out), 1);
    EXPECT_EQ(rig.w.m_spctmTimePtsMax, c.positions);
    EXPECT_EQ(rig.w.m_seqRowSize, c.rowSize);
    for (INT64 r = 0; r < c.rows; ++r) {
      EXPECT_EQ(out.n[r][1], c.counts[r]) << r;
      cplx sum = 0;
      for (INT64 j = 0; j < c.positions; ++j)
        if (std::min(j / c.rowSize, c.rows - 1) == r) sum += rig.coef(x, 1, s + j);
      const double n = std::max(1.0, c.counts[r]);
      EXPECT_NEAR(out.a[r][1], sum.real() / n, 1e-13) << r;
      EXPECT_NEAR(out.b[r][1], sum.imag() / n, 1e-13) << r;
    }
  }
  // No span: refused silently, with the arrays zeroed.
  testsupport::MessageBoxRecorder boxes;
  std::vector<double> x(2 * s, 1.0);
  Slots out(4, 2);
  out.fill(7);
  rig.w.m_spctmTimePtsMax = 77;
  EXPECT_EQ(rig.sequence(x, out), 0);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(out.allEqual(0));
  EXPECT_EQ(rig.w.m_spctmTimePtsMax, 77);
}

TEST(CwtSequence, BorderZeroStaysInsideTheRecord) {
  Rig rig(1, 3, 0);
  rig.kind(0);
  std::vector<double> x = goldens::realInput(12);
  Slots out(3, 1);
  ASSERT_EQ(rig.sequence(x, out), 1);
  EXPECT_EQ(rig.w.m_spctmTimePtsMax, 12);  // positions 0 .. 11, none past the end
  EXPECT_EQ(out.n[2][0], 4);
  EXPECT_NEAR(out.a[2][0], (rig.coef(x, 0, 8) + rig.coef(x, 0, 9) + rig.coef(x, 0, 10) + rig.coef(x, 0, 11)).real() / 4,
              1e-13);
}

TEST(CwtSequence, StatisticsCoverOneFrequencyAndOneCompleteRun) {
  const INT64 s = 2;
  Rig rig(2, 3, s);
  struct Case {
    INT64 span, rows;
    std::vector<double> counts;
  } const cases[] = {
      {100, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // the 101st value is left out
      {95, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},   // the last 6 positions make no complete run
      {10, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},   // one value per run, 11 runs
  };
  for (int kind : {13, 6, 11}) {
    rig.kind(kind);
    const bool phase = (kind - 5) / 2 % 2 == 1, cross = (kind - 5) % 2 == 1;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " span " << c.span);
      std::vector<double> x = goldens::realInput(c.span + 2 * s);
      Slots out(c.rows, 2);
      ASSERT_EQ(rig.sequence(x, out), 1);
      const INT64 R = rig.w.m_seqRowSize;
      for (INT64 f = 0; f < 2; ++f) {
        std::vector<double> A(c.rows, 0), B(c.rows, 0), C(c.rows, 0);
        CRunMeanSdSkwKts re, im, v;
        INT64 row = 0;
        for (INT64 j = 0; j <= c.span; ++j) {
          const cplx z = rig.coef(x, f, s + j);
          re.Push(z.real());
          im.Push(z.imag());
          v.Push(phase ? std::arg(z) : std::abs(z));
          if ((j + 1) % R != 0) continue;
          const double a = statistic(kind, re), b = statistic(kind, im);
          A[row] += a;
          B[row] += b;
          C[row] += !cross ? statistic(kind, v) : phase ? std::atan2(b, a) : std::hypot(a, b);
          re.Clear();
          im.Clear();
          v.Clear();
          row = std::min(row + 1, c.rows - 1);
        }
        if (f == 1) {
          // The object keeps the statistics as the last row close and the last frequency left
          // them: only the values after that frequency's last complete run.
          EXPECT_EQ(rig.w.m_runReal.NumDataValues(), re.NumDataValues());
          EXPECT_EQ(rig.w.m_runImag.NumDataValues(), im.NumDataValues());
          EXPECT_EQ(rig.w.m_runValue.NumDataValues(), cross ? 0 : v.NumDataValues());
          if (re.NumDataValues() > 0) EXPECT_NEAR(rig.w.m_runReal.Mean(), re.Mean(), 1e-12);
        }
        for (INT64 r = 0; r < c.rows; ++r) {
          ASSERT_EQ(out.n[r][f], c.counts[r]) << r;
          const double n = std::max(1.0, c.counts[r]);
          if (std::isnan(A[r])) continue;  // a single value has no skewness
          EXPECT_NEAR(out.a[r][f], A[r] / n, 1e-9) << r;
          EXPECT_NEAR(out.b[r][f], B[r] / n, 1e-9) << r;
          EXPECT_NEAR(out.c[r][f], C[r] / n, 1e-9) << r;
        }
      }
    }
  }
}

TEST(CwtSequence, PhaseIsThatOfTheMeanCoefficient) {
  Rig rig(1, 1, 1);
  rig.w.m_knlReal[0][0] = 1;
  rig.w.m_knlImag[0][0] = 0;
  rig.kind(1);
  std::vector<double> x = {0, -1, 2, 0};  // coefficients -1, 2 and 0 in one run
  Slots s(1, 1);
  ASSERT_EQ(rig.sequence(x, s), 1);
  EXPECT_EQ(s.n[0][0], 3);
  EXPECT_DOUBLE_EQ(s.c[0][0], 0.0);
}

TEST(CwtCrossChannel, WindowCoefficientsAddTheirPositions) {
  testsupport::MessageBoxRecorder boxes;
  Rig rig(2, 5, 3);
  std::vector<double> x = goldens::realInput(30);
  Slots s(40, 2);
  s.fill(3);
  INT64 u = 11, v = 12, count = 5;
  ASSERT_EQ(rig.w.cwtRtCxCacm(x.data(), 30, s.a, s.b, 40, 2, u, v, count), 1);
  EXPECT_EQ(count, 5 + 26);
  EXPECT_EQ(u, 11);
  EXPECT_EQ(v, 12);
  for (INT64 r = 0; r < 26; ++r) {
    const INT64 p = 2 + r;
    const double w = (std::min<INT64>(4, p) + std::min<INT64>(4, 29 - p) + 1) / 9.0;
    EXPECT_NEAR(s.a[r][1], w * rig.coef(x, 1, p).real(), 1e-13);
    EXPECT_NEAR(s.b[r][0], w * rig.coef(x, 0, p).imag(), 1e-13);
  }
  EXPECT_EQ(s.a[26][0], 0.0);
  EXPECT_EQ(s.b[39][1], 0.0);
  EXPECT_EQ(s.c[0][0], 3.0);
  EXPECT_EQ(rig.w.cwtRtCxCacm(x.data(), 30, s.a, s.b, 40, 3, u, v, count), 0);
  EXPECT_EQ(boxes.last(), CString("CWT: the kernel frequency does not match with computing spectral frequency?! \n"));
}

}  // namespace

// The folding average that nothing in the system calls, reached through its test access.
class CCwtData00KnlCmpIOTestAccess {
 public:
  static int cwtAccumul0(CCwtData00KnlCmpIO& w, std::vector<double>& x, Slots& s, INT64 timePts, INT64 freqPts) {
    INT64 u = 11, v = 12;
    const int r = w.cwtAccumul0(x.data(), static_cast<INT64>(x.size()), s.a, s.b, s.n, timePts, freqPts, u, v);
    EXPECT_EQ(u, 11);
    EXPECT_EQ(v, 12);
    return r;
  }
};

namespace {

TEST(CwtFoldingAverage, PositionsBetweenTheBordersAreFoldedAndAveraged) {
  // 30 samples and border 3: the positions 3 .. 27 (25 of them) go to rows (p - 3) mod timePts.
  struct Case {
    INT64 timePts;
  } cases[] = {{4}, {40}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.timePts);
    Rig rig(2, 5, 3);
    std::vector<double> x = goldens::realInput(30);
    Slots s(k.timePts, 2);
    s.fill(9);
    ASSERT_EQ(CCwtData00KnlCmpIOTestAccess::cwtAccumul0(rig.w, x, s, k.timePts, 2), 1);
    for (INT64 r = 0; r < k.timePts; ++r) {
      for (INT64 f = 0; f < 2; ++f) {
        cplx sum = 0;
        int n = 0;
        for (INT64 p = 3 + r; p <= 27; p += k.timePts, ++n) sum += rig.coef(x, f, p);
        EXPECT_EQ(s.n[r][f], n) << r;
        const cplx mean = n > 0 ? sum / static_cast<double>(n) : cplx(0);
        EXPECT_NEAR(s.a[r][f], mean.real(), 1e-13) << r;
        EXPECT_NEAR(s.b[r][f], mean.imag(), 1e-13) << r;
        EXPECT_EQ(s.c[r][f], 9.0);  // no value slot
      }
    }
    if (k.timePts == 4) {
      EXPECT_EQ(s.n[0][0], 7);
      EXPECT_EQ(s.n[3][1], 6);
    }
  }

  testsupport::MessageBoxRecorder boxes;
  Rig rig(2, 5, 3);
  std::vector<double> x = goldens::realInput(30);
  Slots s(4, 3);
  s.fill(9);
  EXPECT_EQ(CCwtData00KnlCmpIOTestAccess::cwtAccumul0(rig.w, x, s, 4, 3), 0);
  EXPECT_EQ(boxes.last(), CString("CWT: the kernel frequency does not match with computing spectral frequency?! \n"));
  EXPECT_EQ(s.a[0][0], 0.0);  // cleared before the check
  EXPECT_EQ(s.n[3][2], 0.0);
}

TEST(CwtCopies, ACopyKeepsTheBindingAndStartsWithoutArrays) {
  Rig rig(2, 5, 5);
  rig.kind(3);
  rig.w.m_morletSubType = 2;
  CCwtData01CMorletqv copy(rig.w);
  EXPECT_EQ(copy.m_fnRealtime, rig.w.m_fnRealtime);
  EXPECT_EQ(copy.m_fnSequence, rig.w.m_fnSequence);
  EXPECT_EQ(copy.m_morletSubType, 2);
  EXPECT_EQ(copy.m_knlReal, nullptr);
  CCwtData01CMorletqv other;
  other = rig.w;
  EXPECT_EQ(other.m_fnAccum, rig.w.m_fnAccum);
  EXPECT_EQ(other.m_outputKind, 3);
}

}  // namespace
