// Processing and display support of sensor coherence data: totals, latencies, RMS
// normalisation, ranges, statistics, the diagonal, stepping the selection, colours, adding
// data and the mean over time.
#include "analysis/channel_coherence/SnsCohData.h"
#include "ui/SelectionStep.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cmath>
#include <new>

// Works on the cells of one coherence matrix in place and keeps the figures derived from them in
// fields of the same object. Most passes walk rows, then columns, then time slices, and average
// per row before averaging the rows. Operations that need values return 0 when there are no
// matrices, because totals can be set while no cells exist. Range and statistics methods overwrite
// the stored minimum, maximum and mean, so those describe the data as of the last such call.
// Adding data and the mean over time finish the chain, the latter replacing all cells at once.
int CSnsCohData02Prcs::resetSnsCoh() {
  cleanSnsCohData();
  latencyStart = latencyEnd = 0.0;
  return 1;
}

// The totals are stored even when the result is 0, and no cells are made for them. Until
// checkInitSnsCohData runs, positive totals therefore do not mean that there are values, which is
// why the loops in this class test matrices as well.
int CSnsCohData02Prcs::setChnlRowCol(INT64 rows, INT64 cols) {
  cleanSnsCohData();
  rowTotal = rows;
  columnTotal = cols;
  currentRow = currentColumn = 0;
  return rows > 0 && cols > 0 ? 1 : 0;
}

int CSnsCohData02Prcs::getChnlRowCol(INT64& rows, INT64& cols) const {
  rows = rowTotal;
  cols = columnTotal;
  return rows > 0 && cols > 0 ? 1 : 0;
}

int CSnsCohData02Prcs::setAnaLatency(double start, double end) {
  latencyStart = start;
  latencyEnd = end;
  return 1;
}

int CSnsCohData02Prcs::getAnaLatency(double& start, double& end) const {
  start = latencyStart;
  end = latencyEnd;
  return 1;
}

namespace {

// Null cells inside an existing matrix still pass this test; slicesOf deals with those by giving
// them 0 slices.
bool ready(const CSnsCohData& d) { return d.matrices && d.timeTotal > 0 && d.rowTotal > 0 && d.columnTotal > 0; }

// The values of a cell that belong to the data's slices.
INT64 slicesOf(const CWavChnlChnlDataqv& cell, INT64 timeTotal) { return cell.data ? std::min(cell.count, timeTotal) : 0; }

}  // namespace

// Divides every value by the root mean square of the whole matrix. One row with two one-slice
// cells 3 and 4 gives 25 / 2 = 12.5, so R is about 3.536 and the values become about 0.849 and
// 1.131, whose RMS is 1.
int CSnsCohData02Prcs::normRMS() {
  if (!ready(*this)) return 0;
  // The divisor counts timeTotal slices for each cell, so a cell with fewer values weighs in as if
  // the rest were 0.
  const double perRow = static_cast<double>(timeTotal) * static_cast<double>(columnTotal);
  double rows = 0.0;
  for (INT64 r = 0; r < rowTotal; ++r) {
    double row = 0.0;
    for (INT64 c = 0; c < columnTotal; ++c) {
      const CWavChnlChnlDataqv& cell = matrices[r][c];
      for (INT64 t = 0; t < slicesOf(cell, timeTotal); ++t) row += cell.data[t] * cell.data[t];
    }
    rows += row / perRow;
  }
  const double R = std::sqrt(rows / static_cast<double>(rowTotal));
  // Written as a negated comparison so that a NaN from the data is refused along with 0; the
  // values are still untouched at this point.
  if (!(R > 0.0)) {
    AfxMessageBox("RMS value in leadfields is smaller than zero!?");
    return 0;
  }
  for (INT64 r = 0; r < rowTotal; ++r)
    for (INT64 c = 0; c < columnTotal; ++c)
      for (INT64 t = 0; t < slicesOf(matrices[r][c], timeTotal); ++t) matrices[r][c].data[t] /= R;
  rmsDivisor = R;
  normalised = 1;
  return 1;
}

