// Processing of the spectral cross-channel facade: summaries over records, windowed values,
// the time-to-sample conversion, RMS normalisation, the active-control operation, and
// magnitude, phase and diagonal over all classes.
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Turns the records of the facade's datasets into summaries, window values and a combined result.
// Summaries pass through one gate, checkCrsChnlSpctmInfo, which finds the dataset and the grid
// size; summarise then fills the dataset's own sumCCSpctmData[kind]. getSelectSpctmCCDValueX reads
// those grids in modes 1 to 3, so they have to be filled first. Normalisation scales records in
// place, and the active-control operation reads slots 0 and 1 and writes slot 2.
INT64 CMEGSpctmCCDataFace04Prcs::checkCrsChnlSpctmInfo(CSpctmTrlCCDataqv*& data, int cls, int kind, INT64& timePoints,
                                                       INT64& freqPoints) {
  timePoints = freqPoints = 0;
  if (!validClass(cls)) return 0;
  // data is a reference, so a caller that passed null gets the class's dataset back through it;
  // summarise dereferences it right after the check.
  if (!data) data = trialData[cls];
  if (!data || !data->spctmCC || data->actSnsCount < 1 || data->cxcSnsCount < 1) return 0;
  if (kind < 0 || kind > 2) return 0;
  INT64 minT = 0, maxT = 0, minF = 0, maxF = 0;
  bool first = true;
  for (INT64 r = 0; r < data->actSnsCount; ++r) {
    if (!data->spctmCC[r]) return 0;
    for (INT64 c = 0; c < data->cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv& rec = data->spctmCC[r][c];
      // One record without the part, or without points, disqualifies the whole dataset, so
      // summarise can read every record without testing its buffer again.
      if (!rec.buffer(kind) || rec.timePt < 1 || rec.freqPt < 1) return 0;
      if (first) {
        minT = maxT = rec.timePt;
        minF = maxF = rec.freqPt;
        first = false;
      }
      minT = std::min(minT, rec.timePt);
      maxT = std::max(maxT, rec.timePt);
      minF = std::min(minF, rec.freqPt);
      maxF = std::max(maxF, rec.freqPt);
    }
  }
  // Differing sizes are reported but not refused: the largest counts are used, and summarise copes
  // by counting contributions per cell.
  if (minT != maxT || minF != maxF) {
    CString text;
    text.Format("Spectral time range (%I64d %I64d) frequency range (%I64d %I64d)", minT, maxT, minF, maxF);
    AfxMessageBox(text);
  }
  timePoints = maxT;
  freqPoints = maxF;
  return data->actSnsCount * data->cxcSnsCount;
}

