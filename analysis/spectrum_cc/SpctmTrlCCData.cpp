// A trial's cross-channel spectra: records, sizing, lookups, ranges, size estimate, progress,
// and the time and frequency axes with their selected windows.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "afx/MessageBox.h"
#include "afxui/Dialog.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Kinds use the same numbers as a record's buffer selectors and also index the per-kind summaries.
bool validKind(int kind) { return kind >= 0 && kind <= 2; }

// The lower edge is applied first, so n below 1 yields n - 1, for instance -1 for 0. A usable
// index therefore needs n of at least 1.
INT64 clampInto(INT64 v, INT64 n) {
  if (v < 0) v = 0;
  if (v >= n) v = n - 1;
  return v;
}

// The running range of the buffers taken so far; the first one that counts sets it.
struct Range {
  // Without this flag the initial zeros would enter the range: buffers spanning 3..5 and 4..9 must
  // give 3..9, not 0..9. If nothing is taken, the range stays 0..0.
  bool any = false;
  double lo = 0.0, hi = 0.0;

  void take(double a, double b) {
    if (!any) {
      lo = a;
      hi = b;
      any = true;
    } else {
      lo = std::min(lo, a);
      hi = std::max(hi, b);
    }
  }
};

// Range of a grid of t x f values, of the values or of their absolute values.
void gridRange(double** b, INT64 t, INT64 f, bool absolute, double& lo, double& hi) {
  // Starts from the first value, so the grid must have at least one row and one column. The
  // outputs are references and may be a record's own range fields.
  lo = hi = absolute ? std::fabs(b[0][0]) : b[0][0];
  for (INT64 i = 0; i < t; ++i) {
    const double* row = b[i];
    for (INT64 j = 0; j < f; ++j) {
      const double v = absolute ? std::fabs(row[j]) : row[j];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  }
}

// A record's buffer of the kind when it counts for a range: present with points.
double** rangedBuffer(const CSpctmChnChnDataqv& r, int kind) {
  // The counts are checked as well as the pointer because gridRange reads the first value
  // unconditionally.
  if (r.timePt < 1 || r.freqPt < 1) return nullptr;
  return r.buffer(kind);
}

// A record's range of one kind taken into all: the absolute range, or the signed range, which
// the record keeps as its own. Records without that buffer are passed over.
void takeRange(CSpctmChnChnDataqv& rec, int kind, bool absolute, Range& all) {
  double** b = rangedBuffer(rec, kind);
  if (!b) return;
  // The absolute range goes through locals so that the record's rangeMin and rangeMax keep
  // describing signed values.
  if (absolute) {
    double lo = 0, hi = 0;
    gridRange(b, rec.timePt, rec.freqPt, true, lo, hi);
    all.take(lo, hi);
  } else {
    gridRange(b, rec.timePt, rec.freqPt, false, rec.rangeMin, rec.rangeMax);
    all.take(rec.rangeMin, rec.rangeMax);
  }
}

// Presets of the range operations: 0 when a pointer is missing.
bool preset(double* minimum, double* maximum, bool absolute) {
  // The presets are what the caller sees whenever a later step gives up without a range. The
  // minimum is written before the maximum pointer is checked, so it may be set even on failure.
  if (!minimum) return false;
  *minimum = absolute ? 0.0 : -1.0;
  if (!maximum) return false;
  *maximum = 1.0;
  return true;
}

}  // namespace

CSpctmTrlCCData::CSpctmTrlCCData() : measureText("None"), name("CxC Data") {
  // The names are indexed by kind, in the order of the record's buffer selectors.
  dataKindName[0] = "Real";
  dataKindName[1] = "Imaginary";
  dataKindName[2] = "Power/Phase";
}

CSpctmTrlCCData::~CSpctmTrlCCData() {
  _cleanSumCCSpctmData();
  _cleanSpctmCC();
}

int CSpctmTrlCCData::_cleanSumCCSpctmData() {
  for (CSumCCSpctmDataqv& s : sumCCSpctmData) s.cleanAll();
  return 1;
}

