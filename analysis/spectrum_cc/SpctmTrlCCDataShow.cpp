// Display support of a trial's cross-channel spectra: integrity repair, window stepping, the
// current record, magnitude, phase and diagonal over all records, and the statistics texts.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "analysis/spectrum_cc/SpctmBuffers.h"
#include "ui/SelectionStep.h"

#include <algorithm>
#include <cmath>

// Makes the dataset's point counts, current record and selection fit the records that are there;
// computeMagnitude, computePhase and zeroDiagnonal call it first, so they can move these as well.
// It returns 0 before changing anything when the table or the current row is absent, even if other
// rows hold records.
int CSpctmTrlCCData08Show::checkDataIntegraty() {
  if (!spctmCC || actSnsCount < 1 || cxcSnsCount < 1) return 0;
  const INT64 r = std::clamp<INT64>(actSns, 0, actSnsCount - 1);
  if (!spctmCC[r]) return 0;
  actSns = r;
  cxcSns = std::clamp<INT64>(cxcSns, 0, cxcSnsCount - 1);
  const CSpctmChnChnDataqv& rec = spctmCC[actSns][cxcSns];
  // The current record decides the dataset's point counts, and this has to come before the
  // selection is cut, because the limits below use the new counts.
  if (rec.timePt != trialSpctmTimePt) trialSpctmTimePt = rec.timePt;
  if (rec.freqPt != trialSpctmFreqPt) trialSpctmFreqPt = rec.freqPt;
  if (selTimeBegin < 0) selTimeBegin = 0;
  if (selTimeEnd < selTimeBegin) selTimeEnd = selTimeBegin;
  if (selTimeEnd >= trialSpctmTimePt) selTimeEnd = trialSpctmTimePt - 1;
  // The end is cut first and then pulls the begin down: with 10 frequencies a selection 12 to 15
  // becomes 9 to 9. The test against 0 comes last because an empty axis would leave both at -1.
  if (selFreqEnd >= trialSpctmFreqPt) selFreqEnd = trialSpctmFreqPt - 1;
  if (selFreqBegin > selFreqEnd) selFreqBegin = selFreqEnd;
  if (selFreqBegin < 0) selFreqBegin = 0;
  // The flags are raised for buffers the current record has and are not lowered for missing ones,
  // since other records may still hold that kind.
  if (rec.spctmR) hasDataR = 1;
  if (rec.spctmI) hasDataI = 1;
  if (rec.spctmX) hasDataX = 1;
  return 1;
}

// Time and frequency windows step through the same selectionstep::moveWindow, so a change there
// affects both; nextSelectTF has its own rules below.
INT64 CSpctmTrlCCData08Show::nextSelectT(int step, int wrap) {
  return selectionstep::moveWindow(selTimeBegin, selTimeEnd, trialSpctmTimePt, step, wrap);
}

INT64 CSpctmTrlCCData08Show::nextSelectF(int step, int wrap) {
  return selectionstep::moveWindow(selFreqBegin, selFreqEnd, trialSpctmFreqPt, step, wrap);
}

