// Small sensor coherence datasets for the tests: sized cells whose values follow a rule.
#pragma once

#include "analysis/channel_coherence/SnsCohData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace cohtest {

using Rule = std::function<double(INT64 r, INT64 c, INT64 t)>;

// 100 r + 10 c + t.
inline double defaultRule(INT64 r, INT64 c, INT64 t) { return 100.0 * r + 10.0 * c + t; }

// ASSERT_EQ needs a void function and leaves just this one when it fails, so a caller carries on
// with an unfilled dataset.
inline void fill(CSnsCohDataqv& d, INT64 rows, INT64 cols, INT64 T, const Rule& rule = defaultRule) {
  ASSERT_EQ(d.checkInitSnsCohData(rows, cols, T, true), 1);
  for (INT64 r = 0; r < rows; ++r) {
    for (INT64 c = 0; c < cols; ++c) {
      CWavChnlChnlDataqv& cell = d.matrices[r][c];
      // Channel numbers are twice the index, which keeps the two apart in a test: cell (1, 2) has
      // channels 2 and 4.
      cell.rowChannel = 2 * r;
      cell.colChannel = 2 * c;
      for (INT64 t = 0; t < T; ++t) cell.data[t] = rule(r, c, t);
    }
  }
}

// Sizes and the presence of cells are compared first, so the loops can index both datasets alike.
// Names and selections are not compared.
inline bool sameValues(const CSnsCohData& a, const CSnsCohData& b) {
  if (a.rowTotal != b.rowTotal || a.columnTotal != b.columnTotal || a.timeTotal != b.timeTotal) return false;
  if ((a.matrices == nullptr) != (b.matrices == nullptr)) return false;
  for (INT64 r = 0; a.matrices && r < a.rowTotal; ++r) {
    for (INT64 c = 0; c < a.columnTotal; ++c) {
      const CWavChnlChnlDataqv &x = a.matrices[r][c], &y = b.matrices[r][c];
      if (x.count != y.count || x.rowChannel != y.rowChannel || x.colChannel != y.colChannel ||
          x.combineCode != y.combineCode || x.bkCount != y.bkCount)
        return false;
      // A bytewise comparison: a NaN equals the same NaN, while 0.0 and -0.0 differ.
      if (x.data && std::memcmp(x.data, y.data, static_cast<size_t>(x.count) * sizeof(double)) != 0) return false;
      if (x.bkData && std::memcmp(x.bkData, y.bkData, static_cast<size_t>(x.bkCount) * sizeof(double)) != 0) return false;
    }
  }
  return true;
}

}  // namespace cohtest
