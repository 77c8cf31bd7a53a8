// The sorts of doubles and of record pointers, and the k-largest pick.
#include "dsp/algebra/SortItm.h"

#include "dsp/algebra/tests/AlgebraFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Records with the given values, payload index = position; and pointers to them.
struct Records {
  // Sizes `data` once, before any address is taken. A later resize could move the records and
  // leave `p` dangling. The pointers also refer to this object's own `data`, so a copied Records
  // would still point into the original.
  explicit Records(const std::vector<double>& values) : data(values.size()) {
    for (size_t i = 0; i < values.size(); ++i) {
      data[i].m_dValue = values[i];
      data[i].m_nIndex = static_cast<int64_t>(i);
      p.push_back(&data[i]);
    }
  }
  // Reads through `p`, so it shows the order a sort has produced, while `data` keeps the input
  // order.
  std::vector<double> values() const {
    std::vector<double> v;
    for (const CSortDataqv* r : p) v.push_back(r->m_dValue);
    return v;
  }
  // Gives the original position of each record in the current pointer order. An untouched set
  // reads 0, 1, 2 and so on.
  std::vector<int64_t> indexes() const {
    std::vector<int64_t> v;
    for (const CSortDataqv* r : p) v.push_back(r->m_nIndex);
    return v;
  }
  std::vector<CSortDataqv> data;
  std::vector<CSortDataqv*> p;
};

std::vector<double> seeded(int n, uint64_t seed) { return fixtures::uniform(1, n, seed)[0]; }

}  // namespace

TEST(CSortItm, EveryPointerSortOrdersItsRecords) {
  using Sort = std::function<int(CSortDataqv**, int64_t)>;
  // The lambdas in the table capture this object by reference, so it has to outlive `cases`.
  CSortItmqv s;
  struct Case {
    const char* name;
    Sort sort;
    bool descending;
    // False only means that the order of ties is not checked.
    bool stable;
  } cases[] = {
      {"quick", [&](CSortDataqv** p, int64_t n) { return s.sortMin0MaxT_Quick(p, n); }, false, false},
      {"insertion", [&](CSortDataqv** p, int64_t n) { return s.sortMin0MaxT01Pik(p, n); }, false, true},
      {"recipes", [&](CSortDataqv** p, int64_t n) { return s.sortMin0MaxT03(p, n); }, false, false},
      {"gnome, descending", [&](CSortDataqv** p, int64_t n) { return s.sortMax0MinT02(p, n); }, true, true},
  };
  // Random values, many ties, sorted and reversed runs, and the small cases.
  std::vector<std::vector<double>> inputs = {{3, 1, 2, 1}, {}, {5}, {2, 2, 2}, seeded(300, 5)};
  std::vector<double> ties;
  // Rounding down to whole numbers creates the ties: 0.30 gives floor(1.2) = 1 and 0.49 gives
  // floor(1.96) = 1.
  for (double v : seeded(200, 6)) ties.push_back(std::floor(4 * v));
  inputs.push_back(ties);
  std::vector<double> up(100), down(100);
  // One pass fills both runs: i = 0 sets up[0] and down[99] to 0, and i = 99 sets up[99] and
  // down[0] to 99.
  for (int i = 0; i < 100; ++i) up[i] = down[99 - i] = i;
  inputs.push_back(up);
  inputs.push_back(down);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::vector<double>& in : inputs) {
      SCOPED_TRACE(in.size());
      // Built afresh for each sort and input, so no sort is handed the pointer order left by
      // another.
      Records r(in);
      std::vector<CSortDataqv>* before = &r.data;
      // The empty input goes through here too: a count of 0 must still return 1.
      EXPECT_EQ(c.sort(r.p.data(), static_cast<int64_t>(r.p.size())), 1);
      std::vector<double> expect = in;
      if (c.descending) {
        std::stable_sort(expect.begin(), expect.end(), std::greater<double>());
      } else {
        std::stable_sort(expect.begin(), expect.end());
      }
      // Compares values only, so two swapped ties would pass here. The index check below is what
      // tells them apart.
      EXPECT_EQ(r.values(), expect);
      for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ((*before)[i].m_dValue, in[i]);  // records stay put
      if (c.stable) {
        // Equal values keep their order: indexes rise within each run.
        for (size_t i = 1; i < r.p.size(); ++i) {
          // Comparing neighbours is enough, since equal values are adjacent once sorted. In {3, 1,
          // 2, 1} the two 1s carry indexes 1 and 3 and must come out in that order.
          if (r.p[i]->m_dValue == r.p[i - 1]->m_dValue) {
            EXPECT_LT(r.p[i - 1]->m_nIndex, r.p[i]->m_nIndex);
          }
        }
      }
    }
  }
}

