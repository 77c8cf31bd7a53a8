// Sensor coherence data: sizing the matrix of channel-pair series, value access, ranges, the
// exchange with per-slice matrices, time slices and the selection.
#include "analysis/channel_coherence/SnsCohData.h"

#include "outside/matrix/Matrix2D.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <limits>
#include <new>

// Stores one time series per channel pair in a matrix of cells and gives access to it by slice,
// selection or whole matrix. checkInitSnsCohData builds the matrix and must succeed before values
// can be read or written; cleanSnsCohData releases it and also serves every failure path. The row,
// column and time totals describe the allocation, so they change together with it. Reading methods
// take -1 for the stored selection or current cell. takeFrom moves the matrix between objects
// without copying values.
CSnsCohData::CSnsCohData() : name("CxcTrial"), computeInfo("CxC ComputeInfo") {}

CSnsCohData::~CSnsCohData() { cleanSnsCohData(); }

// rowTotal must still match the allocation when the rows are freed, so the totals are reset
// afterwards. Descriptive fields such as the name and sample rate are kept, and a second call does
// no harm.
int CSnsCohData::cleanSnsCohData() {
  if (matrices) {
    for (INT64 r = 0; r < rowTotal; ++r) delete[] matrices[r];
    delete[] matrices;
  }
  matrices = nullptr;
  rowTotal = columnTotal = timeTotal = 0;
  selectStart = selectEnd = 0;
  currentRow = currentColumn = 0;
  return 1;
}

// Unchanged sizes reuse the matrix and keep the selection and current cell. Any change of size
// discards the old data first, even when the new size is then refused, so a size of 0 empties the
// object.
int CSnsCohData::checkInitSnsCohData(INT64 rows, INT64 cols, INT64 times, bool zero) {
  if (rows != rowTotal || cols != columnTotal || times != timeTotal) cleanSnsCohData();
  if (rows <= 0 || cols <= 0 || times <= 0) return 0;
  auto fail = [this] {
    cleanSnsCohData();
    return 0;
  };
  if (matrices) {
    for (INT64 r = 0; r < rowTotal; ++r)
      for (INT64 c = 0; c < columnTotal; ++c)
        if (!matrices[r][c].checkInitData(times, zero)) return fail();
    return 1;
  }
  // Keeps the byte size of the row table from overflowing where size_t is narrower than the 64-bit
  // row count.
  if (static_cast<uint64_t>(rows) > std::numeric_limits<size_t>::max() / sizeof(void*)) return 0;
  // The trailing parentheses set all row pointers to null. rowTotal already holds the full count
  // when a later row fails, and cleanup deletes every row up to it, so rows not yet made must be
  // null.
  matrices = new (std::nothrow) CWavChnlChnlDataqv*[static_cast<size_t>(rows)]();
  if (!matrices) return 0;
  // The totals describe the rows built so far, so that a failure frees exactly those.
  rowTotal = rows;
  columnTotal = cols;
  timeTotal = times;
  for (INT64 r = 0; r < rows; ++r) {
    matrices[r] = new (std::nothrow) CWavChnlChnlDataqv[static_cast<size_t>(cols)];
    if (!matrices[r]) return fail();
    for (INT64 c = 0; c < cols; ++c)
      if (!matrices[r][c].checkInitData(times, zero)) return fail();
  }
  currentRow = currentColumn = 0;
  selectStart = 0;
  return 1;
}

// Counts window positions, rounding the last step up. A total of 1000 with window 200 and step 300
// gives 1 + (800 + 299) / 300 = 4. A total no longer than the window gives 1.
INT64 CSnsCohData::getCohTim(INT64 total, INT64 step, INT64 window) {
  if (step < 1 || total <= window) return 1;
  return 1 + (total - window + step - 1) / step;
}

CWavChnlChnlDataqv* CSnsCohData::cellAt(INT64 row, INT64 col) const {
  if (!matrices || row < 0 || row >= rowTotal || col < 0 || col >= columnTotal) return nullptr;
  return &matrices[row][col];
}

