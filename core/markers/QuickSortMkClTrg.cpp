// The marked-point sort: the same order as a last-element-pivot quick sort, without its
// recursion depth and quadratic time on sorted input.
#include "core/markers/QuickSortMkClTrg.h"

#include "core/markers/MarkerData.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>
#include <vector>

namespace {

struct Item {
  double value;
  void* point;
};

double sortValue(const MarkTrigClass* p, int key) {
  switch (key) {
    case 0: return p->trial;
    case 1: return p->channel;
    case 2: return p->timeBegin;
    case 3: return p->matchValue[0];
    case 4: return p->matchValue[1];
    case 5: return p->matchValue[2];
    case 6: return p->matchValue[3];
    default: return static_cast<double>(p->ptBegin);
  }
}

// The quick sort whose order the stored classes rely on: the last element of a range is the
// pivot, the elements not greater than it are swapped in order to the front. Equal values end
// in the order this leaves them in, so it is followed exactly, with two shortcuts that change
// nothing in the result: a pivot not below any value before it leaves its range as it is (so
// such pivots are peeled off the end at once), and the larger side waits on a stack while the
// smaller is sorted, which keeps the depth logarithmic.
void lomutoSort(std::vector<Item>& a, bool noNan) {
  std::vector<std::pair<long long, long long>> pending;
  std::vector<double> prefixMax;
  pending.emplace_back(0, static_cast<long long>(a.size()) - 1);
  auto at = [&a](long long i) -> Item& { return a[static_cast<size_t>(i)]; };
  while (!pending.empty()) {
    auto [lo, hi] = pending.back();
    pending.pop_back();
    while (lo < hi) {
      if (noNan) {
        prefixMax.resize(static_cast<size_t>(hi - lo));
        double m = at(lo).value;
        for (long long i = lo; i < hi; ++i) {
          if (at(i).value > m) m = at(i).value;
          prefixMax[static_cast<size_t>(i - lo)] = m;
        }
        while (lo < hi && at(hi).value >= prefixMax[static_cast<size_t>(hi - 1 - lo)]) --hi;
        if (lo >= hi) break;
      }
      const double pivot = at(hi).value;
      long long store = lo;
      for (long long j = lo; j < hi; ++j) {
        if (!(at(j).value > pivot)) std::swap(at(store++), at(j));
      }
      std::swap(at(store), at(hi));
      if (store - lo > hi - store) {
        pending.emplace_back(lo, store - 1);
        lo = store + 1;
      } else {
        pending.emplace_back(store + 1, hi);
        hi = store - 1;
      }
    }
  }
}

}  // namespace

int CQuickSortMkClTrg::sort(CMarkerData* cls, int key) {
  if (!cls) return 0;
  if (key == -1) {
    key = cls->m_nSortKey;
  } else {
    cls->m_nSortKey = key;
  }
  if (static_cast<int>(cls->getTotalTrgMrkPts()) < 2) return 0;
  std::vector<Item> items;
  try {
    items.reserve(static_cast<size_t>(cls->getTotalTrgMrkPts()));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  bool hasNan = false;
  for (void* v : cls->m_arrMarkPts) {
    if (!v) continue;
    const double value = sortValue(static_cast<MarkTrigClass*>(v), key);
    hasNan = hasNan || std::isnan(value);
    items.push_back({value, v});
  }
  if (hasNan) {
    // NaN compares as "not greater" with everything: only the partition itself knows the order.
    lomutoSort(items, false);
  } else {
    std::vector<double> values(items.size());
    for (size_t i = 0; i < items.size(); ++i) values[i] = items[i].value;
    std::sort(values.begin(), values.end());
    const bool distinct = std::adjacent_find(values.begin(), values.end()) == values.end();
    if (distinct) {
      // Without equal values every correct sort gives the same order.
      std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.value < y.value; });
    } else {
      lomutoSort(items, true);
    }
  }
  cls->m_arrMarkPts.RemoveAll();
  for (size_t i = items.size(); i-- > 0;) cls->m_arrMarkPts.Add(items[i].point);
  return 1;
}
