// The amplitude matcher: the settings of the pattern match between a measured and a computed
// sensor vector, its seven measure sets (correlation, covariance and goodness-of-fit numbers;
// six results each) and the all-sensor and key-sensor matches. Measured values come first,
// computed values second, in every call.
#pragma once

#include "afx/String.h"
#include "dsp/algebra/SortItm.h"
#include "dsp/math/basic/MathBasic.h"
#include "dsp/math/meg/MEGMath.h"
#include "dsp/math/statistic/MStatistic.h"
#include "outside/matrix/Matrix1D.h"

#include <cstdint>
#include <vector>

class CDlgPatternMatchSettings;
class CMMatrix2Dqv;
class CWnd;

// The t-value of a correlation r over n pairs, r sqrt((n - 2) / (1 - r^2)), with 1 - r^2 held
// at machine epsilon or above so that |r| = 1 gives a large finite t; 0 for n <= 2.
double srcSnsMatchT(double r, double n);

namespace srcsnsmatch {

// The buffers of pickKeySlots, kept between calls so that a call allocates nothing once they
// have their lengths.
struct KeyPickWork {
  struct Entry {
    double magnitude;
    int64_t sensor;
  };
  std::vector<double> magnitude;  // the K slots' magnitudes
  std::vector<int64_t> sensor;    // the K slots' sensors, in slot order
  std::vector<double> all;        // |computed| of every sensor of the call
  std::vector<int32_t> bucket;    // the magnitude's bucket of every sensor
  std::vector<Entry> late, early;
};

// The insertion pick of the K key sensors: the first K sensors take the K slots, and every
// further sensor is carried through the slots in order, taking each slot whose computed value
// is smaller in magnitude (strictly) and carrying the displaced sensor on; the sensor carried
// past the last slot is dropped. work.sensor receives the slots' sensors in slot order, those
// of the full carry bit for bit, ties included. False unless 0 < K <= n.
//
// Why the faster way gives the same slots:
// - Let T be at or below the K-th largest magnitude. A sensor below T never ends in a slot; it
//   never displaces a sensor at or above T (it is smaller), and each of those displaces it. So
//   the sensors below T act on the others only as holes that any of them takes, and the later
//   ones below T can be passed over: the slots of the sensors at or above T come out as in the
//   full carry when the slots of the first K sensors below T are holes and only the later
//   sensors at or above T are carried, in sensor order.
// - A slot's value only grows, so each slot ends with the largest value it ever holds, and
//   what slot k holds is its first value and every value slot k - 1 passes on: all that slot
//   k - 1 held except what it keeps. So slot k keeps the largest of the later sensors at or
//   above T and of the first k + 1 sensors' values at or above T, less what slots 0 to k - 1
//   kept. The pick takes them so, the later ones sorted once.
// - Which of two equal largest values a slot keeps depends on the order of the carry; then the
//   carry itself is run, over the holes, ending each carry in the first hole (no slot after it
//   changes).
bool pickKeySlots(int64_t n, const double* computed, int64_t K, KeyPickWork& work);

// pickKeySlots, then the slots' measured and computed values into keyMeasured and keyComputed.
bool pickKeyPairs(int64_t n, const double* measured, const double* computed, int64_t K, double* keyMeasured,
                  double* keyComputed, KeyPickWork& work);

}  // namespace srcsnsmatch

// The sums over n sensor pairs (x measured, y computed) that measure sets 0 to 4 read: means,
// raw sums sxx, syy, sxy, dr = sum (x - y)^2, the mean-removed vx, vy, cxy, dc = sum (dx - dy)^2,
// the correlation r and its t-value, and over the mean-removed vectors scaled to unit length
// ux, uy: dn = sum (ux - uy)^2, lu = sum ux uy, hx = sum ux^2, hy = sum uy^2.
struct CSrcSnsMatchSums {
  double n = 0, mx = 0, my = 0, sxx = 0, syy = 0, sxy = 0, dr = 0, vx = 0, vy = 0, cxy = 0, dc = 0, r = 0, t = 0;
  double dn = 0, lu = 0, hx = 0, hy = 0;
};

class CSrcSnsAmpMatch {
 public:
  enum { kMeasureSets = 7, kResults = 6 };

  CSrcSnsAmpMatch();
  // Every field, vector contents and texts; the copy has its own buffers.
  CSrcSnsAmpMatch(const CSrcSnsAmpMatch&) = default;
  // Every field, vector contents and texts, except that the target keeps its own quick-pick
  // workspace.
  CSrcSnsAmpMatch& operator=(const CSrcSnsAmpMatch& other);
  ~CSrcSnsAmpMatch() = default;

