// In-place processing of one channel spectrum plane, and adding and combining whole spectra.
#include "dataset/spectrum/SpctmChnl.h"

#include "afx/MessageBox.h"
#include "dataset/spectrum/SpctmBlockStats.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Edits and measures one plane in place, and adds or combines whole spectra plane by plane. Each
// single-plane method looks its plane up by kind through PLANE_OR_FAIL and returns early when it
// is missing. Block bounds are inclusive and go through clampIndex, which needs a positive count:
// with 10 rows, -3 becomes 0 and 12 becomes 9. getSpctmRange can store its results in the m_range
// members, which later calls may return without computing; the edits here do not refresh them, so
// a caller has to recompute after changing a plane.
INT64 clampIndex(INT64 v, INT64 count) { return std::max<INT64>(0, std::min(v, count - 1)); }

// A plane with its counts, or nothing usable.
struct Plane {
  // Borrowed from the spectrum object, which keeps ownership; it must not be freed here or used
  // after the planes are cleaned.
  double* p = nullptr;
  INT64 nt = 0;
  INT64 nf = 0;
  bool ok() const { return p && nt > 0 && nf > 0; }
  // Gives a writable element even from a const Plane, because only the pointer is const.
  // spctmBlockStats needs just this method.
  double& at(INT64 t, INT64 f) const { return p[t * nf + f]; }
  INT64 size() const { return nt * nf; }
};

}  // namespace

// Declares pl and returns result from the enclosing method when there is no plane. It needs a
// parameter named kind in scope and expands to several statements, so it cannot be the body of an
// unbraced if.
#define PLANE_OR_FAIL(result)                              \
  Plane pl;                                                \
  pl.p = getSpctmDataPtr(kind, &pl.nt, &pl.nf);            \
  if (!pl.ok()) return result

int CSpctmChnl03Process::cutSpctmDataExtrama(double low, double high, double value, int kind) {
  PLANE_OR_FAIL(0);
  for (INT64 k = 0; k < pl.size(); ++k) {
    // Both limits are kept: with low -1 and high 1, a value of 1 stays and 1.5 is replaced. NaN
    // fails both comparisons and stays as well.
    if (pl.p[k] < low || pl.p[k] > high) pl.p[k] = value;
  }
  return 1;
}

int CSpctmChnl03Process::cutSpctmFreqBlock(INT64 freqBegin, INT64 freqEnd, double value,
                                           int kind) {
  PLANE_OR_FAIL(0);
  // The plane is looked up here only for its last time index; cutSpctmSelect clamps the frequency
  // bounds.
  return cutSpctmSelect(0, pl.nt - 1, freqBegin, freqEnd, value, kind);
}

int CSpctmChnl03Process::cutSpctmTimeBlock(INT64 timeBegin, INT64 timeEnd, double value,
                                           int kind) {
  PLANE_OR_FAIL(0);
  return cutSpctmSelect(timeBegin, timeEnd, 0, pl.nf - 1, value, kind);
}

int CSpctmChnl03Process::cutSpctmSelect(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                        INT64 freqEnd, double value, int kind) {
  PLANE_OR_FAIL(0);
  // Clamping moves a block outside the plane onto its edge: with 10 rows, times 20 to 30 select
  // row 9. Bounds in reverse order, such as 5 to 2, select nothing and the method still returns 1.
  const INT64 tb = clampIndex(timeBegin, pl.nt), te = clampIndex(timeEnd, pl.nt);
  const INT64 fb = clampIndex(freqBegin, pl.nf), fe = clampIndex(freqEnd, pl.nf);
  for (INT64 t = tb; t <= te; ++t) {
    for (INT64 f = fb; f <= fe; ++f) pl.at(t, f) = value;
  }
  return 1;
}

