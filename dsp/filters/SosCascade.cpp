// Second-order section design of Butterworth filters and the zero-phase run of a cascade.
#include "dsp/filters/SosCascade.h"

#include "dsp/filters/SosSections.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>

namespace sos {
namespace {

using cplx = std::complex<double>;
using Roots = std::vector<cplx>;

bool isReal(const cplx& c) { return c.imag() == 0; }

cplx product(const Roots& r, double shift) {
  cplx p = 1.0;
  for (const cplx& c : r) p *= shift - c;
  return p;
}

// Splits roots into one representative (positive imaginary part) of every conjugate pair,
// sorted by real part, followed by the real roots in ascending order; a root whose imaginary
// part is within rounding of 0 counts as real.
Roots conjugatePairsThenReals(Roots z) {
  const double tol = 100 * DBL_EPSILON;
  std::stable_sort(z.begin(), z.end(), [](const cplx& a, const cplx& b) {
    if (a.real() != b.real()) return a.real() < b.real();
    return std::fabs(a.imag()) < std::fabs(b.imag());
  });
  Roots upper, lower, reals;
  for (const cplx& c : z) {
    if (std::fabs(c.imag()) <= tol * std::abs(c))
      reals.emplace_back(c.real(), 0.0);
    else if (c.imag() > 0)
      upper.push_back(c);
    else
      lower.push_back(c);
  }
  // Within runs of (nearly) equal real parts, order both halves by the size of the
  // imaginary part so that the members of a pair meet.
  auto sortRuns = [&](Roots& half) {
    size_t start = 0;
    while (start < half.size()) {
      size_t stop = start + 1;
      while (stop < half.size() && half[stop].real() - half[stop - 1].real() <= tol * std::abs(half[stop - 1])) ++stop;
      std::stable_sort(half.begin() + start, half.begin() + stop,
                       [](const cplx& a, const cplx& b) { return std::fabs(a.imag()) < std::fabs(b.imag()); });
      start = stop;
    }
  };
  sortRuns(upper);
  sortRuns(lower);
  Roots out;
  const size_t pairs = std::min(upper.size(), lower.size());
  for (size_t i = 0; i < pairs; ++i) out.push_back((upper[i] + std::conj(lower[i])) / 2.0);
  out.insert(out.end(), reals.begin(), reals.end());
  return out;
}

// Index of the root nearest to target among all, the real or the complex ones; -1 if none.
enum class Which { any, real, complex };
int nearest(const Roots& from, const cplx& target, Which which) {
  int best = -1;
  double bestDistance = 0;
  for (size_t i = 0; i < from.size(); ++i) {
    if (which == Which::real && !isReal(from[i])) continue;
    if (which == Which::complex && isReal(from[i])) continue;
    const double d = std::abs(from[i] - target);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

// Index of the root closest to the unit circle among the given indices (all when empty).
int closestToCircle(const Roots& p, bool realOnly) {
  int best = -1;
  double bestDistance = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (realOnly && !isReal(p[i])) continue;
    const double d = std::fabs(1 - std::abs(p[i]));
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

cplx take(Roots& r, int i) {
  const cplx c = r[static_cast<size_t>(i)];
  r.erase(r.begin() + i);
  return c;
}

// The nearest root of the kind asked for, or of any kind when there is none of it; the caller
// makes sure from is not empty.
cplx takeNearest(Roots& from, const cplx& target, Which which) {
  int i = nearest(from, target, which);
  if (i < 0) i = nearest(from, target, Which::any);
  return take(from, i);
}

// Coefficients of (1 - r1 x)(1 - r2 x) for two conjugate or two real roots.
void quadratic(const cplx& r1, const cplx& r2, double& c1, double& c2) {
  const cplx s = -r2 - r1;
  const cplx p = (-r1) * (-r2);
  c1 = s.real();
  c2 = p.real();
}

// Pairs poles with zeros into sections; the pole closest to the unit circle goes into the
// last section, its nearest zeros with it.
Cascade toSections(Roots z, Roots p, double k) {
  if (z.size() < p.size()) z.resize(p.size(), 0.0);
  if (p.size() < z.size()) p.resize(z.size(), 0.0);
  const size_t count = (p.size() + 1) / 2;
  if (p.size() % 2) {
    p.push_back(0.0);
    z.push_back(0.0);
  }
  z = conjugatePairsThenReals(z);
  p = conjugatePairsThenReals(p);
  Cascade out(count);
  for (size_t si = count; si-- > 0;) {
    Section& s = out[si];
    s = Section{1, 0, 0, 0, 0};
    const cplx p1 = take(p, closestToCircle(p, false));
    const size_t realPoles = static_cast<size_t>(std::count_if(p.begin(), p.end(), isReal));
    const size_t realZeros = static_cast<size_t>(std::count_if(z.begin(), z.end(), isReal));
    cplx z1, z2, p2;
    if (isReal(p1) && realPoles == 0) {
      // The last real pole, with the nearest real zero, as a first-order section.
      z1 = takeNearest(z, p1, Which::real);
      s.b1 = -z1.real();
      s.a1 = -p1.real();
      continue;
    }
    if (p.size() + 1 == z.size() && !isReal(p1) && realPoles == 1 && realZeros == 1) {
      // One real pole and one real zero remain to be paired with each other: this pair takes
      // a complex zero.
      z1 = takeNearest(z, p1, Which::complex);
      quadratic(z1, std::conj(z1), s.b1, s.b2);
      quadratic(p1, std::conj(p1), s.a1, s.a2);
      continue;
    }
    p2 = isReal(p1) ? take(p, closestToCircle(p, true)) : std::conj(p1);
    quadratic(p1, p2, s.a1, s.a2);
    if (z.empty()) {
      s.b0 = 0;
      s.b2 = 1;
      continue;
    }
    z1 = takeNearest(z, p1, Which::any);
    if (!isReal(z1)) {
      quadratic(z1, std::conj(z1), s.b1, s.b2);
    } else if (!z.empty()) {
      z2 = takeNearest(z, p1, Which::real);
      quadratic(z1, z2, s.b1, s.b2);
    } else {
      // A single zero left: (z^-1 - z1 z^-2), as the polynomial lands at the section's end.
      s.b0 = 0;
      s.b1 = 1;
      s.b2 = -z1.real();
    }
  }
  out[0].b0 *= k;
  out[0].b1 *= k;
  out[0].b2 *= k;
  return out;
}

// Principal square roots of c^2 - w^2, added to and taken from c: the two images of c under
// the low-pass to band transforms.
void bandImages(const Roots& c, double w, Roots& out) {
  Roots minus;
  for (const cplx& x : c) {
    const cplx r = std::sqrt(x * x - w * w);
    out.push_back(x + r);
    minus.push_back(x - r);
  }
  out.insert(out.end(), minus.begin(), minus.end());
}

}  // namespace

Cascade butterworth(int kind, int n, double low, double high, double fs) {
  if (n < 1 || kind < 0 || kind > 3 || !(fs > 0)) return {};
  const double nyquist = fs / 2;
  // Limits of the designs at the ends of the frequency range.
  if (kind == 0 && !(high > 0)) return {};
  if (kind == 1 && !(low > 0)) return {};
  if (kind >= 2 && !(low > 0 && high > low)) return {};
  if (kind == 0 && high >= nyquist) return Cascade{Section{1, 0, 0, 0, 0}};
  if (kind == 2 && high >= nyquist) return butterworth(1, n, low, high, fs);
  if (kind == 3 && high >= nyquist) return butterworth(0, n, low, low, fs);
  if (kind == 1 && low >= nyquist) low = nyquist;  // stops everything but half the rate

  // Analogue prototype: n poles on the left half of the unit circle.
  Roots p;
  for (int m = -n + 1; m < n; m += 2) {
    const double th = M_PI * m / (2.0 * n);
    p.emplace_back(-std::cos(th), -std::sin(th));
  }
  // Edges prewarped for the bilinear transform s = 4 (z - 1) / (z + 1).
  auto warp = [&](double f) { return 2 * 2.0 * std::tan(M_PI * (2 * f / fs) / 2.0); };
  Roots z, zd, pd;
  double k = 1;
  switch (kind) {
    case 0: {
      const double wo = warp(high);
      for (cplx& c : p) c *= wo;
      k = std::pow(wo, n);
      break;
    }
    case 1: {
      const double wo = warp(low);
      k = std::real(1.0 / product(p, 0.0));
      for (cplx& c : p) c = wo / c;
      z.assign(static_cast<size_t>(n), 0.0);
      break;
    }
    case 2: {
      const double lo = warp(low), hi = warp(high);
      const double bw = hi - lo, wo = std::sqrt(lo * hi);
      Roots scaled;
      for (const cplx& c : p) scaled.push_back(c * bw / 2.0);
      Roots images;
      bandImages(scaled, wo, images);
      p = images;
      z.assign(static_cast<size_t>(n), 0.0);
      k = std::pow(bw, n);
      break;
    }
    default: {
      const double lo = warp(low), hi = warp(high);
      const double bw = hi - lo, wo = std::sqrt(lo * hi);
      k = std::real(1.0 / product(p, 0.0));
      Roots inverted;
      for (const cplx& c : p) inverted.push_back((bw / 2) / c);
      Roots images;
      bandImages(inverted, wo, images);
      p = images;
      z.assign(static_cast<size_t>(n), cplx(0, wo));
      z.insert(z.end(), static_cast<size_t>(n), cplx(0, -wo));
      break;
    }
  }
  // Bilinear transform; zeros at infinity go to -1.
  const double fs2 = 4.0;
  for (const cplx& c : z) zd.push_back((fs2 + c) / (fs2 - c));
  for (const cplx& c : p) pd.push_back((fs2 + c) / (fs2 - c));
  while (zd.size() < pd.size()) zd.emplace_back(-1.0, 0.0);
  k *= std::real(product(z, fs2) / product(p, fs2));
  return toSections(zd, pd, k);
}

INT64 padLength(const Cascade& s) {
  INT64 taps = 2 * static_cast<INT64>(s.size()) + 1;
  INT64 b2 = 0, a2 = 0;
  for (const Section& c : s) {
    b2 += c.b2 == 0;
    a2 += c.a2 == 0;
  }
  taps -= std::min(b2, a2);
  return 3 * taps;
}

void steadyStates(const Cascade& s, double* z) {
  // Each section starts where a constant input of the previous sections' gain at 0 Hz leaves
  // it: the solution of z = A z + B of its transposed direct form, solved as a 2 x 2 system
  // by elimination with partial pivoting.
  double scale = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    const Section& c = s[i];
    double m00 = 1 + c.a1, m01 = -1, m10 = c.a2, m11 = 1;
    double r0 = c.b1 - c.a1 * c.b0, r1 = c.b2 - c.a2 * c.b0;
    if (std::fabs(m10) > std::fabs(m00)) {
      std::swap(m00, m10);
      std::swap(m01, m11);
      std::swap(r0, r1);
    }
    double z0 = 0, z1 = 0;
    if (m00 != 0) {
      const double l = m10 * (1 / m00);
      m11 -= l * m01;
      r1 -= l * r0;
      z1 = m11 != 0 ? r1 / m11 : 0;
      z0 = (r0 - m01 * z1) / m00;
    }
    z[2 * i] = scale * z0;
    z[2 * i + 1] = scale * z1;
    const double den = 1 + c.a1 + c.a2;
    scale *= den != 0 ? (c.b0 + c.b1 + c.b2) / den : 0;
  }
}

namespace {

// One record: a coefficient is a value as it is.
struct Ops {
  double* z;
  [[gnu::always_inline]] double splat(double c) const { return c; }
  [[gnu::always_inline]] double load(size_t j) const { return z[j]; }
  [[gnu::always_inline]] void store(size_t j, double v) const { z[j] = v; }
};

template <class Next, class Put>
void runAny(const Cascade& s, double* z, INT64 n, Next next, Put put) {
  sections::runAny(Ops{z}, s, n, next, put);
}

}  // namespace

void run(const Cascade& s, double* values, INT64 n, double* z) {
  runAny(s, z, n, [&](INT64 i) { return values[i]; }, [&](INT64 i, double y) { values[i] = y; });
}

void zeroPhase(const Cascade& s, const double* in, double* out, double* tmp, INT64 n) {
  zeroPhase(s, in, out, tmp, n, padLength(s));
}

void zeroPhase(const Cascade& s, const double* in, double* out, double* tmp, INT64 n, INT64 padding) {
  if (n < 1 || s.empty()) return;
  const size_t count = s.size();
  const INT64 pad = std::clamp<INT64>(padding, 0, n - 1);
  std::vector<double> zi(2 * count), z(2 * count);
  steadyStates(s, zi.data());
  double localTail[128];
  std::vector<double> heapTail;
  double* tail = localTail;
  if (pad > 128) {
    heapTail.resize(static_cast<size_t>(pad));
    tail = heapTail.data();
  }
  const double first = in[0], last = in[n - 1];

  // Forward over the left reflection, the record and the right reflection.
  const double start = pad > 0 ? 2 * first - in[pad] : first;
  for (size_t i = 0; i < 2 * count; ++i) z[i] = zi[i] * start;
  runAny(s, z.data(), pad, [&](INT64 i) { return 2 * first - in[pad - i]; }, [](INT64, double) {});
  runAny(s, z.data(), n, [&](INT64 i) { return in[i]; }, [&](INT64 i, double y) { tmp[i] = y; });
  runAny(s, z.data(), pad, [&](INT64 i) { return 2 * last - in[n - 2 - i]; }, [&](INT64 i, double y) { tail[i] = y; });

  // Backward from the end of the right reflection; the left reflection is not needed.
  const double end = pad > 0 ? tail[pad - 1] : tmp[n - 1];
  for (size_t i = 0; i < 2 * count; ++i) z[i] = zi[i] * end;
  runAny(s, z.data(), pad, [&](INT64 i) { return tail[pad - 1 - i]; }, [](INT64, double) {});
  runAny(s, z.data(), n, [&](INT64 i) { return tmp[n - 1 - i]; }, [&](INT64 i, double y) { out[n - 1 - i] = y; });
}

}  // namespace sos
