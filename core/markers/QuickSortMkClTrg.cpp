// The marked-point sort: the same order as a last-element-pivot quick sort, without its
// recursion depth and its quadratic time.
#include "core/markers/QuickSortMkClTrg.h"

#include "core/markers/MarkerData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
// pivot; scanning the range, each element not greater than it is swapped to the front, behind
// the ones found before. Equal values end in the order this leaves them in, so it is followed
// exactly, but without touching every element of a range at every level (quadratic on input
// sorted descending, or with many ties).
//
// The swaps have a closed form: the elements not greater than the pivot keep their order; the
// greater ones form a queue that each greater element joins at the back and that each element
// not greater than the pivot turns by one (its front to the back), and the pivot's final swap
// turns it once more. So a range is cut into runs of the two kinds; the cost of a partition is
// a few treap operations per run, and a range has no more runs than twice its smaller side,
// which keeps the whole sort at O(n log^2 n).
class LomutoTreap {
 public:
  explicit LomutoTreap(const std::vector<Item>& items) : m_items(items) {
    m_nodes.resize(items.size());
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < items.size(); ++i) {
      state += 0x9E3779B97F4A7C15ull;  // splitmix64: well-spread priorities, the same every run
      uint64_t z = state;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      m_nodes[i].prio = z ^ (z >> 31);
      pull(static_cast<int>(i));
    }
  }

  // The items' indices in ascending order of the quick sort.
  std::vector<int> sorted() {
    int root = -1;
    for (int i = 0; i < static_cast<int>(m_nodes.size()); ++i) root = merge(root, i);
    std::vector<int> out;
    out.reserve(m_nodes.size());
    // Pending work in the order it is done: a range to sort (its root), or a placed pivot.
    struct Task {
      int root;
      bool placed;
    };
    std::vector<Task> tasks{{root, false}};
    while (!tasks.empty()) {
      const Task t = tasks.back();
      tasks.pop_back();
      if (t.root < 0) continue;
      if (t.placed || size(t.root) == 1) {
        out.push_back(t.root);
        continue;
      }
      int left = -1, pivot = -1, right = -1;
      partition(t.root, left, pivot, right);
      tasks.push_back({right, false});
      tasks.push_back({pivot, true});
      tasks.push_back({left, false});
    }
    return out;
  }

 private:
  struct Node {
    int l = -1, r = -1, size = 1;
    uint64_t prio = 0;
    double lo = 0, hi = 0;  // smallest and largest value below, NaN left out
    bool nan = false;       // a NaN below
  };

  double value(int t) const { return m_items[static_cast<size_t>(t)].value; }
  int size(int t) const { return t < 0 ? 0 : m_nodes[static_cast<size_t>(t)].size; }
  Node& node(int t) { return m_nodes[static_cast<size_t>(t)]; }

  void pull(int t) {
    Node& x = node(t);
    const double v = value(t);
    x.nan = std::isnan(v);
    x.lo = x.nan ? INFINITY : v;
    x.hi = x.nan ? -INFINITY : v;
    x.size = 1;
    for (int c : {x.l, x.r}) {
      if (c < 0) continue;
      const Node& y = node(c);
      x.size += y.size;
      x.lo = std::min(x.lo, y.lo);
      x.hi = std::max(x.hi, y.hi);
      x.nan = x.nan || y.nan;
    }
  }

  int merge(int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (node(a).prio > node(b).prio) {
      node(a).r = merge(node(a).r, b);
      pull(a);
      return a;
    }
    node(b).l = merge(a, node(b).l);
    pull(b);
    return b;
  }

  // The first k elements of t into a, the rest into b.
  void split(int t, int k, int& a, int& b) {
    if (t < 0) {
      a = b = -1;
      return;
    }
    const int ls = size(node(t).l);
    if (k <= ls) {
      split(node(t).l, k, a, node(t).l);
      pull(t);
      b = t;
    } else {
      split(node(t).r, k - ls - 1, node(t).r, b);
      pull(t);
      a = t;
    }
  }

  // Whether an element is greater than the pivot; a NaN on either side is not.
  static bool greater(double v, double pivot) { return v > pivot; }
  bool mayHold(int t, bool wantGreater, double pivot) const {
    const Node& x = m_nodes[static_cast<size_t>(t)];
    if (wantGreater) return x.hi > pivot;
    return std::isnan(pivot) || x.nan || x.lo <= pivot;
  }

  // Index of the first element at or after start whose class is wantGreater; -1 when none.
  int findFrom(int t, int start, bool wantGreater, double pivot) const {
    if (t < 0 || start >= size(t) || !mayHold(t, wantGreater, pivot)) return -1;
    const Node& x = m_nodes[static_cast<size_t>(t)];
    const int ls = size(x.l);
    if (start < ls) {
      const int found = findFrom(x.l, start, wantGreater, pivot);
      if (found >= 0) return found;
    }
    if (start <= ls && greater(value(t), pivot) == wantGreater) return ls;
    const int found = findFrom(x.r, std::max(0, start - ls - 1), wantGreater, pivot);
    return found < 0 ? -1 : ls + 1 + found;
  }

  void partition(int root, int& left, int& pivot, int& right) {
    int rest = -1;
    split(root, size(root) - 1, rest, pivot);
    const double p = value(pivot);
    left = right = -1;  // right is the queue of the greater elements
    while (rest >= 0) {
      const bool isGreater = greater(value(first(rest)), p);
      const int end = findFrom(rest, 0, !isGreater, p);
      const int length = end < 0 ? size(rest) : end;
      int run = -1;
      split(rest, length, run, rest);
      if (isGreater) {
        right = merge(right, run);
      } else {
        left = merge(left, run);
        if (right >= 0) right = turn(right, length);
      }
    }
    if (right >= 0) right = turn(right, 1);
  }

  int first(int t) const {
    while (m_nodes[static_cast<size_t>(t)].l >= 0) t = m_nodes[static_cast<size_t>(t)].l;
    return t;
  }

  // The queue with its front moved to the back `times` times.
  int turn(int t, int times) {
    const int k = times % size(t);
    if (k == 0) return t;
    int a = -1, b = -1;
    split(t, k, a, b);
    return merge(b, a);
  }

  const std::vector<Item>& m_items;
  std::vector<Node> m_nodes;
};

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
  bool distinct = false;
  if (!hasNan) {
    // NaN compares as "not greater" with everything: then only the partitions know the order.
    std::vector<double> values(items.size());
    for (size_t i = 0; i < items.size(); ++i) values[i] = items[i].value;
    std::sort(values.begin(), values.end());
    distinct = std::adjacent_find(values.begin(), values.end()) == values.end();
  }
  if (distinct) {
    // Without equal values every correct sort gives the same order.
    std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) { return x.value < y.value; });
  } else {
    try {
      std::vector<Item> ordered;
      ordered.reserve(items.size());
      for (int i : LomutoTreap(items).sorted()) ordered.push_back(items[static_cast<size_t>(i)]);
      items.swap(ordered);
    } catch (const std::bad_alloc&) {
      return 0;  // the class is left as it was
    }
  }
  cls->m_arrMarkPts.RemoveAll();
  for (size_t i = items.size(); i-- > 0;) cls->m_arrMarkPts.Add(items[i].point);
  return 1;
}
