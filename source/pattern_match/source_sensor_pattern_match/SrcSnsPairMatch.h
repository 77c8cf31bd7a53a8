// The matchers built on the amplitude matcher: the gradient matcher (values of sensor pairs by
// the pair type), the pick matcher template (the computed field of a voxel's moment on every
// forward sensor, the key sensors picked, their measured samples read from the trial) with the
// MEG sensor pick matchers and their cross-channel twins (the EEG electrode ones are in
// source_sensor_pattern_match_e). The matrix matchers are in SrcSnsMatrixMatch.h.
// Every one leaves the measure itself to the linked amplitude matcher's selected measure set.
#pragma once

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsMatrixMatch.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsSortAmpMatch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

class CMMatrix2Dqv;
struct MarkTrigClass;

namespace srcsnsmatch {

// The slots of the K values of largest magnitude in v, in the amplitude matcher's insertion
// order (pickKeySlots); each index once. Empty unless 0 < K <= n.
std::vector<int64_t> keySlots(int64_t n, const double* v, int64_t K);
// out[p] = x[i] - x[j] for the pairs i < j in row order; n (n - 1) / 2 values.
void pairDifferences(int64_t n, const double* x, double* out);
// The number of pair values of pair type 1 to 8 for n sensors (n^2 for 1 to 5, n (n - 1) / 2
// for 6 to 8, the per-pass count for 0 and 9); -1 for another type.
int64_t pairCount(int type, int64_t n);
// The pair values of type 1 to 8 (i outer, j inner): 1 x(i) x(j) for j < i, |x(j)| x(i) else;
// 2 x(i) + x(j) for j < i, x(i) - x(j) else; 3 x(i) - x(j) for i < j, x(i) + x(j) else;
// 4 x(i) - x(j); 5 2 x(i) on the diagonal, x(i) - x(j) off it; 6, 7, 8 the difference, sum
// and product over i < j. The count written; -1 for another type.
int64_t pairValues(int type, int64_t n, const double* x, double* out);

// Two pair-gradient measures of n measured values x and computed values y, three results each
// into out (count: on entry the slots provided, at least 3; on return the results written).
// gradient03C: over the pairs j < k with x(j)^2 + x(k)^2 and y(j)^2 + y(k)^2 both non-zero,
// px = (x(j) - x(k)) / sqrt(x(j)^2 + x(k)^2) and py likewise: the means of (px - py)^2, px py
// and sqrt(px^2 + py^2). gradient03D: with Sxx = sum x^2 and Syy = sum y^2 both non-zero, over
// the pairs with x(j) x(k) and y(j) y(k) non-zero: the means of
// | |x(j) - x(k)| / sqrt|x(j) x(k)| - |y(j) - y(k)| / sqrt|y(j) y(k)| |, y(j) y(k) / Sxx - y(j)^2 / Syy
// and (y(j) y(k) / Sxx) (y(j)^2 / Syy). Both return the number of pairs used; with none (or
// too few slots) the results are 0, count 0 and the result 0.
int64_t gradient03C(int64_t n, const double* x, const double* y, int32_t& count, double* out);
int64_t gradient03D(int64_t n, const double* x, const double* y, int32_t& count, double* out);

// The amplitude matcher's all-sensor measure on cross-channel values of n measured values x
// and computed values y by its pair type: types 1 to 8 the pair values of pairValues; type 9
// the mean of four runs (the values themselves, then the difference, sum and product pairs),
// with the count of the sum run; type 0 two runs, on the "Add_sub2D" pairs (type 3) and on the
// "All Sub2D" pairs (type 5): the first three results of the second run, then the last three
// of the first, with the count of the second. px and py hold the pair values. The results'
// number (count set to it), 0 for another type, fewer than two values (three for type 9) or a
// run that gives 0. x and y are left as they are.
int64_t pairTypeMatch(CSrcSnsAmpMatchqv& amp, int64_t n, const double* x, const double* y, std::vector<double>& px,
                      std::vector<double>& py, int64_t& count, double* out);


}  // namespace srcsnsmatch

