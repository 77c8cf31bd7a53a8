// Butterworth slot table: defaults, checks, bilinear design and zero-phase filtering.
#include "dsp/filters/DigitFiltCoefMak01Butterworth.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace {

using cplx = std::complex<double>;

// Turns slot settings into digital Butterworth coefficients and runs enabled slots over a record
// without phase shift. Defaults or the caller's edges pass through the range checks to design(),
// which writes the polynomials and sets coefCount. The filtering calls take a coefCount of 0 to
// mean that a slot still has to be designed, but the samples run through sections rebuilt from
// kind, order, edges and rate. A chain of slots alternates between two buffers, so a stage that
// fails still has to hand its input on.
const char kDesignError[] = "Do filter getButterworthIirFilterCoef error!";
const char kPassError[] = "Do filter zeroPhaseShiftIIRDigitFilter error!";

// Principal square root computed without squaring the larger component directly.
cplx safeSqrt(cplx z) {
  double x = z.real(), y = z.imag();
  // At zero the ratio below would be 0 / 0.
  if (x == 0 && y == 0) return 0;
  double ax = std::fabs(x), ay = std::fabs(y);
  double w;
  if (ax >= ay) {
    double r = ay / ax;
    w = std::sqrt(ax) * std::sqrt(0.5 * (1.0 + std::sqrt(1.0 + r * r)));
  } else {
    // Dividing by the larger magnitude keeps r between 0 and 1. For z = 3 + 4i, r is 0.75 and w =
    // 2 * sqrt(0.5 * (0.75 + 1.25)) = 2, which gives the root 2 + i.
    double r = ax / ay;
    w = std::sqrt(ay) * std::sqrt(0.5 * (r + std::sqrt(1.0 + r * r)));
  }
  if (x >= 0) return cplx(w, y / (2 * w));
  // With a negative real part, w is the size of the imaginary part. It takes the sign of y, so
  // that the real part of the root does not turn negative.
  double re = ay / (2 * w);
  return cplx(re, y >= 0 ? w : -w);
}

// Coefficients, highest power first, of prod (x - r).
std::vector<cplx> expand(const std::vector<cplx>& roots) {
  std::vector<cplx> c{1.0};
  for (const cplx& r : roots) {
    c.push_back(0.0);
    // Runs downwards because c[k - 1] must still hold its value from before this root. Roots 2 and
    // 3 take {1} to {1, -2} and then to {1, -5, 6}.
    for (size_t k = c.size() - 1; k > 0; --k) c[k] -= r * c[k - 1];
  }
  return c;
}

// Largest prototype order whose design fits the 20 numerator places.
int maxOrder(int kind) { return (kind == 0 || kind == 1) ? 19 : 9; }

