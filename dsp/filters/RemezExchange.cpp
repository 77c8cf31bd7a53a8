// Parks-McClellan exchange steps on plain arrays.
#include "dsp/filters/RemezExchange.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace remezx {

INT64 coefficientCount(INT64 numTaps, bool symmetric) {
  return numTaps / 2 + ((symmetric && numTaps % 2) ? 1 : 0);
}

namespace {

double gridStep(INT64 r, INT64 gridDensity) { return 0.5 / (static_cast<double>(r) * static_cast<double>(gridDensity)); }

INT64 bandPoints(double low, double high, double delf) {
  return static_cast<INT64>(std::floor((high - low) / delf + 0.5));
}

}  // namespace

INT64 gridPoints(INT64 r, INT64 numBands, const double* edges, bool symmetric, INT64 gridDensity) {
  if (r < 1 || gridDensity < 1 || numBands < 1 || !edges) return -1;
  for (INT64 i = 0; i < 2 * numBands; ++i) {
    if (!(edges[i] >= 0 && edges[i] <= 0.5)) return -1;
    if (i > 0 && edges[i] < edges[i - 1]) return -1;
  }
  const double delf = gridStep(r, gridDensity);
  INT64 total = 0;
  for (INT64 b = 0; b < numBands; ++b) {
    double low = edges[2 * b];
    if (b == 0 && !symmetric && delf > low) low = delf;
    const INT64 k = bandPoints(low, edges[2 * b + 1], delf);
    if (k < 1) return -1;
    total += k;
  }
  return total;
}

INT64 denseGrid(INT64 r, INT64 numTaps, INT64 numBands, const double* edges, const double* des, const double* weights,
                bool symmetric, INT64 gridDensity, double* grid, double* D, double* W, INT64 capacity) {
  const INT64 total = gridPoints(r, numBands, edges, symmetric, gridDensity);
  if (total < 1 || total > capacity) return -1;
  const double delf = gridStep(r, gridDensity);
  INT64 j = 0;
  for (INT64 b = 0; b < numBands; ++b) {
    double f = edges[2 * b];
    if (b == 0 && !symmetric && delf > f) f = delf;
    const double high = edges[2 * b + 1];
    const INT64 k = bandPoints(f, high, delf);
    const double slope = k > 1 ? (des[2 * b + 1] - des[2 * b]) / static_cast<double>(k - 1) : 0.0;
    for (INT64 i = 0; i < k; ++i) {
      D[j] = des[2 * b] + static_cast<double>(i) * slope;
      W[j] = weights[b];
      grid[j] = f;
      f += delf;
      ++j;
    }
    grid[j - 1] = high;
  }
  if (!symmetric && numTaps % 2 && grid[j - 1] > 0.5 - delf) grid[j - 1] = 0.5 - delf;
  return j;
}

void initialGuess(INT64 r, INT64 gridSize, int* ext) {
  for (INT64 i = 0; i <= r; ++i) ext[i] = static_cast<int>(i * (gridSize - 1) / r);
}

double caseFactor(double f, INT64 numTaps, bool symmetric) {
  const bool odd = numTaps % 2 != 0;
  if (symmetric) return odd ? 1.0 : std::cos(M_PI * f);
  return odd ? std::sin(2 * M_PI * f) : std::sin(M_PI * f);
}

int adjust(INT64 gridSize, const double* grid, double* D, double* W, INT64 numTaps, bool symmetric,
           bool differentiator) {
  if (differentiator) {
    for (INT64 j = 0; j < gridSize; ++j)
      if (grid[j] == 0) return -1;
    // The desired value is the slope and becomes slope x f: weighting alone would design a flat
    // band, not a derivative. The error is weighed relative to the rising response.
    for (INT64 j = 0; j < gridSize; ++j) {
      if (D[j] > 0.0001) W[j] /= grid[j];
      D[j] *= grid[j];
    }
  }
  if (symmetric && numTaps % 2) return 1;
  for (INT64 j = 0; j < gridSize; ++j) {
    const double c = caseFactor(grid[j], numTaps, symmetric);
    D[j] /= c;
    W[j] *= c;
  }
  return 1;
}

bool calcParms(INT64 r, const int* ext, INT64 gridSize, const double* grid, const double* D, const double* W,
               double* ad, double* x, double* y) {
  for (INT64 i = 0; i <= r; ++i) {
    if (ext[i] < 0 || ext[i] >= gridSize) return false;
    x[i] = std::cos(2 * M_PI * grid[ext[i]]);
  }
  // The products of the barycentric weights in interleaved passes, so that a long filter's
  // running product neither overflows nor underflows.
  const INT64 ld = (r - 1) / 15 + 1;
  for (INT64 i = 0; i <= r; ++i) {
    double denom = 1.0;
    const double xi = x[i];
    for (INT64 j = 0; j < ld; ++j)
      for (INT64 k = j; k <= r; k += ld)
        if (k != i) denom *= 2.0 * (xi - x[k]);
    if (std::fabs(denom) < 0.00001) denom = 0.00001;
    ad[i] = 1.0 / denom;
  }
  double numer = 0, denom = 0, sign = 1;
  for (INT64 i = 0; i <= r; ++i) {
    const double w = W[ext[i]];
    if (w == 0) return false;
    numer += ad[i] * D[ext[i]];
    denom += sign * ad[i] / w;
    sign = -sign;
  }
  if (denom == 0) return false;
  const double delta = numer / denom;
  sign = 1;
  for (INT64 i = 0; i <= r; ++i) {
    y[i] = D[ext[i]] - sign * delta / W[ext[i]];
    sign = -sign;
  }
  return true;
}