// Gradient matcher.
class CSrcSnsGrdMatch {
 public:
  // Links the amplitude matcher, makes n its sensor count and sizes the two pair vectors for the
  // pair count of its pair type over the sensors of a match (its key sensors when its key-sensor
  // flag is set, else the n sensors). 1; 0 without a matcher or for a pair type outside 0 to 9.
  int checkInitPMGrdBuff(CSrcSnsAmpMatchqv* amp, int64_t n);
  // Empties the two pair vectors; 1.
  int cleanPMGrdBuff() {
    m_measuredPairs.clear();
    m_measuredPairs.shrink_to_fit();
    m_computedPairs.clear();
    m_computedPairs.shrink_to_fit();
    return 1;
  }
  CSrcSnsAmpMatchqv* m_pAmpMatch = nullptr;
  int64_t m_nSns = 0;  // sensors of the current match

 protected:
  std::vector<double> m_measuredPairs, m_computedPairs;
};

// The pair-gradient measures.
class CSrcSnsGrdMatch02Prcs : public CSrcSnsGrdMatch {
 private:
  // The two further pair-gradient measures (srcsnsmatch::gradient03C and gradient03D); no
  // matching routine calls them.
  int64_t ccgBcmpBmea03C(int64_t n, const double* x, const double* y, int32_t& count, double* out) const {
    return srcsnsmatch::gradient03C(n, x, y, count, out);
  }
  int64_t ccgBcmpBmea03D(int64_t n, const double* x, const double* y, int32_t& count, double* out) const {
    return srcsnsmatch::gradient03D(n, x, y, count, out);
  }
};

class CSrcSnsGrdMatch03AllSns : public CSrcSnsGrdMatch02Prcs {
 public:
  // The linked matcher's measure on the pair values of all n sensors by its pair type: 1 to 8
  // the pair values of pairValues, 0 and 9 the mean of four runs (the sensor values themselves,
  // then the difference, sum and product pairs). Its result, 0 without a matcher, for null
  // arrays, too few sensors (3 for types 0 and 6 to 9, 2 for 1 to 5) or another pair
  // type. The caller's values are never changed; the pair vectors grow to the match's pairs.
  int64_t cxcPm01allSns(int64_t n, const double* measured, const double* computed, int64_t& count, double* out);
  // The selected measure set on the pair vectors of the last match; its result, 0 before one.
  int64_t patternMatch04RadGrdCgc(int64_t& count, double* out);

 private:
  int64_t runPairs(int type, int64_t n, const double* measured, const double* computed, int64_t& count, double* out);
  std::vector<double> m_rawMeasured, m_rawComputed;
  int64_t m_nPairs = 0;
};

class CSrcSnsGrdMatch04KeySnsPick : public CSrcSnsGrdMatch03AllSns {
 public:
  // As cxcPm01allSns on the pairs of the matcher's key sensors (the computed values of largest
  // magnitude, picked as the amplitude matcher picks them, in its slot order); 0 unless
  // 2 <= K < n (the pick workspace takes no more picks than values less one).
  int64_t cxcPm02KeySns(int64_t n, const double* measured, const double* computed, int64_t& count, double* out);

 private:
  srcsnsmatch::KeyPickWork m_pickWork;
  std::vector<double> m_keyMeasured, m_keyComputed;
};

class CSrcSnsGrdMatchqv : public CSrcSnsGrdMatch04KeySnsPick {};

// The pick matchers of MEG sensors (Holder CFISrcSnsLf) and, in source_sensor_pattern_match_e,
// of EEG electrodes (CFISrcElectrodeLf).
template <class Holder>
class CSrcPickMatchT {
 public:
  CSrcPickMatchT() = default;
  // A copy takes the settings, the matcher link, the last voxel, window and marked point and the
  // picked and pair values, but no computed field and no pick list: it starts with N and K at 0
  // and builds its own buffers at its next set-up (checkInitSnBcmBuf or checkInitSnBcmBufAs).
  CSrcPickMatchT(const CSrcPickMatchT& other) { copyFrom(other); }
  // An assignment empties the target's buffers but keeps their memory for its next set-up.
  CSrcPickMatchT& operator=(const CSrcPickMatchT& other) {
    if (this != &other) {
      emptyBuffers(false);
      copyFrom(other);
    }
    return *this;
  }