double CSpctmChnl03Process::getSelectSpctmValue(INT64 timeBegin, INT64 timeEnd,
                                                INT64 freqBegin, INT64 freqEnd,
                                                int kind) const {
  double sum = 0;
  INT64 count = 0;
  getSelectSpctmValueX(timeBegin, timeEnd, freqBegin, freqEnd, sum, count, kind);
  // A missing plane or a reversed block leaves count at 0, which would otherwise be a division by
  // zero.
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

INT64 CSpctmChnl03Process::getSelectSpctmValueMMMR(int kind, INT64 timeBegin, INT64 timeEnd,
                                                   INT64 freqBegin, INT64 freqEnd,
                                                   double& minimum, double& mean,
                                                   double& maximum, double& rms) const {
  PLANE_OR_FAIL(0);
  const INT64 tb = clampIndex(timeBegin, pl.nt), te = clampIndex(timeEnd, pl.nt);
  const INT64 fb = clampIndex(freqBegin, pl.nf), fe = clampIndex(freqEnd, pl.nf);
  // spctmBlockStats reads the first element before looping and divides by the count, so it must
  // not get an empty block. The outputs are left unwritten in that case.
  if (te < tb || fe < fb) return 0;
  return spctmBlockStats(pl, tb, te, fb, fe, minimum, mean, maximum, rms);
}

int CSpctmChnl03Process::getSelectSpctmValueX(INT64 timeBegin, INT64 timeEnd, INT64 freqBegin,
                                              INT64 freqEnd, double& sum, INT64& count,
                                              int kind) const {
  // Set before the macro, which may return, so that getSelectSpctmValue finds defined values even
  // without a plane.
  sum = 0;
  count = 0;
  PLANE_OR_FAIL(0);
  const INT64 tb = clampIndex(timeBegin, pl.nt), te = clampIndex(timeEnd, pl.nt);
  const INT64 fb = clampIndex(freqBegin, pl.nf), fe = clampIndex(freqEnd, pl.nf);
  for (INT64 t = tb; t <= te; ++t) {
    for (INT64 f = fb; f <= fe; ++f) {
      sum += pl.at(t, f);
      ++count;
    }
  }
  // The return is capped to fit an int; count carries the full number.
  return static_cast<int>(std::min<INT64>(count, INT32_MAX));
}

CString CSpctmChnl03Process::getSelectSpctmValue2Txt(int kind, INT64 timeBegin, INT64 timeEnd,
                                                     INT64 freqBegin, INT64 freqEnd) const {
  PLANE_OR_FAIL(CString("No data"));
  const INT64 tb = clampIndex(timeBegin, pl.nt), te = clampIndex(timeEnd, pl.nt);
  const INT64 fb = clampIndex(freqBegin, pl.nf), fe = clampIndex(freqEnd, pl.nf);
  CString text;
  text.Format("X->Time %I64d   Y-Frequency %I64d \n", te - tb + 1, fe - fb + 1);
  // One text line per frequency, highest first, with time running to the right, like a plot with
  // frequency pointing up. The index has to be signed, because with fb = 0 the loop ends at -1.
  for (INT64 f = fe; f >= fb; --f) {
    for (INT64 t = tb; t <= te; ++t) text.AppendFormat("%f ", pl.at(t, f));
    text += "\n";
  }
  return text;
}

double CSpctmChnl03Process::getSpctmFreqAbsMax(INT64 freqIndex, int kind) const {
  PLANE_OR_FAIL(0.0);
  if (freqIndex < 0 || freqIndex >= pl.nf) return 0.0;
  double mx = std::fabs(pl.at(0, freqIndex));
  for (INT64 t = 1; t < pl.nt; ++t) mx = std::max(mx, std::fabs(pl.at(t, freqIndex)));
  return mx;
}

double CSpctmChnl03Process::getSpctmFreqAverage(INT64 freqIndex, int compute, int kind) const {
  PLANE_OR_FAIL(0.0);
  if (pl.p[0] == 0.0 || freqIndex < 0 || freqIndex >= pl.nf) return 0.0;
  // Without compute the result is the stored mean of a whole plane, not of this frequency, and it
  // does not depend on kind.
  if (!compute) return m_rangeMean;
  double sum = 0;
  for (INT64 t = 0; t < pl.nt; ++t) sum += pl.at(t, freqIndex);
  return sum / static_cast<double>(pl.nt);
}

double CSpctmChnl03Process::getSpctmFreqRootMean(INT64 freqIndex, int kind) const {
  PLANE_OR_FAIL(0.0);
  if (freqIndex < 0 || freqIndex >= pl.nf) return 0.0;
  double sq = 0;
  for (INT64 t = 0; t < pl.nt; ++t) sq += pl.at(t, freqIndex) * pl.at(t, freqIndex);
  // The result is the mean of the squares, with no root taken: values 3 and 4 give 12.5.
  return sq / static_cast<double>(pl.nt);
}

int CSpctmChnl03Process::getSpctmRange(double& minimum, double& maximum, double& mean,
                                       int compute, int kind) {
  PLANE_OR_FAIL(0);
  if (!compute) {
    minimum = m_rangeMin;
    maximum = m_rangeMax;
    mean = m_rangeMean;
    return 1;
  }
  double mn = pl.p[0], mx = pl.p[0], avg = 0;
  const double n = static_cast<double>(pl.size());
  for (INT64 t = 0; t < pl.nt; ++t) {
    double rowSum = 0;
    for (INT64 f = 0; f < pl.nf; ++f) {
      const double v = pl.at(t, f);
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      rowSum += v;
    }
    // Dividing each row sum by the element count keeps the running value near the size of the
    // mean. Rows 1, 2 and 3, 4 give 3/4 + 7/4 = 2.5.
    avg += rowSum / n;
  }
  // One set of stored values serves all four kinds, so measuring M replaces what was stored for R.
  // The archive record saves them too.
  minimum = m_rangeMin = mn;
  maximum = m_rangeMax = mx;
  mean = m_rangeMean = avg;
  return 1;
}

int CSpctmChnl03Process::getSpctmRangeAbs(double& minimum, double& maximum, double& mean,
                                          int flag, int kind) const {
  (void)flag;
  PLANE_OR_FAIL(0);
  double mn = std::fabs(pl.p[0]), mx = mn, avg = 0;
  const double n = static_cast<double>(pl.size());
  for (INT64 t = 0; t < pl.nt; ++t) {
    double rowSum = 0;
    for (INT64 f = 0; f < pl.nf; ++f) {
      const double v = std::fabs(pl.at(t, f));
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      rowSum += v;
    }
    avg += rowSum / n;
  }
  // Unlike getSpctmRange, this leaves the stored range values untouched.
  minimum = mn;
  maximum = mx;
  mean = avg;
  return 1;
}

int CSpctmChnl03Process::globaleNormalSpctmFreq(INT64 freqIndex, double divisor, int kind) {
  PLANE_OR_FAIL(0);
  if (pl.p[0] == 0.0 || freqIndex < 0 || freqIndex >= pl.nf || divisor == 0.0) return 0;
  for (INT64 t = 0; t < pl.nt; ++t) pl.at(t, freqIndex) /= divisor;
  return 1;
}

int CSpctmChnl03Process::normSpctmValue2Shrt(double scale, double offset, int kind) {
  PLANE_OR_FAIL(0);
  // The offset is removed before scaling: value 10, offset 2 and scale 3 give 24. The results stay
  // doubles and are not limited to any range.
  for (INT64 k = 0; k < pl.size(); ++k) pl.p[k] = (pl.p[k] - offset) * scale;
  return 1;
}

int CSpctmChnl03Process::normalizeSpctm4FreqX(double unused, int kind) {
  (void)unused;
  PLANE_OR_FAIL(0);
  const double nt = static_cast<double>(pl.nt);
  for (INT64 f = 0; f < pl.nf; ++f) {
    double mean = 0;
    for (INT64 t = 0; t < pl.nt; ++t) mean += pl.at(t, f) / nt;
    // A frequency whose mean is 0 is left unchanged, since dividing would give infinities or NaN.
    // Otherwise its mean becomes 1: values 2 and 4 become 2/3 and 4/3.
    if (mean == 0.0) continue;
    for (INT64 t = 0; t < pl.nt; ++t) pl.at(t, f) /= mean;
  }
  return 1;
}

int CSpctmChnl03Process::rootStrip(INT64 timeBegin, INT64 timeEnd, double factor, int kind) {
  PLANE_OR_FAIL(0);
  // Here te is exclusive, unlike in the block methods. With 10 rows, begin 20 and end 15 give te =
  // 10 and tb = 9, so the last row is the baseline; begin equal to te leaves no rows and returns
  // 0.
  INT64 te = std::max<INT64>(std::min(timeEnd, pl.nt), 1);
  INT64 tb = timeBegin;
  if (tb > te) tb = te - 1;
  if (tb < 0) tb = 0;
  if (tb >= te) return 0;
  double* base = tryNewArray<double>(static_cast<size_t>(pl.nf));
  if (!base) {
    AfxMessageBox("Not enough memory?!");
    return 0;
  }
  const double rows = static_cast<double>(te - tb);
  // The baseline means are completed before anything is written, because the loop after this one
  // also rewrites the baseline rows.
  for (INT64 f = 0; f < pl.nf; ++f) {
    double sum = 0;
    for (INT64 t = tb; t < te; ++t) sum += pl.at(t, f);
    base[f] = sum / rows;
  }
  for (INT64 t = 0; t < pl.nt; ++t) {
    // With a baseline of 4 and factor 100, a value of 6 becomes 150, so factor sets the level that
    // the baseline is mapped to.
    for (INT64 f = 0; f < pl.nf; ++f) pl.at(t, f) = pl.at(t, f) / base[f] * factor;
  }
  delete[] base;
  return 1;
}

int CSpctmChnl03Process::scaleSpctm(double factor, int kind) {
  PLANE_OR_FAIL(0);
  for (INT64 k = 0; k < pl.size(); ++k) pl.p[k] *= factor;
  return 1;
}

int CSpctmChnl03Process::setSpctmNAN2zero(int kind) {
  PLANE_OR_FAIL(0);
  for (INT64 k = 0; k < pl.size(); ++k) {
    // isfinite also catches infinities, such as the log of 0 from transformSpctm2log, and not just
    // NaN.
    if (!std::isfinite(pl.p[k])) pl.p[k] = 0.0;
  }
  return 1;
}

int CSpctmChnl03Process::transformSpctm2log(int kind) {
  PLANE_OR_FAIL(0);
  // Natural logarithm: 1 becomes 0, 0 becomes minus infinity and a negative value becomes NaN.
  for (INT64 k = 0; k < pl.size(); ++k) pl.p[k] = std::log(pl.p[k]);
  return 1;
}

#undef PLANE_OR_FAIL

// Complete class.

int CSpctmChnlqv::addSpctmChnlqv(const CSpctmChnlqv* other, bool allocate) {
  if (!other || other->m_timePt <= 0 || other->m_freqPt <= 0) return 0;
  const bool holdsPlanes = m_pSpctm[0] || m_pSpctm[1] || m_pSpctm[2] || m_pSpctm[3];
  // Counts without planes, as setParameters can leave them, do not block the add; they are
  // overwritten when the first plane is made.
  if (holdsPlanes && (m_timePt != other->m_timePt || m_freqPt != other->m_freqPt)) return 0;
  const INT64 n = other->elements();
  for (int k = 0; k < 4; ++k) {
    const double* src = other->m_pSpctm[k];
    if (!src) continue;
    if (!m_pSpctm[k]) {
      if (!allocate) return 0;
      m_timePt = other->m_timePt;
      m_freqPt = other->m_freqPt;
      // Zero-filled because the loop below adds to it, so a plane new to this object ends up as a
      // copy of the other one.
      m_pSpctm[k] = newPlane(m_timePt, m_freqPt, true);
      if (!m_pSpctm[k]) return 0;
    }
    double* dst = m_pSpctm[k];
    for (INT64 e = 0; e < n; ++e) dst[e] += src[e];
  }
  return 1;
}

int CSpctmChnlqv::operateSpctmChnlAB2C(const CSpctmChnlqv* a, const CSpctmChnlqv* b,
                                       bool allocate, int operation) {
  if (!a || !b || a->m_timePt <= 0 || a->m_freqPt <= 0 || a->m_timePt != b->m_timePt ||
      a->m_freqPt != b->m_freqPt) {
    return 0;
  }
  // When a or b is this object the grids agree and nothing is freed, so the result can be computed
  // in place.
  if (m_timePt != a->m_timePt || m_freqPt != a->m_freqPt) {
    _cleanSpctmData();
    _cleanBkSpctmData();
  }
  const INT64 n = a->elements();
  for (int k = 0; k < 4; ++k) {
    const double* pa = a->m_pSpctm[k];
    const double* pb = b->m_pSpctm[k];
    // A kind missing in either input is not computed, and a plane of that kind already held here
    // keeps its values.
    if (!pa || !pb) continue;
    if (!m_pSpctm[k]) {
      if (!allocate) return 0;
      m_timePt = a->m_timePt;
      m_freqPt = a->m_freqPt;
      // No fill is needed, because each branch of the switch assigns the element, the default one
      // included.
      m_pSpctm[k] = newPlane(m_timePt, m_freqPt, false);
      if (!m_pSpctm[k]) return 0;
    }
    double* c = m_pSpctm[k];
    for (INT64 e = 0; e < n; ++e) {
      // For 5 and 3 the operations 0, 1 and 2 give 2, 8 and 15; any other code writes zeros and is
      // not treated as an error.
      switch (operation) {
        case 0: c[e] = pa[e] - pb[e]; break;
        case 1: c[e] = pa[e] + pb[e]; break;
        case 2: c[e] = pa[e] * pb[e]; break;
        default: c[e] = 0.0; break;
      }
    }
  }
  // A backup that cannot be allocated is a failure; with nothing computed there is nothing to
  // back up.
  if (!storeData2Backupfile() && elements() > 0) return 0;
  return 1;
}

int CSpctmChnlqv::has3Data() const {
  return m_timePt > 0 && m_freqPt > 0 && m_pSpctm[0] && m_pSpctm[1] && m_pSpctm[2] ? 1 : 0;
}

int CSpctmChnlqv::has4Data() const { return has3Data() && m_pSpctm[3] ? 1 : 0; }

int CSpctmChnlqv::setParameters(const CSpctmChnlqv* other) {
  if (!other) return 0;
  // Planes of another size would no longer match the counts.
  if (other->m_timePt != m_timePt || other->m_freqPt != m_freqPt) _cleanSpctmData();
  // Copies the grid only, not the planes or the range values. It has to follow the cleaning, which
  // sets both counts to 0.
  m_timePt = other->m_timePt;
  m_freqPt = other->m_freqPt;
  return 1;
}