// Steps 3 to 8 of the design: poles, prewarping, analogue transform, bilinear transform and
// polynomial expansion into the slot.
void design(filter_iirspec* s) {
  const int n = s->order;
  const double fs = s->sampleRate;
  std::vector<cplx> proto;
  // The prototype poles lie on the left half of the unit circle in conjugate pairs. Order 4 uses
  // the angles pi/8 and 3pi/8 from the negative real axis; order 3 uses pi/3 and adds the single
  // real pole at -1.
  const double theta0 = (n % 2 == 0) ? M_PI / (2 * n) : M_PI / n;
  for (int k = 0; k < n / 2; ++k) {
    double th = theta0 + k * M_PI / n;
    proto.emplace_back(-std::cos(th), std::sin(th));
    proto.emplace_back(-std::cos(th), -std::sin(th));
  }
  if (n % 2) proto.emplace_back(-1.0, 0.0);

  // Edges that the range tolerance lets past half the sample rate are designed at half the
  // rate: beyond it the prewarped edge turns negative and the poles leave the unit circle.
  const double a = std::tan(M_PI * std::min(s->freqLow, fs * 0.5) / fs);
  const double b = std::tan(M_PI * std::min(s->freqHigh, fs * 0.5) / fs);
  std::vector<cplx> zeros, poles;
  cplx k = 1.0;
  // Squared centre and width of the band on the prewarped axis, where fs / 4 maps to 1. Only the
  // band kinds use them; low pass reads b alone and high pass a alone.
  const double w02 = a * b, bw = b - a;
  switch (s->kind) {
    case 0:
      for (const cplx& p : proto) poles.push_back(b * p);
      // Scaling n poles by b divides the gain at 0 Hz by b^n, and k restores it to 1.
      k = std::pow(b, n);
      break;
    case 1:
      for (const cplx& p : proto) poles.push_back(a / p);
      zeros.assign(n, 0.0);
      break;
    case 2:
      for (const cplx& p : proto) {
        // Each prototype pole p becomes the two roots of s^2 - bw p s + w02 = 0, which is why the
        // order doubles.
        cplx r = safeSqrt((bw * p) * (bw * p) - 4.0 * w02);
        poles.push_back((bw * p + r) / 2.0);
        poles.push_back((bw * p - r) / 2.0);
      }
      zeros.assign(n, 0.0);
      k = std::pow(bw, n);
      break;
    default:
      for (const cplx& p : proto) {
        // Here the two roots solve p s^2 - bw s + w02 p = 0. The zeros at +-j sqrt(w02) put the
        // notch at the geometric mean of the prewarped edges.
        cplx r = safeSqrt(cplx(bw * bw) - 4.0 * w02 * p * p);
        poles.push_back((bw + r) / (2.0 * p));
        poles.push_back((bw - r) / (2.0 * p));
        zeros.emplace_back(0.0, std::sqrt(w02));
        zeros.emplace_back(0.0, -std::sqrt(w02));
      }
      break;
  }
  const size_t N = poles.size();
  std::vector<cplx> dz, dp;
  cplx num = 1.0, den = 1.0;
  for (const cplx& z : zeros) {
    // Bilinear map z = (1 + s) / (1 - s). The factors 1 - s are collected in num and den, because
    // the gain has to make up for them.
    dz.push_back((1.0 + z) / (1.0 - z));
    num *= 1.0 - z;
  }
  for (const cplx& p : poles) {
    // A pole with a negative real part lands inside the unit circle.
    dp.push_back((1.0 + p) / (1.0 - p));
    den *= 1.0 - p;
  }
  while (dz.size() < N) dz.push_back(-1.0);
  // Zeros at infinity have been added as z = -1 and contribute no factor to num. Conjugate pairs
  // make the quotient real and positive, so abs only drops rounding residue.
  const double gain = std::abs(k * num / den);
  std::vector<cplx> bz = expand(dz), ap = expand(dp);
  // N is n for low and high pass and 2n for the band kinds. A band of order 9 fills 19 of the 20
  // numerator places and order 10 would need 21, hence the limits in maxOrder.
  s->coefCount = static_cast<int>(N + 1);
  for (size_t i = 0; i <= N; ++i) {
    s->numerator[i] = bz[i].real() * gain;
    s->denominator[i] = ap[i].real();
  }
  s->denominator[0] = 1.0;
}

bool inside(double f, double lo, double hi) { return f >= lo && f <= hi; }

}  // namespace

CDigitFiltCoefMak01Butterworth::CDigitFiltCoefMak01Butterworth() : enabledCount(0), appliedCount(0) {
  // The table is filled by initCtfButterworthFilter4SmplRate; start from a defined state.
  for (filter_iirspec& s : filterSlots) s = filter_iirspec{};
}

