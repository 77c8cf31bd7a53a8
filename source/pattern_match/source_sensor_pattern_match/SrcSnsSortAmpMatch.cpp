// The sorted-amplitude and time-window matchers.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsSortAmpMatch.h"

#include "afx/MessageBox.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include <algorithm>
#include <cmath>
#include <new>

// Ranks sensors by amplitude through an array of pointers to sort records, then reads the
// strongest pairs or rows from its high end. Both sorting methods call checkInitSortData first and
// refill the same records, so each sort replaces the ranking left by the one before.
// patternMatch02KeySns hands the kept pairs, or the full input when K is not below n, to the
// amplitude matcher. The window matcher uses none of this state: it turns one time window into
// per-sensor rows and averages absolute t-values. Copying leaves the records out, because their
// row pointers refer to the other object's pair table.
CSrcSnsSortAmpMatch::CSrcSnsSortAmpMatch(const CSrcSnsSortAmpMatch& other)
    : m_pAmpMatch(other.m_pAmpMatch), m_nCapacity(other.m_nCapacity), m_nKeep(other.m_nKeep), m_pairs(other.m_pairs) {}

CSrcSnsSortAmpMatch& CSrcSnsSortAmpMatch::operator=(const CSrcSnsSortAmpMatch& other) {
  if (this == &other) return *this;
  m_pAmpMatch = other.m_pAmpMatch;
  m_nCapacity = other.m_nCapacity;
  m_nKeep = other.m_nKeep;
  m_pairs = other.m_pairs;
  return *this;
}

