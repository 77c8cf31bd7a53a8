// The marked-point sort: keys, descending result, the order of equal values, and long sorted
// lists that must not exhaust the stack.
#include "core/markers/QuickSortMkClTrg.h"

#include "core/markers/MarkerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace {

// The recursive quick sort whose order stored classes follow, written plainly: last element
// as pivot, elements not greater than it moved in order to the front, left then right.
void referenceSort(std::vector<std::pair<double, int>>& a, int lo, int hi) {
  while (lo < hi) {
    const double pivot = a[hi].first;
    int store = lo;
    for (int j = lo; j < hi; ++j) {
      if (!(a[j].first > pivot)) std::swap(a[store++], a[j]);
    }
    std::swap(a[store], a[hi]);
    referenceSort(a, lo, store - 1);
    lo = store + 1;
  }
}

// Points whose trial is the value to sort and whose channel records the original position.
void fill(CMarkerDataqv& m, const std::vector<int>& trials) {
  for (size_t i = 0; i < trials.size(); ++i) {
    auto* p = new MarkTrigClass;
    p->trial = trials[i];
    p->channel = static_cast<int>(i);
    p->ptBegin = 1000 - static_cast<__int64>(i);
    m.m_arrMarkPts.Add(p);
  }
}

std::vector<int> channels(const CMarkerDataqv& m) {
  std::vector<int> out;
  for (void* v : m.m_arrMarkPts) out.push_back(static_cast<MarkTrigClass*>(v)->channel);
  return out;
}

std::vector<int> expectedOrder(const std::vector<int>& trials) {
  std::vector<std::pair<double, int>> a;
  for (size_t i = 0; i < trials.size(); ++i) a.emplace_back(trials[i], static_cast<int>(i));
  referenceSort(a, 0, static_cast<int>(a.size()) - 1);
  std::vector<int> out;
  for (size_t i = a.size(); i-- > 0;) out.push_back(a[i].second);
  return out;
}

}  // namespace