bool amplitude(double f, INT64 r, const double* ad, const double* x, const double* y, double& a) {
  const double xc = std::cos(2 * M_PI * f);
  double numer = 0, denom = 0;
  for (INT64 i = 0; i <= r; ++i) {
    const double d = xc - x[i];
    if (std::fabs(d) < 1e-7) {
      a = y[i];
      return true;
    }
    const double c = ad[i] / d;
    denom += c;
    numer += c * y[i];
  }
  if (denom == 0) {
    a = 1;
    return false;
  }
  a = numer / denom;
  return true;
}

namespace {

using V4 = double __attribute__((vector_size(32)));
constexpr int kBlock = 8;

// Numerators, denominators and the nearest extremal distance of the barycentric sums at the
// cosines xc of kBlock grid points, each summed in extremal order as amplitude sums it.
__attribute__((always_inline)) inline void barycentricBlockBody(const double* xc, INT64 r, const double* ad,
                                                                const double* x, const double* y, double* numer,
                                                                double* denom, double* nearest) {
  V4 x0, x1;
  for (int k = 0; k < 4; ++k) {
    x0[k] = xc[k];
    x1[k] = xc[k + 4];
  }
  V4 n0 = {}, n1 = {}, d0 = {}, d1 = {};
  V4 m0 = {HUGE_VAL, HUGE_VAL, HUGE_VAL, HUGE_VAL}, m1 = m0;
  for (INT64 j = 0; j <= r; ++j) {
    const double xj = x[j], aj = ad[j], yj = y[j];
    const V4 e0 = x0 - xj, e1 = x1 - xj;
    const V4 a0 = e0 < 0 ? -e0 : e0, a1 = e1 < 0 ? -e1 : e1;
    m0 = a0 < m0 ? a0 : m0;
    m1 = a1 < m1 ? a1 : m1;
    const V4 c0 = aj / e0, c1 = aj / e1;
    d0 += c0;
    d1 += c1;
    n0 += c0 * yj;
    n1 += c1 * yj;
  }
  for (int k = 0; k < 4; ++k) {
    numer[k] = n0[k];
    numer[k + 4] = n1[k];
    denom[k] = d0[k];
    denom[k + 4] = d1[k];
    nearest[k] = m0[k];
    nearest[k + 4] = m1[k];
  }
}

// The body built for AVX2 and for the SSE2 that every x86-64 has, chosen when called (not by an
// indirect function, whose resolver would run before a sanitizer's run-time starts).
__attribute__((target("avx2"))) void barycentricBlockAvx2(const double* xc, INT64 r, const double* ad,
                                                          const double* x, const double* y, double* numer,
                                                          double* denom, double* nearest) {
  barycentricBlockBody(xc, r, ad, x, y, numer, denom, nearest);
}

void barycentricBlockBase(const double* xc, INT64 r, const double* ad, const double* x, const double* y,
                          double* numer, double* denom, double* nearest) {
  barycentricBlockBody(xc, r, ad, x, y, numer, denom, nearest);
}

void barycentricBlock(const double* xc, INT64 r, const double* ad, const double* x, const double* y, double* numer,
                      double* denom, double* nearest) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2)
    barycentricBlockAvx2(xc, r, ad, x, y, numer, denom, nearest);
  else
    barycentricBlockBase(xc, r, ad, x, y, numer, denom, nearest);
}

}  // namespace

bool calcError(INT64 r, const double* ad, const double* x, const double* y, INT64 gridSize, const double* grid,
               const double* D, const double* W, double* E) {
  // Blocks of grid points share each pass over the extremals, so the divisions of different
  // points run side by side. A point on an extremal is evaluated on its own.
  INT64 i = 0;
  for (; i + kBlock <= gridSize; i += kBlock) {
    double xc[kBlock], numer[kBlock], denom[kBlock], nearest[kBlock];
    for (int k = 0; k < kBlock; ++k) xc[k] = std::cos(2 * M_PI * grid[i + k]);
    barycentricBlock(xc, r, ad, x, y, numer, denom, nearest);
    for (int k = 0; k < kBlock; ++k) {
      double a = 0;
      if (nearest[k] < 1e-7) {
        if (!amplitude(grid[i + k], r, ad, x, y, a)) return false;
      } else {
        if (denom[k] == 0) return false;
        a = numer[k] / denom[k];
      }
      E[i + k] = (D[i + k] - a) * W[i + k];
    }
  }
  for (; i < gridSize; ++i) {
    double a;
    if (!amplitude(grid[i], r, ad, x, y, a)) return false;
    E[i] = (D[i] - a) * W[i];
  }
  return true;
}