TEST(CSortItm, PlaceholderPointerSortsLeaveTheOrderAlone) {
  // The cocktail sort and the descending bubble sort of record pointers are placeholders: they
  // report success and move nothing (the bubble sort of doubles does sort).
  CSortItmqv s;
  // Neither ascending nor descending, so a real sort in either direction would change it.
  const std::vector<double> in = {3, 1, 2, 1, 5};
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    Records r(in);
    const int result = which == 0 ? s.sortMin0MaxT02Cocktail(r.p.data(), static_cast<int64_t>(r.p.size()))
                                  : s.sortMax0MinT01Sam(r.p.data(), static_cast<int64_t>(r.p.size()));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(r.values(), in);
    // The two 1s could trade places without changing the values; the indexes would show it.
    EXPECT_EQ(r.indexes(), (std::vector<int64_t>{0, 1, 2, 3, 4}));
  }
}

TEST(CSortItm, QuickSortStaysShallowOnLongRuns) {
  // A million records of only two values: a partition that recursed into its left part each
  // time would nest about n/2 deep here.
  std::vector<double> v(1000000);
  // 7919 is odd, so the product has the parity of i and the values alternate 0, 1, 0, 1, with half
  // a million of each.
  for (size_t i = 0; i < v.size(); ++i) v[i] = (i * 7919) % 2;
  Records r(v);
  CSortItmqv s;
  // Returning at all is part of the check: recursion nested about n/2 deep could exhaust the stack
  // and end the whole test process.
  ASSERT_EQ(s.sortMin0MaxT_Quick(r.p.data(), static_cast<int64_t>(r.p.size())), 1);
  EXPECT_TRUE(std::is_sorted(r.p.begin(), r.p.end(),
                             [](const CSortDataqv* a, const CSortDataqv* b) { return a->m_dValue < b->m_dValue; }));
  // Needs its own records, because the pointers in `r` are already sorted. The order just verified
  // in `r` then serves as the reference.
  Records q(v);
  ASSERT_EQ(s.sortMin0MaxT03(q.p.data(), static_cast<int64_t>(q.p.size())), 1);
  EXPECT_EQ(q.values(), r.values());
}

TEST(CSortItm, DoubleSortsAndTheKeyedHeapSort) {
  CSortItmqv s;
  double a[] = {1, 3, 2};
  EXPECT_EQ(s.sortMax0MinT01Sam(a, 3), 1);
  EXPECT_EQ(std::vector<double>(a, a + 3), (std::vector<double>{3, 2, 1}));
  double b[] = {2, 2};
  EXPECT_EQ(s.sortMax0MinT01Sam(b, 2), 1);
  std::vector<double> r = seeded(101, 7), sorted = r;
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> c = r;
  EXPECT_EQ(s.sortMin0MaxT01Pik(c.data(), 101), 1);
  EXPECT_EQ(c, sorted);
  // Restores the unsorted values; otherwise the bubble sort would be given the finished output of
  // the sort before it.
  c = r;
  EXPECT_EQ(s.sortMin0MaxT04Bubble(c.data(), 101), 1);
  EXPECT_EQ(c, sorted);
  // A null array or a count of 0 is refused here, whereas the pointer sorts above report success
  // for an empty input.
  EXPECT_EQ(s.sortMin0MaxT04Bubble(nullptr, 3), 0);
  EXPECT_EQ(s.sortMin0MaxT04Bubble(c.data(), 0), 0);

  // Key 5 appears twice with different values, 0.5 and 0.55, to see that each value travels with
  // its key.
  int64_t keys[] = {5, -2, 9, 0, 5, 3};
  double values[] = {0.5, -0.2, 0.9, 0.0, 0.55, 0.3};
  EXPECT_EQ(s.hpsortd(6, keys, values), 1);
  EXPECT_EQ(std::vector<int64_t>(keys, keys + 6), (std::vector<int64_t>{-2, 0, 3, 5, 5, 9}));
  EXPECT_EQ(values[0], -0.2);
  EXPECT_EQ(values[2], 0.3);
  EXPECT_EQ(values[5], 0.9);
  // Either order of the two values under key 5 is accepted, so the minimum and maximum of slots 3
  // and 4 are compared instead of the slots themselves.
  EXPECT_EQ(std::min(values[3], values[4]), 0.5);
  EXPECT_EQ(std::max(values[3], values[4]), 0.55);
  int64_t one[] = {4};
  double oneValue[] = {1.5};
  EXPECT_EQ(s.hpsortd(1, one, oneValue), 0);
  EXPECT_EQ(one[0], 4);
  // Only n = 1 is "nothing to do"; an empty or negative count is a sort like any other.
  EXPECT_EQ(s.hpsortd(0, one, oneValue), 1);
  EXPECT_EQ(s.hpsortd(-3, one, oneValue), 1);
  EXPECT_EQ(one[0], 4);
  EXPECT_EQ(oneValue[0], 1.5);
}

