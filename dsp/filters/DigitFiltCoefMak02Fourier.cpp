// Fourier-domain brick-wall filters and windowed-sinc FIR designs.
#include "dsp/filters/DigitFiltCoefMak02Fourier.h"

#include "afx/MessageBox.h"
#include "dsp/math/basic/ArrayCopy.h"
#include "dsp/transforms/FourierPlan.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

// Filters a whole record by transforming it, zeroing the unwanted frequency bins and transforming
// back, and separately designs FIR taps that the object owns. The fft and dft entry points only
// choose a length, a transform and a band; filterBins does the work in its own buffers and writes
// to the caller's record last. The nonRcsv designs all start from the low-pass of windowedSinc,
// which the high-pass and band-pass then move in frequency by changing the taps. Filtering reads
// no taps, so the two groups do not depend on each other's call order.
const char kNoMemory[] = "Memory enough?";

double* newArray(long long n) { return new (std::nothrow) double[static_cast<size_t>(n)]; }

using arraycopy::duplicate;

}  // namespace

CDigitFiltCoefMak02Fourier::CDigitFiltCoefMak02Fourier() = default;

CDigitFiltCoefMak02Fourier::~CDigitFiltCoefMak02Fourier() { release(); }

CDigitFiltCoefMak02Fourier::CDigitFiltCoefMak02Fourier(const CDigitFiltCoefMak02Fourier& other)
    : CDigitFiltCoefMak(other) {
  copyFrom(other);
}

CDigitFiltCoefMak02Fourier& CDigitFiltCoefMak02Fourier::operator=(const CDigitFiltCoefMak02Fourier& other) {
  // Self-assignment has to be caught here: release would delete the very arrays that copyFrom is
  // about to read.
  if (this != &other) {
    CDigitFiltCoefMak::operator=(other);
    // copyFrom overwrites the pointers without freeing them, so the old arrays must go first. The
    // copy constructor needs no such step because its pointers start out null.
    release();
    copyFrom(other);
  }
  return *this;
}

void CDigitFiltCoefMak02Fourier::copyFrom(const CDigitFiltCoefMak02Fourier& other) {
  // A half array holds length values (half + 1), a full array twice that.
  lpHalfLength = other.lpHalfLength;
  lpHalfTaps = duplicate(other.lpHalfTaps, other.lpHalfLength);
  lpTaps = duplicate(other.lpTaps, 2LL * other.lpHalfLength);
  hpHalfLength = other.hpHalfLength;
  hpHalfTaps = duplicate(other.hpHalfTaps, other.hpHalfLength);
  hpTaps = duplicate(other.hpTaps, 2LL * other.hpHalfLength);
  bpHalfLength = other.bpHalfLength;
  bpHalfTaps = duplicate(other.bpHalfTaps, other.bpHalfLength);
  bpTaps = duplicate(other.bpTaps, 2LL * other.bpHalfLength);
}

void CDigitFiltCoefMak02Fourier::release() {
  for (double** p : {&lpHalfTaps, &lpTaps, &hpHalfTaps, &hpTaps, &bpHalfTaps, &bpTaps}) {
    delete[] *p;
    *p = nullptr;
  }
}