// Storage only grows: after a call with n = 100, n = 80 reuses the 100 records, while n = 120
// drops them and builds 120. The capacity is set here only when the records are built, so it can
// exceed the n in use.
int CSrcSnsSortAmpMatch::checkInitSortData(int64_t n) {
  // Records fewer than the capacity (an assigned capacity) would let the sort write past them.
  if (!m_items.empty() && (m_nCapacity < n || static_cast<int64_t>(m_items.size()) < m_nCapacity)) cleanSortData();
  if (n <= 0) return 0;
  try {
    if (m_items.empty()) {
      m_records.assign(static_cast<size_t>(n), CSortDataqv());
      m_items.resize(static_cast<size_t>(n));
      // m_items points into m_records, so the records must not be reallocated while these pointers
      // are in use. Sorting may leave the pointers in any order; callers refill through them,
      // which still reaches a distinct record for each position.
      for (int64_t i = 0; i < n; ++i) m_items[static_cast<size_t>(i)] = &m_records[static_cast<size_t>(i)];
      m_nCapacity = n;
    }
  } catch (const std::bad_alloc&) {
    cleanSortData();
    return 0;
  }
  try {
    // Sized by capacity rather than n, so a later, larger n within the capacity still fits. Sizes
    // are tested one by one, so a call after a failed allocation fills in just what is short.
    for (auto* a : {&m_keptMeasured, &m_keptComputed, &m_spare0, &m_spare1})
      if (a->size() < static_cast<size_t>(m_nCapacity)) a->assign(static_cast<size_t>(m_nCapacity), 0.0);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  m_nItems = n;
  return 1;
}

int CSrcSnsSortAmpMatch::cleanSortData() {
  m_records.clear();
  m_records.shrink_to_fit();
  m_items.clear();
  m_items.shrink_to_fit();
  for (auto* a : {&m_keptMeasured, &m_keptComputed, &m_spare0, &m_spare1}) {
    a->clear();
    a->shrink_to_fit();
  }
  m_nItems = 0;
  m_nKept = 0;
  return 1;
}

int CSrcSnsSortAmpMatch::sortBmc2TBufmc(int64_t n, const double* measured, const double* computed) {
  if (measured == nullptr || computed == nullptr || !checkInitSortData(n)) return 0;
  if (m_pairs.checkInit(n, 4, false) == nullptr) return 0;
  for (int64_t i = 0; i < n; ++i) {
    double* row = m_pairs[i];
    row[0] = measured[i];
    row[1] = computed[i];
    CSortDataqv* r = m_items[static_cast<size_t>(i)];
    r->m_dValue = std::fabs(measured[i]);
    // The record carries its row, so the signed measured value and its computed partner can be
    // found again after sorting by magnitude.
    r->m_pData = row;
    r->m_nIndex = i;
  }
  m_sort.sortMin0MaxT_Quick(m_items.data(), n);
  m_sort.sortMin0MaxT_Quick(m_items.data(), n);
  // K is limited to 0..n: K = 30 with n = 3 keeps 3, and a negative K keeps none.
  m_nKept = std::min(n, std::max<int64_t>(m_nKeep, 0));
  for (int64_t k = 0; k < m_nKept; ++k) {
    // The sort is ascending, so reading starts at the end. Measured {1, -5, 3} with K = 2 keeps
    // -5, then 3, signs intact.
    const double* row = static_cast<const double*>(m_items[static_cast<size_t>(n - 1 - k)]->m_pData);
    m_keptMeasured[static_cast<size_t>(k)] = row[0];
    m_keptComputed[static_cast<size_t>(k)] = row[1];
  }
  return 1;
}

int CSrcSnsSortAmpMatch::sortSnsTimData2BeamSnsTime(int64_t sensors, int64_t samples, double** measuredRows,
                                                    double** computedRows) {
  if (measuredRows == nullptr || computedRows == nullptr) return 0;
  if (!checkInitSortData(sensors)) return 0;
  // The row pointers are copied first because the caller's arrays are overwritten in place below.
  std::vector<double*> m, c;
  try {
    m.assign(measuredRows, measuredRows + sensors);
    c.assign(computedRows, computedRows + sensors);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t s = 0; s < sensors; ++s) {
    // A null measured row, or samples <= 0, leaves the key at 0, the lowest possible rank.
    double key = 0.0;
    if (samples > 0 && m[static_cast<size_t>(s)] != nullptr) {
      for (int64_t t = 0; t < samples; ++t) key += std::fabs(m[static_cast<size_t>(s)][t]);
      key /= static_cast<double>(samples);
    }
    CSortDataqv* r = m_items[static_cast<size_t>(s)];
    r->m_dValue = key;
    r->m_pData = nullptr;
    r->m_nIndex = s;
  }
  m_sort.sortMin0MaxT_Quick(m_items.data(), sensors);
  for (int64_t k = 0; k < sensors; ++k) {
    // Mean amplitudes {2, 7, 4} sort to indices 0, 2, 1, so the rows come out in the order 1, 2,
    // 0. Both arrays follow the measured ranking, which keeps each pair of rows together.
    const int64_t s = m_items[static_cast<size_t>(sensors - 1 - k)]->m_nIndex;
    measuredRows[k] = m[static_cast<size_t>(s)];
    computedRows[k] = c[static_cast<size_t>(s)];
  }
  return 1;
}

int64_t CSrcSnsSortAmpMatchqv::patternMatch02KeySns(int64_t n, const double* measured, const double* computed,
                                                    int64_t& count, double* results) {
  if (m_pAmpMatch == nullptr || n < 1 || measured == nullptr || computed == nullptr || results == nullptr) return 0;
  int64_t m = n;
  if (m_nKeep < n) {
    if (!sortBmc2TBufmc(n, measured, computed)) return 0;
    measured = m_keptMeasured.data();
    computed = m_keptComputed.data();
    m = m_nKept;
  }
  // Copies, so that a measure set that weights its inputs leaves the caller's values and the
  // kept pairs alone.
  try {
    m_allMeasured.assign(measured, measured + m);
    m_allComputed.assign(computed, computed + m);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return m_pAmpMatch->patternMatch01AllSns(m, m_allMeasured.data(), m_allComputed.data(), count, results);
}

double CMxTimSnsBmeaBcmpMatchqv::correlation(int64_t n, const double* a, const double* b) {
  // The amplitude matcher's correlation of a (as measured) and b: the same r and bounded t.
  double r = 0.0, t = 0.0, gof = 0.0;
  CSrcSnsAmpMatchqv::getMatch(n, a, b, r, t, gof);
  return t;
}

// Only a failed window lookup writes flag and zeroes result; the other returns of 0 leave both as
// they were.
int CMxTimSnsBmeaBcmpMatchqv::getCGCMTimSnsBmc(const CMMatrix2Dqv* measured, const CMMatrix2Dqv* computed,
                                               int64_t sample, int& flag, double& result) {
  if (measured == nullptr || computed == nullptr) return 0;
  const int64_t S = measured->m_nRows, sensors = measured->m_nCols;
  if (computed->m_nRows != S || computed->m_nCols != sensors || sensors < 1) return 0;
  // A window below one sample would correlate no values and give a t-value that is not a number.
  if (S < m_nWindow || m_nWindow < 1) return 0;
  // The window is shifted inside the record, so a sample outside it takes the window at its end;
  // -1 and S stand for every sample beyond, and keep the window's arithmetic from overflowing.
  int64_t first = 0, last = 0;
  if (!getTailHeadID4SlidWnd_Round(S, m_nWindow, std::clamp<int64_t>(sample, -1, S), first, last)) {
    flag = 0;
    result = 0.0;
    return 0;
  }
  // Both ends are inclusive: first 0 and last 8 give 9 samples.
  const int64_t L = last - first + 1;
  if (m_measuredWindow.checkInit(sensors, S, false) == nullptr || m_computedWindow.checkInit(sensors, S, false) == nullptr)
    return 0;
  double sum = 0.0;
  for (int64_t c = 0; c < sensors; ++c) {
    double* wm = m_measuredWindow[c];
    double* wc = m_computedWindow[c];
    for (int64_t k = 0; k < L; ++k) {
      // The inputs hold one sample per row, while correlation needs a sensor's samples side by
      // side, hence the transposed copy.
      const double* rm = measured->getDataPPr(first + k);
      const double* rc = computed->getDataPPr(first + k);
      if (rm == nullptr || rc == nullptr) return 0;
      wm[k] = rm[c];
      wc[k] = rc[c];
    }
    // The sign is dropped per sensor, so t-values of 3 and -3 average to 3 instead of cancelling.
    sum += std::fabs(correlation(L, wm, wc));
  }
  result = sum / static_cast<double>(sensors);
  return 1;
}
