// Centred FIR filtering by direct summation or FFT overlap-save.
#include "dsp/filters/FirCentred.h"

#include "dsp/transforms/FourierPlan.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace fir {

double extended(const double* x, INT64 n, INT64 m) {
  if (m >= 0 && m < n) return x[m];
  if (n == 1) return x[0];
  if (m < 0) {
    const INT64 r = std::min(-m, n - 1);
    return 2 * x[0] - x[r];
  }
  const INT64 r = std::min(m - (n - 1), n - 1);
  return 2 * x[n - 1] - x[n - 1 - r];
}

void centredDirect(const double* h, INT64 taps, const double* x, double* out, INT64 n) {
  if (n < 1 || taps < 1) return;
  const INT64 ahead = taps / 2;
  // Output i reads x[i + ahead - taps + 1 ... i + ahead]; inside the record for first <= i < last.
  const INT64 first = std::min(n, taps - 1 - ahead);
  const INT64 last = std::max(first, n - ahead);
  auto edge = [&](INT64 i) {
    double s = 0;
    for (INT64 k = 0; k < taps; ++k) s += h[k] * extended(x, n, i + ahead - k);
    out[i] = s;
  };
  for (INT64 i = 0; i < first; ++i) edge(i);
  for (INT64 i = first; i < last; ++i) {
    const double* p = x + i + ahead;
    double s0 = 0, s1 = 0;
    INT64 k = 0;
    for (; k + 1 < taps; k += 2) {
      s0 += h[k] * p[-k];
      s1 += h[k + 1] * p[-k - 1];
    }
    if (k < taps) s0 += h[k] * p[-k];
    out[i] = s0 + s1;
  }
  for (INT64 i = last; i < n; ++i) edge(i);
}

namespace {

// FFT length with the least work per output sample, or 0 when direct summation is cheaper.
INT64 blockLength(INT64 taps, INT64 n) {
  const double direct = static_cast<double>(taps);
  double best = direct;
  INT64 chosen = 0;
  INT64 cap = 64;
  while (cap < n + taps - 1 && cap < (INT64(1) << 40)) cap *= 2;
  for (INT64 L = 64; L <= cap; L *= 2) {
    if (L < 2 * taps && L < cap) continue;
    const INT64 step = L - taps + 1;
    if (step < 1) continue;
    const INT64 blocks = (n + step - 1) / step;
    // Two real transforms and a spectrum product per block, weighed against taps products
    // per sample; the transforms run at about half the speed of the plain products.
    const double perSample = 2.0 * (5.0 * L * std::log2(static_cast<double>(L)) + 4.0 * L) * blocks /
                             static_cast<double>(n) / 2.0;
    if (perSample < best) {
      best = perSample;
      chosen = L;
    }
  }
  return chosen;
}

}  // namespace

bool centred(const double* h, INT64 taps, const double* x, double* out, INT64 n) {
  if (n < 1 || taps < 1) return true;
  const INT64 L = blockLength(taps, n);
  if (L == 0) {
    centredDirect(h, taps, x, out, n);
    return true;
  }
  CRealFourierPlan plan;
  if (!plan.init(L)) return false;
  const INT64 bins = L / 2 + 1;
  std::vector<double> H, u, w;
  try {
    H.assign(static_cast<size_t>(2 * bins), 0.0);
    u.assign(static_cast<size_t>(2 * bins), 0.0);
    w.assign(static_cast<size_t>(L), 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::copy(h, h + taps, H.begin());
  plan.forward(H.data(), H.data());
  const double scale = 1.0 / static_cast<double>(L);
  for (double& v : H) v *= scale;

  // Overlap-save: block b holds the extended samples from j0 - P on, P = taps - 1 - taps/2,
  // and its circular convolution with h is exact from position taps - 1 on.
  const INT64 ahead = taps / 2;
  const INT64 lead = taps - 1 - ahead;
  const INT64 step = L - taps + 1;
  for (INT64 j0 = 0; j0 < n; j0 += step) {
    const INT64 m0 = j0 - lead;  // record index of u[0]
    const INT64 inLo = std::clamp<INT64>(-m0, 0, L), inHi = std::clamp<INT64>(n - m0, 0, L);
    for (INT64 t = 0; t < inLo; ++t) u[t] = extended(x, n, m0 + t);
    if (inHi > inLo) std::copy(x + m0 + inLo, x + m0 + inHi, u.begin() + inLo);
    for (INT64 t = std::max(inHi, inLo); t < L; ++t) u[t] = extended(x, n, m0 + t);
    plan.forward(u.data(), u.data());
    for (INT64 k = 0; k < bins; ++k) {
      const double ar = u[2 * k], ai = u[2 * k + 1], br = H[2 * k], bi = H[2 * k + 1];
      u[2 * k] = ar * br - ai * bi;
      u[2 * k + 1] = ar * bi + ai * br;
    }
    plan.backward(u.data(), w.data());
    const INT64 count = std::min(step, n - j0);
    std::copy(w.begin() + (taps - 1), w.begin() + (taps - 1 + count), out + j0);
  }
  return true;
}

}  // namespace fir