// The pointer refers to a member of this object: the caller must not delete it or use it after the
// trial is gone.
CSumCCSpctmDataqv* CSpctmTrlCCData::getSumCCSpctmData(int kind) {
  return validKind(kind) ? &sumCCSpctmData[kind] : nullptr;
}

int CSpctmTrlCCData::_cleanAll() {
  _cleanSumCCSpctmData();
  return _cleanSpctmCC();
}

int CSpctmTrlCCData::_cleanSpctmCC() {
  if (spctmCC) {
    // A row that was never built is null, which delete[] accepts, so a half-built table can be
    // freed here too. Each row is one array of records, and deleting it runs their destructors.
    for (INT64 r = 0; r < actSnsCount; ++r) delete[] spctmCC[r];
    delete[] spctmCC;
  }
  // Table and counts are reset together so that the bounds checks of the lookups fail afterwards.
  // The selected indices actSns and cxcSns are left to the caller.
  spctmCC = nullptr;
  actSnsCount = 0;
  cxcSnsCount = 0;
  return 1;
}

int CSpctmTrlCCData::verifySpctmCCData(INT64 rows, INT64 columns, INT64 t, INT64 f, int needImaginary,
                                       int needPowerPhase) const {
  if (rows < 1 || columns < 1 || t < 1 || f < 1) return 0;
  if (!spctmCC || actSnsCount != rows || cxcSnsCount != columns || !spctmCC[0]) return 0;
  // The first record stands for all of them, since initRecords gives every record the same size
  // and the same set of buffers.
  const CSpctmChnChnDataqv& r = spctmCC[0][0];
  if (r.timePt != t || r.freqPt != f) return 0;
  if (needImaginary && !r.spctmI) return 0;
  if (needPowerPhase && !r.spctmX) return 0;
  return 1;
}

// Returns null when memory runs out, which lets initRecords free the whole table and report. The
// row is released with delete[] in _cleanSpctmCC.
CSpctmChnChnDataqv* CSpctmTrlCCData::newRow(INT64 columns) {
  return new (std::nothrow) CSpctmChnChnDataqv[static_cast<size_t>(columns)];
}

void CSpctmTrlCCData::reportInitError(INT64 rows, INT64 sized) {
  CString text;
  text.Format("Spectral CxC initialization error at (Channel::%I64d->%I64d)...", rows, sized);
  if (!progressDlg || !progressText) return;
  *progressText = text;
  HWND window = progressDlg->GetSafeHwnd();
  auto* copy = new (std::nothrow) CString(text);
  // A posted message is handled later, so the text travels as a heap copy that belongs to the
  // receiver once posting succeeds; otherwise it is deleted here. The window is tested first
  // because PostMessage with a null handle posts to the calling thread's own queue and can succeed
  // without any window getting the text.
  if (copy && !(window && ::PostMessage(window, kSpctmCxcProgressMessage, 0, reinterpret_cast<LPARAM>(copy)))) delete copy;
}

int CSpctmTrlCCData::updateProInfo(INT64 total, INT64 index) {
  if (!progressDlg || !progressText) return 0;
  // The window's visibility is not asked: records are sized on a worker, and reading a window's
  // state there would race with the interface thread that shows and hides it.
  HWND window = progressDlg->GetSafeHwnd();
  if (!window) return 0;
  CString text;
  // The index counts from 0 and the text from 1, so the first of 8 rows shows as 8->1.
  text.Format("Spectral CxC initialization(Channel::%I64d->%I64d)...", total, index + 1);
  *progressText = text;
  // The window shows the copy that travels with the message, never the caller's text.
  auto* copy = new (std::nothrow) CString(text);
  if (!copy) return 0;
  // Ownership of the copy passes to the receiving window only when posting succeeds.
  if (!::PostMessage(window, kSpctmCxcProgressMessage, 0, reinterpret_cast<LPARAM>(copy))) {
    delete copy;
    return 0;
  }
  return 1;
}