TEST(CMPickQuickqv, PreparationKeepsOrRebuildsTheRecords) {
  CMPickQuickqv pick;
  // The number to pick must be at least 1 and smaller than the number of records: 5 of 5, 0 of 5
  // and 1 of 0 are all refused, 2 of 5 is accepted.
  EXPECT_EQ(pick.checkInitPickData(5, 5), 0);
  EXPECT_EQ(pick.checkInitPickData(5, 0), 0);
  EXPECT_EQ(pick.checkInitPickData(0, 1), 0);
  EXPECT_EQ(pick.pickBigValRaw(), 0);
  ASSERT_EQ(pick.checkInitPickData(5, 2), 1);
  CMPickData* first = pick.m_ppData[0];
  // Marks the record. An allocator may hand out the same address again, so the pointer alone would
  // not prove that the record was kept.
  first->m_dValue = 3;
  ASSERT_EQ(pick.checkInitPickData(5, 2), 1);
  EXPECT_EQ(pick.m_ppData[0], first);
  EXPECT_EQ(pick.m_ppData[0]->m_dValue, 3);
  ASSERT_EQ(pick.checkInitPickData(6, 2), 1);
  EXPECT_EQ(pick.m_nData, 6);
  // The 3 written above is gone: a changed size gives zeroed records, so callers must fill them
  // again.
  for (int64_t i = 0; i < 6; ++i) EXPECT_EQ(pick.m_ppData[i]->m_dValue, 0.0);
  EXPECT_EQ(pick.cleanPickData(), 1);
  EXPECT_EQ(pick.m_ppData, nullptr);
  EXPECT_EQ(pick.m_nPick, 0);
}

TEST(CMPickQuickqv, PicksTheLargestRawAndAbsoluteValues) {
  CMPickQuickqv pick;
  ASSERT_EQ(pick.checkInitPickData(5, 2), 1);
  const double values[] = {-5, 1, 4, -2, 3};
  for (int i = 0; i < 5; ++i) {
    pick.m_ppData[i]->m_dValue = values[i];
    // The index is set to the position because the tie and copy checks below use it as a subscript
    // into the records.
    pick.m_ppData[i]->m_nIndex = i;
  }
  // Sorts the two picks, since their order within m_ppPick is not part of the check. It reads
  // `pick` by reference, so it reflects the latest pick call.
  auto picked = [&] {
    std::vector<double> v = {pick.m_ppPick[0]->m_dValue, pick.m_ppPick[1]->m_dValue};
    std::sort(v.begin(), v.end());
    return v;
  };
  ASSERT_EQ(pick.pickBigValAbs(), 1);
  // Magnitudes decide, 5 and 4 being the largest, but the records keep their sign, so -5 is
  // returned as it is.
  EXPECT_EQ(picked(), (std::vector<double>{-5, 4}));
  ASSERT_EQ(pick.pickBigValRaw(), 1);
  EXPECT_EQ(picked(), (std::vector<double>{3, 4}));

  // Equal values: the earlier record stays.
  for (int i = 0; i < 5; ++i) pick.m_ppData[i]->m_dValue = 1;
  ASSERT_EQ(pick.pickBigValRaw(), 1);
  // Two different records can only have indexes summing to 1 if they are 0 and 1, the first two.
  EXPECT_EQ(pick.m_ppPick[0]->m_nIndex + pick.m_ppPick[1]->m_nIndex, 1);

  // A copy owns its records, and its picks point into them.
  CMPickQuickqv copy(pick);
  ASSERT_EQ(copy.m_nData, 5);
  EXPECT_NE(copy.m_ppData[0], pick.m_ppData[0]);
  // The copy's pick must be its own record at the same position, not a pointer back into `pick`.
  EXPECT_EQ(copy.m_ppPick[0], copy.m_ppData[pick.m_ppPick[0]->m_nIndex]);
}

TEST(CSortDataqv, ResetAndDestruction) {
  CSortDataqv d;
  d.m_dValue = 2;
  d.m_nPayload[3] = 9;
  EXPECT_EQ(d.reset(), 1);
  EXPECT_EQ(d.m_dValue, 0.0);
  EXPECT_EQ(d.m_nPayload[3], 0);
  // Checked at compile time, so a field that changes the record's size stops the build.
  static_assert(sizeof(CSortDataqv) == 7 * 8, "seven 64-bit words");
  CSortDataqvList list;
  EXPECT_EQ(list.m_nCount, 0);
}
