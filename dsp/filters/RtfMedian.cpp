// Median selection.
#include "dsp/filters/RtfMedian.h"

#include <algorithm>

double CRtfMedian::quickMedianStd(std::vector<double>& v) {
  if (v.empty()) return 0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>((v.size() - 1) / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}