// The band is cut in the bins of the n-point transform. With fft set, n must be a power of two,
// since FFTd works on 2^exponent points and the buffers hold just n.
int CDigitFiltCoefMak02Fourier::filterBins(double* values, int count, long long n, bool fft, Band band,
                                           double sampleRate, double a, double b) {
  if (!values || count < 1 || n < count) return 0;
  double* re = newArray(n);
  double* im = re ? newArray(n) : nullptr;
  // im is null in every case that gets here, so re is the only buffer to free.
  if (!re || !im) {
    delete[] re;
    AfxMessageBox(kNoMemory);
    return 0;
  }
  std::copy(values, values + count, re);
  // A record of 1000 samples with n = 1024 gets 24 zeros behind it. Whatever the filter spreads
  // into that tail is dropped when the first count values are copied back.
  std::fill(re + count, re + n, 0.0);
  std::fill(im, im + n, 0.0);

  int exponent = 0;
  while ((1LL << exponent) < n) ++exponent;
  int ok = fft ? FFTd(1, exponent, re, im) : DFTd(1, static_cast<int>(n), re, im);
  if (ok) {
    // Bin of a frequency and its mirror, kept in doubles so that edges far outside the
    // record's range cannot overflow.
    const double len = static_cast<double>(n);
    auto k = [&](double f) { return std::trunc(len * f / sampleRate); };
    auto m = [&](double f) { return std::trunc(len - len * f / sampleRate); };
    const double ka = k(a), ma = m(a), kb = k(b), mb = m(b);
    // With n = 1024, a rate of 256 and edges 8 and 12, ka = 32, kb = 48, mb = 976 and ma = 992.
    // The band-pass keeps bins 33 to 48 and their mirrors 976 to 991; the notch clears 33 to 47
    // and 977 to 991. A low-pass at 30 keeps 0 to 120 and 904 to 1023.
    for (long long i = 0; i < n; ++i) {
      const double x = static_cast<double>(i);
      bool clear = false;
      switch (band) {
        case Band::LowPass: clear = ka < x && x < ma; break;
        // Bin 0 always falls in the cleared range for a cutoff of zero or more, so the high-pass
        // also removes the mean; the band-pass does the same through its lower edge.
        case Band::HighPass: clear = x <= ka || x >= ma; break;
        case Band::BandPass: clear = x <= ka || x >= ma || (kb < x && x < mb); break;
        case Band::Notch: clear = (ka < x && x < kb) || (mb < x && x < ma); break;
      }
      if (clear) re[i] = im[i] = 0.0;
    }
    // No scaling follows the inverse, because both transforms already divide by the length in the
    // forward direction.
    ok = fft ? FFTd(-1, exponent, re, im) : DFTd(-1, static_cast<int>(n), re, im);
  }
  // The caller's record is written only after both transforms succeeded, which is what leaves it
  // unchanged on failure.
  if (ok) std::copy(re, re + count, values);
  delete[] re;
  delete[] im;
  return ok ? 1 : 0;
}

// The one-edge bands read only the first edge, so the trailing 0 has no effect.
int CDigitFiltCoefMak02Fourier::fftLowPass(double* values, int count, double sampleRate, double cutoff) {
  return filterBins(values, count, getPower2Ceiling(count), true, Band::LowPass, sampleRate, cutoff, 0);
}

int CDigitFiltCoefMak02Fourier::fftHighPass(double* values, int count, double sampleRate, double cutoff) {
  return filterBins(values, count, getPower2Ceiling(count), true, Band::HighPass, sampleRate, cutoff, 0);
}

int CDigitFiltCoefMak02Fourier::fftBandPass(double* values, int count, double sampleRate, double lowEdge,
                                            double highEdge) {
  return filterBins(values, count, getPower2Ceiling(count), true, Band::BandPass, sampleRate, lowEdge, highEdge);
}

int CDigitFiltCoefMak02Fourier::fftNotch(double* values, int count, double sampleRate, double lowEdge,
                                         double highEdge) {
  return filterBins(values, count, getPower2Ceiling(count), true, Band::Notch, sampleRate, lowEdge, highEdge);
}

int CDigitFiltCoefMak02Fourier::fftBandPassD(double* values, int count, double sampleRate, double lowEdge,
                                             double highEdge) {
  // Without zero fill the transform must cover the record exactly.
  if (!isPower2(count)) return 0;
  return filterBins(values, count, count, true, Band::BandPass, sampleRate, lowEdge, highEdge);
}

// Passing count as n means no zero fill: bins lie sampleRate / count apart, and the length need
// not be a power of two.
int CDigitFiltCoefMak02Fourier::dftLowPass(double* values, int count, double sampleRate, double cutoff) {
  return filterBins(values, count, count, false, Band::LowPass, sampleRate, cutoff, 0);
}

int CDigitFiltCoefMak02Fourier::dftHighPass(double* values, int count, double sampleRate, double cutoff) {
  return filterBins(values, count, count, false, Band::HighPass, sampleRate, cutoff, 0);
}