// Makes one pass over the records to gather sums and counts, then a second over the cells to turn
// sums into averages. The result points into the dataset, so it lives no longer than the dataset,
// and the next summary of the same kind overwrites it.
CSumCCSpctmDataqv* CMEGSpctmCCDataFace04Prcs::summarise(CSpctmTrlCCDataqv* data, int cls, int kind,
                                                        bool currentRowOnly) {
  INT64 T = 0, F = 0;
  if (checkCrsChnlSpctmInfo(data, cls, kind, T, F) < 1) return nullptr;
  INT64 firstRow = 0, endRow = data->actSnsCount;
  if (currentRowOnly) {
    // The clamped row is stored back in the dataset, and actSnsCount is at least 1 after the
    // check. With 4 rows, a current row of 7 becomes 3 and -1 becomes 0.
    data->actSns = std::clamp<INT64>(data->actSns, 0, data->actSnsCount - 1);
    firstRow = data->actSns;
    endRow = firstRow + 1;
  }
  CSumCCSpctmDataqv& sum = data->sumCCSpctmData[kind];
  if (!sum.checkInit(T, F)) return nullptr;
  // The loops below write to all six grids without testing them, so a summary with one grid
  // missing is dropped as a whole.
  for (int k = 0; k < 6; ++k) {
    if (!sum.grid(k)) {
      sum.cleanAll();
      return nullptr;
    }
  }
  // Contributions and values above 0 are counted per cell, so that every cell is divided by
  // what really went into it, once: dividing by n/2 made the RMS sqrt(2) too large, and with one
  // record the RMS grid held squares.
  std::vector<INT64> contributions, positives;
  try {
    contributions.assign(static_cast<size_t>(T * F), 0);
    positives.assign(static_cast<size_t>(T * F), 0);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Has enough memory?");
    return nullptr;
  }
  INT64 n = 0, allPositive = 0, allOther = 0;
  double totalMeans = 0.0, totalSquares = 0.0, sumPositive = 0.0, sumOther = 0.0;
  double lo = 0.0, hi = 0.0;
  for (INT64 r = firstRow; r < endRow; ++r) {
    for (INT64 c = 0; c < data->cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv& rec = data->spctmCC[r][c];
      double** b = rec.buffer(kind);
      // Seeding with a real value keeps the extremes honest: starting at 0, data that is negative
      // throughout would report a maximum of 0.
      if (n == 0) lo = hi = b[0][0];
      double recordSum = 0.0, recordSquares = 0.0;
      for (INT64 t = 0; t < rec.timePt; ++t) {
        for (INT64 f = 0; f < rec.freqPt; ++f) {
          const double v = b[t][f];
          // The stride is the common F, not the record's own freqPt, so a cell has the same index
          // for records of any size. With F = 5, time 2 and frequency 4 give 14.
          const size_t cell = static_cast<size_t>(t * F + f);
          // Zero is not above zero, so zeros are averaged with the negative values and pull that
          // average towards 0.
          const bool above = v > 0.0;
          // The first value to reach a cell is assigned, not added, so nothing left in the grid
          // from before enters the sum.
          if (contributions[cell] == 0) {
            sum.gridMin[t][f] = sum.gridMax[t][f] = sum.gridMean[t][f] = v;
            sum.gridPos[t][f] = above ? v : 0.0;
            sum.gridNeg[t][f] = above ? 0.0 : v;
            sum.gridRms[t][f] = v * v;
          } else {
            sum.gridMin[t][f] = std::min(sum.gridMin[t][f], v);
            sum.gridMax[t][f] = std::max(sum.gridMax[t][f], v);
            sum.gridMean[t][f] += v;
            (above ? sum.gridPos[t][f] : sum.gridNeg[t][f]) += v;
            sum.gridRms[t][f] += v * v;
          }
          ++contributions[cell];
          if (above) {
            ++positives[cell];
            ++allPositive;
            sumPositive += v;
          } else {
            ++allOther;
            sumOther += v;
          }
          lo = std::min(lo, v);
          hi = std::max(hi, v);
          recordSum += v;
          recordSquares += v * v;
        }
      }
      // Each record is reduced to its own mean first, so records weigh the same in the overall
      // mean whatever their size. A 2-point record with mean 1 and a 4-point record with mean 4
      // give 2.5, where pooling the points would give 3.
      const double points = static_cast<double>(rec.timePt) * static_cast<double>(rec.freqPt);
      totalMeans += recordSum / points;
      totalSquares += recordSquares / points;
      ++n;
    }
  }
  for (INT64 t = 0; t < T; ++t) {
    for (INT64 f = 0; f < F; ++f) {
      const size_t cell = static_cast<size_t>(t * F + f);
      const INT64 all = contributions[cell], above = positives[cell], other = all - above;
      // A cell can be reached by no record when sizes differ: records of 2 x 5 and 3 x 4 make a 3
      // x 5 grid whose cell (2, 4) neither holds. Skipping it avoids a division by zero.
      if (all == 0) continue;
      // For a cell that received 3, -1 and 4, the mean is 6 / 3 = 2, the positive average 7 / 2 =
      // 3.5, the negative average -1 and the RMS the root of 26 / 3, about 2.94.
      sum.gridMean[t][f] /= static_cast<double>(all);
      sum.gridPos[t][f] = above ? sum.gridPos[t][f] / static_cast<double>(above) : 0.0;
      sum.gridNeg[t][f] = other ? sum.gridNeg[t][f] / static_cast<double>(other) : 0.0;
      sum.gridRms[t][f] = std::sqrt(sum.gridRms[t][f] / static_cast<double>(all));
    }
  }
  const double dn = static_cast<double>(n);
  sum.valid = 1;
  sum.recordCount = n;
  sum.timePt = T;
  sum.freqPt = F;
  sum.allMax = hi;
  sum.allMin = lo;
  sum.allMean = totalMeans / dn;
  // Unlike allMean, the positive and negative averages pool single values over the records, so
  // larger records weigh more in them.
  sum.allPos = allPositive ? sumPositive / static_cast<double>(allPositive) : 0.0;
  sum.allNeg = allOther ? sumOther / static_cast<double>(allOther) : 0.0;
  sum.allRms = std::sqrt(totalSquares / dn);
  return &sum;
}

