// Butterworth polynomial coefficients and scaling factors.
#include "dsp/filters/MeFilterButterworth03Prcs.h"

#include "afx/MessageBox.h"
#include "core/settings/FilterDcLtSetAcq.h"
#include "dsp/filters/DigitFiltCoefMak.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// The polynomial builders below accumulate with +=, so they depend on the zero fill. Storage from
// calloc has to go back through free, not delete.
template <class T>
T* zeroed(int count) {
  return static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
}

}  // namespace

// Multiplies the factors in one at a time. Slot j holds the coefficient of z^-(j+1), and the
// leading 1 is implied. Real factors 2 and 3 give slot 0 = 2, then slots 5 and 6, which is 1 + 5
// z^-1 + 6 z^-2.
double* CMeFilterButterworth03Prcs::binomial_mult(int n, double* p) {
  if (n < 1 || !p) return nullptr;
  double* a = zeroed<double>(2 * n);
  if (!a) return nullptr;
  for (int i = 0; i < n; ++i) {
    // Runs downward so that slot j - 1 still holds the product of the earlier factors. Slot 0
    // changes last because slot 1 reads it.
    for (int j = i; j > 0; --j) {
      a[2 * j] += p[2 * i] * a[2 * (j - 1)] - p[2 * i + 1] * a[2 * (j - 1) + 1];
      a[2 * j + 1] += p[2 * i] * a[2 * (j - 1) + 1] + p[2 * i + 1] * a[2 * (j - 1)];
    }
    a[0] += p[2 * i];
    a[1] += p[2 * i + 1];
  }
  return a;
}

double* CMeFilterButterworth03Prcs::trinomial_mult(int n, double* b, double* c) {
  if (n < 1 || !b || !c) return nullptr;
  double* a = zeroed<double>(4 * n);
  if (!a) return nullptr;
  a[2] = c[0];
  a[3] = c[1];
  a[0] = b[0];
  a[1] = b[1];
  // Each quadratic factor raises the degree by two. The top slot comes first, then the middle ones
  // downward, then slots 1 and 0, so that reads see the previous product. With b = 1, 3 and c = 2,
  // 4 the slots go from 1, 2 to 4, 9, 10, 8.
  for (int i = 1; i < n; ++i) {
    a[2 * (2 * i + 1)] += c[2 * i] * a[2 * (2 * i - 1)] - c[2 * i + 1] * a[2 * (2 * i - 1) + 1];
    a[2 * (2 * i + 1) + 1] += c[2 * i] * a[2 * (2 * i - 1) + 1] + c[2 * i + 1] * a[2 * (2 * i - 1)];
    for (int j = 2 * i; j > 1; --j) {
      a[2 * j] += b[2 * i] * a[2 * (j - 1)] - b[2 * i + 1] * a[2 * (j - 1) + 1] + c[2 * i] * a[2 * (j - 2)] -
                  c[2 * i + 1] * a[2 * (j - 2) + 1];
      a[2 * j + 1] += b[2 * i] * a[2 * (j - 1) + 1] + b[2 * i + 1] * a[2 * (j - 1)] +
                      c[2 * i] * a[2 * (j - 2) + 1] + c[2 * i + 1] * a[2 * (j - 2)];
    }
    // c_i stands alone here because it multiplies the implied leading 1, which has no slot.
    a[2] += b[2 * i] * a[0] - b[2 * i + 1] * a[1] + c[2 * i];
    a[3] += b[2 * i] * a[1] + b[2 * i + 1] * a[0] + c[2 * i + 1];
    a[0] += b[2 * i];
    a[1] += b[2 * i + 1];
  }
  return a;
}

// Turns each pole into a factor 1 + p_k z^-1 and multiplies them out. For n = 2 and fc = 0.5 the
// p_k are about -0.414i and +0.414i, so the result is 1, 0, 0.172.
double* CMeFilterButterworth03Prcs::dcof_bwlp(int n, double fc) {
  if (n < 1) return nullptr;
  double* p = zeroed<double>(2 * n);
  double* d = zeroed<double>(n + 1);
  if (!p || !d) {
    std::free(p);
    std::free(d);
    return nullptr;
  }
  const double theta = M_PI * fc, st = std::sin(theta), ct = std::cos(theta);
  for (int k = 0; k < n; ++k) {
    const double parg = M_PI * (2 * k + 1) / (2 * n);
    const double a = 1.0 + st * std::sin(parg);
    p[2 * k] = -ct / a;
    p[2 * k + 1] = -st * std::cos(parg) / a;
  }
  double* c = binomial_mult(n, p);
  std::free(p);
  if (!c) {
    std::free(d);
    return nullptr;
  }
  d[0] = 1.0;
  // Factors k and n - 1 - k are conjugates, so the imaginary parts cancel up to rounding and the
  // real parts suffice.
  for (int j = 1; j <= n; ++j) d[j] = c[2 * (j - 1)];
  std::free(c);
  return d;
}

