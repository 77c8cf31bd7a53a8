// The criteria detection's signal primitives.
#include "KbMeCriteriaSignal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

int arithmetricGeometricMean(double a, double b, double& out) {
  if (a * b < 0) return 0;
  // The two means can settle one unit of the last place apart and never meet 1e-16; stop when a
  // step changes neither, and after a bound that the quadratic convergence never needs.
  for (int step = 0; step < 64 && std::fabs(a - b) > 1e-16; ++step) {
    // The product of two large edges overflows where their roots do not.
    const double p = a * b;
    const double a1 = (a + b) / 2;
    const double b1 = std::isfinite(p) ? std::sqrt(p) : std::sqrt(std::fabs(a)) * std::sqrt(std::fabs(b));
    if (a1 == a && b1 == b) break;
    a = a1;
    b = b1;
  }
  out = a;
  return 1;
}

int getGeometricMean(double a, double b, double& out) {
  out = std::pow(a * b, 0.5);
  return 1;
}

int getHarmonicMean(double a, double b, double& out) {
  if (a == 0 || b == 0) return 0;
  const double s = 1.0 / a + 1.0 / b;
  if (s == 0) return 0;
  out = 2.0 / s;
  return 1;
}

int64_t find_crits(const double* x, uint64_t* idx, int* sign, int64_t n) {
  if (!x || !idx || !sign || n <= 0) return -1;
  idx[0] = 0;
  int64_t i = 1;
  while (i < n && x[i] == x[0]) ++i;
  if (i >= n) {
    // No movement at all: the start and the end marker only.
    sign[0] = -1;
    idx[1] = static_cast<uint64_t>(n);
    sign[1] = 1;
    return 1;
  }
  int dir = x[i] > x[0] ? 1 : -1;
  sign[0] = -dir;
  int64_t best = i - 1;
  int64_t j = 0;
  while (i < n) {
    if (dir > 0) {
      for (; i < n && x[i] >= x[best]; ++i)
        if (x[i] > x[best]) best = i;
    } else {
      for (; i < n && x[i] <= x[best]; ++i)
        if (x[i] < x[best]) best = i;
    }
    ++j;
    if (best == i - 1) {
      idx[j] = static_cast<uint64_t>(best);
    } else {
      idx[j] = static_cast<uint64_t>(std::llround((i + best) / 2.0));
      best = i - 1;
    }
    sign[j] = dir;
    dir = -dir;
  }
  if (idx[j] == static_cast<uint64_t>(n)) return j;
  idx[j + 1] = static_cast<uint64_t>(n);
  sign[j + 1] = dir;
  return j + 1;
}

int64_t findNearestNeighbourIndex(int64_t pos, const uint64_t* knots, int64_t count) {
  int64_t found = -1;
  int64_t bestDiff = 0;
  for (int64_t k = 0; k < count; ++k) {
    const int64_t d = pos - static_cast<int64_t>(knots[k]);
    if (d >= 0 && (found < 0 || d < bestDiff)) {
      found = k;
      bestDiff = d;
    }
  }
  return found;
}

void interp1(const uint64_t* knots, uint32_t nKnots, const double* values, uint32_t nOut, double* out) {
  if (nKnots == 0) {
    std::fill(out, out + nOut, DBL_MAX);
    return;
  }
  std::vector<double> slope(nKnots, 0.0), intercept(nKnots, 0.0);
  for (uint32_t k = 0; k + 1 < nKnots; ++k) {
    const double dk = static_cast<double>(knots[k + 1]) - static_cast<double>(knots[k]);
    slope[k] = dk == 0 ? 0.0 : (values[k + 1] - values[k]) / dk;
    intercept[k] = values[k] - static_cast<double>(knots[k]) * slope[k];
  }
  if (nKnots >= 2) {
    slope[nKnots - 1] = slope[nKnots - 2];
    intercept[nKnots - 1] = intercept[nKnots - 2];
  } else {
    intercept[0] = values[0];
  }
  const bool sorted = std::is_sorted(knots, knots + nKnots);
  // On sorted knots a sweep finds the nearest knot at or before t (the first of equal knots).
  int64_t upto = 0, first = -1;
  for (uint32_t t = 0; t < nOut; ++t) {
    int64_t k;
    if (sorted) {
      while (upto < nKnots && knots[upto] <= t) {
        if (first < 0 || knots[upto] != knots[first]) first = upto;
        ++upto;
      }
      k = first;
    } else {
      k = findNearestNeighbourIndex(t, knots, nKnots);
    }
    out[t] = k < 0 ? DBL_MAX : static_cast<double>(t) * slope[k] + intercept[k];
  }
}