CSumCCSpctmDataqv* CMEGSpctmCCDataFace04Prcs::cmpSumCCSpctmData(CSpctmTrlCCDataqv* data, int cls, int kind) {
  return summarise(data, cls, kind, false);
}

CSumCCSpctmDataqv* CMEGSpctmCCDataFace04Prcs::cmpSumCCSpctmData4ActSns(CSpctmTrlCCDataqv* data, int cls, int kind) {
  return summarise(data, cls, kind, true);
}

// Passing null lets each call look up the dataset of its class. The result, 0 to 9, counts the
// summaries made; combinations that do not qualify are passed over. The all-records variant below
// fills the same summaries, so whichever ran last is what readers see.
int CMEGSpctmCCDataFace04Prcs::cmpSumCCSpctmAllClassType() {
  int n = 0;
  for (int cls = 0; cls < 3; ++cls)
    for (int kind = 0; kind < 3; ++kind) n += cmpSumCCSpctmData4ActSns(nullptr, cls, kind) ? 1 : 0;
  return n;
}

int CMEGSpctmCCDataFace04Prcs::cmpSumCCSpctmAllClassType4ActSns() {
  int n = 0;
  for (int cls = 0; cls < 3; ++cls)
    for (int kind = 0; kind < 3; ++kind) n += cmpSumCCSpctmData(nullptr, cls, kind) ? 1 : 0;
  return n;
}

INT64 CMEGSpctmCCDataFace04Prcs::getSpctmTimePt(INT64 timeIndex, int cls) const {
  // The class is taken literally here: -1 is not replaced by the current class and gives -1 back.
  if (!validClass(cls) || !trialData[cls]) return -1;
  const CSpctmTrlCCDataqv& d = *trialData[cls];
  // Index 3 with a step of 4, an edge of 2 and a data start of 100 gives 3 * 4 + 2 + 100 = 114.
  return timeIndex * d.trialSpctmTimeStep + d.timeEdgePt + d.timeDataBegin;
}

INT64 CMEGSpctmCCDataFace04Prcs::getSelectSpctmCCDValueX(int mode, INT64, INT64 time0, INT64 time1, INT64 freq0,
                                                         INT64 freq1, double& value, INT64& count, int cls, int kind) {
  value = 0.0;
  count = 0;
  CSpctmTrlCCDataqv* d = dataOf(cls);
  if (!d) return 0;
  // Exactly -1 asks for the dataset's selection, each bound on its own, so a caller can fix the
  // times and leave the frequencies to the selection.
  if (time0 == -1) time0 = d->selTimeBegin;
  if (time1 == -1) time1 = d->selTimeEnd;
  if (freq0 == -1) freq0 = d->selFreqBegin;
  if (freq1 == -1) freq1 = d->selFreqEnd;
  if (mode == 0) {
    const CSpctmChnChnDataqv* rec = d->getSnsActCC(d->actSns, d->cxcSns);
    if (!d->spctmCC || d->actSns < 0 || d->actSns >= d->actSnsCount || d->cxcSns < 0 || d->cxcSns >= d->cxcSnsCount ||
        !rec)
      return 0;
    return rec->getSelectSpctmValueX(time0, time1, freq0, freq1, value, count, kind);
  }
  if (mode < 1 || mode > 3 || kind < 0 || kind > 2) return 0;
  const CSumCCSpctmDataqv& s = d->sumCCSpctmData[kind];
  // The grids may not have been allocated yet, hence the null test that follows.
  double** g = mode == 1 ? s.gridMean : mode == 2 ? s.gridMin : s.gridMax;
  if (!g || s.timePt < 1 || s.freqPt < 1) return 0;
  // The window is kept inside the grid it reads.
  time0 = std::max<INT64>(time0, 0);
  freq0 = std::max<INT64>(freq0, 0);
  time1 = std::min(time1, s.timePt - 1);
  freq1 = std::min(freq1, s.freqPt - 1);
  // A window wholly outside the grid, or one with its bounds reversed, ends here with value and
  // count still 0, before the division by count.
  if (time0 > time1 || freq0 > freq1) return 0;
  double total = 0.0;
  for (INT64 t = time0; t <= time1; ++t)
    for (INT64 f = freq0; f <= freq1; ++f) total += g[t][f];
  // Both ends are included: times 2 to 4 with frequencies 0 to 1 are 3 * 2 = 6 cells.
  count = (time1 - time0 + 1) * (freq1 - freq0 + 1);
  value = total / static_cast<double>(count);
  return count;
}