// Both types have the same poles at a given cutoff; the numerator and the scaling factor tell them
// apart.
double* CMeFilterButterworth03Prcs::dcof_bwhp(int n, double fc) { return dcof_bwlp(n, fc); }

namespace {

// The band-pass and band-stop denominators differ only in the signs of two imaginary parts.
double* bandDenominator(CMeFilterButterworth03Prcs& self, int n, double f1, double f2, double sign) {
  if (n < 1) return nullptr;
  double* r = zeroed<double>(2 * n);
  double* t = zeroed<double>(2 * n);
  double* d = zeroed<double>(2 * n + 1);
  if (!r || !t || !d) {
    std::free(r);
    std::free(t);
    std::free(d);
    return nullptr;
  }
  // cp carries the band centre and theta half the width; s2t and c2t are the sine and cosine of
  // twice theta. For f2 - f1 between 0 and 1, s2t is not negative, so the divisor a stays at 1 or
  // above.
  const double cp = std::cos(M_PI * (f2 + f1) / 2.0);
  const double theta = M_PI * (f2 - f1) / 2.0;
  const double st = std::sin(theta), ct = std::cos(theta);
  const double s2t = 2.0 * st * ct, c2t = 2.0 * ct * ct - 1.0;
  for (int k = 0; k < n; ++k) {
    const double parg = M_PI * (2 * k + 1) / (2 * n);
    const double sparg = std::sin(parg), cparg = std::cos(parg);
    const double a = 1.0 + s2t * sparg;
    r[2 * k] = c2t / a;
    r[2 * k + 1] = sign * s2t * cparg / a;
    t[2 * k] = -2.0 * cp * (ct + st * sparg) / a;
    t[2 * k + 1] = -sign * 2.0 * cp * st * cparg / a;
  }
  // Every prototype pole became one quadratic factor 1 + t_k z^-1 + r_k z^-2, which is why order n
  // gives degree 2n.
  double* e = self.trinomial_mult(n, t, r);
  std::free(r);
  std::free(t);
  if (!e) {
    std::free(d);
    return nullptr;
  }
  d[0] = 1.0;
  for (int j = 1; j <= 2 * n; ++j) d[j] = e[2 * (j - 1)];
  std::free(e);
  return d;
}

}  // namespace

double* CMeFilterButterworth03Prcs::dcof_bwbp(int n, double f1, double f2) {
  return bandDenominator(*this, n, f1, f2, 1.0);
}

double* CMeFilterButterworth03Prcs::dcof_bwbs(int n, double f1, double f2) {
  return bandDenominator(*this, n, f1, f2, -1.0);
}

int* CMeFilterButterworth03Prcs::ccof_bwlp(int n) {
  if (n < 1) return nullptr;
  int* c = zeroed<int>(n + 1);
  if (!c) return nullptr;
  c[0] = 1;
  c[1] = n;
  for (int i = 2; i <= n / 2; ++i) {
    // Multiplying before dividing keeps the integer division exact, as (n - i + 1) * C(n, i - 1)
    // equals i * C(n, i). For n = 4, 3 * 4 / 2 = 6 and the row is 1 4 6 4 1; the upper half is
    // mirrored.
    c[i] = (n - i + 1) * c[i - 1] / i;
    c[n - i] = c[i];
  }
  c[n - 1] = n;
  c[n] = 1;
  return c;
}

// The numerator (1 - z^-1)^n has its zeros at 0 Hz: 1 4 6 4 1 becomes 1 -4 6 -4 1.
int* CMeFilterButterworth03Prcs::ccof_bwhp(int n) {
  int* c = ccof_bwlp(n);
  if (!c) return nullptr;
  for (int i = 1; i <= n; i += 2) c[i] = -c[i];
  return c;
}

// Spreads the high-pass row over the even slots, giving (1 - z^-2)^n with zeros at 0 Hz and at
// half the sample rate. For n = 2 that is 1 0 -2 0 1.
int* CMeFilterButterworth03Prcs::ccof_bwbp(int n) {
  int* t = ccof_bwhp(n);
  if (!t) return nullptr;
  int* c = zeroed<int>(2 * n + 1);
  if (!c) {
    std::free(t);
    return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    c[2 * i] = t[i];
    c[2 * i + 1] = 0;
  }
  c[2 * n] = t[n];
  std::free(t);
  return c;
}