void sliding_snr(const double* signal, const double* filtered, double* out, uint32_t n, int window) {
  if (!signal || !filtered || !out || n == 0) return;
  if (window < 2 || static_cast<uint32_t>(window) > n) {
    std::fill(out, out + n, 0.0);
    return;
  }
  const uint32_t w = static_cast<uint32_t>(window);
  const double wd = static_cast<double>(w);
  double noise = 0, energy = 0;
  auto value = [&] {
    const double nw = noise / wd, ew = energy / wd;
    return nw > 0 && ew > 0 ? finiteOrZero(std::sqrt(ew) / nw) : 0.0;
  };
  for (uint32_t k = 0; k < w; ++k) {
    const double d = filtered[k] - signal[k];
    noise += d * d;
    energy += signal[k] * signal[k];
  }
  const uint32_t first = w / 2 - 1;
  uint32_t pos = first;
  out[pos] = value();
  for (uint32_t start = 1; start + w <= n; ++start) {
    const double dOut = filtered[start - 1] - signal[start - 1];
    const double dIn = filtered[start + w - 1] - signal[start + w - 1];
    noise += dIn * dIn - dOut * dOut;
    energy += signal[start + w - 1] * signal[start + w - 1] - signal[start - 1] * signal[start - 1];
    out[++pos] = value();
  }
  for (uint32_t p = pos + 1; p < n; ++p) out[p] = out[pos];
  for (uint32_t p = 0; p < first; ++p) out[p] = out[first];
}

void proportion_filt(double* in, double* out, int64_t n, double proportion, int window) {
  if (!in || !out || n <= 0 || window < 1) return;
  int64_t w = window % 2 == 0 ? window + 1 : window;
  if (w > n) return;
  // A proportion outside 0 to 1 would name a rank outside the window.
  const int64_t r =
      std::clamp<int64_t>(static_cast<int64_t>((w - 1) * proportion + 0.5), 0, w - 1);
  // w + 1 window nodes used as a ring (w in the list, one free), and the two sentinels.
  std::vector<NODE_STRUCT> nodes(static_cast<size_t>(w) + 3);
  NODE_STRUCT* const low = &nodes[static_cast<size_t>(w) + 1];
  NODE_STRUCT* const high = &nodes[static_cast<size_t>(w) + 2];
  low->value = -DBL_MAX;
  high->value = DBL_MAX;
  std::vector<NODE_STRUCT*> order(static_cast<size_t>(w));
  for (int64_t i = 0; i < w; ++i) {
    // A NaN in the first window would leave the list unordered and walk q onto a sentinel.
    if (!std::isfinite(in[i])) in[i] = 0.0;
    nodes[i].value = in[i];
    nodes[i].index = i;
    order[i] = &nodes[i];
  }
  std::stable_sort(order.begin(), order.end(), [](const NODE_STRUCT* a, const NODE_STRUCT* b) { return a->value < b->value; });
  NODE_STRUCT* below = low;
  for (NODE_STRUCT* node : order) {
    below->larger = node;
    node->smaller = below;
    below = node;
  }
  below->larger = high;
  high->smaller = below;
  NODE_STRUCT* q = order[r];
  double b = q->value;
  for (int64_t j = 0; j <= w / 2; ++j) out[j] = finiteOrZero(b);

  const int64_t ring = w + 1;
  NODE_STRUCT* freeNode = &nodes[w];
  int64_t oldest = 0;
  NODE_STRUCT* last = q;  // where the search for the next place starts
  int64_t lastWritten = w / 2;
  for (int64_t k = w; k < n; ++k) {
    if (!std::isfinite(in[k])) {
      in[k] = 0.0;
      continue;
    }
    const double v = in[k];
    // Linked in above every node of its value, walking from the node inserted last.
    NODE_STRUCT* at = last;
    while (at->larger != high && at->larger->value <= v) at = at->larger;
    while (at != low && at->value > v) at = at->smaller;
    NODE_STRUCT* f = freeNode;
    f->value = v;
    f->index = k;
    f->smaller = at;
    f->larger = at->larger;
    at->larger->smaller = f;
    at->larger = f;
    last = f;

    // The balance of the quantile's rank: the new node lies above q when its value is not below b.
    double e = v >= b ? 0.5 : -0.5;
    NODE_STRUCT* leaving = &nodes[oldest];
    if (leaving == q) {
      q = e > 0 ? q->larger : q->smaller;
    } else {
      const bool above = leaving->value > b || (leaving->value == b && val_equals_prop(q, leaving));
      e += above ? -0.5 : 0.5;
      if (e > 0.75) q = q->larger;
      else if (e < -0.75) q = q->smaller;
    }
    leaving->smaller->larger = leaving->larger;
    leaving->larger->smaller = leaving->smaller;
    freeNode = leaving;
    oldest = (oldest + 1) % ring;

    b = q->value;
    lastWritten = k - w / 2;
    out[lastWritten] = finiteOrZero(b);
  }
  for (int64_t j = lastWritten + 1; j < n; ++j) out[j] = finiteOrZero(b);
}

bool val_equals_prop(const NODE_STRUCT* from, const NODE_STRUCT* to) {
  if (!from || !to) return false;
  for (const NODE_STRUCT* p = from->larger; p; p = p->larger)
    if (p == to) return true;
  return false;
}