  // sensors (when above 3) and keySensors (-1: the stored count) become the counts; the key
  // buffers are sized. "The numbers of sensors for Pattern Match are incorrect!?" and 0 for
  // fewer than 4 sensors or key sensors or more key sensors than sensors; 0 without a message
  // when the buffers cannot be made (equal counts among them).
  int checkInitPickData(int64_t sensors, int64_t keySensors);
  int cleanPickData();
  // "Grd CxC Type:..." with the settings; kept as the info text.
  CString getInfo4SrcSnsAmpMatch();

  // Maths support objects that live with the matcher; no matching routine calls them.
  CMEGMathqv m_megMath;
  CMStatisticqv m_statistic;
  CMMathMiscqv m_mathMisc;
  int32_t m_nMeasureSet = 0;    // "Pattern Match Type", 0 to 6
  int32_t m_nPairType = 0;      // "Grd CxC Type", 0 to 9
  int32_t m_bRemoveMean = 1;    // read by measure set 2
  int32_t m_bRemoveNegative = 1;
  CMMatrix1Dqv m_product;       // work vectors of the measure sets
  CMMatrix1Dqv m_measuredCentred;
  CMMatrix1Dqv m_computedCentred;
  int32_t m_bPickSns = 1;  // key sensors only
  int64_t m_nSns = 120;    // sensors of the inverse solution
  int64_t m_nKeySns = 60;
  CMMatrix1Dqv m_keyMeasured;
  CMMatrix1Dqv m_keyComputed;
  CMPickQuickqv m_pick;
  int64_t m_nTotalSelect = 120;
  int64_t m_nKeySelect = 60;
  CString m_strInfo;
  CString m_strMeasureNames;

 protected:
  srcsnsmatch::KeyPickWork m_pickWork;
  // "Source analysis PM: CGC:..." with the measure set, both flags and both counts.
  CString getSrcSnsMatchInfo() const;
};

class CSrcSnsAmpMatch00Scale : public CSrcSnsAmpMatch {
 public:
  // The sum of the squares of every element of the matrix; 0 for a null or empty one.
  static double getErrScaleAllTimeSliceBmeasInv(const CMMatrix2Dqv* matrix);
  // The sum of the squares of the n values; -1 for a null array.
  static double getMagnitudeB(const double* values, int64_t n);
};

class CSrcSnsAmpMatch01SelectMeaSns : public CSrcSnsAmpMatch00Scale {
 public:
  // keys[low..high] ascending, companion moved alike (quicksort, the last element as pivot).
  // Nothing for a null array or an empty range.
  static void quickSortBcmpMaxN(double* keys, double* companion, int64_t low, int64_t high);
};

class CSrcSnsAmpMatch02CrlGofCov : public CSrcSnsAmpMatch01SelectMeaSns {
 public:
  // number -1: the stored one. 1 to 6 select that set; anything else selects and stores 0. 1.
  int ccgCmpSelect(int number);
  // The names of the selected set's six results, " : " between them.
  CString getInfo4CrlCovGof();
  // The selected set on n pairs: six results, count 6; returns 6. No set changes the caller's
  // arrays (set 5 weights copies of its values).
  int64_t measure(int64_t n, double* measured, double* computed, int64_t& count, double* results);
  // True when the selected set reads nothing but the sums (sets 0 to 4).
  bool measureReadsSums() const;
  // The selected set from the sums of `rows` calls, as measure gives it from the vectors: six
  // results per call at results + i x stride; returns 6, or 0 for the sets that need the vectors.
  int64_t measureFromSums(const CSrcSnsMatchSums* sums, int64_t rows, int64_t stride, double* results) const;

 private:
  int64_t bcmBmea60BestFnd(int64_t n, const double* x, const double* y, double* out);
  int64_t bcmBmea61CrlCov(int64_t n, const double* x, const double* y, double* out);
  int64_t bcmBmea62GofMix(int64_t n, const double* x, const double* y, double* out);
  int64_t bcmBmea63CrlMix(int64_t n, const double* x, const double* y, double* out);
  int64_t bcmBmea64CovGofX(int64_t n, const double* x, const double* y, double* out);
  int64_t bcmBmea65WtCovGof(int64_t n, const double* x, const double* y, double* out);
  int64_t bcmBmea68WtBmWt(int64_t n, const double* x, const double* y, double* out);
};

class CSrcSnsAmpMatch03ActCtlX : public CSrcSnsAmpMatch02CrlGofCov {
 public:
  // active[i] -= control[i] for i < n; 1.
  static int getActCtlResult(const double* control, double* active, int64_t n);
};