// Expands (1 + alpha z^-1 + z^-2)^n, whose zeros lie on the unit circle inside the stop band. With
// f1 = 0.4 and f2 = 0.6 alpha is practically 0, and n = 2 yields 1 0 2 0 1.
double* CMeFilterButterworth03Prcs::ccof_bwbs(int n, double f1, double f2) {
  if (n < 1) return nullptr;
  double* c = zeroed<double>(2 * n + 1);
  if (!c) return nullptr;
  const double alpha = -2.0 * std::cos(M_PI * (f2 + f1) / 2.0) / std::cos(M_PI * (f2 - f1) / 2.0);
  c[0] = 1.0;
  c[1] = alpha;
  c[2] = 1.0;
  for (int i = 1; i < n; ++i) {
    c[2 * i + 2] += c[2 * i];
    // Goes from high to low, and c[2] before c[1], so that the multiplication can be done in
    // place.
    for (int j = 2 * i; j > 1; --j) c[j + 1] += alpha * c[j] + c[j - 1];
    c[2] += alpha * c[1] + 1.0;
    c[1] += alpha;
  }
  return c;
}

namespace {

double lowHighScale(int n, double fc, bool high) {
  const double omega = M_PI * fc;
  const double sw = std::sin(omega);
  double sf = 1.0;
  // One factor for each conjugate pole pair; an odd n leaves a real pole, which adds s2 + c2
  // below. For a low pass with n = 2 and fc = 0.5 the result is 0.5 / 1.707 = 0.293; numerator sum
  // 4 over denominator sum 1.172 then gives a gain of 1 at 0 Hz.
  for (int k = 0; k < n / 2; ++k) sf *= 1.0 + sw * std::sin((2 * k + 1) * M_PI / (2 * n));
  const double s2 = std::sin(omega / 2.0), c2 = std::cos(omega / 2.0);
  if (n % 2) sf *= s2 + c2;
  return std::pow(high ? c2 : s2, n) / sf;
}

double bandScale(int n, double f1, double f2, bool stop) {
  const double tt = std::tan(M_PI * (f2 - f1) / 2.0);
  const double ctt = stop ? tt : 1.0 / tt;
  double sfr = 1.0, sfi = 0.0;
  for (int k = 0; k < n; ++k) {
    const double parg = M_PI * (2 * k + 1) / (2 * n);
    const double sparg = ctt + std::sin(parg), cparg = std::cos(parg);
    // Complex product of sfr + i sfi and sparg - i cparg in three multiplications; a, b and c must
    // be taken before sfr is overwritten.
    const double a = (sfr + sfi) * (sparg - cparg), b = sfr * sparg, c = -sfi * cparg;
    sfr = b - c;
    sfi = a - b - c;
  }
  return 1.0 / sfr;
}

}  // namespace

double CMeFilterButterworth03Prcs::sf_bwlp(int n, double fc) { return lowHighScale(n, fc, false); }
double CMeFilterButterworth03Prcs::sf_bwhp(int n, double fc) { return lowHighScale(n, fc, true); }
double CMeFilterButterworth03Prcs::sf_bwbp(int n, double f1, double f2) { return bandScale(n, f1, f2, false); }
double CMeFilterButterworth03Prcs::sf_bwbs(int n, double f1, double f2) { return bandScale(n, f1, f2, true); }

double* CMeFilterButterworthqv::coefLowpass(int n, double fc, int) { return dcof_bwlp(n, fc); }

CMeFilterButterworthqv& CMeFilterButterworthqv::operator=(const CMeFilterButterworthqv& other) {
  // Without this test cleanCoefs would act on the very list that is about to be copied.
  if (this == &other) return *this;
  copyFilterRange(*this, other);
  harmonicCount = other.harmonicCount;
  cleanCoefs();
  for (INT_PTR i = 0; i < other.records.GetSize(); ++i) {
    const auto* r = static_cast<const MeFilterButterworthx*>(other.records[i]);
    if (!r) continue;
    // A full copy, section states included, because each list owns its records. Null entries are
    // skipped, so indices can shift, and a failed allocation ends the copy early.
    auto* c = new (std::nothrow) MeFilterButterworthx(*r);
    if (!c) break;
    records.Add(c);
  }
  lastIndex = other.lastIndex;
  lastFilteredPoint = other.lastFilteredPoint;
  filteredChannel = other.filteredChannel;
  return *this;
}

