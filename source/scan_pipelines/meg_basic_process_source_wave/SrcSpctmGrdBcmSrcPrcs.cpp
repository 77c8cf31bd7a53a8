// The grid-beam pair values, picks and pair signals of the sensor-pair source-wave pipeline.
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSpctmGrdBcmSrcPrcs.h"

#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

// Repeating a call with unchanged sizes allocates nothing and keeps the stored values; any changed
// size rebuilds all buffers.
int CSrcSpctmGrdBcmSrcPrcs::_00checkInitFrSnBcmBuf(int64_t R, int64_t F, int64_t S, int64_t P) {
  // Comes before the range check, so a size below 1 also drops the buffers already held.
  if (R != rows || F != frequencies || S != sensors || P != picks) _01cleanFrSnBcmBuf();
  if (R < 1 || F < 1 || S < 1 || P < 1) return 0;
  try {
    if (pairLists.empty()) {
      pairLists.resize(static_cast<size_t>(F));
      pickedA.resize(static_cast<size_t>(F));
      pickedB.resize(static_cast<size_t>(F));
      // Each frequency lists S * S ordered pairs, a sensor with itself included: 3 sensors give 9
      // entries.
      for (int64_t f = 0; f < F; ++f)
        if (!pairLists[f].checkInitSnsBcm(S * S) || !pickedA[f].checkInitSnsBcm(P) || !pickedB[f].checkInitSnsBcm(P)) {
          _01cleanFrSnBcmBuf();
          return 0;
        }
    }
    if (pickRe.T != R || pickRe.F != F || pickRe.S != P) {
      if (!pickRe.init(R, F, P) || !pickIm.init(R, F, P) || !pairSignals.init(F, P, R)) return 0;
    }
  } catch (const std::bad_alloc&) {
    _01cleanFrSnBcmBuf();
    return 0;
  }
  // Recorded only once every allocation has succeeded, because the other methods use these sizes
  // as loop bounds.
  rows = R;
  frequencies = F;
  sensors = S;
  picks = P;
  return 1;
}

// Empty lists are how the other methods recognise an unprepared object, and the zeroed sizes make
// the next valid request allocate again.
int CSrcSpctmGrdBcmSrcPrcs::_01cleanFrSnBcmBuf() {
  pairLists.clear();
  pickedA.clear();
  pickedB.clear();
  pickRe = CSpctmCube();
  pickIm = CSpctmCube();
  pairSignals = CSpctmCube();
  rows = frequencies = sensors = picks = 0;
  return 1;
}

// Weights each pair's combined lead field with the real plus imaginary parts of this row, summed
// over the components. The lists have no row dimension, so the next row overwrites them; pick
// before moving on.
int CSrcSpctmGrdBcmSrcPrcs::cmpAllSnsBcmCxC(const CMDataForwardqv* forward, const CMDataTimeInverseqv*, int64_t v,
                                            int64_t row, const CSpctmCube* re, const CSpctmCube* im) {
  if (pairLists.empty() || forward == nullptr || forward->getVoxSnsLfx() == nullptr || v < 0 ||
      v >= forward->getNumSrc() || re == nullptr || im == nullptr || re->empty() || im->empty())
    return 0;
  const CFISrcSnsLf& lf = forward->getVoxSnsLfx()[v];
  const int64_t S = sensors, F = frequencies, C = lf.numLf;
  // The cubes may be larger than needed, but their last dimension must cover the voxel's
  // lead-field components.
  if (lf.snsLf == nullptr || lf.numSns < S || C < 1 || row < 0 || row >= re->T || row >= im->T || re->F < F ||
      im->F < F || re->S < C || im->S < C)
    return 0;
  std::vector<double> pairLf(static_cast<size_t>(C));
  for (int64_t f = 0; f < F; ++f) {
    CFISrcSnsBcm& list = pairLists[static_cast<size_t>(f)];
    const double* a = re->row(row, f);
    const double* b = im->row(row, f);
    for (int64_t k = 0; k < S; ++k)
      for (int64_t m = 0; m < S; ++m) {
        const CFISnsLf& x = lf.snsLf[k];
        const CFISnsLf& y = lf.snsLf[m];
        CFISnsBcm& e = list.snsBcm[k * S + m];
        e.snsId = x.chnlID;
        e.snsIdx = x.snsID;
        e.snsId2 = y.chnlID;
        e.snsIdx2 = y.snsID;
        e.pairSign = k < m ? 0 : 1;
        double value = 0.0;
        for (int64_t c = 0; c < C; ++c) {
          // Above the diagonal a pair takes half the difference, elsewhere half the sum, so (k, m)
          // and (m, k) hold different values. With one component, lead fields 3 and 1 and a + b =
          // 3, they give 3 and 6; the diagonal entry of the first sensor gives 9.
          pairLf[c] = k < m ? (x.getLf(c) - y.getLf(c)) * 0.5 : (y.getLf(c) + x.getLf(c)) * 0.5;
          value += pairLf[c] * (a[c] + b[c]);
        }
        e.bcmp = value;
      }
    list.flag = true;
  }
  return 1;
}