int CDigitFiltCoefMak02Fourier::dftBandPass(double* values, int count, double sampleRate, double lowEdge,
                                            double highEdge) {
  return filterBins(values, count, count, false, Band::BandPass, sampleRate, lowEdge, highEdge);
}

int CDigitFiltCoefMak02Fourier::dftNotch(double* values, int count, double sampleRate, double lowEdge,
                                         double highEdge) {
  return filterBins(values, count, count, false, Band::Notch, sampleRate, lowEdge, highEdge);
}

int CDigitFiltCoefMak02Fourier::FFTd(int direction, int exponent, double* re, double* im) {
  const long long n = 1LL << exponent;
  // Bit-reversal permutation.
  long long j = 0;
  // The loop must stop before the last index. There j would be n - 1 with every bit set, k would
  // shift down to 0 and the inner while would never end. For n = 8, j runs 0, 4, 2, 6, 1, 5, 3.
  for (long long i = 0; i < n - 1; ++i) {
    // Each pair is swapped once, from its smaller index; without the test the second visit would
    // undo the first. For n = 8 the swaps are 1 with 4 and 3 with 6.
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
    long long k = n >> 1;
    while (k <= j) {
      j -= k;
      k >>= 1;
    }
    j += k;
  }
  // Butterflies; the stage's twiddle step (c1, c2) follows the half-angle recurrence.
  double c1 = -1.0, c2 = 0.0;
  long long span = 1;
  for (int stage = 0; stage < exponent; ++stage) {
    const long long half = span;
    span <<= 1;
    double u1 = 1.0, u2 = 0.0;
    for (long long s = 0; s < half; ++s) {
      // Each pass joins transforms of half points into transforms of span points. All pairs that
      // share the twiddle (u1, u2) are done together, so it is advanced only half times per stage.
      for (long long i = s; i < n; i += span) {
        const long long i1 = i + half;
        const double t1 = u1 * re[i1] - u2 * im[i1];
        const double t2 = u1 * im[i1] + u2 * re[i1];
        // The difference is stored before the sum because both need the old value at i.
        re[i1] = re[i] - t1;
        im[i1] = im[i] - t2;
        re[i] += t1;
        im[i] += t2;
      }
      // z holds the new real part until u2 has been computed from the old u1.
      const double z = u1 * c1 - u2 * c2;
      u2 = u1 * c2 + u2 * c1;
      u1 = z;
    }
    // c2 must be taken before c1 is replaced, as both derive from the old c1. From (-1, 0) the
    // forward steps go to (0, -1) and then to about (0.707, -0.707), halving the angle each time.
    c2 = std::sqrt((1.0 - c1) / 2.0);
    if (direction == 1) c2 = -c2;
    c1 = std::sqrt((1.0 + c1) / 2.0);
  }
  if (direction == 1) {
    for (long long i = 0; i < n; ++i) {
      re[i] /= static_cast<double>(n);
      im[i] /= static_cast<double>(n);
    }
  }
  return 1;
}

// Keeps the same direction and scaling convention as FFTd, so filterBins can use either one. On
// failure re and im are left as they were.
int CDigitFiltCoefMak02Fourier::DFTd(int direction, int count, double* re, double* im) {
  if (count < 1) return 0;
  // The transform of the record's own length runs in O(n log n): the direct sum of count^2
  // terms would take hours on a record of 600 000 samples.
  double* values = newArray(2LL * count);
  if (!values) return 0;
  CFourierPlan plan;
  if (!plan.init(count)) {
    delete[] values;
    return 0;
  }
  for (int i = 0; i < count; ++i) {
    // The plan works on interleaved pairs, real part at 2i and imaginary part at 2i + 1.
    values[2 * i] = re[i];
    values[2 * i + 1] = im[i];
  }
  if (direction == 1)
    plan.forward(values);
  else
    plan.backward(values);
  const double scale = direction == 1 ? 1.0 / count : 1.0;
  for (int i = 0; i < count; ++i) {
    re[i] = values[2 * i] * scale;
    im[i] = values[2 * i + 1] * scale;
  }
  delete[] values;
  return 1;
}