int search(INT64 r, int* ext, int* found, INT64 maxFound, INT64 gridSize, const double* E) {
  if (gridSize < 2) return -2;
  const INT64 limit = maxFound > 0 ? std::min(maxFound, gridSize) : gridSize;
  INT64 k = 0;
  auto add = [&](INT64 i) {
    if (k >= limit) return false;
    found[k++] = static_cast<int>(i);
    return true;
  };
  if ((E[0] > 0 && E[0] > E[1]) || (E[0] < 0 && E[0] < E[1]))
    if (!add(0)) return -3;
  for (INT64 i = 1; i < gridSize - 1; ++i)
    if ((E[i] >= E[i - 1] && E[i] > E[i + 1] && E[i] > 0) || (E[i] <= E[i - 1] && E[i] < E[i + 1] && E[i] < 0))
      if (!add(i)) return -3;
  const INT64 last = gridSize - 1;
  if ((E[last] > 0 && E[last] > E[last - 1]) || (E[last] < 0 && E[last] < E[last - 1]))
    if (!add(last)) return -3;
  if (k < r + 1) return -2;

  // Drop candidates one at a time: the smallest one up to the first pair that does not
  // alternate, or, when all alternate and one is in excess, the smaller of the two ends.
  while (k > r + 1) {
    bool up = E[found[0]] > 0;
    bool alternating = true;
    INT64 l = 0;
    for (INT64 j = 1; j < k; ++j) {
      if (std::fabs(E[found[j]]) < std::fabs(E[found[l]])) l = j;
      if (up && E[found[j]] < 0) {
        up = false;
      } else if (!up && E[found[j]] > 0) {
        up = true;
      } else {
        alternating = false;
        break;
      }
    }
    if (alternating && k - (r + 1) == 1) l = std::fabs(E[found[k - 1]]) < std::fabs(E[found[0]]) ? k - 1 : 0;
    for (INT64 j = l; j < k - 1; ++j) found[j] = found[j + 1];
    --k;
  }
  for (INT64 i = 0; i <= r; ++i) ext[i] = found[i];
  return 1;
}

bool isDone(INT64 r, const int* ext, INT64 gridSize, const double* E) {
  double lo = 0, hi = 0;
  for (INT64 i = 0; i <= r; ++i) {
    if (ext[i] < 0 || ext[i] >= gridSize) return false;
    const double e = std::fabs(E[ext[i]]);
    if (i == 0 || e < lo) lo = e;
    if (i == 0 || e > hi) hi = e;
  }
  return hi != 0 && (hi - lo) / hi < 0.0001;
}

bool findTaps(INT64 numTaps, bool symmetric, INT64 r, const double* ad, const double* x, const double* y, double* A) {
  const double n = static_cast<double>(numTaps);
  for (INT64 i = 0; i <= numTaps / 2; ++i) {
    const double f = static_cast<double>(i) / n;
    double a;
    if (!amplitude(f, r, ad, x, y, a)) return false;
    A[i] = a * caseFactor(f, numTaps, symmetric);
  }
  return true;
}

void freqSample(const double* A, double* h, INT64 N, bool symmetric) {
  // cos and sin of k t with t = 2 pi (n - M) / N and M = (N - 1) / 2: k (2n - N + 1) is an
  // integer multiple of pi / N, so one table of 2N angles serves every term.
  const INT64 period = 2 * N;
  std::vector<double> c(static_cast<size_t>(period)), s(static_cast<size_t>(period));
  for (INT64 j = 0; j < period; ++j) {
    c[j] = std::cos(M_PI * static_cast<double>(j) / static_cast<double>(N));
    s[j] = std::sin(M_PI * static_cast<double>(j) / static_cast<double>(N));
  }
  auto at = [&](INT64 k, INT64 n) {
    INT64 m = (k * (2 * n - N + 1)) % period;
    if (m < 0) m += period;
    return m;
  };
  const double M = (static_cast<double>(N) - 1) / 2;
  const INT64 upper = N % 2 ? (N - 1) / 2 : N / 2 - 1;
  for (INT64 n = 0; n < N; ++n) {
    double v = 0;
    if (symmetric) {
      v = A[0];
      for (INT64 k = 1; k <= upper; ++k) v += 2 * A[k] * c[at(k, n)];
    } else {
      if (N % 2 == 0) v = A[N / 2] * std::sin(M_PI * (static_cast<double>(n) - M));
      for (INT64 k = 1; k <= upper; ++k) v += 2 * A[k] * s[at(k, n)];
    }
    h[n] = v / static_cast<double>(N);
  }
}

}  // namespace remezx
