// The drawer settings archive and the checks of a loaded record.
#include "display/spectrum/MEGSpctmDraw9File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

#include <cmath>

namespace {

// Saves the drawer's display settings to an archive and loads them back all or nothing.
// serializeqv handles the tag and the version in front of the record, then serialize20080120 moves
// the settings between the drawer's members and a Record, whose exchange gives storing and loading
// the same field order. On loading, the Record is filled first, then tested by drawable, and
// copied into the members last, so a refusal or an exception on the way leaves the drawer
// unchanged.
constexpr const char* kTag = "MEGSPCTMDRAW";

// The archived fields as plain values, in record order, so that a record is read completely
// and checked before the drawer takes it over.
struct Record {
  // The declaration order matters: storing fills the record by position from a braced list, so a
  // field added here needs the same place in that list. Two neighbours of one type that change
  // places there still compile.
  INT32 reservedB, reservedC;
  UINT32 bkColor, textBkColor, textColor;
  INT32 visibleChnlCount, hitChnlRow, colorCount;
  bool showTimeScaleBar;
  INT64 timeTickStep, timeTickMajor;
  double windowMax, windowMin;
  INT64 selectLineX, reservedA, columnGap, marginBottom, marginLeft, marginTop, beginTimeIdx, beginFreqIdx;
  INT32 viewMode;
  double peakMin, peakMax;
  bool relayout, reservedD;
  INT64 reservedE, reservedF, reservedG, reservedH;
  bool showSelection, showAxisLabels, showTitle;
  double zoom;
  INT64 originX, originY, firstTimeIdx, firstFreqIdx, relayoutWave, waveBaseY;
  INT32 columnCount, reservedI, showBaseLines, showChnlNames, rowsPerColumn, columnWidth, rowHeight;

  template <class Io>
  void exchange(Io&& io) {
    // Each value passes through io by itself, so padding between the members stays out of the
    // archive: 13 INT32, 3 UINT32, 6 bool, 20 INT64 and 5 double give 52 + 12 + 6 + 160 + 40 = 270
    // bytes. The comma operator runs the calls from left to right, which fixes the order in the
    // archive.
    io(reservedB), io(reservedC), io(bkColor), io(textBkColor), io(textColor), io(visibleChnlCount), io(hitChnlRow);
    io(colorCount), io(showTimeScaleBar), io(timeTickStep), io(timeTickMajor), io(windowMax), io(windowMin);
    io(selectLineX), io(reservedA), io(columnGap), io(marginBottom), io(marginLeft), io(marginTop);
    io(beginTimeIdx), io(beginFreqIdx), io(viewMode), io(peakMin), io(peakMax), io(relayout), io(reservedD);
    io(reservedE), io(reservedF), io(reservedG), io(reservedH), io(showSelection), io(showAxisLabels);
    io(showTitle), io(zoom), io(originX), io(originY), io(firstTimeIdx), io(firstFreqIdx), io(relayoutWave);
    io(waveBaseY), io(columnCount), io(reservedI), io(showBaseLines), io(showChnlNames), io(rowsPerColumn);
    io(columnWidth), io(rowHeight);
  }

  // Whether the drawings can use every field: no count or step that divides or loops by zero,
  // no pixel size beyond a million, no index beyond 2^40 points, no zoom or range that is not
  // a finite number.
  bool drawable() const {
    constexpr INT64 pixels = 1000000, points = INT64(1) << 40;
    // Two comparisons instead of an absolute value, since the most negative INT64 has no positive
    // counterpart.
    auto within = [](INT64 v, INT64 limit) { return v >= -limit && v <= limit; };
    auto size = [&](INT64 v) { return v >= 0 && v <= pixels; };
    for (double v : {windowMax, windowMin, peakMin, peakMax})
      if (!std::isfinite(v)) return false;
    // A NaN zoom makes both comparisons false and would pass them, so the finite test is needed
    // besides the limits.
    if (!std::isfinite(zoom) || zoom <= 0 || zoom > 10000) return false;
    if (timeTickStep <= 0 || timeTickStep > pixels || !within(timeTickMajor, pixels)) return false;
    if (columnCount <= 0 || columnCount > 10000 || rowsPerColumn <= 0) return false;
    if (!size(columnGap) || !size(marginBottom) || !size(marginLeft) || !size(marginTop)) return false;
    if (!size(columnWidth) || !size(rowHeight) || visibleChnlCount < 0 || hitChnlRow < 0) return false;
    for (INT64 v : {selectLineX, originX, originY, waveBaseY})
      if (!within(v, pixels)) return false;
    for (INT64 v : {beginTimeIdx, beginFreqIdx, firstTimeIdx, firstFreqIdx})
      if (!within(v, points)) return false;
    return true;
  }
};

}  // namespace