// Scales the real and the imaginary part each by its own RMS over the dataset; spctmX is left as
// it is.
int CMEGSpctmCCDataFace04Prcs::normSpctmCCData_rootMeanSquare(int cls) {
  CSpctmTrlCCDataqv* d = dataOf(cls);
  if (!d || !d->spctmCC) return 0;
  const INT64 T = d->trialSpctmTimePt, F = d->trialSpctmFreqPt;
  if (T < 1 || F < 1) return 0;
  // Means of squares per frequency, time, column and row, over the records that hold the part
  // at the dataset's size.
  auto meanSquare = [&](int kind) {
    double rowsTotal = 0.0;
    INT64 rows = 0;
    for (INT64 r = 0; r < d->actSnsCount; ++r) {
      if (!d->spctmCC[r]) continue;
      double columnsTotal = 0.0;
      INT64 columns = 0;
      for (INT64 c = 0; c < d->cxcSnsCount; ++c) {
        const CSpctmChnChnDataqv& rec = d->spctmCC[r][c];
        double** b = rec.buffer(kind);
        // Records skipped here do not enter the column count either, so they leave the average
        // unchanged instead of lowering it.
        if (!b || rec.timePt != T || rec.freqPt != F) continue;
        double timesTotal = 0.0;
        for (INT64 t = 0; t < T; ++t) {
          double squares = 0.0;
          for (INT64 f = 0; f < F; ++f) squares += b[t][f] * b[t][f];
          timesTotal += squares / static_cast<double>(F);
        }
        columnsTotal += timesTotal / static_cast<double>(T);
        ++columns;
      }
      // A row without a usable record is left out of the row average, which also avoids dividing
      // by zero.
      if (columns == 0) continue;
      rowsTotal += columnsTotal / static_cast<double>(columns);
      ++rows;
    }
    return rows ? rowsTotal / static_cast<double>(rows) : 0.0;
  };
  const double rmsR = std::sqrt(meanSquare(0)), rmsI = std::sqrt(meanSquare(1));
  // Written as a negation so that NaN is refused as well. Both parts are tested before either is
  // scaled, so a failure leaves the records untouched; a dataset with no imaginary buffers stops
  // here too, since its mean is 0.
  if (!(rmsR > 0.0) || !(rmsI > 0.0)) {
    AfxMessageBox("Trial Sns-Sns-time-frequency Matrix: is smaller than zero!?");
    return 0;
  }
  for (INT64 r = 0; r < d->actSnsCount; ++r) {
    if (!d->spctmCC[r]) continue;
    for (INT64 c = 0; c < d->cxcSnsCount; ++c) {
      CSpctmChnChnDataqv& rec = d->spctmCC[r][c];
      if (rec.timePt != T || rec.freqPt != F) continue;
      if (rec.spctmR) rec.scaleSpctm(1.0 / rmsR, 0);
      if (rec.spctmI) rec.scaleSpctm(1.0 / rmsI, 1);
    }
  }
  return 1;
}

