// Source coherence sets for the source-network renderer tests: items between two points with
// their values per slice.
#pragma once

#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace srcnettest {

using Point = std::array<double, 3>;

// Appends an item from a to b holding `values`, one a slice.
inline CSrcCohDataqv* addItem(CSrcCohFaceqv& set, Point a, Point b, const std::vector<double>& values) {
  EXPECT_GT(set.addCoherenceData(3, a.data(), b.data(), 0.0, CString("item")), 0);
  CSrcCohDataqv* item = set.getSrcCohData(set.getCohDataPtsTotal() - 1);
  if (!values.empty()) {
    double* p = item->checkInitSrcCoh(static_cast<int64_t>(values.size()), true);
    EXPECT_NE(p, nullptr);
    std::copy(values.begin(), values.end(), p);
  }
  return item;
}

}  // namespace srcnettest