// With window set, scans the slices from start to end inclusive and leaves the stored statistics
// alone. Otherwise it takes the range of whole cells and also updates valueMin, valueMax and
// valueMean.
int CSnsCohData::getSnsCohRange(double& minimum, double& maximum, bool window, INT64 start, INT64 end,
                                int skipDiagonal) {
  minimum = maximum = 0.0;
  if (!matrices) return 0;
  if (start == -1) start = selectStart;
  if (end == -1) end = selectEnd;
  // Applies in both modes, so even a whole-matrix request fails when start or end lies outside the
  // data.
  if (start < 0 || start >= timeTotal || end < 0 || end >= timeTotal) return 0;
  bool first = true;
  if (window) {
    for (INT64 r = 0; r < rowTotal; ++r) {
      for (INT64 c = 0; c < columnTotal; ++c) {
        if (skipDiagonal && r == c) continue;
        const CWavChnlChnlDataqv& cell = matrices[r][c];
        // A cell may hold fewer values than timeTotal, so its own count also ends the loop. If no
        // value is met, both results stay 0 and the call still returns 1.
        for (INT64 t = start; t <= end && t < cell.count && cell.data; ++t) {
          const double v = cell.data[t];
          minimum = first ? v : std::min(minimum, v);
          maximum = first ? v : std::max(maximum, v);
          first = false;
        }
      }
    }
    return 1;
  }
  double meanOfRows = 0.0;
  for (INT64 r = 0; r < rowTotal; ++r) {
    double rowMeans = 0.0;
    for (INT64 c = 0; c < columnTotal; ++c) {
      if (skipDiagonal && r == c) continue;
      double lo = 0.0, mean = 0.0, hi = 0.0;
      matrices[r][c].getDataRange(lo, mean, hi);
      minimum = first ? lo : std::min(minimum, lo);
      maximum = first ? hi : std::max(maximum, hi);
      first = false;
      rowMeans += mean;
    }
    meanOfRows += rowMeans / static_cast<double>(columnTotal);
  }
  valueMin = minimum;
  valueMax = maximum;
  valueMean = meanOfRows / static_cast<double>(rowTotal);
  return 1;
}

// A time outside the data is moved to the nearest slice, but a row or column outside the matrix
// gives 0.0, as does a cell too short for the slice.
double CSnsCohData::getValue(INT64 t, INT64 row, INT64 col) const {
  if (!matrices || timeTotal <= 0) return 0.0;
  if (t == -1) t = selectStart;
  t = std::clamp<INT64>(t, 0, timeTotal - 1);
  const CWavChnlChnlDataqv* cell = cellAt(row == -1 ? currentRow : row, col == -1 ? currentColumn : col);
  if (!cell || !cell->data || t >= cell->count) return 0.0;
  return cell->data[t];
}

double CSnsCohData::getValueSelect(INT64 start, INT64 end, INT64 row, INT64 col) const {
  if (!matrices || timeTotal <= 0) return 0.0;
  if (start == -1) start = selectStart;
  if (end == -1) end = selectEnd;
  start = std::clamp<INT64>(start, 0, timeTotal - 1);
  end = std::clamp<INT64>(end, 0, timeTotal - 1);
  const CWavChnlChnlDataqv* cell = cellAt(row == -1 ? currentRow : row, col == -1 ? currentColumn : col);
  // A window that is reversed or runs past the cell's own count gives 0.0, not the mean of the
  // part that exists.
  if (!cell || !cell->data || end < start || end >= cell->count) return 0.0;
  double sum = 0.0;
  for (INT64 t = start; t <= end; ++t) sum += cell->data[t];
  // Both ends belong to the window: slices 2 to 4 are divided by 3.
  return sum / static_cast<double>(end - start + 1);
}