// Brings the table to rows x columns records of t x f values, reusing what fits. It either
// completes for every record or frees the whole table, so callers never meet a partly sized one.
int CSpctmTrlCCData::initRecords(INT64 rows, INT64 columns, INT64 t, INT64 f, bool clear, int withI, int withX,
                                 const char* rowMemoryText) {
  // Tested before anything is freed, so a call with a bad size leaves the existing records intact.
  if (rows < 1 || columns < 1 || t < 1 || f < 1) return 0;
  // Only a change in the number of rows or columns discards the table. Another number of time or
  // frequency points is handled record by record below.
  if (spctmCC && (actSnsCount != rows || cxcSnsCount != columns)) _cleanSpctmCC();
  const bool resize = spctmCC != nullptr;
  if (!resize) {
    // The trailing parentheses set every row pointer to null, which marks rows not yet built for
    // the loop below and for the failure path.
    spctmCC = new (std::nothrow) CSpctmChnChnDataqv*[static_cast<size_t>(rows)]();
    if (!spctmCC) {
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
    // Installed at once, so that the failure path frees whatever was built.
    actSnsCount = rows;
    cxcSnsCount = columns;
  }
  INT64 sized = 0;
  for (INT64 r = 0; r < rows; ++r) {
    // An existing table may lack a row as well, so this is tested on reuse and not only for a new
    // table.
    if (!spctmCC[r]) {
      spctmCC[r] = newRow(columns);
      if (!spctmCC[r]) {
        if (resize) AfxMessageBox(rowMemoryText);
        _cleanSpctmCC();
        actSns = cxcSns = 0;
        // The row count comes from the argument because _cleanSpctmCC has just set actSnsCount to
        // 0. For a new table the second number is the position of the failing record, counted
        // across rows from 1.
        reportInitError(rows, resize ? 1 : sized + 1);
        return 0;
      }
    }
    for (INT64 c = 0; c < columns; ++c) {
      // Buffers that already have this size keep their values unless clear is set, so a caller
      // that accumulates into the records must ask for clearing.
      if (!spctmCC[r][c].checkInitpctmSpace(t, f, clear, withI, withX)) {
        _cleanSpctmCC();
        actSns = cxcSns = 0;
        reportInitError(rows, resize ? 1 : sized + 1);
        return 0;
      }
      ++sized;
    }
    // Reported once per row. The result is ignored, so sizing goes on when there is no window to
    // tell.
    updateProInfo(rows, r);
  }
  // A new table starts with the first pair selected; a reused one keeps the current selection.
  if (!resize) actSns = cxcSns = 0;
  return 1;
}

int CSpctmTrlCCData::checkInitSpctmCCData(INT64 rows, INT64 columns, INT64 t, INT64 f, bool clear, int withI,
                                          int withX, CDialog* progress, CString* text) {
  // Both pointers are kept without ownership and stay in use for reports after this call,
  // including those from checkInitSpctmCCDataP, so they must outlive any later sizing or be
  // replaced by another call here.
  progressDlg = progress;
  progressText = text;
  return initRecords(rows, columns, t, f, clear, withI, withX, "Not enough memory !?");
}

int CSpctmTrlCCData::checkInitSpctmCCDataP(const CSpctmTrlCCData* other) {
  if (!other) return 0;
  // Takes over only the shape of the other trial: its channel counts, axis lengths and which
  // buffers it has. The values are cleared, not copied.
  return initRecords(other->actSnsCount, other->cxcSnsCount, other->trialSpctmTimePt, other->trialSpctmFreqPt, true,
                     other->hasDataI, other->hasDataX, "Cross-channel spectral data error!?");
}

// The clamped index is written back, so a selection left over from a larger table is corrected on
// reading. -1 means there are no records.
INT64 CSpctmTrlCCData::getActSns() {
  if (!spctmCC) return -1;
  actSns = clampInto(actSns, actSnsCount);
  return actSns;
}

INT64 CSpctmTrlCCData::getSnsCC() {
  if (!spctmCC) return -1;
  cxcSns = clampInto(cxcSns, cxcSnsCount);
  return cxcSns;
}

// The strict lookup: an index outside the counts or a missing row gives null, where getSnsActCC
// moves the index to the nearest edge.
CSpctmChnChnDataqv* CSpctmTrlCCData::recordAt(INT64 r, INT64 c) const {
  if (!spctmCC || r < 0 || r >= actSnsCount || c < 0 || c >= cxcSnsCount || !spctmCC[r]) return nullptr;
  return &spctmCC[r][c];
}

CSpctmChnChnDataqv* CSpctmTrlCCData::getSnsActCC(INT64 row, INT64 column) const {
  if (!spctmCC || actSnsCount < 1 || cxcSnsCount < 1) return nullptr;
  // -1 stands for the current selection; other values are clamped, so with 4 rows, 9 picks row 3
  // and -5 picks row 0. The stored selection is not changed.
  const INT64 r = clampInto(row == -1 ? actSns : row, actSnsCount);
  const INT64 c = clampInto(column == -1 ? cxcSns : column, cxcSnsCount);
  return recordAt(r, c);
}

int CSpctmTrlCCData::getSpctmRange4AllChnl(double* minimum, double* maximum, int recompute, int kind) {
  if (!preset(minimum, maximum, false)) return 0;
  if (!validKind(kind)) return 0;
  CSumCCSpctmDataqv& sum = sumCCSpctmData[kind];
  // The stored pair is used only while the summary is marked valid; otherwise the records are
  // scanned even without recompute.
  if (!recompute && sum.valid) {
    *minimum = sum.allMin;
    *maximum = sum.allMax;
    return 1;
  }
  Range all;
  // The table pointer is part of the loop condition, so without records the scan is skipped and
  // 0..0 replaces both the preset and the stored pair. When records are scanned, takeRange also
  // refreshes each one's own rangeMin and rangeMax.
  for (INT64 r = 0; spctmCC && r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      takeRange(spctmCC[r][c], kind, false, all);
    }
  }
  *minimum = sum.allMin = all.lo;
  *maximum = sum.allMax = all.hi;
  return 1;
}