// Keeps the strongest pairs of each frequency from the lists as last computed, so `row` must be
// the row they were computed for.
int CSrcSpctmGrdBcmSrcPrcs::pickSnsBcmCxC4SrcMtx(const CMDataTimeInverseqv* inverse, int64_t row) {
  if (inverse == nullptr || pairLists.empty() || row < 0 || row >= rows) return 0;
  const int64_t n = pairLists[0].numSns;
  if (n < 1) return 0;
  std::vector<int64_t> order(static_cast<size_t>(n));
  std::vector<double> key(static_cast<size_t>(n));
  for (int64_t f = 0; f < frequencies; ++f) {
    const CFISrcSnsBcm& list = pairLists[static_cast<size_t>(f)];
    if (list.numSns != n || list.snsBcm == nullptr) return 0;
    // Proportional to the absolute value, so -5 ranks above 4; the stored pick keeps its sign.
    for (int64_t i = 0; i < n; ++i) key[i] = std::sqrt(2.0 * list.snsBcm[i].bcmp * list.snsBcm[i].bcmp);
    std::iota(order.begin(), order.end(), 0);
    const int64_t count = std::min(picks, n);
    // Equal keys go to the lower pair index, which makes the picks repeatable.
    std::partial_sort(order.begin(), order.begin() + count, order.end(),
                      [&](int64_t x, int64_t y) { return key[x] > key[y] || (key[x] == key[y] && x < y); });
    for (int64_t p = 0; p < count; ++p) {
      const CFISnsBcm& e = list.snsBcm[order[p]];
      pickedA[static_cast<size_t>(f)].snsBcm[p] = e;
      pickedB[static_cast<size_t>(f)].snsBcm[p] = e;
      pickRe.at(row, f, p) = e.bcmp;
      pickIm.at(row, f, p) = e.bcmp;
    }
  }
  return 1;
}

// Copies the signals of the current picks, which are also overwritten row by row, so it must
// follow the pick of the same row.
int CSrcSpctmGrdBcmSrcPrcs2PickTrlData::setTrlData4grdBeamPickSns(const CSnsPairTime* pairTime, int64_t v,
                                                                  int64_t row) {
  if (pickedA.empty() || pickedB.empty() || pairSignals.empty() || pairTime == nullptr || pairTime->empty() ||
      row < 0 || row >= pairTime->samples || row >= rows)
    return 0;
  for (int64_t f = 0; f < frequencies; ++f)
    for (int64_t p = 0; p < picks; ++p) {
      const CFISnsBcm& e = pickedA[static_cast<size_t>(f)].snsBcm[p];
      if (e.snsIdx < 0 && e.snsIdx2 < 0) continue;  // a place no pair was picked for
      if (e.snsIdx < 0 || e.snsIdx >= pairTime->sensors || e.snsIdx2 < 0 || e.snsIdx2 >= pairTime->sensors) return 0;
      // Here the row is the last index, while the pick cubes have it first.
      pairSignals.at(f, p, row) = pairTime->at(e.snsIdx, e.snsIdx2, row);
    }
  // Set only after every pick was copied; a bad sensor index returns earlier, with some signals
  // already written.
  voxel = v;
  return 1;
}

// Compares the pair signals with the picked values, so both must have been filled for this row
// beforehand.
int CSrcSpctmGrdBcmSrcPrcsqv::_08cBcmGrdPickSnsGof(int64_t row, int& values, double* out) {
  return patternFit.Gof(row, &pairSignals, &pickRe, &pickIm, values, out);
}
