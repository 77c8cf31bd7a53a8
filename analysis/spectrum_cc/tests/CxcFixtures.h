// Small trial cross-channel datasets for the tests: sized records whose values follow a rule.
#pragma once

#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace cxctest {

using Rule = std::function<double(INT64 r, INT64 c, INT64 t, INT64 f, int kind)>;

// 1000 r + 100 c + 10 t + f, plus 0.25 for the imaginary and 0.5 for the power/phase kind.
inline double defaultRule(INT64 r, INT64 c, INT64 t, INT64 f, int kind) {
  return 1000.0 * r + 100.0 * c + 10.0 * t + f + 0.25 * kind;
}

inline void fill(CSpctmTrlCCDataqv& d, INT64 rows, INT64 columns, INT64 T, INT64 F, bool imaginary, bool powerPhase,
                 const Rule& rule = defaultRule) {
  ASSERT_EQ(d.checkInitSpctmCCData(rows, columns, T, F, true, imaginary, powerPhase, nullptr, nullptr), 1);
  d.setSpctmTimePtFreqPt(T, F, 1);
  for (INT64 r = 0; r < rows; ++r) {
    for (INT64 c = 0; c < columns; ++c) {
      CSpctmChnChnDataqv& rec = d.spctmCC[r][c];
      rec.firstChannel = r;
      rec.secondChannel = c;
      for (int k = 0; k < 3; ++k) {
        double** b = rec.buffer(k);
        if (!b) continue;
        for (INT64 t = 0; t < T; ++t)
          for (INT64 f = 0; f < F; ++f) b[t][f] = rule(r, c, t, f, k);
      }
    }
  }
}

inline bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

inline bool sameBuffer(double** a, double** b, INT64 t, INT64 f) {
  if (!a || !b) return a == b;
  for (INT64 i = 0; i < t; ++i)
    if (std::memcmp(a[i], b[i], static_cast<size_t>(f) * sizeof(double)) != 0) return false;
  return true;
}

}  // namespace cxctest