int CSpctmTrlCCData::getSpctmRange4AllChnlAbs(double* minimum, double* maximum, int recompute, int kind) {
  if (!preset(minimum, maximum, true)) return 0;
  if (!validKind(kind)) return 0;
  CSumCCSpctmDataqv& sum = sumCCSpctmData[kind];
  if (!recompute) {
    *minimum = sum.absMin;
    *maximum = sum.absMax;
    return 1;
  }
  // This scan leaves the records' own signed ranges alone and stores its result only in the
  // summary's absolute pair.
  Range all;
  for (INT64 r = 0; spctmCC && r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      takeRange(spctmCC[r][c], kind, true, all);
    }
  }
  *minimum = sum.absMin = all.lo;
  *maximum = sum.absMax = all.hi;
  return 1;
}

int CSpctmTrlCCData::getSpctmRange4ChnlArray(double* minimum, double* maximum, int recompute, int kind, int row) {
  if (!preset(minimum, maximum, false)) return 0;
  if (!validKind(kind)) return 0;
  // -1 means the current row. The index is not clamped: a row outside the counts fails with the
  // preset values in the outputs.
  const INT64 r = row == -1 ? actSns : row;
  if (!spctmCC || r < 0 || r >= actSnsCount) return 0;
  const CSumCCSpctmDataqv& sum = sumCCSpctmData[kind];
  if (!recompute && sum.valid) {
    *minimum = sum.allMin;
    *maximum = sum.allMax;
    return 1;
  }
  Range all;
  if (spctmCC[r] && cxcSnsCount > 0) {
    for (INT64 k = 0; k < actSnsCount; ++k) {
      // The minimum keeps the column inside the row. With 6 rows and 4 columns, k = 4 and k = 5
      // read column 3 again, which does not change the range.
      takeRange(spctmCC[r][std::min(k, cxcSnsCount - 1)], kind, false, all);
    }
  }
  *minimum = all.lo;
  *maximum = all.hi;
  return 1;
}

int CSpctmTrlCCData::getSpctmRange4ChnlArrayAbs(double* minimum, double* maximum, int, int kind, int row) {
  if (!preset(minimum, maximum, true)) return 0;
  if (!validKind(kind)) return 0;
  const INT64 r = row == -1 ? actSns : row;
  if (!spctmCC || r < 0 || r >= actSnsCount) return 0;
  // Nothing is cached for a row's absolute range, so it is scanned on every call.
  Range all;
  if (spctmCC[r] && cxcSnsCount > 0) {
    for (INT64 k = 0; k < actSnsCount; ++k) {
      takeRange(spctmCC[r][std::min(k, cxcSnsCount - 1)], kind, true, all);
    }
  }
  *minimum = all.lo;
  *maximum = all.hi;
  return 1;
}