// A null mats asks for a new array, which the caller then owns, with n set to its length.
// Otherwise n must give the length of the array passed in, and only the first min(n, timeTotal)
// matrices are filled.
int CSnsCohData::getData2MCohTimSnsSns(CMMatrix2Dqv*& mats, INT64& n) const {
  if (!matrices || timeTotal <= 0) return 0;
  const bool made = mats == nullptr;
  if (made) {
    mats = new (std::nothrow) CMMatrix2Dqv[static_cast<size_t>(timeTotal)];
    if (!mats) return 0;
    n = timeTotal;
  }
  const INT64 slices = std::min(n, timeTotal);
  for (INT64 t = 0; t < slices; ++t) {
    double** m = mats[t].checkInit(rowTotal, columnTotal, false);
    if (!m) {
      // Only an array made here is freed; one supplied by the caller stays with the caller,
      // possibly partly filled.
      if (made) {
        delete[] mats;
        mats = nullptr;
      }
      return 0;
    }
    for (INT64 r = 0; r < rowTotal; ++r) {
      for (INT64 c = 0; c < columnTotal; ++c) {
        const CWavChnlChnlDataqv& cell = matrices[r][c];
        // Every entry is assigned, with 0.0 where the cell has no value for the slice, so the
        // matrix needs no clearing beforehand.
        m[r][c] = cell.data && t < cell.count ? cell.data[t] : 0.0;
      }
    }
  }
  return 1;
}

int CSnsCohData::setData4MCohTimSnsSns(CMMatrix2Dqv* mats, INT64 n) {
  if (!mats || n <= 0) return 0;
  // The first matrix sets the size. All of them are compared with it before the resize below, so a
  // mismatch leaves the present data untouched.
  const INT64 rows = mats[0].m_nRows;
  // Every matrix is one slice of the same square matrix.
  for (INT64 t = 0; t < n; ++t)
    if (!mats[t].getDataPP() || mats[t].m_nRows != rows || mats[t].m_nCols != rows) return 0;
  if (!checkInitSnsCohData(rows, rows, n, false)) return 0;
  for (INT64 t = 0; t < n; ++t) {
    double** m = mats[t].getDataPP();
    for (INT64 r = 0; r < rows; ++r)
      for (INT64 c = 0; c < rows; ++c) matrices[r][c].data[t] = m[r][c];
  }
  return 1;
}

// Replaces the values of slice t and does not add to them. The row count must match exactly, but
// the matrix may have fewer columns, and the remaining cells then keep their values. Nothing is
// resized, and -1 is not accepted for t.
int CSnsCohData::addMSnsSnsTimID(const CMMatrix2Dqv* mat, INT64 t) {
  if (!matrices || !mat || !mat->getDataPP() || mat->m_nRows != rowTotal || mat->m_nCols > columnTotal) return 0;
  if (t < 0 || t >= timeTotal) return 0;
  double** m = mat->getDataPP();
  for (INT64 r = 0; r < rowTotal; ++r)
    for (INT64 c = 0; c < mat->m_nCols; ++c)
      if (matrices[r][c].data && t < matrices[r][c].count) matrices[r][c].data[t] = m[r][c];
  return 1;
}

int CSnsCohData::verifyWavCohDataSize(INT64 rows, INT64 times) const {
  return matrices && rows == rowTotal && times == timeTotal ? 1 : 0;
}

double CSnsCohData::getLatency4PtSecond(INT64 t) const {
  // Written as a negated comparison so that a NaN rate is caught together with zero and negative
  // ones. At a rate of 1000 and a start of -0.1, point 250 gives 0.25 - 0.1 = 0.15.
  if (!(sampleRate > 0.0)) return latencyStart;
  return static_cast<double>(t) / sampleRate + latencyStart;
}

