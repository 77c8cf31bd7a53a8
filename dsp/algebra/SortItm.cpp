// The sorts and the k-largest pick.
#include "dsp/algebra/SortItm.h"

#include <cmath>
#include <new>
#include <utility>

// Sorts doubles and record pointers, and picks the k largest of n records. The record sorts
// compare m_dValue and move only pointers, so a record's address and payload stay as they were.
// The pick works in two steps: checkInitPickData allocates the records, the caller fills them
// through m_ppData, and a pick call then points m_ppPick at the winners. The records belong to the
// pick object, so the picks are valid only until it is cleaned, resized, assigned to or destroyed.
int CSortDataqv::reset() {
  *this = CSortDataqv();
  return 1;
}

int CSortItm::swapD(double& a, double& b) {
  std::swap(a, b);
  return 1;
}

int CSortItm::swapSD(CSortDataqv*&, CSortDataqv*&) { return 1; }

int CSortItm::sortMin0MaxT01Pik(CSortDataqv** p, int64_t n) {
  for (int64_t i = 1; i < n; ++i) {
    CSortDataqv* a = p[i];
    int64_t j = i;
    // The strict comparison stops at an equal key, which keeps equal records in their order.
    for (; j > 0 && p[j - 1]->m_dValue > a->m_dValue; --j) p[j] = p[j - 1];
    p[j] = a;
  }
  return 1;
}

int CSortItm::sortMin0MaxT01Pik(double* v, int64_t n) {
  for (int64_t i = 1; i < n; ++i) {
    const double a = v[i];
    int64_t j = i;
    for (; j > 0 && v[j - 1] > a; --j) v[j] = v[j - 1];
    v[j] = a;
  }
  return 1;
}

int CSortItm::sortMin0MaxT03(CSortDataqv** p, int64_t n) {
  // Numerical Recipes' sort: partitions around a median of three, pushes the larger part and
  // goes on with the smaller, so the stack never holds more than log2(n) pairs (64 suffice).
  constexpr int kInsertion = 7;
  int64_t stack[128];
  int top = 0;
  int64_t lo = 0, hi = n - 1;
  auto value = [&](int64_t i) { return p[i]->m_dValue; };
  for (;;) {
    if (hi - lo < kInsertion) {
      for (int64_t j = lo + 1; j <= hi; ++j) {
        CSortDataqv* a = p[j];
        int64_t i = j - 1;
        for (; i >= lo && p[i]->m_dValue > a->m_dValue; --i) p[i + 1] = p[i];
        p[i + 1] = a;
      }
      // Pairs are pushed as lo, hi and so come off as hi, lo. An empty stack means that no part is
      // left to sort.
      if (top == 0) break;
      hi = stack[--top];
      lo = stack[--top];
    } else {
      const int64_t k = lo + (hi - lo) / 2;
      std::swap(p[k], p[lo + 1]);
      // Afterwards p[lo] <= p[lo+1] <= p[hi], with the pivot at lo + 1. Values 9, 1, 5 in these
      // places become 5, 1, 9 and then 1, 5, 9. The outer two act as sentinels: the scans below
      // have no bounds check and rely on them to stop.
      if (value(lo) > value(hi)) std::swap(p[lo], p[hi]);
      if (value(lo + 1) > value(hi)) std::swap(p[lo + 1], p[hi]);
      if (value(lo) > value(lo + 1)) std::swap(p[lo], p[lo + 1]);
      int64_t i = lo + 1, j = hi;
      CSortDataqv* a = p[lo + 1];
      const double x = a->m_dValue;
      for (;;) {
        do ++i;
        while (p[i]->m_dValue < x);
        do --j;
        while (p[j]->m_dValue > x);
        if (j < i) break;
        std::swap(p[i], p[j]);
      }
      // j stopped on a value not above the pivot, so that record may go to the left end while the
      // pivot takes its final place at j. Neither remaining part contains j.
      p[lo + 1] = p[j];
      p[j] = a;
      if (hi - i + 1 >= j - lo) {
        stack[top++] = i;
        stack[top++] = hi;
        hi = j - 1;
      } else {
        stack[top++] = lo;
        stack[top++] = j - 1;
        lo = i;
      }
    }
  }
  return 1;
}