int CSnsCohData02Prcs::checkDataRange() {
  if (!ready(*this)) return 0;
  const CWavChnlChnlDataqv& first = matrices[0][0];
  // Seeding with the first value rather than 0 keeps 0 out of the range of data that lies wholly
  // above or below it. The seed is 0 only when the first cell is empty.
  double lo = first.data && first.count > 0 ? first.data[0] : 0.0, hi = lo, rows = 0.0;
  const double perRow = static_cast<double>(timeTotal) * static_cast<double>(columnTotal);
  for (INT64 r = 0; r < rowTotal; ++r) {
    double sum = 0.0;
    for (INT64 c = 0; c < columnTotal; ++c) {
      const CWavChnlChnlDataqv& cell = matrices[r][c];
      for (INT64 t = 0; t < slicesOf(cell, timeTotal); ++t) {
        lo = std::min(lo, cell.data[t]);
        hi = std::max(hi, cell.data[t]);
        sum += cell.data[t];
      }
    }
    rows += sum / perRow;
  }
  valueMin = lo;
  valueMax = hi;
  // Every row was divided by the same perRow, so the mean of the row means equals the mean over
  // all slices and cells.
  valueMean = rows / static_cast<double>(rowTotal);
  return 1;
}

int CSnsCohData02Prcs::setColumnCrt(int column) {
  // The inner minimum gives -1 when there are no columns, and the outer maximum lifts that to 0.
  // With 4 columns, 9 becomes 3 and -2 becomes 0.
  currentColumn = std::max<INT64>(0, std::min<INT64>(column, columnTotal - 1));
  return static_cast<int>(currentColumn);
}

// Besides building the text this overwrites valueMin, valueMax and valueMean, so it is not a
// read-only query.
CString CSnsCohData02Prcs::getStatistics() {
  double lo = 0.0, hi = 0.0, meanOfRows = 0.0, absOfRows = 0.0, squaresOfRows = 0.0;
  bool first = true;
  for (INT64 r = 0; matrices && r < rowTotal; ++r) {
    double means = 0.0, abs = 0.0, squares = 0.0;
    for (INT64 c = 0; c < columnTotal; ++c) {
      double cellMin = 0, cellMean = 0, cellMax = 0, mean2 = 0, cellAbs = 0, cellRms = 0;
      matrices[r][c].getStatistic(cellMin, cellMean, cellMax, mean2, cellAbs, cellRms);
      lo = first ? cellMin : std::min(lo, cellMin);
      hi = first ? cellMax : std::max(hi, cellMax);
      first = false;
      means += cellMean;
      abs += cellAbs;
      // RMS values cannot be averaged directly, so their squares are averaged and the root is
      // taken in the text below: 3 and 4 in one row give the root of 12.5, about 3.54.
      squares += cellRms * cellRms;
    }
    const double cols = static_cast<double>(columnTotal);
    meanOfRows += means / cols;
    absOfRows += abs / cols;
    squaresOfRows += squares / cols;
  }
  // Without cells (totals read from an archive stored without matrices) every figure is 0.
  const double rows = matrices && rowTotal > 0 ? static_cast<double>(rowTotal) : 1.0;
  valueMin = lo;
  valueMax = hi;
  valueMean = meanOfRows / rows;
  CString text;
  text.Format("%s Min: %f\tMean: %f Max: %f AbsSum: %f RmsSum: %f \n", name, lo, valueMean, hi, absOfRows / rows,
              std::sqrt(squaresOfRows / rows));
  return text;
}

int CSnsCohData02Prcs::zeroDiagonal() {
  if (!ready(*this)) return 0;
  // The shorter side bounds the walk, so a matrix that is not square has its diagonal cleared
  // without leaving the matrix.
  for (INT64 r = 0; r < std::min(rowTotal, columnTotal); ++r) {
    CWavChnlChnlDataqv& cell = matrices[r][r];
    if (cell.data) std::fill(cell.data, cell.data + cell.count, 0.0);
  }
  // The note is appended on each call and travels with the data, since computeInfo is part of the
  // newer archive layouts.
  computeInfo += "\nSet Diagonal value to 0";
  return 1;
}

INT64 CSnsCohData08Show::nextSelect(int step, int wrap) {
  return selectionstep::moveWindow(selectStart, selectEnd, timeTotal, step, wrap);
}

CString CSnsCohData08Show::getChnlTypeIDname() const {
  switch (chnlTypeID) {
    case 0: return CString("All Type");
    case 1: return CString("MEG Sensor");
    case 2: return CString("EEG Sensor");
    case 3: return CString("MEG EEG Sensor");
    default: return CString("Unknown");
  }
}