int CMeFilterButterworthqv::setCheckCoefs(CFilterDcLtSetAcqqv& s) {
  // Comes before the settings are checked, so the previous list is given up even when the result
  // is 0.
  cleanCoefs();
  const double fs = s.sampleRateHz;
  if (fs <= 0 || s.acquiredSamples <= 0) {
    AfxMessageBox(CString("Please setup the filter parameters first!"), MB_OK);
    return 0;
  }
  sampleRate = fs;
  // At 1000 Hz this allows frequencies of 0.1 to 500 Hz and widths of 0.5 to 500 Hz.
  freqMin = fs * 1e-4;
  freqMax = fs / 2.0;
  widthMin = fs * 5e-4;
  widthMax = fs / 2.0;

  int made = 0;
  auto append = [&](int kind, int order) -> MeFilterButterworthx* {
    auto* r = new (std::nothrow) MeFilterButterworthx;
    if (!r) return nullptr;
    r->kind = kind;
    r->order = order;
    r->sampleRate = fs;
    r->enabled = 1;
    records.Add(r);
    ++made;
    return r;
  };
  // A stop band between lo and hi; the design reads the band edges, the check the notch ones.
  // Order 4, one section: a band order of 2 has no section at all, so the stop band would
  // pass everything.
  auto appendStop = [&](double lo, double hi) {
    MeFilterButterworthx* r = append(3, 4);
    if (!r) return false;
    r->notchLow = r->bandLower = lo;
    r->notchHigh = r->bandUpper = hi;
    return true;
  };

  if (s.lowPassOn) {
    correctFilterRange(s.lowPassHz);
    MeFilterButterworthx* r = append(0, 4);
    if (!r) return 0;
    r->lowPassCutoff = s.lowPassHz;
  }
  if (s.highPassOn) {
    correctFilterRange(s.highPassHz);
    MeFilterButterworthx* r = append(1, 4);
    if (!r) return 0;
    r->highPassCutoff = s.highPassHz;
  }
  for (int b = 0; b < CFilterDcLtSetAcqqv::kNotchBands; ++b) {
    if (!s.notchOn[b]) continue;
    correctFilterRange(s.notchLowHz[b]);
    correctFilterWidth(s.notchHighHz[b]);
    if (!appendStop(s.notchLowHz[b], s.notchHighHz[b])) return 0;
  }
  if (s.powerNoiseOn) {
    const double F = s.powerLineChoice == 0 ? 60.0 : s.powerLineChoice == 1 ? 50.0 : s.powerLineHz;
    if (s.powerHarmonics >= (fs / F) / 2.0) {
      const int old = s.powerHarmonics;
      // Subtracting 0.01 excludes a harmonic exactly at half the rate: at 1000 Hz with 50 Hz mains
      // the ratio is 10, and floor(9.99) gives 9.
      s.powerHarmonics = static_cast<int>(std::floor((fs / F) * 0.5 - 0.01));
      CString text;
      text.Format(CString("Power-line noise harmonic is out of the filtering range (%d->%d)!?"), old,
                  s.powerHarmonics);
      AfxMessageBox(text, MB_OK);
    }
    correctFilterRange(s.powerLineHz);
    correctFilterRange(s.powerLineWidthHz);
    s.powerHarmonics = std::clamp(s.powerHarmonics, 1, 60);
    const double W = s.powerLineWidthHz;
    // The whole stop band must end below half the rate. This also covers a count that the clamp
    // raised from 0 to 1: at 100 Hz with 60 Hz mains no record is added.
    for (int h = 1; h <= s.powerHarmonics && h * F + W / 2.0 < fs / 2.0; ++h) {
      double lo = h * F - W / 2.0, hi = h * F + W / 2.0;
      correctFilterRange(lo);
      correctFilterRange(hi);
      if (!appendStop(lo, hi)) return 0;
    }
  }
  // made also counts records that the check disabled; the result is 0 only if none passes.
  return checkCorrectAllFilterSettings4SmplRate() > 0 ? made : 0;
}

// Appends to the list without clearing it. The records keep zero sections until they are designed.
int CMeFilterButterworthqv::initIIRFilters4Acq() {
  const int kinds[2] = {0, 1};
  for (int kind : kinds) {
    auto* r = new (std::nothrow) MeFilterButterworthx;
    if (!r) return 0;
    r->kind = kind;
    r->enabled = 1;
    r->order = 4;
    r->sampleRate = 250.0;
    r->lowPassCutoff = 80.0;
    r->highPassCutoff = 4.0;
    records.Add(r);
  }
  lastIndex = 0;
  return 2;
}

CStringA CMeFilterButterworthqv::getFilterInfo(int) {
  CStringA info;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    const MeFilterButterworthx* r = record(i);
    if (!r || !r->enabled) continue;
    info.AppendFormat(CStringA("%s %d \n"), CStringA(r->name), r->sections);
    // Keeps the loop inside the coefficient arrays; the line above prints the count unclamped.
    const int n = std::clamp(r->sections, 0, MeFilterButterworthx::kSections);
    for (int k = 0; k < n; ++k) {
      info.AppendFormat(CStringA("%f %f %f %f %f %f %f %f %f %f \n"), r->A[k], r->d1[k], r->d2[k], r->d3[k],
                        r->d4[k], r->w0[k], r->w1[k], r->w2[k], r->w3[k], r->w4[k]);
    }
  }
  return info;
}

int CMeFilterButterworthqv::getEnableFilters() {
  int n = 0;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    if (record(i) && record(i)->enabled) ++n;
  }
  return n;
}