  // Links the amplitude matcher, sets its sensor and key-sensor counts and sizes the buffers for
  // N = forward sensors and K picks: the key-sensor count when the matcher's picked-sensor flag
  // is set, else the inverse count. Buffers of other counts are emptied and zero-filled anew
  // (within the memory they hold); with the same counts they are kept with what they hold. 0 without a matcher, for N or K below 1 (both
  // kept), or more picks than forward sensors (N and K then 0).
  int checkInitSnBcmBuf(CSrcSnsAmpMatchqv* amp, int64_t forward, int64_t inverse, int64_t keys) {
    m_pAmpMatch = amp;
    if (amp == nullptr) return releaseAll();
    amp->m_nSns = inverse;
    amp->m_nKeySns = keys;
    return sizeBuffers(forward, amp->m_bPickSns ? keys : inverse);
  }
  // The set-up `other` has (its N and K), leaving the amplitude matcher's counts as they are: a
  // copy made for another thread builds its own buffers with it. 0 when other has none.
  int checkInitSnBcmBufAs(const CSrcPickMatchT& other) {
    if (other.m_nFwdSns < 1 || other.m_nPick < 1) return releaseAll();
    return sizeBuffers(other.m_nFwdSns, other.m_nPick);
  }

  // The computed field of every forward sensor from the moment in row `row` of `moments`
  // (the sum over components of lead field times moment), with each sensor's channel. 0 when
  // not prepared for this record, without the row or with fewer moment columns than components.
  template <class Matrix>
  int getMom_AllFwdSnsBcm(const Holder* record, const Matrix* moments, int64_t row) {
    m_bPicked = false;
    if (record == nullptr || moments == nullptr || record->snsLf == nullptr) return 0;
    const double* m = moments->getDataPPr(row);
    if (m == nullptr || moments->m_nCols < record->numLf) return 0;
    return fieldOf(record, m);
  }

  // Picks the forward sensors of largest absolute computed field by the insertion pick of the
  // key sensors (srcsnsmatch::pickKeySlots), in its slot order; with as many picks as forward
  // sensors every sensor in its order. 1, 0 before a computed field.
  int findAllSns2BcmPickBeam() {
    if (!m_bComputed || m_nPick < 1 || m_nPick > m_nFwdSns) return 0;
    if (!srcsnsmatch::pickKeySlots(m_nFwdSns, m_computed.data(), m_nPick, m_pickWork)) return 0;
    for (int64_t p = 0; p < m_nPick; ++p) {
      const int64_t j = m_pickWork.sensor[static_cast<size_t>(p)];
      m_pick[static_cast<size_t>(p)] = j;
      m_pickComputed[static_cast<size_t>(p)] = m_computed[static_cast<size_t>(j)];
      m_pickChnl[static_cast<size_t>(p)] = m_chnlID[static_cast<size_t>(j)];
    }
    if (m_bAverageReference) subtractMean(m_pickComputed);
    m_bPicked = true;
    return 1;
  }

  // Refuses a null trial or an empty pick list before anything is stored; then stores the
  // voxel and window and takes every picked sensor's measured value at `sample` of
  // the trial, times m_dMeasuredScale (the pipeline's normalisation). 0 without trial, picks,
  // channels or the sample.
  template <class Trial>
  int setPickSnsBcmBmea2MtxS(Trial* trial, int window, int64_t sample, int64_t voxel) {
    if (!canReadPicked(trial)) return 0;
    m_nWindow = window;
    m_nVoxel = voxel;
    return readPicked(trial, sample);
  }

  // The same for a marked point instead of a window.
  template <class Trial>
  int setPickSnsBcmBmea2MtxSmk(Trial* trial, const MarkTrigClass* point, int64_t sample, int64_t voxel) {
    if (!canReadPicked(trial)) return 0;
    m_pMarkPt = point;
    m_nVoxel = voxel;
    return readPicked(trial, sample);
  }