int CMEGSpctmCCDataFace04Prcs::doAct_Ctl_operation() {
  CSpctmTrlCCDataqv* A = trialData[0];
  CSpctmTrlCCDataqv* C = trialData[1];
  if (!A || !C || !A->checkDataIntegraty() || !C->checkDataIntegraty()) {
    AfxMessageBox("This operation requires  both Active and Control datasets!");
    return 0;
  }
  if (A->actSnsCount != C->actSnsCount || A->cxcSnsCount != C->cxcSnsCount || A->trialSpctmFreqPt != C->trialSpctmFreqPt) {
    AfxMessageBox("This operation requires Active and Control datasets have the same sensor and frequency numbers");
    return 0;
  }
  // The loops below read row 0 of the control for each active time, so the control has to come
  // down to one time point. Declining ends the operation before the result slot is touched.
  if (C->trialSpctmTimePt > 1) {
    if (AfxMessageBox("This operation requires Control dataset has 1 time-slice", MB_YESNO) != IDYES) return 0;
    if (!C->accumulateTime1()) {
      AfxMessageBox("Control dataset accumulating failed!");
      return 0;
    }
  }
  if (!trialData[2]) {
    trialData[2] = new (std::nothrow) CSpctmTrlCCDataqv;
    if (!trialData[2]) {
      AfxMessageBox("This operation requires more memory");
      return 0;
    }
  }
  CSpctmTrlCCDataqv* X = trialData[2];
  if (!X->checkInitSpctmCCDataP(A)) return 0;
  // Past this test the default branch of the switch can only mean operator 3, division.
  if (operatorAC < 0 || operatorAC > 3) return 1;
  const INT64 T = A->trialSpctmTimePt, F = A->trialSpctmFreqPt;
  for (INT64 r = 0; r < A->actSnsCount; ++r) {
    if (!A->spctmCC[r] || !C->spctmCC[r] || !X->spctmCC[r]) continue;
    for (INT64 c = 0; c < A->cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv& a = A->spctmCC[r][c];
      const CSpctmChnChnDataqv& k = C->spctmCC[r][c];
      CSpctmChnChnDataqv& x = X->spctmCC[r][c];
      // Each record is read at the counts it holds.
      if (a.timePt != T || a.freqPt != F || k.timePt != 1 || k.freqPt != F || x.timePt != T || x.freqPt != F) continue;
      // Each part is combined with the same part of the control, so the result's X comes from the
      // two X buffers and not from the new real and imaginary values.
      for (int kind = 0; kind < 3; ++kind) {
        double** av = a.buffer(kind);
        double** cv = k.buffer(kind);
        double** xv = x.buffer(kind);
        if (!av || !cv || !xv) continue;
        for (INT64 t = 0; t < T; ++t) {
          for (INT64 f = 0; f < F; ++f) {
            // With an active value of 6 and a control value of 2, operators 0 to 3 give 4, 8, 12
            // and 3. Division by a control of exactly 0 gives 0, which keeps infinities and NaN
            // out of the result.
            const double v = av[t][f], ctl = cv[0][f];
            switch (operatorAC) {
              case 0: xv[t][f] = v - ctl; break;
              case 1: xv[t][f] = v + ctl; break;
              case 2: xv[t][f] = v * ctl; break;
              default: xv[t][f] = ctl == 0.0 ? 0.0 : v / ctl; break;
            }
          }
        }
      }
    }
  }
  return 1;
}

// Empty slots are passed over and the result is 1 even when no dataset is held; phase and diagonal
// below behave the same way.
int CMEGSpctmCCDataFace04Prcs::computeMagnitude(int mode) {
  for (CSpctmTrlCCDataqv* d : trialData)
    if (d) d->computeMagnitude(mode);
  return 1;
}

int CMEGSpctmCCDataFace04Prcs::computePhase() {
  for (CSpctmTrlCCDataqv* d : trialData)
    if (d) d->computePhase();
  return 1;
}

int CMEGSpctmCCDataFace04Prcs::zeroDiagonal() {
  for (CSpctmTrlCCDataqv* d : trialData)
    if (d) d->zeroDiagnonal();
  return 1;
}