int CSpctmTrlCCData::getSpctmRange4ChnlChnl(double* minimum, double* maximum, int recompute, int kind, int row,
                                            int column) {
  if (!preset(minimum, maximum, false)) return 0;
  // One record is picked: a missing row fails like a row outside the counts.
  if (!spctmCC || row < 0 || row >= actSnsCount || column < 0 || column >= cxcSnsCount || !spctmCC[row]) return 0;
  // From here on a missing kind or buffer is not a failure: the call returns 1 and the presets
  // -1..1 stand.
  if (!validKind(kind)) return 1;
  CSpctmChnChnDataqv& rec = spctmCC[row][column];
  double** b = rangedBuffer(rec, kind);
  if (!b) return 1;
  // Without recompute the record's stored pair is returned. A record has one pair for all kinds,
  // so switching kinds needs recompute.
  if (recompute) gridRange(b, rec.timePt, rec.freqPt, false, rec.rangeMin, rec.rangeMax);
  *minimum = rec.rangeMin;
  *maximum = rec.rangeMax;
  return 1;
}

int CSpctmTrlCCData::getSpctmRange4ChnlChnlAbs(double* minimum, double* maximum, int, int kind, int row, int column) {
  if (!preset(minimum, maximum, true)) return 0;
  if (!spctmCC || actSnsCount < 1 || cxcSnsCount < 1) return 0;
  // Unlike the signed version, this one accepts -1 for the current selection and clamps other
  // indices.
  const CSpctmChnChnDataqv* rec = getSnsActCC(row, column);
  if (!rec) return 0;  // the picked row is missing
  if (!validKind(kind)) return 1;
  double** b = rangedBuffer(*rec, kind);
  if (!b) return 1;
  gridRange(b, rec->timePt, rec->freqPt, true, *minimum, *maximum);
  return 1;
}

namespace {

// Modes 1 to 3 of the display ranges: the summary's mean, minimum or maximum grid.
int summaryGridRange(const CSumCCSpctmDataqv& sum, int mode, bool absolute, double* minimum, double* maximum) {
  double** g = mode == 1 ? sum.gridMean : mode == 2 ? sum.gridMin : sum.gridMax;
  // An empty summary counts as success and leaves the caller's presets in place, so a display
  // still has a usable range.
  if (!g || sum.timePt < 1 || sum.freqPt < 1) return 1;
  gridRange(g, sum.timePt, sum.freqPt, absolute, *minimum, *maximum);
  return 1;
}

}  // namespace

int CSpctmTrlCCData::getSpctmRange4OneChnlShow(double* minimum, double* maximum, int recompute, int kind, int row,
                                               int column, int mode) {
  // Mode 0 shows the chosen record itself, so row and column matter only here; modes 1 to 3 read
  // the summary grid of the kind.
  if (mode == 0) return getSpctmRange4ChnlChnl(minimum, maximum, recompute, kind, row, column);
  if (!preset(minimum, maximum, false)) return 0;
  if (mode < 1 || mode > 3 || !validKind(kind)) return 0;
  return summaryGridRange(sumCCSpctmData[kind], mode, false, minimum, maximum);
}

int CSpctmTrlCCData::getSpctmRange4OneChnlShowAbs(double* minimum, double* maximum, int recompute, int kind, int row,
                                                  int column, int mode) {
  if (mode == 0) return getSpctmRange4ChnlChnlAbs(minimum, maximum, recompute, kind, row, column);
  if (!preset(minimum, maximum, true)) return 0;
  if (mode < 1 || mode > 3 || !validKind(kind)) return 0;
  return summaryGridRange(sumCCSpctmData[kind], mode, true, minimum, maximum);
}