// Moves the matrix and settings out of o and leaves it without data. o must be another object,
// because the first step empties this one. A field added to the class needs a line here, or it
// keeps its old value.
void CSnsCohData::takeFrom(CSnsCohData& o) {
  // Must come before the totals are overwritten, since freeing the old rows depends on the old
  // rowTotal.
  cleanSnsCohData();
  // The three display colours belong to the receiving object and are kept through the move.
  const COLORREF colours[3] = {basicColour, activeColour, suppressiveColour};
  cxcClass = o.cxcClass;
  channelTotal = o.channelTotal;
  goodChannelOnly = o.goodChannelOnly;
  visibleChannelOnly = o.visibleChannelOnly;
  chnlTypeID = o.chnlTypeID;
  trialCount = o.trialCount;
  goodTrialOnly = o.goodTrialOnly;
  auxInt1 = o.auxInt1;
  auxInt2 = o.auxInt2;
  sampleRate = o.sampleRate;
  latencyStart = o.latencyStart;
  latencyEnd = o.latencyEnd;
  startSample = o.startSample;
  endSample = o.endSample;
  windowPoints = o.windowPoints;
  stepPoints = o.stepPoints;
  halfWindowPoints = o.halfWindowPoints;
  freqLow = o.freqLow;
  freqHigh = o.freqHigh;
  name = o.name;
  computeInfo = o.computeInfo;
  shown = o.shown;
  listRow = o.listRow;
  auxInt4 = o.auxInt4;
  operatorIndex = o.operatorIndex;
  timeTotal = o.timeTotal;
  selectStart = o.selectStart;
  selectEnd = o.selectEnd;
  currentRow = o.currentRow;
  currentColumn = o.currentColumn;
  rowTotal = o.rowTotal;
  columnTotal = o.columnTotal;
  matrices = o.matrices;
  auxReal = o.auxReal;
  valueMin = o.valueMin;
  valueMax = o.valueMax;
  valueMean = o.valueMean;
  normalised = o.normalised;
  rmsDivisor = o.rmsDivisor;
  auxWord = o.auxWord;
  absMin = o.absMin;
  absMax = o.absMax;
  absMid = o.absMid;
  colourScale = o.colourScale;
  valueMode = o.valueMode;
  basicColour = colours[0];
  activeColour = colours[1];
  suppressiveColour = colours[2];
  // The matrix now has a new owner. Without this, the cleanup of o would free the rows this object
  // has just taken.
  o.matrices = nullptr;
  o.cleanSnsCohData();
}

// -------------------------------------------------------------------------------------------
// Time slices and selection

double** CSnsCohData00Time::s_newCohData(int n) {
  if (n <= 0) return nullptr;
  auto** p = new (std::nothrow) double*[static_cast<size_t>(n)]();
  if (!p) {
    AfxMessageBox("Is memory enough?!");
    return nullptr;
  }
  for (int i = 0; i < n; ++i) {
    p[i] = new (std::nothrow) double[static_cast<size_t>(n)]();
    if (!p[i]) {
      AfxMessageBox("Is memory enough?!");
      s_freeCohData(n, p);
      return nullptr;
    }
  }
  return p;
}

int CSnsCohData00Time::s_freeCohData(int n, double** p) {
  if (!p) return 0;
  for (int i = 0; i < n; ++i) delete[] p[i];
  delete[] p;
  return 1;
}

// start is bounded first, then end is raised to it, then end is bounded. With 10 slices, 12 and 3
// become 9 and 9, a selection of one slice.
INT64 CSnsCohData00Time::setSelect(INT64 start, INT64 end) {
  if (start < 0) start = 0;
  if (start > timeTotal - 1) start = timeTotal - 1;
  if (end < start) end = start;
  if (end < 0) end = 0;
  if (end > timeTotal - 1) end = timeTotal - 1;
  selectStart = start;
  selectEnd = end;
  return selectEnd - selectStart + 1;
}

// The count includes both ends, so the initial selection of 0 to 0 counts as 1 slice.
INT64 CSnsCohData00Time::getSelect(INT64& start, INT64& end) const {
  start = selectStart;
  end = selectEnd;
  return selectEnd - selectStart + 1;
}

// Each end is tested by itself and their order is not compared. Here -1 is out of range and does
// not stand for the stored selection.
int CSnsCohData00Time::checkSelect(INT64 a, INT64 b) const {
  return matrices && timeTotal > 0 && a >= 0 && a < timeTotal && b >= 0 && b < timeTotal ? 1 : 0;
}
