// Per-component value statistics of an image: twelve arrays with one element per value of a
// voxel, for the values that are 0 or more and for the negative ones.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

class CSrcDataParam {
 public:
  // All twelve arrays freed, then sized n; 0 for n below 1 or a failed allocation.
  int checkInitParam(int64_t n) {
    cleanData();
    if (n < 1) return 0;
    try {
      const size_t k = static_cast<size_t>(n);
      posMin.assign(k, 0); posMax.assign(k, 0); posRange.assign(k, 0); posCount.assign(k, 0);
      posHasD.assign(k, 0); posHasI.assign(k, 0);
      negMin.assign(k, 0); negMax.assign(k, 0); negRange.assign(k, 0); negCount.assign(k, 0);
      negHasD.assign(k, 0); negHasI.assign(k, 0);
    } catch (const std::exception&) {
      cleanData();
      return 0;
    }
    return 1;
  }
  int cleanData() {
    posMin.clear(); posMax.clear(); posRange.clear(); posCount.clear(); posHasD.clear(); posHasI.clear();
    negMin.clear(); negMax.clear(); negRange.clear(); negCount.clear(); negHasD.clear(); negHasI.clear();
    return 1;
  }

  std::vector<double> posMin, posMax, posRange;
  std::vector<int64_t> posCount;
  std::vector<double> posHasD;
  std::vector<int> posHasI;
  std::vector<double> negMin, negMax, negRange;
  std::vector<int64_t> negCount;
  std::vector<double> negHasD;
  std::vector<int> negHasI;
};

class CSrcDataParamqv : public CSrcDataParam {};