// Both window ends are inclusive. A window outside the slices returns 0 with both outputs 0 and
// leaves absMin, absMax and absMid as they were. Values -3 and 1 give the range 1 to 3 with the
// middle 2.
int CSnsCohData08Show::getCxcAbsRange(double& minimum, double& maximum, bool, bool window, INT64 start, INT64 end) {
  minimum = maximum = 0.0;
  if (!matrices) return 0;
  INT64 from = 0, to = timeTotal - 1;
  if (window) {
    from = start == -1 ? selectStart : start;
    to = end == -1 ? selectEnd : end;
    if (from < 0 || from >= timeTotal || to < 0 || to >= timeTotal) return 0;
  }
  bool first = true;
  for (INT64 r = 0; r < rowTotal; ++r) {
    for (INT64 c = 0; c < columnTotal; ++c) {
      const CWavChnlChnlDataqv& cell = matrices[r][c];
      for (INT64 t = from; t <= to && t < slicesOf(cell, timeTotal); ++t) {
        const double v = std::fabs(cell.data[t]);
        // Without the first flag the initial 0 would remain the minimum, as no absolute value lies
        // below it.
        minimum = first ? v : std::min(minimum, v);
        maximum = first ? v : std::max(maximum, v);
        first = false;
      }
    }
  }
  absMin = minimum;
  absMax = maximum;
  absMid = (minimum + maximum) * 0.5;
  return 1;
}

namespace {

void chooseColour(COLORREF& colour) {
  CColorDialog dialog(colour, CC_FULLOPEN | CC_RGBINIT);
  // Cancelling keeps the old colour, and the three setters return 1 in that case too.
  if (dialog.DoModal() == IDOK) colour = dialog.GetColor();
}

}  // namespace

int CSnsCohData08Show::setBasicColor() {
  chooseColour(basicColour);
  return 1;
}

int CSnsCohData08Show::setActiveColor() {
  chooseColour(activeColour);
  return 1;
}

int CSnsCohData08Show::setSuppressiveColor() {
  chooseColour(suppressiveColour);
  return 1;
}

// -------------------------------------------------------------------------------------------
// Adding data and the mean over time

int CSnsCohDataqv::sumDatSetSns(const CSnsCohDataqv& other) {
  // Shapes must agree in all three sizes before any value changes, so a refusal leaves this object
  // as it was.
  if (!matrices || !other.matrices || rowTotal <= 0 || rowTotal != other.rowTotal ||
      columnTotal != other.columnTotal || timeTotal != other.timeTotal)
    return 0;
  for (INT64 r = 0; r < rowTotal; ++r) {
    for (INT64 c = 0; c < columnTotal; ++c) {
      CWavChnlChnlDataqv& mine = matrices[r][c];
      const CWavChnlChnlDataqv& theirs = other.matrices[r][c];
      if (!mine.data || !theirs.data) continue;
      const INT64 n = std::min(mine.count, theirs.count);
      for (INT64 t = 0; t < n; ++t) mine.data[t] += theirs.data[t];
    }
  }
  return 1;
}

// The replacement matrix is completed before the old one is released, so running out of memory
// part way leaves the data and timeTotal unchanged.
int CSnsCohDataqv::accumulateTime1() {
  if (rowTotal <= 0 || columnTotal < 0 || timeTotal <= 0 || !matrices) return 0;
  // The trailing parentheses set every row pointer to null, which lets discard delete rows that
  // were never made.
  auto** rows = new (std::nothrow) CWavChnlChnlDataqv*[static_cast<size_t>(rowTotal)]();
  if (!rows) return 0;
  auto discard = [&] {
    for (INT64 r = 0; r < rowTotal; ++r) delete[] rows[r];
    delete[] rows;
    return 0;
  };
  for (INT64 r = 0; r < rowTotal; ++r) {
    rows[r] = new (std::nothrow) CWavChnlChnlDataqv[static_cast<size_t>(columnTotal)];
    if (!rows[r]) return discard();
    for (INT64 c = 0; c < columnTotal; ++c) {
      const CWavChnlChnlDataqv& old = matrices[r][c];
      CWavChnlChnlDataqv& cell = rows[r][c];
      if (!cell.checkInitData(1, true)) return discard();
      const INT64 n = slicesOf(old, timeTotal);
      double sum = 0.0;
      for (INT64 t = 0; t < n; ++t) sum += old.data[t];
      // Slices 2, 4 and 9 become the single value 5. The divisor is timeTotal even for a shorter
      // cell, whose absent slices count as 0.
      cell.data[0] = sum / static_cast<double>(timeTotal);
      cell.rowChannel = old.rowChannel;
      cell.colChannel = old.colChannel;
      cell.combineCode = old.combineCode;
      if (!cell.bkDataIn()) return discard();
      cell.current = 0;
    }
  }
  for (INT64 r = 0; r < rowTotal; ++r) delete[] matrices[r];
  delete[] matrices;
  matrices = rows;
  timeTotal = 1;
  // The end of the selection is inclusive, so 0 to 0 picks the one slice left; an end of 1 would
  // fail the window check in getCxcAbsRange.
  selectStart = selectEnd = 0;
  return 1;
}