TEST(CQuickSortMkClTrg, SortsDescendingByTheKeyAndKeepsTheCurrentPoint) {
  CMarkerDataqv m;
  fill(m, {3, 1, 2});
  m.m_nCurrentPt = 2;
  EXPECT_EQ(m.sort(0), 1);
  EXPECT_EQ(channels(m), (std::vector<int>{0, 2, 1}));  // trials 3, 2, 1
  EXPECT_EQ(m.m_nSortKey, 0);
  EXPECT_EQ(m.m_nCurrentPt, 2);
  // Key 99 sorts by the begin sample (1000, 999, 998: already descending).
  EXPECT_EQ(CQuickSortMkClTrg::sort(&m, 99), 1);
  EXPECT_EQ(channels(m), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(m.m_nSortKey, 99);
  m.m_nSortKey = 0;
  EXPECT_EQ(CQuickSortMkClTrg::sort(&m, -1), 1);  // the stored key
  EXPECT_EQ(channels(m), (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(m.m_nSortKey, 0);
}

TEST(CQuickSortMkClTrg, EachKeyPicksItsValue) {
  for (int key = 0; key <= 7; ++key) {
    CMarkerDataqv m;
    for (int i = 0; i < 3; ++i) {
      auto* p = new MarkTrigClass;
      const int v = (i * 2) % 3;  // 0, 2, 1
      p->trial = key == 0 ? v : 0;
      p->channel = key == 1 ? v : 0;
      p->timeBegin = key == 2 ? v : 0;
      for (int k = 0; k < 4; ++k) p->matchValue[k] = key == 3 + k ? v : 0;
      p->ptBegin = key == 7 ? v : 0;
      p->label.Format("%d", v);
      m.m_arrMarkPts.Add(p);
    }
    m.sort(key);
    EXPECT_EQ(m.pointAt(0)->label, CString("2")) << key;
    EXPECT_EQ(m.pointAt(2)->label, CString("0")) << key;
  }
}

TEST(CQuickSortMkClTrg, FewerThanTwoPointsAndNullEntries) {
  CMarkerDataqv one;
  fill(one, {5});
  EXPECT_EQ(CQuickSortMkClTrg::sort(&one, 0), 0);
  EXPECT_EQ(one.m_nSortKey, 0);
  EXPECT_EQ(CQuickSortMkClTrg::sort(nullptr, 0), 0);
  CMarkerDataqv gaps;
  fill(gaps, {1, 2});
  gaps.m_arrMarkPts.InsertAt(1, nullptr);
  EXPECT_EQ(CQuickSortMkClTrg::sort(&gaps, 0), 1);
  EXPECT_EQ(channels(gaps), (std::vector<int>{1, 0}));
}

TEST(CQuickSortMkClTrg, EqualValuesEndInTheOrderOfTheStoredQuickSort) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int n = 2 + round % 40;
    const int range = 1 + round % 5;
    std::vector<int> trials(static_cast<size_t>(n));
    for (int& t : trials) t = static_cast<int>(random() % static_cast<unsigned>(range));
    if (round % 7 == 0) std::sort(trials.begin(), trials.end());
    if (round % 7 == 1) std::sort(trials.rbegin(), trials.rend());
    CMarkerDataqv m;
    fill(m, trials);
    m.sort(0);
    EXPECT_EQ(channels(m), expectedOrder(trials)) << "round " << round;
  }
}

// The same order on inputs that take the old partition scan quadratic time: sorted descending
// with ties, ascending blocks of ties, and values with NaN (which is "not greater" than any).
TEST(CQuickSortMkClTrg, LongListsWithTiesAndNaNKeepTheStoredOrder) {
  struct Case {
    const char* what;
    std::vector<double> values;
  };
  std::vector<Case> cases;
  {
    std::vector<double> v;
    for (int i = 0; i < 4000; ++i) v.push_back(2000 - i / 2);  // descending pairs
    cases.push_back({"descending with ties", v});
  }
  {
    std::vector<double> v;
    for (int i = 0; i < 4000; ++i) v.push_back(i / 500);
    cases.push_back({"ascending blocks", v});
    std::reverse(v.begin(), v.end());
    cases.push_back({"descending blocks", v});
  }
  {
    std::mt19937 random(11);
    std::vector<double> v;
    for (int i = 0; i < 3000; ++i) v.push_back(random() % 9 == 0 ? NAN : static_cast<double>(random() % 7));
    cases.push_back({"ties and NaN", v});
    v.back() = NAN;  // a NaN pivot first
    cases.push_back({"a NaN pivot", v});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMarkerDataqv m;
    std::vector<std::pair<double, int>> a;
    for (size_t i = 0; i < c.values.size(); ++i) {
      auto* p = new MarkTrigClass;
      p->matchValue[0] = c.values[i];
      p->channel = static_cast<int>(i);
      m.m_arrMarkPts.Add(p);
      a.emplace_back(c.values[i], static_cast<int>(i));
    }
    referenceSort(a, 0, static_cast<int>(a.size()) - 1);
    std::vector<int> expected;
    for (size_t i = a.size(); i-- > 0;) expected.push_back(a[i].second);
    ASSERT_EQ(m.sort(3), 1);
    EXPECT_EQ(channels(m), expected);
  }
}

// Half a million points descending in pairs of ties, with or without NaN among them: a partition
// that scans every range at every level needs about 10^11 steps (most of a minute), the sort of
// runs well under a second, so a bound far above that still stops the quadratic scan coming back.
TEST(CQuickSortMkClTrg, HalfAMillionDescendingTiesSortInSubQuadraticTime) {
  const int n = 500000;
  struct Case {
    const char* what;
    double (*value)(int i);
  };
  const Case cases[] = {
      {"descending pairs", [](int i) { return static_cast<double>(n - i / 2); }},
      {"descending pairs among NaN", [](int i) { return i % 97 == 5 ? NAN : static_cast<double>(n - i / 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMarkerDataqv m;
    for (int i = 0; i < n; ++i) {
      auto* p = new MarkTrigClass;
      p->matchValue[0] = c.value(i);
      p->channel = i;
      m.m_arrMarkPts.Add(p);
    }
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(m.sort(3), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    ASSERT_EQ(m.getTotalTrgMrkPts(), n);
    double last = INFINITY;
    for (int i = 0; i < n; ++i) {
      const double v = m.pointAt(i)->matchValue[0];
      if (std::isnan(v)) continue;
      ASSERT_LE(v, last) << i;
      last = v;
    }
  }
}

TEST(CQuickSortMkClTrg, LongSortedListsSortWithoutDeepRecursion) {
  const int n = 300000;
  for (int direction : {1, -1}) {
    CMarkerDataqv m;
    for (int i = 0; i < n; ++i) {
      auto* p = new MarkTrigClass;
      p->ptBegin = direction * i;
      p->channel = i;
      m.m_arrMarkPts.Add(p);
    }
    ASSERT_EQ(m.sort(7), 1);
    for (int i = 1; i < n; ++i) ASSERT_GT(m.pointAt(i - 1)->ptBegin, m.pointAt(i)->ptBegin) << i;
    // Sorting the result again (now descending) is just as safe.
    ASSERT_EQ(m.sort(-1), 1);
    EXPECT_EQ(m.pointAt(0)->ptBegin, direction == 1 ? n - 1 : 0);
  }
  // Many equal values in sorted order (all points of few trials).
  CMarkerDataqv trials;
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(i / (n / 4));
  fill(trials, values);
  ASSERT_EQ(trials.sort(0), 1);
  EXPECT_EQ(trials.pointAt(0)->trial, 3);
  EXPECT_EQ(trials.pointAt(n - 1)->trial, 0);
  // Sorting again starts from descending blocks of equal values.
  ASSERT_EQ(trials.sort(-1), 1);
  EXPECT_EQ(trials.pointAt(0)->trial, 3);
  EXPECT_EQ(trials.pointAt(n - 1)->trial, 0);
}