int CDigitFiltCoefMak01Butterworth::initCtfButterworthFilter4SmplRate(double fs) {
  initFiltRange4SmplRate(fs);
  for (int i = 0; i < 64; ++i) {
    filter_iirspec& s = filterSlots[i];
    s.sampleRate = fs;
    s.coefCount = 0;
    if (i < 3) {
      s.kind = i;
      s.enabled = i < 2 ? 1 : 0;
      s.freqHigh = fs * 0.5;
      s.freqLow = fs * 0.0001;
      s.order = 4;
    } else if (i == 3) {
      s.kind = 3;
      s.enabled = 0;
      s.freqHigh = 63;
      s.freqLow = 57;
      s.order = 4;
    } else {
      const int h = i - 3;
      s.kind = 3;
      s.enabled = 0;
      // Slot 5 has h = 2 and covers 117 to 123 Hz. These edges do not scale with fs, so at low
      // rates the upper harmonics lie beyond fs / 2 until a check or design meets them.
      s.freqHigh = 60.0 * h + 3;
      s.freqLow = 60.0 * h - 3;
      s.order = 2;
    }
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth::checkCorrectFilterSettings4SmplRate(filter_iirspec* s) {
  if (!s) return 0;
  const double fs = s->sampleRate;
  const double lo = fs * 0.0001, hi = fs * 0.5, w = fs * 0.0005, t = lo * 0.1;
  auto clamp = [&](double& f, double below) {
    // Edges within a tenth of lo outside the range stay as they are. At fs = 1000 the range is 0.1
    // to 500 Hz and t is 0.01, so 0.095 is kept and 0.05 is replaced.
    if (f < lo - t) f = below;
    if (f > hi + t) f = hi;
  };
  switch (s->kind) {
    case 0:
      clamp(s->freqHigh, lo);
      return 1;
    case 1:
      clamp(s->freqLow, lo);
      return 1;
    case 2:
    case 3: {
      const double below = s->kind == 2 ? w : lo;
      clamp(s->freqHigh, below);
      clamp(s->freqLow, below);
      // Tested after clamping, since clamping can collapse a band: at fs = 100 a notch of 57 to 63
      // Hz becomes 50 to 50 and is switched off.
      if (s->freqHigh - s->freqLow < w - t) {
        s->enabled = 0;
        return 0;
      }
      return 1;
    }
    default:
      return 0;
  }
}

int CDigitFiltCoefMak01Butterworth::checkCorrectAllFilterSettings4SmplRate() {
  int passed = 0;
  for (filter_iirspec& s : filterSlots)
    if (s.enabled && checkCorrectFilterSettings4SmplRate(&s)) ++passed;
  return passed;
}

int CDigitFiltCoefMak01Butterworth::ctfButterworthIirFilterCoef(filter_iirspec* s) {
  // A wrong kind or order returns without touching enabled; only the edge and rate tests below
  // switch the slot off.
  if (!s || s->kind < 0 || s->kind > 3 || s->order < 1 || s->order > 20) return 0;
  if (s->order > maxOrder(s->kind)) return 0;  // more coefficients than the slot holds
  const double fs = s->sampleRate;
  // The same limits and tolerance as in checkCorrectFilterSettings4SmplRate, so edges that pass
  // there are accepted here.
  const double lo = fs * 0.0001, hi = fs * 0.5, w = fs * 0.0005, t = lo * 0.1;
  bool ok;
  if (s->kind == 0)
    ok = inside(s->freqHigh, lo - t, hi + t);
  else if (s->kind == 1)
    ok = inside(s->freqLow, lo - t, hi + t);
  else
    ok = inside(s->freqHigh, lo - t, hi + t) && inside(s->freqLow, lo - t, hi + t) &&
         s->freqHigh - s->freqLow >= w - t;
  // At a rate of 0 all limits shrink to 0 and an edge of 0 would pass them, so the rate needs its
  // own test.
  if (ok && !(fs > 0)) ok = false;
  if (!ok) {
    s->enabled = 0;
    return 0;
  }
  design(s);
  return 1;
}

int CDigitFiltCoefMak01Butterworth::mkiir(filter_iirspec* s) {
  if (!s || s->kind < 0 || s->kind > 3) return 0;
  const double fs = s->sampleRate;
  // At fs = 1000 an edge must lie from 1 Hz to below 500 Hz and a band must be at least 5 Hz wide.
  // The 57 to 63 Hz notch passes there but fails at fs = 2000, where 6 / 2000 is 0.003.
  auto edge = [&](double f) { return f >= fs * 0.001 && f < fs * 0.5; };
  bool ok = s->order >= 1 && s->order <= maxOrder(s->kind) && fs > 0;
  if (ok) {
    if (s->kind == 0)
      ok = edge(s->freqHigh);
    else if (s->kind == 1)
      ok = edge(s->freqLow);
    else
      ok = edge(s->freqHigh) && edge(s->freqLow) && (s->freqHigh - s->freqLow) / fs >= 0.005;
  }
  if (!ok) {
    s->enabled = 0;
    return 0;
  }
  design(s);
  return 1;
}

int CDigitFiltCoefMak01Butterworth::makeAllButterworthCoeffs(bool onlyEnabled) {
  int made = 0;
  for (filter_iirspec& s : filterSlots) {
    if (onlyEnabled && !s.enabled) continue;
    if (ctfButterworthIirFilterCoef(&s)) ++made;
  }
  return made;
}

sos::Cascade iirpass::sections(const filter_iirspec& s) {
  if (s.order < 1 || s.order > maxOrder(s.kind)) return {};
  return sos::butterworth(s.kind, s.order, s.freqLow, s.freqHigh, s.sampleRate);
}

bool iirpass::zeroPhase(const double* in, double* out, double* tmp, INT64 n, filter_iirspec* s) {
  if (n <= 0) return true;
  const sos::Cascade c = sections(*s);
  if (c.empty()) return false;
  // The run reads the cascade c, already built from the settings, so this write does not affect
  // its result.
  s->denominator[0] = 0;
  sos::zeroPhase(c, in, out, tmp, n);
  return true;
}

CDigitFiltCoefMak01Butterworth02ctfqv& CDigitFiltCoefMak01Butterworth02ctfqv::operator=(
    const CDigitFiltCoefMak01Butterworth02ctfqv& other) {
  if (this == &other) return *this;
  copyRange(other);
  std::copy(std::begin(other.filterSlots), std::end(other.filterSlots), filterSlots);
  return *this;
}

int CDigitFiltCoefMak01Butterworth02ctfqv::ctfZeroPhaseShiftIIRDigitFilterqv(double* in, double* out, double* tmp,
                                                                              INT64 n, filter_iirspec* s) {
  if (n <= 0 || !s) return 0;
  if (!s->enabled || s->coefCount < 1 || n < s->coefCount || !iirpass::zeroPhase(in, out, tmp, n, s)) {
    // The input is handed on so that the next stage finds valid samples in out.
    if (in != out) std::copy(in, in + n, out);
    return 0;
  }
  return 1;
}

int CDigitFiltCoefMak01Butterworth02ctfqv::ctfCheckZeroshiftButterworthCoefqv(double* in, double* out, double* tmp,
                                                                               INT64 n, filter_iirspec* s) {
  // Unusable edges also disable the slot during design, so a later pass over the table skips it
  // and does not repeat the message.
  if (s && s->coefCount == 0 && !ctfButterworthIirFilterCoef(s)) {
    AfxMessageBox(kDesignError, MB_OK);
    if (n > 0 && in != out) std::copy(in, in + n, out);  // the stage passes its input through
    return 0;
  }
  if (!ctfZeroPhaseShiftIIRDigitFilterqv(in, out, tmp, n, s)) {
    AfxMessageBox(kPassError, MB_OK);
    return 0;
  }
  return 1;
}

INT64 CDigitFiltCoefMak01Butterworth02ctfqv::ctfFilterStdQv(double*& data, double*& work, double* tmp, INT64 n,
                                                           unsigned count, filter_iirspec* slots) {
  if (!slots) return 0;
  int enabled = 0;
  for (unsigned i = 0; i < count; ++i)
    if (slots[i].enabled) ++enabled;
  if (!enabled) return 0;
  double* in = data;
  double* out = work;
  for (unsigned i = 0; i < count; ++i) {
    if (!slots[i].enabled) continue;
    // The result can be ignored: on failure the input has been copied to out, and the swap is
    // right either way.
    ctfCheckZeroshiftButterworthCoefqv(in, out, tmp, n, &slots[i]);
    std::swap(in, out);
  }
  // An odd number of stages ends in work. The caller's pointers are exchanged instead of copying n
  // samples, so the caller must not rely on which allocation data refers to afterwards.
  if (in != data) std::swap(data, work);
  return 1;
}

INT64 CDigitFiltCoefMak01Butterworth02ctfqv::ctfFilterQv(double*& data, double*& work, double* tmp, INT64 n) {
  // Every slot, not slots 0 ... 7 only: those would silently skip the enabled harmonics 5 ... 60.
  return ctfFilterStdQv(data, work, tmp, n, kSlots, filterSlots);
}