// At zero the quotient would be 0 / 0; cos(0) gives the limit, 1.
double CDigitFiltCoefMak02Fourier::sinc(double x) { return x == 0.0 ? std::cos(x) : std::sin(x) / x; }

// Both new arrays are complete before the old ones are deleted, so a failed design leaves the
// previous taps in place. With c = 0.1 and half = 2 the full array is about 0.012, 0.101, 0.2,
// 0.101, 0.012 and an unused 0.
bool CDigitFiltCoefMak02Fourier::windowedSinc(double c, int half, double*& halfTaps, double*& taps) {
  double* h = newArray(half + 1LL);
  double* t = h ? newArray(2LL * (half + 1)) : nullptr;
  if (!h || !t) {
    delete[] h;
    return false;
  }
  std::fill(h, h + half + 1, 0.0);
  std::fill(t, t + 2 * (half + 1), 0.0);
  const double x = 2.0 * M_PI * c;
  for (int i = 1; i <= half; ++i)
    h[i] = std::sin(i * x) / (M_PI * i) * (0.54 + 0.46 * std::cos(M_PI * i / half));
  // The centre tap is the limit of sin(i x) / (pi i) at i = 0, where the window is 1. It is set
  // directly, so a half of 0 gives a single tap and never divides by zero.
  t[half] = 2.0 * c;
  for (int i = 1; i <= half; ++i) t[half - i] = t[half + i] = h[i];
  delete[] halfTaps;
  delete[] taps;
  halfTaps = h;
  taps = t;
  return true;
}

// Lengths 50 and 51 both give half = 25 and so 51 taps. The stored length changes only once the
// arrays have been replaced, which keeps it true to what copyFrom duplicates.
int CDigitFiltCoefMak02Fourier::nonRcsvLowPass(double cutoff, int length) {
  if (length < 0) return 0;
  const int half = length / 2;
  if (!windowedSinc(cutoff, half, lpHalfTaps, lpTaps)) return 0;
  lpHalfLength = half + 1;
  return 1;
}

int CDigitFiltCoefMak02Fourier::nonRcsvHighPass(double cutoff, int length) {
  if (length < 0) return 0;
  const int half = length / 2;
  // The low-pass at 0.5 - c shifted to half the rate.
  if (!windowedSinc(0.5 - cutoff, half, hpHalfTaps, hpTaps)) return 0;
  hpHalfLength = half + 1;
  // Shifting by half the rate multiplies tap i by cos(pi i), which flips the odd distances from
  // the centre. A cutoff of 0.1 designs a low-pass at 0.4, whose band 0 to 0.4 lands on 0.1 to
  // 0.5.
  for (int i = 1; i <= half; i += 2) {
    hpTaps[half - i] = -hpTaps[half - i];
    hpTaps[half + i] = -hpTaps[half + i];
  }
  return 1;
}

int CDigitFiltCoefMak02Fourier::nonRcsvBandPass(double lowEdge, double highEdge, int length) {
  if (length < 0) return 0;
  const int half = length / 2;
  // The low-pass of half the band's width moved to the band's centre.
  if (!windowedSinc((highEdge - lowEdge) / 2.0, half, bpHalfTaps, bpTaps)) return 0;
  bpHalfLength = half + 1;
  // The cosine splits the low-pass into two halves at plus and minus the centre frequency, so each
  // tap is doubled to restore full amplitude. Edges 0.1 and 0.2 give a low-pass at 0.05 with
  // centre tap 0.1, which becomes 0.2, and a centre frequency of 0.15.
  bpTaps[half] *= 2.0;
  const double centre = (lowEdge + highEdge) / 2.0;
  for (int k = 1; k <= half; ++k) {
    const double shift = 2.0 * std::cos(2.0 * M_PI * k * centre);
    bpTaps[half - k] *= shift;
    bpTaps[half + k] *= shift;
  }
  return 1;
}