int CSortItm::sortMin0MaxT04Bubble(double* v, int64_t n) {
  if (!v || n <= 0) return 0;
  for (int64_t j = 1; j < n; ++j) {
    bool exchanged = false;
    // After pass j the j largest values stand in their final places at the end, so each pass can
    // stop one position earlier.
    for (int64_t k = 0; k < n - j; ++k) {
      if (v[k] > v[k + 1]) {
        swapD(v[k], v[k + 1]);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
  return 1;
}

int CSortItm::sortMin0MaxT02Cocktail(CSortDataqv**, int64_t) { return 1; }

int CSortItm::hpsortd(int64_t n, int64_t* keys, double* values) {
  if (n == 1) return 0;
  if (n < 1) return 1;
  auto exchange = [&](int64_t a, int64_t b) {
    std::swap(keys[a], keys[b]);
    std::swap(values[a], values[b]);
  };
  auto siftDown = [&](int64_t root, int64_t end) {
    for (int64_t c; (c = 2 * root + 1) < end; root = c) {
      // Picks the larger child, so that the exchange below leaves a parent that is not smaller
      // than either child. The test c + 1 < end covers a node with a single child.
      if (c + 1 < end && keys[c] < keys[c + 1]) ++c;
      if (!(keys[root] < keys[c])) break;
      exchange(root, c);
    }
  };
  // n / 2 - 1 is the last node with a child: for n = 5 it is node 1, with children 3 and 4. Going
  // down to 0 makes sure both subtrees are heaps before their root is sifted.
  for (int64_t i = n / 2 - 1; i >= 0; --i) siftDown(i, n);
  // The largest key of the heap goes to position end, which then leaves the heap. Equal keys may
  // change order on the way.
  for (int64_t end = n - 1; end > 0; --end) {
    exchange(0, end);
    siftDown(0, end);
  }
  return 1;
}

int CSortItmqv::sortMin0MaxT_Quick(CSortDataqv** p, int64_t n) {
  if (n > 1) sortMin0MaxT_Quick01(p, 0, n - 1);
  return 1;
}

int CSortItmqv::sortMin0MaxT_Quick01(CSortDataqv** p, int64_t lo, int64_t hi) {
  // Hoare partition around the middle value. The parts are disjoint, so recursing into the
  // smaller one and looping over the larger gives the same order as any other sequence, with
  // a recursion depth of at most log2(n).
  while (lo < hi) {
    const double x = p[lo + (hi - lo) / 2]->m_dValue;
    int64_t i = lo, j = hi;
    while (i <= j) {
      while (p[i]->m_dValue < x) ++i;
      while (p[j]->m_dValue > x) --j;
      // Pointers that meet on one element must still both move on, otherwise the outer loop would
      // not end.
      if (i <= j) {
        std::swap(p[i], p[j]);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) sortMin0MaxT_Quick01(p, lo, j);
      lo = i;
    } else {
      if (i < hi) sortMin0MaxT_Quick01(p, i, hi);
      hi = j;
    }
  }
  return 1;
}

int CSortItmqv::sortMax0MinT01Sam(double* v, int64_t n) {
  while (n > 1) {
    bool exchanged = false;
    for (int64_t i = 1; i < n; ++i) {
      // Equal neighbours must not be exchanged: each such pass would set the flag again and the
      // loop would go on for ever.
      if (v[i] > v[i - 1]) {
        swapD(v[i - 1], v[i]);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
  return 1;
}

int CSortItmqv::sortMax0MinT01Sam(CSortDataqv**, int64_t) { return 1; }

int CSortItmqv::sortMax0MinT02(CSortDataqv** p, int64_t n) {
  for (int64_t i = 0; i < n;) {
    // The records before i are already in descending order. A record that is too large steps back
    // one place at a time until it fits, and the walk then moves forward again.
    if (i == 0 || p[i - 1]->m_dValue >= p[i]->m_dValue) {
      ++i;
    } else {
      std::swap(p[i - 1], p[i]);
      --i;
    }
  }
  return 1;
}

CMPickQuickqv::CMPickQuickqv(const CMPickQuickqv& other) { *this = other; }

CMPickQuickqv& CMPickQuickqv::operator=(const CMPickQuickqv& other) {
  if (this == &other) return *this;
  // The old records go first, so if the source is not prepared or memory runs out, this object
  // ends up empty. In the copies m_pData is the same pointer as in the source.
  cleanPickData();
  if (!other.m_ppData || !other.m_ppPick || !checkInitPickData(other.m_nData, other.m_nPick)) return *this;
  for (int64_t i = 0; i < m_nData; ++i) *m_ppData[i] = *other.m_ppData[i];
  // The picks point at this object's records in the same positions.
  for (int64_t s = 0; s < m_nPick; ++s) {
    // A source that has been prepared but not yet picked from has null picks, and they stay null
    // here.
    m_ppPick[s] = nullptr;
    for (int64_t i = 0; i < m_nData; ++i) {
      if (other.m_ppPick[s] == other.m_ppData[i]) m_ppPick[s] = m_ppData[i];
    }
  }
  return *this;
}

CMPickQuickqv::~CMPickQuickqv() { cleanPickData(); }

int CMPickQuickqv::checkInitPickData(int64_t n, int64_t k) {
  // A change of either size drops all records, even if the new sizes are then rejected. With
  // unchanged sizes the records keep their old contents.
  if ((m_ppData || m_ppPick) && (n != m_nData || k != m_nPick)) cleanPickData();
  if (!(n > 0 && k > 0 && k < n)) return 0;
  if (!m_ppData) {
    m_ppData = new (std::nothrow) CMPickData*[static_cast<size_t>(n)]();
    if (!m_ppData) return 0;
    for (int64_t i = 0; i < n; ++i) {
      m_ppData[i] = new (std::nothrow) CMPickData();
      if (!m_ppData[i]) {
        // m_nData is still 0 here, so cleanPickData would not delete these records.
        for (int64_t j = 0; j < i; ++j) delete m_ppData[j];
        delete[] m_ppData;
        m_ppData = nullptr;
        return 0;
      }
    }
    m_nData = n;
  }
  if (!m_ppPick) {
    m_ppPick = new (std::nothrow) CMPickData*[static_cast<size_t>(k)]();
    if (!m_ppPick) {
      cleanPickData();
      return 0;
    }
    m_nPick = k;
  }
  return 1;
}

int CMPickQuickqv::cleanPickData() {
  delete[] m_ppPick;
  m_ppPick = nullptr;
  if (m_ppData) {
    for (int64_t i = 0; i < m_nData; ++i) delete m_ppData[i];
    delete[] m_ppData;
    m_ppData = nullptr;
  }
  m_nData = m_nPick = 0;
  return 1;
}

template <class Key>
int CMPickQuickqv::pick(Key key) {
  if (!(m_nData > 0 && m_nPick > 0) || !m_ppData || !m_ppPick) return 0;
  for (int64_t s = 0; s < m_nPick; ++s) m_ppPick[s] = m_ppData[s];
  // Carrying the displaced record on means that the smallest of the picks and the newcomer drops
  // out. With k = 2 and values 3, 5, 4, 9 the picks go from 3, 5 to 4, 5 and then to 9, 5.
  for (int64_t j = m_nPick; j < m_nData; ++j) {
    CMPickData* carry = m_ppData[j];
    for (int64_t s = 0; s < m_nPick; ++s) {
      if (key(carry) > key(m_ppPick[s])) std::swap(carry, m_ppPick[s]);
    }
  }
  return 1;
}

int CMPickQuickqv::pickBigValRaw() {
  return pick([](const CMPickData* d) { return d->m_dValue; });
}

int CMPickQuickqv::pickBigValAbs() {
  return pick([](const CMPickData* d) { return std::fabs(d->m_dValue); });
}