INT64 CSpctmTrlCCData::getSelectSpctmCCDValueX(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, INT64 row,
                                               INT64 column, int kind, double& sum, INT64& count) const {
  // -1 picks the current selection, but other indices are not clamped: outside the table the
  // result is 0 and sum and count stay untouched. The time and frequency edges are clamped later,
  // inside the record.
  const CSpctmChnChnDataqv* rec = recordAt(row == -1 ? actSns : row, column == -1 ? cxcSns : column);
  if (!rec) return 0;
  return rec->getSelectSpctmValueX(time0, time1, freq0, freq1, sum, count, kind);
}

double CSpctmTrlCCData::estimateDataSizeMB(INT64 channels, INT64 t, INT64 f, bool, int withImaginary,
                                           int withPowerPhase) {
  // Everything after this check is computed in double, so large channel counts cannot overflow an
  // integer product.
  if (channels < 1 || t < 1 || f < 1) return 0.0;
  // Each buffer holds its row table and its values, and every record keeps a backup of each:
  // counting the working buffers alone would pass runs that need twice the memory there is.
  const double perBuffer = static_cast<double>(t) * static_cast<double>(f + 1) * 8.0;
  const double buffers = 1.0 + (withImaginary ? 1.0 : 0.0) + (withPowerPhase ? 1.0 : 0.0);
  const double records = static_cast<double>(channels) * static_cast<double>(channels);
  // For 10 channels, 1000 time points and 99 frequencies, one buffer takes 1000 x 100 x 8 =
  // 800,000 bytes. Three buffers with backups take 4,800,000 per record, and 100 records come to
  // about 458 MB.
  return perBuffer * buffers * 2.0 * records / (1024.0 * 1024.0);
}

int CSpctmTrlCCData::scaleSpctmAllDataType4Class(double factor) {
  if (!spctmCC) return 0;
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    // All three kinds are tried on each record; scaleSpctm simply returns 0 for a buffer that is
    // absent. Stored ranges are not scaled along, so they need recomputing afterwards.
    for (INT64 c = 0; c < cxcSnsCount; ++c)
      for (int k = 0; k < 3; ++k) spctmCC[r][c].scaleSpctm(factor, k);
  }
  return 1;
}

// Moves a one-cell window through the grid, time running fastest. With 3 time points and 2
// frequencies it goes from (2,0) to (0,1) and from (2,1) back to (0,0).
int CSpctmTrlCCData::animateCCDSpctmPx() {
  if (!spctmCC) return 0;
  ++selTimeBegin;
  if (selTimeBegin >= trialSpctmTimePt) {
    selTimeBegin = 0;
    ++selFreqBegin;
    if (selFreqBegin >= trialSpctmFreqPt) selFreqBegin = 0;
  }
  // The ends follow the begins, which collapses any wider window the user had selected to a single
  // cell.
  selTimeEnd = selTimeBegin;
  selFreqEnd = selFreqBegin;
  return 1;
}

double CSpctmTrlCCData::getValueSelectTimFrq(INT64 row, INT64 column, int kind) const {
  const CSpctmChnChnDataqv* rec = getSnsActCC(row, column);
  if (!rec) return 0.0;
  // Gives the mean over the selected window, both ends included. A window with no values, a
  // missing buffer or a missing record reads as 0.0.
  return rec->getSelectSpctmValue(selTimeBegin, selTimeEnd, selFreqBegin, selFreqEnd, kind);
}

INT64 CSpctmTrlCCData::reloadSpctmDataTrl() {
  if (!spctmCC || actSnsCount < 1 || cxcSnsCount < 1) return 0;
  INT64 done = 0;
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) done += spctmCC[r][c].reloadRawSpctmDataRIX();
  }
  return done;
}

// -------------------------------------------------------------------------------------------
// Axes and windows

int CSpctmTrlCCData03Process::setTrialSpctmInfo(int, int, double minimum, double maximum, double, double, int,
                                                int kind) {
  // Of all the arguments only the range and its kind are stored. They become the all-channel
  // signed range, which getSpctmRange4AllChnl returns while the summary is valid.
  if (validKind(kind)) {
    sumCCSpctmData[kind].allMin = minimum;
    sumCCSpctmData[kind].allMax = maximum;
  }
  return 1;
}

