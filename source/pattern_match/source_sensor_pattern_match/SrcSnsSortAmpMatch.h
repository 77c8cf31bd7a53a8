// The sorted-amplitude matcher (a match on the sensors of largest measured amplitude, and the
// reordering of sensor x time rows by mean amplitude) and the time-window matcher (the mean
// |t| of per-sensor correlations of measured and computed time courses in a sliding window).
#pragma once

#include "dsp/algebra/SortItm.h"
#include "dsp/math/basic/MathBasic.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <vector>

class CSrcSnsAmpMatchqv;

class CSrcSnsSortAmpMatch {
 public:
  CSrcSnsSortAmpMatch() = default;
  // The matcher reference, the capacity, K and the pair table; the copy makes its own records
  // and arrays.
  CSrcSnsSortAmpMatch(const CSrcSnsSortAmpMatch& other);
  CSrcSnsSortAmpMatch& operator=(const CSrcSnsSortAmpMatch& other);
  ~CSrcSnsSortAmpMatch() { cleanSortData(); }

  // n sort records and the four arrays (kept while the capacity suffices); 0 for n <= 0 or
  // when memory runs out ("Is memory enough?!" for an array).
  int checkInitSortData(int64_t n);
  int cleanSortData();
  // The K pairs of largest |measured| (all n when n < K) into the kept arrays, largest first;
  // 0 for null arrays, n <= 0 or no memory.
  int sortBmc2TBufmc(int64_t n, const double* measured, const double* computed);
  // The row references in place so that position 0 holds the sensor of largest mean |measured|
  // over its samples, and so on down; 0 for null arrays, sensors <= 0 or no memory.
  int sortSnsTimData2BeamSnsTime(int64_t sensors, int64_t samples, double** measuredRows, double** computedRows);

  const double* keptMeasured() const { return m_keptMeasured.data(); }
  const double* keptComputed() const { return m_keptComputed.data(); }
  int64_t keptCount() const { return m_nKept; }

  CSrcSnsAmpMatchqv* m_pAmpMatch = nullptr;  // not owned; set by the owner
  CSortItmqv m_sort;
  int64_t m_nCapacity = 90;
  int64_t m_nKeep = 30;  // K
  CMMatrix2Dqv m_pairs;  // n x 4: measured, computed, two free columns
  int64_t m_nItems = 0;

 protected:
  std::vector<CSortDataqv> m_records;
  std::vector<CSortDataqv*> m_items;
  std::vector<double> m_keptMeasured, m_keptComputed, m_spare0, m_spare1;
  int64_t m_nKept = 0;
};

class CSrcSnsSortAmpMatchqv : public CSrcSnsSortAmpMatch {
 public:
  // The amplitude matcher's selected measure set on the K pairs of largest measured magnitude
  // when K < n, else on all n pairs; the caller's arrays are never changed. Its result (6); 0
  // without a matcher, for n < 1, null arrays or a failed sort.
  int64_t patternMatch02KeySns(int64_t n, const double* measured, const double* computed, int64_t& count,
                               double* results);

 private:
  std::vector<double> m_allMeasured, m_allComputed;
};

class CMxTimSnsBmeaBcmpMatchqv : public CMMathMiscqv {
 public:
  // The t-value of the Pearson correlation of a and b over n values (0 when either is
  // constant; bounded at |r| = 1 as the amplitude matcher's).
  static double correlation(int64_t n, const double* a, const double* b);
  // measured and computed: samples (rows) x sensors (columns), the same shape. result = the
  // mean over sensors of |correlation| in the window of W samples about sample (shifted to lie
  // inside the record, so a sample outside it takes the window at that end); 1. The window
  // matrices are sized sensors x S, the window's samples in their first columns. 0 for a record
  // shorter than W, shapes that differ or no memory; flag is not written on success.
  int getCGCMTimSnsBmc(const CMMatrix2Dqv* measured, const CMMatrix2Dqv* computed, int64_t sample, int& flag,
                       double& result);

  CMMatrix2Dqv m_measuredWindow;  // sensors x window samples
  CMMatrix2Dqv m_computedWindow;
  int64_t m_nWindow = 9;
  int64_t m_nReserved0 = 0;
  int64_t m_nReserved1 = 0;
};