class CSrcSnsAmpMatch07PMSnsPts : public CSrcSnsAmpMatch03ActCtlX {
 public:
  // The selected measure set on all n sensors; its result (6), 0 for n < 1 or null arrays.
  int64_t patternMatch01AllSns(int64_t n, double* measured, double* computed, int64_t& count, double* results);
  // On the key-sensor count K of pairs whose computed values are largest in magnitude (of two
  // equal magnitudes the earlier stays); 0 unless 0 < K <= n.
  int64_t patternMatch02KeySns(int64_t n, const double* measured, const double* computed, int64_t& count,
                               double* results);
  // patternMatch02KeySns of `voxels` computed vectors, voxel v's n values at computed + v x
  // stride, against the one measured vector: voxel v's six results at results + 6 v, each as
  // patternMatch02KeySns gives it. Runs on `threads` threads (0: every core), each with its own
  // buffers; this matcher's buffers are not used. 6; 0 when a voxel's match gives 0.
  int64_t patternMatch02KeySnsBatch(int64_t voxels, int64_t n, const double* measured, const double* computed,
                                    int64_t stride, double* results, int threads) const;
  // The same with the signature of the selectable routines.
  int64_t patternMatch02KeySnsW(int64_t n, double* measured, double* computed, int64_t& count, double* results) {
    return patternMatch02KeySns(n, measured, computed, count, results);
  }
  // Correlation r, its t-value and the goodness of fit (1 - sum (dx - dy)^2 / Vx) x 100
  // relative to the variance of the measured values; 1.
  static int getMatch(int64_t n, const double* measured, const double* computed, double& r, double& t, double& gof);
};

class CSrcSnsAmpMatch08VirtualSns : public CSrcSnsAmpMatch07PMSnsPts {
 public:
  using PatternMatchFn = int64_t (CSrcSnsAmpMatch07PMSnsPts::*)(int64_t, double*, double*, int64_t&, double*);
  // The key-sensor match when the key-sensor flag is set, else the all-sensor one; 1.
  int patternMatchSelect();
  // The routine patternMatchSelect chose (the key-sensor match after construction).
  int64_t patternMatch(int64_t n, double* measured, double* computed, int64_t& count, double* results) {
    return (this->*m_pPatternMatch)(n, measured, computed, count, results);
  }
  // One measure of the pairs by mode (2 r, 3 t, 4 to 9 the covariance and fit numbers; others
  // 0). With the key-sensor flag the caller's arrays are sorted by computed value and the K
  // pairs of largest signed computed value are used, else all n. 0 for n < 1, null arrays or
  // a key-sensor count outside 1 .. n.
  double getVirtSnsWave(int64_t n, double* measured, double* computed, int mode);

  PatternMatchFn m_pPatternMatch = &CSrcSnsAmpMatch07PMSnsPts::patternMatch02KeySnsW;
};

class CSrcSnsAmpMatchqv : public CSrcSnsAmpMatch08VirtualSns {
 public:
  CSrcSnsAmpMatchqv() = default;
  // Every setting, selection, text and vector; the copy has no dialog.
  CSrcSnsAmpMatchqv(const CSrcSnsAmpMatchqv& other);
  // Only the measure set, pair type, key-sensor flag, both counts and both selections; the
  // target keeps its flags, buffers and texts.
  CSrcSnsAmpMatchqv& operator=(const CSrcSnsAmpMatchqv& other);
  ~CSrcSnsAmpMatchqv();

  // Modeless settings dialog (made on the first call, reused after): sensors and keySensors
  // of 4 or more become the counts, smaller ones show "Number of sensor for pattern match
  // must be larger than 3?!" and keep the old count. 1.
  int setupPatternMatch(int64_t sensors, int64_t keySensors, CWnd* parent);
  // The same counts, then the dialog run modally; 1.
  int setupPatternMatchx(int64_t sensors, int64_t keySensors, CWnd* parent);
  CDlgPatternMatchSettings* getDlg() const { return m_pDlg; }

 private:
  void takeCounts(int64_t sensors, int64_t keySensors);
  CDlgPatternMatchSettings* m_pDlg = nullptr;  // owned
};

namespace srcsnsmatch {
// The remove-mean and remove-negative flags, which CSrcSnsAmpMatchqv's assignment leaves as the
// target had them: a copy that measures as its source calls this after the assignment.
inline void copyRemovalFlags(CSrcSnsAmpMatch& to, const CSrcSnsAmpMatch& from) {
  to.m_bRemoveMean = from.m_bRemoveMean;
  to.m_bRemoveNegative = from.m_bRemoveNegative;
}
}  // namespace srcsnsmatch