// Moves the time window by step and turns to the frequency window when time runs off an end. With
// 10 times and 5 frequencies, time 9..9, frequency 2..2 and step 1, time becomes 10..10, frequency
// moves to 3..3 and the limits at the end put time back to 9..9. Nothing is stored in the members
// before those limits are applied.
int CSpctmTrlCCData08Show::nextSelectTF(int step, int wrap) {
  const INT64 nT = trialSpctmTimePt, nF = trialSpctmFreqPt;
  INT64 tb = selTimeBegin, te = selTimeEnd, fb = selFreqBegin, fe = selFreqEnd;
  INT64 w = 0;
  auto moveFrequency = [&] {
    const INT64 fe0 = std::max(fe, fb);
    // The width is last minus first index, so a single point has 0. It is taken from the frequency
    // window, and both windows get it when they are placed in a corner.
    w = fe0 - fb;
    fb += step;
    fe = fe0 + step;
  };
  const INT64 te0 = std::max(te, tb);
  tb += step;
  te = te0 + step;
  bool wrappedAtEnd = false;
  if (tb < 0) {
    moveFrequency();
    if (fb < 0) {
      if (wrap) {
        // A width beyond the axis makes a begin negative here; the limits at the end raise it to
        // 0.
        tb = nT - w - 1;
        te = nT - 1;
        fb = nF - w - 1;
        fe = nF - 1;
      } else {
        tb = 0;
        te = w;
        fb = 0;
        fe = w;
        if (w >= nF) fe = nF - 1;
        if (w >= nT) te = nT - 1;
      }
    }
  }
  if (te >= nT) {
    moveFrequency();
    if (fe >= nF) {
      if (wrap) {
        te = w;
        fb = 0;
        fe = w;
        // After wrapping, tb still holds the moved begin past the axis. Without this flag the
        // limits would pull it to the last time point instead of the first.
        wrappedAtEnd = true;
      } else {
        fe = nF - 1;
        tb = nT - w - 1;
        te = nT - 1;
        fb = nF - w - 1;
        if (tb < 0) tb = 0;
        if (fb < 0) fb = 0;
      }
    }
  }
  if (tb < 0 || wrappedAtEnd) tb = 0;
  if (tb > nT - 1) tb = nT - 1;
  // The inner max keeps the upper bound at 0 for an empty axis, since std::clamp must not get an
  // upper bound below the lower one.
  te = std::clamp<INT64>(te, 0, std::max<INT64>(nT - 1, 0));
  if (fb > nF - 1) fb = nF - 1;
  if (fb < 0) fb = 0;
  fe = std::clamp<INT64>(fe, 0, std::max<INT64>(nF - 1, 0));
  selTimeBegin = tb;
  selTimeEnd = te;
  selFreqBegin = fb;
  selFreqEnd = fe;
  return 1;
}

INT64 CSpctmTrlCCData08Show::setActSns(INT64 row) {
  if (!spctmCC) return 0;
  // The max is applied last, so a row count of 0 still gives 0. With 8 rows, row 12 becomes 7.
  actSns = std::max<INT64>(0, std::min(row, actSnsCount - 1));
  return actSns;
}

INT64 CSpctmTrlCCData08Show::setCxcSns(INT64 column) {
  // Does not need the record table, as the column is held against cxcSnsCount alone: with 6
  // columns, -2 gives 0 and 9 gives 5.
  cxcSns = std::min(std::max<INT64>(0, column), cxcSnsCount - 1);
  return cxcSns;
}

// Rows without records are passed over, and the 1 returned tells that the records were walked, not
// how each of them fared.
int CSpctmTrlCCData08Show::computeMagnitude(int source) {
  if (!checkDataIntegraty()) return 0;
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) spctmCC[r][c].setPolarity2Magnitude(source);
  }
  return 1;
}

int CSpctmTrlCCData08Show::computePhase() {
  if (!checkDataIntegraty()) return 0;
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) spctmCC[r][c].computePhase();
  }
  return 1;
}

int CSpctmTrlCCData08Show::zeroDiagnonal() {
  if (!checkDataIntegraty()) return 0;
  // The diagonal goes by table position, not by the channel numbers in the records: a 3 x 5 table
  // clears (0,0), (1,1) and (2,2).
  for (INT64 r = 0; r < std::min(actSnsCount, cxcSnsCount); ++r) {
    if (!spctmCC[r]) continue;
    CSpctmChnChnDataqv& rec = spctmCC[r][r];
    if (rec.timePt < 1 || rec.freqPt < 1) continue;
    // Written as zeros rather than multiplied by 0, so that infinite and NaN values go too.
    for (int k = 0; k < 3; ++k)
      if (double** b = rec.buffer(k)) spctmcc::fillBuffer(b, rec.timePt, rec.freqPt, 0.0);
  }
  return 1;
}