int CSpctmTrlCCData03Process::setSpctmTimePtFreqPt(INT64 t, INT64 f, INT64 step) {
  trialSpctmTimePt = t;
  trialSpctmFreqPt = f;
  for (CSumCCSpctmDataqv& s : sumCCSpctmData) {
    // Grids of another size no longer describe these spectra; their counts must keep
    // describing the grids they hold, so such a summary is emptied first.
    if ((s.timePt != t || s.freqPt != f) && s.gridMin) s.cleanAll();
    s.timePt = t;
    s.freqPt = f;
  }
  // The selected windows are not adjusted here; getTrialSpctmSelectTime and
  // getTrialSpctmSelectFreq apply the new counts to the window ends when next called.
  trialSpctmTimeStep = step;
  return 1;
}

int CSpctmTrlCCData03Process::setTrialTimeDataRange4Spctm(INT64 begin, INT64 end) {
  timeDataBegin = begin;
  timeDataEnd = end;
  // The end is exclusive: 200 to 1200 gives a length of 1000.
  timeDataLength = end - begin;
  return 1;
}

int CSpctmTrlCCData03Process::getSpctmFreqRangeHz(double& begin, double& end) const {
  begin = freqBeginHz;
  end = freqEndHz;
  return 1;
}

namespace {

// The inverse of a geometric axis divides by log(ratio) and takes log(hz / begin), so a ratio of 1
// or a begin or ratio at or below 0 cannot be used.
bool geometric(int logScale, double begin, double ratio) { return logScale != 0 && begin > 0.0 && ratio > 0.0 && ratio != 1.0; }

}  // namespace

INT64 CSpctmTrlCCData03Process::getSpctmFreqIndex4Freq(double hz) const {
  // Frequencies at or below the start map to point 0 and those at or above the end to the last
  // point, so a caller always gets an index within a non-empty axis. An empty axis also gives 0.
  if (hz <= freqBeginHz || trialSpctmFreqPt < 1) return 0;
  if (hz >= freqEndHz) return trialSpctmFreqPt - 1;
  // Frequency point i lies at begin x ratio^i on a geometric axis, at begin + i x step on a
  // linear one; the index is the truncated inverse, kept inside the axis.
  double index = 0.0;
  // With begin 2 and ratio 2, 10 Hz gives log(5) / log(2) = 2.32 and so point 2, at 8 Hz. With
  // begin 1 and step 0.5, 3.2 Hz gives 4.4 and so point 4, at 3 Hz.
  if (geometric(logFreqScale, freqBeginHz, freqRatio))
    index = std::log(hz / freqBeginHz) / std::log(freqRatio);
  else if (freqStepHz > 0.0)
    index = (hz - freqBeginHz) / freqStepHz;
  // Written as a negation so that NaN is caught along with negative values; converting NaN to an
  // integer is undefined.
  if (!(index >= 0.0)) return 0;
  // Compared as doubles before the conversion, because a value too large for INT64 must not be
  // cast.
  if (index >= static_cast<double>(trialSpctmFreqPt - 1)) return trialSpctmFreqPt - 1;
  return static_cast<INT64>(index);
}

double CSpctmTrlCCData03Process::getSpctmFreq4FreqIndex(INT64 index) const {
  // -1.0 marks a negative index or an empty axis, while an index past the end is given the last
  // point's frequency.
  if (index < 0 || trialSpctmFreqPt < 1) return -1.0;
  index = std::min(index, trialSpctmFreqPt - 1);
  double hz = 0.0;
  // Point 0 is freqBeginHz: begin x ratio^(i+1) would label every point one step too high.
  if (logFreqScale != 0)
    hz = freqBeginHz * std::pow(freqRatio, static_cast<double>(index));
  else
    hz = static_cast<double>(index) * freqStepHz + freqBeginHz;
  // Capped so that rounding or a coarse step cannot label a point above the end of the axis.
  return std::min(hz, freqEndHz);
}

int CSpctmTrlCCData03Process::getTrialSpctmGivenFreqID4Hz(INT64 first, INT64 last, double& low, double& high) const {
  low = high = 0.0;
  if (first != last) {
    low = getSpctmFreq4FreqIndex(first);
    high = getSpctmFreq4FreqIndex(last);
    return 2;
  }
  // A single point is shown as the band up to the next one: with begin 1 and step 0.5, index 4
  // gives 3.0..3.5 Hz. At the last point the next index is clamped back, so low and high are
  // equal. The return value, 1 or 2, tells the two cases apart.
  low = getSpctmFreq4FreqIndex(first);
  high = getSpctmFreq4FreqIndex(first + 1);
  return 1;
}

