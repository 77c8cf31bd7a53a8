// Median selection.
#include "dsp/filters/RtfMedian.h"

#include <utility>

// Needs 0 <= k < n. Each pass partitions l ... m around the value at k and keeps the side that
// holds rank k. For {3, 1, 2} and k = 1, pivot 1 gives {1, 3, 2} and l = 1, then pivot 3 gives {1,
// 2, 3} and m = 1, so the result is 2.
double CRtfMedian::kth_smallest(double a[], int n, int k) {
  int l = 0, m = n - 1;
  while (l < m) {
    const double x = a[k];
    int i = l, j = m;
    do {
      while (a[i] < x) ++i;
      while (x < a[j]) --j;
      if (i <= j) {
        std::swap(a[i], a[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // When j < k < i, both tests fire, the range becomes empty and a[k] is final.
    if (j < k) l = i;
    if (k < i) m = j;
  }
  return a[k];
}

double CRtfMedian::medianWirth(double a[], int n) { return kth_smallest(a, n, n % 2 ? n / 2 : n / 2 - 1); }

double CRtfMedian::quick_select(double a[], int n) {
  int low = 0, high = n - 1;
  const int median = (low + high) / 2;
  for (;;) {
    if (high <= low) return a[median];
    if (high == low + 1) {
      if (a[low] > a[high]) std::swap(a[low], a[high]);
      return a[median];
    }
    // Median of three into a[low], the middle element next to it.
    const int middle = (low + high) / 2;
    if (a[middle] > a[high]) std::swap(a[middle], a[high]);
    if (a[low] > a[high]) std::swap(a[low], a[high]);
    if (a[middle] > a[low]) std::swap(a[middle], a[low]);
    // The smallest of the three at low + 1 stops the downward scan and the largest at high stops
    // the upward one, so neither scan needs a bounds check.
    std::swap(a[middle], a[low + 1]);
    int ll = low + 1, hh = high;
    for (;;) {
      do ++ll;
      while (a[low] > a[ll]);
      do --hh;
      while (a[hh] > a[low]);
      if (hh < ll) break;
      std::swap(a[ll], a[hh]);
    }
    // Puts the pivot at its final rank hh; if that is the median, both updates below empty the
    // range.
    std::swap(a[low], a[hh]);
    if (hh <= median) low = ll;
    if (hh >= median) high = hh - 1;
  }
}

double CRtfMedian::torben(double m[], int n) {
  double min = m[0], max = m[0];
  for (int i = 1; i < n; ++i) {
    if (m[i] < min) min = m[i];
    if (m[i] > max) max = m[i];
  }
  const int half = (n + 1) / 2;
  int less = 0, greater = 0, equal = 0;
  double guess = 0, maxltguess = 0, mingtguess = 0;
  for (;;) {
    guess = (min + max) / 2;
    less = greater = equal = 0;
    maxltguess = min;
    mingtguess = max;
    for (int i = 0; i < n; ++i) {
      if (m[i] < guess) {
        ++less;
        if (m[i] > maxltguess) maxltguess = m[i];
      } else if (m[i] > guess) {
        ++greater;
        if (m[i] < mingtguess) mingtguess = m[i];
      } else {
        ++equal;
      }
    }
    if (less <= half && greater <= half) break;
    // Narrows to an element actually present, not to guess. For {1, 2, 3, 10}, guess 5.5 has three
    // values below, so max becomes 3; the next guess, 2, is the result.
    if (less > greater) max = maxltguess;
    else min = mingtguess;
  }
  if (less >= half) return maxltguess;
  if (less + equal >= half) return guess;
  return mingtguess;
}

double CRtfMedian::quickMedianStd(std::vector<double>& v) {
  if (v.empty()) return 0;
  return quick_select(v.data(), static_cast<int>(v.size()));
}