int CMEGSpctmDraw9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag);
    // The cast pins the version to the four bytes that loading reads back into an INT32.
    ar << static_cast<INT32>(kVersion);
    serialize20080120(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox("MEG spectral draw file is corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // The record carries no field names or sizes, so another version's layout cannot be recognised
  // while reading; older and newer numbers are both refused.
  if (version != kVersion) {
    AfxMessageBox("Wrong spectral draw  wave file format!!?");
    return 0;  // nothing was read: 1 would report an unreadable file as loaded
  }
  return serialize20080120(ar);
}

int CMEGSpctmDraw9File::serialize20080120(CArchive& ar) {
  Record r;
  if (ar.IsStoring()) {
    r = {m_reservedB, m_reservedC, m_bkColor, m_textBkColor, m_textColor, m_visibleChnlCount, m_hitChnlRow,
         m_colorCount, m_showTimeScaleBar, m_timeTickStep, m_timeTickMajor, m_windowMax, m_windowMin,
         m_selectLineX, m_reservedA, m_columnGap, m_marginBottom, m_marginLeft, m_marginTop, m_beginTimeIdx,
         m_beginFreqIdx, m_viewMode, m_peakMin, m_peakMax, m_relayout, m_reservedD, m_reservedE, m_reservedF,
         m_reservedG, m_reservedH, m_showSelection, m_showAxisLabels, m_showTitle, m_zoom, m_originX, m_originY,
         m_firstTimeIdx, m_firstFreqIdx, m_relayoutWave, m_waveBaseY, m_columnCount, m_reservedI, m_showBaseLines,
         m_showChnlNames, m_rowsPerColumn, m_columnWidth, m_rowHeight};
    r.exchange([&](auto& v) { ar << v; });
    return 1;
  }
  // The values land in the local record, so an exception from a short archive leaves this method
  // before a member is written.
  r.exchange([&](auto& v) { ar >> v; });
  // A record taken unchecked divides by zero rows or columns and converts a NaN zoom.
  if (!r.drawable()) {
    AfxMessageBox("MEG spectral draw file is corrupted!");
    return 0;
  }
  // From here on nothing can refuse the record. Settings outside it, such as m_stdDisplay,
  // m_polarity and m_endTimeIdx, keep the values they had before loading.
  m_reservedB = r.reservedB, m_reservedC = r.reservedC;
  m_bkColor = r.bkColor, m_textBkColor = r.textBkColor, m_textColor = r.textColor;
  m_visibleChnlCount = r.visibleChnlCount, m_hitChnlRow = r.hitChnlRow, m_colorCount = r.colorCount;
  m_showTimeScaleBar = r.showTimeScaleBar, m_timeTickStep = r.timeTickStep, m_timeTickMajor = r.timeTickMajor;
  m_windowMax = r.windowMax, m_windowMin = r.windowMin;
  m_selectLineX = r.selectLineX, m_reservedA = r.reservedA, m_columnGap = r.columnGap;
  m_marginBottom = r.marginBottom, m_marginLeft = r.marginLeft, m_marginTop = r.marginTop;
  m_beginTimeIdx = r.beginTimeIdx, m_beginFreqIdx = r.beginFreqIdx, m_viewMode = r.viewMode;
  m_peakMin = r.peakMin, m_peakMax = r.peakMax, m_relayout = r.relayout, m_reservedD = r.reservedD;
  m_reservedE = r.reservedE, m_reservedF = r.reservedF, m_reservedG = r.reservedG, m_reservedH = r.reservedH;
  m_showSelection = r.showSelection, m_showAxisLabels = r.showAxisLabels, m_showTitle = r.showTitle;
  m_zoom = r.zoom, m_originX = r.originX, m_originY = r.originY;
  m_firstTimeIdx = r.firstTimeIdx, m_firstFreqIdx = r.firstFreqIdx;
  m_relayoutWave = r.relayoutWave, m_waveBaseY = r.waveBaseY;
  m_columnCount = r.columnCount, m_reservedI = r.reservedI, m_showBaseLines = r.showBaseLines;
  m_showChnlNames = r.showChnlNames, m_rowsPerColumn = r.rowsPerColumn;
  m_columnWidth = r.columnWidth, m_rowHeight = r.rowHeight;
  return 1;
}