// Reduces every record to its statistics at one point, averages these along each row and then over
// the rows. The caller must have checked that the table exists and both counts are at least 1,
// because they are divisors. A missing record or row enters as zeros and still counts in the
// averages.
void CSpctmTrlCCData08Show::statisticsAt(int kind, bool perFrequency, INT64 point, PointStatistics& out) const {
  bool first = true;
  double sumRowMeans = 0.0, sumRowAbs = 0.0, sumRowSquares = 0.0;
  const double columns = static_cast<double>(cxcSnsCount), rows = static_cast<double>(actSnsCount);
  for (INT64 r = 0; r < actSnsCount; ++r) {
    double sumMeans = 0.0, sumAbs = 0.0, sumSquares = 0.0;
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      double lo = 0.0, hi = 0.0, mean = 0.0, absMean = 0.0, rms = 0.0;
      const CSpctmChnChnDataqv* rec = spctmCC[r] ? &spctmCC[r][c] : nullptr;
      double** b = rec ? rec->buffer(kind) : nullptr;
      const INT64 walk = rec ? (perFrequency ? rec->timePt : rec->freqPt) : 0;
      const INT64 limit = rec ? (perFrequency ? rec->freqPt : rec->timePt) : 0;
      // Buffers are indexed time first, so a frequency point is walked down the rows and a time
      // point along one row. A record too small for the point keeps its zeros.
      if (b && point < limit && walk >= 1)
        spctmcc::statistics(
            walk, [&](INT64 k) { return perFrequency ? b[k][point] : b[point][k]; }, lo, mean, hi, absMean, rms);
      // The first record sets both extremes; starting from 0 would hide a minimum above 0 or a
      // maximum below it.
      if (first) {
        out.minimum = lo;
        out.maximum = hi;
        first = false;
      } else {
        out.minimum = std::min(out.minimum, lo);
        out.maximum = std::max(out.maximum, hi);
      }
      sumMeans += mean;
      sumAbs += absMean;
      // RMS values are combined through their squares: two records with 3 and 4 give sqrt((9 + 16)
      // / 2), about 3.54, not 3.5.
      sumSquares += rms * rms;
    }
    const double rowMean = sumMeans / columns, rowAbs = sumAbs / columns, rowRms = std::sqrt(sumSquares / columns);
    sumRowMeans += rowMean;
    sumRowAbs += rowAbs;
    sumRowSquares += rowRms * rowRms;
  }
  out.mean = sumRowMeans / rows;
  out.absSum = sumRowAbs / rows;
  out.rmsSum = std::sqrt(sumRowSquares / rows);
}

// Builds the text point by point and, as a side effect, fills freqMeans or timeMeans with the
// means. freqMeans belongs to the stored settings block, so asking for a frequency text changes
// what a later store writes.
CString CSpctmTrlCCData08Show::statisticsTable(int kind, bool perFrequency, bool table) {
  CString text;
  if (trialSpctmFreqPt < 1 || trialSpctmTimePt < 1 || !spctmCC || actSnsCount < 1 || cxcSnsCount < 1) return text;
  const INT64 points = perFrequency ? trialSpctmFreqPt : trialSpctmTimePt;
  CMMatrix1Dqv& means = perFrequency ? freqMeans : timeMeans;
  if (!means.checkInitData(points, false)) return text;
  PointStatistics all;
  for (INT64 p = 0; p < points; ++p) {
    PointStatistics s;
    statisticsAt(kind, perFrequency, p, s);
    means[p] = s.mean;
    double at = 0.0;
    if (perFrequency) {
      at = logFreqScale ? getSpctmFreq4FreqIndex(p) : static_cast<double>(p) * freqStepHz + freqBeginHz;
    } else {
      // With begin -100, step 2 and timeScale 4, point 10 lies at -100 + 20 / 4 = -95. A timeScale
      // of 0 or less would spoil the division, so each point then shows the begin.
      at = timeScale > 0.0 ? latencyBeginMs + static_cast<double>(p * trialSpctmTimeStep) / timeScale : latencyBeginMs;
    }
    CString line;
    if (table)
      line.Format("%s: %f   %f   %f   %f   %f   %f \n", name, at, s.minimum, s.mean, s.maximum, s.absSum, s.rmsSum);
    else
      line.Format("%s: Freq:%f Min:%f\tMean:%f Max:%f AbsSum:%f RmsSum:%f \n", name, at, s.minimum, s.mean, s.maximum,
                  s.absSum, s.rmsSum);
    text += line;
    all.minimum += s.minimum;
    all.mean += s.mean;
    all.maximum += s.maximum;
    all.absSum += s.absSum;
    all.rmsSum += s.rmsSum;
  }
  if (table) {
    const double n = static_cast<double>(points);
    CString line;
    // These are averages of the per-point values, not extremes over everything: minima 1 and 3
    // print as 2.
    line.Format("All Time-Freq:%f   %f   %f   %f   %f \n", all.minimum / n, all.mean / n, all.maximum / n,
                all.absSum / n, all.rmsSum / n);
    text += line;
  }
  return text;
}

CString CSpctmTrlCCData08Show::getStatisticsF(int kind) { return statisticsTable(kind, true, false); }

CString CSpctmTrlCCData08Show::getStatisticsFx(int kind) { return statisticsTable(kind, true, true); }

CString CSpctmTrlCCData08Show::getStatisticsTx(int kind) { return statisticsTable(kind, false, true); }