  // The linked matcher's all-sensor measure on the picked measured and computed values (count
  // set to the results written); 1, 0 before the measured values are taken or when the
  // measure gives nothing.
  int64_t bcmPickSnsPm(int64_t& count, double* out) {
    if (m_pAmpMatch == nullptr || !m_bMeasured || out == nullptr) return 0;
    return m_pAmpMatch->patternMatch01AllSns(m_nPick, m_pickMeasured.data(), m_pickComputed.data(), count, out) > 0
               ? 1
               : 0;
  }

  // Cross-channel values of the picked sensors by the matcher's pair type, then the
  // all-sensor measure on them (srcsnsmatch::pairTypeMatch, measured values first); 0 before
  // the measured values.
  int64_t bcmPickSnsCxcPM(int64_t& count, double* out) {
    if (m_pAmpMatch == nullptr || !m_bMeasured || out == nullptr) return 0;
    return srcsnsmatch::pairTypeMatch(*m_pAmpMatch, m_nPick, m_pickMeasured.data(), m_pickComputed.data(),
                                      m_cxcMeasured, m_cxcComputed, count, out);
  }

  // One number for a virtual sensor from the picks: mode 1 the mean of computed x measured;
  // otherwise r, t and the goodness of fit of the "All Sub2D" pairs of the picks, measured
  // first: 2 r s, 3 t s, 4 gof s, 5 |r| s, 6 |t| s (s the mean of mode 1), 7 r, 8 t, 9 gof;
  // 0 for another mode or before the measured values.
  double bcmPickSnsCxcPmVirtSns(int mode) {
    if (!m_bMeasured || m_nPick < 1) return 0.0;
    const int64_t n = m_nPick;
    double s = 0.0;
    for (int64_t i = 0; i < n; ++i) s += m_pickComputed[static_cast<size_t>(i)] * m_pickMeasured[static_cast<size_t>(i)];
    s /= static_cast<double>(n);
    if (mode == 1) return s;
    if (mode < 2 || mode > 9) return 0.0;
    m_cxcMeasured.resize(static_cast<size_t>(n * n));
    m_cxcComputed.resize(static_cast<size_t>(n * n));
    srcsnsmatch::pairValues(5, n, m_pickMeasured.data(), m_cxcMeasured.data());
    srcsnsmatch::pairValues(5, n, m_pickComputed.data(), m_cxcComputed.data());
    double r = 0.0, t = 0.0, gof = 0.0;
    CSrcSnsAmpMatchqv::getMatch(n * n, m_cxcMeasured.data(), m_cxcComputed.data(), r, t, gof);
    switch (mode) {
      case 2:
        return r * s;
      case 3:
        return t * s;
      case 4:
        return gof * s;
      case 5:
        return std::fabs(r) * s;
      case 6:
        return std::fabs(t) * s;
      case 7:
        return r;
      case 8:
        return t;
      default:
        return gof;
    }
  }

  // The computed field of every forward sensor from one moment vector of the record's
  // components (the pair matchers' form); the third argument is not read. 0 as
  // getMom_AllFwdSnsBcm.
  int getMom_AllFwdSnsBcmG(const Holder* record, const double* moment, int64_t) {
    m_bPicked = false;
    if (record == nullptr || moment == nullptr || record->snsLf == nullptr) return 0;
    return fieldOf(record, moment);
  }

  // Releases the computed field, the picks and the picked values; N and K become 0. 1.
  int cleanSnBcmBuf() {
    emptyBuffers(true);
    return 1;
  }

  const std::vector<int64_t>& picks() const { return m_pick; }
  const std::vector<double>& pickedMeasured() const { return m_pickMeasured; }
  const std::vector<double>& pickedComputed() const { return m_pickComputed; }
  const std::vector<double>& computedField() const { return m_computed; }

  CSrcSnsAmpMatchqv* m_pAmpMatch = nullptr;
  double m_dMeasuredScale = 1.0;
  // EEG: the picked potentials, computed and measured, referenced to their own average, so a
  // common reference offset of the recording does not enter the match.
  bool m_bAverageReference = false;
  int64_t m_nFwdSns = 0;
  int64_t m_nPick = 0;
  int m_nWindow = -1;
  int64_t m_nVoxel = -1;
  const MarkTrigClass* m_pMarkPt = nullptr;