int CSpctmTrlCCData03Process::getTrialSpctmSelectFreqHz(double& low, double& high) const {
  return getTrialSpctmGivenFreqID4Hz(selFreqBegin, selFreqEnd, low, high);
}

int CSpctmTrlCCData03Process::setTrialSpctmSelectTime(INT64 first, INT64 last) {
  // -1 keeps the current edge but still clamps it to the present axis. The two edges are not put
  // in order here.
  selTimeBegin = clampInto(first == -1 ? selTimeBegin : first, trialSpctmTimePt);
  selTimeEnd = clampInto(last == -1 ? selTimeEnd : last, trialSpctmTimePt);
  return 1;
}

int CSpctmTrlCCData03Process::setTrialSpctmSelectFreq(INT64 first, INT64 last) {
  selFreqBegin = clampInto(first == -1 ? selFreqBegin : first, trialSpctmFreqPt);
  selFreqEnd = clampInto(last == -1 ? selFreqEnd : last, trialSpctmFreqPt);
  return 1;
}

int CSpctmTrlCCData03Process::setTrialSpctmSelectTimeFreqBB(INT64 time, INT64 frequency) {
  // Sets only the beginning of the window and may move it past the end. Follow it with
  // setTrialSpctmSelectTimeFreqEE, which pulls the end up.
  selTimeBegin = clampInto(time == -1 ? selTimeBegin : time, trialSpctmTimePt);
  selFreqBegin = clampInto(frequency == -1 ? selFreqBegin : frequency, trialSpctmFreqPt);
  return 1;
}

int CSpctmTrlCCData03Process::setTrialSpctmSelectTimeFreqEE(INT64 time, INT64 frequency) {
  // The end is never placed before the beginning: with a beginning of 5, a time of 3 gives 5. That
  // is why the beginning has to be set first.
  selTimeEnd = std::max(clampInto(time == -1 ? selTimeEnd : time, trialSpctmTimePt), selTimeBegin);
  selFreqEnd = std::max(clampInto(frequency == -1 ? selFreqEnd : frequency, trialSpctmFreqPt), selFreqBegin);
  return 1;
}

int CSpctmTrlCCData03Process::getTrialSpctmSelectTimeFreqBB(INT64& time, INT64& frequency) const {
  time = selTimeBegin;
  frequency = selFreqBegin;
  return 1;
}

int CSpctmTrlCCData03Process::getTrialSpctmSelectTimeFreqEE(INT64& time, INT64& frequency) const {
  time = selTimeEnd;
  frequency = selFreqEnd;
  return 1;
}

INT64 CSpctmTrlCCData03Process::getTrialSpctmSelectTime(INT64& first, INT64& last) {
  first = last = 0;
  if (selTimeBegin < 0) selTimeBegin = 0;
  if (selTimeEnd < selTimeBegin) selTimeEnd = selTimeBegin;
  if (selTimeEnd >= trialSpctmTimePt) selTimeEnd = trialSpctmTimePt - 1;
  first = selTimeBegin;
  last = selTimeEnd;
  // Both ends belong to the window, so 3..7 counts 5 time points. The corrections above are
  // stored, not just returned.
  return selTimeEnd - selTimeBegin + 1;
}

INT64 CSpctmTrlCCData03Process::getTrialSpctmSelectFreq(INT64& first, INT64& last) {
  first = last = 0;
  if (selFreqEnd >= trialSpctmFreqPt) selFreqEnd = trialSpctmFreqPt - 1;
  // The end is capped first and the beginning then follows it: with 10 frequencies, a window of
  // 12..15 becomes 9..9 and counts 1.
  if (selFreqBegin > selFreqEnd) selFreqBegin = selFreqEnd;
  if (selFreqBegin < 0) selFreqBegin = 0;
  first = selFreqBegin;
  last = selFreqEnd;
  return selFreqEnd - selFreqBegin + 1;
}