 protected:
  // Both pair vectors sized to `pairs` values; false when memory runs out.
  bool sizePairs(int64_t pairs) {
    try {
      m_cxcMeasured.assign(static_cast<size_t>(pairs), 0.0);
      m_cxcComputed.assign(static_cast<size_t>(pairs), 0.0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

 private:
  // The sum over components of lead field times moment at every forward sensor, with its
  // channel; 0 for a record of another sensor count than the set-up's.
  int fieldOf(const Holder* record, const double* m) {
    if (record->numSns != m_nFwdSns) return 0;
    for (int64_t j = 0; j < m_nFwdSns; ++j) {
      const auto& s = record->snsLf[j];
      double v = 0.0;
      for (int64_t k = 0; k < s.numLf && k < record->numLf; ++k) v += s.lf[k] * m[k];
      m_computed[static_cast<size_t>(j)] = v;
      m_chnlID[static_cast<size_t>(j)] = s.chnlID;
    }
    m_bComputed = true;
    return 1;
  }

  template <class Trial>
  bool canReadPicked(Trial* trial) {
    if (trial != nullptr && m_bPicked && m_nPick >= 1) return true;
    m_bMeasured = false;
    return false;
  }

  template <class Trial>
  int readPicked(Trial* trial, int64_t sample) {
    m_bMeasured = false;
    if (trial == nullptr || !m_bPicked || m_nPick < 1) return 0;
    auto** channels = trial->getAllChannelPt();
    const int total = trial->getTotalChannel();
    if (channels == nullptr || total < 1 || sample < 0) return 0;
    for (int64_t p = 0; p < m_nPick; ++p) {
      const int64_t c = m_pickChnl[static_cast<size_t>(p)];
      if (c < 0 || c >= total || channels[c] == nullptr) return 0;
      const double* x = channels[c]->getDataWave();
      if (x == nullptr || sample >= channels[c]->getTotalSample()) return 0;
      m_pickMeasured[static_cast<size_t>(p)] = x[sample] * m_dMeasuredScale;
    }
    if (m_bAverageReference) subtractMean(m_pickMeasured);
    m_bMeasured = true;
    return 1;
  }

  static void subtractMean(std::vector<double>& v) {
    if (v.empty()) return;
    double mean = 0.0;
    for (double x : v) mean += x;
    mean /= static_cast<double>(v.size());
    for (double& x : v) x -= mean;
  }

  // Empties every buffer, N and K and the flags; with release also gives the memory back.
  void emptyBuffers(bool release) {
    const auto empty = [release](auto& v) {
      v.clear();
      if (release) v.shrink_to_fit();
    };
    for (auto* v : {&m_computed, &m_pickMeasured, &m_pickComputed, &m_cxcMeasured, &m_cxcComputed}) empty(*v);
    for (auto* v : {&m_chnlID, &m_pick, &m_pickChnl}) empty(*v);
    m_bComputed = m_bPicked = m_bMeasured = false;
    m_nFwdSns = m_nPick = 0;
  }

  // N and K stored; buffers of other sizes emptied first (their memory kept), then sized and
  // zero-filled.
  int sizeBuffers(int64_t forward, int64_t picks) {
    if (forward != m_nFwdSns || picks != m_nPick) emptyBuffers(false);
    m_nFwdSns = forward;
    m_nPick = picks;
    if (forward < 1 || picks < 1) return 0;
    if (picks > forward) return releaseAll();
    try {
      m_computed.resize(static_cast<size_t>(forward), 0.0);
      m_chnlID.resize(static_cast<size_t>(forward), -1);
      m_pick.resize(static_cast<size_t>(picks), -1);
      m_pickChnl.resize(static_cast<size_t>(picks), -1);
    } catch (const std::bad_alloc&) {
      releaseAll();
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
    // The picks' computed and measured values: a failure here is reported by the result only.
    try {
      m_pickMeasured.resize(static_cast<size_t>(picks), 0.0);
      m_pickComputed.resize(static_cast<size_t>(picks), 0.0);
    } catch (const std::bad_alloc&) {
      return 0;
    }
    return 1;
  }
  int releaseAll() {
    cleanSnBcmBuf();
    return 0;
  }
  void copyFrom(const CSrcPickMatchT& other) {
    m_pAmpMatch = other.m_pAmpMatch;
    m_dMeasuredScale = other.m_dMeasuredScale;
    m_bAverageReference = other.m_bAverageReference;
    m_nWindow = other.m_nWindow;
    m_nVoxel = other.m_nVoxel;
    m_pMarkPt = other.m_pMarkPt;
    m_pickMeasured = other.m_pickMeasured;
    m_pickComputed = other.m_pickComputed;
    m_cxcMeasured = other.m_cxcMeasured;
    m_cxcComputed = other.m_cxcComputed;
  }

  bool m_bComputed = false, m_bPicked = false, m_bMeasured = false;
  srcsnsmatch::KeyPickWork m_pickWork;
  std::vector<double> m_computed;
  std::vector<int64_t> m_chnlID, m_pick, m_pickChnl;
  std::vector<double> m_pickMeasured, m_pickComputed, m_cxcMeasured, m_cxcComputed;
};

// The pair variant of the pick matcher: its set-up also takes the pair count of the matcher's
// pair type for the picks (K (K - 1) / 2 for types 0 and 6 to 9, K^2 for 1 to 5) and sizes the
// pair vectors; 0 for another pair type or no pairs.
template <class Holder>
class CSrcPickPairMatchT : public CSrcPickMatchT<Holder> {
 public:
  CSrcPickPairMatchT() = default;
  // As the plain matcher's copy, with P at 0.
  CSrcPickPairMatchT(const CSrcPickPairMatchT& other) : CSrcPickMatchT<Holder>(other) {}
  CSrcPickPairMatchT& operator=(const CSrcPickPairMatchT& other) {
    if (this != &other) {
      CSrcPickMatchT<Holder>::operator=(other);
      m_nPairs = 0;
    }
    return *this;
  }

  int checkInitSnBcmBuf(CSrcSnsAmpMatchqv* amp, int64_t forward, int64_t inverse, int64_t keys) {
    if (!CSrcPickMatchT<Holder>::checkInitSnBcmBuf(amp, forward, inverse, keys)) return m_nPairs = 0;
    const int64_t pairs = srcsnsmatch::pairCount(amp->m_nPairType, this->m_nPick);
    m_nPairs = pairs > 0 ? pairs : 0;
    return pairs > 0 && this->sizePairs(pairs) ? 1 : 0;
  }
  // The set-up other has, its P included.
  int checkInitSnBcmBufAs(const CSrcPickPairMatchT& other) {
    if (!CSrcPickMatchT<Holder>::checkInitSnBcmBufAs(other) || other.m_nPairs < 1) return m_nPairs = 0;
    m_nPairs = other.m_nPairs;
    return this->sizePairs(m_nPairs) ? 1 : 0;
  }
  int cleanSnBcmBuf() {
    m_nPairs = 0;
    return CSrcPickMatchT<Holder>::cleanSnBcmBuf();
  }
  int64_t m_nPairs = 0;  // P of the last set-up
};

class CFISrcSnsLf;

// MEG sensor pick matchers.
class CSrcSnsBcmPickMatch : public CSrcPickMatchT<CFISrcSnsLf> {};
class CSrcSnsBcmPickMatch01BcmData : public CSrcSnsBcmPickMatch {};
class CSrcSnsBcmPickMatch02TrlData : public CSrcSnsBcmPickMatch01BcmData {};
class CSrcSnsBcmPickMatchqv : public CSrcSnsBcmPickMatch02TrlData {};
class CSrcSnsBcmCvCPickMatch : public CSrcPickPairMatchT<CFISrcSnsLf> {};
class CSrcSnsBcmCvCPickMatch01BcmData : public CSrcSnsBcmCvCPickMatch {};
class CSrcSnsBcmCvCPickMatch02TrlData : public CSrcSnsBcmCvCPickMatch01BcmData {};
class CSrcSnsBcmCvCPickMatchqv : public CSrcSnsBcmCvCPickMatch02TrlData {};

